#pragma once
// Helpers on wide text.

#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// Space, tab, CR, LF, VT, FF. Inline: the reference comparisons ask it for
// every character they skip.
inline bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
std::wstring TrimLeft(std::wstring_view text);
std::wstring TrimRight(std::wstring_view text);
std::wstring Trim(std::wstring_view text);

// Letter case of Latin letters (ASCII and the Latin-1/Latin Extended-A
// ranges), as the platform's case-insensitive comparisons fold them.
wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);
std::wstring ToUpper(std::wstring_view text);
std::wstring ToLower(std::wstring_view text);
int CompareNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

bool StartsWith(std::wstring_view text, std::wstring_view prefix);
bool EndsWith(std::wstring_view text, std::wstring_view suffix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);

// Replaces every occurrence of `from` (not empty); returns the count.
int ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);
// Splits at each separator character; empty pieces are kept.
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator);

// Narrow ASCII text to wide and back (characters above 0x7F pass as their code).
std::wstring Widen(std::string_view ascii);
std::string Narrow(std::wstring_view text);

} // namespace qlm

/*
 * Trims, folds, compares, searches and splits wide text by fixed rules, without asking the C
 * locale. Case folding maps one character to one character through range tests, so ToUpper and
 * ToLower keep the length, and the comparisons fold both sides with ToLowerChar as they go,
 * without making copies. Functions that return text return new strings; ReplaceAll instead changes
 * its argument in place.
 */
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"

namespace qlm {

std::wstring TrimLeft(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return std::wstring(text.substr(i));
}

std::wstring TrimRight(std::wstring_view text)
{
    std::size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return std::wstring(text.substr(0, n));
}

std::wstring Trim(std::wstring_view text) { return std::wstring(TrimmedView(text)); }

wchar_t ToUpperChar(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 32);
    // 0xF7 is the division sign and has no case. The sharp s, 0xDF, lies below the range and stays
    // as it is.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 32);
    // The capital of this letter lies outside Latin-1, so the fixed distance of 32 does not apply.
    if (c == 0xFF)
        return static_cast<wchar_t>(0x178);
    // The excluded codes have no partner next to them.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs: upper case even, lower case odd, except in the
        // two runs 0x139..0x148 and 0x179..0x17E where it is the other way round.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x105 is odd and becomes 0x104; 0x13A, in a shifted run, is even and becomes 0x139.
        const bool isLower = shifted ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? static_cast<wchar_t>(c - 1) : c;
    }
    // 0x3C2, the final sigma, stays unchanged: 32 less would be 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<wchar_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<wchar_t>(c - 32);
    // This Cyrillic row lies 80 above its capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 80);
    return c;
}

wchar_t ToLowerChar(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<wchar_t>(c + 32);
    // This must precede the pair rule below, which would take the even 0x178 for a capital and
    // return 0x179.
    if (c == 0x178)
        return static_cast<wchar_t>(0xFF);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isUpper = shifted ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? static_cast<wchar_t>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<wchar_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<wchar_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<wchar_t>(c + 80);
    return c;
}

std::wstring ToUpper(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = ToUpperChar(c);
    return out;
}

std::wstring ToLower(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = ToLowerChar(c);
    return out;
}

// Orders by the lower-case codes, not by a language's alphabet. When one text begins with the
// other, the shorter comes first: "ab" before "ABC".
int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = ToLowerChar(a[i]);
        const wchar_t y = ToLowerChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::wstring_view text, std::wstring_view suffix)
{
    // The length test must come first, as the unsigned subtraction would wrap for a longer suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

int ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    // An empty pattern is found at every position, so the loop would not end.
    if (from.empty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::wstring::npos) {
        text.replace(pos, from.size(), to);
        // The search goes on behind the inserted text; replacing "a" by "aa" therefore ends and
        // does not replace its own output.
        pos += to.size();
        ++count;
    }
    return count;
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b", "a," ends with an
// empty piece, and empty text gives one empty piece.
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(separator, start);
        if (pos == std::wstring_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

std::wstring Widen(std::string_view ascii)
{
    std::wstring out(ascii.size(), L'\0');
    // The step through unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    for (std::size_t i = 0; i < ascii.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]));
    return out;
}

// Keeps the low eight bits of a character: 0xE9 stays 0xE9, 0x20AC becomes 0xAC.
std::string Narrow(std::wstring_view text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned long>(text[i]) & 0xFF);
    return out;
}

} // namespace qlm

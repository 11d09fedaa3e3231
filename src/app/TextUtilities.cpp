/*
 * Two in-place text helpers: one decodes backslash escapes in a single pass into a new string, the
 * other strips one character from both ends.
 */
#include "app/TextUtilities.h"

void UnescapeText(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps over the backslash, so each pair is read once: two backslashes followed by n give
        // one backslash and the letter n, not a line break.
        if (++i == text.size())
            break;
        switch (text[i]) {
        case L'a': out.push_back(L'\a'); break;
        case L'b': out.push_back(L'\b'); break;
        case L'f': out.push_back(L'\f'); break;
        case L'n': out.push_back(L'\n'); break;
        case L'r': out.push_back(L'\r'); break;
        case L't': out.push_back(L'\t'); break;
        case L'v': out.push_back(L'\v'); break;
        default: out.push_back(text[i]); break;
        }
    }
    text = std::move(out);
}

void TrimChar(std::wstring& text, wchar_t c)
{
    std::size_t end = text.find_last_not_of(c);
    // Covers the empty text and one made only of c; past this point a character to keep exists, so
    // the search from the front finds it.
    if (end == std::wstring::npos) {
        text.clear();
        return;
    }
    // With c as a hyphen, "--a-b--" is first cut to "--a-b" and then to "a-b"; inner ones stay.
    text.erase(end + 1);
    text.erase(0, text.find_first_not_of(c));
}

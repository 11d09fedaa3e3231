/*
 * Trims and tests entry texts with one shared notion of a blank, space or tab; a line break or
 * no-break space counts as text. Blanks alone trim to an empty text from either end.
 */
#include "pricing/shared/PanelText.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

} // namespace

std::wstring StripLeadingBlanks(std::wstring_view text)
{
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return std::wstring(text.substr(start));
}

std::wstring StripTrailingBlanks(std::wstring_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return std::wstring(text.substr(0, end));
}

bool HasNonBlank(std::wstring_view text)
{
    for (wchar_t c : text)
        if (!IsBlank(c))
            return true;
    return false;
}

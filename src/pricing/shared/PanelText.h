#pragma once
// The text rules of the pricing panels' one-line entries: a name loses its
// leading blanks as it is typed and its trailing blanks when it is taken,
// and a name made of blanks alone is no name.

#include <string>
#include <string_view>

std::wstring StripLeadingBlanks(std::wstring_view text);
std::wstring StripTrailingBlanks(std::wstring_view text);
// Whether the text holds something other than blanks.
bool HasNonBlank(std::wstring_view text);

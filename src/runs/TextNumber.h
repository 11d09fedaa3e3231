#pragma once
// Whole numbers read from catalogue rows and element properties: the number
// at the start of the text (after blanks, with its sign), 0 when there is
// none, held to the 32-bit range so that a value past it cannot wrap.

#include "platform/base/NumberText.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace qlm {

inline int TextToInt(std::wstring_view text)
{
    const long long value = ParseLongPrefix(text);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace qlm

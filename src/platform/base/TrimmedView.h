#pragma once
// A text without the blanks at both ends, as qlm::Trim cuts them, but
// without a copy: for look-ups that compare many references.

#include "platform/base/TextUtil.h"

#include <string_view>

namespace qlm {

inline std::wstring_view TrimmedView(std::wstring_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t end = text.size();
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

} // namespace qlm

#pragma once
// A text without the blanks at both ends, as qlm::Trim cuts them, but
// without a copy: for look-ups that compare many references.

#include "platform/base/TextUtil.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace qlm {

inline std::wstring_view TrimmedView(std::wstring_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t end = text.size();
    // References are often padded with spaces to a fixed width: those go
    // eight bytes at a step.
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(wchar_t);
    constexpr std::uint64_t kSpaces = [] {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < kPerWord; ++i)
            word |= static_cast<std::uint64_t>(L' ') << (i * 8 * sizeof(wchar_t));
        return word;
    }();
    while (end - first >= kPerWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + end - kPerWord, sizeof word);
        if (word != kSpaces)
            break;
        end -= kPerWord;
    }
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

} // namespace qlm

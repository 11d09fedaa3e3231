#pragma once
// Small reads and writes on part references that never step past a text's
// end: a character that is not there reads as 0, a write past the end is
// dropped, and overlays stop at the end of either text.

#include "platform/base/NumberText.h"
#include "runs/TextNumber.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qlm::ref {

inline constexpr std::size_t kLength = 22;

inline wchar_t At(std::wstring_view text, std::size_t i) { return i < text.size() ? text[i] : L'\0'; }

inline void Put(std::wstring& text, std::size_t i, wchar_t c)
{
    if (i < text.size())
        text[i] = c;
}

// Writes the text over the reference from `at`; with `keepMarks` a "?" of
// the text keeps the character underneath. Never lengthens the reference.
inline void Overlay(std::wstring& reference, std::size_t at, std::wstring_view text, bool keepMarks = false)
{
    for (std::size_t i = 0; i < text.size() && at + i < reference.size(); ++i)
        if (!keepMarks || text[i] != L'?')
            reference[at + i] = text[i];
}

inline bool IsAt(std::wstring_view text, std::size_t i, std::wstring_view what)
{
    return i <= text.size() && text.substr(i, what.size()) == what;
}

// Whether one of the codes stands at `at`. The codes are two or three
// characters: compared one by one, with no call to compare memory.
inline bool IsCode(std::wstring_view reference, std::size_t at, std::initializer_list<std::wstring_view> codes)
{
    if (at > reference.size())
        return false;
    const std::wstring_view here = reference.substr(at);
    for (const std::wstring_view code : codes) {
        if (here.size() < code.size())
            continue;
        std::size_t i = 0;
        while (i < code.size() && here[i] == code[i])
            ++i;
        if (i == code.size())
            return true;
    }
    return false;
}

inline std::wstring_view Mid(std::wstring_view text, std::size_t at, std::size_t count)
{
    return at < text.size() ? text.substr(at, count) : std::wstring_view();
}

inline std::wstring Blank() { return std::wstring(kLength, L' '); }

// The number after a parameter key such as "l=" in a parameter text; 0 and
// `found` false when the key is not there.
inline int Param(std::wstring_view text, std::wstring_view key, bool* found = nullptr)
{
    const std::size_t at = text.find(key);
    if (found)
        *found = at != std::wstring_view::npos;
    return at == std::wstring_view::npos ? 0 : TextToInt(text.substr(at + key.size()));
}

// The conductor code of a neutral digit: 3 up to "3", then 4 or 5; 0 for a
// character that is no digit.
inline int ConductorCode(wchar_t digit)
{
    if (digit < L'0' || digit > L'9')
        return 0;
    if (digit <= L'3')
        return 3;
    return digit == L'5' || digit == L'7' || digit == L'9' ? 5 : 4;
}

// Appends a whole number in decimal, written in place, with leading zeros
// after its sign up to `width` characters in all ("%0*d" of printf: 7 and 4
// give "0007", -7 gives "-007"; a width of 0 is "%d").
inline void AppendInt(std::wstring& text, long long value, std::size_t width = 0)
{
    // The digits from the buffer's end, then the zeros and the sign before
    // them; the whole is appended at once.
    wchar_t buffer[32];
    wchar_t* const end = buffer + sizeof buffer / sizeof buffer[0];
    wchar_t* first = end;
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const bool negative = value < 0;
    std::size_t count = static_cast<std::size_t>(end - first) + (negative ? 1 : 0);
    if (count < width && width > sizeof buffer / sizeof buffer[0]) {
        // Wider than the buffer: the sign and the zeros go first.
        if (negative)
            text += L'-';
        text.append(width - count, L'0');
        text.append(first, static_cast<std::size_t>(end - first));
        return;
    }
    for (; count < width; ++count)
        *--first = L'0';
    if (negative)
        *--first = L'-';
    text.append(first, static_cast<std::size_t>(end - first));
}

// A whole number in decimal, with leading zeros up to `width` characters
// after its sign ("%0*d" of printf: 7 and 4 give "0007", -7 gives "-007").
// The references write their numbers this way, once per element.
inline std::wstring ZeroPadded(long long value, std::size_t width)
{
    std::wstring text;
    AppendInt(text, value, width);
    return text;
}

} // namespace qlm::ref

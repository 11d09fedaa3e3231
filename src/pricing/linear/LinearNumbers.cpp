/*
 * Reads plain decimal text into doubles and narrows doubles and 64-bit sums to int, with every
 * out-of-range case given a fixed result.
 */
#include "pricing/linear/LinearNumbers.h"

#include "document/PlaneGeometry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kLargest = 1e300;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

} // namespace

double ParseLinearDecimal(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // The sign is kept apart and the digits copied to char, because from_chars works on char and
    // refuses a leading '+'. For " -12.5 m" the copy is "12.5" and the result -12.5.
    std::string digits;
    bool any = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, any = true)
        digits.push_back(static_cast<char>(text[i]));
    if (i < text.size() && text[i] == L'.') {
        digits.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i, any = true)
            digits.push_back(static_cast<char>(text[i]));
    }
    // A lone sign or point counts as no number, so "-." gives 0.
    if (!any)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = digits.find_first_not_of("0.") == std::string::npos ? 0.0 : kLargest;
    else if (error != std::errc())
        value = 0.0;
    if (value > kLargest)
        value = kLargest;
    return negative ? -value : value;
}

double ParseLinearDecimalComma(std::wstring_view text)
{
    // Only the first comma changes: "1,5" reads 1.5, while "1,234,5" stops at the second comma and
    // reads 1.234.
    std::wstring copy(text);
    if (const std::size_t comma = copy.find(L','); comma != std::wstring::npos)
        copy[comma] = L'.';
    return ParseLinearDecimal(copy);
}

int ClampToInt32(double value) { return TruncateToInt(value); }

int ClampToInt32(std::int64_t value)
{
    // The limits are tested before the cast, which would otherwise wrap.
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}


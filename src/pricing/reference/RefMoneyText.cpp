/*
 * Formats integer amounts without floating point, so no digit is lost to rounding. The sign is
 * taken off first, the magnitude is split into units and fraction, and the sign is put back in
 * front.
 */
#include "pricing/reference/RefMoneyText.h"

#include <cstdio>

namespace {

std::uint64_t Magnitude(std::int64_t value)
{
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose positive counterpart
    // does not fit the signed type.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// The whole units grouped by thousands ("1 234 567"; the first group takes
// what is above a million).
std::wstring Units(std::uint64_t units, bool group)
{
    wchar_t text[64];
    if (!group || units < 1000)
        std::swprintf(text, 64, L"%llu", static_cast<unsigned long long>(units));
    else if (units <= 999999)
        std::swprintf(text, 64, L"%llu %03llu", static_cast<unsigned long long>(units / 1000),
                      static_cast<unsigned long long>(units % 1000));
    else
        std::swprintf(text, 64, L"%llu %03llu %03llu", static_cast<unsigned long long>(units / 1000000),
                      static_cast<unsigned long long>(units / 1000 % 1000),
                      static_cast<unsigned long long>(units % 1000));
    return text;
}

std::wstring Fraction(std::uint64_t value, int digits)
{
    wchar_t text[16];
    // Leading zeros are kept to the given width: 5 with two digits gives "05".
    std::swprintf(text, 16, L"%0*llu", digits, static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::wstring FormatRefMoney(std::int64_t value, wchar_t separator, bool group)
{
    const std::uint64_t magnitude = Magnitude(value);
    // The sign comes from value because the units may be 0: -5 gives "-0,05".
    return (value < 0 ? L"-" : L"") + Units(magnitude / 100, group) + separator + Fraction(magnitude % 100, 2);
}

std::wstring FormatRefUnitPrice(std::int64_t value, wchar_t separator, bool group)
{
    const std::uint64_t magnitude = Magnitude(value);
    // The division is exact here, so -12300 becomes -123 and shows as "-1,23".
    if (magnitude % 100 == 0)
        return FormatRefMoney(value / 100, separator, group);
    const std::uint64_t units = magnitude / 10000;
    const std::uint64_t fraction = magnitude % 10000;
    // Grouping of the unit price stops at thousands.
    std::wstring whole;
    // 1234567 units read "1234 567" here, not "1 234 567" as in money.
    if (group && units >= 1000)
        whole = Units(units / 1000, false) + L" " + Fraction(units % 1000, 3);
    else
        whole = Units(units, false);
    // A last digit of 0 is dropped, leaving three decimals: 10050 has the fraction 50 and gives
    // "1,005".
    const std::wstring decimals = fraction % 10 == 0 ? Fraction(fraction / 10, 3) : Fraction(fraction, 4);
    return (value < 0 ? L"-" : L"") + whole + separator + decimals;
}

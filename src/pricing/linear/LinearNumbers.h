#pragma once
// The numbers of the linear pricing side, read and narrowed in one place.
//
// Formula tokens, LIN_COEF factors and the [Linear] settings are decimal
// texts in the C locale: an optional sign, digits and an optional '.' with
// more digits, read from the start of the text after leading blanks. There
// is no exponent, no hexadecimal form, no "inf" or "nan": such texts read
// as far as they are plain decimals, and a text without digits reads 0.
// Every computed amount becomes a whole number through ClampToInt32, so that
// no conversion is left undefined: the 32-bit range is what the ".lin" file
// keeps.

#include <cstdint>
#include <string_view>

// The decimal number at the start of the text (after blanks and tabs);
// 0 when there is none. Magnitudes beyond 1e300 are held at 1e300.
double ParseLinearDecimal(std::wstring_view text);
// As ParseLinearDecimal, with the first ',' read as the decimal point.
double ParseLinearDecimalComma(std::wstring_view text);

// Truncation toward zero into the 32-bit range: values beyond it become
// its limits and NaN becomes 0.
int ClampToInt32(double value);
// The same for a 64-bit sum narrowed to 32 bits.
int ClampToInt32(std::int64_t value);


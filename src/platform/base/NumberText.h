#pragma once
// Numbers to and from text in the C locale, whatever the user's locale is:
// formatting as printf's "%d" and "%.nf", parsing as strtol and strtod.

#include <cstddef>
#include <string>
#include <string_view>

namespace qlm {

std::wstring FormatInt(long long value);
// As printf "%.<precision>f" (precision 6 is "%f"); exact rounding of the
// binary value, as the C library does.
std::wstring FormatFixed(double value, int precision = 6);

// As strtod on a wide text: leading white space, optional sign, digits with
// an optional '.', optional exponent; also "inf"/"nan" forms. *consumed gets
// the number of characters used (0 when nothing parsed, result 0.0).
double ParseDoublePrefix(std::wstring_view text, std::size_t* consumed = nullptr);
// As strtol(text, &end, 10): saturates at the limits of long.
long ParseLongPrefix(std::wstring_view text, std::size_t* consumed = nullptr);
// As atoi: the integer at the start of the text, 0 when there is none.
inline int ParseIntOrZero(std::wstring_view text) { return static_cast<int>(ParseLongPrefix(text)); }

// Narrow-text forms for 8-bit sources (tables, files).
double ParseDoublePrefix(std::string_view text, std::size_t* consumed = nullptr);
long ParseLongPrefix(std::string_view text, std::size_t* consumed = nullptr);

} // namespace qlm

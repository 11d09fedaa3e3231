#pragma once
// The numbers that the user types into fields: a whole text that is one
// number, blanks allowed around it, nothing else.

#include <string_view>

namespace qlm {

// Decimal digits with an optional sign (only when isSigned); false when the
// text holds anything else or the value does not fit (int or unsigned int).
bool ParseFieldInteger(std::wstring_view text, bool isSigned, long long& value);
// A finite number as strtod reads it; false for anything else.
bool ParseFieldReal(std::wstring_view text, double& value);

} // namespace qlm

#pragma once
// The number texts of the reference results: money values in hundredths of
// the currency unit and unit prices in ten-thousandths, with the user's
// decimal separator and, unless grouping is off, a blank between thousands.
// A negative value shows its sign, then its magnitude as a positive one.

#include <cstdint>
#include <string>

// 123456789 gives "1 234 567,89" with ',' (grouped), "1234567,89" ungrouped.
std::wstring FormatRefMoney(std::int64_t value, wchar_t separator, bool group = true);
// 12345 gives "1,2345", 12340 "1,234", 12300 "1,23" (a whole number of
// hundredths shows as money).
std::wstring FormatRefUnitPrice(std::int64_t value, wchar_t separator, bool group = true);

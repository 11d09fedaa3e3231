#pragma once
// The number formats of the exchange file's records, as the C format
// strings give them ("%04d", "%+06d", "%016.1f", "%+021.5f"), whatever the
// user's locale.

#include <string>

namespace exchange_format {

// "%0*d": at least `width` characters, zeros after a minus sign.
std::wstring Padded(long long value, int width);
// "%+0*d": the sign always, then zeros up to `width` characters in all.
std::wstring Signed(long long value, int width);
// "%0*.*f" (with `sign`: "%+0*.*f").
std::wstring Real(double value, int width, int decimals, bool sign);

} // namespace exchange_format

/*
 * Writes integers and reals as fixed-width text; each function splits off the sign and leaves the
 * zero filling to PadAfterSign.
 */
#include "bom/ExchangeFormat.h"

#include "platform/base/NumberText.h"

#include <cmath>

namespace exchange_format {

namespace {

// Zeros after the sign up to the width.
std::wstring PadAfterSign(std::wstring digits, bool negative, bool sign, int width)
{
    // The zeros go between sign and digits: -7 at width 4 gives "-007". Longer numbers are never
    // cut.
    std::wstring head = negative ? L"-" : sign ? L"+" : L"";
    const int room = width - static_cast<int>(head.size() + digits.size());
    if (room > 0)
        head.append(static_cast<std::size_t>(room), L'0');
    return head + digits;
}

} // namespace

std::wstring Padded(long long value, int width)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude has
    // no signed form.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return PadAfterSign(std::to_wstring(magnitude), negative, false, width);
}

std::wstring Signed(long long value, int width)
{
    const bool negative = value < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return PadAfterSign(std::to_wstring(magnitude), negative, true, width);
}

std::wstring Real(double value, int width, int decimals, bool sign)
{
    // Infinities and NaN become plain zero, without a minus.
    if (!std::isfinite(value))
        value = 0;
    std::wstring text = qlm::FormatFixed(std::fabs(value), decimals);
    // A value that rounds to zero keeps its sign as printf keeps it.
    return PadAfterSign(std::move(text), std::signbit(value), sign, width);
}

} // namespace exchange_format

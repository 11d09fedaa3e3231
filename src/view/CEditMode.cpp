/*
 * Turns a typed distance into a checked whole number for the modes, and a direction bit into a
 * vector.
 */
#include "view/CEditMode.h"

#include "document/CDimension.h"
#include "document/CPavinDoc.h"

#include <cmath>
#include <limits>

std::optional<std::int64_t> CEditMode::AskDistance(int distance)
{
    const CDimension& units = Doc().GetUnitSystem();
    std::wstring text = units.Format(distance);
    if (m_context.AskDistance(text) != 1)
        return std::nullopt;
    // The limit lies below 2^63, about 9.22e18, so the cast below cannot overflow; -12.7 becomes
    // -12.
    const double value = units.Parse(text);
    // Beyond what 64 bits hold counts as too large; the callers' ranges
    // refuse it.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::trunc(value));
}

C3DPoint DirectionVector(int bit, double length)
{
    // Bits are matched singly: a combination such as 3 gives the zero vector.
    switch (bit) {
    case 1: return {length, 0, 0};
    case 2: return {-length, 0, 0};
    case 4: return {0, length, 0};
    case 8: return {0, -length, 0};
    case 16: return {0, 0, -length};
    case 32: return {0, 0, length};
    default: return {};
    }
}

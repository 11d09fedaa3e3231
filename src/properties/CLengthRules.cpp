/*
 * Turns lengths, ranges and modes into limits and yes-or-no answers; each function works from its
 * arguments alone, so no order of calls matters.
 */
#include "properties/CLengthRules.h"

#include <cmath>

bool CLengthRules::CountAsSame(double first, double second)
{
    // Equal lengths of 0 or less pass here, as the ratio test needs a first length above 0; 1000
    // and 985 differ by 0.015 and pass there.
    if (first == second)
        return true;
    return first > 0 && std::fabs(first - second) / first <= 0.02;
}

int CLengthRules::SecondMinimum(const CRangeElementPageTraits& traits, int bodySizes)
{
    if (traits.secondLengthMinimum != 0)
        return traits.secondLengthMinimum;
    return bodySizes / 2;
}

CLengthRules::Limits CLengthRules::BodyLimits(int mode)
{
    switch (mode) {
    case 6:
        return {290, 590, 440};
    case 7:
    case 8:
        return {1000, 2000, 1000};
    default:
        return {0, 0, 0};
    }
}

int CLengthRules::BodyValue(int stored, const Limits& limits)
{
    return stored < limits.minimum || stored > limits.maximum ? limits.fallback : stored;
}

bool CLengthRules::PortLengthsAccepted(double first, double second, int secondMinimum)
{
    const double x = std::trunc(first);
    const double y = std::trunc(second);
    return x >= 1 && x <= kMaxFirst && y >= 1 && y >= secondMinimum;
}

bool CLengthRules::ShownLengthAccepted(double shown, int elementSecond, int neighbourSecond)
{
    const double b = std::trunc(shown);
    if (b < 1 || b > kMaxShown)
        return false;
    // The half is cut to a whole number: 301 gives 150, refused when the element's second length
    // is 150 and let through at 151.
    const double half = std::trunc(b / 2);
    if (half >= elementSecond)
        return false;
    return neighbourSecond < 0 || half < neighbourSecond;
}

int CLengthRules::ElementShare(int change, bool elementShorter)
{
    const int share = change / 2;
    return change % 2 != 0 && elementShorter ? share + 1 : share;
}

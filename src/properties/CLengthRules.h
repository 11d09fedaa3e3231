#pragma once
// The rules of the length page, apart from its controls: when two lengths
// count as the same, the smallest second length a range allows, the limits
// of the body modes, the limits of typed lengths, and how a mode-6 length
// change is shared between the element and its neighbour.

#include "ranges/CRangeElementPageTraits.h"

class CLengthRules {
public:
    // A body mode's limits and default, in millimetres.
    struct Limits {
        int minimum;
        int maximum;
        int fallback;
    };

    // The largest first length a port accepts; the largest shown length.
    static constexpr int kMaxFirst = 500000;
    static constexpr int kMaxShown = 10000;

    // Equal, or length 1 above 0 and |length 1 - length 2| / length 1 at
    // most 2 %.
    static bool CountAsSame(double first, double second);
    // The smallest second length: the range's own minimum where it has one,
    // else half the sum of the body sizes across the entry port.
    static int SecondMinimum(const CRangeElementPageTraits& traits, int bodySizes);
    // The limits of body modes 6, 7 and 8; mode 0 and others have none
    // (all zero).
    static Limits BodyLimits(int mode);
    // The stored value of a body mode: the number, or the default when it
    // lies outside the limits.
    static int BodyValue(int stored, const Limits& limits);
    // Whether a port's typed lengths may be applied (truncated to whole
    // millimetres).
    static bool PortLengthsAccepted(double first, double second, int secondMinimum);
    // Whether a typed shown length may be applied: from 1 to 10000, its half
    // below the element's second length and below the neighbour's (-1: no
    // neighbour).
    static bool ShownLengthAccepted(double shown, int elementSecond, int neighbourSecond);
    // What the element takes of a mode-6 change d: d / 2, one more when d is
    // odd and the element is the shorter of the two.
    static int ElementShare(int change, bool elementShorter);
};

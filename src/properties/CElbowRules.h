#pragma once
// The rules of the elbow page apart from its controls: the angle a range
// rounds to and the angles an elbow may take.

#include "ranges/CRangeElementPageTraits.h"

#include <string_view>

class CElbowRules {
public:
    static constexpr int kStandardAngle = 90;
    // The angle rounded to a multiple of the range's angle step (the lower
    // half of the remainders down, the rest up; 180 becomes one step
    // below); as typed on ranges with a step of 1.
    static int Round(int angle, const CRangeElementPageTraits& traits);
    // Whether an elbow may take the angle (90 to 179 degrees).
    static bool Accepted(int angle);
    // The stored angle of "ELBOW_ANGL": its number, 90 when 0 or absent.
    static int Stored(std::wstring_view text);
};

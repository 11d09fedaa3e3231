#pragma once
// The rules of the elbow page apart from its controls: the angle a range
// rounds to and the angles an elbow may take.

#include "ranges/RangeFamily.h"

#include <string_view>

class CElbowRules {
public:
    static constexpr int kStandardAngle = 90;
    // The angle as typed, on JS and Js runs rounded to a multiple of 5
    // (remainders 0 to 2 down, 3 and 4 up; 180 becomes 175).
    static int Round(int angle, RangeFamily family);
    // Whether an elbow may take the angle (90 to 179 degrees).
    static bool Accepted(int angle);
    // The stored angle of "ELBOW_ANGL": its number, 90 when 0 or absent.
    static int Stored(std::wstring_view text);
};

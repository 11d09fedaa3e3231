/*
 * Turns typed or stored angles into ones the elbow page can use, by plain arithmetic that keeps no
 * state.
 */
#include "properties/CElbowRules.h"

#include "runs/TextNumber.h"

int CElbowRules::Round(int angle, const CRangeElementPageTraits& traits)
{
    const int step = traits.elbowAngleStep;
    if (step <= 1)
        return angle;
    // With a step of 5, 92 gives 90, 93 gives 95, and 178 reaches 180 and so becomes 175; adding
    // the step keeps a negative angle's remainder from being negative.
    const int remainder = ((angle % step) + step) % step;
    int rounded = remainder <= step / 2 ? angle - remainder : angle + step - remainder;
    if (rounded == 180)
        rounded -= step;
    return rounded;
}

bool CElbowRules::Accepted(int angle) { return angle >= kStandardAngle && angle <= 179; }

int CElbowRules::Stored(std::wstring_view text)
{
    const int angle = qlm::TextToInt(text);
    return angle == 0 ? kStandardAngle : angle;
}

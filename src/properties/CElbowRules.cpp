#include "properties/CElbowRules.h"

#include "runs/TextNumber.h"

int CElbowRules::Round(int angle, RangeFamily family)
{
    if (!IsAnyJS(family))
        return angle;
    const int remainder = ((angle % 5) + 5) % 5;
    int rounded = remainder <= 2 ? angle - remainder : angle + 5 - remainder;
    if (rounded == 180)
        rounded = 175;
    return rounded;
}

bool CElbowRules::Accepted(int angle) { return angle >= kStandardAngle && angle <= 179; }

int CElbowRules::Stored(std::wstring_view text)
{
    const int angle = qlm::TextToInt(text);
    return angle == 0 ? kStandardAngle : angle;
}

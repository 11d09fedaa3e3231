#include "properties/CRiserRules.h"

#include <algorithm>

int CRiserRules::PlugMinimum(RangeFamily family, int calibre, bool edStep, bool ed31, bool sol2)
{
    if (family == RangeFamily::kJT)
        return edStep && (ed31 || sol2) ? 1950 : 2000;
    if (family == RangeFamily::kJV)
        return 1700;
    if (family == RangeFamily::kJsOld)
        return 450;
    if (family == RangeFamily::kJS)
        return calibre > 40 ? 1213 : 1315;
    if (family == RangeFamily::kJR)
        return 0;
    return 3000;
}

int CRiserRules::ClampHeight(int height, RangeFamily family, int minimum, bool sol2)
{
    if (family != RangeFamily::kJT)
        height = std::min(height, 2000);
    switch (minimum) {
    case 0:
        return 0;
    case 450:
        return std::clamp(height, 450, 1850);
    case 1700:
        return std::max(height, 1200);
    case 1950:
        height = std::min(height, 3000);
        return sol2 ? height : std::max(height, 1800);
    case 2000:
        return std::clamp(height, minimum - 200, 3000);
    default:
        return std::max(height, minimum);
    }
}

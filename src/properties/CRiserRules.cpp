/*
 * Picks the lowest plug height of a range from its traits and brings a typed height into limits
 * that depend on that minimum.
 */
#include "properties/CRiserRules.h"

#include <algorithm>

int CRiserRules::PlugMinimum(const CRangeElementPageTraits& traits, int calibre, bool edStep, bool ed31, bool sol2)
{
    if (traits.riserPlugSteppedMinimum != 0 && edStep && (ed31 || sol2))
        return traits.riserPlugSteppedMinimum;
    if (traits.riserPlugLargeRating != 0 && calibre > traits.riserPlugLargeRating)
        return traits.riserPlugLargeMinimum;
    return traits.riserPlugMinimum;
}

int CRiserRules::ClampHeight(int height, const CRangeElementPageTraits& traits, int minimum, bool sol2)
{
    // A ceiling of 0 means none; applied first, it yields to any higher floor below.
    if (traits.riserPlugCeiling != 0)
        height = std::min(height, traits.riserPlugCeiling);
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
        // With a minimum of 2000 the limits are 1800 to 3000, so 1700 becomes 1800.
        return std::clamp(height, minimum - 200, 3000);
    default:
        return std::max(height, minimum);
    }
}

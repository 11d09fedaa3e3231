#pragma once
// The rules of the riser page apart from its controls: the lowest plug
// height of a range and the limits a typed plug height is brought into.

#include "ranges/CRangeElementPageTraits.h"

class CRiserRules {
public:
    // The lowest plug height of the range: its stepped minimum with the ED
    // step on and either the ED31 option or a "SOL2" riser, its large
    // minimum above its large rating, else its plain minimum.
    static int PlugMinimum(const CRangeElementPageTraits& traits, int calibre, bool edStep, bool ed31, bool sol2);
    // A typed plug height brought into the range's limits.
    static int ClampHeight(int height, const CRangeElementPageTraits& traits, int minimum, bool sol2);
};

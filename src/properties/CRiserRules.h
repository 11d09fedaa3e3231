#pragma once
// The rules of the riser page apart from its controls: the lowest plug
// height of a range and the limits a typed plug height is brought into.

#include "ranges/RangeFamily.h"

class CRiserRules {
public:
    // The lowest plug height of the range ("JS" and "Js" differ): JT 2000,
    // 1950 with the ED step on and either the ED31 option or a "SOL2" riser;
    // JV 1700; Js 450; JS 1315, 1213 above rating 40; JR 0; others 3000.
    static int PlugMinimum(RangeFamily family, int calibre, bool edStep, bool ed31, bool sol2);
    // A typed plug height brought into the range's limits.
    static int ClampHeight(int height, RangeFamily family, int minimum, bool sol2);
};

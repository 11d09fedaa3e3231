#pragma once
// The texts of the phase page's list: the two phase orders a user may give,
// written as the run's conductors are named (with the neutral "N", the
// earth "PE " of JR runs with neutral 5, or "4" for a fourth conductor that
// is no neutral).

#include "ranges/RangeFamily.h"

#include <array>
#include <string>
#include <string_view>

class CPhaseRules {
public:
    // The texts of orders 0 and 1 for the run's range and "Neutral".
    static std::array<std::wstring, 2> ListTexts(RangeFamily family, std::wstring_view neutral);
};

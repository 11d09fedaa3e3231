#pragma once
// The texts of the phase page's list: the two phase orders a user may give,
// written as the run's conductors are named (with the neutral "N", the
// earth "PE " with neutral 5, or "4" for a fourth conductor that is no
// neutral, on ranges that name them).

#include "ranges/CRangeElementPageTraits.h"

#include <array>
#include <string>
#include <string_view>

class CPhaseRules {
public:
    // The texts of orders 0 and 1 for the run's range and "Neutral".
    static std::array<std::wstring, 2> ListTexts(const CRangeElementPageTraits& traits, std::wstring_view neutral);
};

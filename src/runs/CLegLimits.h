#pragma once
// What a leg list offers a straight: its standard lengths, longest first
// (equal ones in reading order, the list read from its last row), ended by
// 0, and the range its made-to-measure rows cover (minimum INT_MAX and
// maximum 0 when it has none).

#include "runs/CSplitLegRow.h"

#include <climits>
#include <cstdint>
#include <vector>

struct CLegLimits {
    std::vector<std::int32_t> m_fixed{0};
    int m_nMinVar = INT_MAX;
    int m_nMaxVar = 0;

    // The limits of a list; those of no list for null.
    static CLegLimits Read(const std::vector<CSplitLegRow>* list);
};

#pragma once
// The process-wide results of the last outlet or support computation of a
// box: up to ten positions, a counter and the three support marks. Callers
// read them right after the call that filled them.

#include "document/C3DPoint.h"

#include <array>

class CBoxPositionCache {
public:
    static constexpr int kPoints = 10;

    static CBoxPositionCache& Shared();

    // Points (0,0,0), counter 0, marks -1.0.
    void Reset();

    std::array<C3DPoint, kPoints> m_Points{};
    // Outlets: the layout code times 256 plus the number of outlets (the
    // negated request before the computation); supports: their number.
    int m_nCounter = 0;
    double m_dMarkA = -1.0; // port digit of the first distance item
    double m_dMarkB = -1.0; // face of the supports
    double m_dMarkC = -1.0; // 10.0 after a half-extent item
};

#pragma once
// The catalogue tables a run reads, shared by every run of one range variant.
// The range classes fill them from their catalogue tables; a run whose range
// gives none reads the default element-type table made from the
// application's element kinds.

#include "runs/CDevTypeRow.h"

#include <string>
#include <utility>
#include <vector>

struct CRangeTables {
    std::vector<CDevTypeRow> m_arrDevTypes;
    // Ratings and neutral options: (ID, LIB) pairs. A range without such a
    // table leaves the flag false.
    bool m_bHasRatings = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrRatings;
    bool m_bHasNeutrals = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrNeutrals;
};

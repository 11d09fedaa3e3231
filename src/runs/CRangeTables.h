#pragma once
// The catalogue tables a run reads, shared by every run of one range variant.
// The range classes fill them from their catalogue tables (once, for the
// first run of the variant) and hand them to each run; a run whose range
// gives none reads the default element-type table made from the
// application's element kinds and has no other table.
//
// A run reads the tables through CRun's look-ups, which return rows by value:
// what a caller changes is its own copy, never the shared table.

#include "runs/CDevHousingRow.h"
#include "runs/CDevTypeRow.h"
#include "runs/CHousingRow.h"
#include "runs/CLinearFormulaRow.h"
#include "runs/CSplitRow.h"

#include <string>
#include <utility>
#include <vector>

// One derating step of a range variant: the factor that applies to the
// rating's current at an ambient temperature in degrees Celsius.
struct CDeratingPair {
    double m_fFactor = 0.0;
    double m_fTemperature = 0.0;
};

struct CRangeTables {
    // "_SPLITENGINE", in table order.
    std::vector<CSplitRow> m_arrSplitRows;
    // Ratings ("_CALIBRE"), neutral and IP options: (ID, label) pairs. A
    // range without such a table leaves its flag false.
    bool m_bHasRatings = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrRatings;
    bool m_bHasNeutrals = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrNeutrals;
    bool m_bHasIpOptions = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrIpOptions;
    // "_HOUSING", in table order.
    std::vector<CHousingRow> m_arrHousings;
    // "_DEVHOUSING", in table order.
    std::vector<CDevHousingRow> m_arrDevHousings;
    // "_DEVICES": the element-type table.
    std::vector<CDevTypeRow> m_arrDevTypes;
    // "_LINEAR", sorted by ID and SUBID.
    std::vector<CLinearFormulaRow> m_arrLinearFormulas;
    // The variant's derating steps (at most 30); empty for the ranges that
    // have none.
    std::vector<CDeratingPair> m_arrDerating;
};

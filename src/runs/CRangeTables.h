#pragma once
// The catalogue tables a run reads, shared by every run of one range
// variant. The range classes fill them from their catalogue tables; a run
// whose range gives none reads the default element-type table made from the
// application's element kinds.

#include "runs/CDevTypeRow.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A row of the "_SPLITENGINE" table: a part pattern (22 characters, "?" any
// character) and its six length windows (trimmed texts, empty when unused).
struct CSplitRow {
    std::wstring m_strPartRef;
    std::array<std::wstring, 6> m_strLeg;
};

// A row of the "_HOUSING" table, sizes in millimetres.
struct CHousingRow {
    std::wstring m_strCalibre;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nEdgeWidth = 0;
    std::int32_t m_nEdgeDeep = 0;
    std::int32_t m_nJunctionLength = 0;
};

// A row of the "_DEVHOUSING" table: the part pattern (22 characters), the
// body box (6) and the kit box (7) with its offset.
struct CDevHousingRow {
    std::wstring m_strPartRef;
    std::int32_t m_nLength6 = 0, m_nWidth6 = 0, m_nHeight6 = 0;
    std::int32_t m_nLength7 = 0, m_nWidth7 = 0, m_nHeight7 = 0;
    std::int32_t m_nOffsetL7 = 0, m_nOffsetW7 = 0, m_nOffsetH7 = 0;
};

// A row of the "_LINEAR" table; the third text stays empty.
struct CLinearFormulaRow {
    std::wstring m_strId;
    std::wstring m_strSubId;
    std::wstring m_strExtra;
    std::wstring m_strFormula;
};

struct CRangeTables {
    // The derating array: up to 30 pairs (factor, temperature) and the
    // terminating zero factor.
    static constexpr std::size_t kDeratingSize = 61;

    std::vector<CDevTypeRow> m_arrDevTypes;
    // Ratings and neutral options: (ID, LIB) pairs. A range without such a
    // table leaves the flag false.
    bool m_bHasRatings = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrRatings;
    bool m_bHasNeutrals = false;
    std::vector<std::pair<std::wstring, std::wstring>> m_arrNeutrals;
    // The second option list: the protection degrees (JHF: the earth
    // conductors), (ID, label) pairs.
    std::vector<std::pair<std::wstring, std::wstring>> m_arrIpOptions;
    std::vector<CSplitRow> m_arrSplitRows;
    std::vector<CHousingRow> m_arrHousings;
    std::vector<CDevHousingRow> m_arrDevHousings;
    std::vector<CLinearFormulaRow> m_arrLinearFormulas;
    std::array<double, kDeratingSize> m_dDerating{};
};

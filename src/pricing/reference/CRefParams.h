#pragma once
// The pricing parameters that the reference form hands to its rule engine:
// the current price list and its two names, the kind coefficients (nine
// kinds by fifteen price lists; the engine reads the first of a row), the
// references setting, the designation language, the tariff-coefficient mode
// and the outlet table of the line being expanded. Opening the tables fills
// the names, the designation language and the tariff-coefficient mode.

#include "pricing/reference/RefProducts.h"

#include <array>
#include <string>

inline constexpr int kRefPriceLists = 15;

struct CRefParams {
    int m_nPriceList = 0; // 0 to 14
    std::wstring m_strPriceListName;
    std::wstring m_strPriceListName2;
    int m_nCompMO = 0;
    std::array<std::array<double, kRefPriceLists>, kRefKinds> m_dKindCoef{};
    int m_nRefs = 0;        // 0, 1, 2 or 11; odd shows the second reference
    int m_nDesignLang = 1;  // the designations come from DESIGN_1 to DESIGN_3
    int m_nTariffCoefs = 0; // 0 off, 1 on, -1 asked for but the article table has no "TC"
    std::array<int, 6> m_aOutlets{};
    // The Special mode of the form (0 to 3): in mode 1 product 1 is "JLE".
    int m_nSpecialMode = 0;

    CRefParams()
    {
        for (auto& row : m_dKindCoef)
            row.fill(1.0);
    }

    int PriceList() const { return m_nPriceList >= 0 && m_nPriceList < kRefPriceLists ? m_nPriceList : 0; }
    // The coefficient of a kind for the first price list; 1 outside 0 to 8.
    double KindCoef(int kind) const
    {
        return IsRefKind(kind) ? m_dKindCoef[static_cast<std::size_t>(kind)][0] : 1.0;
    }
};

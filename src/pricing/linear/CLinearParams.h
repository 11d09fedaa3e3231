#pragma once
// The pricing parameters of the linear form, which the table engine reads:
// the current price list and its names, coefficients and conversion rates
// per price list, range coefficients, the services percentage and the
// tariff-coefficient mode of the article table. Opening the tables fills
// the two names and the tariff-coefficient mode; nothing else writes here
// but the form and its options panel.

#include "pricing/linear/LinearRanges.h"

#include <array>
#include <string>

inline constexpr int kLinearPriceLists = 15;

struct CLinearParams {
    int m_nPriceList = 0; // 0 to 14
    std::wstring m_strPriceListName;
    std::wstring m_strPriceListName2;
    std::array<double, kLinearPriceLists> m_dCoef{};
    // One row of 15 per range; the engine reads the first entry of a row.
    std::array<std::array<double, kLinearPriceLists>, kLinearRangeCount> m_dRangeCoef{};
    std::array<double, kLinearPriceLists> m_dConv{};
    double m_dServices = 10.0;
    int m_bRangeCoefs = 0;
    int m_bConversion = 0;
    // 0 off, 1 on, -1 asked for but the article table has no "TC" field.
    int m_nTariffCoefs = 0;

    CLinearParams()
    {
        m_dCoef.fill(1.0);
        m_dConv.fill(1.0);
        for (auto& row : m_dRangeCoef)
            row.fill(1.0);
    }

    // The current price list, held to 0 to 14.
    int PriceList() const { return m_nPriceList >= 0 && m_nPriceList < kLinearPriceLists ? m_nPriceList : 0; }
};

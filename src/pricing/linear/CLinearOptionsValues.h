#pragma once
// The values the options panel of the linear form edits, apart from its
// window: the chosen price list and the coefficient of each list, one
// coefficient per row of busway ranges, the conversion rate of the first
// list, the services percentage and the families the tree shows. They are
// taken from the form's pricing parameters, applied back to them (saying
// whether anything changed) or stored as the defaults of [Linear].
//
// Also the rules the panel's edits follow: a coefficient and its discount
// percentage (coefficient = 1 - percentage / 100) and the coefficient of a
// tariff-coefficient record of the article table.

#include "pricing/linear/CLinearParams.h"

#include <array>
#include <optional>
#include <string>

class CSettingsAccess;

struct CLinearOptionsRangeRow {
    const wchar_t* code;  // shown in the row
    const wchar_t* key;   // [Linear] key
    int first;            // ranges written
    int second;           // -1 none
    int codeId, coefId, captionId, percentId, signId;
};

class CLinearOptionsValues {
public:
    static constexpr int kRows = 8;
    enum Row : int { kJT, kJH, kJV, kJS, kJN, kJB, kJDP, kJBX };
    // The rows in the panel's order from top to bottom; the JS row edits
    // range 4, or 10 in APOD mode (key "JS-APOD").
    static const std::array<CLinearOptionsRangeRow, kRows>& RangeRows();

    // The values of the parameters, the families shown and the APOD mode.
    static CLinearOptionsValues From(const CLinearParams& params, const std::array<int, 4>& familyShown, bool apod);

    // Copies the values into the parameters; true when any value differs
    // (the range rows are left alone in tariff-coefficient mode). The
    // families shown are taken without counting as a change.
    bool ApplyTo(CLinearParams& params, std::array<int, 4>& familyShown, bool tariffMode) const;
    // Writes the [Linear] defaults: the families, the list coefficients, the
    // conversion rate, the range coefficients (not in tariff-coefficient
    // mode) and the services percentage, numbers as "%f" in the C locale.
    void StoreDefaults(CSettingsAccess& settings, bool tariffMode) const;
    // The current coefficient (above 0) becomes the chosen list's.
    void KeepCoefficient();

    // The partner text of an edit of a pair: the percentage of a
    // coefficient, (1 - x) * 100, or the coefficient of a percentage,
    // 1 - x / 100, as "%.15g" with the decimal separator.
    static std::wstring PartnerText(const std::wstring& typed, bool fromCoefficient, wchar_t decimal);
    // A number as "%.15g" with the decimal separator.
    static std::wstring NumberText(double value, wchar_t decimal);
    // A typed number with either separator; 0 when it is not a number.
    static double ReadNumber(const std::wstring& text, wchar_t decimal);
    // The coefficient of a tariff-coefficient record from its "PRIX_1" text:
    // the percent as a whole number with up to two decimals ("75" 0.75,
    // "87.5" 0.875); none when the text holds no number.
    static std::optional<double> TariffCoefficient(const std::wstring& price);

    int m_nPriceList = 0;
    bool m_bApod = false;
    double m_dCoef = 1.0;
    std::array<double, kLinearPriceLists> m_dListCoef{};
    std::array<double, kRows> m_dRangeCoef{};
    double m_dConv = 1.0;
    double m_dServices = 10.0;
    std::array<int, 4> m_bFamilyShown{1, 1, 1, 1};
};

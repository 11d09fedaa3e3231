/*
 * Carries the linear form's pricing values from its parameters into an editable copy, and from
 * there back to the parameters or out to the settings. From fills the copy, and ApplyTo and
 * StoreDefaults read it; both first fold the current coefficient into its price list on a
 * temporary, so the copy itself stays as it was. The range table ties each array position to its
 * ranges, settings key and control ids, so these paths depend on its order. The remaining
 * functions turn typed text into numbers and back.
 */
#include "pricing/linear/CLinearOptionsValues.h"

#include "document/CSettingsAccess.h"
#include "platform/base/TextFormat.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/shared/PricingRecords.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

constexpr const wchar_t* kOptionsSection = L"Linear";

std::size_t RangeOf(const CLinearOptionsRangeRow& row, bool apod)
{
    // The JS row has no second range: APOD mode swaps the range it reads and writes, and the other
    // one keeps its coefficient.
    if (row.first == kRangeJSA && apod)
        return kRangeJSC;
    return static_cast<std::size_t>(row.first);
}

} // namespace

const std::array<CLinearOptionsRangeRow, CLinearOptionsValues::kRows>& CLinearOptionsValues::RangeRows()
{
    // The order must match the Row enum, because m_dRangeCoef is indexed by position here and
    // StoreDefaults finds the JS row through kJS.
    static const std::array<CLinearOptionsRangeRow, kRows> rows = {{
        {L"JT", L"JT", kRangeJTA, kRangeJTC, 1214, 1295, 1345, 1313, 1338},
        {L"JH", L"JH", kRangeJHF, -1, 1222, 1311, 1348, 1316, 1341},
        {L"JV", L"JV", kRangeJVA, kRangeJVC, 1215, 1296, 1346, 1314, 1339},
        {L"JS", L"JS", kRangeJSA, -1, 1216, 1297, 1347, 1315, 1340},
        {L"JN", L"JN", kRangeJNA, -1, 1220, 1309, 1349, 1317, 1342},
        {L"JB", L"JB", kRangeJBA, kRangeJBB, 1221, 1310, 1350, 1318, 1343},
        {L"JDP", L"JDP", kRangeJDP, -1, 1223, 1320, 1351, 1321, 1352},
        {L"JBX", L"JBX", kRangeJBX, -1, 1615, 1323, 1616, 1324, 1354},
    }};
    return rows;
}

CLinearOptionsValues CLinearOptionsValues::From(const CLinearParams& params, const std::array<int, 4>& familyShown,
                                                bool apod)
{
    CLinearOptionsValues values;
    values.m_bApod = apod;
    // PriceList() turns a number outside 0 to 14 into 0, which makes it a valid index for the
    // coefficient below.
    values.m_nPriceList = params.PriceList();
    values.m_dListCoef = params.m_dCoef;
    values.m_dCoef = values.m_dListCoef[static_cast<std::size_t>(values.m_nPriceList)];
    for (std::size_t i = 0; i < kRows; ++i)
        values.m_dRangeCoef[i] = params.m_dRangeCoef[RangeOf(RangeRows()[i], apod)][0];
    values.m_dConv = params.m_dConv[0];
    values.m_dServices = params.m_dServices;
    values.m_bFamilyShown = familyShown;
    return values;
}

void CLinearOptionsValues::KeepCoefficient()
{
    // The test for above 0 stops an unreadable coefficient, which ReadNumber gives as 0, from
    // replacing the one the list already has.
    if (m_dCoef > 0 && m_nPriceList >= 0 && m_nPriceList < kLinearPriceLists)
        m_dListCoef[static_cast<std::size_t>(m_nPriceList)] = m_dCoef;
}

bool CLinearOptionsValues::ApplyTo(CLinearParams& params, std::array<int, 4>& familyShown, bool tariffMode) const
{
    bool changed = false;
    // With list 2 chosen and a coefficient of 0.85, the temporary holds 0.85 for list 2, and the
    // loop over the lists sees it differ from a 1.0 in the parameters.
    CLinearOptionsValues kept = *this;
    kept.KeepCoefficient();
    if (kept.m_nPriceList != params.m_nPriceList) {
        params.m_nPriceList = kept.m_nPriceList;
        changed = true;
    }
    for (std::size_t i = 0; i < kLinearPriceLists; ++i)
        if (kept.m_dListCoef[i] != params.m_dCoef[i]) {
            params.m_dCoef[i] = kept.m_dListCoef[i];
            changed = true;
        }
    if (m_dConv != params.m_dConv[0]) {
        params.m_dConv[0] = m_dConv;
        changed = true;
    }
    if (!tariffMode)
        for (std::size_t i = 0; i < kRows; ++i) {
            const CLinearOptionsRangeRow& row = RangeRows()[i];
            const std::size_t first = RangeOf(row, m_bApod);
            // The first range alone decides whether the row changed; a second range then receives
            // the same coefficient.
            if (m_dRangeCoef[i] == params.m_dRangeCoef[first][0])
                continue;
            params.m_dRangeCoef[first][0] = m_dRangeCoef[i];
            if (row.second >= 0)
                params.m_dRangeCoef[static_cast<std::size_t>(row.second)][0] = m_dRangeCoef[i];
            changed = true;
        }
    if (m_dServices != params.m_dServices) {
        params.m_dServices = m_dServices;
        changed = true;
    }
    familyShown = m_bFamilyShown;
    return changed;
}

void CLinearOptionsValues::StoreDefaults(CSettingsAccess& settings, bool tariffMode) const
{
    CLinearOptionsValues kept = *this;
    kept.KeepCoefficient();
    // Six decimals are written, so 0.85 is stored as "0.850000".
    auto number = [](double value) { return qlm::FormatText(L"%f", value); };
    for (int k = 0; k < 4; ++k)
        settings.WriteSetting(kOptionsSection, L"Appli" + std::to_wstring(k),
                              m_bFamilyShown[static_cast<std::size_t>(k)] ? L"1" : L"0");
    for (int i = 0; i < kLinearPriceLists; ++i)
        settings.WriteSetting(kOptionsSection, L"Coef" + std::to_wstring(i), number(kept.m_dListCoef[static_cast<std::size_t>(i)]));
    settings.WriteSetting(kOptionsSection, L"Taux0", number(m_dConv));
    if (!tariffMode)
        for (std::size_t i = 0; i < kRows; ++i) {
            const CLinearOptionsRangeRow& row = RangeRows()[i];
            // The separate key keeps the APOD default from overwriting the one used outside that
            // mode.
            const std::wstring key = i == kJS && m_bApod ? std::wstring(L"JS-APOD") : std::wstring(row.key);
            settings.WriteSetting(kOptionsSection, key, number(m_dRangeCoef[i]));
        }
    settings.WriteSetting(kOptionsSection, L"Services", number(m_dServices));
}

std::wstring CLinearOptionsValues::NumberText(double value, wchar_t decimal)
{
    std::wstring text = qlm::FormatText(L"%.15g", value);
    std::replace(text.begin(), text.end(), L'.', decimal);
    return text;
}

double CLinearOptionsValues::ReadNumber(const std::wstring& text, wchar_t decimal)
{
    std::wstring plain = text;
    std::replace(plain.begin(), plain.end(), decimal, L'.');
    return ParseLinearDecimal(plain);
}

std::wstring CLinearOptionsValues::PartnerText(const std::wstring& typed, bool fromCoefficient, wchar_t decimal)
{
    const double x = ReadNumber(typed, decimal);
    const double partner = fromCoefficient ? (1.0 - x) * 100.0 : 1.0 - x * 0.01;
    // Rounded to the digits a person types, so that 0.85 shows 15 and not
    // 15.000000000000002.
    const double rounded = std::round(partner * 1e9) / 1e9;
    // A tiny negative partner rounds to minus zero, which would print as "-0"; comparing with 0.0
    // catches it and puts a plain zero in its place.
    return NumberText(rounded == 0.0 ? 0.0 : rounded, decimal);
}

std::optional<double> CLinearOptionsValues::TariffCoefficient(const std::wstring& price)
{
    // Empty text has no digit either and gives none, while "0" passes and gives a coefficient of
    // 0.
    if (std::none_of(price.begin(), price.end(), [](wchar_t c) { return std::iswdigit(c) != 0; }))
        return std::nullopt;
    // The price arrives as hundredths of a percent, hence the factor: "87.5" becomes 8750 and then
    // 0.875.
    return static_cast<double>(PriceTextTimes100(price)) * 0.0001;
}

/*
 * Turns one line's options and the catalogue records into the price, time and weight columns of
 * its slot data block. Resolve drives it: the factors are loaded first, then tap-off rules fill
 * slots 30 to 129 and formula records fill slots 0 to 29. A formula's price expression is
 * evaluated before its time and weight expressions, because it collects the components whose times
 * and weights those two read. Tokens are tried as line variables first and as catalogue components
 * second. Results are clamped to 32-bit integers when they are stored.
 */
#include "pricing/linear/CLinearSlotResolver.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "pricing/linear/CLinearComponentRef.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearRanges.h"
#include "ranges/LinearWeights.h"

#include <cmath>

namespace {

constexpr int kLastFormulaSlot = 29;
constexpr int kIpBits = 0x3F;

bool IsJs(int range) { return range == kRangeJSA || range == kRangeJSC; }

// A whole number read from the start of a text; none when it has no digits.
bool ReadWhole(std::wstring_view text, long& value)
{
    std::size_t used = 0;
    value = qlm::ParseLongPrefix(text, &used);
    return used > 0;
}

// The protection number of a variant: the number from the third character
// of "IP1"/"IP2", else the default.
double VariantNumber(const std::wstring& ip, int fallback)
{
    if (ip.size() < 3)
        return fallback;
    return static_cast<double>(qlm::ParseLongPrefix(std::wstring_view(ip).substr(2)));
}

} // namespace

// The factors must be loaded before the formula records run, because StoreSlot reads them. The two
// passes write separate slot ranges, so neither overwrites the other, and the cleared block leaves
// zeros in a slot that no rule or record reaches.
void CLinearSlotResolver::Resolve(CLinearSlotData& data)
{
    LoadCoefficient();
    data.Clear();
    ResolveTapOffs(data);
    for (const CLinearFormRecord* record : m_tables.FormRecords(m_line.m_nRange))
        ApplyRecord(*record, data);
}

// Sets all nine factors to 1.0 first, so a line of another family, or one without a coefficient
// record, keeps its prices unscaled. The range check on the family also guards the index into the
// field name tables below.
void CLinearSlotResolver::LoadCoefficient()
{
    m_factors.fill(1.0);
    const int family = m_line.m_nFamily;
    if (family < 0 || family > 2)
        return;
    const CLinearCoefRecord* record = m_tables.CoefRecord(m_line.m_nRating, LinearRangeCode(m_line.m_nRange));
    if (!record)
        return;
    static const char* const kFirst[3][3] = {{"TL1", "TL2", "TL3"}, {"DE1", "DE2", "DE3"}, {"DP1", "DP2", "DP3"}};
    for (int k = 0; k < 3; ++k)
        m_factors[static_cast<std::size_t>(k)] = ParseLinearDecimal(record->Value(kFirst[family][k]));
    // Family 1 adds the floor factors, family 2 those of the length without tap-off units.
    static const char* const kSecond[2][3] = {{"DE4", "DE5", "DE6"}, {"DP4", "DP5", "DP6"}};
    // Family 1 takes row 0 of the table into factors 3 to 5, and family 2 takes row 1 into factors
    // 6 to 8. The group that is not loaded stays at 1.0.
    if (family == 1 || family == 2)
        for (int k = 0; k < 3; ++k)
            m_factors[static_cast<std::size_t>(family == 1 ? 3 + k : 6 + k)] =
                ParseLinearDecimal(record->Value(kSecond[family - 1][k]));
}

// A condition is two letters, a colon and a value. A text without that shape, or with a name not
// listed here, admits the line, so a mistyped name does not exclude a record.
bool CLinearSlotResolver::ConditionHolds(const std::wstring& param) const
{
    if (param.size() <= 3 || param[2] != L':')
        return true;
    const std::wstring_view name = std::wstring_view(param).substr(0, 2);
    const std::wstring_view value = std::wstring_view(param).substr(3);
    // The family digit may stand anywhere in the text: "AP:012" admits families 0, 1 and 2. The
    // bounds keep the family to a single digit.
    if (name == L"AP")
        return m_line.m_nFamily >= 0 && m_line.m_nFamily <= 9 &&
               param.find(static_cast<wchar_t>(L'0' + m_line.m_nFamily)) != std::wstring::npos;
    if (name == L"ED")
        return qlm::ParseLongPrefix(value) == (m_line.Slot(CLinearLine::kSlotChoice) & 0xFF);
    // Both sides are yes-or-no answers: a text containing 54 admits lines with protection 54, and
    // a text without it admits all the others.
    if (name == L"IP")
        return (param.find(L"54") != std::wstring::npos) == (m_line.m_nIP == 54);
    if (name == L"Jx" || name == L"JX")
        return param[3] == LinearRangeVariant(m_line.m_nRange);
    return true;
}

// A result of 0 means either an unknown token or a variable that is zero for this line. Callers
// can't tell the two apart and go on to treat such a token as a component name.
double CLinearSlotResolver::VariableValue(std::wstring_view token) const
{
    const int range = m_line.m_nRange;
    const int rating = m_line.m_nRating;
    const int code = m_line.m_nConductors;
    const int s5 = m_line.Slot(CLinearLine::kSlotLength);
    const int s6 = m_line.Slot(CLinearLine::kSlotLengthNoTap);
    const int s9 = m_line.Slot(CLinearLine::kSlotFloors);
    const int s10 = m_line.Slot(CLinearLine::kSlotPitch);
    // Lengths are held in hundredths, and negative ones count as 0. With 1250 and 250 the result
    // is 15.0.
    if (token == L"[Length]")
        return (static_cast<double>(s5 >= 1 ? s5 : 0) + (s6 > 0 ? s6 : 0)) * 0.01;
    if (token == L"[Floor]")
        return s9 > 0 ? s9 : 0;
    if (token == L"[Height]")
        return s10 > 0 ? s10 * 0.01 : 0;
    if (token == L"[SupV]") {
        double n = s9;
        // For these two ranges the count is multiplied by the number of started 350 steps in the
        // pitch: 351 to 700 doubles it, and 701 triples it.
        if (IsJs(range) && s10 > 350)
            n *= (s10 - 1) / 350 + 1;
        return n;
    }
    if (token == L"[Bar]") {
        if (range != kRangeJTA && range != kRangeJTC && range != kRangeJHF)
            return 0;
        // The integer division comes first. A rating of 2500 gives n = 3 on the first two ranges
        // and 2 on the third; with n = 3, code 12 yields 9, code 15 yields 11 (10.5 rounded up)
        // and other codes 12.
        const double n = rating / 1000 + (range != kRangeJHF ? 1 : 0);
        return code == 12 ? 3 * n : code == 15 ? std::ceil(3.5 * n) : 4 * n;
    }
    if (token == L"[Braid]") {
        if (range != kRangeJTA && range != kRangeJTC)
            return 0;
        // Counts whole thousands, with one more for ratings between 1000 and 2000 and for 2500. So
        // 1600 gives 2, 2000 gives 2, 2500 gives 3, and a rating below 1000 gives 0.
        double n = rating / 1000;
        if (rating > 1000 && rating < 2000)
            ++n;
        if (rating == 2500)
            ++n;
        return code == 12 ? 3 * n : 4 * n;
    }
    // The second byte of the choice slot holds tenths, so 15 there means 1.5. The low byte is the
    // number tested by the "ED" condition.
    if (token == L"[Step]")
        return ((m_line.Slot(CLinearLine::kSlotChoice) >> 8) & 0xFF) * 0.1;
    if (token == L"[PdsML]") {
        int weightCode = 0;
        switch (code) {
        case 12: weightCode = 3; break;
        case 13: weightCode = 4; break;
        case 14: weightCode = range == kRangeJTA || range == kRangeJTC ? 5 : 7; break;
        case 16: weightCode = 6; break;
        default: break;
        }
        return GetWeightPerMetre(LinearRangeCode(range), rating, weightCode);
    }
    if (token == L"[Dbl]")
        return (range == kRangeJTA && rating == 5000) || (range == kRangeJTC && rating == 6300) ? 2 : 1;
    return 0;
}

// Returns the prices of a named component and notes its time and weight for the later expressions.
// A name without a reference is still noted, with zeros.
CLinearExpression::Vector CLinearSlotResolver::ComponentPrices(std::wstring_view name,
                                                                std::vector<CComponent>& components)
{
    CLinearExpression::Vector prices{};
    int time = 0, weight = 0;
    const std::wstring text(name);
    if (const std::optional<std::wstring> reference = CLinearComponentRef(m_line, m_tables).Find(text))
        m_tables.LookupArticle(*reference, prices, time, weight);
    // Beyond the limit a component still adds its prices, but its time and weight are not noted,
    // so ScalarValue finds 0 for it.
    if (components.size() < kMaxComponents)
        components.push_back({text, time, weight});
    return prices;
}

// Looks a token up among the components noted while the price expression ran. A component named in
// the time or weight expression alone therefore counts as 0, and for a repeated name the first
// entry is taken.
double CLinearSlotResolver::ScalarValue(std::wstring_view token, const std::vector<CComponent>& components,
                                        bool weight) const
{
    if (const double v = VariableValue(token); v != 0.0 || token == L"[Dbl]")
        return v;
    for (const CComponent& component : components)
        if (component.name == token)
            return weight ? component.weight : component.time;
    return 0;
}

// Evaluates one record once and stores the result in every slot that its target list names.
void CLinearSlotResolver::ApplyRecord(const CLinearFormRecord& record, CLinearSlotData& data)
{
    long first = 0;
    ReadWhole(record.m_strFct, first);
    // The first number of the target list decides for the whole record: when it is out of range,
    // the later targets are not looked at either.
    if (first < 0 || first > kLastFormulaSlot || !ConditionHolds(record.m_strParam))
        return;
    std::vector<CComponent> components;
    // This must run before the time and weight expressions, since its callback fills the component
    // list they search. A variable's value is spread over all price lists, so it acts as the same
    // number in each.
    CLinearExpression::Vector prices = CLinearExpression::EvaluateVector(record.m_strFormule, [&](std::wstring_view token) {
        const double v = VariableValue(token);
        if (v != 0.0 || token == L"[Dbl]") {
            CLinearExpression::Vector same;
            same.fill(v);
            return same;
        }
        return ComponentPrices(token, components);
    });
    const double time = CLinearExpression::Evaluate(
        record.m_strTemps, [&](std::wstring_view token) { return ScalarValue(token, components, false); });
    const double weight = CLinearExpression::Evaluate(
        record.m_strPoids, [&](std::wstring_view token) { return ScalarValue(token, components, true); });
    std::wstring_view targets = record.m_strFct;
    // Targets are separated by dashes: "5-6-9" stores to slots 5, 6 and 9. A part without digits
    // or beyond slot 29 is passed over and the rest still count.
    while (true) {
        const std::size_t dash = targets.find(L'-');
        long slot = 0;
        if (ReadWhole(targets.substr(0, dash), slot) && slot >= 0 && slot <= kLastFormulaSlot)
            StoreSlot(static_cast<int>(slot), prices, time, weight, data);
        if (dash == std::wstring_view::npos)
            break;
        targets.remove_prefix(dash + 1);
    }
}

// Writes one slot's column: prices in the leading rows, then time and weight. The factor applies
// to prices alone.
void CLinearSlotResolver::StoreSlot(int slot, CLinearExpression::Vector& prices, double time, double weight,
                                    CLinearSlotData& data)
{
    const int s5 = m_line.Slot(CLinearLine::kSlotLength);
    const int s6 = m_line.Slot(CLinearLine::kSlotLengthNoTap);
    const int s10 = m_line.Slot(CLinearLine::kSlotPitch);
    double factor = 1.0;
    // Lengths are in hundredths, so the steps lie above 10 and above 30 units. A length of 2000
    // takes factor 1, and exactly 3000 still does.
    if (slot == CLinearLine::kSlotLength)
        factor = s5 > 3000 ? Factor(0) : s5 > 1000 ? Factor(1) : Factor(2);
    else if (slot == CLinearLine::kSlotLengthNoTap)
        factor = s6 > 3000 ? Factor(6) : s6 > 1000 ? Factor(7) : Factor(8);
    else if (slot == CLinearLine::kSlotFloors)
        factor = s10 > 360 || (s10 > 350 && !IsJs(m_line.m_nRange)) ? Factor(3) : s10 > 300 ? Factor(4) : Factor(5);
    // The price list index is also the row number, so the vector must not grow past the time row.
    const std::size_t s = static_cast<std::size_t>(slot);
    for (std::size_t k = 0; k < prices.size(); ++k) {
        if (factor != 1.0)
            prices[k] *= factor;
        data.m_data[k][s] = ClampToInt32(prices[k]);
    }
    data.m_data[kSlotRowTime][s] = ClampToInt32(time);
    data.m_data[kSlotRowWeight][s] = ClampToInt32(weight);
}

// With lighting units the line's own range plays no part and the JBL rules apply. Otherwise a rule
// must match the range's family key, or the JBKD key shared by three ranges.
bool CLinearSlotResolver::RuleApplies(const CLinearTapOffRule& rule, bool lightingUnits) const
{
    if (lightingUnits)
        return DbfFieldMatches(rule.m_strProd, L"JBL");
    const int range = m_line.m_nRange;
    const std::wstring family = std::wstring(L"J") + LinearRangeLetter(range) + L" ";
    return DbfFieldMatches(rule.m_strProd, family) ||
           ((range == kRangeJBA || range == kRangeJBB || range == kRangeJDP) && DbfFieldMatches(rule.m_strProd, L"JBKD"));
}

// A rule is used when its parameter is empty or contains an L and the line's slot value is not
// negative. Rule numbers 1 to 100 map to slots 30 to 129. If several rules reach the same slot,
// the last one stands, because PriceTapOff assigns the whole column.
void CLinearSlotResolver::ResolveTapOffs(CLinearSlotData& data)
{
    const bool lightingUnits = m_line.m_nFamily == 3 && m_line.Slot(CLinearLine::kSlotLightingUnits) > 0;
    for (const CLinearTapOffRule& rule : m_tables.TapOffRules()) {
        if (!RuleApplies(rule, lightingUnits))
            continue;
        if (!rule.m_strParam.empty() && rule.m_strParam.find(L'L') == std::wstring::npos)
            continue;
        if (rule.m_nFct < 1 || rule.m_nFct > 100 || m_line.Slot(rule.m_nFct + 29) < 0)
            continue;
        PriceTapOff(rule, rule.m_nFct + 29, lightingUnits, data);
    }
}

void CLinearSlotResolver::PriceTapOff(const CLinearTapOffRule& rule, int slot, bool lightingUnits,
                                      CLinearSlotData& data)
{
    // The protection number sits in six bits from bit 10 of the slot value: 55296 is 54 times 1024
    // and gives 54.
    const double ip = (m_line.Slot(slot) >> 10) & kIpBits;
    const double first = VariantNumber(rule.m_strIP1, lightingUnits ? 1 : 0);
    const double second = VariantNumber(rule.m_strIP2, lightingUnits ? 2 : 0);
    // The second formula is taken when its number is strictly nearer. With variants 40 and 55, a
    // value of 54 picks the second; a tie or a value of 0 picks the first.
    std::wstring formula = ip != 0 && std::fabs(ip - second) < std::fabs(ip - first) ? rule.m_strRef2 : rule.m_strRef1;
    // The digit before the underscore is not used as a quantity below, so the item is written
    // twice to be priced twice.
    if (m_line.m_nRange == kRangeJBA || m_line.m_nRange == kRangeJBB)
        formula += L"+5_SUPLUM+5_SUPLUM";
    CLinearExpression::Vector total{};
    int time = 0, weight = 0;
    bool firstItem = true;
    std::wstring_view rest = formula;
    while (true) {
        const std::size_t plus = rest.find(L'+');
        std::wstring item = qlm::Trim(std::wstring(rest.substr(0, plus)));
        std::optional<std::wstring> reference = item;
        // An item with an underscore as its second character names a component, starting at the
        // third character. Any other item is itself an article reference.
        if (item.size() > 2 && item[1] == L'_')
            reference = CLinearComponentRef(m_line, m_tables).Find(item.substr(2));
        CLinearExpression::Vector prices{};
        int itemTime = 0, itemWeight = 0;
        if (reference)
            m_tables.LookupArticle(*reference, prices, itemTime, itemWeight);
        for (std::size_t k = 0; k < total.size(); ++k)
            total[k] += prices[k];
        // Prices add up over the items, but time and weight come from the first item alone, even
        // if that one has no reference.
        if (firstItem) {
            time = itemTime;
            weight = itemWeight;
            firstItem = false;
        }
        if (plus == std::wstring_view::npos)
            break;
        rest.remove_prefix(plus + 1);
    }
    const std::size_t s = static_cast<std::size_t>(slot);
    for (std::size_t k = 0; k < total.size(); ++k)
        data.m_data[k][s] = ClampToInt32(total[k]);
    data.m_data[kSlotRowTime][s] = time;
    data.m_data[kSlotRowWeight][s] = weight;
}

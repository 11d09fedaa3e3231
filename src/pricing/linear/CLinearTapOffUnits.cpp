/*
 * Turns REF_COFF rules into the rows of one tap-off group and turns an edited row back into the
 * integer its slot holds. ReadRows filters the rules through Offers and GroupAndKind, then takes
 * quantity and variant from the line's slots. SlotValue goes the other way: IpCode and
 * RatingNumber derive the numbers and Pack joins them. The functions keep no state, so the caller
 * must pass the same range kind and no-type text to both directions.
 */
#include "pricing/linear/CLinearTapOffUnits.h"

#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearRanges.h"

#include <algorithm>
#include <cstdlib>

namespace {

int LeadingNumber(const std::wstring& text, std::size_t from)
{
    // A start past the end would make substr throw, so a rating that ends in its dash gives 0
    // here.
    if (from >= text.size())
        return 0;
    return ClampToInt32(ParseLinearDecimal(std::wstring_view(text).substr(from)));
}

} // namespace

std::optional<std::pair<int, int>> CLinearTapOffUnits::GroupAndKind(int rangeKind, const std::wstring& pos)
{
    if (pos.size() < 2)
        return std::nullopt;
    if (rangeKind >= 7 && rangeKind <= 9) {
        // These ranges have one group, so the first character of POS selects the kind instead.
        // "11" gives 1, "211" gives 2, "212" gives 3 and "31" gives 4.
        int kind = pos[0] - L'0';
        if (pos[0] == L'3')
            kind = 4;
        else if (pos[0] == L'2')
            kind = pos.size() < 3 || pos[2] < L'2' ? 2 : 3;
        return std::pair{1, kind};
    }
    const int group = pos[0] - L'0';
    int kind = pos.back() - L'0';
    // POS "21" of range 6 becomes kind 0. Pack clamps kind minus one, so kinds 0 and 1 are stored
    // with the same bits.
    if (rangeKind == 6 && group == 2 && kind == 1)
        kind = 0;
    return std::pair{group, kind};
}

std::optional<int> CLinearTapOffUnits::IpNumber(const std::wstring& text)
{
    if (text.size() < 3 || text[2] < L'0' || text[2] > L'9')
        return std::nullopt;
    return LeadingNumber(text, 2);
}

int CLinearTapOffUnits::StartVariant(const CLinearTapOffUnit& unit, bool lineIP54)
{
    // A unit with a single IP text has no second variant to start on.
    const bool twoVariants = !unit.ip1.empty() && !unit.ip2.empty();
    return twoVariants && lineIP54 && IpNumber(unit.ip2).value_or(0) == 54 ? 1 : 0;
}

int CLinearTapOffUnits::StoredVariant(const CLinearTapOffUnit& unit, int slotValue, int rangeKind)
{
    const int code = (slotValue >> 10) & 0x3F;
    // For JBL units without IP numbers the fallbacks 1 and 2 equal the variant numbers IpCode
    // writes on a line that is not IP54. Code 2 then gives distance 0 against 1 and selects the
    // second variant.
    const int fallback1 = rangeKind == 12 ? 1 : 0;
    const int fallback2 = rangeKind == 12 ? 2 : 0;
    const int ip1 = IpNumber(unit.ip1).value_or(fallback1);
    const int ip2 = IpNumber(unit.ip2).value_or(fallback2);
    // A tie keeps the first variant. With IP texts 31 and 54, code 54 gives 0 against 23, so the
    // second is chosen.
    return std::abs(code - ip2) < std::abs(code - ip1) ? 1 : 0;
}

int CLinearTapOffUnits::RatingNumber(int rangeKind, const CLinearTapOffUnit& unit, const std::wstring& noTypeText)
{
    if (rangeKind >= 7 && rangeKind <= 9)
        return !unit.type1.empty() && unit.type1 != noTypeText ? 1 : 0;
    if (rangeKind == 12)
        return LeadingNumber(unit.rating, 1);
    const std::size_t dash = unit.rating.find(L'-');
    return LeadingNumber(unit.rating, dash == std::wstring::npos ? 0 : dash + 1);
}

int CLinearTapOffUnits::IpCode(const CLinearTapOffUnit& unit, bool lineIP54)
{
    if (const std::optional<int> ip = IpNumber(unit.variant == 1 ? unit.ip2 : unit.ip1))
        return *ip;
    return lineIP54 ? 54 : unit.variant + 1;
}

int CLinearTapOffUnits::Pack(int group, int kind, int quantity, int ipCode, int rating)
{
    if (quantity <= 0)
        return -1;
    // Group 5 does not fit in two bits: it clamps to 3 like group 4, and bit 1 of the kind marks
    // it. Group 5 kind 1 is therefore stored as kind bits 2, group bits 3.
    int kindBits = std::clamp(kind - 1, 0, 3);
    int groupBits = std::clamp(group - 1, 0, 3);
    if (group == 5)
        kindBits |= 2;
    // Quantity saturates at 1023, while IP code and rating keep just their low bits. Bit 31 stays
    // clear, so a packed value cannot be mistaken for -1. Group 1, kind 2, quantity 3, IP 54 and
    // rating 25 give 3 + 55296 + 1638400 + 134217728 = 135911427.
    return (std::min(quantity, 0x3FF)) | ((ipCode & 0x3F) << 10) | ((rating & 0x7FF) << 16) | (kindBits << 27) |
           (groupBits << 29);
}

bool CLinearTapOffUnits::Offers(const CLinearTapOffRule& rule, int rangeKind)
{
    if (!rule.m_strParam.empty() && rule.m_strParam.find(L'L') == std::wstring::npos)
        return false;
    if (rangeKind == 12)
        return DbfFieldMatches(rule.m_strProd, L"JBL");
    // The match is by prefix, so the blank keeps longer product codes with the same first two
    // characters out.
    const std::wstring key = std::wstring(L"J") + LinearRangeLetter(rangeKind) + L" ";
    if (DbfFieldMatches(rule.m_strProd, key))
        return true;
    return rangeKind >= 7 && rangeKind <= 9 && DbfFieldMatches(rule.m_strProd, L"JBKD");
}

std::vector<CLinearTapOffUnit> CLinearTapOffUnits::ReadRows(const std::vector<CLinearTapOffRule>& rules,
                                                            int rangeKind, int group, int subList,
                                                            const std::array<int, kLinearSlots>& slots,
                                                            const std::wstring& noTypeText)
{
    std::vector<CLinearTapOffUnit> rows;
    for (const CLinearTapOffRule& rule : rules) {
        if (rows.size() >= kMaxRows)
            break;
        if (!Offers(rule, rangeKind))
            continue;
        const std::optional<std::pair<int, int>> groupKind = GroupAndKind(rangeKind, rule.m_strPos);
        // FCT 1 to 100 maps to slots 30 to 129; the check below must come before the slot array is
        // indexed.
        const int slot = rule.m_nFct + 29;
        if (!groupKind || groupKind->first != group || slot < 30 || slot > 129)
            continue;
        CLinearTapOffUnit unit;
        unit.kind = std::clamp(groupKind->second, 0, 9);
        unit.slot = slot;
        unit.rating = rule.m_strCal;
        unit.ip1 = rule.m_strIP1;
        unit.ip2 = rule.m_strIP2;
        unit.type1 = rule.m_strTyp1;
        unit.type2 = rule.m_strTyp2;
        // RatingNumber compares the type with this same text, so in ranges 7 to 9 a row that had
        // "-" is written with rating 0.
        if (subList == 7) {
            if (unit.type1 == L"-")
                unit.type1 = noTypeText;
            unit.type2 = rule.m_strRef2;
        }
        const int value = slots[static_cast<std::size_t>(slot)];
        // Both 0 and -1 mean an unused slot. StoredVariant needs the IP texts, so they are filled
        // in before this point.
        if (value > 0) {
            unit.quantity = value & 0x3FF;
            unit.variant = StoredVariant(unit, value, rangeKind);
        }
        rows.push_back(std::move(unit));
    }
    return rows;
}

int CLinearTapOffUnits::SlotValue(const CLinearTapOffUnit& unit, int group, int rangeKind, bool lineIP54,
                                  const std::wstring& noTypeText)
{
    return Pack(group, unit.kind, unit.quantity, IpCode(unit, lineIP54), RatingNumber(rangeKind, unit, noTypeText));
}

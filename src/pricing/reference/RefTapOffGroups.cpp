/*
 * Supplies captions, unit rows and slot words for the tap-off categories. GetRefElementCaptionId
 * called with item 0 yields a category's sub-list, and that number steers ReadRefUnitRows and
 * RefUnitSlotWord. A slot word carries the quantity in its low 16 bits and a six-bit protection
 * code from bit 16 on, so the reading and the writing function must be changed together.
 */
#include "pricing/reference/RefTapOffGroups.h"

#include <algorithm>

#include "platform/base/NumberText.h"
#include "pricing/reference/RefProducts.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

// A caption message and the sub-list of its unit kinds; {0, 0} marks a category the kind group
// does not have.
struct CaptionCell {
    int caption;
    int subList;
};

// Categories 1 to 7 (rows) by kind group (columns: kinds 4 and 8, kinds 5
// and 7, kind 3, kinds 0 to 2, kind 9).
constexpr CaptionCell kCaptions[7][5] = {
    {{32024, 1}, {32025, 2}, {32066, 1}, {32029, 5}, {32269, 9}},
    {{32025, 2}, {32258, 7}, {32067, 2}, {32030, 5}, {32270, 9}},
    {{32026, 30}, {32261, 8}, {32068, 3}, {32244, 6}, {0, 0}},
    {{32027, 4}, {32026, 3}, {32069, 4}, {32031, 5}, {0, 0}},
    {{32422, 10}, {32422, 10}, {32422, 10}, {32422, 10}, {32422, 10}},
    {{32432, 11}, {32432, 11}, {32432, 11}, {32432, 11}, {32432, 11}},
    {{32433, 12}, {32433, 12}, {32433, 12}, {32433, 12}, {32433, 12}},
};

// The result is the column in kCaptions, so both must keep the same order. Kinds in no group, JBX
// among them, give -1.
int KindGroup(int kind)
{
    switch (kind) {
    case kRefKindJSA: case kRefKindJSC: return 0;
    case kRefKindJsc: case kRefKindJsa: return 1;
    case kRefKindJNA: return 2;
    case kRefKindJDP: case kRefKindJBA: case kRefKindJBB: return 3;
    case kRefKindCable: return 4;
    default: return -1;
    }
}

std::vector<int> SubListItems(int subList, int kind, int category, int specialMode)
{
    // Affects sub-lists 5 and 6 only. Category 2 in special mode 0 gives 32236, 32237 and 32243;
    // in mode 1 the first two become 32078 and 32079. Category 4 gives 32078, 32079 and 32069 in
    // every mode.
    const bool plain = category >= 4 || specialMode == 1 || specialMode == 2;
    switch (subList) {
    case 1: return {31056, 31057, 31058, 31142, 31143, 31144, 31157};
    case 2: return {32076, 32077};
    case 4:
        if (kind == kRefKindJSA || kind == kRefKindJSC)
            return {32052, 32053, 32054};
        return {32055, 32056, 32057};
    case 5:
    case 6: return {plain ? 32078 : 32236, plain ? 32079 : 32237, category <= 3 ? 32243 : 32069};
    case 7: return {32259, 32260};
    case 8: return {32262, 32263, 32264};
    case 9: return {32271, 32272};
    case 10: return {32423, 32424};
    case 11: return {32434, 32435, 32436, 32433};
    case 30: return {31153, 31154, 31155, 31156};
    default: return {};
    }
}

// The number of an IP text from its third character; nothing without one.
std::optional<int> IPNumber(const std::wstring& text)
{
    if (text.size() < 3 || text[2] < L'0' || text[2] > L'9')
        return std::nullopt;
    // Parsing stops at the first non-digit: "IP54" gives 54 and "IP5X" gives 5.
    return std::wcstol(text.c_str() + 2, nullptr, 10);
}

} // namespace

int GetRefElementCaptionId(int kind, int category, int item, int* subList, int specialMode)
{
    const int group = KindGroup(kind);
    if (group < 0 || category < 1 || category > 7) {
        // The sub-list is written for item 0 only; for other items the caller's value stays
        // untouched.
        if (subList && item == 0)
            *subList = 0;
        return 0;
    }
    const CaptionCell cell = kCaptions[category - 1][group];
    if (item == 0) {
        if (subList)
            *subList = cell.subList;
        if (cell.caption == 0)
            return 0;
        const int title = kind == kRefKindCable ? 32268 : group <= 2 ? 32023 : 32028;
        // Both message numbers are below 32768, so the packed value stays a positive int.
        return cell.caption | (title << 16);
    }
    const std::vector<int> items = SubListItems(cell.subList, kind, category, specialMode);
    // Sub-lists without items, such as 3 and 12, always end up at the category caption.
    return item >= 1 && item <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(item - 1)]
                                                                : cell.caption;
}

std::vector<CRefUnitRow> ReadRefUnitRows(const std::vector<CRefTapOffRow>& rules, int kind, int category,
                                         int subList, const std::array<int, 200>& slots, int specialMode)
{
    std::vector<CRefUnitRow> rows;
    for (const CRefTapOffRow& rule : rules) {
        if (rows.size() >= 200)
            break;
        // The FCT range keeps the slot index inside the 200 slots. POS needs two characters
        // because its first is the category and its last the unit kind.
        if (!rule.BelongsTo(kind, specialMode) || !rule.IsReferenceRule() || rule.m_nFct < 1 || rule.m_nFct > 200 ||
            rule.m_strPos.size() < 2 || rule.m_strPos[0] != static_cast<wchar_t>(L'0' + category))
            continue;
        // A second rule for a slot already listed would write over it.
        if (std::any_of(rows.begin(), rows.end(), [&](const CRefUnitRow& r) { return r.m_nSlot == rule.m_nFct - 1; }))
            continue;
        CRefUnitRow row;
        const wchar_t last = rule.m_strPos.back();
        row.m_nKind = last == L'?' ? 63 : last - L'0';
        row.m_nSlot = rule.m_nFct - 1;
        row.m_strRating = rule.m_strCal;
        row.m_strPoles = rule.m_strPol;
        row.m_strIP1 = rule.m_strIP1;
        row.m_strIP2 = rule.m_strIP2;
        row.m_strType1 = rule.m_strTyp1;
        row.m_strType2 = subList == 5 || subList == 6 ? rule.m_strRef2 : rule.m_strTyp2;
        const int word = slots[static_cast<std::size_t>(row.m_nSlot)];
        if (word > 0) {
            row.m_nQuantity = word & 0xFFFF;
            if (subList != 5 && subList != 6) {
                const int code = (word >> 16) & 0x3F;
                const bool lighting = kind == kRefKindCable;
                const int first = IPNumber(row.m_strIP1).value_or(lighting ? 1 : 0);
                const int second = IPNumber(row.m_strIP2).value_or(lighting ? 2 : 0);
                // A tie keeps the first variant. With "IP40" and "IP54", code 54 lies 14 from the
                // first and 0 from the second, so variant 1 is chosen. The cable fallbacks 1 and 2
                // match the codes RefUnitSlotWord writes for sub-list 9.
                row.m_nVariant = std::abs(code - second) < std::abs(code - first) ? 1 : 0;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int RefUnitSlotWord(const CRefUnitRow& row, int subList)
{
    if (row.m_nQuantity <= 0)
        return 0;
    const std::wstring& ip = row.m_nVariant == 1 ? row.m_strIP2 : row.m_strIP1;
    const int code = IPNumber(ip).value_or(subList == 9 ? row.m_nVariant + 1 : 54);
    // The cap keeps the count clear of the code bits. Three units of "IP54" give 3 + 54 * 65536 =
    // 3538947.
    return std::min(row.m_nQuantity, 9999) | ((code & 0x3F) << 16);
}

std::optional<int> RefSpacingCentimetres(std::wstring text, wchar_t separator, double maxMetres)
{
    for (wchar_t& c : text)
        if (c == separator)
            c = L'.';
    if (text.empty())
        return std::nullopt;
    std::size_t consumed = 0;
    const double metres = qlm::ParseDoublePrefix(std::wstring_view(text), &consumed);
    // The whole text must be a number, so "1.5m" is refused, as are infinities and NaN.
    if (consumed == 0 || consumed != text.size() || !std::isfinite(metres) || metres < 0.5 || metres > maxMetres)
        return std::nullopt;
    // Rounds to tenths first: 1.26 m becomes 13 tenths, hence 130 cm.
    return static_cast<int>(std::lround(metres * 10)) * 10;
}

// The results table of the reference form: the texts of its cells, the
// totals and the compiled bill.

#include "pricing/reference/CRefFormModel.h"

#include "platform/base/NumberText.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefMoneyText.h"

#include <cmath>
#include <cstdio>
#include <cwctype>

namespace {

// These tables hold message numbers and are indexed directly by column, item group and family, so
// their order must follow those codes.
constexpr std::array<unsigned, 7> kHeaderTexts = {31446, 31520, 61451, 31533, 31456, 31538, 31519};
constexpr std::array<unsigned, 6> kGroupTexts = {32012, 32018, 32020, 32023, 32032, 32039};
constexpr std::array<unsigned, 4> kFamilyTexts = {31001, 31002, 32059, 32060};
constexpr unsigned kRootText = 31005;
constexpr unsigned kNodeTotalText = 31065;
constexpr unsigned kLineTotalText = 31132;
// Asks for the number of rows instead of a cell; it works as long as a bill has fewer rows than
// this, since a real row 10000 would be found first.
constexpr int kRowCount = 10000;

} // namespace

bool CRefFormModel::IsCompiled(int mode) const
{
    return mode == 2 || (mode == 0 && m_nPanelState == kPanelResults && m_nRefGrp != 0);
}

const CRefLine& CRefFormModel::ResultLine(int mode) const
{
    // The summary holds a bill only after BuildTotalRow has run, and a change to the lines or the
    // selected node calls for building it again.
    if (IsCompiled(mode))
        return SummaryLine();
    // An index outside the slots falls back to the slot after the last line.
    const int cur = m_nCurLine >= 0 && m_nCurLine <= kMaxLines ? m_nCurLine : m_nLineCount;
    return Line(cur);
}

std::wstring CRefFormModel::Money(std::int64_t value, int mode) const
{
    return FormatRefMoney(value, m_chDecimal, mode == 0);
}

std::wstring CRefFormModel::NodeName(int node) const
{
    if (node == kNodeRoot)
        return m_text(kRootText);
    // The node test bounds the index to the four families.
    if (IsFamilyNode(node))
        return m_text(kFamilyTexts[static_cast<std::size_t>(-2000 - node)]);
    if (IsKindNode(node)) {
        int family = 0;
        int kind = 0;
        SplitNode(node, family, kind);
        std::wstring code = RefProductCode(kind, m_nSpecialMode);
        for (wchar_t& c : code)
            c = static_cast<wchar_t>(std::towupper(c));
        return code;
    }
    return {};
}

std::wstring CRefFormModel::GroupName(const CRefLine& line, int group) const
{
    if (group < 0 || group > 5)
        return {};
    unsigned id = kGroupTexts[static_cast<std::size_t>(group)];
    // The JDP tests come later and win for groups 1 and 5; group 3 is not touched by them.
    if (group == 3 && line.m_nFamily == kLightingFamily)
        id = line.m_nVariant == 3 ? 32268 : 32028;
    if (line.m_nKind == kRefKindJDP && group == 1)
        id = 32087;
    if (line.m_nKind == kRefKindJDP && group == 5)
        id = 32211;
    return m_text(id);
}

unsigned CRefFormModel::ZoneTitle(const CRefLine& line, int zone)
{
    const bool jdp = line.m_nKind == kRefKindJDP;
    switch (zone) {
    case 0: return 32012;
    case 1: return jdp ? 32087 : 32018;
    case 2: return 32020;
    case 3:
        // Variant 3 is tested before the family here, so it gives this title in any family, while
        // GroupName asks for the lighting family first.
        if (line.m_nVariant == 3)
            return 32268;
        return line.m_nFamily == kLightingFamily ? 32028 : 32023;
    case 4: return 32032;
    case 5: return 32039;
    case 6: return jdp && line.m_nVariant > 1 ? 32211 : 0;
    default: return 0;
    }
}

int CRefFormModel::GetItemText(int row, int column, std::wstring& text, int mode) const
{
    text.clear();
    if (row < -2 || column < 0 || column > 7)
        return -3;
    // Odd settings, 1 and 11, show the second reference in column 1 and hide the unit price in
    // column 3; 0 and 2 do the reverse. The test stands before row 0 so that the hidden column's
    // header is refused too.
    const bool secondRefs = m_params.m_nRefs % 2 != 0;
    if ((column == 1 && !secondRefs) || (column == 3 && secondRefs))
        return -4;
    if (row == 0) {
        if (column < 7)
            text = m_text(kHeaderTexts[static_cast<std::size_t>(column)]);
        return -2;
    }
    if (row < 0)
        return TotalRow(row, column, text, mode);
    return ItemRow(ResultLine(mode), row, column, text, mode);
}

// Counts the visible rows from 1, with a title row wherever the group changes. Items of groups 0,
// 0 and 1 give a title at row 1, items at 2 and 3, a title at 4 and an item at 5, and row 10000
// returns 5. Items of one group must stand together, or their title appears again.
int CRefFormModel::ItemRow(const CRefLine& line, int row, int column, std::wstring& text, int mode) const
{
    int current = 0;
    int lastGroup = -1;
    for (const CRefItem& item : line.m_items) {
        // Items of the compiled bill carry negative kinds, so they get no title rows.
        if (item.m_nKind >= 0 && item.m_nKind != lastGroup) {
            lastGroup = item.m_nKind;
            if (++current == row) {
                if (column != 2)
                    return -9;
                text = L"** " + GroupName(line, item.m_nKind) + L" **";
                return -10 - item.m_nKind;
            }
        }
        if (++current != row)
            continue;
        // Without a second reference find returns npos, and the substr below then yields the whole
        // text.
        const std::size_t split = item.m_strRef.find(L"\n\r");
        switch (column) {
        case 0:
            text = item.m_strRef.substr(0, split);
            return -1;
        case 1: {
            const std::size_t second = item.m_strRef.find(L"\n\r / ");
            if (second != std::wstring::npos)
                text = item.m_strRef.substr(second + 5);
            return -1;
        }
        case 2:
            text = item.m_strText;
            return -1;
        case 3:
            text = FormatRefUnitPrice(item.m_nPrice, m_chDecimal, mode == 0);
            return item.m_nPrice / 100;
        case 4: {
            text = qlm::FormatInt(item.m_nQty);
            // Kind -2 is group 1 as BuildTotalRow recodes it, so lengths keep their unit in the
            // compiled bill.
            const bool length = item.m_strRef.compare(0, 3, L"JDP") == 0 && (item.m_nKind == 1 || item.m_nKind == -2);
            if (length)
                text += item.m_nQty < 1000 ? L" m" : L"m";
            return item.m_nQty;
        }
        case 5: {
            const std::int64_t amount = CRefLine::ItemAmount(item);
            text = Money(amount, mode);
            return ClampToInt32(amount);
        }
        case 6: {
            // One factor is widened before the multiplication so that the product can't overflow
            // 32 bits; only the returned number is clamped, not the text.
            const std::int64_t time = static_cast<std::int64_t>(item.m_nTime) * item.m_nQty;
            text = Money(time, mode);
            return ClampToInt32(time);
        }
        default:
            return -3;
        }
    }
    if (row == kRowCount)
        return current;
    return -3;
}

int CRefFormModel::TotalRow(int row, int column, std::wstring& text, int mode) const
{
    const bool compiled = IsCompiled(mode);
    // Column 4 carries the caption of a total row, and columns 5 and 6 the money and the time.
    if (column == 4) {
        if (row == -2) {
            text = m_text(kNodeTotalText) + L" " + NodeName(m_nSelectedNode);
        } else {
            const std::wstring title = m_text(kLineTotalText);
            const std::size_t at = title.find(L"%1");
            // The compiled bill covers several lines, so its caption takes 1 in place of a line's
            // own count.
            const int count = compiled ? 1 : ResultLine(mode).m_nCount;
            text = at == std::wstring::npos ? title
                                            : title.substr(0, at) + qlm::FormatInt(count) + title.substr(at + 2);
        }
        return -1;
    }
    if (column != 5 && column != 6)
        return -3;
    const auto sum = [&](const CRefLine& line) { return column == 5 ? line.Amount() : line.TimeTotal(); };
    std::int64_t total = 0;
    // In a compiled view both total rows sum the summary line. Otherwise row -2 adds up the lines
    // under the selected node.
    if (compiled || row == -1) {
        total = sum(ResultLine(mode));
    } else {
        // Starts at 1 because FindNodeRow takes 0 as a request for the count; -1 ends the walk.
        for (int n = 1;; ++n) {
            const int index = FindNodeRow(n);
            if (index < 0)
                break;
            total += sum(Line(index));
        }
    }
    text = Money(total, mode);
    return ClampToInt32(total);
}

void CRefFormModel::BuildTotalRow(CRefTables* tables)
{
    CRefLine& summary = SummaryLine();
    // Whatever the slot after the last line held is discarded here, a line still being entered
    // included. The walk below visits saved lines only, so the summary is never merged into
    // itself.
    summary.Assign(nullptr);
    std::int64_t amount = 0;
    double base = 0;
    for (int n = 1;; ++n) {
        const int index = FindNodeRow(n);
        if (index < 0)
            break;
        const CRefLine& line = Line(index);
        for (CRefItem item : line.m_items) {
            // Maps group 0 to -1 and group 5 to -6: the group can still be told, but ItemRow shows
            // no titles. The loop takes each item by value, so the saved line keeps its own kind.
            item.m_nKind = -1 - item.m_nKind;
            summary.MergeItem(item);
        }
        const std::int64_t lineAmount = line.Amount();
        amount += lineAmount;
        const double coef = m_params.KindCoef(line.m_nKind);
        // Divides the line's coefficient out again; a coefficient of 0 or less leaves the amount
        // as it is, which also avoids a division by zero.
        base += coef > 0 ? std::trunc(static_cast<double>(lineAmount) / coef) : static_cast<double>(lineAmount);
    }
    wchar_t remark[32];
    // The remark is the average coefficient weighted by amount. Lines of 1500 at 1.5 and 1000 at
    // 1.0 have a base of 2000, so 2500 / 2000 gives 1.25. An empty bill gives 0.
    std::swprintf(remark, 32, L"%.3g", base != 0 ? static_cast<double>(amount) / base : 0.0);
    summary.m_strRemark = remark;
    // Rounding comes last, so the remark above reflects the quantities before packing.
    if (m_bPackaging && tables)
        summary.RoundToPackingQuantities(*tables);
}

/*
 * Builds and maintains the bill of materials of one priced busway line, and fits its sections to a
 * requested total. Expansion empties the list first; merging then keeps it unique by reference and
 * kind and sorted by rank, and copying a line goes through the same merge. The amount and time
 * totals read the finished list. Packing round-up changes its quantities in place, so a later
 * expansion discards that rounding.
 */
#include "pricing/reference/CRefLine.h"

#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CRefTables.h"

#include <algorithm>

// A compiled kind is turned back by -1 - kind before the look-up: -3 becomes 2 and ranks 6, as
// kind 2 does.
int CRefItem::Rank(int kind)
{
    static constexpr int kRanks[6] = {1, 2, 6, 4, 3, 5};
    if (kind < 0 && kind >= -6)
        kind = -1 - kind;
    return kind >= 0 && kind < 6 ? kRanks[kind] : 7;
}

void CRefLine::Assign(const CRefLine* source)
{
    if (!source) {
        const double weight = m_dWeight;
        *this = CRefLine();
        m_dWeight = weight;
        return;
    }
    // Without this return, ClearItems below would empty the source's own list before it is read.
    if (source == this)
        return;
    m_strLabel = source->m_strLabel;
    m_strRemark = source->m_strRemark;
    m_nFamily = source->m_nFamily;
    m_nKind = source->m_nKind;
    m_nRating = source->m_nRating;
    m_nConductors = source->m_nConductors;
    m_nArrangement = source->m_nArrangement;
    m_nSpacing = source->m_nSpacing;
    m_nLength = source->m_nLength;
    m_nCount = source->m_nCount;
    m_nNumber = source->m_nNumber;
    m_nVariant = source->m_nVariant;
    m_bSplit = source->m_bSplit;
    m_sections = source->m_sections;
    m_aCounters = source->m_aCounters;
    m_aSlots = source->m_aSlots;
    ClearItems();
    for (const CRefItem& item : source->m_items)
        MergeItem(item);
}

void CRefLine::MergeItem(const CRefItem& item)
{
    if (item.m_strRef.empty() || item.m_nQty < 1)
        return;
    auto entry = std::find_if(m_items.begin(), m_items.end(), [&](const CRefItem& e) {
        return e.m_strRef == item.m_strRef && e.m_nKind == item.m_nKind;
    });
    // The fresh entry starts with quantity 0 and the item's own price, so the averaging below is
    // skipped and the quantity is added once.
    if (entry == m_items.end()) {
        const int rank = CRefItem::Rank(item.m_nKind);
        auto at = std::find_if(m_items.begin(), m_items.end(),
                               [&](const CRefItem& e) { return CRefItem::Rank(e.m_nKind) > rank; });
        CRefItem fresh;
        fresh.m_nPrice = item.m_nPrice;
        entry = m_items.insert(at, fresh);
    }
    entry->m_strRef = item.m_strRef;
    entry->m_strText = item.m_strText;
    if (entry->m_nPrice != item.m_nPrice) {
        // Weighted by quantity and cut to a whole number: 2 at 100 merged with 1 at 250 gives 450
        // / 3 = 150. This needs the old quantity, so it comes before the addition.
        const std::int64_t sum = static_cast<std::int64_t>(item.m_nPrice) * item.m_nQty +
                                 static_cast<std::int64_t>(entry->m_nPrice) * entry->m_nQty;
        const std::int64_t quantity = static_cast<std::int64_t>(entry->m_nQty) + item.m_nQty;
        entry->m_nPrice = ClampToInt32(sum / quantity);
    }
    entry->m_nQty = ClampToInt32(static_cast<std::int64_t>(entry->m_nQty) + item.m_nQty);
    entry->m_nTime = item.m_nTime;
    entry->m_nKind = item.m_nKind;
}

std::int64_t CRefLine::ItemAmount(const CRefItem& item)
{
    const std::int64_t product = static_cast<std::int64_t>(item.m_nPrice) * item.m_nQty;
    const std::int64_t magnitude = product < 0 ? -product : product;
    // Rounding the magnitude makes negative amounts mirror positive ones: a product of 150 gives
    // 2, and -150 gives -2.
    const std::int64_t rounded = magnitude / 100 + (magnitude % 100 > 49 ? 1 : 0);
    return product < 0 ? -rounded : rounded;
}

std::int64_t CRefLine::Amount() const
{
    // Items are rounded before they are added: two products of 50 give 1 + 1 = 2, not 1.
    std::int64_t sum = 0;
    for (const CRefItem& item : m_items)
        sum += ItemAmount(item);
    return sum;
}

std::int64_t CRefLine::TimeTotal() const
{
    std::int64_t sum = 0;
    for (const CRefItem& item : m_items)
        sum += static_cast<std::int64_t>(item.m_nTime) * item.m_nQty;
    return sum;
}

void CRefLine::ExpandRules(CRefTables& tables)
{
    ClearItems();
    ExpandFormulaRules(tables);
    ExpandTapOffRules(tables);
}

bool CRefLine::RoundToPackingQuantities(CRefTables& tables)
{
    const bool opened = !tables.IsOpen();
    if (opened && !tables.OpenArticles())
        return false;
    for (CRefItem& item : m_items) {
        // The look-up takes the first reference alone; without a separator, find returns npos and
        // substr keeps the whole text.
        const std::wstring reference = item.m_strRef.substr(0, item.m_strRef.find(L"\n\r"));
        const int packing = tables.PackingQuantity(reference);
        if (packing > 1 && item.m_nQty % packing != 0)
            item.m_nQty = ClampToInt32((static_cast<std::int64_t>(item.m_nQty) / packing + 1) * packing);
    }
    if (opened)
        tables.Close();
    return true;
}

// --- sections --------------------------------------------------------------------------------

void CRefLine::AdjustNewSection(CRefSection& section, const int* row, const int* table) const
{
    if (!row || !table)
        return;
    static constexpr int kField7[3] = {1, 3, 5};
    for (int k = 0; k < 3; ++k)
        if (row[24 + k] != 0) {
            section.m_n[6] = kField7[k];
            break;
        }
    static constexpr int kField8[6] = {2, 3, 4, 5, 7, 9};
    for (int k = 0; k < 6; ++k)
        if (row[30 + k] != 0) {
            section.m_n[7] = kField8[k];
            break;
        }
    // The else branch overrides the value chosen from row[24] to row[26], so that choice survives
    // only when one of these two words is negative.
    if (table[0] < 0 || row[48] < 0)
        section.m_n[4] = 2;
    else
        section.m_n[6] = 0;
    if (m_nVariant == 10)
        section.m_n[7] = 0;
}

void CRefLine::SetSectionTotal(int total, const int* row, const int* table, int index)
{
    if (m_nKind != kRefKindJDP || total < 0)
        return;
    if (m_nVariant < 10)
        total = 0;
    total = std::min(total, kMaxSections);
    const int count = static_cast<int>(m_sections.size());
    // Brings the named section to the front, so its quantity is counted before the others and is
    // the last to be trimmed.
    if (index > 0 && count > 0) {
        index = std::min(index, count - 1);
        std::rotate(m_sections.begin(), m_sections.begin() + index, m_sections.begin() + index + 1);
    }
    std::int64_t sum = 0;
    int newCount = -1;
    for (int i = 0; i < count; ++i) {
        sum += m_sections[static_cast<std::size_t>(i)].m_n[2];
        // Quantities 3, 4 and 5 with a total of 5: the second section brings the sum to 7 and is
        // cut to 2, and the third is dropped.
        if (sum >= total) {
            if (sum > total)
                m_sections[static_cast<std::size_t>(i)].m_n[2] -= static_cast<int>(sum - total);
            newCount = total == 0 ? 0 : i + 1;
            break;
        }
    }
    // The sections fall short, so one is added for each missing unit: a sum of 7 and a total of 10
    // add three, up to kMaxSections.
    if (newCount < 0)
        newCount = static_cast<int>(std::min<std::int64_t>(count + (total - sum), kMaxSections));
    if (newCount != count) {
        CRefSection fresh;
        AdjustNewSection(fresh, row, table);
        m_sections.resize(static_cast<std::size_t>(newCount), fresh);
    }
    if (index > 0 && m_sections.size() >= 2) {
        index = std::min(index, static_cast<int>(m_sections.size()) - 1);
        std::rotate(m_sections.begin(), m_sections.begin() + 1, m_sections.begin() + index + 1);
    }
}

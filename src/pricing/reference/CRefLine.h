#pragma once
// One line of the reference pricing form: a busway installation of one
// product (its kind 0 to 8) in one family of the form's tree, with its
// rating, conductors, arrangement, spacing, length, the number of identical
// installations it stands for, 45 category counters, 200 tap-off slots and,
// for JDP lines of variant 10 or 11, its sections. Expanding the line
// through the rule tables fills its bill of materials, a list of items kept
// sorted by the rank of their kind.
//
// Invariants of the list: a reference and kind pair occurs once; no item
// has an empty reference or a quantity below 1. A slot word holds the
// number of tap-off units in bits 0 to 15 and the protection code in bits
// 16 to 21 (0x36 = 54 for IP54).

#include "pricing/reference/CRefItem.h"
#include "pricing/reference/CRefSection.h"
#include "pricing/reference/RefProducts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CRefTables;

class CRefLine {
public:
    static constexpr int kCounters = 45;
    static constexpr int kSlots = 200;
    static constexpr int kMaxSections = 10000;

    static int SlotCount(int slot) { return slot & 0xFFFF; }
    static int SlotIP(int slot) { return (slot >> 16) & 0x3F; }

    std::wstring m_strLabel;
    std::wstring m_strRemark;
    int m_nFamily = -1;
    int m_nKind = -1;
    int m_nRating = -1;
    int m_nConductors = -1;
    int m_nArrangement = -1;
    int m_nSpacing = 300;
    int m_nLength = 0;
    int m_nCount = 1;
    int m_nNumber = 0;
    int m_nVariant = 1;
    int m_bSplit = 0;
    std::array<int, kCounters> m_aCounters{};
    std::array<int, kSlots> m_aSlots{};
    double m_dWeight = 0;
    std::vector<CRefSection> m_sections;
    std::vector<CRefItem> m_items;

    // Counter i, or 0 for any index outside 0 to 44.
    int Counter(int i) const { return i >= 0 && i < kCounters ? m_aCounters[static_cast<std::size_t>(i)] : 0; }

    // With a source: copies everything but the weight, and merges the
    // source's items into an emptied list. Without one: the reset line.
    void Assign(const CRefLine* source);
    void ClearItems() { m_items.clear(); }
    // Merges one item: ignored with an empty reference or a quantity below
    // 1; an entry of the same reference and kind takes the quantities added
    // and the price averaged by quantity; a new one goes after the entries
    // whose rank is not greater.
    void MergeItem(const CRefItem& item);
    // Adjusts the sections of a JDP line so that their quantities add up to
    // total (0 below variant 10); index > 0 names the section that counts
    // first. New sections come from the template, adjusted by the element
    // options of row and the first slot word of table when both are given.
    void SetSectionTotal(int total, const int* row, const int* table, int index);

    // Rebuilds the bill of materials from the open tables: the formula rules,
    // then the tap-off rules. The form prepares the outlet table first.
    void ExpandRules(CRefTables& tables);
    void ExpandFormulaRules(CRefTables& tables);
    void ExpandTapOffRules(CRefTables& tables);

    // The amount of an item in hundredths: price times quantity over 100,
    // rounded half up.
    static std::int64_t ItemAmount(const CRefItem& item);
    // The sum of the item amounts; the sum of labour time times quantity.
    std::int64_t Amount() const;
    std::int64_t TimeTotal() const;

    // Rounds each item quantity up to the article's packing quantity; false
    // when the article table cannot be opened.
    bool RoundToPackingQuantities(CRefTables& tables);

private:
    void AdjustNewSection(CRefSection& section, const int* row, const int* table) const;
};

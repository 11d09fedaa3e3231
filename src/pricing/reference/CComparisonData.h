#pragma once
// The busway against cable comparison of one line: the cost items 1 to 40
// (unit price in ten-thousandths, labour time per unit in hundredths, unit
// text, presence flag), the solutions S1 to S10 (up to twelve priced
// entries each, a step value and three totals), the solution list, the
// reference solution and the cable item.
//
// Evaluate fills it from the rule records of REF_COMP and an article
// look-up; ComputeTotals recomputes the totals from the entries, the item
// prices and the labour rate. All amounts are whole numbers computed in 64
// bits and held in 32.
//
// Presence flags: 0 the item is not priced from the settings for this line;
// 1 it is (a record of it has no "VAL" or a "Step=" one); 2 besides, a
// record of it passed the selection or another record's "VAL" points to it.

#include "pricing/reference/RefComparisonInputs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A record of REF_COMP.DBF, every field trimmed.
struct CComparisonRule {
    std::wstring m_strProd;
    std::wstring m_strSolution;
    std::wstring m_strParam;
    std::wstring m_strLib;
    std::wstring m_strQte;
    std::wstring m_strTyp;
    std::wstring m_strVal;
};

// The labour time, labour cost and material cost of one entry (or the
// totals of a solution): hundredths of the time unit and of the currency.
struct CComparisonAmounts {
    std::int64_t labourTime = 0;
    std::int64_t labour = 0;
    std::int64_t material = 0;
};

class CComparisonData {
public:
    static constexpr int kItems = 40;
    static constexpr int kSolutions = 10;
    static constexpr int kEntries = 12;

    struct Item {
        int price = 0; // ten-thousandths
        int time = 0;  // hundredths
        std::wstring unit;
        int presence = 0;
    };
    struct Entry {
        // High 16 bits: the record's item number, plus 100 for a tap-off
        // quantity or 200 for a luminaire one; low 16 bits: the item whose
        // price and time are used.
        std::uint32_t code = 0;
        int quantity = 0; // hundredths, multiplier applied
        int Flagged() const { return static_cast<int>(code >> 16); }
        int Priced() const { return static_cast<int>(code & 0xFFFF); }
        // The item whose label the entry shows (1 to 40).
        int LabelItem() const { return (Flagged() - 1) % 100 + 1; }
    };
    struct Solution {
        std::vector<Entry> entries; // at most kEntries
        double step = 0.0;
        int labourTime = 0; // hundredths
        int labour = 0;     // hundredths of the currency unit
        int material = 0;   // hundredths of the currency unit
        int Total() const;  // labour plus material, held in 32 bits
    };

    // The article's price field as hundredths times 100 (ten-thousandths)
    // and its "TEMPS"; false when the reference is not in the table.
    using ArticleLookup = std::function<bool(const std::wstring& reference, std::int64_t& price, int& time)>;

    // Reads the rule records in order for the line; the item prices and
    // times of the settings must be in place before (article-priced items
    // are overwritten). True when at least one solution has an entry.
    bool Evaluate(const CRefComparisonInputs& line, double coefficient, const std::vector<CComparisonRule>& rules,
                  const ArticleLookup& article);
    // Recomputes the three totals of every solution; rate in hundredths of
    // the currency unit per time unit.
    void ComputeTotals(int labourRate);
    // The amounts of one entry as the totals count them.
    static CComparisonAmounts EntryAmounts(int price, int time, int quantity, int labourRate);
    CComparisonAmounts EntryAmounts(const Entry& entry, int labourRate) const;

    Item& GetItem(int item) { return m_items[static_cast<std::size_t>(item - 1)]; }
    const Item& GetItem(int item) const { return m_items[static_cast<std::size_t>(item - 1)]; }
    const Solution& GetSolution(int index) const { return m_solutions[static_cast<std::size_t>(index)]; }
    // The solutions with entries (0-based), in solution order.
    const std::vector<int>& SolutionList() const { return m_list; }
    // 0-based; -1 before Evaluate.
    int ReferenceSolution() const { return m_nReference; }
    // 1-based item number of the cable item; 0 when no record marks one.
    int CableItem() const { return m_nCableItem; }
    // The greatest solution total (labour plus material).
    std::int64_t LargestTotal() const;

private:
    void EvaluateRule(const CComparisonRule& rule, const CRefComparisonInputs& line, double coefficient,
                      const ArticleLookup& article);
    // Prices the record's item by its "VAL"; returns the record's step value.
    double ApplyValue(const std::wstring& value, int item, Entry& entry, double step, double coefficient,
                      const ArticleLookup& article);
    void AddToSolutions(const std::wstring& solutions, const Entry& entry, double step);
    void AddEntry(int solution, Entry entry, double step);
    void PriceFromArticle(int item, const std::wstring& value, double coefficient, const ArticleLookup& article);

    std::array<Item, kItems> m_items{};
    std::array<Solution, kSolutions> m_solutions{};
    std::vector<int> m_list;
    int m_nReference = -1;
    int m_nCableItem = 0;
};

// Whether a record's product pattern applies to the product code.
bool ComparisonProductMatches(const std::wstring& pattern, const std::wstring& product);

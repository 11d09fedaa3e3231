#pragma once
// The article records of one refresh of the article data: the records of
// the pricing formulas first, then the lines the article table answered,
// each an array of the eighteen article columns. A record's columns are
// kept on the references that name it as "VOz2_" properties, costs in
// ten-thousandths and discounts as the share left after all of them.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CArticleRecords {
public:
    static constexpr std::size_t kColumns = 18;
    using Record = std::array<std::wstring, kColumns>;

    // "Part_#", "Qty", "Designation", "Std_Cost" ... "Weight", "ENumber".
    static const std::array<const wchar_t*, kColumns>& ColumnNames();

    // A look-up line of 17 or 18 tab-separated fields (runs of tabs count
    // as one) becomes a record; any other line is dropped (false).
    bool AddLine(std::wstring_view line);
    // The record of a pricing formula, before the table's records: its
    // designation joins the designations of the terms of the reference
    // formula (none: empty) with CR LF, and each column from "Std_Cost" on
    // is the formula evaluated over the records' values of that column.
    void AddFormula(const std::wstring& formula, const std::wstring* referenceFormula);
    // The record of a part, searched from the last; null when none.
    const Record* Find(std::wstring_view part) const;
    std::size_t Size() const { return m_records.size(); }

    // The properties a reference keeps from the record of its look-up (for
    // a joined reference, of the look-up's first 12 characters, its cost
    // the first part's per metre of `joinedLength` plus the second part's,
    // rounded down to hundreds); none when no record matches.
    std::vector<std::pair<std::wstring, std::wstring>> StoredColumns(std::wstring_view lookUp, bool joined,
                                                                      int joinedLength) const;

private:
    std::vector<Record> m_records;
    std::size_t m_nFormulas = 0;
    // The last record of each part, made again after records were added.
    mutable std::unordered_map<std::wstring, std::size_t> m_index;
    mutable bool m_bIndexed = false;
};

#pragma once
// Reads the tap-off units of a run's range from "REF_COFF.DBF": the design
// records (PARAM empty or holding "3") of the range's product, in table
// order, turned into selection rows (kinds renumbered for the JS ranges,
// language texts put in, ratings written "16...63"), at most 200 of them,
// with the row that matches the current unit's reference preselected.
// Records without a reference, with a short or non-digit POS or without
// three positive sizes in REF2 are left out without a message.

#include "runs/CTapOffRow.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {
class CDbfContext;
}

// The fields of one record, trimmed.
struct CTapOffRecord {
    std::wstring m_strProd;
    std::wstring m_strParam;
    std::wstring m_strPos;
    std::wstring m_strPol;
    std::wstring m_strFct;
    std::wstring m_strCal;
    std::wstring m_strIP1;
    std::wstring m_strTyp1;
    std::wstring m_strRef1;
    std::wstring m_strRef2;
};

class CTapOffRowReader {
public:
    static constexpr std::size_t kMaxRows = 200;
    // The range kinds, from the way the run's range reads the table (they
    // pick the columns of the kind and variant texts).
    enum RangeKind : int { rangeJS = 0, rangeJsLower = 1, rangeJT = 2, rangeOZ = 3, rangeJHF = 4, rangeJN = 5 };
    static int RangeKindOf(std::wstring_view catalog);

    // Language texts by message number (empty when there is none).
    using TextSource = std::function<std::wstring(int)>;
    CTapOffRowReader(std::wstring catalog, std::wstring currentRef, TextSource texts);

    // Takes one record of the table; false when it is left out or the rows
    // are full.
    bool Take(const CTapOffRecord& record);
    bool Full() const { return m_rows.size() >= kMaxRows; }
    // Reads the table at path through the engine. False, with no rows, when
    // it cannot be opened or lacks a field: the engine has reported it.
    bool Load(qlm::CDbfContext& context, std::wstring_view path);

    int RangeKind() const { return m_nRangeKind; }
    const std::vector<CTapOffRow>& Rows() const { return m_rows; }
    std::vector<CTapOffRow> TakeRows() { return std::move(m_rows); }
    // The last row that matches the current reference; -1 for none.
    int Preselected() const { return m_nPreselected; }

private:
    bool BelongsToRange(const CTapOffRecord& record) const;
    std::wstring MessageText(std::wstring_view digits) const;
    bool Matches(std::wstring comparison) const;

    std::wstring m_strCatalog;
    std::wstring m_strCurrentRef;
    TextSource m_texts;
    int m_nRangeKind = rangeJS;
    // The table's kind (before renumbering) the range does not offer; 0 none.
    int m_nKindLeftOut = 0;
    std::vector<CTapOffRow> m_rows;
    int m_nPreselected = -1;
};

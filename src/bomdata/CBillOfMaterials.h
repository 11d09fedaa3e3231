#pragma once
// The bill of materials of one run as data: its rows (one per catalogue
// reference with its quantity, between the title row 0 and the append row,
// the last), its columns (0 the row header, 1 the item marks, 2 the
// references, then the value columns) and the look-up of rows by reference.
// The run owns its bill; the grid control that shows it reaches it through
// the run. The rules on references (groups, suffix letters, dependent
// lines) and the names of the column kinds belong here too.
//
// A change of a row's reference through the mutable rows is followed by
// RenameInIndex or ForgetIndex; additions, deletions and moves go through
// the bill's own operations, which keep the look-up in step.

#include "bomdata/CBomRow.h"
#include "bomdata/CBomRowIndex.h"

#include <string>
#include <string_view>
#include <vector>

class CBillOfMaterials {
public:
    // Column kinds, and the extra kinds the grid's texts are asked by.
    enum Kind {
        kindRef = 0,
        kindQuantity = 1,
        kindDiscount = 4,
        kindCoefficient = 5,
        kindGlobalDiscount = 8,
        kindGlobalCoefficient = 9,
        kindPicture = 13,
        kindDesignation = 14,
        kindUnitWeight = 15,
        kindNone = 20,
        kindGroup = 21,
        kindBareRef = 22,
        kindMark = 23,
        kindGroupLetter = 24
    };
    static constexpr std::wstring_view kGroupSuffix = L" \nGroup=";

    // The title row and the append row; columns 0 (row header), 1 (item
    // marks) and 2 (references); all auto-sized.
    CBillOfMaterials();
    CBillOfMaterials(const CBillOfMaterials&) = delete;
    CBillOfMaterials& operator=(const CBillOfMaterials&) = delete;

    std::vector<CBOMRow>& Rows() { return m_rows; }
    const std::vector<CBOMRow>& Rows() const { return m_rows; }
    std::vector<CBOMColumn>& Columns() { return m_columns; }
    const std::vector<CBOMColumn>& Columns() const { return m_columns; }
    // Rows with the title and append rows; rows without the append row.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int GetItemCount() const { return RowCount() - 1; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    bool IsItemRow(int row) const { return row >= 1 && row < RowCount() - 1; }
    CBOMColumn* GetColumn(int column);
    const CBOMColumn* GetColumn(int column) const;
    // A row to change; the look-up of rows by reference is made again
    // afterwards. Null outside the rows.
    CBOMRow* GetRow(int row);
    const CBOMRow* GetRow(int row) const;

    // The name the item marks begin with (the run's name).
    void SetName(const std::wstring& name) { m_strName = name; }
    const std::wstring& GetName() const { return m_strName; }
    // The bill of the whole project: its rows are found by the reference
    // without a group suffix.
    void SetProject(bool project) { m_bProject = project; }
    bool IsProject() const { return m_bProject; }

    // The first item row of the reference (white space at both ends
    // ignored; when `project`, also a group suffix); -1 when none.
    int FindRow(std::wstring_view reference, bool project) const;
    int FindRow(std::wstring_view reference) const { return FindRow(reference, m_bProject); }
    // Keep the look-up in step: after item row `row` was appended, after
    // its reference changed from `oldReference`; ForgetIndex after any
    // other change of a reference.
    void AddToIndex(const std::wstring& reference, int row) { m_index.Add(reference, row); }
    void RenameInIndex(int row, const std::wstring& oldReference) { m_index.Rename(row, oldReference); }
    void ForgetIndex() { m_index.Forget(); }
    // Erases item row `row` and numbers the rows below again.
    void EraseRow(int row);
    // Moves a row (0 out of range, the title row included) and numbers all
    // rows again.
    int MoveRow(int from, int to);
    // Swaps two rows, keeping each place's number.
    void SwapRows(int k, int v);

    // Item numbering, process-wide: marks are written while it is on.
    static bool IsItemNumbering() { return s_bItemNumbering; }
    static void SwitchItemNumbering() { s_bItemNumbering = !s_bItemNumbering; }

    static std::wstring GetKindName(int kind);
    // The language title of a kind; empty for kinds 18 and above.
    static std::wstring GetKindTitle(int kind);
    // The group number, suffix letter and bare reference of a reference.
    static int GroupOf(std::wstring_view reference);
    static wchar_t SuffixLetterOf(std::wstring_view reference);
    static std::wstring BareReference(std::wstring_view reference);
    // A dependent line: suffix letter "a" or later.
    static bool IsDependentLine(std::wstring_view reference);

private:
    std::vector<CBOMRow> m_rows;
    std::vector<CBOMColumn> m_columns;
    std::wstring m_strName;
    bool m_bProject = false;
    CBomRowIndex m_index{m_rows};

    static inline bool s_bItemNumbering = true;
};

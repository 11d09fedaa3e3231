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
//
// The run's elements and the bill's rows move together: adding or taking
// off a reference tells the owner (the run) the row's new quantity, and
// the listener (the grid that shows the bill, when there is one) the rows
// that changed. Neither is owned; each lets the bill go before it dies.

#include "bomdata/CBillCells.h"
#include "bomdata/CBillFraming.h"
#include "bomdata/CBomRow.h"
#include "bomdata/CBomRowIndex.h"
#include "bomdata/CGridSheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBillListener;
class CBillOwner;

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
    // Lets the listener go first (LetViewGo).
    ~CBillOfMaterials();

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

    // The sheet the bill's grid shows, kept in step with the rows and
    // columns by the bill's cells.
    CGridSheet& Sheet() { return m_sheet; }
    const CGridSheet& Sheet() const { return m_sheet; }
    CBillCells& Cells() { return m_cells; }
    const CBillCells& Cells() const { return m_cells; }
    // The sheet's font as the document asked for it: under a language font
    // the sheet shows the language's own instead.
    const LOGFONT& GetStoredFont() const { return m_storedFont; }
    void SetStoredFont(const LOGFONT& font) { m_storedFont = font; }
    // Gives the sheet the font; under a language font it is kept as the
    // stored font and, with useLanguageFont, the sheet shows the language's.
    void ApplyFont(const LOGFONT& font, bool useLanguageFont);
    // The view shows the look a record gave the sheet (CBillListener).
    void LookApplied();

    // The design view's framing while this bill's tab was current.
    CBillFraming& Framing() { return m_framing; }
    const CBillFraming& Framing() const { return m_framing; }

    // Whether new rows and new columns size themselves (1) or keep their
    // size (0), as the layout files it.
    int GetAutoSizeRows() const { return m_bAutoSizeRows; }
    int GetAutoSizeColumns() const { return m_bAutoSizeCols; }
    void SetAutoSize(int rows, int columns)
    {
        m_bAutoSizeRows = rows;
        m_bAutoSizeCols = columns;
    }

    // The run whose elements the rows count, and the view that shows the
    // rows; null for none.
    void SetOwner(CBillOwner* owner) { m_pOwner = owner; }
    CBillOwner* GetOwner() const { return m_pOwner; }
    void SetListener(CBillListener* listener) { m_pListener = listener; }
    CBillListener* GetListener() const { return m_pListener; }
    // Tells the listener that the bill goes and forgets it.
    void LetViewGo();
    // The rows are shown on screen (by a listener that says so).
    bool IsShown() const;
    // Whether the view shows the rows on the screen now.
    bool IsVisible() const;

    // The name the item marks begin with (the run's name); Rename also
    // writes the marks again and every row.
    void SetName(const std::wstring& name) { m_strName = name; }
    void Rename(const std::wstring& name);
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

    // --- References and quantities ---

    // Adds the quantity to the reference's row, or a row before the append
    // row, and brings the owner's count of the reference to the row's
    // quantity; 0 for a quantity below 1.
    int AddReference(const std::wstring& reference, int quantity);
    // Takes the quantity off the row (a blank reference's row goes whole),
    // deleting it at 0; 0 when the row is missing or the quantity below 1.
    int RemoveReference(const std::wstring& reference, int quantity);
    // Removes every item row; 1 when every removal succeeded. Marks the
    // document modified (not for the project's bill).
    int RemoveAllReferences();
    // Gives the reference's row the new reference; 0 when it has no row.
    // Marks the document modified (not for the project's bill).
    int ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference);
    // Deletes an item row, bringing the owner's count of its reference to
    // 0; 0 for a row outside the item rows, or one whose reference the
    // owner still holds as placed elements while its quantity is not 0.
    int DeleteRow(int row);

    // The quantity the user gave item row `row` in its view: the owner's
    // count of the reference follows (the view shows it already).
    void SetQuantity(int row, int quantity);
    // A change the user can save: the owner marks the document modified
    // (not for the project's bill).
    void MarkModified();

    // The row's text for a column kind (the item mark as its cell shows
    // it); none outside the title and item rows, none for a picture, and
    // none for a value kind the reference's elements do not hold.
    std::optional<std::wstring> GetCellText(int row, int kind) const;
    // The value of a value kind held by the first element carrying the
    // reference; null when none holds it (or the bill has no owner).
    const std::wstring* GetElementValue(std::wstring_view reference, int kind) const;
    // The text of the row's quantity cells: the special quantity in metres
    // on a line lettered "c", empty for 0.
    std::wstring QuantityText(const CBOMRow& row) const;

    // --- Columns ---

    // Inserts a new column of the kind after `after` (1 <= after < column
    // count), sized and exported as the bill's new columns are (a picture
    // column is not exported); 0 refused.
    int InsertColumn(int after, int kind, const std::wstring& title);
    // Deletes a column from index 2 on; 0 refused.
    int DeleteColumn(int column);
    // Deletes every column from `first` (2 or more) on.
    void DeleteColumnsFrom(int first);

    // --- Layout ---

    // Takes the other bill's layout: its columns from index 2 on and how
    // its sheet shows them (fonts, colours, row heights, cell formats).
    void CopyLayout(const CBillOfMaterials& other);
    // Replaces the columns from index 2 on by the other bill's, with all
    // column widths.
    void TakeColumns(const CBillOfMaterials& other);
    // Adds or removes the automatic unit-weight column, as the settings and
    // the run's range ask.
    void UpdateWeightColumn();

    // --- Item marks ---

    // -1 switches item numbering over (process-wide); 0 writes every row
    // again; 1 writes the marks (while numbering is on) and every row; 2
    // only writes the marks.
    void NumberItems(int mode);
    // While deferred, adding and deleting rows leaves the item marks as they
    // are; ending the deferral writes them all (while numbering is on). A
    // run read from a file adds its rows one by one: writing every mark
    // after each would take time quadratic in the rows.
    void DeferMarks(bool defer);
    // The marks last written, one for each row from 1 (index 0 unused).
    const std::vector<std::wstring>& Marks() const { return m_marks; }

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
    void NumberColumnsFrom(int first);
    void WriteMarks();
    double SpecialQuantity(const std::wstring& reference) const;

    std::vector<CBOMRow> m_rows;
    std::vector<CBOMColumn> m_columns;
    std::wstring m_strName;
    bool m_bProject = false;
    CBomRowIndex m_index{m_rows};
    CBillOwner* m_pOwner = nullptr;
    CBillListener* m_pListener = nullptr;
    std::vector<std::wstring> m_marks;
    bool m_bDeferMarks = false;
    int m_bAutoSizeRows = 1;
    int m_bAutoSizeCols = 1;
    CBillFraming m_framing;
    CGridSheet m_sheet{0, 0, 0, 0, CGridSheet::Defaults{}, LOGFONT{}};
    LOGFONT m_storedFont;
    CBillCells m_cells{*this};

    static inline bool s_bItemNumbering = true;
};

#pragma once
// The bill of materials of one run as data: one row per catalogue reference
// with its quantity between the title row (0) and the append row (last), the
// column layout (kinds, alignments, flags, widths), the row heights, the
// cells' own colours and fonts, the grid font and text colour, and the view
// state of its tab (zoom rectangle, rotation). It keeps the rows in step with
// the run's elements and reads and writes its record inside the run record
// of the ".run" file. Cell texts are not kept here: they are rebuilt from
// the rows and the run wherever the grid is shown.

#include "platform/framework/LogFont.h"
#include "platform/framework/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CArchive;
class CRun;

struct CBOMCell {
    bool m_bExists = true;
    bool m_bText = true;      // a text cell (else a picture cell)
    bool m_bOwnColour = false;
    COLORREF m_clrText = 0;
    bool m_bOwnFont = false;
    LOGFONT m_lfFont;
};

struct CBOMRow {
    std::wstring m_strRef;
    std::uint16_t m_nQuantity = 0;
    std::uint16_t m_nNumber = 0;
    int m_bAutoSize = 0;
    int m_nHeight = 0; // pixels
    std::vector<CBOMCell> m_cells; // one per column
};

struct CBOMColumn {
    std::wstring m_strTitle;
    std::uint16_t m_nNumber = 0;
    int m_nKind = 20;
    int m_nAlign = 0;     // 0 left, 1 centred, 2 right
    int m_bAutoSize = 0;
    int m_nSheet = 0;     // > 0 exported to the spreadsheet; -1 added automatically, never filed
    int m_nCsv = 0;       // > 0 exported to CSV
    int m_nExportWidth = 100;
    int m_nWidth = 0;     // pixels
};

class CBOMGrid {
public:
    // Column kinds, and the extra kinds of GetCellText.
    enum Kind {
        kindRef = 0,
        kindQuantity = 1,
        kindPicture = 13,
        kindUnitWeight = 15,
        kindNone = 20,
        kindGroup = 21,
        kindBareRef = 22,
        kindMark = 23,
        kindGroupLetter = 24
    };
    static constexpr int kDefaultRowHeight = 20;
    static constexpr int kDefaultColumnWidth = 64;
    static constexpr std::wstring_view kGroupSuffix = L" \nGroup=";

    // The title row and the append row; columns 0 (row header), 1 (item
    // marks) and 2 (references).
    CBOMGrid();

    void SetRun(CRun* run) { m_pRun = run; }
    CRun* GetRun() const { return m_pRun; }
    void SetName(const std::wstring& name);
    const std::wstring& GetName() const { return m_strName; }
    // The project grid of the bill-of-materials view (tab 0).
    void SetTotalGrid(bool total) { m_bTotal = total; }
    bool IsTotalGrid() const { return m_bTotal; }

    // Rows without the append row.
    int GetItemCount() const { return static_cast<int>(m_rows.size()) - 1; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CBOMColumn* GetColumn(int column);
    const CBOMColumn* GetColumn(int column) const;
    // A row to change; the look-up of rows by reference is made again
    // afterwards.
    CBOMRow* GetRow(int row);
    const CBOMRow* GetRow(int row) const;
    static std::wstring GetKindName(int kind);
    // The language title of a kind; empty for kinds 18 and above.
    static std::wstring GetKindTitle(int kind);

    // The first item row of the reference (white space at both ends
    // ignored; on the project grid also a group suffix); -1 when none.
    int FindRow(std::wstring_view reference) const;
    // The row's text for a column kind; none outside the title and item rows.
    std::optional<std::wstring> GetCellText(int row, int kind) const;

    // Adds the quantity to the reference's row, or a row before the append
    // row, and brings the run's count of the reference to the row's
    // quantity (CRun::SetQuantity); 0 for a quantity below 1.
    int AddReference(const std::wstring& reference, int quantity);
    // Takes the quantity off the row (a blank reference's row goes whole),
    // deleting it at 0; 0 when the row is missing or the quantity below 1.
    int RemoveReference(const std::wstring& reference, int quantity);
    int ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference);
    // 0 for a row outside the grid, or one whose reference the run still
    // holds as placed elements while its quantity is not 0.
    int DeleteRow(int row);
    int MoveRow(int from, int to);
    // Inserts a column after `after` (1 <= after < column count).
    int InsertColumn(int after, int kind, const std::wstring& title);
    // Deletes a column from index 2 on.
    int DeleteColumn(int column);
    // -1 switches item numbering over (process-wide); other modes refresh
    // the rows' texts where the grid is shown.
    void NumberItems(int mode);
    static bool IsItemNumbering() { return s_bItemNumbering; }
    // Takes the other grid's columns from index 2 on, its flags, fonts,
    // colours, row heights and cell formats.
    void CopyLayout(const CBOMGrid& other);

    // The grid font (and the font the document asked for).
    void ApplyLogFont(const LOGFONT& font, bool useLanguageFont);
    const LOGFONT& GetGridLogFont() const { return m_lfGrid; }
    COLORREF m_clrText = 0;
    int m_bAutoSizeRows = 1;
    int m_bAutoSizeCols = 1;
    // The design view's state while this grid's tab was current.
    CRect m_rcZoom;
    std::array<std::int32_t, 3> m_nRotation{-30, -45, 0};

    // The grid record. Reading expects a new grid whose rows the run's
    // elements have just added; the filed rows take the filed order.
    void Serialize(CArchive& ar);

    // The group number, suffix letter and bare reference of a reference.
    static int GroupOf(std::wstring_view reference);
    static wchar_t SuffixLetterOf(std::wstring_view reference);
    static std::wstring BareReference(std::wstring_view reference);

private:
    CBOMCell NewCell(int row, int column) const;
    void WriteBackQuantity(const CBOMRow& row);
    void BuildRowIndex() const;
    void ForgetRowIndex() { m_bRowIndexValid = false; }
    // Keeps the look-up in step after rows k and v swapped places.
    void SwapInRowIndex(int k, int v);
    void AppendRow();
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    void ReadCell(CArchive& ar, CBOMCell& cell, bool wide);
    std::uint16_t DocVersion() const;
    bool WideRecords() const;

    std::vector<CBOMRow> m_rows;
    std::vector<CBOMColumn> m_columns;
    std::wstring m_strName;
    LOGFONT m_lfGrid;
    LOGFONT m_lfStored;
    CRun* m_pRun = nullptr;
    bool m_bTotal = false;

    // The first item row of each trimmed reference, so that finding a row
    // needs no search; made again after rows are deleted, moved or renamed.
    mutable std::unordered_map<std::wstring, int> m_rowIndex;
    mutable bool m_bRowIndexValid = false;
    mutable bool m_bRowIndexUnique = true; // no two item rows share a reference

    static inline bool s_bItemNumbering = true;
};

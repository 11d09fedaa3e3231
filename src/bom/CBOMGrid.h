#pragma once
// The bill of materials of one run, shown as a grid window. The bill holds
// the rows (one per catalogue reference with its quantity, between the title
// row 0 and the append row, the last), the column layout (kinds,
// alignments, flags), the sheet of cells it writes from them and the framing
// of its tab, keeps the rows in step with the run's elements and tells the
// grid, its listener, each change to show. The grid sizes the rows and
// columns to their texts, shows them and edits the rows as the user asks.
// The reference, column and cell operations below hand over to the bill.

#include "bom/CGridControl.h"
#include "bomdata/CBillListener.h"
#include "bomdata/CBillOfMaterials.h"

#include "platform/framework/CMenu.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBomGridOwner;
class CRun;

class CBOMGrid : public CGridControl, public CBillListener {
public:
    // The column kinds, and the extra kinds of GetCellText.
    using enum CBillOfMaterials::Kind;
    static constexpr UINT kContextMenu = 142;

    // Shows the bill; when the bill goes first, the grid's view lets the
    // grid go with it. The default grid shows a new bill of its own.
    explicit CBOMGrid(CBillOfMaterials& bill);
    CBOMGrid();
    ~CBOMGrid() override;

    CBillOfMaterials& GetBill() { return *m_pBill; }
    const CBillOfMaterials& GetBill() const { return *m_pBill; }

    // The run whose bill the grid shows (the bill's owner); null for none.
    CRun* GetRun() const;
    // Renames the grid and rewrites the marks.
    void SetName(const std::wstring& name);
    const std::wstring& GetName() const { return m_pBill->GetName(); }
    // The bill-of-materials view that owns and shows the grid (null for a
    // grid of its own).
    void SetView(CBomGridOwner* view) { m_pView = view; }
    CBomGridOwner* GetView() const { return m_pView; }
    // The project grid of the view (tab 0); null without a view.
    CBOMGrid* GetTotalGrid() const;
    // Marks the grid as a project grid (the view does it for its own).
    void SetTotalGrid(bool total) { m_pBill->SetProject(total); }
    bool IsTotalGrid() const;

    // Rows without the append row.
    int GetItemCount() const { return RowCount() - 1; }
    int GetColumnCount() const { return m_pBill->GetColumnCount(); }
    CBOMColumn* GetColumn(int column) { return m_pBill->GetColumn(column); }
    const CBOMColumn* GetColumn(int column) const { return m_pBill->GetColumn(column); }
    // A row to change; the look-up of rows by reference is made again
    // afterwards.
    CBOMRow* GetRow(int row) { return m_pBill->GetRow(row); }
    const CBOMRow* GetRow(int row) const { return m_pBill->GetRow(row); }

    // The first item row of the reference (white space at both ends
    // ignored; on the project grid also a group suffix); -1 when none.
    int FindRow(std::wstring_view reference) const;
    // The row's text for a column kind (the bill's, the item mark the
    // shown cell's); none outside the title and item rows.
    std::optional<std::wstring> GetCellText(int row, int kind) const;
    // The text of a text cell; empty for any other place.
    std::wstring GetCellString(int row, int column) const;

    // What the bill's operations of the same names do (CBillOfMaterials).
    int AddReference(const std::wstring& reference, int quantity);
    int RemoveReference(const std::wstring& reference, int quantity);
    int RemoveAllReferences();
    int ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference);
    int DeleteRow(int row);
    int MoveRow(int from, int to) { return m_pBill->MoveRow(from, to); }
    // A new empty row after the index.
    void InsertRowAfter(int row);
    // The bill's numbering of the items (CBillOfMaterials::NumberItems).
    void NumberItems(int mode);
    // Rewrites every cell of the row from the row and the run.
    int UpdateRow(int row);
    // While deferred, rows and columns keep their sizes; ending the deferral
    // sizes every row and column whose auto-size flag is set (a rebuild of
    // many rows measures them once instead of after each row).
    void DeferAutoSize(bool defer);
    // The bill's deferral of the item marks (CBillOfMaterials::DeferMarks).
    void DeferMarks(bool defer);

    // Inserts a column after `after` (1 <= after < column count).
    int InsertColumn(int after, int kind, const std::wstring& title);
    // Deletes a column from index 2 on.
    int DeleteColumn(int column);
    // Adds or removes the automatic unit-weight column.
    void UpdateWeightColumn();
    // Takes the other grid's columns from index 2 on, its flags, fonts,
    // colours, row heights and cell formats.
    void CopyLayout(const CBOMGrid& other);
    // Gives this grid's columns to every other grid of the view.
    void SyncColumns();
    // Replaces the columns from index 2 on by the other grid's, with all
    // column widths (what SyncColumns does to each other grid).
    void TakeColumns(const CBOMGrid& other);

    // The displayed text of a cell (indentation, group suffix cut), stored.
    void SetCellText(int row, int column, const std::wstring& text, int alignment, bool repaint);
    // The displayed form of a text in that cell, and a displayed text
    // without what the row adds round it (indentation, option text).
    std::wstring Decorated(int row, int column, const std::wstring& text) const;
    std::wstring Undecorated(int row, int column, const std::wstring& shown) const;
    // The picture of an element carrying the row's reference.
    void SetPictureCell(int row, int column);
    void GetCellLogFont(int row, int column, LOGFONT* font) const;
    void SetCellLogFont(int row, int column, const LOGFONT& font);
    COLORREF GetCellTextColor(int row, int column) const;
    void SetCellTextColor(int row, int column, COLORREF colour);
    void SetCellAlignment(int row, int column, int alignment);

    // The grid font (and the font the document asked for).
    void ApplyLogFont(const LOGFONT& font, bool useLanguageFont);
    using CGridControl::GetGridLogFont;
    LOGFONT GetGridLogFont() const;
    const LOGFONT& GetStoredLogFont() const { return m_pBill->GetStoredFont(); }
    // The text of the cell being edited, taken when editing starts.
    std::wstring m_strBeforeEdit;

    // --- editing by the user (no undo step; the document is marked modified) ---

    // Kinds 0 and 14 always, the picture kind never, any other kind only on
    // a line that is not a dependent one; an editable place gets a text cell
    // and its text is kept as the text before the edit.
    int CanEditCell(int row, int column) override;
    // The reference editor on a reference cell, the in-place editor on any
    // other; nothing on the project grid or a run whose catalogue is not
    // installed.
    void BeginEdit() override;
    // Applies the edited cell's new text to the run and the rows (result 0
    // or an unchanged text does nothing).
    void OnCellEdited(int row, int column, int result) override;
    // The format dialog on one column; 1 applied, 0 refused (columns 0 and
    // 1) or cancelled.
    int FormatColumn(int column);

    // The commands of the context menu.
    void OnFormatCell();
    void OnFormatCells();
    void OnDeleteRow();
    void OnFormatRow();
    void OnDeleteRows();
    void OnFormatRows();
    void OnInsertColumn();
    void OnDeleteColumn();
    void OnFormatColumn();
    void OnColumnProperties();
    void OnDeleteColumns();
    void OnFormatColumns();
    void OnDeleteAll();
    void OnFormatAll();

    // The mouse mode of a row dragged by its item mark.
    static constexpr int modeMoveRow = 7;
    static constexpr UINT kMoveRowCursor = 30991;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    CBOMGrid(CBillOfMaterials* bill, std::unique_ptr<CBillOfMaterials> own);
    // What the bill tells its grid.
    void BeforeReferenceChange() override;
    void RowAdded(int row) override;
    void RowErased(int row) override;
    void RowChanged(int row) override;
    void QuantityChanged(int row) override;
    void ColumnInserted(int column) override;
    void ColumnErased(int column) override;
    void AllRowsChanged() override;
    bool IsShown() const override;
    bool IsVisible() const override;
    void LookApplied() override;
    void BillGone() override;
    // Sizes the row and every auto-sized column to their texts; only the
    // quantity columns for the other.
    void SizeRow(int row);
    void SizeQuantityCells(int row);
    // Edits are allowed: not the project grid, the run's catalogue known.
    bool MayEdit() const;
    void MapEditingCommands();
    void EditReference(int row, int column);
    // The edit in the append row or an item row; the row to refresh, or -1.
    // `text` comes in as typed and leaves as what the edited kind shows.
    int EditAppendRow(int row, int kind, std::wstring& text);
    int EditItemRow(int row, int kind, std::wstring& text);
    int AddAppendedReference(int row, const std::wstring& reference);
    // Merges the pieces and texts of `from` into item row `into` on OK.
    bool AskMerge(int from, int into);
    void RefreshEditedRow(int row, int kind, const std::wstring& text);
    void FinishEdit(bool updateTotals);
    // The run takes the row's texts as values of `reference` (every column
    // from 2 on but references, quantities and pictures).
    void GiveRowTexts(int row, const std::wstring& reference, bool emptyToo);
    // The message's text with the item mark as "%1" and n as "%2" and "%3".
    static std::wstring MessageText(UINT textId, const std::wstring& mark, int n);
    int Ask(const std::wstring& text, UINT captionId, UINT type);
    void DeleteRowsAsked(int top, int bottom);
    void DeleteSelectedColumns(const CGridRange& selection);
    void ApplySize(const std::wstring& text, bool column, int index, bool emptyKeeps);
    void AfterFormat();
    void SizeByFlags(int row, int column);
    bool IsItemRow(int row) const { return m_pBill->IsItemRow(row); }
    int RowCount() const { return m_pBill->RowCount(); }
    std::vector<CBOMRow>& Rows() { return m_pBill->Rows(); }
    const std::vector<CBOMRow>& Rows() const { return m_pBill->Rows(); }
    std::vector<CBOMColumn>& Columns() { return m_pBill->Columns(); }
    const std::vector<CBOMColumn>& Columns() const { return m_pBill->Columns(); }
    int AlignmentAt(int row, int column) const;
    // A text cell at the place, made empty (with the place's alignment) when
    // the place holds another kind or none.
    void MakeTextCell(int row, int column);
    void RefreshTotalsFirst();
    void MarkModified();

    std::unique_ptr<CBillOfMaterials> m_ownBill;
    CBillOfMaterials* m_pBill;
    CMenu m_menu;
    CBomGridOwner* m_pView = nullptr;
    bool m_bDeferAutoSize = false;
};

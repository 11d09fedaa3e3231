#pragma once
// The program's own spreadsheet window: a table of cells (CGridCell) in
// rows and columns, with fixed header rows at the top and fixed header
// columns at the left that never scroll, a height per row and a width per
// column, a rectangular selection of a kind (cells, rows, columns,
// everything), scrolling by whole rows and columns, header borders dragged
// to resize, keyboard moves, a context menu chosen by the selection kind,
// in-place editing through the cells' editors, and a drawing routine for
// printing. The bill-of-materials grid derives from it.
//
// The grid never makes its own window: it is attached to a placeholder
// control of window class "GridControl" in a dialog template
// (AttachToDlgItem), registered once at start-up (RegisterGridControlClass).
// Another grid object may take the placeholder over in turn; the one that
// lets go keeps its cells, sizes, selection and scroll maxima.
//
// What the grid shows (cells, sizes, the font's description, the text
// colour) is its sheet (CGridSheet): its own, or one it is given and shows
// (the bill of materials' own); the font object drawn with is made from the
// sheet's description. The context menu is not owned. Invariant: scroll
// position p shows row fixed-row-count + p right below the fixed rows
// (columns likewise).

#include "bomdata/CGridSheet.h"

#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowClass.h"

#include <memory>
#include <string>
#include <vector>

class CMenu;

// An inclusive range of cells; -1 in any bound means none.
struct CGridRange {
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
    bool IsValid() const { return top != -1 && left != -1 && bottom != -1 && right != -1; }
    bool IsEmpty() const { return bottom < top || right < left; }
    bool Contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    friend bool operator==(const CGridRange&, const CGridRange&) = default;
};

// A cell position; -1 outside the cells.
struct CGridCellPos {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row != -1 && col != -1; }
    friend bool operator==(const CGridCellPos&, const CGridCellPos&) = default;
};

class CGridControl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"GridControl";
    // The resize cursors: over a column border, over a row border.
    static constexpr UINT kColumnSizeCursor = 30980;
    static constexpr UINT kRowSizeCursor = 30981;

    enum SelectionKind { selCells = 1, selRows = 2, selColumns = 3, selAll = 4 };
    enum MouseMode {
        modeIdle = 0,
        modeCells = 1,
        modeRows = 2,
        modeColumns = 3,
        modeAll = 4,
        modeColumnSize = 5,
        modeRowSize = 6
    };

    CGridControl(int rows, int columns, int fixedRows, int fixedColumns);
    // Shows sheet as it is.
    explicit CGridControl(CGridSheet& sheet);
    ~CGridControl() override;

    // Registers the window class "GridControl" (double clicks, redraw on
    // resize, light-grey background, no class cursor); 0 on failure.
    static ATOM RegisterGridControlClass();
    // Takes over the parent's control of that id and computes the scroll
    // ranges; false when there is no such control.
    bool AttachToDlgItem(UINT id, CWnd* parent);

    // --- sizes and geometry ---
    int GetRowCount() const { return m_pSheet->GetRowCount(); }
    int GetColCount() const { return m_pSheet->GetColCount(); }
    int GetFixedRowCount() const { return m_pSheet->GetFixedRowCount(); }
    int GetFixedColCount() const { return m_pSheet->GetFixedColCount(); }
    void SetRowCount(int rows);
    void SetColCount(int columns);
    int GetRowHeight(int row) const { return m_pSheet->GetRowHeight(row); }
    int GetColWidth(int column) const { return m_pSheet->GetColWidth(column); }
    void SetRowHeight(int row, int height) { m_pSheet->SetRowHeight(row, height); }
    void SetColWidth(int column, int width) { m_pSheet->SetColWidth(column, width); }
    int GetDefaultRowHeight() const { return m_pSheet->GetDefaultRowHeight(); }
    int GetDefaultColWidth() const { return m_pSheet->GetDefaultColWidth(); }
    int GetFixedHeight() const;
    int GetFixedWidth() const;
    int GetTotalHeight() const;
    int GetTotalWidth() const;
    // Client pixel of a row's top (column's left) under the current scroll.
    int GetRowTop(int row) const;
    int GetColLeft(int column) const;
    CRect GetRangeRect(const CGridRange& range) const;
    // First scrolled row and column, last (partly) visible row and column.
    CGridRange GetVisibleRange() const;
    // The last row and column that fit the rectangle without scrolling.
    CGridRange GetFittingRange(const CRect& rect) const;
    CGridCellPos HitTest(CPoint point) const;
    // Whether the whole cell shows among the scrolled cells (fixed cells
    // never count).
    bool IsCellVisible(int row, int column) const;
    void UpdateScrollRanges();
    int GetVScrollMax() const { return m_nVScrollMax; }
    int GetHScrollMax() const { return m_nHScrollMax; }
    void AutoSizeColumn(int column);
    void AutoSizeRow(int row);
    void AutoSizeAllColumns();

    // --- cells ---
    CGridCell* GetCell(int row, int column) const { return m_pSheet->GetCell(row, column); }
    // Stores a copy of cell by its kind (nothing for another kind), or an
    // empty cell for null.
    void SetCell(int row, int column, const CGridCell* cell, bool repaint = true);
    void SetTextCell(int row, int column, const std::wstring& text, int alignment = 0, bool repaint = true);
    void SetBitmapCell(int row, int column, const CGridBitmapDesc& desc, bool repaint = true);
    // Inserts a row after index (index from fixed-row-count - 1); false out
    // of bounds.
    bool InsertGridRow(int row);
    bool InsertGridCol(int column);
    // Deletes a non-fixed row; false out of bounds.
    bool DeleteGridRow(int row);
    bool DeleteGridCol(int column);

    // --- selection, font, behaviour ---
    const CGridRange& GetSelection() const { return m_sel; }
    int GetSelectionKind() const { return m_nSelKind; }
    // Stores the bounds as given, unchecked.
    void SetSelection(const CGridRange& range, bool repaint = true);
    void ClampSelection();
    void InvalidateRange(const CGridRange& range);
    void GetGridLogFont(LOGFONT* font) const { *font = m_pSheet->GetFont(); }
    void SetGridFont(const LOGFONT& font) { m_pSheet->SetFont(font); }
    COLORREF GetGridTextColor() const { return m_pSheet->GetTextColor(); }
    void SetGridTextColor(COLORREF colour) { m_pSheet->SetTextColor(colour); }
    void SelectGridFont(CDC* dc);
    void DeselectGridFont(CDC* dc);
    void SetEditable(bool editable) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    bool IsEditing() const { return m_bEditing; }
    void SetContextMenu(CMenu* menu) { m_pContextMenu = menu; }
    int GetMouseMode() const { return m_nMouseMode; }
    CGridCellPos GetPressCell() const { return m_press; }
    CGridCellPos GetReleaseCell() const { return m_release; }
    int GetMargin() const { return kMargin; }
    // Draws what the window shows (the paint handler's drawing) on dc.
    void Paint(CDC& dc) { PaintGrid(dc); }
    // Draws the cells meeting the rectangle in the grid's own unscrolled
    // coordinates: grey header cells, borders, no selection.
    void PrintRegion(CDC* dc, int left, int top, int right, int bottom);

    // --- what a derived grid overrides ---
    virtual void DrawCell(int row, int column, CDC* dc, int x, int y);
    virtual CSize GetCellExtent(int row, int column, CDC* dc);
    // Non-zero promises that a cell exists at that place.
    virtual int CanEditCell(int row, int column);
    virtual void BeginEdit();
    virtual void OnCellEdited(int row, int column, int result);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // The last row (column) that shows, partly or whole.
    int LastVisibleRow() const;
    int LastVisibleCol() const;
    CGridCellPos& DragCell() { return m_drag; }
    CPoint& LastMousePoint() { return m_lastPoint; }
    void SetMouseMode(int mode) { m_nMouseMode = mode; }
    void SetEditing(bool editing) { m_bEditing = editing; }
    // Editable, no edit running, mouse idle, one wholly visible cell beyond
    // the fixed rows and columns selected.
    bool CanBeginEdit() const;
    void RepaintAll();
    // After the sheet's counts changed: the selection kept within them when
    // they shrank, the scroll ranges and the picture renewed.
    void CountsChanged(bool shrunk);

private:
    // The grid drawn in the client area (four passes of cells).
    void PaintGrid(CDC& dc);
    void PaintLines(CDC& dc, const CGridRange& visible, int xEnd, int yEnd);
    void PaintRaised(CDC& dc, int x, int y, int w, int h);
    void PaintCells(CDC& dc, const CGridRange& visible, const CGridRange& selected);
    // The selection cut to the visible scrolled cells.
    CGridRange VisibleSelection(const CGridRange& visible) const;
    void InvertTrackingLine(CPoint point);
    CPoint ClampToTrackArea(CPoint point) const;
    // One step of WM_VSCROLL (vertical) or WM_HSCROLL.
    void Scroll(bool vertical, UINT code, UINT pos);
    void StartSelection(CGridCellPos cell);
    void DragSelection(CGridCellPos cell);
    void StartResize(bool column, CPoint point);
    void MoveSelectionBy(UINT key);
    void NotifyParent();
    // The font object made from the sheet's font description.
    CFont& GridFont();

    std::unique_ptr<CGridSheet> m_ownSheet;
    CGridSheet* m_pSheet;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    CGridRange m_sel;
    int m_nSelKind = selCells;
    int m_nMouseMode = modeIdle;
    CGridCellPos m_press;
    CGridCellPos m_release;
    CGridCellPos m_drag;
    CPoint m_lastPoint;
    CMenu* m_pContextMenu = nullptr;
    std::unique_ptr<CFont> m_pFont;
    LOGFONT m_fontMadeFrom;
    // The space between a cell's border and its contents.
    static constexpr int kMargin = CGridSheet::kCellMargin;
    bool m_bEditable = false;
    bool m_bEditing = false;
    CFont* m_pOldFont = nullptr;
    COLORREF m_clrOldText = 0;
    // Where a resize drag may go (client coordinates), as the cursor clip.
    CRect m_trackArea;
};

// The grid control's mouse and keyboard: selection by dragging, header
// borders dragged to resize, the context menu, keyboard moves and the start
// of in-place editing.
#include "bom/CGridControl.h"
#include "bom/CGridCellPainter.h"

#include "bomdata/CGridTextCell.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/Cursors.h"

#include <algorithm>

namespace {

constexpr int kBorderGrip = 3; // pixels either side of a header border

} // namespace

// Capture is taken before anything else, so moves and the release arrive even outside the window.
// Whether the press resizes or selects depends on the cursor OnMouseMove set last, not on a fresh
// test of the point.
void CGridControl::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    SetCapture();
    m_press = HitTest(point);
    const UINT cursor = AfxGetCursor();
    if (m_press.IsValid() && cursor == kColumnSizeCursor) {
        StartResize(true, point);
    } else if (m_press.IsValid() && cursor == kRowSizeCursor) {
        StartResize(false, point);
    } else if (!m_press.IsValid()) {
        ReleaseCapture();
        return;
    } else {
        if (m_sel.IsValid())
            InvalidateRange(m_sel);
        StartSelection(m_press);
    }
    m_lastPoint = point;
}

void CGridControl::StartResize(bool column, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    m_trackArea = client;
    if (column) {
        m_nMouseMode = modeColumnSize;
        // A border belongs to the column on its left. With column 3 starting at x = 200, a press
        // at 202 is 2 pixels in, within the grip of 3, so column 2 is resized. m_press then names
        // the resized column, which OnLButtonUp relies on.
        if (point.x - GetColLeft(m_press.col) <= kBorderGrip && m_press.col > 0)
            --m_press.col;
        // With the area starting at the column's own left edge, the width computed on release
        // cannot be negative; dragging past that edge gives 0.
        m_trackArea.left = GetColLeft(m_press.col);
    } else {
        m_nMouseMode = modeRowSize;
        if (point.y - GetRowTop(m_press.row) <= kBorderGrip && m_press.row > 0)
            --m_press.row;
        m_trackArea.top = GetRowTop(m_press.row);
    }
    InvertTrackingLine(ClampToTrackArea(point));
}

// Sets the first range and the mode in which DragSelection extends it. The corner lies in both a
// header row and a header column, so it has to be tested first. With one header row in a grid of
// 10 rows, pressing cell 0,3 selects rows 1 to 9 of column 3.
void CGridControl::StartSelection(CGridCellPos cell)
{
    if (cell.row == 0 && cell.col == 0 && GetFixedRowCount() > 0 && GetFixedColCount() > 0) {
        m_sel = CGridRange{GetFixedRowCount(), GetFixedColCount(), GetRowCount() - 1, GetColCount() - 1};
        m_nSelKind = selAll;
        m_nMouseMode = modeAll;
    } else if (cell.row < GetFixedRowCount()) {
        m_sel = CGridRange{GetFixedRowCount(), cell.col, GetRowCount() - 1, cell.col};
        m_nSelKind = selColumns;
        m_nMouseMode = modeColumns;
    } else if (cell.col < GetFixedColCount()) {
        m_sel = CGridRange{cell.row, GetFixedColCount(), cell.row, GetColCount() - 1};
        m_nSelKind = selRows;
        m_nMouseMode = modeRows;
    } else {
        m_sel = CGridRange{cell.row, cell.col, cell.row, cell.col};
        m_nSelKind = selCells;
        m_nMouseMode = modeCells;
    }
    // With header rows only, the first body row lies past the end: one row, itself a header, gives
    // top 1, which is pulled back to 0.
    m_sel.top = std::min(m_sel.top, GetRowCount() - 1);
    m_sel.bottom = std::min(m_sel.bottom, GetRowCount() - 1);
    m_sel.left = std::min(m_sel.left, GetColCount() - 1);
    m_sel.right = std::min(m_sel.right, GetColCount() - 1);
    InvalidateRange(m_sel);
}

CPoint CGridControl::ClampToTrackArea(CPoint point) const
{
    // std::clamp needs a lower bound no greater than the upper one, so a column starting beyond
    // the client's right edge uses its left edge for both.
    return CPoint(std::clamp(point.x, m_trackArea.left, std::max(m_trackArea.left, m_trackArea.right)),
                  std::clamp(point.y, m_trackArea.top, std::max(m_trackArea.top, m_trackArea.bottom)));
}

// R2_NOTXORPEN with a black pen inverts what lies below. Erasing therefore needs the same point
// and the same mouse mode as the drawing had.
void CGridControl::InvertTrackingLine(CPoint point)
{
    // Two pixels wide; drawn a second time at the same place it is gone.
    CClientDC dc(this);
    if (!dc.HasBackend())
        return;
    CRect client;
    GetClientRect(&client);
    CPen* oldPen = dc.SelectObject(static_cast<CPen*>(CStockObjects::Get(BLACK_PEN)));
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    for (int i = 0; i < 2; ++i) {
        if (m_nMouseMode == modeColumnSize) {
            dc.MoveTo(point.x + i, 0);
            dc.LineTo(point.x + i, client.bottom);
        } else {
            dc.MoveTo(0, point.y + i);
            dc.LineTo(client.right, point.y + i);
        }
    }
    dc.SetROP2(oldRop);
    if (oldPen)
        dc.SelectObject(oldPen);
}

void CGridControl::OnMouseMove(UINT, CPoint point)
{
    const CGridCellPos cell = HitTest(point);
    if (m_nMouseMode == modeIdle) {
        UINT cursor = IDC_ARROW;
        if (cell.IsValid() && cell.row < GetFixedRowCount()) {
            const int left = GetColLeft(cell.col);
            // Both sides of a border offer the resize cursor, matching the step back in
            // StartResize. For a column from 100 to 180, x up to 103 or from 177 on qualifies.
            if ((point.x - left <= kBorderGrip && cell.col != 0) || left + GetColWidth(cell.col) - point.x <= kBorderGrip)
                cursor = kColumnSizeCursor;
        } else if (cell.IsValid() && cell.col < GetFixedColCount()) {
            const int top = GetRowTop(cell.row);
            if ((point.y - top <= kBorderGrip && cell.row != 0) || top + GetRowHeight(cell.row) - point.y <= kBorderGrip)
                cursor = kRowSizeCursor;
        }
        AfxSetCursor(cursor, this);
    } else if (m_press.IsValid()) {
        if (m_nMouseMode == modeColumnSize || m_nMouseMode == modeRowSize) {
            point = ClampToTrackArea(point);
            InvertTrackingLine(m_lastPoint);
            InvertTrackingLine(point);
        } else if (m_nMouseMode == modeCells) {
            if (cell == m_drag)
                return;
            DragSelection(cell);
        } else if (m_nMouseMode == modeRows || m_nMouseMode == modeColumns) {
            DragSelection(cell);
        }
        m_drag = cell;
    }
    m_lastPoint = point;
}

// The pressed cell stays the anchor, so dragging back past it works: pressed at row 5 and moved to
// row 3 gives rows 3 to 5. Row and column modes change one axis and keep the full extent
// StartSelection set on the other.
void CGridControl::DragSelection(CGridCellPos cell)
{
    CGridRange range = m_sel;
    if (m_nMouseMode == modeCells) {
        if (!cell.IsValid() || cell.row < GetFixedRowCount() || cell.col < GetFixedColCount())
            return;
        range = CGridRange{std::min(m_press.row, cell.row), std::min(m_press.col, cell.col),
                           std::max(m_press.row, cell.row), std::max(m_press.col, cell.col)};
    } else if (m_nMouseMode == modeRows) {
        // m_drag still holds the cell of the previous move, so movement within one row repaints
        // nothing.
        if (cell.row == m_drag.row || cell.row == -1 || cell.row < GetFixedRowCount())
            return;
        range.top = std::min(m_press.row, cell.row);
        range.bottom = std::max(m_press.row, cell.row);
    } else {
        if (cell.col == m_drag.col || cell.col == -1 || cell.col < GetFixedColCount())
            return;
        range.left = std::min(m_press.col, cell.col);
        range.right = std::max(m_press.col, cell.col);
    }
    InvalidateRange(m_sel);
    m_sel = range;
    InvalidateRange(m_sel);
}

void CGridControl::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    ReleaseCapture();
    if (m_nMouseMode == modeColumnSize || m_nMouseMode == modeRowSize) {
        // The line is erased first, while the mode still says which way it runs and the sizes are
        // unchanged.
        InvertTrackingLine(m_lastPoint);
        const CPoint end = ClampToTrackArea(point);
        if (m_nMouseMode == modeColumnSize)
            SetColWidth(m_press.col, end.x - GetColLeft(m_press.col));
        else
            SetRowHeight(m_press.row, end.y - GetRowTop(m_press.row));
        UpdateScrollRanges();
        Invalidate();
    }
    m_trackArea = CRect();
    m_nMouseMode = modeIdle;
    if (m_press.IsValid()) {
        m_release = HitTest(point);
        NotifyParent();
    }
}

// Posted rather than sent, so the parent handles the command after the mouse handler has finished.
// lParam carries the grid pointer itself.
void CGridControl::NotifyParent()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), 0),
                            reinterpret_cast<LPARAM>(this));
}

// Editing needs exactly one selected body cell that exists and is visible, with no drag or other
// edit under way.
bool CGridControl::CanBeginEdit() const
{
    return m_bEditable && !m_bEditing && m_nMouseMode == modeIdle && m_sel.IsValid() && m_sel.top == m_sel.bottom &&
           m_sel.left == m_sel.right && m_sel.top >= GetFixedRowCount() && m_sel.left >= GetFixedColCount() &&
           m_sel.top < GetRowCount() && m_sel.left < GetColCount() && IsCellVisible(m_sel.top, m_sel.left);
}

// The edit opens on m_sel, not on the point: the first click of the pair has already selected the
// cell, and its release made the mode idle.
void CGridControl::OnLButtonDblClk(UINT, CPoint point)
{
    if (HitTest(point).IsValid() && CanBeginEdit())
        BeginEdit();
}

void CGridControl::OnRButtonDown(UINT, CPoint point)
{
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) {
            frame->ActivateFrame();
            break;
        }
    }
    // Each kind except selAll has one menu for a single item and one for several: rows 4 to 6
    // selected as rows give index 3, one row alone gives 2.
    const bool single = m_nSelKind == selCells   ? (m_sel.top == m_sel.bottom && m_sel.left == m_sel.right)
                        : m_nSelKind == selRows ? m_sel.top == m_sel.bottom
                                                : m_sel.left == m_sel.right;
    int index = -1;
    switch (m_nSelKind) {
    case selCells: index = single ? 0 : 1; break;
    case selRows: index = single ? 2 : 3; break;
    case selColumns: index = single ? 4 : 5; break;
    case selAll: index = 6; break;
    default: return;
    }
    CMenu* popup = m_pContextMenu ? m_pContextMenu->GetSubMenu(index) : nullptr;
    if (!popup)
        return;
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CGridControl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        MoveSelectionBy(key);
        return;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP);
        SendMessage(WM_HSCROLL, SB_LEFT);
        m_sel = CGridRange{GetFixedRowCount(), GetFixedColCount(), GetFixedRowCount(), GetFixedColCount()};
        break;
    case VK_END:
        // SendMessage finishes the scroll before GetScrollPos is read below. The position counts
        // as body rows scrolled past, so one header row and position 40 select row 41.
        SendMessage(WM_VSCROLL, SB_BOTTOM);
        SendMessage(WM_HSCROLL, SB_LEFT);
        m_sel = CGridRange{GetFixedRowCount() + GetScrollPos(SB_VERT), GetFixedColCount(), GetFixedRowCount() + GetScrollPos(SB_VERT),
                           GetFixedColCount()};
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int left = m_sel.left;
        SendMessage(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        const int row = GetFixedRowCount() + GetScrollPos(SB_VERT);
        m_sel = CGridRange{row, left, row, left};
        break;
    }
    case VK_F2:
        if (CanBeginEdit())
            BeginEdit();
        return;
    case VK_RETURN:
    case VK_ESCAPE:
        return;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    m_nSelKind = selCells;
    RepaintAll();
}

// Steps from the selection's top-left cell and leaves one cell selected. Rows 3 to 6 of columns 2
// to 4 become cell 4,2 on Down, and the repaint covers the whole old range. At the edge of the
// body nothing changes.
void CGridControl::MoveSelectionBy(UINT key)
{
    int row = m_sel.top;
    int column = m_sel.left;
    if (!m_sel.IsValid())
        return;
    UINT scroll = WM_VSCROLL;
    UINT code = SB_LINEUP;
    if (key == VK_LEFT && column > GetFixedColCount()) {
        --column;
        scroll = WM_HSCROLL;
        code = SB_LINELEFT;
    } else if (key == VK_RIGHT && column < GetColCount() - 1) {
        ++column;
        scroll = WM_HSCROLL;
        code = SB_LINERIGHT;
    } else if (key == VK_UP && row > GetFixedRowCount()) {
        --row;
    } else if (key == VK_DOWN && row < GetRowCount() - 1) {
        ++row;
        code = SB_LINEDOWN;
    } else {
        return;
    }
    const CGridRange around{std::min(m_sel.top, row), std::min(m_sel.left, column), std::max(m_sel.bottom, row),
                            std::max(m_sel.right, column)};
    InvalidateRange(around);
    m_sel = CGridRange{row, column, row, column};
    m_nSelKind = selCells;
    if (!IsCellVisible(row, column))
        PostMessage(scroll, code);
}

// Runs the cell's editor over its place in the grid and passes the result to OnCellEdited. A place
// without a cell opens no editor and reports 0.
void CGridControl::BeginEdit()
{
    const int row = m_sel.top;
    const int column = m_sel.left;
    // Set before the first call out, so that CanBeginEdit refuses a second edit until this one has
    // been reported and repainted.
    m_bEditing = true;
    if (!CanEditCell(row, column)) {
        m_bEditing = false;
        return;
    }
    CGridCell* cell = GetCell(row, column);
    LOGFONT font;
    GetGridLogFont(&font);
    COLORREF colour = GetGridTextColor();
    if (cell && cell->GetKind() == CGridCell::kindText) {
        auto* text = static_cast<CGridTextCell*>(cell);
        if (text->HasFont())
            text->GetLogFont(&font);
        if (text->HasTextColor())
            colour = text->GetTextColor();
    }
    const int result = cell ? CGridCellPainter::Edit(*cell, this, font, colour, GetColLeft(column), GetRowTop(row),
                                                     GetColWidth(column), GetRowHeight(row))
                            : 0;
    OnCellEdited(row, column, result);
    RepaintAll();
    m_bEditing = false;
}

// Zero is a refusal: with this implementation BeginEdit stops before an editor opens.
int CGridControl::CanEditCell(int, int)
{
    return 0;
}

void CGridControl::OnCellEdited(int, int, int) {}

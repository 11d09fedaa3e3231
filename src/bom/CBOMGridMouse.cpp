// The mouse and keys of a bill-of-materials grid, and its context menu's
// command map: a row dragged by its item mark moves, resizing by hand turns
// the automatic size off, double click and F2 start editing.
#include "bom/CBOMGrid.h"

#include "bom/CBomGridOwner.h"
#include "document/CPavinDoc.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CView.h"
#include "platform/framework/Cursors.h"
#include "platform/core/Messages.h"
#include "runs/CRun.h"

#include <functional>
#include <utility>

// Ties the context menu's command numbers to their handlers. Command 32874 gets a handler but no
// update function here, so this table doesn't force it to be enabled.
void CBOMGrid::MapEditingCommands()
{
    const std::pair<UINT, void (CBOMGrid::*)()> commands[] = {
        {32820, &CBOMGrid::OnFormatCell},    {32838, &CBOMGrid::OnFormatCells},   {32821, &CBOMGrid::OnDeleteRow},
        {32822, &CBOMGrid::OnFormatRow},     {32823, &CBOMGrid::OnDeleteRows},    {32824, &CBOMGrid::OnFormatRows},
        {32825, &CBOMGrid::OnInsertColumn},  {32826, &CBOMGrid::OnDeleteColumn},  {32827, &CBOMGrid::OnFormatColumn},
        {32874, &CBOMGrid::OnColumnProperties}, {32828, &CBOMGrid::OnDeleteColumns}, {32829, &CBOMGrid::OnFormatColumns},
        {32830, &CBOMGrid::OnDeleteAll},     {32831, &CBOMGrid::OnFormatAll}};
    for (const auto& [id, handler] : commands) {
        MapCommand(id, handler);
        if (id != 32874)
            MapUpdate(id, [](CCmdUI*) {}); // always enabled
    }
}

void CBOMGrid::OnLButtonDown(UINT flags, CPoint point)
{
    // The base class goes first, because the pressed cell and the mouse mode read below come from
    // its handling of the press.
    CGridControl::OnLButtonDown(flags, point);
    const CGridCellPos press = GetPressCell();
    if (press.col != 1 || GetMouseMode() != modeRows)
        return;
    // A press in column 1 would select rows. That is cancelled, and for an item row of a grid that
    // isn't a total grid it becomes a row move instead.
    SetMouseMode(modeIdle);
    if (IsItemRow(press.row) && !IsTotalGrid()) {
        AfxSetCursor(kMoveRowCursor, this);
        SetMouseMode(modeMoveRow);
        // With the capture, the release reaches this window even when the pointer has left it.
        SetCapture();
    }
}

// Finishes what the press began: a column or row resize, or a row move.
void CBOMGrid::OnLButtonUp(UINT flags, CPoint point)
{
    const CGridCellPos press = GetPressCell();
    if (!press.IsValid())
        return;
    // Mode and selection are read before the base class handles the release, since it may change
    // both.
    const int mode = GetMouseMode();
    const CGridRange before = GetSelection();
    CGridControl::OnLButtonUp(flags, point);
    if (mode == modeColumnSize) {
        // A size set by hand has to survive later automatic fitting, so the flag goes off.
        if (CBOMColumn* column = GetColumn(press.col))
            column->m_bAutoSize = 0;
        SyncColumns();
    } else if (mode == modeRowSize) {
        if (CBOMRow* row = GetRow(press.row))
            row->m_bAutoSize = 0;
    } else if (mode == modeMoveRow) {
        AfxSetCursor(IDC_ARROW, this);
        // The release cell is asked for after the base call. If it isn't in an item row, or
        // MoveRow refuses, the grid is neither renumbered nor marked modified.
        const int target = GetReleaseCell().row;
        if (!IsItemRow(target) || !MoveRow(press.row, target))
            return;
        // The old selection's area is repainted, then the moved row is selected at its new place,
        // from the first column that isn't fixed to the last.
        InvalidateRange(before);
        SetSelection(CGridRange{target, GetFixedColCount(), target, GetColCount() - 1}, true);
        NumberItems(1);
        MarkModified();
        // The grid's view is passed as the sender of the update; the cast gives null when m_pView
        // isn't a CView.
        if (GetRun() && GetRun()->GetDocument())
            GetRun()->GetDocument()->UpdateAllViews(dynamic_cast<CView*>(m_pView));
    }
}

void CBOMGrid::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!HitTest(point).IsValid())
        return;
    // Cells outside the fixed rows and columns are edited; a double click in the fixed part keeps
    // the base class's behaviour.
    const CGridRange& selection = GetSelection();
    if (selection.top >= GetFixedRowCount() && selection.left >= GetFixedColCount())
        BeginEdit();
    else
        CGridControl::OnLButtonDblClk(flags, point);
}

// Plays a left click first, so the menu acts on the cell under the pointer. The base class
// versions are called by name, which keeps the row move of OnLButtonDown out of it.
void CBOMGrid::OnRButtonDown(UINT flags, CPoint point)
{
    CGridControl::OnLButtonDown(flags, point);
    CGridControl::OnLButtonUp(flags, point);
    // A grid without a run counts as known; with a run, a catalog status of 0 holds the menu back.
    // A total grid shows it just for selected columns.
    const bool catalogKnown = !GetRun() || GetRun()->m_nCatalogStatus != 0;
    if ((!IsTotalGrid() || GetSelectionKind() == selColumns) && catalogKnown)
        CGridControl::OnRButtonDown(flags, point);
}

void CBOMGrid::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_F2)
        BeginEdit();
    else
        CGridControl::OnKeyDown(key, repeat, flags);
}

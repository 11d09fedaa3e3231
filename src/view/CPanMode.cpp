/*
 * Drags the view with the mouse, switching between a waiting and a dragging mode. The press takes
 * the undo snapshot and the mouse capture, and the release or Cancel commits the one and gives
 * back the other.
 */
#include "view/CPanMode.h"

#include "document/CPavinDoc.h"
#include "view/EditUndoCodes.h"

void CPanMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    // A second press during a drag ends here too.
    if (doc.GetEditMode() != edit_mode::kPan) {
        Context().Beep();
        return;
    }
    State().m_ptAnchor = State().m_ptLast = event.point;
    doc.SetEditMode(edit_mode::kPanDrag);
    doc.GetUndoManager().Snapshot(undo_code::kPanDrag, false, false);
    Context().Capture();
    Context().ShowModePrompt(edit_mode::kPanDrag);
}

void CPanMode::OnMouseMove(const CEditEvent& event)
{
    CEditState& state = State();
    if (Doc().GetEditMode() != edit_mode::kPanDrag || event.point == state.m_ptLast || !Context().HasCapture())
        return;
    // Gets the mouse position itself, not the difference from the last one.
    Context().PanBy(event.point);
}

void CPanMode::OnLButtonUp(const CEditEvent& /*event*/)
{
    CPavinDoc& doc = Doc();
    if (doc.GetEditMode() != edit_mode::kPanDrag)
        return;
    doc.SetEditMode(edit_mode::kPan);
    doc.GetUndoManager().Commit(undo_code::kPanDrag);
    Context().ReleaseCapture();
    Context().ShowModePrompt(edit_mode::kPan);
}

void CPanMode::Cancel()
{
    if (Doc().GetEditMode() != edit_mode::kPanDrag)
        return;
    // Cancelling keeps the view where it was dragged; the mode is left unchanged here.
    Doc().GetUndoManager().Commit(undo_code::kPanDrag);
    Context().ReleaseCapture();
}

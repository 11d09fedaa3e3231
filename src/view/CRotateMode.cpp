/*
 * Turns mouse drags into scene rotation. The press stores pivot and last position in the shared
 * edit state and opens an undo step, each move rotates by the distance since the last one, and the
 * release commits the step and rebuilds the runs.
 */
#include "view/CRotateMode.h"

#include "document/CPavinDoc.h"
#include "view/EditUndoCodes.h"

void CRotateMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    const std::optional<C3DPoint> pivot = doc.GetScene().Pick(event.point);
    if (!pivot) {
        Context().Beep();
        return;
    }
    CEditState& state = State();
    state.m_ptPivot = *pivot;
    state.m_ptAnchor = state.m_ptLast = event.device;
    state.m_bRotationCircle = true;
    doc.GetUndoManager().Snapshot(undo_code::kRotateDrag, true, false);
    Context().Capture();
    Context().Redraw();
}

void CRotateMode::OnMouseMove(const CEditEvent& event)
{
    CEditState& state = State();
    if (!state.m_bRotationCircle || event.device == state.m_ptLast || !Context().HasCapture())
        return;
    // Vertical movement comes first, then horizontal: from (100, 50) to (103, 48) passes -2 and 3.
    Context().RotateAboutPivot(event.device.y - state.m_ptLast.y, event.device.x - state.m_ptLast.x);
    state.m_ptLast = event.device;
}

void CRotateMode::OnLButtonUp(const CEditEvent& /*event*/)
{
    State().m_bRotationCircle = false;
    Doc().GetUndoManager().Commit(undo_code::kRotateDrag);
    Context().ReleaseCapture();
    Doc().RebuildRuns();
    Context().Redraw();
}

// Commits the undo step as a release does, so the turn made so far is not taken back, but leaves
// out the rebuild and redraw.
void CRotateMode::Cancel()
{
    State().m_bRotationCircle = false;
    Doc().GetUndoManager().Commit(undo_code::kRotateDrag);
    Context().ReleaseCapture();
}

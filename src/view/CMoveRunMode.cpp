/*
 * Each click moves the current run along one axis by a distance the user types. In the copy state
 * the click first duplicates the run, then clears that state, so the following clicks move the
 * copy without duplicating again.
 */
#include "view/CMoveRunMode.h"

#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"

namespace {

constexpr int kCopy = 1;

} // namespace

void CMoveRunMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    int distance = -1;
    // The measured distance is only the proposal for the question below.
    const int direction = doc.GetScene().AxisToward(doc.GetFocus(), event.point, &distance);
    if (direction <= 0 || !doc.GetCurrentRun()) {
        Context().Beep();
        return;
    }
    const std::optional<std::int64_t> typed = AskDistance(distance);
    // No answer leaves quietly, before any undo snapshot is taken.
    if (!typed)
        return;
    if (*typed < 1 || *typed > kMaxDistance) {
        Context().Beep();
        return;
    }
    // The element move shifts by minus its vector.
    const C3DPoint shift = DirectionVector(direction, -static_cast<double>(*typed));
    const bool copy = State().m_nDragState == kCopy;
    doc.GetUndoManager().Snapshot(copy ? undo_code::kCopyRun : undo_code::kMoveRun, copy, true);
    if (copy) {
        if (doc.CreateRunLike(0) == 0) {
            Context().Beep();
            return;
        }
        doc.SetEditMode(edit_mode::kMoveRun);
        State().m_nDragState = 0;
        Context().SetModeCursor(edit_mode::kMoveRun);
        doc.RebuildRuns();
    }
    // The current run is fetched again, since after a copy it is the new run.
    if (CDev* origin = doc.GetCurrentRun()->GetOrigin())
        origin->MoveBy(shift, true);
    doc.SetModifiedFlag(true);
    Context().Redraw();
}

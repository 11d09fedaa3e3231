#include "view/CTurnMode.h"

#include "document/CPavinDoc.h"
#include "view/EditUndoCodes.h"

namespace {

// MakeHeadAt: only the pending element went (1), the head changed (2).
constexpr int kHeadChanged = 2;

} // namespace

void CTurnMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    CUndoManager& undo = doc.GetUndoManager();
    undo.Snapshot(undo_code::kTurn, true, false);
    if (doc.TurnToward(event.point.x, event.point.y)) {
        undo.Commit(undo_code::kTurn);
        Context().Redraw();
        return;
    }
    const int head = doc.MakeHeadAt(event.point.x, event.point.y);
    if (head == 0) {
        Context().Beep();
        return;
    }
    // A new head is a change of its own that undo must be able to take back;
    // the temporary element alone going leaves the step pending.
    if (head == kHeadChanged)
        undo.Commit(undo_code::kTurn);
    Context().Redraw();
}

void CTurnMode::OnRButtonDown(const CEditEvent& event)
{
    if (Doc().InsertType11At(event.point.x, event.point.y))
        Context().Redraw();
    else
        Context().CancelMode();
}

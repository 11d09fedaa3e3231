/*
 * Places, moves and copies tap-off units at plug positions. The sign of m_nTapOffClass in the
 * shared edit state tells the two uses apart: above 0 a press places a new unit, below 0 a unit is
 * being dragged and the release drops it. Mouse moves come first, as both button handlers act on
 * the box, point, face and drag state kept there.
 */
#include "view/CTapOffMode.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CMeasureMode.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"

#include <cstdlib>

namespace {

// A plug position lies under the mouse.
constexpr int kOnPlug = 1;
constexpr int kTapOffClasses = 10;

} // namespace

void CTapOffMode::OnMouseMove(const CEditEvent& event)
{
    CEditState& state = State();
    // The absolute value gives the tracker the same number in both uses: class 3 and a dragged -3
    // both pass 13.
    CMeasureMode::Track(Context(), event, kTapOffClasses + std::abs(state.m_nTapOffClass));
    // Units go only on the current run.
    if (state.m_nDragState == kOnPlug && state.m_pMeasureBox1) {
        const auto* element = dynamic_cast<const CDev*>(state.m_pMeasureBox1->m_pOwner);
        // A box whose owner is not a CDev is refused like one on another run.
        if (!element || element->m_pRun != Doc().GetCurrentRun())
            state.m_nDragState = 0;
    }
    Context().Redraw();
}

void CTapOffMode::OnLButtonDown(const CEditEvent& /*event*/)
{
    CEditState& state = State();
    CPavinDoc& doc = Doc();
    if (state.m_nTapOffClass <= 0 || state.m_nDragState != kOnPlug || !doc.GetCurrentRun()) {
        Context().Beep();
        return;
    }
    doc.GetUndoManager().Snapshot(undo_code::kNewTapOff, true, true);
    Context().MoveTapOffUnit(state.m_pMeasureBox1, state.m_ptMeasure1, state.m_nMeasureFace1, nullptr, 0);
    Context().ComputeWeight(*doc.GetCurrentRun());
    Context().Redraw();
}

void CTapOffMode::OnLButtonUp(const CEditEvent& event)
{
    if (!Dragging())
        return;
    Context().ReleaseCapture();
    // Ctrl counts as it is at the release, whatever it was when the drag began.
    const bool copy = (event.flags & MK_CONTROL) != 0;
    const bool done = DropUnit(copy);
    // The tap-off command leaves the mode.
    Context().Command(kTapOffCommand);
    // A failed drop leaves its snapshot uncommitted.
    if (done)
        Doc().GetUndoManager().Commit(copy ? undo_code::kCopyTapOff : undo_code::kMoveTapOff);
    Context().Redraw();
}

bool CTapOffMode::DropUnit(bool copy)
{
    CEditState& state = State();
    CDev* unit = CDevSelection::Element();
    CPavinDoc& doc = Doc();
    if (state.m_nDragState != kOnPlug || !unit || unit->m_nType != CDev::typeTapOff)
        return false;
    CUndoManager& undo = doc.GetUndoManager();
    if (!copy) {
        undo.Snapshot(undo_code::kMoveTapOff, false, false);
        return Context().MoveTapOffUnit(state.m_pMeasureBox1, state.m_ptMeasure1, state.m_nMeasureFace1, unit, 0);
    }
    undo.Snapshot(undo_code::kCopyTapOff, true, false);
    // The negated face number is what sets a copy apart from a move in this call: face 2 goes in
    // as -2.
    if (!Context().MoveTapOffUnit(state.m_pMeasureBox1, state.m_ptMeasure1, -state.m_nMeasureFace1, unit, 0))
        return false;
    if (CRun* run = doc.GetCurrentRun())
        Context().ComputeWeight(*run);
    return true;
}

void CTapOffMode::Cancel()
{
    if (Dragging())
        Context().ReleaseCapture();
}

void CTapOffMode::OnControlKey(bool down)
{
    if (Dragging())
        Context().ShowCursor(down ? cursor::kTapOffCopy : cursor::kTapOffMove);
}

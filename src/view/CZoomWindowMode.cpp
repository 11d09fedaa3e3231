/*
 * Tracks a rubber band from press to release, then zooms to it or exports it, depending on the
 * drag state. The anchor and last point in the edit state are the band's corners, and m_bBandDrawn
 * tells whether it is on screen. Mouse capture marks a running drag: moves and releases without it
 * are ignored.
 */
#include "view/CZoomWindowMode.h"

#include "document/CPavinDoc.h"
#include "view/EditUndoCodes.h"

#include <cstdlib>

namespace {

// The smallest side of a zoom rectangle.
constexpr long long kZoomMinSide = 3;
constexpr int kRegion = 1;
// The region stays drawn while the export runs.
constexpr int kRegionExporting = 3;

} // namespace

void CZoomWindowMode::OnLButtonDown(const CEditEvent& event)
{
    CEditState& state = State();
    state.m_ptAnchor = state.m_ptLast = event.point;
    state.m_bBandDrawn = false;
    Context().Capture();
    Context().ShowModePrompt(edit_mode::kZoomWindow);
}

void CZoomWindowMode::OnMouseMove(const CEditEvent& event)
{
    CEditState& state = State();
    if (event.point == state.m_ptLast || !Context().HasCapture())
        return;
    // Must come before m_ptLast moves on: the old band is removed by drawing it again at the same
    // corners.
    EraseBand();
    Context().DrawBand(state.m_ptAnchor, event.point, state.m_nDragState == kRegion, false);
    state.m_bBandDrawn = true;
    state.m_ptLast = event.point;
}

void CZoomWindowMode::EraseBand()
{
    CEditState& state = State();
    if (!state.m_bBandDrawn)
        return;
    Context().DrawBand(state.m_ptAnchor, state.m_ptLast, state.m_nDragState == kRegion, false);
    state.m_bBandDrawn = false;
}

void CZoomWindowMode::OnLButtonUp(const CEditEvent& event)
{
    if (!Context().HasCapture())
        return;
    EraseBand();
    if (State().m_nDragState == kRegion)
        ExportRegion(event.point);
    else
        Zoom(event.point);
    Finish();
}

void CZoomWindowMode::Zoom(CPoint point)
{
    // The snapshot needs both sides to be at least 3: a drag from (100, 100) to (102, 150) is only
    // 2 wide and takes none.
    const CPoint anchor = State().m_ptAnchor;
    // A refused zoom (too small a rectangle) beeps and leaves no step behind.
    if (std::llabs(static_cast<long long>(point.x) - anchor.x) >= kZoomMinSide &&
        std::llabs(static_cast<long long>(point.y) - anchor.y) >= kZoomMinSide)
        Doc().GetUndoManager().Snapshot(undo_code::kZoomWindow, true, true);
    Context().ZoomToAnchor(point);
}

void CZoomWindowMode::ExportRegion(CPoint point)
{
    CEditState& state = State();
    if (point == state.m_ptAnchor) {
        Context().ExportView(CRect(), 0);
    } else {
        Context().DrawBand(state.m_ptAnchor, point, true, true);
        state.m_ptLast = point;
        const CPoint from = Context().ToDevice(state.m_ptAnchor);
        const CPoint to = Context().ToDevice(point);
        CRect region(from, to);
        // A drag up or to the left gives swapped corners: (300, 200) to (100, 50) becomes left
        // 100, top 50, right 300, bottom 200.
        region.NormalizeRect();
        state.m_nDragState = kRegionExporting;
        Context().ExportView(region, 0);
    }
    state.m_nDragState = 0;
}

void CZoomWindowMode::Finish()
{
    CPavinDoc& doc = Doc();
    // The saved mode goes back first, because the cursor and prompt set below are chosen by the
    // document's mode.
    doc.SetEditMode(State().m_nSavedMode);
    Context().ReleaseCapture();
    Context().SetModeCursor(doc.GetEditMode());
    Context().ShowModePrompt(doc.GetEditMode());
    Context().Redraw();
}

void CZoomWindowMode::Cancel()
{
    EraseBand();
    Context().ReleaseCapture();
}

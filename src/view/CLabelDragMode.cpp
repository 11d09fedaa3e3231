/*
 * Moves a label with the mouse while its outline is shown. Each move erases the outline at the
 * last point and draws it at the new one; the release turns the distance from the anchor into an
 * offset, moves the label and restores the saved mode. The drag lives in the shared edit state,
 * and the label is looked up again at each step because it may vanish meanwhile.
 */
#include "view/CLabelDragMode.h"

#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "view/CSelectMode.h"
#include "view/EditModeLook.h"
#include "view/TapOffFlags.h"

#include <algorithm>

namespace {

// Labels on the window move in 2000ths of its size.
constexpr long long kWindowScale = 2000;

} // namespace

CLabel* CLabelDragMode::Label()
{
    CLabel* label = State().m_pDragLabel;
    const auto& labels = Doc().GetLabels();
    // Only addresses are compared, so a pointer to a deleted label is never followed.
    const bool held = label && std::any_of(labels.begin(), labels.end(),
                                           [label](const auto& owned) { return owned.get() == label; });
    return held ? label : nullptr;
}

void CLabelDragMode::OnLButtonDown(const CEditEvent& /*event*/)
{
    Context().Beep();
}

void CLabelDragMode::OnMouseMove(const CEditEvent& event)
{
    CLabel* label = Label();
    if (!label) {
        // A paint took the label away: the drag ends quietly.
        End();
        return;
    }
    CEditState& state = State();
    // The point must be in the same units as the anchor, which depend on the kind of label.
    const CPoint point = CSelectMode::UsesDrawingUnits(*label) ? event.point : event.device;
    if (point == state.m_ptLast || !Context().HasCapture())
        return;
    // Erasing needs the old last point, so it comes before that point is replaced.
    EraseOutline();
    Context().DrawLabel(*label, 2, state.m_ptAnchor, point);
    state.m_bOutlineDrawn = true;
    Context().ShowCursor(cursor::kLabelDrag);
    state.m_ptLast = point;
}

void CLabelDragMode::EraseOutline()
{
    CEditState& state = State();
    CLabel* label = Label();
    if (!state.m_bOutlineDrawn || !label)
        return;
    // Repeats the drawing at the same point, which relies on a second outline cancelling the
    // first.
    Context().DrawLabel(*label, 2, state.m_ptAnchor, state.m_ptLast);
    state.m_bOutlineDrawn = false;
}

void CLabelDragMode::OnLButtonUp(const CEditEvent& event)
{
    CLabel* label = Label();
    if (label) {
        EraseOutline();
        const CPoint anchor = State().m_ptAnchor;
        CPoint offset;
        if (CSelectMode::UsesDrawingUnits(*label)) {
            offset = CPoint(event.point.x - anchor.x, event.point.y - anchor.y);
        } else {
            const CSize client = Context().ClientSize();
            // In a client area 800 pixels wide, a drag of 50 pixels gives 50 * 2000 / 800 = 125.
            // The wide type keeps the product from overflowing, and the lower limit of 1 prevents
            // a division by zero.
            offset.x = static_cast<int>((static_cast<long long>(event.device.x) - anchor.x) * kWindowScale /
                                        std::max(client.cx, 1));
            offset.y = static_cast<int>((static_cast<long long>(event.device.y) - anchor.y) * kWindowScale /
                                        std::max(client.cy, 1));
        }
        Context().MoveLabel(*label, offset, 0);
    }
    End();
    Context().Redraw();
}

void CLabelDragMode::End()
{
    CEditState& state = State();
    state.m_pDragLabel = nullptr;
    state.m_bOutlineDrawn = false;
    // The mode is restored first, because the cursor below is chosen from it.
    Doc().SetEditMode(state.m_nSavedMode);
    ClearTapOffFlagsForMode(Doc());
    Context().ReleaseCapture();
    Context().SetModeCursor(Doc().GetEditMode());
}

void CLabelDragMode::Cancel()
{
    // Must run while the label pointer is still set, or the outline would stay on the screen. The
    // edit mode is left to the caller.
    EraseOutline();
    State().m_pDragLabel = nullptr;
    State().m_bOutlineDrawn = false;
    Context().ReleaseCapture();
}

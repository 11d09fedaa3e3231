/*
 * Decides what a mouse action means when no other edit mode is active. Presses try labels first
 * and elements second; a label press hands over to the label drag mode, while a press on a tap-off
 * unit only arms a drag through the drag state, which a later move turns into tap-off mode or the
 * release disarms. Double clicks go to a label's dialog or to the property window. Edits made in
 * the dialog are bracketed by an undo snapshot and a commit.
 */
#include "view/CSelectMode.h"

#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"

#include <algorithm>

namespace {

// A label fixed to an element: on an element, hung on it, not free.
constexpr std::uint32_t kHungBits = 0x100 | 0x800;
constexpr std::uint32_t kFreeBit = 0x400;

// Compares addresses only and never reads through the pointer, so it can be asked about a label
// that may already have been deleted.
bool InDocument(const CPavinDoc& doc, const CLabel* label)
{
    const auto& labels = doc.GetLabels();
    return std::any_of(labels.begin(), labels.end(), [label](const auto& owned) { return owned.get() == label; });
}

} // namespace

bool CSelectMode::UsesDrawingUnits(const CLabel& label)
{
    return label.m_nKind == CLabel::kindBranch || label.m_nKind == CLabel::kindDim ||
           label.m_nKind == CLabel::kindPos || label.m_nKind == CLabel::kindDist ||
           (label.m_nFlags & CLabel::flagOnElement) != 0;
}

void CSelectMode::OnLButtonDown(const CEditEvent& event)
{
    // A label of the cart kind does not start a drag; the press goes on to the elements beneath
    // it.
    if (CLabel* label = Context().FindLabelAt(event.point, event.device); label && label->m_nKind != CLabel::kindCart) {
        StartLabelDrag(*label, event);
        return;
    }
    const bool hadSelection = CDevSelection::Element() != nullptr;
    if (Doc().SelectAt(event.point.x, event.point.y, event.flags)) {
        // The value -1 means armed: OnMouseMove begins a tap-off drag only from this state, and
        // OnLButtonUp resets it to 0.
        if (const CDev* selected = CDevSelection::Element(); selected && selected->m_nType == CDev::typeTapOff)
            State().m_nDragState = -1;
        Context().Redraw();
    } else if (hadSelection) {
        // Nothing was picked, but an element was selected before the press, so the view is redrawn
        // to show the present selection.
        Context().Redraw();
    }
}

void CSelectMode::StartLabelDrag(CLabel& label, const CEditEvent& event)
{
    CEditState& state = State();
    Doc().SetEditMode(edit_mode::kLabelDrag);
    // Both points must be in the units the label is placed in, otherwise the drag would measure
    // its offsets in the wrong scale.
    state.m_ptAnchor = state.m_ptLast = UsesDrawingUnits(label) ? event.point : event.device;
    state.m_pDragLabel = &label;
    Context().DrawLabel(label, 4, state.m_ptAnchor, state.m_ptAnchor);
    state.m_bOutlineDrawn = false;
    Context().Capture();
    Context().ShowCursor(cursor::kLabelDrag);
}

void CSelectMode::OnLButtonUp(const CEditEvent& /*event*/)
{
    // A tap-off unit pressed but not dragged stays selected only.
    State().m_nDragState = 0;
}

void CSelectMode::OnMouseMove(const CEditEvent& event)
{
    CEditState& state = State();
    CDev* unit = CDevSelection::Element();
    if (state.m_nDragState != -1 || !unit)
        return;
    const CBox* body = unit->GetBox(CDev::kBodySlot);
    // As long as the pointer is still on the unit's body box the press counts as a click, so small
    // movements do not start a drag.
    if (body && body->HitTest(event.point.x, event.point.y, 0) != 0)
        return;
    CPavinDoc& doc = Doc();
    state.m_nSavedMode = edit_mode::kTapOff;
    doc.SetEditMode(state.m_nSavedMode);
    state.m_nDragState = 0;
    // The unit's length is stored negated in the class field of the edit state.
    state.m_nTapOffClass = -unit->m_nLength;
    Context().Capture();
    Context().ShowCursor((event.flags & MK_CONTROL) != 0 ? cursor::kTapOffCopy : cursor::kTapOffMove);
}

void CSelectMode::OnRButtonDown(const CEditEvent& event)
{
    CLabel* label = Context().FindLabelAt(event.point, event.device);
    // The zero offset leaves the position alone; the last argument asks for the change of side.
    // Other labels, and a click on no label, cancel the mode.
    if (label && (label->m_nKind == CLabel::kindBranch || label->m_nKind == CLabel::kindDist)) {
        Context().MoveLabel(*label, CPoint(0, 0), 1);
        Context().Redraw();
        return;
    }
    Context().CancelMode();
}

void CSelectMode::OnLButtonDblClk(const CEditEvent& event)
{
    CLabel* label = Context().FindLabelAt(event.point, event.device);
    if (label && (label->m_nKind == CLabel::kindText || label->m_nKind == CLabel::kindImage ||
                  label->m_nKind == CLabel::kindDist)) {
        // When EditLabel returns false, the double click is not used up and goes on to the
        // property window below.
        if (EditLabel(*label))
            return;
    } else if (label && label->m_nKind == CLabel::kindCart) {
        Context().EditProjectInfo();
        return;
    }
    Context().ShowPropertyWindow();
    if (Doc().SelectAtAndShowProperties(event.point.x, event.point.y))
        Context().Redraw();
    else
        Context().Beep();
}

bool CSelectMode::EditLabel(CLabel& label)
{
    CPavinDoc& doc = Doc();
    const std::uint32_t code = label.m_nKind == CLabel::kindText    ? undo_code::kEditText
                               : label.m_nKind == CLabel::kindImage ? undo_code::kEditImage
                                                                    : undo_code::kEditDistance;
    // The snapshot has to come before the dialog, which changes the label. It is committed only
    // for result 3.
    doc.GetUndoManager().Snapshot(code, true, false);
    const int result = Context().EditLabel(label, 0);
    if (result == 3)
        doc.GetUndoManager().Commit(code);
    // The dialog's paint may have dropped the label (a distance whose end went).
    if (!InDocument(doc, &label))
        return result != 0;
    // Both hung bits must be set and the free bit clear: flags 0x900 qualify, while 0x800 alone or
    // 0xD00 do not.
    if ((label.m_nFlags & kHungBits) == kHungBits && (label.m_nFlags & kFreeBit) == 0) {
        // The owner is a variant, so get_if yields null when it holds something other than an
        // element; the element pointer itself may be null too.
        if (auto* const* owner = std::get_if<CDev*>(&label.m_owner); owner && *owner) {
            // The old selection is dropped before the owner's body box is selected, and the
            // property window is opened before it is filled from the new selection.
            CDev::SelectBox(CDevSelection::Element(), 0, nullptr);
            CDev::SelectBox(*owner, 1, (*owner)->GetBox(CDev::kBodySlot));
            Context().ShowPropertyWindow();
            doc.ShowSelectionProperties();
            Context().Redraw();
        }
    }
    return result != 0;
}

void CSelectMode::OnRButtonDblClk(const CEditEvent& event)
{
    Context().ClosePropertyWindow();
    Context().ShowPropertyWindow();
    if (Doc().SelectAtAndShowProperties(event.point.x, event.point.y))
        Context().Redraw();
    else
        Context().Beep();
}

/*
 * Turns two picked points into a distance label. Track runs on each mouse move and stores the
 * picked point, face and box in the shared edit state, where m_nDragState tells how far the
 * measuring has come. A click does not look at its own position but acts on what the last move
 * left there. The second accepted click builds the label, opens its dialog and ends the mode,
 * whether the dialog was confirmed or not.
 */
#include "view/CMeasureMode.h"

#include "document/CBox.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"
#include "view/LabelStyles.h"
#include "view/TapOffFlags.h"

#include <algorithm>
#include <memory>

namespace {

// kFirst is a first point under the mouse that is not clicked yet, kFirstKept a clicked one with
// no second point under the mouse, and kSecond a clicked first point with a different one under
// the mouse.
enum Under { kNothing = 0, kFirst = 1, kFirstKept = 2, kSecond = 3 };

constexpr int kMeasureClass = 1;
// A box outside the element's slots; its component kind goes into the
// label's opaque word unless it is the plain kind.
constexpr int kNoSlot = 16;
constexpr int kPlainKind = 4;
// Slots above 15 are stored one higher, which leaves 16 free for kNoSlot: slot 15 stays 15, slot
// 16 becomes 17.
constexpr int kSlotsBeforeGap = 15;

} // namespace

void CMeasureMode::OnMouseMove(const CEditEvent& event)
{
    Track(Context(), event, kMeasureClass);
    Context().Redraw();
}

void CMeasureMode::Track(CEditContext& context, const CEditEvent& event, int pickClass)
{
    CPavinDoc& doc = context.Doc();
    CEditState& state = context.State();
    // Carries the pick class into Pick; the value left in it afterwards is stored as the face.
    int face = pickClass;
    CBox* box = nullptr;
    const std::optional<C3DPoint> point = doc.GetScene().Pick(event.point, &face, &box);
    if (point) {
        if (state.m_nDragState == kNothing || state.m_nDragState == kFirst) {
            state.m_ptMeasure1 = *point;
            state.m_nMeasureFace1 = face;
            state.m_pMeasureBox1 = box;
            state.m_nDragState = kFirst;
        } else {
            state.m_ptMeasure2 = *point;
            state.m_nMeasureFace2 = face;
            state.m_pMeasureBox2 = box;
            // Hovering over the first point again does not count as a second one, so a click there
            // beeps and no label of zero length arises.
            state.m_nDragState = *point == state.m_ptMeasure1 ? kFirstKept : kSecond;
        }
    } else if (state.m_nDragState == kFirst) {
        state.m_nDragState = kNothing;
    } else if (state.m_nDragState == kSecond) {
        state.m_nDragState = kFirstKept;
    }
    state.m_ptLast = event.point;
}

void CMeasureMode::OnLButtonDown(const CEditEvent& /*event*/)
{
    CEditState& state = State();
    if (state.m_nDragState == kFirst) {
        state.m_nDragState = kFirstKept;
        Context().Redraw();
    } else if (state.m_nDragState == kSecond) {
        MakeDistanceLabel();
    } else {
        Context().Beep();
    }
}

void CMeasureMode::SetEnd(CLabelEx& label, int end, const C3DPoint& point, CBox* box, int face)
{
    const auto i = static_cast<std::size_t>(end);
    label.m_ptAnchor[i] = point;
    label.m_nEndPoint[i] = face;
    auto* element = box ? dynamic_cast<CDev*>(box->m_pOwner) : nullptr;
    label.m_pEnd[i] = element;
    // A missing box or one whose owner is no CDev gets the slot count itself, which fails the test
    // below and leads to kNoSlot.
    const int slot = box && element ? box->GetSlot() : CBoxOwner::kBoxSlots;
    if (slot < CBoxOwner::kBoxSlots) {
        label.m_nEndBox[i] = slot > kSlotsBeforeGap ? slot + 1 : slot;
        return;
    }
    label.m_nEndBox[i] = kNoSlot;
    const int kind = box ? box->GetPartTag() : kPlainKind;
    if (kind != kPlainKind)
        label.m_nOpaque |= static_cast<std::uint32_t>(kind) << (8 * (end + 1));
}

void CMeasureMode::MakeDistanceLabel()
{
    CPavinDoc& doc = Doc();
    CEditState& state = State();
    // Taken before the label joins the document, so undoing leads back to the state without it.
    doc.GetUndoManager().Snapshot(undo_code::kNewDistance, true, false);
    auto owned = std::make_unique<CLabelEx>(CLabel::kindDist, label_styles::Read(CLabel::kindDist));
    CLabelEx& label = *owned;
    label.m_owner = &doc;
    // Keeps the style's opaque byte and clears the higher bytes that SetEnd adds to.
    label.m_nOpaque &= 0xFFu;
    SetEnd(label, 0, state.m_ptMeasure1, state.m_pMeasureBox1, state.m_nMeasureFace1);
    SetEnd(label, 1, state.m_ptMeasure2, state.m_pMeasureBox2, state.m_nMeasureFace2);
    // Only the pointer moves into the list; the label object stays where it is, so the reference
    // remains usable.
    doc.GetLabels().push_back(std::move(owned));
    if (Context().EditLabel(label, 1) == 1) {
        doc.GetUndoManager().Commit(undo_code::kNewDistance);
        doc.SetModifiedFlag(true);
    } else {
        // Cancelled: the new label goes again (unless the dialog took it).
        auto& labels = doc.GetLabels();
        // Searches by address, so nothing is removed if the label has already left the list.
        labels.erase(std::remove_if(labels.begin(), labels.end(),
                                    [&label](const auto& owned) { return owned.get() == &label; }),
                     labels.end());
    }
    state.m_nSavedMode = edit_mode::kSelect;
    doc.SetEditMode(state.m_nSavedMode);
    ClearTapOffFlagsForMode(doc);
    state.m_nDragState = 0;
    Context().SetModeCursor(edit_mode::kSelect);
    Context().ShowModePrompt(edit_mode::kSelect);
    Context().Redraw();
}

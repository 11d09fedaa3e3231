/*
 * Handles clicks while the start of the current run is being placed. Each click is turned into an
 * axis direction seen from the document's focus, and that direction, the allowed set and the Ctrl
 * key decide between pointing the marker, moving the start and turning the orientation. Whenever
 * the marker changes, the run's ends are placed again from it before the redraw.
 */
#include "view/CRunStartMode.h"

#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/EditUndoCodes.h"

namespace {

// Orientations form the ring 16, 32, 64, 128 and back to 16. A value outside the ring enters it at
// 16, whichever way the turn goes.
int NextOrientation(int orientation, bool forward)
{
    switch (orientation) {
    case 16: return forward ? 32 : 128;
    case 32: return forward ? 64 : 16;
    case 64: return forward ? 128 : 32;
    case 128: return forward ? 16 : 64;
    default: return 16;
    }
}

// Directions are bit values tested against a mask: direction 4 passes a mask of 59 only if bit 4
// is set, and since 59 is 63 - 4, it fails. Zero and negative results of the axis search are
// refused before the cast.
bool IsAllowed(int direction, std::uint32_t allowed)
{
    return direction > 0 && (static_cast<std::uint32_t>(direction) & allowed) != 0;
}

} // namespace

void CRunStartMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    CRun* run = doc.GetCurrentRun();
    CDev* marker = run ? run->GetStartMarker() : nullptr;
    int distance = -1;
    const int direction = doc.GetScene().AxisToward(doc.GetFocus(), event.point, &distance);
    if (direction <= 0 || !marker) {
        Context().Beep();
        return;
    }
    if ((event.flags & MK_CONTROL) != 0) {
        MoveStart(direction, distance);
        return;
    }
    if (IsAllowed(direction, doc.GetAllowedDirections())) {
        marker->SetStartFrame(marker->GetPosition(), PortFromDirection(direction), marker->GetOrientation());
        // Removes just the chosen direction's bit from the six, so a second click the same way is
        // no longer allowed and turns the orientation instead.
        doc.SetAllowedDirections(63u - static_cast<std::uint32_t>(direction));
        doc.PlaceRunEnds(*run);
        Context().Redraw();
        return;
    }
    TurnOrientation(*run, true);
}

void CRunStartMode::MoveStart(int direction, int distance)
{
    const std::optional<std::int64_t> typed = AskDistance(distance);
    if (!typed)
        return;
    // The range is checked on the typed value: rounding first would turn a
    // small negative value into an accepted one.
    std::int64_t value = *typed;
    if (value < 0 || value > kMaxDistance) {
        Context().Beep();
        return;
    }
    // Rounds up to a multiple of 4, so 10 becomes 12. The upper limit is itself a multiple of 4,
    // so rounding cannot push an accepted value past it.
    if (const std::int64_t rest = value % 4; rest != 0)
        value += 4 - rest;
    CPavinDoc& doc = Doc();
    // The snapshot waits until the value is accepted, so a cancelled or refused entry leaves no
    // undo step.
    doc.GetUndoManager().Snapshot(undo_code::kMoveRun, false, true);
    doc.SetFocus(doc.GetFocus() + DirectionVector(direction, static_cast<double>(value)));
    CRun* run = doc.GetCurrentRun();
    if (CDev* marker = run ? run->GetStartMarker() : nullptr) {
        marker->SetStartFrame(doc.GetFocus(), marker->GetEntryPort(), marker->GetOrientation());
        doc.PlaceRunEnds(*run);
    }
    doc.SetModifiedFlag(true);
    Context().Redraw();
}

void CRunStartMode::OnRButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    CRun* run = doc.GetCurrentRun();
    if (!run || !run->GetStartMarker()) {
        Context().CancelMode();
        return;
    }
    const int direction = doc.GetScene().AxisToward(doc.GetFocus(), event.point);
    // The right button beeps at an allowed direction, which only the left button can choose.
    if (IsAllowed(direction, doc.GetAllowedDirections())) {
        Context().Beep();
        return;
    }
    TurnOrientation(*run, false);
}

void CRunStartMode::TurnOrientation(CRun& run, bool forward)
{
    run.m_nOrientation = NextOrientation(run.m_nOrientation, forward);
    if (CDev* marker = run.GetStartMarker())
        marker->SetStartFrame(marker->GetPosition(), marker->GetEntryPort(), run.m_nOrientation);
    Doc().PlaceRunEnds(run);
    Context().Redraw();
}

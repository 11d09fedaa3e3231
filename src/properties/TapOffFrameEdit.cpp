/*
 * Changes the selected tap-off unit to the frame of the last choice by trial: the old frame is
 * copied, the new one set, and the unit placed and fitted. If that fails, the old frame is put
 * back and the unit placed again.
 */
#include "properties/TapOffFrameEdit.h"

#include "services/CLanguageUi.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CTapOffRemovalReport.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffFit.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"

using namespace tapoff;

namespace {

struct CUnitFrame {
    std::wstring ref;
    CTapOffDims dims;
    std::wstring mtpf;
};

CUnitFrame FrameOf(const CDev& unit) { return {unit.m_strRef, GetDims(unit), Mtpf(unit)}; }

// The qualified SetProp call bypasses any override in CDev and sets the stored property directly.
void GiveFrame(CDev& unit, const CUnitFrame& frame)
{
    unit.SetUnitRef(frame.ref);
    SetDims(unit, frame.dims);
    unit.CObjWithProp::SetProp(std::wstring(kMtpf), frame.mtpf);
}

bool EditUnit(CDev& unit)
{
    const CTapOffRow& choice = CTapOffState::Get().LastTapOffChoice;
    const CUnitFrame before = FrameOf(unit);
    // Runs before the frame changes, here and in the undo below, so it still sees the reference
    // the unit had until then.
    UpdateTapOffBomLines(&unit, 0);
    GiveFrame(unit, {choice.m_strRef, choice.GetDims(), choice.m_strType});
    const int placed = PlaceTapOffUnit(&unit, 0);
    if (placed == -1)
        return false; // the unit had no carrying joint any more: it is gone
    // Any other placing result counts as refusal 1, which is undone without a message because only
    // values above 10 are message numbers.
    const int fit = placed == 1 ? FitTapOffUnit(&unit, kFitAdjust) : 1;
    if (placed == 1 && fit == 0)
        return true;
    UpdateTapOffBomLines(&unit, 0);
    GiveFrame(unit, before);
    PlaceTapOffUnit(&unit, 0);
    if (fit > 10)
        theLanguageUi.MessageBoxId(static_cast<UINT>(fit), MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

bool ApplyFrameToSelectedUnit()
{
    CTapOffRemovalReport report;
    CDev* selected = CDevSelection::Element();
    if (!IsUnit(selected))
        return false;
    if (EditUnit(*selected))
        return true;
    CDevSelection::Clear();
    return false;
}

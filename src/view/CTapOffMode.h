#pragma once
// Tap-off units (mode 15): with a class chosen in the tap-off selection
// dialog, a click on a plug position of the current run places a new unit
// (undo step "TN"); a selected unit dragged off its box (from the select
// mode) is moved where it is released, or copied with Ctrl held (undo steps
// "TM", "TC"). Releasing a drag always leaves the mode.

#include "view/CEditMode.h"

class CTapOffMode : public CEditMode {
public:
    // The tap-off command: it opens the selection dialog, or leaves the mode.
    static constexpr UINT kTapOffCommand = 33030;

    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void Cancel() override;

    // The cursor while a unit is dragged: copy with Ctrl, else move.
    void OnControlKey(bool down);

private:
    bool Dragging() { return State().m_nTapOffClass < 0; }
    bool DropUnit(bool copy);
};

#pragma once
// Placing the start of a run not yet started (mode 10): a click toward an
// allowed direction points the start marker that way, any other click turns
// the run's orientation a step forward (the right button a step back);
// Ctrl and a click moves the start by a typed distance toward the mouse,
// rounded up to a multiple of 4 units.

#include "view/CEditMode.h"

class CRun;

class CRunStartMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnRButtonDown(const CEditEvent& event) override;

    // The largest distance a start moves by at once.
    static constexpr std::int64_t kMaxDistance = 100000;

private:
    void MoveStart(int direction, int distance);
    void TurnOrientation(CRun& run, bool forward);
};

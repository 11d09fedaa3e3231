#pragma once
// Measure (mode 14): the mouse snaps to points of the elements; a click keeps
// the first point, a second click on another point makes a distance label
// between the two (undo step "3N", kept when its dialog confirms it) and
// returns to the select mode.

#include "view/CEditMode.h"

class CLabelEx;

class CMeasureMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;

    // What the mouse lies on, for modes 14 and 15: the pick class asked of
    // the scene (1 for measuring, 10 + the class for tap-off units).
    static void Track(CEditContext& context, const CEditEvent& event, int pickClass);

    // Sets end i of a distance label from a measured point and its box.
    static void SetEnd(CLabelEx& label, int end, const C3DPoint& point, CBox* box, int face);

private:
    void MakeDistanceLabel();
};

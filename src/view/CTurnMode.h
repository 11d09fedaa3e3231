#pragma once
// Turn mode (3): a click toward an allowed direction turns the head of the
// current run (the pending elbow lying straight, or a branch); a click on
// another element makes it the head; the right button inserts an elbow
// lying straight at the element under the point.
//
// The inserted elbow is the document's pending temporary element: it takes
// no undo step of its own (the next extension keeps it under its step, a
// head change or another right click removes it).

#include "view/CEditMode.h"

class CTurnMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnRButtonDown(const CEditEvent& event) override;
};

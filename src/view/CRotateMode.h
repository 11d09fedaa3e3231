#pragma once
// Rotate (mode 13): a press on the drawing picks the pivot, and dragging
// turns the scene about it, one degree per pixel, the pivot staying where it
// is on the screen. The drag is one undo step ("ZR").

#include "view/CEditMode.h"

class CRotateMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void Cancel() override;
};

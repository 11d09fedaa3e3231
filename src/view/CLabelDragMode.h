#pragma once
// Dragging a label (mode 11, entered from the select mode): its outline
// follows the mouse, and the release moves the label, in drawing units or,
// for labels placed on the window, in 2000ths of the client size. The mode
// then returns to the one it came from.

#include "view/CEditMode.h"

class CLabelDragMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void Cancel() override;

private:
    // The dragged label while the document still holds it.
    CLabel* Label();
    void EraseOutline();
    void End();
};

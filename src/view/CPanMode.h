#pragma once
// Pan (modes 8 and 9): waiting in 8, a press grabs the drawing and the view
// follows the mouse in 9 until the button goes up; the drag is one undo step
// ("ZP", merged with the drags before it).

#include "view/CEditMode.h"

class CPanMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void Cancel() override;
};

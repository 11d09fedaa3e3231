#pragma once

#include <wx/scrolwin.h>

// The window a form filling a child frame lives in: it scrolls the form
// when the form is larger than the frame. The form itself brings a control
// into view when the control takes the focus from the keyboard; a control
// pressed with the mouse stays where it is pressed, so the press and the
// release both land on it.
class CWxFormViewport : public wxScrolledWindow {
public:
    explicit CWxFormViewport(wxWindow* frame);

    // The viewport holding window's form, or null.
    static CWxFormViewport* Holding(wxWindow* window);
    // The wheel over control scrolls the form, unless the control has more
    // rows than it shows and scrolls them itself.
    void TakeWheelFrom(wxWindow* control);
    // Scrolls the form so that a window on it shows whole, as little as
    // that takes (its top first when it is taller than the view).
    void ShowWhole(wxWindow* window);

protected:
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

private:
    static bool ScrollsItself(wxWindow* control);
};

#pragma once
// A view with edit modes (the design view): Esc, wherever it is pressed
// while the view is active, cancels the tool in use.

class CEditModeView {
public:
    virtual void CancelMode() = 0;

protected:
    ~CEditModeView() = default;
};

#pragma once
// Makes the controls of a dialog template inside a window that already
// exists (a dialog, a property page, a form view): one framework object per
// control, of the class that fits its window class (CButton, CEdit, ...;
// CWnd for the program's own classes), owned by the window.

#include "platform/framework/CDialogSpec.h"

#include <memory>
#include <string>

class CWnd;

class CDialogBuilder {
public:
    // The framework object for a control of this class.
    static std::unique_ptr<CWnd> MakeControlObject(const std::wstring& className);
    // Creates every item of spec in window; rectangles through the host's
    // dialog units of window (made by CHost::CreateDialogPeer). Returns false
    // when a control could not be made.
    static bool CreateControls(CWnd& window, const CDialogSpec& spec);
};

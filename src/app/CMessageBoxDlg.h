#pragma once
// The program's own message and input box (dialog 277): the message, the
// caption, the input text (empty for a message box) and the message-box
// type (buttons in the low 4 bits, the icon in bits 4 to 7, MB_DEFBUTTON2).
//
// What its initialisation and its OK button do is computed here from the
// sizes of the dialog as created, so that any host can run it: the host
// creates the dialog from template 277, asks InitDialog for the buttons,
// icon, default button and new sizes, and ends the dialog with OnOK (the OK
// button or Enter on OK), IDYES, IDNO or IDCANCEL (Escape).

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

class CMessageBoxDlg {
public:
    static constexpr UINT IDD = 277;
    static constexpr int IDC_MESSAGE = 1326;
    static constexpr int IDC_ICON = 1459;
    static constexpr int IDC_EDIT = 1485;

    // The system icons.
    static constexpr int IDI_HAND = 32513;
    static constexpr int IDI_QUESTION = 32514;
    static constexpr int IDI_EXCLAMATION = 32515;
    static constexpr int IDI_ASTERISK = 32516;

    // Sizes in pixels of the dialog as created: its client size and its
    // controls' rectangles.
    struct CLayout {
        CSize dialog;
        CRect ok, yes, no, cancel, message, edit;
        friend bool operator==(const CLayout&, const CLayout&) = default;
    };

    // What the initialisation sets up.
    struct CSetup {
        bool okShown = false;
        bool yesShown = false;
        bool noShown = false;
        bool cancelShown = false;
        bool editShown = false;
        int defaultButton = 1; // the button Enter presses
        int focus = 0;         // the control given the focus, 0 when the dialog chooses
        bool result = true;    // what the initialisation returns (FALSE when it set the focus)
        int icon = IDI_EXCLAMATION;
        CLayout layout;        // the new sizes
    };

    CMessageBoxDlg(std::wstring text, std::wstring caption, std::wstring edit, UINT type);

    // The message's lines (they end at line feeds), for measuring.
    std::vector<std::wstring> MessageLines() const;
    // The initialisation, given the dialog as created and the measured
    // message (the widest line's width and the sum of the line heights). An
    // input text of one blank becomes empty here.
    CSetup InitDialog(const CLayout& created, CSize textExtent);
    // The OK button: keeps the edit's text; IDOK when OK is shown, else IDYES.
    int OnOK(const std::wstring& editText, bool okShown);

    std::wstring m_strText;
    std::wstring m_strCaption;
    std::wstring m_strEdit;
    UINT m_nType;
};

#pragma once
// Dialog 277 on the screen: the window of a CMessageBoxDlg. It shows the
// message, caption, buttons, icon and input field that the message box's
// initialisation chooses, laid out from the sizes of the dialog as created,
// and ends with the button pressed.

#include "app/CMessageBoxDlg.h"
#include "platform/framework/CDialog.h"

class CMessageBoxWnd : public CDialog {
public:
    explicit CMessageBoxWnd(CMessageBoxDlg& box);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CRect ItemRect(int id) const;
    void PlaceItem(int id, const CRect& rect, bool shown);
    // The widest line of the message and the sum of the line heights.
    CSize MeasureMessage();

    CMessageBoxDlg& m_box;
};

#pragma once
// A spin (up-down) button. With UDS_SETBUDDYINT a click starts from the
// number typed into the buddy (clamped into the range; other text leaves the
// position). A click on an arrow asks the parent first
// (UDN_DELTAPOS, which may refuse the step), then moves the position within
// the range (wrapping with UDS_WRAP), writes it into the buddy window with
// UDS_SETBUDDYINT, and sends the parent WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) with SB_THUMBPOSITION. The hosts call Step for each click.

#include "platform/framework/CRangeCtrl.h"

#include <string>

class CSpinButtonCtrl : public CRangeCtrl {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // Also writes the position into the buddy with UDS_SETBUDDYINT.
    int SetPos(int pos) override;
    CWnd* SetBuddy(CWnd* buddy); // returns the previous buddy
    CWnd* GetBuddy() const { return m_buddy.Get(); }

    // One click on an arrow: +1 up (towards upper), -1 down.
    void Step(int delta);

private:
    static bool ReadBuddyInt(const std::wstring& text, int& value);

    CWndRef m_buddy;
};

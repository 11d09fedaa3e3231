#include "platform/framework/CSpinButtonCtrl.h"

#include "platform/framework/ControlNotify.h"
#include "platform/framework/ControlPeers.h"

#include <algorithm>

bool CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"msctls_updown32", L"", style, rect, parent, id);
}

int CSpinButtonCtrl::SetPos(int pos)
{
    const int previous = CRangeCtrl::SetPos(pos);
    if ((GetStyle() & UDS_SETBUDDYINT) && GetBuddy() && RangePeer())
        GetBuddy()->SetWindowText(std::to_wstring(RangePeer()->GetPos()));
    return previous;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    CWnd* previous = m_buddy.Get();
    m_buddy = buddy ? buddy->GetRef() : CWndRef();
    return previous;
}

void CSpinButtonCtrl::Step(int delta)
{
    IRangePeer* range = RangePeer();
    if (!range || delta == 0)
        return;
    int lower = 0;
    int upper = 0;
    range->GetRange(lower, upper);
    // The arrow pointing up moves towards the upper bound, even when it is
    // the smaller number.
    const int direction = upper >= lower ? delta : -delta;
    NMUPDOWN change;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = range->GetPos();
    change.iDelta = direction;
    const CWndRef self = GetRef();
    if (AfxSendNotify(*this, change.hdr) != 0 || !self.Get() || !HasWindow())
        return;
    const int low = std::min(lower, upper);
    const int high = std::max(lower, upper);
    int pos = change.iPos + change.iDelta;
    if (pos < low || pos > high) {
        if (!(GetStyle() & UDS_WRAP))
            pos = std::clamp(pos, low, high);
        else
            pos = pos < low ? high : low;
    }
    SetPos(pos);
    if (CWnd* parent = GetParent())
        parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)), reinterpret_cast<LPARAM>(this));
}

/*
 * Moves a position by steps and keeps a buddy window's text in line with it. Step takes the number
 * typed in the buddy, asks through UDN_DELTAPOS, limits or wraps the result, stores it with SetPos
 * and then tells the parent with a scroll message.
 */
#include "platform/framework/CSpinButtonCtrl.h"

#include "platform/framework/ControlNotify.h"
#include "platform/framework/ControlPeers.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <limits>

bool CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"msctls_updown32", L"", style, rect, parent, id);
}

int CSpinButtonCtrl::SetPos(int pos)
{
    const int previous = CRangeCtrl::SetPos(pos);
    // Reads the position back from the peer, so the buddy shows the value after clamping.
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
    const int low = std::min(lower, upper);
    const int high = std::max(lower, upper);
    // A number typed into the buddy is where the step starts from.
    if ((GetStyle() & UDS_SETBUDDYINT) && GetBuddy()) {
        // Text that is no number leaves the position alone; 250 typed in a range of 0..100 starts
        // from 100.
        int typed = 0;
        if (ReadBuddyInt(GetBuddy()->GetWindowText(), typed))
            range->SetPos(std::clamp(typed, low, high));
    }
    // The arrow pointing up moves towards the upper bound, even when it is
    // the smaller number.
    const int direction = upper >= lower ? delta : -delta;
    NMUPDOWN change;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = range->GetPos();
    change.iDelta = direction;
    // The handler may destroy this control, so the reference is checked before any member is used
    // again. A nonzero answer refuses the step.
    const CWndRef self = GetRef();
    if (AfxSendNotify(*this, change.hdr) != 0 || !self.Get() || !HasWindow())
        return;
    // Uses the delta from the notification, which the handler may have changed.
    int pos = change.iPos + change.iDelta;
    if (pos < low || pos > high) {
        if (!(GetStyle() & UDS_WRAP))
            pos = std::clamp(pos, low, high);
        else
            pos = pos < low ? high : low;
    }
    SetPos(pos);
    // The last parameter carries the CWnd pointer, not a window handle.
    if (CWnd* parent = GetParent())
        parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)),
                            reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
}

bool CSpinButtonCtrl::ReadBuddyInt(const std::wstring& text, int& value)
{
    // Blanks around an optional sign and digits; anything else, or a number
    // out of the int range, is not a number.
    std::size_t used = 0;
    // "12 " is accepted and "12a" is not; on failure value stays untouched.
    const long parsed = qlm::ParseLongPrefix(text, &used);
    if (used == 0 || text.find_first_not_of(L" \t", used) != std::wstring::npos)
        return false;
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

#include "platform/framework/CProgressCtrl.h"

#include "platform/framework/ControlPeers.h"

#include <algorithm>

bool CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"msctls_progress32", L"", style, rect, parent, id);
}

void CProgressCtrl::SetRange(int lower, int upper)
{
    if (IRangePeer* range = RangePeer())
        range->SetRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = upper = 0;
    if (IRangePeer* range = RangePeer())
        range->GetRange(lower, upper);
}

int CProgressCtrl::SetPos(int pos)
{
    IRangePeer* range = RangePeer();
    if (!range)
        return 0;
    const int previous = range->GetPos();
    int lower = 0;
    int upper = 0;
    range->GetRange(lower, upper);
    range->SetPos(std::clamp(pos, std::min(lower, upper), std::max(lower, upper)));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    IRangePeer* range = RangePeer();
    return range ? range->GetPos() : 0;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step)
{
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int CProgressCtrl::StepIt()
{
    int lower = 0;
    int upper = 0;
    GetRange(lower, upper);
    int pos = GetPos() + m_nStep;
    if (pos > upper)
        pos = lower + (pos - upper); // the bar starts over, as the system's does
    return SetPos(pos);
}

/*
 * Drives a progress bar on top of the range and position kept by CRangeCtrl, adding a step size
 * held here.
 */
#include "platform/framework/CProgressCtrl.h"

bool CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"msctls_progress32", L"", style, rect, parent, id);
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
    // With range 0..100, position 95 and step 10, the sum 105 becomes 5.
    if (pos > upper)
        pos = lower + (pos - upper); // the bar starts over, as the system's does
    return SetPos(pos);
}

/*
 * Forwards a scroll bar's range, page and position to its peer, which holds them. SetScrollPos
 * limits a position by GetScrollLimit, which in turn depends on the range and page, so those
 * should be set first. The redraw arguments are ignored.
 */
#include "platform/framework/CScrollBar.h"

#include "platform/framework/ControlPeers.h"

#include <algorithm>

bool CScrollBar::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"ScrollBar", L"", style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const
{
    IRangePeer* range = RangePeer();
    return range ? range->GetPos() : 0;
}

int CScrollBar::SetScrollPos(int pos, bool)
{
    IRangePeer* range = RangePeer();
    if (!range)
        return 0;
    const int previous = range->GetPos();
    int minimum = 0;
    int maximum = 0;
    range->GetRange(minimum, maximum);
    // With range 0..99 and page 10, position 95 becomes 90. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    range->SetPos(std::clamp(pos, minimum, std::max(minimum, GetScrollLimit())));
    return previous;
}

void CScrollBar::GetScrollRange(int* minimum, int* maximum) const
{
    int lo = 0;
    int hi = 0;
    if (IRangePeer* range = RangePeer())
        range->GetRange(lo, hi);
    if (minimum)
        *minimum = lo;
    if (maximum)
        *maximum = hi;
}

void CScrollBar::SetScrollRange(int minimum, int maximum, bool)
{
    if (IRangePeer* range = RangePeer())
        range->SetRange(minimum, maximum);
}

int CScrollBar::GetScrollPage() const
{
    IRangePeer* range = RangePeer();
    return range ? range->GetPage() : 0;
}

void CScrollBar::SetScrollPage(int page)
{
    if (IRangePeer* range = RangePeer())
        range->SetPage(page);
}

int CScrollBar::GetScrollLimit() const
{
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(&minimum, &maximum);
    const int page = GetScrollPage();
    // A page larger than the range leaves the minimum as the limit: 0..5 with page 10 gives -4,
    // raised to 0.
    return page > 0 ? std::max(minimum, maximum - page + 1) : maximum;
}

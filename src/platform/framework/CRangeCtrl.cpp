/*
 * Passes range and position through to the control's peer, which holds the values; without a peer,
 * setters do nothing and getters give 0.
 */
#include "platform/framework/CRangeCtrl.h"

#include "platform/framework/ControlPeers.h"

#include <algorithm>

void CRangeCtrl::SetRange(int lower, int upper)
{
    if (IRangePeer* range = RangePeer())
        range->SetRange(lower, upper);
}

void CRangeCtrl::GetRange(int& lower, int& upper) const
{
    lower = upper = 0;
    if (IRangePeer* range = RangePeer())
        range->GetRange(lower, upper);
}

int CRangeCtrl::SetPos(int pos)
{
    IRangePeer* range = RangePeer();
    if (!range)
        return 0;
    const int previous = range->GetPos();
    int lower = 0;
    int upper = 0;
    range->GetRange(lower, upper);
    // The bounds may be given in reverse, and std::clamp needs them in order: with range 100..0,
    // position 120 becomes 100.
    range->SetPos(std::clamp(pos, std::min(lower, upper), std::max(lower, upper)));
    return previous;
}

int CRangeCtrl::GetPos() const
{
    IRangePeer* range = RangePeer();
    return range ? range->GetPos() : 0;
}

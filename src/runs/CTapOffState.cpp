/*
 * Keeps one state object, built on first use and overwritten in place by Reset, so references from
 * Get stay valid.
 */
#include "runs/CTapOffState.h"

CTapOffState& CTapOffState::Get()
{
    static CTapOffState state;
    return state;
}

void CTapOffState::Reset() { Get() = CTapOffState(); }

int CTapOffState::TakeRemovedUnits()
{
    const int removed = m_nRemovedUnits;
    m_nRemovedUnits = 0;
    return removed;
}

// The scroll bars of a window and the scrolling of its client area: the part
// of CWnd that keeps a bar's range and position with the window's peer.
#include "platform/framework/CWnd.h"

#include <algorithm>

namespace {

// Every value other than SB_VERT gives the horizontal style, so callers must rule out other bars
// first.
DWORD StyleOfBar(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

} // namespace

// Reads the peer's whole state, changes range and position and writes it back, so the bar's other
// settings survive.
void CWnd::SetScrollRange(int bar, int minimum, int maximum, bool redraw)
{
    if (!m_pPeer || (bar != SB_HORZ && bar != SB_VERT))
        return;
    CWndPeer::CScrollBarState state = m_pPeer->GetScrollBar(bar);
    state.minimum = minimum;
    state.maximum = maximum;
    // std::clamp needs a high bound not below the low one; an inverted range such as 10 to 5
    // therefore puts the position at 10.
    state.pos = std::clamp(state.pos, minimum, std::max(minimum, maximum));
    m_pPeer->SetScrollBar(bar, state, redraw);
    // The window's style bit follows whether the new state shows the bar.
    if (state.Shown())
        ModifyStyle(0, StyleOfBar(bar));
    else
        ModifyStyle(StyleOfBar(bar), 0);
}

void CWnd::GetScrollRange(int bar, int* minimum, int* maximum) const
{
    const CWndPeer::CScrollBarState state = m_pPeer ? m_pPeer->GetScrollBar(bar) : CWndPeer::CScrollBarState();
    if (minimum)
        *minimum = state.minimum;
    if (maximum)
        *maximum = state.maximum;
}

// Returns the position before the change; 0 also stands for no peer or another bar.
int CWnd::SetScrollPos(int bar, int pos, bool redraw)
{
    if (!m_pPeer || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    CWndPeer::CScrollBarState state = m_pPeer->GetScrollBar(bar);
    const int previous = state.pos;
    // With a range of 0 to 100, a pos of 130 is stored as 100.
    state.pos = std::clamp(pos, state.minimum, std::max(state.minimum, state.maximum));
    m_pPeer->SetScrollBar(bar, state, redraw);
    return previous;
}

int CWnd::GetScrollPos(int bar) const
{
    return m_pPeer ? m_pPeer->GetScrollBar(bar).pos : 0;
}

void CWnd::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    if (m_pPeer)
        m_pPeer->ScrollWindow(dx, dy, scrollRect, clipRect);
}

/*
 * Keeps maximised child windows fitted to the client area and remembers the child last activated.
 */
#include "platform/headless/CHeadlessMDIClient.h"

#include "platform/framework/CWnd.h"

void CHeadlessMDIClient::SetRect(const CRect& rect)
{
    CHeadlessWindow::SetRect(rect);
    // Children sit in client coordinates, so each one starts at (0, 0) and takes only the size of
    // the new rectangle.
    for (CWnd* child : Wnd().GetChildren())
        if (child->GetPeer() && child->GetPeer()->IsMaximized())
            child->MoveWindow(CRect(CPoint(0, 0), rect.Size()), true);
}

void CHeadlessMDIClient::ActivateChild(CWnd& child)
{
    m_shown = child.GetRef();
}

void CHeadlessMDIClient::MaximizeChild(CWnd& child)
{
    // Without a peer there is nothing to maximise, and the child is not moved.
    if (!child.GetPeer())
        return;
    child.GetPeer()->Maximize();
    child.MoveWindow(CRect(CPoint(0, 0), GetClientSize()), true);
}

void CHeadlessMDIClient::RestoreChild(CWnd& child)
{
    if (child.GetPeer())
        child.GetPeer()->Restore();
}

bool CHeadlessMDIClient::IsChildMaximized(const CWnd& child) const
{
    return child.GetPeer() && child.GetPeer()->IsMaximized();
}

/*
 * Attaches a drawing context to a window's surface for painting; without a window, peer or surface
 * it stays unattached.
 */
#include "platform/framework/CPaintDC.h"

#include "platform/framework/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd)
{
    if (!wnd || !wnd->GetPeer())
        return;
    wnd->GetClientRect(&m_rcPaint);
    if (CWindowSurface* surface = wnd->GetPeer()->GetSurface())
        CreateForWindow(*surface, CWindowSurface::Use::Paint, wnd);
}

CPaintDC::~CPaintDC()
{
    DeleteDC();
}

/*
 * Draws on a window's client area, staying without a device when the window, peer or surface is
 * absent.
 */
#include "platform/framework/CClientDC.h"

#include "platform/framework/CWnd.h"

CClientDC::CClientDC(CWnd* wnd)
{
    if (!wnd || !wnd->GetPeer())
        return;
    if (CWindowSurface* surface = wnd->GetPeer()->GetSurface())
        CreateForWindow(*surface, CWindowSurface::Use::Client, wnd);
}

CClientDC::~CClientDC()
{
    DeleteDC();
}

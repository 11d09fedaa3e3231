#include "platform/wx/CWxCanvasPeer.h"

CWxCanvasPeer::CWxCanvasPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool topLevel)
    : CWxWindowPeer(host, wnd, window)
{
    ForwardInput(window);
    ForwardFocus(window);
    if (topLevel)
        ForwardCharHook();
}

#pragma once
// A window the program draws itself: a plain wx window for a child, a frame
// for a top-level window. Mouse, keyboard, size, focus and paint events
// become the window's messages.

#include "platform/wx/CWxWindowPeer.h"

class CWxCanvasPeer : public CWxWindowPeer {
public:
    CWxCanvasPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool topLevel);
};

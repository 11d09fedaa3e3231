#pragma once
// A window the program draws itself: a plain wx window for a child, a frame
// for a top-level window. Mouse, keyboard, size, focus and paint events
// become the window's messages. A child made with scroll bars shows the
// window's own bars (their range and position come from the program) and
// reports the user's actions on them as WM_HSCROLL and WM_VSCROLL.

#include "platform/wx/CWxWindowPeer.h"

class CWxCanvasPeer : public CWxWindowPeer {
public:
    CWxCanvasPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool topLevel);

protected:
    void ScrollBarChanged(int bar, bool redraw) override;

private:
    void ForwardScrolling(wxWindow* window);
};

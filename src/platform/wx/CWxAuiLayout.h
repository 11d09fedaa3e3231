#pragma once
// The AUI manager of a frame, whose layouts can be held: while the frame
// does not redraw (CWnd::SetRedraw(false), as when it is being built or its
// bars change together), every change of the bars asks for a layout and
// the frame is laid out once when the hold ends.

#include <wx/aui/framemanager.h>

class CWxAuiLayout : public wxAuiManager {
public:
    // Lays the frame out now, or once the hold ends.
    void Relayout();
    void Hold() { m_bHeld = true; }
    // Ends the hold; the layout asked for meanwhile is done now.
    void Release();
    bool IsHeld() const { return m_bHeld; }

private:
    bool m_bHeld = false;
    bool m_bPending = false;
};

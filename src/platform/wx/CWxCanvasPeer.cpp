#include "platform/wx/CWxCanvasPeer.h"

#include "platform/framework/CWnd.h"
#include "platform/wx/CWxHost.h"

#include <glib-object.h>

#include <wx/event.h>

namespace {

// GTK shows a scrolled window's bars only while the pointer moves over it
// (overlay scrolling): a grid's bar is kept on the screen, beside its rows,
// so that a user sees there is more to scroll.
void KeepScrollBarsShown(wxWindow& window)
{
    auto* widget = static_cast<gpointer>(window.GetHandle());
    if (widget && G_IS_OBJECT(widget) &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(widget), "overlay-scrolling"))
        g_object_set(widget, "overlay-scrolling", FALSE, nullptr);
}

} // namespace

CWxCanvasPeer::CWxCanvasPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool topLevel)
    : CWxWindowPeer(host, wnd, window)
{
    ForwardInput(window);
    ForwardFocus(window);
    if (topLevel) {
        ForwardCharHook();
        // The buttons of a tool bar inside a floating frame report to it.
        On(window, wxEVT_MENU, [this](wxCommandEvent& event) {
            const UINT id = Host().CommandIds().ToProgram(event.GetId());
            if (id == 0) {
                event.Skip();
                return;
            }
            Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    if (!topLevel && window->HasFlag(wxHSCROLL | wxVSCROLL)) {
        ForwardScrolling(window);
        KeepScrollBarsShown(*window);
    }
}

void CWxCanvasPeer::ScrollBarChanged(int bar, bool redraw)
{
    wxWindow* window = GetWxWindow();
    if (!window || !window->HasFlag(bar == SB_VERT ? wxVSCROLL : wxHSCROLL))
        return;
    // One unit a position; the bar hides when its range is empty.
    const CScrollBarState& state = GetScrollBar(bar);
    const int range = state.Shown() ? state.maximum - state.minimum + 1 : 0;
    window->SetScrollbar(bar == SB_VERT ? wxVERTICAL : wxHORIZONTAL, state.pos - state.minimum, 1, range, redraw);
}

void CWxCanvasPeer::ForwardScrolling(wxWindow* window)
{
    struct Code {
        wxEventType type;
        UINT code;
    };
    const Code codes[] = {
        {wxEVT_SCROLLWIN_LINEUP, SB_LINEUP},          {wxEVT_SCROLLWIN_LINEDOWN, SB_LINEDOWN},
        {wxEVT_SCROLLWIN_PAGEUP, SB_PAGEUP},          {wxEVT_SCROLLWIN_PAGEDOWN, SB_PAGEDOWN},
        {wxEVT_SCROLLWIN_THUMBTRACK, SB_THUMBTRACK},  {wxEVT_SCROLLWIN_THUMBRELEASE, SB_THUMBPOSITION},
        {wxEVT_SCROLLWIN_TOP, SB_TOP},                {wxEVT_SCROLLWIN_BOTTOM, SB_BOTTOM},
    };
    for (const Code& c : codes) {
        const UINT code = c.code;
        On(window, wxEventTypeTag<wxScrollWinEvent>(c.type), [this, code](wxScrollWinEvent& event) {
            const int bar = event.GetOrientation() == wxVERTICAL ? SB_VERT : SB_HORZ;
            const int pos = GetScrollBar(bar).minimum + event.GetPosition();
            const CWndRef self = Wnd().GetRef();
            Wnd().SendMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                              MAKEWPARAM(code, static_cast<UINT>(pos & 0xFFFF)));
            // The bar shows where the program put it, not where the toolkit
            // moved it.
            if (self.Get() && Wnd().GetPeer() == this)
                ScrollBarChanged(bar, true);
        });
    }
}

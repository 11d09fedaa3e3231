#include "platform/wx/CWxWindowPeer.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/CWxFontCache.h"
#include "platform/wx/CWxFormViewport.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxKeys.h"
#include "platform/wx/CWxWindowSurface.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

// Keys that belong to the menu bar, as system keys: Alt with a letter opens
// a menu by its mnemonic, F10 the bar itself. A window that takes them as
// its own keys would keep the toolkit from opening the menu.
bool IsMenuKey(const wxKeyEvent& event)
{
    return (event.AltDown() && !event.ControlDown()) || event.GetKeyCode() == WXK_F10;
}

UINT MouseFlags(const wxMouseState& state)
{
    UINT flags = 0;
    if (state.LeftIsDown())
        flags |= MK_LBUTTON;
    if (state.RightIsDown())
        flags |= MK_RBUTTON;
    if (state.MiddleIsDown())
        flags |= MK_MBUTTON;
    if (state.ShiftDown())
        flags |= MK_SHIFT;
    if (state.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}

wxTopLevelWindow* TopLevel(wxWindow* window)
{
    return dynamic_cast<wxTopLevelWindow*>(window);
}

// Where a window's client area lies on the screen by the toolkit's layout
// alone: its top-level window's position, then each window's place in its
// parent's client area. The toolkit finds a window on the screen only once
// its top-level window has been shown, yet the program lays out windows
// before that (a dialog's controls before the dialog shows, a frame's panes
// built while the frame is hidden). The window manager's frame is not known
// before the window shows: the client area is taken to start where the
// top-level window was placed.
wxPoint LaidOutClientOrigin(const wxWindow& window)
{
    wxPoint origin = window.GetClientAreaOrigin();
    for (const wxWindow* at = &window; at; at = at->GetParent()) {
        origin += at->GetPosition();
        if (at->IsTopLevel())
            break;
        if (const wxWindow* parent = at->GetParent())
            origin += parent->GetClientAreaOrigin();
    }
    return origin;
}

} // namespace

CWxWindowPeer::CWxWindowPeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWndPeer(wnd), m_host(host), m_pWindow(window)
{
    host.Register(window, *this);
    if (CWxFormViewport* viewport = CWxFormViewport::Holding(window))
        viewport->TakeWheelFrom(window);
    On(window, wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_pWindow) {
            m_host.Unregister(m_pWindow);
            m_pWindow = nullptr;
        }
        event.Skip();
    });
}

CWxWindowPeer::~CWxWindowPeer()
{
    m_life.reset();
    m_pSurface.reset();
    if (!m_pWindow)
        return;
    m_host.Unregister(m_pWindow);
    if (m_pWindow->HasCapture())
        m_pWindow->ReleaseMouse();
    m_pWindow->Hide();
    if (m_host.IsDispatchingInput() && !m_pWindow->IsTopLevel()) {
        // Destroyed from inside a key or mouse handler: the toolkit still
        // uses the widget (or its parent) when the handler returns, so it
        // goes once the event is over, as wx recommends. Its handlers are
        // already cut off from this peer.
        wxTheApp->ScheduleForDestruction(m_pWindow);
    } else {
        m_pWindow->Destroy(); // a top-level window waits for the idle time itself
    }
    m_pWindow = nullptr;
}

wxWindow* CWxWindowPeer::WindowOf(const CWnd* wnd)
{
    auto* peer = wnd ? dynamic_cast<CWxWindowPeer*>(wnd->GetPeer()) : nullptr;
    return peer ? peer->m_pWindow : nullptr;
}

void CWxWindowPeer::SetText(const std::wstring& text)
{
    if (m_pWindow)
        m_pWindow->SetLabel(wxString(text));
}

std::wstring CWxWindowPeer::GetText() const
{
    return m_pWindow ? m_pWindow->GetLabel().ToStdWstring() : std::wstring();
}

void CWxWindowPeer::Show(bool show)
{
    if (!m_pWindow)
        return;
    m_bWasShown = m_bWasShown || show;
    m_pWindow->Show(show);
}

bool CWxWindowPeer::IsVisible() const
{
    return m_pWindow && m_pWindow->IsShown();
}

void CWxWindowPeer::Enable(bool enable)
{
    if (m_pWindow)
        m_pWindow->Enable(enable);
}

bool CWxWindowPeer::IsEnabled() const
{
    return m_pWindow && m_pWindow->IsThisEnabled();
}

void CWxWindowPeer::SetRect(const CRect& rect)
{
    if (!m_pWindow)
        return;
    m_bSettingRect = true;
    const wxSize frame = m_pWindow->GetSize() - m_pWindow->GetClientSize();
    m_pWindow->SetSize(rect.left, rect.top, rect.Width(), rect.Height(), wxSIZE_ALLOW_MINUS_ONE);
    // GTK shows a top-level window hidden again at the client size it was
    // last given, whatever size came after: give it the new one. Not before
    // its first show: a client size set then makes the toolkit keep it when
    // the window manager's decorations come, and the window grows by them.
    // A window without decorations (a pop-up) takes it at once.
    const bool undecorated = m_pWindow->HasFlag(wxBORDER_NONE) && !m_pWindow->HasFlag(wxCAPTION);
    if (m_pWindow->IsTopLevel() && !m_pWindow->IsShown() && (m_bWasShown || undecorated))
        m_pWindow->SetClientSize(std::max(rect.Width() - frame.x, 0), std::max(rect.Height() - frame.y, 0));
    m_bSettingRect = false;
}

CRect CWxWindowPeer::GetRect() const
{
    if (!m_pWindow)
        return CRect();
    const wxRect r = m_pWindow->GetRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CSize CWxWindowPeer::GetClientSize() const
{
    if (!m_pWindow)
        return CSize();
    const wxSize size = m_pWindow->GetClientSize();
    return CSize(size.x, size.y);
}

CSize CWxWindowPeer::GetTextExtent(const std::wstring& text) const
{
    if (!m_pWindow)
        return CSize();
    const wxSize size = m_pWindow->GetTextExtent(wxString(text));
    return CSize(size.x, size.y);
}

CPoint CWxWindowPeer::GetClientOrigin() const
{
    if (!m_pWindow)
        return CPoint();
    const wxWindow* top = wxGetTopLevelParent(m_pWindow);
    const wxPoint origin = top && top->IsShown() ? m_pWindow->ClientToScreen(wxPoint(0, 0))
                                                 : LaidOutClientOrigin(*m_pWindow);
    return CPoint(origin.x, origin.y);
}

void CWxWindowPeer::SetFocus()
{
    if (m_pWindow)
        m_pWindow->SetFocus();
}

CWindowSurface* CWxWindowPeer::GetSurface()
{
    return m_pSurface.get();
}

void CWxWindowPeer::Invalidate(const CRect* rect, bool erase)
{
    if (!m_pWindow)
        return;
    if (m_pSurface) {
        // The buffer is drawn again as a whole.
        m_pSurface->Invalidate();
        m_pWindow->Refresh(false);
        return;
    }
    if (rect) {
        const wxRect area(rect->left, rect->top, rect->Width(), rect->Height());
        m_pWindow->Refresh(erase, &area);
    } else {
        m_pWindow->Refresh(erase);
    }
}

void CWxWindowPeer::SetRedraw(bool redraw)
{
    if (!m_pWindow || redraw != m_bFrozen)
        return;
    m_bFrozen = !redraw;
    if (m_bFrozen)
        m_pWindow->Freeze();
    else
        m_pWindow->Thaw();
}

void CWxWindowPeer::Update()
{
    if (m_pWindow)
        m_pWindow->Update();
}

void CWxWindowPeer::SetCapture()
{
    m_host.SetCapture(Wnd());
}

void CWxWindowPeer::ReleaseCapture()
{
    m_host.ReleaseCapture();
}

void CWxWindowPeer::Raise()
{
    if (m_pWindow)
        m_pWindow->Raise();
}

void CWxWindowPeer::SetToolTip(const std::wstring& text)
{
    if (!m_pWindow)
        return;
    if (text.empty())
        m_pWindow->UnsetToolTip();
    else
        m_pWindow->SetToolTip(wxString(text));
}

void CWxWindowPeer::PlaceBelow(CWnd& sibling)
{
    // wx keeps no order between sibling controls that could be changed
    // here; siblings do not overlap in the program's windows.
    (void)sibling;
}

bool CWxWindowPeer::IsMinimized() const
{
    wxTopLevelWindow* top = TopLevel(m_pWindow);
    return top && top->IsIconized();
}

bool CWxWindowPeer::IsMaximized() const
{
    wxTopLevelWindow* top = TopLevel(m_pWindow);
    return top && top->IsMaximized();
}

void CWxWindowPeer::SetFont(const LOGFONT& font, bool redraw)
{
    if (!m_pWindow)
        return;
    wxScreenDC screen;
    CWxFontCache fonts(screen);
    m_pWindow->SetFont(fonts.Get(font));
    if (redraw)
        m_pWindow->Refresh();
}

void CWxWindowPeer::SetColours(COLORREF text, COLORREF back)
{
    if (!m_pWindow)
        return;
    const auto colour = [](COLORREF c) {
        return c == CWnd::kDefaultColour ? wxNullColour : wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    m_pWindow->SetForegroundColour(colour(text));
    m_pWindow->SetBackgroundColour(colour(back));
    // A form narrower or shorter than its frame: the frame's part beside
    // it takes the form's colour.
    if (auto* viewport = dynamic_cast<CWxFormViewport*>(m_pWindow->GetParent())) {
        viewport->SetBackgroundColour(colour(back));
        viewport->Refresh();
    }
    m_pWindow->Refresh();
}

void CWxWindowPeer::ScrollIntoView()
{
    if (CWxFormViewport* viewport = CWxFormViewport::Holding(m_pWindow))
        viewport->ShowWhole(m_pWindow);
}

void CWxWindowPeer::AcceptFiles(bool accept)
{
    if (!m_pWindow)
        return;
    m_pWindow->DragAcceptFiles(accept);
    if (accept && !m_bDropsForwarded) {
        m_bDropsForwarded = true;
        On(m_pWindow, wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
            CDroppedFiles files;
            for (int i = 0; i < event.GetNumberOfFiles(); ++i)
                files.paths.push_back(event.GetFiles()[i].ToStdWstring());
            Wnd().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&files));
        });
    }
}

void CWxWindowPeer::SetTopMost(bool topMost)
{
    wxTopLevelWindow* top = TopLevel(m_pWindow);
    if (!top || top != m_pWindow)
        return;
    const long style = top->GetWindowStyleFlag();
    top->SetWindowStyleFlag(topMost ? (style | wxSTAY_ON_TOP) : (style & ~long{wxSTAY_ON_TOP}));
}

void CWxWindowPeer::Minimize()
{
    if (wxTopLevelWindow* top = TopLevel(m_pWindow))
        top->Iconize(true);
}

void CWxWindowPeer::Maximize()
{
    if (wxTopLevelWindow* top = TopLevel(m_pWindow))
        top->Maximize(true);
}

void CWxWindowPeer::Restore()
{
    if (wxTopLevelWindow* top = TopLevel(m_pWindow)) {
        if (top->IsIconized())
            top->Iconize(false);
        else if (top->IsMaximized())
            top->Maximize(false);
    }
}

void CWxWindowPeer::Activate()
{
    if (!m_pWindow)
        return;
    wxWindow* top = wxGetTopLevelParent(m_pWindow);
    if (top) {
        top->Raise();
        if (!top->HasFocus() && !top->IsDescendant(wxWindow::FindFocus()))
            top->SetFocus();
    }
}

void CWxWindowPeer::ForwardFocus(wxWindow* source)
{
    On(source, wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        AfxNotifyFocus(Wnd(), true, m_host.FindWnd(event.GetWindow()));
    });
    On(source, wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        AfxNotifyFocus(Wnd(), false, m_host.FindWnd(event.GetWindow()));
    });
}

void CWxWindowPeer::SendMouse(UINT message, const wxMouseEvent& event)
{
    const CWxHost::CInputScope input(m_host);
    MSG msg;
    msg.hwnd = &Wnd();
    msg.message = message;
    msg.wParam = MouseFlags(event);
    msg.lParam = MAKELPARAM(event.GetX(), event.GetY());
    AfxDispatchInput(&msg);
}

void CWxWindowPeer::ForwardInput(wxWindow* source)
{
    struct Button {
        wxEventType type;
        UINT message;
    };
    const Button buttons[] = {
        {wxEVT_LEFT_DOWN, WM_LBUTTONDOWN},     {wxEVT_LEFT_UP, WM_LBUTTONUP},
        {wxEVT_LEFT_DCLICK, WM_LBUTTONDBLCLK}, {wxEVT_RIGHT_DOWN, WM_RBUTTONDOWN},
        {wxEVT_RIGHT_UP, WM_RBUTTONUP},        {wxEVT_RIGHT_DCLICK, WM_RBUTTONDBLCLK},
        {wxEVT_MIDDLE_DOWN, WM_MBUTTONDOWN},   {wxEVT_MIDDLE_UP, WM_MBUTTONUP},
        {wxEVT_MOTION, WM_MOUSEMOVE},
    };
    for (const Button& b : buttons) {
        const UINT message = b.message;
        On(source, wxEventTypeTag<wxMouseEvent>(b.type), [this, message](wxMouseEvent& event) {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
                if (wxWindow* window = GetWxWindow(); window && window->CanAcceptFocus() && !window->HasFocus())
                    window->SetFocus();
            SendMouse(message, event);
        });
    }
    On(source, wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        const wxPoint screen = GetWxWindow() ? GetWxWindow()->ClientToScreen(event.GetPosition()) : wxPoint();
        const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() * 120 / event.GetWheelDelta() : 0;
        Wnd().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MouseFlags(event), static_cast<unsigned>(delta)),
                          MAKELPARAM(screen.x, screen.y));
        event.Skip(); // the form's viewport scrolls too
    });
    On(source, wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_host.CaptureLost(Wnd()); });
    On(source, wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const UINT key = CWxKeys::VirtualKey(event);
        if (key == 0 || IsMenuKey(event)) {
            event.Skip();
            return;
        }
        const CWxHost::CInputScope input(Host());
        const CWxHost::CKeyScope keys(Host(), event.GetModifiers());
        Wnd().SendMessage(WM_KEYDOWN, key, 1);
        event.Skip(); // the character follows
    });
    On(source, wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        const CWxHost::CInputScope input(Host());
        if (const UINT key = CWxKeys::VirtualKey(event))
            Wnd().SendMessage(WM_KEYUP, key, 1);
    });
    On(source, wxEVT_CHAR, [this](wxKeyEvent& event) {
        const wxChar ch = event.GetUnicodeKey();
        if (ch == WXK_NONE || IsMenuKey(event)) {
            event.Skip(); // not a character: the toolkit's own handling
            return;
        }
        const CWxHost::CInputScope input(Host());
        Wnd().SendMessage(WM_CHAR, static_cast<WPARAM>(ch), 1);
    });
    ForwardSize(source);
    if (source == m_pWindow && !m_pSurface)
        m_pSurface = std::make_unique<CWxWindowSurface>(*m_pWindow);
    On(source, wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    On(source, wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {}); // the buffer covers it
}

void CWxWindowPeer::Paint()
{
    wxPaintDC screen(m_pWindow);
    if (!m_pSurface)
        return;
    if (m_pSurface->NeedsRepaint()) {
        const CWndRef self = Wnd().GetRef();
        {
            CDC dc;
            dc.CreateForWindow(*m_pSurface, CWindowSurface::Use::Paint, &Wnd());
            if (!Wnd().SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc))) {
                const wxColour back = m_pWindow->GetBackgroundColour();
                const CSize size = m_pSurface->GetClientSize();
                dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(back.Red(), back.Green(), back.Blue()));
            }
        }
        if (!self.Get() || self.Get()->GetPeer() != this)
            return;
        Wnd().SendMessage(WM_PAINT);
        if (!self.Get() || self.Get()->GetPeer() != this || !m_pSurface)
            return;
        m_pSurface->MarkPainted();
    }
    m_pSurface->Present(screen);
}

void CWxWindowPeer::ForwardSize(wxWindow* source)
{
    On(source, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (IsSettingRect())
            return;
        const CSize client = GetClientSize();
        const UINT type = IsMaximized() ? SIZE_MAXIMIZED : IsMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        Wnd().SendMessage(WM_SIZE, type, MAKELPARAM(client.cx, client.cy));
    });
}

void CWxWindowPeer::ReleaseWindow()
{
    if (!m_pWindow)
        return;
    m_host.Unregister(m_pWindow);
    m_pWindow = nullptr;
}

void CWxWindowPeer::ForwardClose()
{
    On(m_pWindow, wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        const CWndRef self = Wnd().GetRef();
        Wnd().SendMessage(WM_CLOSE);
        if (!event.CanVeto())
            if (CWnd* wnd = self.Get(); wnd && wnd->HasWindow())
                wnd->DestroyWindow();
    });
}

void CWxWindowPeer::ForwardCharHook()
{
    On(m_pWindow, wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const UINT key = CWxKeys::VirtualKey(event);
        CWnd* target = m_host.GetFocus();
        if (!target || !Wnd().IsChild(target))
            target = &Wnd();
        if (key == 0 || IsMenuKey(event)) {
            event.Skip();
            return;
        }
        MSG msg;
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        const CWxHost::CInputScope input(Host());
        const CWxHost::CKeyScope keys(Host(), event.GetModifiers());
        if (!AfxPreTranslateMessage(&msg))
            event.Skip();
    });
    ForwardClose();
    On(m_pWindow, wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        m_host.Activated(Wnd(), event.GetActive());
    });
}

#pragma once
// The wx half of a window: the wx widget that shows a CWnd, and the events
// it forwards. What every kind of window shares lives here; the control
// kinds add their own operations. The peer destroys its widget with it;
// events that arrive after that are dropped.

#include "platform/framework/CWndPeer.h"
#include "platform/framework/ITextExtentPeer.h"

#include <wx/event.h>
#include <wx/window.h>

#include <memory>
#include <utility>

class CWxHost;
class CWxWindowSurface;

class CWxWindowPeer : public CWndPeer, public ITextExtentPeer {
public:
    CWxWindowPeer(CWxHost& host, CWnd& wnd, wxWindow* window);
    ~CWxWindowPeer() override;

    wxWindow* GetWxWindow() const { return m_pWindow; }
    // The widget of a framework window; null when it has none on wx.
    static wxWindow* WindowOf(const CWnd* wnd);

    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;
    void SetRect(const CRect& rect) override;
    CRect GetRect() const override;
    CSize GetClientSize() const override;
    // Measured on the widget itself, in the font the toolkit shows it in.
    CSize GetTextExtent(const std::wstring& text) const override;
    CPoint GetClientOrigin() const override;
    void SetFocus() override;
    void Invalidate(const CRect* rect, bool erase) override;
    void Update() override;
    // Freezes the widget and its children (off) and thaws them (on).
    void SetRedraw(bool redraw) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void StyleChanged(DWORD, DWORD) override {}
    void SetFont(const LOGFONT& font, bool redraw) override;
    void SetColours(COLORREF text, COLORREF back) override;
    void SetTopMost(bool topMost) override;
    void AcceptFiles(bool accept) override;
    void ScrollIntoView() override;
    void Raise() override;
    void SetToolTip(const std::wstring& text) override;
    void PlaceBelow(CWnd& sibling) override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    void Minimize() override;
    void Maximize() override;
    void Restore() override;
    void Activate() override;
    CWindowSurface* GetSurface() override;

protected:
    CWxHost& Host() const { return m_host; }
    // Binds a handler that runs only while this peer lives.
    template <class Event, class Handler>
    void On(wxEvtHandler* source, const wxEventTypeTag<Event>& type, Handler handler)
    {
        std::weak_ptr<int> life = m_life;
        source->Bind(type, [life, handler = std::move(handler)](Event& event) mutable {
            if (life.expired()) {
                event.Skip();
                return;
            }
            handler(event);
        });
    }
    // WM_SETFOCUS / WM_KILLFOCUS and the control's focus notifications.
    void ForwardFocus(wxWindow* source);
    // Mouse, keyboard, size and paint messages of a window the program
    // draws itself (canvases, frames, dialogs). Its painting goes into a
    // back buffer that the window shows: a paint the window asked for
    // (Invalidate) first erases the buffer (WM_ERASEBKGND, by default the
    // window's background colour), then sends WM_PAINT; a paint that only
    // uncovers the window shows the buffer again.
    void ForwardInput(wxWindow* source);
    // Keys pass the program's pre-translation first (Enter and Escape of
    // dialogs); for top-level windows.
    void ForwardCharHook();
    // Size changes become WM_SIZE (part of ForwardInput; alone for windows
    // the program does not paint, such as frames).
    void ForwardSize(wxWindow* source);
    // The close box: WM_CLOSE, which decides whether the window goes.
    void ForwardClose();
    // Lets go of a widget that belongs to another (the client of a
    // multiple-document frame): it is not destroyed with the peer.
    void ReleaseWindow();
    // wx's own size and move events during SetRect are not reported again.
    bool IsSettingRect() const { return m_bSettingRect; }

private:
    void SendMouse(UINT message, const wxMouseEvent& event);
    void Paint();

    CWxHost& m_host;
    wxWindow* m_pWindow;
    std::unique_ptr<CWxWindowSurface> m_pSurface;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    bool m_bSettingRect = false;
    bool m_bWasShown = false; // shown at least once
    bool m_bDropsForwarded = false;
    bool m_bFrozen = false;
};

#pragma once
// The host's half of a window: the real widget (wx) or its in-memory model
// (headless). A CWnd owns its peer and acts on the window only through it;
// the peer reports the window's events back to its CWnd as messages.
// Rectangles are in pixels: a child's window rectangle in its parent's client
// coordinates, a top-level window's in screen coordinates.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <algorithm>
#include <string>

class CWindowSurface;
class CWnd;
struct LOGFONT;
class IButtonPeer;
class IControlBarPeer;
class IEditPeer;
class IFramePeer;
class IMDIClientPeer;
class ISplitterPeer;
class IStatusBarPeer;
class IToolBarPeer;
class IListPeer;
class IRangePeer;
class ITabPeer;
class ITreePeer;

class CWndPeer {
public:
    explicit CWndPeer(CWnd& wnd) : m_pWnd(&wnd) {}
    virtual ~CWndPeer() = default;
    CWndPeer(const CWndPeer&) = delete;
    CWndPeer& operator=(const CWndPeer&) = delete;

    CWnd& Wnd() const { return *m_pWnd; }
    // A program object takes over an existing window (subclassing).
    void Rebind(CWnd& wnd) { m_pWnd = &wnd; }

    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring GetText() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetRect(const CRect& rect) = 0;
    virtual CRect GetRect() const = 0;
    virtual CSize GetClientSize() const = 0;
    // Screen position of the client area's top left corner.
    virtual CPoint GetClientOrigin() const = 0;
    virtual void SetFocus() = 0;
    virtual void Invalidate(const CRect* rect, bool erase) = 0;
    virtual void Update() = 0;
    // Drawing of the window and its children held off (false) or allowed
    // again (true), when the window is shown as it is then.
    virtual void SetRedraw(bool redraw) { (void)redraw; }
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Style bits that change how the window looks or behaves (read-only
    // edits, default buttons, owner drawing); the host applies what it can.
    virtual void StyleChanged(DWORD oldStyle, DWORD newStyle) = 0;
    // Z-order: above all siblings, or just below sibling.
    virtual void Raise() = 0;
    virtual void PlaceBelow(CWnd& sibling) = 0;
    virtual bool IsMinimized() const { return false; }
    virtual bool IsMaximized() const { return false; }
    virtual void Minimize() {}
    virtual void Maximize() {}
    virtual void Restore() {}
    // Brings a top-level window to the front and activates it.
    virtual void Activate() {}
    // Scrolls the view holding the window (a form larger than its frame)
    // until the window shows whole; nothing when nothing scrolls it.
    virtual void ScrollIntoView() {}
    // Lets the user drop files on the window (WM_DROPFILES).
    virtual void AcceptFiles(bool accept) { (void)accept; }
    // Keeps a top-level window above every other window.
    virtual void SetTopMost(bool topMost) { (void)topMost; }

    // Where the program's painting of this window goes (CPaintDC,
    // CClientDC); null for windows the platform draws itself.
    virtual CWindowSurface* GetSurface() { return nullptr; }
    // The font the window's own text is shown in (WM_SETFONT); the host
    // applies what its widgets allow.
    virtual void SetFont(const LOGFONT& font, bool redraw)
    {
        (void)font;
        (void)redraw;
    }
    // The picture of a static icon control: a system icon (IDI_HAND ..
    // IDI_ASTERISK) or an icon resource of the program.
    virtual void SetIcon(UINT iconId) { (void)iconId; }
    // The picture of a static bitmap control: a bitmap resource of the
    // program.
    virtual void SetBitmap(UINT bitmapId) { (void)bitmapId; }
    // The tip shown while the pointer rests on the window; empty for none.
    virtual void SetToolTip(const std::wstring& text) { (void)text; }
    // A control's own text and background colours (CWnd::kDefaultColour:
    // the toolkit's).
    virtual void SetColours(COLORREF text, COLORREF back)
    {
        (void)text;
        (void)back;
    }

    // The window's own scroll bars (0 horizontal, 1 vertical): their range
    // and position live here, with the window, whichever object has it; the
    // host shows them through ScrollBarChanged.
    struct CScrollBarState {
        int minimum = 0;
        int maximum = 0;
        int pos = 0;
        bool Shown() const { return maximum > minimum; }
    };
    const CScrollBarState& GetScrollBar(int bar) const { return m_scrollBars[bar == 1 ? 1 : 0]; }
    void SetScrollBar(int bar, const CScrollBarState& state, bool redraw)
    {
        m_scrollBars[bar == 1 ? 1 : 0] = state;
        ScrollBarChanged(bar == 1 ? 1 : 0, redraw);
    }
    // Moves the pixels of the client area (or of scroll, cut to clip) by dx,
    // dy and invalidates what comes into view. By default the area is
    // invalidated as a whole (repainted rather than moved).
    virtual void ScrollWindow(int dx, int dy, const CRect* scroll, const CRect* clip)
    {
        (void)dx;
        (void)dy;
        if (scroll && clip) {
            CRect area(std::max(scroll->left, clip->left), std::max(scroll->top, clip->top),
                       std::min(scroll->right, clip->right), std::min(scroll->bottom, clip->bottom));
            Invalidate(&area, true);
        } else {
            Invalidate(scroll ? scroll : clip, true);
        }
    }

    // The control's own operations; null for other kinds of window.
    virtual IButtonPeer* Button() { return nullptr; }
    virtual IEditPeer* Edit() { return nullptr; }
    virtual IListPeer* List() { return nullptr; }
    virtual IRangePeer* Range() { return nullptr; }
    virtual ITabPeer* Tab() { return nullptr; }
    virtual ITreePeer* Tree() { return nullptr; }
    // Frames and their parts (FramePeers.h).
    virtual IFramePeer* Frame() { return nullptr; }
    virtual IMDIClientPeer* MDIClient() { return nullptr; }
    virtual IControlBarPeer* ControlBar() { return nullptr; }
    virtual IToolBarPeer* ToolBar() { return nullptr; }
    virtual IStatusBarPeer* StatusBar() { return nullptr; }
    virtual ISplitterPeer* Splitter() { return nullptr; }

protected:
    // A scroll bar's range or position changed (redraw: show it now).
    virtual void ScrollBarChanged(int bar, bool redraw)
    {
        (void)bar;
        (void)redraw;
    }

private:
    CWnd* m_pWnd;
    CScrollBarState m_scrollBars[2];
};

#pragma once
// A window of the framework: the program's object with virtual handlers,
// joined to the real window made by the current host (its peer). Messages
// reach the object through WindowProc: first the handlers registered with
// MapMessage and MapNotify, then the virtual handler of the message, then
// DefWindowProc. Commands and control notifications (WM_COMMAND) go through
// OnCmdMsg (see CCmdTarget).
//
// Window "handles" are CWnd pointers; CWndRef is a reference that becomes
// null when the object is destroyed.

#include "platform/core/CCmdTarget.h"
#include "platform/framework/CWndPeer.h"
#include "platform/framework/CWindowSpec.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/MessageTypes.h"
#include "platform/core/Messages.h"
#include "platform/core/Types.h"
#include "platform/framework/WindowStyles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CFont;
class CScrollBar;
class CWnd;

// The files of WM_DROPFILES: full paths, in the order they were dropped.
struct CDroppedFiles {
    std::vector<std::wstring> paths;
};

class CWndRef {
public:
    CWndRef() = default;
    CWnd* Get() const { return m_pSelf ? *m_pSelf : nullptr; }

private:
    friend class CWnd;
    explicit CWndRef(std::shared_ptr<CWnd*> self) : m_pSelf(std::move(self)) {}
    std::shared_ptr<CWnd*> m_pSelf;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // Sentinels of SetWindowPos's insert-after argument.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost; // a top-level window above every other one

    // Creation and destruction.
    virtual bool CreateEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName,
                          DWORD style, const CRect& rect, CWnd* parent, UINT id);
    bool Create(const std::wstring& className, const std::wstring& windowName, DWORD style, const CRect& rect,
                CWnd* parent, UINT id);
    // Destroys the children first, then sends WM_DESTROY, releases the
    // window and calls PostNcDestroy (which may delete the object).
    virtual bool DestroyWindow();
    bool HasWindow() const { return m_pPeer != nullptr; }
    // Between DestroyWindow and the end of the window's destruction.
    bool IsDestroying() const { return m_bDestroying; }
    // This window when it exists, else null (the "safe handle").
    CWnd* GetSafeHwnd() { return m_pPeer ? this : nullptr; }
    CWndPeer* GetPeer() const { return m_pPeer.get(); }
    CWndRef GetRef() const { return CWndRef(m_pSelf); }

    // Family and identity.
    CWnd* GetParent() const { return m_pParent; }
    CWnd* GetTopLevelParent();
    const std::vector<CWnd*>& GetChildren() const { return m_children; }
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    void SetDlgCtrlID(int id) { m_nID = static_cast<UINT>(id); }
    const std::wstring& GetClassName() const { return m_strClassName; }
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    bool ModifyStyle(DWORD remove, DWORD add);
    bool IsChild(const CWnd* wnd) const; // wnd is a descendant of this

    // The font of the window's text (WM_SETFONT, WM_GETFONT); GetFont is
    // null until one was set.
    void SetFont(const CFont* font, bool redraw = true);
    const CFont* GetFont() const { return m_pFont.get(); }

    // Text.
    void SetWindowText(const std::wstring& text);
    // The window's icon: an icon resource of the program.
    void SetIcon(UINT iconResourceId);
    // The tip shown while the pointer rests on the window; empty for none.
    void SetToolTipText(const std::wstring& text);
    // A control's own colours, as a parent's colour handler gives them to
    // it (kept by the window; the host shows them where the toolkit lets
    // it); kDefaultColour gives the toolkit's colour back.
    static constexpr COLORREF kDefaultColour = 0xFFFFFFFFu;
    void SetControlColours(COLORREF text, COLORREF back = kDefaultColour);
    COLORREF GetControlTextColour() const { return m_clrText; }
    COLORREF GetControlBackColour() const { return m_clrBack; }
    std::wstring GetWindowText() const;
    int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

    // Files dropped on the window arrive as WM_DROPFILES (OnDropFiles).
    void DragAcceptFiles(bool accept = true);
    bool AcceptsFiles() const { return m_bAcceptFiles; }

    // Showing and enabling.
    bool ShowWindow(int showCommand); // returns whether it was visible
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable = true); // returns whether it was disabled
    bool IsWindowEnabled() const;
    bool IsIconic() const { return m_pPeer && m_pPeer->IsMinimized(); }
    bool IsZoomed() const { return m_pPeer && m_pPeer->IsMaximized(); }

    // Position and size (pixels; a child in its parent's client area).
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const CRect& rect, bool repaint = true);
    bool SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(CRect* rect) const; // on the screen
    void GetClientRect(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Focus, capture, activation.
    CWnd* SetFocus(); // returns the window that had the focus
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static void ReleaseCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    bool SetForegroundWindow();
    void BringWindowToTop();
    // Scrolls the form holding this control until the control shows whole
    // (a form larger than its frame scrolls in it).
    void ScrollIntoView();

    // Painting. GetDC gives a client context that ReleaseDC ends.
    CDC* GetDC();
    void ReleaseDC(CDC* dc);
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void UpdateWindow();
    // Off: the window and its children are not redrawn while they change
    // (a frame's bars are laid out once it is on again); on: they are shown
    // as they are then. Not counted: one call turns it on again.
    void SetRedraw(bool redraw = true);

    // The window's own scroll bars (SB_HORZ, SB_VERT). The position stays
    // within the range; a range whose maximum is not above its minimum hides
    // the bar, and WS_HSCROLL / WS_VSCROLL follow whether the bar shows. The
    // user's actions on a bar arrive as WM_HSCROLL / WM_VSCROLL.
    void SetScrollRange(int bar, int minimum, int maximum, bool redraw = true);
    void GetScrollRange(int bar, int* minimum, int* maximum) const;
    int SetScrollPos(int bar, int pos, bool redraw = true); // returns the previous position
    int GetScrollPos(int bar) const;
    // Moves the client area's pixels (or those of scrollRect, cut to
    // clipRect) by dx, dy; what comes into view is invalidated.
    void ScrollWindow(int dx, int dy, const CRect* scrollRect = nullptr, const CRect* clipRect = nullptr);

    // Timers: WM_TIMER with the id every elapse milliseconds, or the
    // callback instead of OnTimer when one is given. Returns the id, 0 when
    // the window does not exist.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, std::function<void(UINT_PTR)> callback = {});
    bool KillTimer(UINT_PTR id);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool deep = true);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Keyboard and mouse messages pass here before they are dispatched
    // (from the window they are for up to its top-level parent); true
    // consumes the message.
    virtual bool PreTranslateMessage(MSG* msg);

    // A message box owned by this window; caption empty: the application's
    // name.
    int MessageBox(const std::wstring& text, const std::wstring& caption = {}, UINT type = MB_OK);

    // Child windows by control id (direct children).
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::wstring& text);
    std::wstring GetDlgItemText(int id) const;
    // translated reports whether the text was a whole number in range.
    UINT GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
    void SetDlgItemInt(int id, UINT value, bool isSigned = true);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const; // 0 when none

    // Lets wnd take over the existing child window with this id: wnd gets its
    // window, the object that had it is released.
    bool SubclassDlgItem(int id, CWnd* wnd);

    // For hosts: the window has been destroyed by the platform itself.
    void PeerDestroyed();

    // Owner drawing of a control's items, reflected from the parent's
    // WM_DRAWITEM and WM_MEASUREITEM; the controls of the program override
    // them.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item);

protected:
    // Message handlers. The defaults do nothing, except OnClose, which
    // destroys the window.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void PostNcDestroy() {}
    virtual void OnPaint() {}
    virtual bool OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnActivate(UINT state, CWnd* other, bool minimized);
    virtual void OnShowWindow(bool show, UINT status);
    virtual void OnClose();
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnContextMenu(CWnd* wnd, CPoint screenPoint);
    virtual void OnCaptureChanged(CWnd* wnd);
    virtual void OnDropFiles(const CDroppedFiles& files);
    // By default the item's control draws or measures it (DrawItem,
    // MeasureItem).
    virtual void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    virtual void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    // WM_COMMAND: a control's notification or a command; returns whether
    // it was handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY.
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Dispatches to the registered and the virtual handlers; returns whether
    // one took the message.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Handlers of messages by number (such as the program's WM_USER ones).
    void MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    template <class T>
    void MapMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
    {
        MapMessage(message, [this, handler](WPARAM w, LPARAM l) { return (static_cast<T*>(this)->*handler)(w, l); });
    }
    // Handlers of WM_NOTIFY by code and control id.
    void MapNotify(int code, UINT id, std::function<void(NMHDR*, LRESULT*)> handler);
    template <class T>
    void MapNotify(int code, UINT id, void (T::*handler)(NMHDR*, LRESULT*))
    {
        MapNotify(code, id, [this, handler](NMHDR* n, LRESULT* r) { (static_cast<T*>(this)->*handler)(n, r); });
    }

    // The control operations of this window's peer; null when the window
    // does not exist or is not of that kind.
    IButtonPeer* ButtonPeer() const { return m_pPeer ? m_pPeer->Button() : nullptr; }
    IEditPeer* EditPeer() const { return m_pPeer ? m_pPeer->Edit() : nullptr; }
    IListPeer* ListPeer() const { return m_pPeer ? m_pPeer->List() : nullptr; }
    IRangePeer* RangePeer() const { return m_pPeer ? m_pPeer->Range() : nullptr; }
    ITabPeer* TabPeer() const { return m_pPeer ? m_pPeer->Tab() : nullptr; }
    ITreePeer* TreePeer() const { return m_pPeer ? m_pPeer->Tree() : nullptr; }

    // Makes the window through the host; sends WM_CREATE. Used by Create
    // and by the classes that make windows from templates.
    bool CreateFromSpec(const CWindowSpec& spec);
    // Joins a peer made by the host to this object and to parent.
    void AttachPeer(std::unique_ptr<CWndPeer> peer, const CWindowSpec& spec);
    // Child objects that this window made for itself (the controls of a
    // template); they are deleted after the window is destroyed.
    void AdoptChild(std::unique_ptr<CWnd> child);

private:
    friend class CDialogBuilder;

    void AddChild(CWnd* child);
    void RemoveChild(CWnd* child);
    void ReplaceChild(CWnd* oldChild, CWnd* newChild);
    void KillAllTimers();
    bool DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    std::shared_ptr<CWnd*> m_pSelf;
    std::unique_ptr<CWndPeer> m_pPeer;
    CWnd* m_pParent = nullptr;
    std::vector<CWnd*> m_children;
    std::vector<std::unique_ptr<CWnd>> m_ownedChildren;
    std::vector<std::unique_ptr<CDC>> m_clientDCs;
    std::unique_ptr<CFont> m_pFont; // shares the description of the font set
    std::wstring m_strClassName;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    UINT m_nID = 0;
    bool m_bDestroying = false;
    bool m_bAcceptFiles = false;
    COLORREF m_clrText = kDefaultColour;
    COLORREF m_clrBack = kDefaultColour;
    std::map<UINT_PTR, std::function<void(UINT_PTR)>> m_timers;
    struct NotifyEntry {
        int code;
        UINT id;
        std::function<void(NMHDR*, LRESULT*)> handler;
    };
    std::vector<std::pair<UINT, std::function<LRESULT(WPARAM, LPARAM)>>> m_messageHandlers;
    std::vector<NotifyEntry> m_notifyHandlers;
};

/*
 * Implements the window object on top of a host-supplied peer: the object keeps the style, id,
 * children, timers and font, while the peer does the real showing, moving and drawing. Messages
 * enter through SendMessage and WindowProc, try the mapped handlers, then the standard On...
 * handlers, and end in DefWindowProc if nobody handled them. Without a peer most calls do nothing
 * and return an empty value, so a window must be created, or take over a control, before it is
 * used. Destruction runs children first and ends in PostNcDestroy, after which the object may no
 * longer exist.
 */
#include "platform/framework/CWnd.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CClientDC.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlPeers.h"
#include "platform/framework/FieldNumber.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/WindowClass.h"

#include <algorithm>

// These objects never get a window. SetWindowPos recognises them by address, so a copy of one
// would not work as a marker.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;

// The shared cell can outlive the object. The destructor writes null into it, which is how a
// CWndRef taken earlier can tell that the window object has gone.
CWnd::CWnd() : m_pSelf(std::make_shared<CWnd*>(this)) {}

CWnd::~CWnd()
{
    // A window still open when its object goes: take it down without
    // calling back into the (already destroyed) derived object.
    if (m_pPeer) {
        // Iterates over a copy because a child that is destroyed removes itself from m_children.
        for (CWnd* child : std::vector<CWnd*>(m_children))
            child->DestroyWindow();
        // This repeats the cleanup of PeerDestroyed without WM_DESTROY, PostNcDestroy or the quit
        // message: virtual calls made from here would no longer reach the derived class.
        KillAllTimers();
        m_clientDCs.clear();
        m_pPeer.reset();
        if (m_pParent)
            m_pParent->RemoveChild(this);
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
            app->m_pMainWnd = nullptr;
    }
    // Children still listed lose their back pointer, so they do not follow it to a parent object
    // that has gone.
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
    *m_pSelf = nullptr;
}

bool CWnd::CreateEx(DWORD exStyle, const std::wstring& className, const std::wstring& windowName, DWORD style,
                    const CRect& rect, CWnd* parent, UINT id)
{
    CWindowSpec spec;
    spec.className = className;
    spec.text = windowName;
    spec.style = style;
    spec.exStyle = exStyle;
    spec.rect = rect;
    spec.parent = parent;
    spec.id = id;
    return CreateFromSpec(spec);
}

bool CWnd::Create(const std::wstring& className, const std::wstring& windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

bool CWnd::CreateFromSpec(const CWindowSpec& spec)
{
    // One object holds one window at a time; it can be created again once the earlier window has
    // been destroyed.
    if (m_pPeer)
        return false;
    // The peer is made hidden, so WM_CREATE handlers can add controls and set sizes before
    // anything appears. The caller's WS_VISIBLE is honoured at the end through ShowWindow, which
    // also sends WM_SHOWWINDOW.
    CWindowSpec hidden = spec;
    hidden.style &= ~WS_VISIBLE;
    std::unique_ptr<CWndPeer> peer = AfxGetHost().CreateWindowPeer(*this, hidden);
    if (!peer)
        return false;
    // Must come before WM_CREATE: SendMessage returns 0 without calling a handler while there is
    // no peer.
    AttachPeer(std::move(peer), hidden);
    // A result of -1 from the create handler cancels the creation. DestroyWindow then runs the
    // normal teardown, and since that may delete this object, no member is touched afterwards.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return false;
    }
    if (spec.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

// Takes ownership of the peer, copies the identity from the spec and joins the parent's child
// list. No message is sent from here.
void CWnd::AttachPeer(std::unique_ptr<CWndPeer> peer, const CWindowSpec& spec)
{
    m_pPeer = std::move(peer);
    m_strClassName = spec.className;
    m_dwStyle = spec.style;
    m_dwExStyle = spec.exStyle;
    m_nID = spec.id;
    m_bDestroying = false;
    if (spec.parent)
        spec.parent->AddChild(this);
}

// Hands the child's lifetime to this window; its place in m_children is separate and comes from
// AttachPeer or ReplaceChild.
void CWnd::AdoptChild(std::unique_ptr<CWnd> child)
{
    m_ownedChildren.push_back(std::move(child));
}

bool CWnd::DestroyWindow()
{
    // The flag stops a second teardown when a handler, for example OnDestroy, calls DestroyWindow
    // again.
    if (!m_pPeer || m_bDestroying)
        return false;
    m_bDestroying = true;
    // Children go last to first, each normally unlinking itself. One that refuses, having no peer
    // or being in the middle of its own destruction, is unlinked here; otherwise the loop would
    // never end.
    while (!m_children.empty()) {
        CWnd* child = m_children.back();
        if (!child->DestroyWindow() && !m_children.empty() && m_children.back() == child)
            RemoveChild(child);
    }
    KillAllTimers();
    if (CHost::Current() && CHost::Current()->GetCapture() == this)
        CHost::Current()->ReleaseCapture();
    // The peer still exists at this point, so OnDestroy can read the window's text or position,
    // but the child windows are already gone.
    SendMessage(WM_DESTROY);
    PeerDestroyed();
    return true;
}

// The final part of the teardown, harmless when repeated because it returns once the peer is gone.
// Timers are killed again since OnDestroy may have started new ones.
void CWnd::PeerDestroyed()
{
    if (!m_pPeer)
        return;
    KillAllTimers();
    // Client contexts show their drawing when they are deleted, so they go while the peer is still
    // there.
    m_clientDCs.clear();
    m_pPeer.reset();
    CWnd* parent = m_pParent;
    if (parent)
        parent->RemoveChild(this);
    m_children.clear();
    m_ownedChildren.clear();
    m_bDestroying = false;
    // Losing the main window ends the program: the quit message with code 0 makes the message loop
    // finish.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        if (CHost* host = CHost::Current())
            host->PostQuitMessage(0);
    }
    // Must stay the last statement, because an override may delete the object.
    PostNcDestroy(); // may delete this object
}

void CWnd::AddChild(CWnd* child)
{
    child->m_pParent = this;
    m_children.push_back(child);
}

void CWnd::RemoveChild(CWnd* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    child->m_pParent = nullptr;
}

// Puts the new window in the same position of the list, so the order in which GetDlgItem and the
// message broadcasts visit the children does not change.
void CWnd::ReplaceChild(CWnd* oldChild, CWnd* newChild)
{
    std::replace(m_children.begin(), m_children.end(), oldChild, newChild);
    oldChild->m_pParent = nullptr;
    newChild->m_pParent = this;
}

// Climbs only through WS_CHILD windows. A popup with a parent is its own top-level window, since
// that parent is merely its owner.
CWnd* CWnd::GetTopLevelParent()
{
    CWnd* wnd = this;
    while (wnd->m_pParent && (wnd->m_dwStyle & WS_CHILD))
        wnd = wnd->m_pParent;
    return wnd;
}

// Looks through the chain of parents at any depth, owners of popups included. A window is not its
// own child, and null gives false.
bool CWnd::IsChild(const CWnd* wnd) const
{
    for (const CWnd* p = wnd ? wnd->m_pParent : nullptr; p; p = p->m_pParent)
        if (p == this)
            return true;
    return false;
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    // Bits are removed before others are added, so a bit named in both ends up set: style 6 with
    // remove 3 and add 1 becomes 5. The peer hears of it only if the value really changed.
    const DWORD old = m_dwStyle;
    m_dwStyle = (m_dwStyle & ~remove) | add;
    if (m_dwStyle == old)
        return false;
    if (m_pPeer)
        m_pPeer->StyleChanged(old, m_dwStyle);
    return true;
}

void CWnd::SetWindowText(const std::wstring& text)
{
    if (m_pPeer)
        m_pPeer->SetText(text);
}

void CWnd::SetIcon(UINT iconResourceId)
{
    if (m_pPeer)
        m_pPeer->SetIcon(iconResourceId);
}

void CWnd::SetToolTipText(const std::wstring& text)
{
    if (m_pPeer)
        m_pPeer->SetToolTip(text);
}

void CWnd::SetControlColours(COLORREF text, COLORREF back)
{
    m_clrText = text;
    m_clrBack = back;
    if (m_pPeer)
        m_pPeer->SetColours(text, back);
}

void CWnd::SetFont(const CFont* font, bool redraw)
{
    // Goes through the message so that a mapped WM_SETFONT handler sees it too. Before the window
    // exists the font is dropped, not remembered.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

std::wstring CWnd::GetWindowText() const
{
    return m_pPeer ? m_pPeer->GetText() : std::wstring();
}

bool CWnd::ShowWindow(int showCommand)
{
    if (!m_pPeer)
        return false;
    // Read before the switch: it is both the return value and the test for whether WM_SHOWWINDOW
    // is due.
    const bool wasVisible = m_pPeer->IsVisible();
    switch (showCommand) {
    case SW_HIDE:
        m_pPeer->Show(false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        m_pPeer->Show(true);
        m_pPeer->Minimize();
        break;
    case SW_SHOWMAXIMIZED:
        m_pPeer->Show(true);
        m_pPeer->Maximize();
        break;
    case SW_RESTORE:
        m_pPeer->Show(true);
        m_pPeer->Restore();
        break;
    default:
        m_pPeer->Show(true);
        break;
    }
    if (showCommand == SW_HIDE)
        m_dwStyle &= ~WS_VISIBLE;
    else
        m_dwStyle |= WS_VISIBLE;
    // Sent only when the visibility changes; minimising a window that is already visible sends
    // nothing. The style bit is updated first, so handlers see the new state.
    if (wasVisible != (showCommand != SW_HIDE))
        SendMessage(WM_SHOWWINDOW, showCommand != SW_HIDE ? 1 : 0, 0);
    return wasVisible;
}

bool CWnd::IsWindowVisible() const
{
    // A child counts as visible only if its parents up to the top-level window are visible too.
    // The walk stops at the first window without WS_CHILD, so a popup does not depend on its
    // owner.
    for (const CWnd* w = this; w; w = (w->m_dwStyle & WS_CHILD) ? w->m_pParent : nullptr)
        if (!w->m_pPeer || !w->m_pPeer->IsVisible())
            return false;
    return true;
}

bool CWnd::EnableWindow(bool enable)
{
    if (!m_pPeer)
        return false;
    // The result is whether the window was disabled before, not whether the call succeeded.
    const bool wasDisabled = !m_pPeer->IsEnabled();
    m_pPeer->Enable(enable);
    if (enable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const
{
    return m_pPeer && m_pPeer->IsEnabled();
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    MoveWindow(CRect(x, y, x + width, y + height), repaint);
}

void CWnd::MoveWindow(const CRect& rect, bool repaint)
{
    if (!m_pPeer)
        return;
    // The old rectangle is needed to send WM_MOVE and WM_SIZE only for what changed. WM_SIZE
    // carries the client size, which can be smaller than the size asked for because of the frame.
    const CRect old = m_pPeer->GetRect();
    m_pPeer->SetRect(rect);
    if (old.TopLeft() != rect.TopLeft())
        SendMessage(WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if (old.Size() != rect.Size()) {
        const CSize client = m_pPeer->GetClientSize();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    }
    if (repaint)
        m_pPeer->Invalidate(nullptr, true);
}

bool CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_pPeer)
        return false;
    CRect rect = m_pPeer->GetRect();
    // Moving by an offset keeps the size: (10, 20, 110, 70) moved to x 30, y 20 becomes (30, 20,
    // 130, 70). The size step then works from the new left and top.
    if (!(flags & SWP_NOMOVE))
        rect.OffsetRect(x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + cx;
        rect.bottom = rect.top + cy;
    }
    if (!(flags & (SWP_NOMOVE)) || !(flags & SWP_NOSIZE))
        MoveWindow(rect, !(flags & SWP_NOREDRAW));
    if (!(flags & SWP_NOZORDER) && insertAfter) {
        // Another window is used as a reference only if it is a sibling with a real window;
        // otherwise the order is left alone.
        if (insertAfter == &wndTopMost)
            m_pPeer->SetTopMost(true);
        if (insertAfter == &wndTop || insertAfter == &wndTopMost)
            m_pPeer->Raise();
        else if (insertAfter != &wndBottom && insertAfter->m_pParent == m_pParent && insertAfter->m_pPeer)
            m_pPeer->PlaceBelow(const_cast<CWnd&>(*insertAfter));
    }
    // Showing comes after moving, so the window appears in its new place.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return true;
}

void CWnd::GetWindowRect(CRect* rect) const
{
    if (!m_pPeer) {
        *rect = CRect();
        return;
    }
    *rect = m_pPeer->GetRect();
    // A child's peer reports its rectangle in the parent's client area, so the parent's client
    // origin is added. For other windows it is already in screen coordinates.
    if ((m_dwStyle & WS_CHILD) && m_pParent && m_pParent->m_pPeer) {
        const CPoint origin = m_pParent->m_pPeer->GetClientOrigin();
        rect->OffsetRect(origin.x, origin.y);
    }
}

void CWnd::GetClientRect(CRect* rect) const
{
    *rect = m_pPeer ? CRect(CPoint(0, 0), m_pPeer->GetClientSize()) : CRect();
}

void CWnd::ClientToScreen(CPoint* point) const
{
    if (m_pPeer) {
        const CPoint origin = m_pPeer->GetClientOrigin();
        point->Offset(origin.x, origin.y);
    }
}

void CWnd::ClientToScreen(CRect* rect) const
{
    if (m_pPeer) {
        const CPoint origin = m_pPeer->GetClientOrigin();
        rect->OffsetRect(origin.x, origin.y);
    }
}

void CWnd::ScreenToClient(CPoint* point) const
{
    if (m_pPeer) {
        const CPoint origin = m_pPeer->GetClientOrigin();
        point->Offset(-origin.x, -origin.y);
    }
}

void CWnd::ScreenToClient(CRect* rect) const
{
    if (m_pPeer) {
        const CPoint origin = m_pPeer->GetClientOrigin();
        rect->OffsetRect(-origin.x, -origin.y);
    }
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!m_pPeer)
        return;
    CRect area;
    CWnd* owner = alternateOwner ? alternateOwner : m_pParent;
    // Centres on the given owner, else on the parent, else on the screen. In an 800 by 600 area at
    // (0, 0), a window of 200 by 100 lands at (300, 250).
    if (owner && owner->m_pPeer)
        owner->GetWindowRect(&area);
    else
        area = CRect(CPoint(0, 0), AfxGetHost().GetScreenSize());
    CRect rect;
    GetWindowRect(&rect);
    CPoint topLeft(area.left + (area.Width() - rect.Width()) / 2, area.top + (area.Height() - rect.Height()) / 2);
    // The calculation is in screen coordinates, but SetWindowPos expects a child's position in its
    // parent's client area.
    if ((m_dwStyle & WS_CHILD) && m_pParent)
        m_pParent->ScreenToClient(&topLeft);
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::SetFocus()
{
    // The earlier holder of the focus is returned even when this window has no peer and nothing
    // changes.
    CWnd* old = GetFocus();
    if (m_pPeer)
        m_pPeer->SetFocus();
    return old;
}

CWnd* CWnd::GetFocus()
{
    CHost* host = CHost::Current();
    return host ? host->GetFocus() : nullptr;
}

CWnd* CWnd::SetCapture()
{
    CWnd* old = GetCapture();
    if (m_pPeer)
        AfxGetHost().SetCapture(*this);
    return old;
}

CWnd* CWnd::GetCapture()
{
    CHost* host = CHost::Current();
    return host ? host->GetCapture() : nullptr;
}

void CWnd::ReleaseCapture()
{
    if (CHost* host = CHost::Current())
        host->ReleaseCapture();
}

CWnd* CWnd::GetActiveWindow()
{
    CHost* host = CHost::Current();
    return host ? host->GetActiveWindow() : nullptr;
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* old = GetActiveWindow();
    if (m_pPeer)
        m_pPeer->Activate();
    return old;
}

bool CWnd::SetForegroundWindow()
{
    if (!m_pPeer)
        return false;
    m_pPeer->Activate();
    return true;
}

void CWnd::BringWindowToTop()
{
    if (m_pPeer)
        m_pPeer->Raise();
}

void CWnd::ScrollIntoView()
{
    if (m_pPeer)
        m_pPeer->ScrollIntoView();
}

// The window owns the context. The pointer is good until ReleaseDC or until the window is
// destroyed, whichever comes first.
CDC* CWnd::GetDC()
{
    m_clientDCs.push_back(std::make_unique<CClientDC>(this));
    return m_clientDCs.back().get();
}

void CWnd::ReleaseDC(CDC* dc)
{
    // Deleting the context is also what makes its drawing appear. A pointer that is not in the
    // list is ignored.
    std::erase_if(m_clientDCs, [dc](const std::unique_ptr<CDC>& d) { return d.get() == dc; });
}

void CWnd::Invalidate(bool erase)
{
    if (m_pPeer)
        m_pPeer->Invalidate(nullptr, erase);
}

void CWnd::InvalidateRect(const CRect* rect, bool erase)
{
    if (m_pPeer)
        m_pPeer->Invalidate(rect, erase);
}

void CWnd::UpdateWindow()
{
    if (m_pPeer)
        m_pPeer->Update();
}

void CWnd::SetRedraw(bool redraw)
{
    if (m_pPeer)
        m_pPeer->SetRedraw(redraw);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, std::function<void(UINT_PTR)> callback)
{
    // 0 means failure, so callers that check the result should use ids other than 0. Setting an id
    // again replaces its callback; with an empty callback the ticks go to OnTimer.
    if (!m_pPeer)
        return 0;
    m_timers[id] = std::move(callback);
    AfxGetHost().SetTimer(*this, id, elapse);
    return id;
}

bool CWnd::KillTimer(UINT_PTR id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    if (CHost* host = CHost::Current())
        host->KillTimer(*this, id);
    return true;
}

void CWnd::KillAllTimers()
{
    // The host may already be gone at shutdown; the table is emptied all the same.
    CHost* host = CHost::Current();
    for (const auto& [id, callback] : m_timers)
        if (host)
            host->KillTimer(*this, id);
    m_timers.clear();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pPeer)
        return 0;
    return WindowProc(message, wParam, lParam);
}

// Queues the message with the host and returns at once, while SendMessage runs the handler before
// it returns.
bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pPeer)
        return false;
    AfxGetHost().PostMessage(this, message, wParam, lParam);
    return true;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep)
{
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        // A handler may delete the child, so the reference is checked before going down into the
        // child's own children. The list is copied because handlers may change it.
        CWndRef ref = child->GetRef();
        child->SendMessage(message, wParam, lParam);
        if (deep && ref.Get())
            child->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    // The standard dispatch already answers WM_CLOSE through OnClose, so this branch serves code
    // that calls DefWindowProc itself.
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

bool CWnd::PreTranslateMessage(MSG*)
{
    return false;
}

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, UINT type)
{
    CMessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    if (request.caption.empty())
        if (CWinApp* app = AfxGetApp())
            request.caption = app->GetAppName();
    request.type = type;
    request.owner = this;
    return AfxGetHost().Dialogs().MessageBox(request);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    // Looks at direct children only and skips those without a peer. CheckDlgButton and
    // IsDlgButtonChecked rely on this when they use the peer unchecked.
    for (CWnd* child : m_children)
        if (child->GetDlgCtrlID() == id && child->m_pPeer)
            return child;
    return nullptr;
}

void CWnd::SetDlgItemText(int id, const std::wstring& text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

std::wstring CWnd::GetDlgItemText(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::wstring();
}

UINT CWnd::GetDlgItemInt(int id, bool* translated, bool isSigned) const
{
    // The wide type holds both signed and unsigned field values. A signed -1 is returned as
    // 4294967295, which the caller casts back to int. As 0 is also a valid number, only translated
    // tells it from a failed read.
    long long value = 0;
    CWnd* item = GetDlgItem(id);
    const bool ok = item && qlm::ParseFieldInteger(item->GetWindowText(), isSigned, value);
    if (translated)
        *translated = ok;
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, bool isSigned)
{
    SetDlgItemText(id, isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value));
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* item = GetDlgItem(id))
        if (IButtonPeer* button = item->GetPeer()->Button())
            button->SetCheck(static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    if (CWnd* item = GetDlgItem(id))
        if (IButtonPeer* button = item->GetPeer()->Button())
            return static_cast<UINT>(button->GetCheck());
    return 0;
}

// Unchecks the rest of the range as well, so a checkId outside it clears the whole group.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

bool CWnd::SubclassDlgItem(int id, CWnd* wnd)
{
    CWnd* old = GetDlgItem(id);
    // The new object must not have a window yet, and the control must exist as a direct child.
    // Nothing has been changed when this returns false.
    if (!old || !wnd || wnd->m_pPeer || old == wnd)
        return false;
    // The real control stays as it is and only its owner changes: Rebind points the peer at the
    // new object, so later messages arrive there. No WM_CREATE is sent.
    wnd->m_pPeer = std::move(old->m_pPeer);
    wnd->m_pPeer->Rebind(*wnd);
    wnd->m_strClassName = old->m_strClassName;
    wnd->m_dwStyle = old->m_dwStyle;
    wnd->m_dwExStyle = old->m_dwExStyle;
    wnd->m_nID = old->m_nID;
    wnd->m_children = std::move(old->m_children);
    for (CWnd* child : wnd->m_children)
        child->m_pParent = wnd;
    wnd->m_timers = std::move(old->m_timers);
    // The old object's destructor clears the parent of whatever children it still lists, so its
    // list has to be empty by then.
    old->m_children.clear();
    ReplaceChild(old, wnd);
    // The object that had the window goes if this window made it.
    auto owned = std::find_if(m_ownedChildren.begin(), m_ownedChildren.end(),
                              [old](const std::unique_ptr<CWnd>& c) { return c.get() == old; });
    // From here on the old pointer is invalid. The new object is not adopted; it stays with the
    // caller.
    if (owned != m_ownedChildren.end())
        m_ownedChildren.erase(owned);
    return true;
}

void CWnd::MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler)
{
    m_messageHandlers.emplace_back(message, std::move(handler));
}

void CWnd::MapNotify(int code, UINT id, std::function<void(NMHDR*, LRESULT*)> handler)
{
    m_notifyHandlers.push_back({code, id, std::move(handler)});
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Searched from the newest entry, so a handler mapped later, such as one from a derived class
    // constructor, wins over an earlier one. It replaces the standard On... handler completely.
    for (auto it = m_messageHandlers.rbegin(); it != m_messageHandlers.rend(); ++it) {
        if (it->first == message) {
            *result = it->second(wParam, lParam);
            return true;
        }
    }
    return DispatchStandardMessage(message, wParam, lParam, result);
}

bool CWnd::DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Unpacked with sign, so positions left of or above the origin survive: x = -5 travels as
    // 0xFFFB and comes back as -5. Only the cases that carry a position use it.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_CREATE:
        *result = OnCreate();
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)) ? 1 : 0;
        return true;
    case WM_SIZE:
        OnSize(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_MOVE:
        OnMove(point.x, point.y);
        return true;
    case WM_TIMER: {
        // Timers with a callback never reach OnTimer. The copy keeps the function alive if it
        // removes its own entry from m_timers.
        auto it = m_timers.find(wParam);
        if (it != m_timers.end() && it->second) {
            auto callback = it->second; // the callback may kill the timer
            callback(wParam);
        } else {
            OnTimer(wParam);
        }
        return true;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        return true;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        return true;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, point);
        return true;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, point);
        return true;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, point);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        return true;
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point) ? 1 : 0;
        return true;
    case WM_KEYDOWN:
        OnKeyDown(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_KEYUP:
        OnKeyUp(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_CHAR:
        OnChar(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_SETFOCUS:
        // Window parameters in these messages are pointers to CWnd objects, not system handles.
        OnSetFocus(reinterpret_cast<CWnd*>(wParam));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<CWnd*>(wParam));
        return true;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), reinterpret_cast<CWnd*>(lParam), HIWORD(wParam) != 0);
        return true;
    case WM_SHOWWINDOW:
        OnShowWindow(wParam != 0, static_cast<UINT>(lParam));
        return true;
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // Scroll bars and spin buttons both send these, with their window;
        // the handlers get it only when it is a scroll bar.
        auto* bar = dynamic_cast<CScrollBar*>(reinterpret_cast<CWnd*>(lParam));
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        else
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        return true;
    }
    case WM_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<CWnd*>(wParam), point);
        return true;
    case WM_DROPFILES:
        if (const auto* files = reinterpret_cast<const CDroppedFiles*>(wParam))
            OnDropFiles(*files);
        return true;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<CWnd*>(lParam));
        return true;
    case WM_SETFONT: {
        const auto* font = reinterpret_cast<const CFont*>(wParam);
        // The window keeps its own font built from the description, so the caller may delete the
        // one passed in. A null or uncreated font clears m_pFont, and the peer then keeps the font
        // it has.
        m_pFont = font && font->IsCreated() ? CFont::FromDescription(font->GetDescription()) : nullptr;
        if (m_pFont && m_pPeer)
            m_pPeer->SetFont(*m_pFont->GetDescription(), lParam != 0);
        *result = 0;
        return true;
    }
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_pFont.get());
        return true;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    case WM_COMMAND:
        *result = 0;
        // A command or notification nobody takes returns false and so continues to DefWindowProc.
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, result);
    default:
        return false;
    }
}

bool CWnd::OnEraseBkgnd(CDC* dc)
{
    // A window of a registered class is erased with the class background.
    const CWndClass* wndClass = FindWindowClass(m_strClassName);
    // Without a registered class or a brush the result is false, which tells the sender of
    // WM_ERASEBKGND that the background was not painted.
    auto* brush = wndClass ? dynamic_cast<CBrush*>(CStockObjects::Get(wndClass->background)) : nullptr;
    if (!dc || !brush)
        return false;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(client, brush);
    return true;
}

// The empty defaults are there to be overridden. Their messages still count as handled, so they do
// not go on to DefWindowProc.
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnMove(int, int) {}
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}
void CWnd::OnMButtonDown(UINT, CPoint) {}
void CWnd::OnMButtonUp(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
bool CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return false;
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnKeyUp(UINT, UINT, UINT) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}
void CWnd::OnActivate(UINT, CWnd*, bool) {}
void CWnd::OnShowWindow(bool, UINT) {}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnContextMenu(CWnd*, CPoint) {}
void CWnd::OnCaptureChanged(CWnd*) {}
void CWnd::OnDropFiles(const CDroppedFiles&) {}

void CWnd::DragAcceptFiles(bool accept)
{
    m_bAcceptFiles = accept;
    if (m_pPeer)
        m_pPeer->AcceptFiles(accept);
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    // The parent receives the request and passes it back to the control, so an owner-drawn control
    // can paint itself by overriding DrawItem.
    if (item && item->hwndItem)
        item->hwndItem->DrawItem(item);
}

void CWnd::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    // Here the control is found by id among the direct children; without a match the structure
    // stays as it was.
    if (CWnd* control = GetDlgItem(id); control && item)
        control->MeasureItem(item);
}

void CWnd::DrawItem(DRAWITEMSTRUCT*) {}
void CWnd::MeasureItem(MEASUREITEMSTRUCT*) {}

// An override can ask the user first and keep the window open by not calling this.
void CWnd::OnClose()
{
    DestroyWindow();
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command, the high word the notification code: 0x0000E101 is command
    // 57601 with code 0, and 0x03000064 is code 768 from control 100. A control that sends code 0
    // is told from a menu by its non-zero lParam.
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (lParam == 0 && code == 0)
        return RunCommand(id); // menu or accelerator: disabled commands do not run
    return OnCmdMsg(id, code, nullptr, false);
}

bool CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return false;
    for (auto it = m_notifyHandlers.rbegin(); it != m_notifyHandlers.rend(); ++it) {
        // Both the code and the control id must match, and the entry mapped last wins. The result
        // is set to 0 first, so a handler writes it only when it needs another answer.
        if (it->code == header->code && it->id == header->idFrom) {
            *result = 0;
            it->handler(header, result);
            return true;
        }
    }
    return false;
}

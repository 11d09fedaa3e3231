/*
 * Tracks the child frames in two lists of references, one in order of creation and one in order of
 * use, together with the active child and one maximised mode for all children. Activate is the
 * centre: Next, ChildDestroyed and WM_MDIACTIVATE lead to it, and it updates the records, then the
 * host peer, then the two children and last the frame. A child must have passed through
 * ChildCreated before Next or a message can find it, since both search GetChildFrames.
 */
#include "platform/framework/CMDIClientWnd.h"

#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/FramePartKind.h"
#include "platform/framework/FramePeers.h"

#include <algorithm>

namespace {

// Besides wnd, this drops references whose window object is gone, so the lists do not gather dead
// entries.
void Forget(std::vector<CWndRef>& refs, const CWnd* wnd)
{
    std::erase_if(refs, [wnd](const CWndRef& ref) { return !ref.Get() || ref.Get() == wnd; });
}

} // namespace

CMDIClientWnd::CMDIClientWnd() = default;

CMDIClientWnd::~CMDIClientWnd() = default;

bool CMDIClientWnd::Create(CMDIFrameWnd* frame)
{
    m_pFrame = frame;
    return CreateEx(0, AFX_WNDMDICLIENT, std::wstring(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), frame,
                    AFX_IDW_PANE_FIRST);
}

CMDIChildWnd* CMDIClientWnd::GetActive() const
{
    auto* child = dynamic_cast<CMDIChildWnd*>(m_active.Get());
    // A child that is being destroyed no longer counts as active, even while m_active still refers
    // to it.
    return child && child->HasWindow() && !child->IsDestroying() ? child : nullptr;
}

std::vector<CMDIChildWnd*> CMDIClientWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> children;
    for (const CWndRef& ref : m_children)
        if (auto* child = dynamic_cast<CMDIChildWnd*>(ref.Get()); child && child->HasWindow() && !child->IsDestroying())
            children.push_back(child);
    return children;
}

void CMDIClientWnd::ChildCreated(CMDIChildWnd* child)
{
    // Removing the child first keeps it from being listed twice.
    Forget(m_children, child);
    m_children.push_back(child->GetRef());
}

void CMDIClientWnd::Activate(CMDIChildWnd* child)
{
    CMDIChildWnd* old = GetActive();
    if (child == old)
        return;
    // Recorded before the peer and the children hear of it, so that a nested request for the same
    // child ends at the test above.
    m_active = child ? child->GetRef() : CWndRef();
    if (child) {
        // Moves the child to the end of the use order: with A, B, C, activating A leaves B, C, A.
        Forget(m_recent, child);
        m_recent.push_back(child->GetRef());
        if (IMDIClientPeer* peer = GetPeer() ? GetPeer()->MDIClient() : nullptr) {
            peer->ActivateChild(*child);
            // The maximised mode passes to whichever child becomes active.
            if (m_bMaximized)
                peer->MaximizeChild(*child);
        }
    }
    // A handler of the first message may destroy either window, so both are held as references and
    // looked up again just before each send.
    const CWndRef oldRef = old ? old->GetRef() : CWndRef();
    const CWndRef newRef = child ? child->GetRef() : CWndRef();
    if (CWnd* leaving = oldRef.Get(); leaving && leaving->HasWindow())
        leaving->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (CWnd* coming = newRef.Get(); coming && coming->HasWindow())
        coming->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    // The frame comes last, when both children have handled the change, and is left alone while it
    // is being destroyed.
    if (m_pFrame && m_pFrame->HasWindow() && !m_pFrame->IsDestroying())
        m_pFrame->OnActiveChildChanged();
}

void CMDIClientWnd::Maximize(CMDIChildWnd* child)
{
    // The mode is kept even without a child and then applies to the next one activated.
    m_bMaximized = true;
    if (!child)
        return;
    if (IMDIClientPeer* peer = GetPeer() ? GetPeer()->MDIClient() : nullptr)
        peer->MaximizeChild(*child);
}

void CMDIClientWnd::Restore(CMDIChildWnd* child)
{
    m_bMaximized = false;
    if (!child)
        return;
    if (IMDIClientPeer* peer = GetPeer() ? GetPeer()->MDIClient() : nullptr)
        peer->RestoreChild(*child);
}

bool CMDIClientWnd::IsMaximized(const CMDIChildWnd* child) const
{
    if (!child)
        return false;
    // The peer's answer for this child takes precedence; the stored mode serves only when there is
    // no peer.
    if (IMDIClientPeer* peer = GetPeer() ? GetPeer()->MDIClient() : nullptr)
        return peer->IsChildMaximized(*child);
    return m_bMaximized;
}

void CMDIClientWnd::Next(bool forward)
{
    const std::vector<CMDIChildWnd*> children = GetChildFrames();
    if (children.size() < 2)
        return;
    auto it = std::find(children.begin(), children.end(), GetActive());
    // With no active child, either direction picks the oldest.
    if (it == children.end()) {
        Activate(children.front());
    } else if (forward) {
        // Both directions wrap round: with A, B, C, next after C is A and previous before A is C.
        Activate(std::next(it) == children.end() ? children.front() : *std::next(it));
    } else {
        Activate(it == children.begin() ? children.back() : *std::prev(it));
    }
}

void CMDIClientWnd::ChildDestroyed(CMDIChildWnd* child)
{
    // Compares m_active directly, because GetActive gives null for a child that is being
    // destroyed.
    const bool wasActive = m_active.Get() == child;
    Forget(m_children, child);
    Forget(m_recent, child);
    if (!wasActive)
        return;
    // Cleared first, so that Activate finds no old child and sends the departing one no message.
    m_active = CWndRef();
    if (IsDestroying() || !m_pFrame || m_pFrame->IsDestroying())
        return;
    // The child used last before it takes over.
    CMDIChildWnd* next = nullptr;
    for (auto it = m_recent.rbegin(); it != m_recent.rend() && !next; ++it)
        if (auto* candidate = dynamic_cast<CMDIChildWnd*>(it->Get());
            candidate && candidate->HasWindow() && !candidate->IsDestroying())
            next = candidate;
    // Activate tells the frame itself; with no child left, the frame must be told here so that it
    // returns to its own menu.
    if (next)
        Activate(next);
    else
        m_pFrame->OnActiveChildChanged();
}

bool CMDIClientWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MDIACTIVATE && message != WM_MDIMAXIMIZE && message != WM_MDIRESTORE && message != WM_MDINEXT &&
        message != WM_MDIDESTROY && message != WM_MDIGETACTIVE)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    // wParam names a child frame of this client, or none.
    CMDIChildWnd* child = nullptr;
    // wParam is only compared with the known children and not followed as a pointer, so an unknown
    // value leaves child null. For WM_MDIACTIVATE that means no active child.
    for (CMDIChildWnd* candidate : GetChildFrames())
        if (reinterpret_cast<WPARAM>(static_cast<CWnd*>(candidate)) == wParam)
            child = candidate;
    switch (message) {
    case WM_MDIACTIVATE:
        Activate(child);
        *result = 0;
        return true;
    case WM_MDIMAXIMIZE:
        Maximize(child);
        *result = 0;
        return true;
    case WM_MDIRESTORE:
        Restore(child);
        *result = 0;
        return true;
    case WM_MDINEXT:
        Next(lParam == 0);
        *result = 0;
        return true;
    case WM_MDIDESTROY:
        if (child)
            child->DestroyWindow();
        *result = 0;
        return true;
    case WM_MDIGETACTIVE:
        // lParam, when not zero, must point to a bool, which receives the maximised state.
        if (lParam)
            *reinterpret_cast<bool*>(lParam) = IsMaximized(GetActive());
        *result = reinterpret_cast<LRESULT>(static_cast<CWnd*>(GetActive()));
        return true;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

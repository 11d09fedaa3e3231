/*
 * Ties a bar to the frame above it in the parent chain: the bar registers there when made, leaves
 * when destroyed, and sends its idle updates and fly-by prompts there. Dock side and caption are
 * kept in members as well as passed to the peer.
 */
#include "platform/framework/CControlBar.h"

#include "platform/framework/CFrameWnd.h"
#include "platform/framework/FramePeers.h"

CControlBar::CControlBar()
{
    MapMessage(WM_IDLEUPDATECMDUI, [this](WPARAM w, LPARAM) -> LRESULT {
        // A hidden bar skips the update. The message's first parameter says whether items without
        // a handler are disabled.
        if (IsWindowVisible())
            OnUpdateCmdUI(GetTarget(), w != 0);
        return 0;
    });
    // The host reports the item under the pointer (0: none).
    MapMessage(WM_SETMESSAGESTRING, [this](WPARAM w, LPARAM) -> LRESULT {
        ShowFlyBy(static_cast<UINT>(w));
        return 0;
    });
}

CControlBar::~CControlBar() = default;

CFrameWnd* CControlBar::GetDockingFrame() const
{
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(wnd))
            return frame;
    return nullptr;
}

CFrameWnd* CControlBar::GetTarget() const
{
    return GetDockingFrame();
}

UINT CControlBar::GetDockSide() const
{
    // The peer's answer comes before m_nDockSide, which holds only the side last set from here.
    if (IControlBarPeer* peer = GetPeer() ? GetPeer()->ControlBar() : nullptr)
        return peer->GetDockSide();
    return m_nDockSide;
}

void CControlBar::SetDockSide(UINT side)
{
    m_nDockSide = side;
    if (IControlBarPeer* peer = GetPeer() ? GetPeer()->ControlBar() : nullptr)
        peer->Dock(side);
}

void CControlBar::SetCaption(const std::wstring& caption)
{
    m_strCaption = caption;
    if (IControlBarPeer* peer = GetPeer() ? GetPeer()->ControlBar() : nullptr)
        peer->SetCaption(caption);
    SetWindowText(caption);
}

bool CControlBar::CreateBar(const std::wstring& className, CWnd* parent, DWORD style, UINT id)
{
    m_dwBarStyle = style & CBRS_ALL;
    if (m_dwBarStyle & CBRS_ALIGN_LEFT)
        m_nDockSide = AFX_IDW_DOCKBAR_LEFT;
    else if (m_dwBarStyle & CBRS_ALIGN_RIGHT)
        m_nDockSide = AFX_IDW_DOCKBAR_RIGHT;
    else if (m_dwBarStyle & CBRS_ALIGN_BOTTOM)
        m_nDockSide = AFX_IDW_DOCKBAR_BOTTOM;
    else
        m_nDockSide = AFX_IDW_DOCKBAR_TOP;
    // The CBRS_ bits are removed because a window would read the same bits as other styles.
    if (!CreateEx(0, className, std::wstring(), (style & ~CBRS_ALL) | WS_CHILD, CRect(), parent, id))
        return false;
    // Repeated now that the window exists, so that a peer can learn the side chosen above.
    SetDockSide(m_nDockSide);
    if (CFrameWnd* frame = GetDockingFrame())
        frame->AddControlBar(this);
    return true;
}

void CControlBar::ShowFlyBy(UINT id)
{
    if (!(m_dwBarStyle & CBRS_FLYBY))
        return;
    // Id 0 means no item is under the pointer, so the idle prompt replaces the last one.
    if (CFrameWnd* frame = GetTarget())
        frame->SendMessage(WM_SETMESSAGESTRING, id != 0 ? id : AFX_IDS_IDLEMESSAGE);
}

void CControlBar::OnDestroy()
{
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RemoveControlBar(this);
}

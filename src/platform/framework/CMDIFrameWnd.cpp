/*
 * Owns the client window and lets its active child stand in for the frame in commands, menu and
 * active document. The MDI methods pass on to the client, which keeps the state and calls
 * OnActiveChildChanged after a change, so that menu and title follow. Without an active child,
 * everything falls back to the frame itself.
 */
#include "platform/framework/CMDIFrameWnd.h"

#include "platform/core/CDocument.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/FramePartKind.h"

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

const wchar_t* CMDIFrameWnd::GetFrameClassName() const
{
    return AFX_WNDMDIFRAME;
}

bool CMDIFrameWnd::OnCreateClient(CCreateContext*)
{
    return m_wndMDIClient.Create(this);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(bool* maximized) const
{
    CMDIChildWnd* active = m_wndMDIClient.GetActive();
    if (maximized)
        *maximized = m_wndMDIClient.IsMaximized(active);
    return active;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    // A window that is not a child frame becomes null in the cast, and null leaves no child
    // active.
    m_wndMDIClient.Activate(dynamic_cast<CMDIChildWnd*>(child));
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    m_wndMDIClient.Maximize(dynamic_cast<CMDIChildWnd*>(child));
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    m_wndMDIClient.Restore(dynamic_cast<CMDIChildWnd*>(child));
}

void CMDIFrameWnd::MDINext()
{
    m_wndMDIClient.Next(true);
}

void CMDIFrameWnd::MDIPrev()
{
    m_wndMDIClient.Next(false);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? active->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

bool CMDIFrameWnd::SetMenu(CMenu* menu)
{
    // Only the pointer is kept, so the menu must stay alive while it is set here. It does not
    // appear at once if the active child brings its own.
    m_pMenuDefault = menu;
    OnUpdateFrameMenu();
    return true;
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    CMDIChildWnd* active = MDIGetActive();
    CMenu* shown = active && active->GetSharedMenu() ? active->GetSharedMenu() : m_pMenuDefault;
    // The base class is named on purpose: this class's SetMenu would store the child's menu as the
    // default and call back here without end.
    CFrameWnd::SetMenu(shown);
}

void CMDIFrameWnd::OnActiveChildChanged()
{
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(true);
}

bool CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A true answer from the child ends the routing; the frame's own handling runs only for what
    // the child declines.
    if (CMDIChildWnd* active = MDIGetActive(); active && active->ForwardCommand(wParam, lParam))
        return true;
    return CFrameWnd::OnCommand(wParam, lParam);
}

bool CMDIFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    if (CMDIChildWnd* active = MDIGetActive(); active && active->OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    return CFrameWnd::OnCmdMsg(id, code, pUI, probeOnly);
}

/*
 * Makes a child frame inside the main frame's client window and keeps client and frame informed
 * about it. LoadFrame and Create both find the frame through MDIFrameOf and make the child's
 * window in its client; OnCreate then enters the child in the client's list and OnDestroy takes it
 * out. The activation methods only ask the frame, whose client does the work and sends back
 * WM_MDIACTIVATE, which reaches the active view through OnMDIActivate.
 */
#include "platform/framework/CMDIChildWnd.h"

#include "platform/framework/CCreateContext.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FramePartKind.h"

namespace {

// Falls back to the application's main window when parent is null or another kind of window. Null
// means there is no frame to live in, and both creating methods then fail before changing
// anything.
CMDIFrameWnd* MDIFrameOf(CWnd* parent)
{
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(parent))
        return frame;
    if (CWinApp* app = AfxGetApp())
        return dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    return nullptr;
}

} // namespace

CMDIChildWnd::CMDIChildWnd()
{
    // The losing and the gaining child receive the same message, with the loser in wParam and the
    // gainer in lParam. Each finds out its own role by comparing lParam with itself.
    MapMessage(WM_MDIACTIVATE, [this](WPARAM w, LPARAM l) -> LRESULT {
        auto* coming = reinterpret_cast<CWnd*>(l);
        OnMDIActivate(coming == this, coming, reinterpret_cast<CWnd*>(w));
        return 0;
    });
}

CMDIChildWnd::~CMDIChildWnd() = default;

const wchar_t* CMDIChildWnd::GetFrameClassName() const
{
    return AFX_WNDMDICHILD;
}

bool CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    CMDIFrameWnd* frame = MDIFrameOf(parent);
    if (!frame)
        return false;
    m_nIDResource = resourceId;
    // A template's shared menu wins and is only borrowed. Otherwise m_pLoadedMenu owns the loaded
    // menu and keeps it alive for the plain pointer m_pMenuShared.
    CMenu* shared = context && context->m_pNewDocTemplate ? context->m_pNewDocTemplate->GetSharedMenu() : nullptr;
    if (!shared) {
        auto menu = std::make_unique<CMenu>();
        if (menu->LoadMenu(resourceId))
            m_pLoadedMenu = std::move(menu);
        shared = m_pLoadedMenu.get();
    }
    m_pMenuShared = shared;
    CAcceleratorTable table;
    if (CWinApp* app = AfxGetApp(); app && app->LoadAcceleratorResource(resourceId, table))
        m_accelerators = std::move(table);
    return CreateFrame(m_strTitle, style | WS_CHILD, rectDefault, &frame->GetMDIClient(), context, 0);
}

bool CMDIChildWnd::Create(const std::wstring& title, DWORD style, const CRect& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    CMDIFrameWnd* frame = MDIFrameOf(parent);
    if (!frame)
        return false;
    m_strTitle = title;
    if (!CreateFrame(title, style | WS_CHILD, rect, &frame->GetMDIClient(), context, 0))
        return false;
    // Activation comes after CreateFrame because the client counts a child as active only once it
    // has a window. A child made hidden leaves the activation where it was.
    if (style & WS_VISIBLE)
        MDIActivate();
    return true;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return dynamic_cast<CMDIFrameWnd*>(GetParentFrame());
}

void CMDIChildWnd::SetSharedMenu(CMenu* menu)
{
    m_pMenuShared = menu;
    // An inactive child's menu needs no update now; the frame reads it when the child becomes
    // active.
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->MDIGetActive() == this)
        frame->OnUpdateFrameMenu();
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIRestore(this);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::OnMDIActivate(bool activate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (!view)
        return;
    if (activate)
        view->OnActivateView(true, view, view);
    else
        view->OnActivateView(false, view, view);
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    // A maximised show is done in steps: shown plainly, activated, then maximised through the
    // client, so that the client's maximised mode is set as well. Hiding ends before the
    // activation.
    ShowWindow(cmdShow == -1 || cmdShow == SW_SHOWMAXIMIZED ? SW_SHOW : cmdShow);
    if (cmdShow == SW_HIDE)
        return;
    MDIActivate();
    if (cmdShow == SW_SHOWMAXIMIZED)
        MDIMaximize();
}

void CMDIChildWnd::OnUpdateFrameTitle(bool addToTitle)
{
    std::wstring text = m_strTitle;
    // The document's title replaces the child's own only when asked for, when the style has
    // FWS_ADDTOTITLE and when the title is not empty.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE))
        if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().empty())
            text = doc->GetTitle();
    if (GetWindowText() != text)
        SetWindowText(text);
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->MDIGetActive() == this)
        frame->OnUpdateFrameTitle(true);
}

int CMDIChildWnd::OnCreate()
{
    // Entered before the base class runs, so the client already lists this child during the rest
    // of its creation.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->GetMDIClient().ChildCreated(this);
    return CFrameWnd::OnCreate();
}

void CMDIChildWnd::OnDestroy()
{
    // The base class finishes first, because ChildDestroyed may at once activate another child and
    // update the frame.
    CFrameWnd::OnDestroy();
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->GetMDIClient().ChildDestroyed(this);
}

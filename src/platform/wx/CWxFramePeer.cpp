#include "platform/wx/CWxFramePeer.h"

#include "platform/framework/CMenu.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CToolBar.h"
#include "platform/wx/CWxDialogPeer.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxToolBarPeer.h"
#include "platform/wx/WxFrameExtents.h"
#include "platform/wx/WxResourceImage.h"
#include "platform/wx/WxToolkitWidths.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <utility>

wxFrame* CWxFramePeer::Make(const CWindowSpec& spec, bool multipleDocuments)
{
    const long style = CWxDialogPeer::TopLevelStyle(spec.style, spec.exStyle);
    const wxPoint position = spec.rect.IsRectEmpty() ? wxDefaultPosition : wxPoint(spec.rect.left, spec.rect.top);
    const wxSize size = spec.rect.IsRectEmpty() ? wxSize(800, 600) : wxSize(spec.rect.Width(), spec.rect.Height());
    if (multipleDocuments)
        return new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxString(spec.text), position, size,
                                       style | wxFRAME_NO_WINDOW_MENU);
    return new wxFrame(nullptr, wxID_ANY, wxString(spec.text), position, size, style);
}

CWxFramePeer::CWxFramePeer(CWxHost& host, CWnd& wnd, wxFrame* frame)
    : CWxWindowPeer(host, wnd, frame), m_menus(host.CommandIds())
{
    m_aui.SetManagedWindow(frame);
    m_normal = GetRect();
    ForwardSize(frame);
    ForwardCharHook();
    ForwardMenus();
    qlm::HearFrameExtentsWhileShown(*frame);
    On(frame, wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        RememberNormalRect();
    });
    On(frame, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        RememberNormalRect();
    });
    On(frame, wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || m_bOnScreen)
            return;
        m_bOnScreen = true;
        // A maximized frame has no first place: it is as wide as the screen.
        if (m_pWaitingBar)
            m_barRoom = std::min(qlm::MenuTitlesWidth(*m_pWaitingBar),
                                 m_firstRect ? m_firstRect->Width() : wxGetDisplaySize().x);
        KeepFirstRect();
        AttachWaitingBar();
    });
    // The toolkit lays the frame out at the size the window manager gave it
    // after the events that tell it.
    On(frame, wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        AttachWaitingBar();
    });
}

CWxFramePeer::~CWxFramePeer()
{
    m_aui.UnInit();
}

wxFrame* CWxFramePeer::GetFrame() const
{
    return static_cast<wxFrame*>(GetWxWindow());
}

void CWxFramePeer::RememberNormalRect()
{
    if (GetWxWindow() && !IsMaximized() && !IsMinimized() && GetWxWindow()->IsShown())
        m_normal = GetRect();
}

void CWxFramePeer::ForwardMenus()
{
    wxFrame* frame = GetFrame();
    On(frame, wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        wxMenu* shown = event.GetMenu();
        CMenu* source = shown ? m_menus.SourceOf(shown, m_pMenu) : nullptr;
        if (!source)
            return;
        const CWndRef self = Wnd().GetRef();
        Wnd().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source),
                          MAKELPARAM(m_menus.PositionOf(shown, m_pMenu), 0));
        // The handlers may have destroyed the window, and this peer with it.
        if (const CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this && m_menus.SourceOf(shown, m_pMenu) == source)
            m_menus.Refresh(*shown, *source);
    });
    On(frame, wxEVT_MENU_HIGHLIGHT, [this](wxMenuEvent& event) {
        const UINT id = Host().CommandIds().ToProgram(event.GetMenuId());
        Wnd().SendMessage(WM_MENUSELECT, MAKEWPARAM(id, 0), 0);
    });
    On(frame, wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        event.Skip();
        Wnd().SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    });
    // Menu items and tool bar buttons alike.
    On(frame, wxEVT_MENU, [this](wxCommandEvent& event) {
        const UINT id = Host().CommandIds().ToProgram(event.GetId());
        if (id == 0) {
            event.Skip();
            return;
        }
        const CWndRef self = Wnd().GetRef();
        Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        // The command may have changed what a menu lists (the recent files).
        if (const CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this && GetFrame()->GetMenuBar())
            PrepareMenus(*GetFrame()->GetMenuBar());
    });
}

void CWxFramePeer::PrepareMenus(wxMenuBar& bar)
{
    // GTK sizes and places a menu before wx tells that it opens: items the
    // program adds or takes away then (the recent files in place of their
    // placeholder) come into a menu of the old height, which shows a blank
    // band at its top and cuts its last items. The menus are brought up to
    // date while none shows, so that opening one changes no more than its
    // items' states.
    const CWndRef self = Wnd().GetRef();
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
        wxMenu* shown = bar.GetMenu(i);
        CMenu* source = m_menus.SourceOf(shown, m_pMenu);
        if (!source)
            continue;
        Wnd().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source),
                          MAKELPARAM(m_menus.PositionOf(shown, m_pMenu), 0));
        if (const CWnd* wnd = self.Get(); !wnd || wnd->GetPeer() != this || GetFrame()->GetMenuBar() != &bar)
            return;
        if (m_menus.SourceOf(shown, m_pMenu) == source)
            m_menus.Refresh(*shown, *source);
    }
}

void CWxFramePeer::SetIcon(UINT iconId)
{
    const wxImage picture = qlm::LoadResourceImage(ResourceType::Icon, iconId);
    if (picture.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(picture));
        GetFrame()->SetIcon(icon);
    }
}

void CWxFramePeer::Maximize()
{
    RememberNormalRect();
    CWxWindowPeer::Maximize();
}

void CWxFramePeer::Show(bool show)
{
    if (show && !m_bOnScreen && !IsMaximized())
        m_firstRect = GetRect();
    CWxWindowPeer::Show(show);
}

void CWxFramePeer::KeepFirstRect()
{
    // wx holds a frame's first show back until the window manager has told
    // the decorations' size (it asks with _NET_REQUEST_FRAME_EXTENTS). The
    // manager answers as if the waiting window were at the screen's corner
    // at 2 x 1 pixels, wx takes that for the frame's place and size, and GTK
    // maps it there: the frame goes back where and as the program put it.
    const std::optional<CRect> rect = std::exchange(m_firstRect, std::nullopt);
    if (rect && !IsMaximized() && !IsMinimized() && GetRect() != *rect)
        GetFrame()->SetSize(rect->left, rect->top, rect->Width(), rect->Height());
}

void CWxFramePeer::Restore()
{
    CWxWindowPeer::Restore();
}

void CWxFramePeer::SetMenuBar(CMenu* menu)
{
    m_pMenu = menu;
    if (!GetFrame())
        return;
    wxMenuBar* bar = menu ? m_menus.BuildBar(*menu) : nullptr;
    if (m_bOnScreen && !m_pWaitingBar) {
        AttachMenuBar(bar);
        return;
    }
    m_pWaitingBar.reset(bar);
    AttachWaitingBar();
}

void CWxFramePeer::AttachWaitingBar()
{
    if (!m_bOnScreen || !m_pWaitingBar || qlm::LaidOutWidth(*GetFrame()) < m_barRoom)
        return;
    AttachMenuBar(m_pWaitingBar.release());
}

void CWxFramePeer::AttachMenuBar(wxMenuBar* bar)
{
    wxFrame* frame = GetFrame();
    wxMenuBar* old = frame->GetMenuBar();
    frame->SetMenuBar(bar);
    if (bar)
        PrepareMenus(*bar);
    // The old bar may be the one whose command is running now.
    if (old)
        wxTheApp->CallAfter([old] { delete old; });
}

void CWxFramePeer::SetClientWindow(CWnd* wnd)
{
    wxWindow* client = CWxWindowPeer::WindowOf(wnd);
    if (client == m_pClient)
        return;
    if (m_pClient)
        m_aui.DetachPane(m_pClient);
    m_pClient = client;
    if (client)
        m_aui.AddPane(client, wxAuiPaneInfo().Name("client").CenterPane().PaneBorder(false));
    m_aui.Relayout();
}

void CWxFramePeer::AddControlBar(CControlBar& bar)
{
    if (auto* toolBar = dynamic_cast<CWxToolBarPeer*>(bar.GetPeer())) {
        toolBar->AttachTo(m_aui);
        return;
    }
    if (dynamic_cast<CStatusBar*>(&bar))
        if (auto* status = dynamic_cast<wxStatusBar*>(CWxWindowPeer::WindowOf(&bar)))
            GetFrame()->SetStatusBar(status);
}

void CWxFramePeer::RemoveControlBar(CControlBar& bar)
{
    wxWindow* window = CWxWindowPeer::WindowOf(&bar);
    if (!window || !GetFrame())
        return;
    if (GetFrame()->GetStatusBar() == window)
        GetFrame()->SetStatusBar(nullptr);
    else if (m_aui.GetPane(window).IsOk())
        m_aui.DetachPane(window);
}

void CWxFramePeer::RecalcLayout()
{
    m_aui.Relayout();
}

void CWxFramePeer::SetRedraw(bool redraw)
{
    if (redraw) {
        m_aui.Release(); // laid out while still frozen, then shown once
        CWxWindowPeer::SetRedraw(true);
    } else {
        m_aui.Hold();
        CWxWindowPeer::SetRedraw(false);
    }
}

CRect CWxFramePeer::GetInsideRect() const
{
    if (m_pClient) {
        const wxRect r = m_pClient->GetRect();
        return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    const wxSize size = GetWxWindow() ? GetWxWindow()->GetClientSize() : wxSize();
    return CRect(0, 0, size.x, size.y);
}

std::wstring CWxFramePeer::SaveBarLayout() const
{
    return const_cast<CWxAuiLayout&>(m_aui).SavePerspective().ToStdWstring();
}

bool CWxFramePeer::LoadBarLayout(const std::wstring& layout)
{
    return m_aui.LoadPerspective(wxString(layout), true);
}

CRect CWxFramePeer::GetNormalRect() const
{
    return m_normal;
}

void CWxFramePeer::SetNormalRect(const CRect& rect)
{
    m_normal = rect;
    if (!IsMaximized() && !IsMinimized())
        Wnd().MoveWindow(rect, true);
}


/*
 * Runs a frame window: it creates the view inside, routes commands, lays out the control bars and
 * closes its document. LoadFrame gathers the title, menu and accelerators, CreateFrame makes the
 * window, and OnCreate builds the client pane from the context held during that call. Commands go
 * to the active view first, then to the frame and, from the outermost frame, to the application.
 * The active view, the list of bars and the frame peer are shared by most of these paths, and
 * changes to the bars end in RecalcLayout, which fits the pane into the space left.
 */
#include "platform/framework/CFrameWnd.h"

#include "platform/base/TextFormat.h"
#include "platform/framework/CControlBar.h"
#include "platform/framework/CCreateContext.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMenuCmdUI.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FramePartKind.h"
#include "platform/core/FrameworkText.h"
#include "platform/profile/CProfileFile.h"

#include <algorithm>

namespace {

// The views inside wnd, depth first in creation order.
void CollectViews(const CWnd& wnd, std::vector<CView*>& views)
{
    // The search stops at a view and skips nested frames whole, so the views of an inner frame are
    // not counted as this frame's own.
    for (CWnd* child : wnd.GetChildren()) {
        if (auto* view = dynamic_cast<CView*>(child))
            views.push_back(view);
        else if (!dynamic_cast<CFrameWnd*>(child))
            CollectViews(*child, views);
    }
}

// Guards side numbers read from a profile before they are cast and used; it relies on the dock bar
// ids lying between the top and the floating one.
bool IsDockSide(int side)
{
    return side >= static_cast<int>(AFX_IDW_DOCKBAR_TOP) && side <= static_cast<int>(AFX_IDW_DOCKBAR_FLOAT);
}

// The first match wins in the order top, bottom, left, right: a bar allowed at the top and the
// left goes to the top. 0 means that no side is allowed.
UINT SideAllowedBy(DWORD alignment)
{
    if (alignment & CBRS_ALIGN_TOP)
        return AFX_IDW_DOCKBAR_TOP;
    if (alignment & CBRS_ALIGN_BOTTOM)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if (alignment & CBRS_ALIGN_LEFT)
        return AFX_IDW_DOCKBAR_LEFT;
    if (alignment & CBRS_ALIGN_RIGHT)
        return AFX_IDW_DOCKBAR_RIGHT;
    return 0;
}

// The reverse of SideAllowedBy. The floating side has no alignment bit and gives 0, so callers
// must test for it separately.
DWORD AlignmentOf(UINT side)
{
    switch (side) {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

} // namespace

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

CFrameWnd::CFrameWnd()
{
    // Both bar commands use the command id as the bar's control id, so one handler serves the two.
    MapCommandEx(ID_VIEW_TOOLBAR, [this](UINT id) { return OnBarCheck(id); });
    MapCommandEx(ID_VIEW_STATUS_BAR, [this](UINT id) { return OnBarCheck(id); });
    MapUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
    MapUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
    MapUpdateRange(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, [this](CCmdUI* ui) { OnUpdateKeyIndicator(ui); });
    MapCommand(ID_NEXT_PANE, [this] {
        std::vector<CView*> views;
        CollectViews(*this, views);
        if (views.empty())
            return;
        // The order wraps: with views A, B and C, C is followed by A. When no listed view is
        // active, the first one is taken.
        auto it = std::find(views.begin(), views.end(), GetActiveView());
        SetActiveView(it == views.end() || std::next(it) == views.end() ? views.front() : *std::next(it));
    });
    MapCommand(ID_PREV_PANE, [this] {
        std::vector<CView*> views;
        CollectViews(*this, views);
        if (views.empty())
            return;
        // The mirror of the next-pane command: A is preceded by C, and without an active view the
        // last one is taken.
        auto it = std::find(views.begin(), views.end(), GetActiveView());
        SetActiveView(it == views.end() || it == views.begin() ? views.back() : *std::prev(it));
    });
    MapMessage(WM_SETMESSAGESTRING, [this](WPARAM w, LPARAM l) { return OnSetMessageString(w, l); });
    MapMessage(WM_IDLEUPDATECMDUI, [](WPARAM, LPARAM) -> LRESULT { return 0; });
    // wParam carries a CMenu pointer; the low word of lParam is the popup's position and the high
    // word tells whether it is the system menu.
    MapMessage(WM_INITMENUPOPUP, [this](WPARAM w, LPARAM l) -> LRESULT {
        OnInitMenuPopup(reinterpret_cast<CMenu*>(w), LOWORD(static_cast<std::uintptr_t>(l)),
                        HIWORD(static_cast<std::uintptr_t>(l)) != 0);
        return 0;
    });
    MapMessage(WM_MENUSELECT, [this](WPARAM w, LPARAM) -> LRESULT {
        // A closed menu (flags 0xFFFF) or an item without command shows the
        // idle prompt again.
        const UINT id = LOWORD(w);
        const bool closed = HIWORD(w) == 0xFFFF;
        SendMessage(WM_SETMESSAGESTRING, closed || id == 0 ? AFX_IDS_IDLEMESSAGE : id);
        return 0;
    });
}

CFrameWnd::~CFrameWnd() = default;

// A menu that cannot be loaded leaves the frame without a loaded menu, whereas a failed
// accelerator load keeps the table the frame had before.
void CFrameWnd::LoadFrameResources(UINT resourceId)
{
    m_pLoadedMenu = std::make_unique<CMenu>();
    if (!m_pLoadedMenu->LoadMenu(resourceId))
        m_pLoadedMenu.reset();
    CAcceleratorTable table;
    CWinApp* app = AfxGetApp();
    if (app && app->LoadAcceleratorResource(resourceId, table))
        m_accelerators = std::move(table);
}

// The resource id must be stored before CreateFrame, which uses it for the icon. The menu id
// passed on is 0 because the menu has been loaded here already; another value would replace it.
bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    const std::wstring strings = AfxLoadString(resourceId);
    // The title is the first line of the resource string: "Editor\nText" gives "Editor". Without a
    // line feed the whole string is taken.
    m_strTitle = strings.substr(0, strings.find(L'\n'));
    LoadFrameResources(resourceId);
    return CreateFrame(m_strTitle, style, rectDefault, parent, context, 0);
}

bool CFrameWnd::CreateFrame(const std::wstring& title, DWORD style, const CRect& rect, CWnd* parent,
                            CCreateContext* context, UINT menuId)
{
    // A title already set, such as the one from LoadFrame, wins as the base of later titles; the
    // parameter still names the new window.
    if (m_strTitle.empty())
        m_strTitle = title;
    if (menuId != 0) {
        m_pLoadedMenu = std::make_unique<CMenu>();
        if (!m_pLoadedMenu->LoadMenu(menuId))
            m_pLoadedMenu.reset();
    }
    // OnCreate reads the context while CreateEx runs. It belongs to the caller, so the pointer is
    // cleared on success and failure alike and cannot outlive it.
    m_pCreateContext = context;
    const bool created = CreateEx(0, GetFrameClassName(), title, style, rect, parent, 0);
    m_pCreateContext = nullptr;
    if (!created)
        return false;
    if (m_nIDResource != 0)
        GetPeer()->SetIcon(m_nIDResource);
    // A menu set during creation is kept, and a child frame gets no menu bar of its own.
    if (m_pLoadedMenu && !m_pMenu && !(GetStyle() & WS_CHILD))
        SetMenu(m_pLoadedMenu.get());
    return true;
}

const wchar_t* CFrameWnd::GetFrameClassName() const
{
    return AFX_WNDFRAME;
}

// Lets a frame own itself until PostNcDestroy. A pointer to another frame is not taken over, and
// that frame is deleted with the parameter.
void CFrameWnd::OwnSelf(std::unique_ptr<CFrameWnd> self)
{
    if (self.get() == this)
        m_pSelf = std::move(self);
}

CView* CFrameWnd::GetActiveView() const
{
    auto* view = dynamic_cast<CView*>(m_activeView.Get());
    // A view that has lost its window counts as not active, so callers can use the result without
    // testing for a window.
    return view && view->HasWindow() ? view : nullptr;
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    CView* old = GetActiveView();
    if (view == old)
        return;
    // The reference changes before the notifications, so a handler that calls GetActiveView
    // already sees the new view. The old view is told first, then the new one; both get the same
    // pair of views.
    m_activeView = view ? view->GetRef() : CWndRef();
    if (!notify)
        return;
    if (old)
        old->OnActivateView(false, view, old);
    if (view)
        view->OnActivateView(true, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

CFrameWnd* CFrameWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never finds itself and the outermost frame gets
    // null. Other methods use that null to recognise the outermost frame.
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(wnd))
            return frame;
    return nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_newViewClass)
        return nullptr;
    std::unique_ptr<CView> view = context->m_newViewClass();
    if (!view)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    CView* created = view.get();
    // Ownership stays in the local pointer until the window exists: a failed Create deletes the
    // view, a successful one hands it to the frame as a child.
    if (!created->Create(this, id, context, client))
        return nullptr;
    AdoptChild(std::move(view));
    return created;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context)
{
    // The pane id is the one GetClientPane looks for, so a view under another id would not be laid
    // out. A context without a view class is no error; the frame simply starts empty.
    if (context && context->m_newViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return true;
}

int CFrameWnd::OnCreate()
{
    // Returning -1 makes the window's creation fail. The layout comes after the client, so the new
    // pane gets its place at once.
    if (!OnCreateClient(m_pCreateContext))
        return -1;
    RecalcLayout();
    return 0;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool makeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        std::vector<CView*> views;
        CollectViews(*this, views);
        for (CView* candidate : views) {
            // Without a document the first view found is taken, otherwise the first one that shows
            // this document.
            if (!doc || candidate->GetDocument() == doc) {
                view = candidate;
                break;
            }
        }
        // The choice is made silently because the activation call below comes only after the views
        // have had their initial update.
        if (view)
            SetActiveView(view, false);
    }
    if (makeVisible) {
        // The views are updated before the frame is shown, so they first appear with their
        // contents. The activation follows with the same view as old and new, since no other view
        // loses its place.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
        ActivateFrame();
        if (CView* active = GetActiveView())
            active->OnActivateView(true, active, active);
    }
    OnUpdateFrameTitle(true);
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    // -1 stands for the plain SW_SHOW; other values are passed on. Only a frame that is not a
    // child is raised to the top.
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    std::wstring text = m_strTitle;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        // Title "Editor" and document "Notes" give "Editor - Notes". With an empty frame title the
        // document's title stands alone.
        if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().empty())
            text = text.empty() ? doc->GetTitle() : text + L" - " + doc->GetTitle();
    }
    // The text is compared first so that repeated updates do not set an unchanged caption.
    if (GetWindowText() != text)
        SetWindowText(text);
}

// --- menu and accelerators ------------------------------------------------------

bool CFrameWnd::SetMenu(CMenu* menu)
{
    // Only the pointer is stored, so the menu must outlive its use here; null removes the menu
    // from the frame.
    m_pMenu = menu;
    DrawMenuBar();
    return true;
}

void CFrameWnd::DrawMenuBar()
{
    if (IFramePeer* peer = FramePeer())
        peer->SetMenuBar(m_pMenu);
}

bool CFrameWnd::TranslateAccelerator(const MSG* msg)
{
    if (!m_accelerators || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    // Keys meant for a window outside this frame are left alone.
    if (msg->hwnd != this && !IsChild(msg->hwnd))
        return false;
    const CHost& host = AfxGetHost();
    const bool control = host.IsKeyDown(VK_CONTROL);
    const bool shift = host.IsKeyDown(VK_SHIFT);
    const bool alt = host.IsKeyDown(VK_MENU);
    for (const CAccelerator& accel : m_accelerators->entries) {
        // Only entries given as virtual keys are compared, because wParam of a key-down message
        // holds a virtual key and not a character.
        if (!(accel.flags & FVIRTKEY) || accel.key != msg->wParam)
            continue;
        // All three modifiers must match exactly: Ctrl+Shift+S does not trigger an entry for
        // Ctrl+S.
        if (((accel.flags & FCONTROL) != 0) != control || ((accel.flags & FSHIFT) != 0) != shift ||
            ((accel.flags & FALT) != 0) != alt)
            continue;
        // The command goes to the outermost frame, whose routing ends at the application; an inner
        // frame's own routing stops before it.
        CFrameWnd* target = this;
        while (CFrameWnd* outer = target->GetParentFrame())
            target = outer;
        // A command that nothing handles leaves the key to the focused window.
        if (!target->HasCommandHandler(accel.id))
            return false;
        target->SendMessage(WM_COMMAND, MAKEWPARAM(accel.id, 0), 0);
        return true;
    }
    return false;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, bool sysMenu)
{
    if (!popup || sysMenu)
        return;
    // The item count is read again on each pass because an update handler can add items to the
    // popup.
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        // Entries without a command of their own, such as separators and submenus, have nothing to
        // update.
        if (id == 0 || id == MENU_ITEM_NOT_FOUND)
            continue;
        CMenuCmdUI ui(*popup, i);
        ui.DoUpdate(this, id < 0xF000);
        // The item's state is written only when the update changed it, so untouched items keep the
        // state they had.
        if (ui.m_bEnableChanged)
            popup->EnableMenuItem(ui.m_nIndex, MF_BYPOSITION | (ui.m_bEnabled ? MF_ENABLED : MF_GRAYED));
        i = ui.m_nIndex; // past the items a handler added
    }
}

bool CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Accelerators come before the base class's handling; a translated key is used up and goes no
    // further.
    if (TranslateAccelerator(msg))
        return true;
    return CWnd::PreTranslateMessage(msg);
}

// --- control bars ---------------------------------------------------------------------

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar already listed is ignored, so the peer is not told of it twice.
    if (!bar || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
        return;
    m_bars.push_back(bar);
    if (IFramePeer* peer = FramePeer())
        peer->AddControlBar(*bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    auto it = std::find(m_bars.begin(), m_bars.end(), bar);
    if (it == m_bars.end())
        return;
    m_bars.erase(it);
    if (IFramePeer* peer = FramePeer())
        peer->RemoveControlBar(*bar);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars)
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId)
{
    if (!bar)
        return;
    // An explicit side is taken as given. With 0, the first side that both the bar and the frame
    // allow is used, and if they share none the bar stays on its current side.
    UINT side = dockBarId;
    if (side == 0)
        side = SideAllowedBy(bar->GetEnabledAlignment() & m_dwDockStyle);
    if (side == 0)
        side = bar->GetDockSide();
    // Bars docked later come after those docked before.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
    m_bars.push_back(bar);
    bar->SetDockSide(side);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar)
{
    if (!bar)
        return;
    bar->SetDockSide(AFX_IDW_DOCKBAR_FLOAT);
    RecalcLayout();
}

// SW_SHOWNA shows the bar without activating it, so the focus stays where it was. The new layout
// then gives the bar its space or returns that space to the pane.
void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool)
{
    if (!bar)
        return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::SaveBarState(const std::wstring& profileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || app->m_strProfileName.empty())
        return;
    qlm::CProfileFile profile(app->m_strProfileName);
    int count = 0;
    for (CControlBar* bar : m_bars) {
        // Each bar gets a numbered section, for example "Main-Bar0" and "Main-Bar1" for the name
        // "Main", and "Main-Summary" holds their count.
        const std::wstring section = qlm::FormatText(L"%s-Bar%d", profileName, count++);
        profile.WriteString(section, L"BarID", std::to_wstring(bar->GetDlgCtrlID()));
        profile.WriteString(section, L"Visible", bar->GetPeer() && bar->GetPeer()->IsVisible() ? L"1" : L"0");
        profile.WriteString(section, L"Docking", std::to_wstring(bar->GetDockSide()));
    }
    // Bars of an earlier save that are gone now.
    for (int i = count;; ++i) {
        // Five bars saved earlier and three now: sections 3 and 4 are deleted and the loop ends at
        // 5. It relies on the numbers having no gap.
        const std::wstring section = qlm::FormatText(L"%s-Bar%d", profileName, i);
        if (!profile.Find(section, L"BarID"))
            break;
        profile.DeleteSection(section);
    }
    const std::wstring summary = profileName + L"-Summary";
    profile.WriteString(summary, L"Bars", std::to_wstring(count));
    const IFramePeer* peer = FramePeer();
    const std::wstring layout = peer ? peer->SaveBarLayout() : std::wstring();
    // An old layout must not remain beside new bar data, since LoadBarState would apply it.
    if (layout.empty())
        profile.DeleteKey(summary, L"Layout");
    else
        profile.WriteString(summary, L"Layout", layout);
}

void CFrameWnd::LoadBarState(const std::wstring& profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app || app->m_strProfileName.empty())
        return;
    const qlm::CProfileFile profile(app->m_strProfileName);
    const std::wstring summary = profileName + L"-Summary";
    // Without a saved count there is no state to restore, and the bars keep their present
    // arrangement.
    if (!profile.Find(summary, L"Bars"))
        return;
    const std::wstring layout = profile.GetString(summary, L"Layout", L"");
    // The peer's layout is restored first; the sides and visibility saved for each bar are applied
    // on top of it.
    if (IFramePeer* peer = FramePeer(); peer && !layout.empty())
        peer->LoadBarLayout(layout);
    const int count = profile.GetInt(summary, L"Bars", 0);
    for (int i = 0; i < count; ++i) {
        const std::wstring section = qlm::FormatText(L"%s-Bar%d", profileName, i);
        // Bars are matched by control id and not by position in the list, so they may be created
        // in another order than when saved. An id that no bar has now is passed over.
        CControlBar* bar = GetControlBar(static_cast<UINT>(profile.GetInt(section, L"BarID", 0)));
        if (!bar)
            continue;
        const int side = profile.GetInt(section, L"Docking", 0);
        // A saved side is used only when it is a known one, differs from the present side and is
        // either floating or still allowed by the bar. Otherwise the bar keeps its side.
        if (IsDockSide(side) && static_cast<UINT>(side) != bar->GetDockSide() &&
            (side == static_cast<int>(AFX_IDW_DOCKBAR_FLOAT) ||
             (bar->GetEnabledAlignment() & AlignmentOf(static_cast<UINT>(side)))))
            bar->SetDockSide(static_cast<UINT>(side));
        // An entry without a saved visibility counts as visible.
        bar->ShowWindow(profile.GetInt(section, L"Visible", 1) != 0 ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

CWnd* CFrameWnd::GetClientPane() const
{
    for (CWnd* child : GetChildren())
        if (child->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST) && child->HasWindow())
            return child;
    return nullptr;
}

void CFrameWnd::RecalcLayout(bool)
{
    // A frame on its way out lays out nothing: its panes may be gone already
    // (the toolkit can still send it a size while its document closes).
    if (!HasWindow() || IsDestroying())
        return;
    CWnd* pane = GetClientPane();
    CRect inside;
    if (IFramePeer* peer = FramePeer()) {
        // The peer must know the pane before it lays out, and the inside rectangle is read
        // afterwards because the bars' places decide it. Without a peer the whole client area is
        // used.
        peer->SetClientWindow(pane);
        peer->RecalcLayout();
        inside = peer->GetInsideRect();
    } else {
        GetClientRect(&inside);
    }
    if (pane) {
        CRect current = pane->GetPeer()->GetRect();
        // An unchanged pane is not moved, which spares it needless size handling when the layout
        // runs often.
        if (current != inside)
            pane->MoveWindow(inside, true);
    }
}

bool CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    // False leaves the command unhandled, so it can travel on when this frame has no such bar.
    if (!bar)
        return false;
    // A bar without a peer counts as hidden, so the command asks to show it.
    ShowControlBar(bar, !(bar->GetPeer() && bar->GetPeer()->IsVisible()), false);
    return true;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        // Passes the update on, since another target may own the bar with this id.
        ui->m_bContinueRouting = true;
        return;
    }
    ui->SetCheck(bar->GetPeer() && bar->GetPeer()->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui)
{
    // An id in the mapped range that is neither the caps nor the num indicator is treated as
    // scroll lock.
    const UINT key = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                     : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                     : VK_SCROLL;
    ui->Enable(AfxGetHost().IsKeyToggled(key));
}

// --- status bar messages ---------------------------------------------------------------

CStatusBar* CFrameWnd::GetMessageBar()
{
    // The frame's own status bar comes first, then that of the nearest outer frame that has one;
    // null when there is none.
    for (CControlBar* bar : m_bars)
        if (auto* status = dynamic_cast<CStatusBar*>(bar))
            return status;
    CFrameWnd* parent = GetParentFrame();
    return parent ? parent->GetMessageBar() : nullptr;
}

void CFrameWnd::SetMessageText(const std::wstring& text)
{
    // The bare pointer is enough because SendMessage returns only after the text has been handled.
    // It must not be posted instead.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CFrameWnd::SetMessageText(UINT id)
{
    SendMessage(WM_SETMESSAGESTRING, id, 0);
}

std::wstring CFrameWnd::GetMessageString(UINT id) const
{
    const std::wstring text = AfxLoadString(id);
    // A command's string holds the prompt before the line feed and the tooltip after it: "Save the
    // file\nSave" gives "Save the file" here and "Save" in OnToolTipText.
    return text.substr(0, text.find(L'\n'));
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const bool ownBar = std::any_of(m_bars.begin(), m_bars.end(),
                                    [](CControlBar* bar) { return dynamic_cast<CStatusBar*>(bar) != nullptr; });
    if (!ownBar) {
        // A child frame's messages go to the frame that has the status bar.
        if (CFrameWnd* parent = GetParentFrame())
            return parent->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
        return 0;
    }
    const UINT id = static_cast<UINT>(wParam);
    std::wstring text;
    // Text in lParam wins over the id in wParam. With neither, the text stays empty and the first
    // pane is cleared.
    if (lParam != 0)
        text = reinterpret_cast<const wchar_t*>(lParam);
    else if (id != 0)
        text = GetMessageString(id);
    const UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = id;
    if (CStatusBar* bar = GetMessageBar())
        bar->SetPaneText(0, text);
    // The caller gets the id shown before, which lets it restore that message; it is 0 when the
    // last message was given as text.
    return static_cast<LRESULT>(previous);
}

bool CFrameWnd::OnToolTipText(TOOLTIPTEXT* tip)
{
    // With TTF_IDISHWND idFrom identifies a window and not a command, so it cannot be used to load
    // a string.
    if (!tip || (tip->uFlags & TTF_IDISHWND) || tip->hdr.idFrom == 0)
        return false;
    const std::wstring text = AfxLoadString(static_cast<UINT>(tip->hdr.idFrom));
    const std::size_t lineFeed = text.find(L'\n');
    // A string without a line feed has no tooltip part; the request still counts as handled, with
    // an empty text.
    tip->text = lineFeed == std::wstring::npos ? std::wstring() : text.substr(lineFeed + 1);
    return true;
}

bool CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The base class has the first chance; only a request for tooltip text that it leaves
    // unhandled is answered here.
    if (CWnd::OnNotify(wParam, lParam, result))
        return true;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXTW) {
        *result = 0;
        return OnToolTipText(reinterpret_cast<TOOLTIPTEXT*>(lParam));
    }
    return false;
}

// --- window placement -----------------------------------------------------------------

bool CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    if (!placement || !HasWindow())
        return false;
    placement->flags = 0;
    // Minimised is tested before maximised, so a window that reports both is stored as minimised.
    placement->showCmd = IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = CPoint(-1, -1);
    placement->ptMaxPosition = CPoint(-1, -1);
    // The peer gives the restored rectangle even while the frame is maximised or minimised;
    // without a peer only the current rectangle is available.
    if (const IFramePeer* peer = FramePeer())
        placement->rcNormalPosition = peer->GetNormalRect();
    else
        GetWindowRect(&placement->rcNormalPosition);
    return true;
}

bool CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    if (!placement || !HasWindow())
        return false;
    // The normal rectangle is set before the show state, so a frame opened maximised has the right
    // place to return to.
    if (IFramePeer* peer = FramePeer())
        peer->SetNormalRect(placement->rcNormalPosition);
    else
        MoveWindow(placement->rcNormalPosition);
    switch (placement->showCmd) {
    case SW_HIDE:
        ShowWindow(SW_HIDE);
        break;
    // The three minimising commands end in the same state. Values not listed, SW_SHOWNORMAL among
    // them, restore the window.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        ShowWindow(SW_SHOWMINIMIZED);
        break;
    case SW_SHOWMAXIMIZED:
        ShowWindow(SW_SHOWMAXIMIZED);
        break;
    default:
        ShowWindow(SW_RESTORE);
        break;
    }
    return true;
}

// --- commands and closing ----------------------------------------------------------------

bool CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    // The active view is asked first, so its handler takes precedence over one in the frame for
    // the same command.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    if (CWnd::OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    // A frame inside another frame leaves the application to the outer one.
    if (GetParentFrame())
        return false;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, pUI, probeOnly);
}

void CFrameWnd::OnDropFiles(const CDroppedFiles& files)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The frame is brought forward once, before the files are opened one by one in the order they
    // were dropped.
    ActivateFrame();
    for (const std::wstring& path : files.paths)
        app->OpenDocumentFile(path);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // For the main window, a refused save stops the close before any document has been closed.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(false);
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    // The document can refuse to let this frame go, and then nothing has changed.
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        // The document is closed only with its last frame. If a view of it lies in another frame,
        // just this window is destroyed and the document lives on.
        for (CView* view : doc->GetViews())
            if (view->GetParentFrame() != this)
                otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument(); // destroys this frame with the document
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The document is told while the active view can still be reached through the frame.
    if (CDocument* doc = GetActiveDocument())
        doc->PreCloseFrame(this);
}

void CFrameWnd::PostNcDestroy()
{
    // The pointer is moved to a local so that m_pSelf is already empty when the destructor runs.
    // The deletion happens on leaving this method, so nothing may use the frame after it.
    std::unique_ptr<CFrameWnd> self = std::move(m_pSelf); // deletes this frame when set
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // The frame does not keep the focus while it has an active view, so typing reaches the view.
    if (CView* view = GetActiveView())
        view->SetFocus();
}

void CFrameWnd::OnSize(UINT type, int, int)
{
    // A minimised frame has no useful client area, and laying out then would squeeze the pane for
    // nothing.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

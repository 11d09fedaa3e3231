/*
 * Runs the main window as a small state machine: commands and file opens end in the Enter, Create
 * and Leave methods, which change the menu, bars and buttons and set m_nMode. Pricing modes are
 * reached only from idle, so a switch between two kinds of work passes through idle, and a pricing
 * window may refuse to be left. Leaving an open one takes two passes: a request to close, then
 * PricingWndDestroyed, which restores the idle state. Creation restores the placement and bar
 * layout from the settings file, and OnClose writes them back once any pricing mode has been left.
 */
#include "app/CMainFrame.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CNewDocKindDlg.h"
#include "app/CPricingWnd.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/reference/CRefWnd.h"
#include "view/CChildFrame.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CDocManager.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/core/CProgramStarter.h"
#include "platform/framework/CWindowPlacementStore.h"
#include "platform/core/FrameworkText.h"
#include "platform/profile/CProfileFile.h"
#include "platform/resources/CResourceRegistry.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

// The popups of the reference menu that the frame trims.
constexpr int kFilePopup = 0;
// These are zero-based positions in the IDR_REF_MENU resource as loaded, so adding, removing or
// moving an entry before them means changing the numbers with it.
constexpr int kExportPopup = 10;
constexpr int kXmlExportItem = 1;
constexpr int kLightingPopup = 3;

constexpr int kPictureWidth = 245;
constexpr CSize kStatusIconSize{43, 18};
constexpr int kStatusMinHeight = 24;
constexpr std::size_t kToolTipLength = 80;

} // namespace

CMainFrame::CMainFrame(CProgramStarter* starter) : m_pStarter(starter)
{
    ReadFeatureFlags();
    // A range works for these two because their ids are consecutive, 32872 and 32873. ID_LABELBAR
    // (32993) and ID_VIEWBAR (33015) stand apart and are mapped one by one; a range reaching them
    // would take in unrelated commands such as ID_SHOW_CALC_ERRORS (32949).
    MapCommandRange(ID_EDITBAR, ID_ZOOMBAR, &CMainFrame::OnToggleBar);
    MapCommand(ID_LABELBAR, [this] { OnToggleBar(ID_LABELBAR); });
    MapCommand(ID_VIEWBAR, [this] { OnToggleBar(ID_VIEWBAR); });
    for (UINT id : {ID_EDITBAR, ID_ZOOMBAR, ID_LABELBAR, ID_VIEWBAR})
        MapUpdate(id, &CMainFrame::OnUpdateToggleBar);
    MapCommand(ID_SHOW_CALC_ERRORS, &CMainFrame::OnShowCalcErrors);
    for (UINT id : {ID_HELP_INDEX, ID_TUTORIAL, ID_HELP_SOS})
        MapCommand(id, [this, id] { ShowHelp(id); });
    MapCommand(ID_WEB_SITE, [this] { OpenWebSite(); });
    MapCommandEx(ID_VIEW_TOOLBAR, [this](UINT id) { return OnBarCheck(id); });
    MapCommandEx(ID_VIEW_STATUS_BAR, [this](UINT id) { return OnBarCheck(id); });
    MapUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
    MapUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
    for (UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateKeyIndicator(ui); });
    // Posted rather than called, so the close starts after the menu command has returned and takes
    // the same path through OnClose as closing the window itself.
    MapCommand(ID_APP_EXIT, [this] { PostMessage(WM_CLOSE); });
}

CMainFrame::~CMainFrame() = default;

CQuillmarApp* CMainFrame::App() const
{
    return CQuillmarApp::Get();
}

// Called from the constructor only, so a change of these settings takes effect with the next
// frame. Without an application the three flags are false and nothing is hidden.
void CMainFrame::ReadFeatureFlags()
{
    const CQuillmarApp* app = App();
    auto flag = [app](const wchar_t* key) {
        return app && app->GetSetting(L"Database", key, L"0") == L"1";
    };
    m_bNoML = flag(L"NoML");
    m_bNoRF = flag(L"NoRF");
    m_bNo3D = flag(L"No3D") || flag(L"NoPAVN");
    // With both pricing modes hidden, hiding design too would leave File New and the open dialog
    // no kind of work to offer.
    if (m_bNoML && m_bNoRF)
        m_bNo3D = false;
}

// --- creation and closing --------------------------------------------------------

bool CMainFrame::CreateToolBar(CToolBar& bar, UINT resourceId, UINT controlId, DWORD side)
{
    return bar.Create(this, kBarStyle | side, controlId) && bar.LoadToolBar(resourceId);
}

bool CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators({ID_SEPARATOR, ID_PANE_PICTURE, ID_PANE_DESIGN, ID_INDICATOR_CAPS,
                                       ID_INDICATOR_NUM, ID_INDICATOR_SCRL}))
        return false;
    // SetPaneInfo and its companions address a pane by position, which is looked up from the id so
    // that it follows the order given to SetIndicators.
    const int picture = m_wndStatusBar.CommandToIndex(ID_PANE_PICTURE);
    m_wndStatusBar.SetPaneInfo(picture, ID_PANE_PICTURE, SBPS_NOBORDERS, kPictureWidth);
    // The picture is optional: without the icon resource the pane keeps its width but the bar gets
    // no minimum height, and creation still succeeds.
    m_bHasStatusIcon = CResourceRegistry::Program().Contains(ResourceType::Icon, CNameOrOrdinal(IDI_STATUS));
    if (m_bHasStatusIcon) {
        m_wndStatusBar.SetPaneText(picture, L"");
        m_wndStatusBar.SetMinHeight(kStatusMinHeight);
        m_wndStatusBar.SetPaneIcon(picture, IDI_STATUS, kStatusIconSize);
    }
    return true;
}

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    RestoreWindowPlacement();
    SetRedraw(false);
    const bool made = CreateBars();
    if (made) {
        ApplyLanguageFont(this);
        MakeMenuOwnerDrawn(GetDefaultMenu());
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    // Redraw is switched on again on the failure path too; the -1 then makes the creation of the
    // frame fail.
    SetRedraw(true);
    return made ? 0 : -1;
}

bool CMainFrame::CreateBars()
{
    if (!CreateToolBar(m_wndToolBar, IDR_MAINFRAME, AFX_IDW_TOOLBAR, CBRS_TOP))
        return false;
    // These four belong to particular modes and start hidden: EnterDesignMode brings back Undo and
    // Redo, ShowLightingTools the lighting pair.
    for (UINT id : {ID_LIGHTING_GUIDE, ID_LIGHTING_CALC, ID_EDIT_UNDO, ID_EDIT_REDO})
        m_wndToolBar.HideButton(id);
    if (!CreateStatusBar())
        return false;
    if (!CreateToolBar(m_wndEditBar, IDR_EDITBAR, ID_EDITBAR, CBRS_LEFT) ||
        !CreateToolBar(m_wndZoomBar, IDR_ZOOMBAR, ID_ZOOMBAR, CBRS_LEFT) ||
        !CreateToolBar(m_wndViewBar, IDR_VIEWBAR, ID_VIEWBAR, CBRS_LEFT) ||
        !CreateToolBar(m_wndLabelBar, IDR_LABELBAR, ID_LABELBAR, CBRS_LEFT))
        return false;
    // Docking has to be enabled on the bars and on the frame before DockControlBar is called. The
    // places given below are only the default arrangement.
    for (CToolBar* bar : {&m_wndToolBar, &m_wndEditBar, &m_wndZoomBar, &m_wndViewBar, &m_wndLabelBar})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    for (CToolBar* bar : {&m_wndEditBar, &m_wndZoomBar, &m_wndViewBar, &m_wndLabelBar})
        DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    m_wndToolBar.SetWindowText(AfxLoadString(IDS_MAINBAR_CAPTION));
    m_wndEditBar.SetWindowText(AfxLoadString(IDS_EDITBAR_CAPTION));
    m_wndZoomBar.SetWindowText(AfxLoadString(IDS_ZOOMBAR_CAPTION));
    m_wndViewBar.SetWindowText(AfxLoadString(IDS_VIEWBAR_CAPTION));
    m_wndLabelBar.SetWindowText(AfxLoadString(IDS_LABELBAR_CAPTION));
    // Comes last because the saved state refers to bars that must already exist and replaces the
    // default docking above; loaded earlier, it would be undone by that docking.
    LoadBarState(kBarStateName);
    return true;
}

void CMainFrame::OnClose()
{
    // A pricing window that refuses to close keeps the whole frame open, and at this point nothing
    // has been saved or changed.
    if ((m_nMode == kModeLinear && !LeaveLinearMode()) || (m_nMode == kModeRef && !LeaveRefMode()))
        return;
    // Leaving writes the settings file once: the bars, the placement and
    // (at the exit) the recent-file list together.
    CQuillmarApp* app = App();
    if (app)
        app->BeginSettingsBatch();
    // In idle mode the extra bars are hidden although the user may have them switched on. They are
    // shown for the moment of saving, else the layout would record them as hidden and the next
    // start would come up without them.
    if (m_nMode != kModeDesign)
        ShowExtraBars(true);
    SaveBarState(kBarStateName);
    if (m_nMode != kModeDesign)
        HideExtraBars();
    SaveWindowPlacement();
    // Taken before the base class runs, since that call can destroy this object; self is therefore
    // tested below before any member is used.
    const CWndRef self = GetRef();
    CMDIFrameWnd::OnClose();
    // The frame may be gone now, or on its way. Staying open (a document kept
    // its changes), it has what was gathered written now.
    if (app && self.Get() && !IsDestroying() && HasWindow())
        app->EndSettingsBatch();
}

// --- bars -------------------------------------------------------------------------------

bool CMainFrame::IsBarShown(const CControlBar& bar)
{
    return bar.GetPeer() && bar.GetPeer()->IsVisible();
}

// The index into this array is also the index into m_bBarShown, so both must keep one order. The
// docking order in CreateBars is a different one: there the view bar comes before the label bar.
std::array<CToolBar*, 4> CMainFrame::ExtraBars()
{
    return {&m_wndEditBar, &m_wndZoomBar, &m_wndLabelBar, &m_wndViewBar};
}

CToolBar* CMainFrame::ExtraBar(UINT controlId)
{
    for (CToolBar* bar : ExtraBars())
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == controlId)
            return bar;
    return nullptr;
}

void CMainFrame::ShowExtraBars(bool onlyRemembered)
{
    const auto bars = ExtraBars();
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (!onlyRemembered || m_bBarShown[i])
            ShowControlBar(bars[i], true, false);
}

void CMainFrame::HideExtraBars()
{
    for (CToolBar* bar : ExtraBars())
        ShowControlBar(bar, false, false);
}

void CMainFrame::OnToggleBar(UINT id)
{
    CToolBar* bar = ExtraBar(id);
    if (!bar)
        return;
    // The last argument asks for the change at once instead of delayed, so RecalcLayout already
    // sees the new state.
    ShowControlBar(bar, !IsBarShown(*bar), false);
    RecalcLayout();
}

void CMainFrame::OnUpdateToggleBar(CCmdUI* ui)
{
    CToolBar* bar = ExtraBar(ui->m_nID);
    // The check mark is set on the frame's current menu by command id, not through ui. It follows
    // the bar's real state, so it is also right after a mode switch has shown or hidden the bar.
    if (CMenu* menu = GetMenu(); menu && bar)
        menu->CheckMenuItem(ui->m_nID, MF_BYCOMMAND | (IsBarShown(*bar) ? MF_CHECKED : MF_UNCHECKED));
}

void CMainFrame::OnShowCalcErrors()
{
    CQuillmarApp* app = App();
    if (!app)
        return;
    app->m_bShowCalcErrors = !app->m_bShowCalcErrors;
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(ID_SHOW_CALC_ERRORS,
                            MF_BYCOMMAND | (app->m_bShowCalcErrors ? MF_CHECKED : MF_UNCHECKED));
}

// --- modes ------------------------------------------------------------------------------

void CMainFrame::OnUpdateFrameTitle(bool addToTitle)
{
    if (m_nMode == kModeLinear || m_nMode == kModeRef)
        return;
    CMDIFrameWnd::OnUpdateFrameTitle(addToTitle);
}

bool CMainFrame::EnterIdleMode()
{
    SetRedraw(false);
    const auto bars = ExtraBars();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The state is taken before the bar is hidden and overwrites what was remembered. Entering
        // idle mode a second time would record four hidden bars and lose the user's choice, so
        // callers check the mode first.
        m_bBarShown[i] = IsBarShown(*bars[i]);
        if (m_bBarShown[i])
            ShowControlBar(bars[i], false, false);
    }
    if (const int pane = m_wndStatusBar.CommandToIndex(ID_PANE_DESIGN); pane >= 0)
        m_wndStatusBar.SetPaneText(pane, L"", false);
    m_wndToolBar.HideButton(ID_EDIT_UNDO);
    m_wndToolBar.HideButton(ID_EDIT_REDO);
    RecalcLayout();
    SetRedraw(true);
    m_nMode = kModeIdle;
    return true;
}

void CMainFrame::EnterDesignMode()
{
    if (m_nMode != kModeStart && m_nMode != kModeIdle)
        return;
    SetRedraw(false);
    // From the start mode the bars already stand as LoadBarState left them, and m_bBarShown still
    // holds its initial false values. Only a return from idle has remembered bars to bring back.
    if (m_nMode == kModeIdle) {
        ShowExtraBars(true);
        RecalcLayout();
    }
    m_wndToolBar.HideButton(ID_EDIT_UNDO, false);
    m_wndToolBar.HideButton(ID_EDIT_REDO, false);
    RecalcLayout();
    SetRedraw(true);
    m_nMode = kModeDesign;
}

// After a failed load m_menu holds the main menu instead, and false tells CreateRefWnd that the
// positions of the reference menu do not apply. CreateLinearWnd deletes no items and ignores the
// result.
bool CMainFrame::LoadFrameMenu(UINT menuId)
{
    m_menu.DestroyMenu();
    if (m_menu.LoadMenu(menuId))
        return true;
    m_menu.LoadMenu(IDR_MAINFRAME);
    return false;
}

void CMainFrame::ShowFrameMenu()
{
    SetMenu(&m_menu);
    MakeMenuOwnerDrawn(&m_menu);
}

std::unique_ptr<CPricingWnd> CMainFrame::NewLinearWnd()
{
    return std::make_unique<CLinearWnd>();
}

std::unique_ptr<CPricingWnd> CMainFrame::NewRefWnd()
{
    return std::make_unique<CRefWnd>();
}

// Only the start mode is moved on to idle. Design and the pricing modes are left alone and give
// false, so the caller has to close their work first.
bool CMainFrame::ReachIdleMode()
{
    if (m_nMode == kModeStart)
        EnterIdleMode();
    return m_nMode == kModeIdle;
}

bool CMainFrame::OpenPricingMode(int mode, CPricingWnd*& slot, std::unique_ptr<CPricingWnd> wnd,
                                 UINT unavailableMessage, bool loadConfig, const std::wstring* path)
{
    // CreateIn is handed the unique_ptr itself and may take it over, so the window is reached
    // through this plain pointer, which slot then keeps without owning it.
    CPricingWnd* made = wnd.get();
    if (!made)
        theLanguageUi.MessageBoxId(unavailableMessage, MB_OK | MB_ICONEXCLAMATION);
    else if (made->CreateIn(*this, wnd))
        slot = made;
    // Window, configuration and file follow in this order, and the first failure stops the rest.
    // With a window made but its configuration failing, ready is false, the file is not tried,
    // result stays true and the mode is left again below.
    bool ready = slot != nullptr && (!loadConfig || slot->LoadConfig());
    bool result = true;
    if (ready && path)
        result = ready = slot->OpenFile(*path);
    // The mode is set even after a failure, because LeavePricingMode does nothing unless m_nMode
    // matches, and it is what puts back the main menu and the buttons. With slot null it does so
    // at once; otherwise it first asks the window to close.
    m_nMode = mode;
    if (!ready)
        LeavePricingMode(mode, slot);
    return result;
}

bool CMainFrame::CreateLinearWnd(const std::wstring* path)
{
    if (!ReachIdleMode())
        return false;
    LoadFrameMenu(IDR_LINEAR_MENU);
    ShowFrameMenu();
    return OpenPricingMode(kModeLinear, m_pLinearWnd, NewLinearWnd(), IDS_NO_LINEAR_WND, true, path);
}

bool CMainFrame::CreateRefWnd(const std::wstring* path)
{
    if (!ReachIdleMode())
        return false;
    const bool refMenu = LoadFrameMenu(IDR_REF_MENU);
    CQuillmarApp* app = App();
    // Both settings default to 1 and a missing application counts as permission, so a lighting
    // tool is left out only when its setting is zero or negative.
    const bool calculation = !app || app->GetSettingInt(L"Ref", L"GDE", 1) > 0;
    const bool guide = !app || app->GetSettingInt(L"Ref", L"GDC", 1) > 0;
    // Trimming comes between loading and showing, so the menu is put on the frame and handed to
    // the language object in its final form.
    ShowLightingTools(calculation, guide, refMenu);
    ShowFrameMenu();
    // The reference window loads its configuration as it is made.
    return OpenPricingMode(kModeRef, m_pRefWnd, NewRefWnd(), IDS_NO_REF_WND, false, path);
}

void CMainFrame::ShowLightingTools(bool calculation, bool guide, bool refMenu)
{
    if (calculation)
        m_wndToolBar.HideButton(ID_LIGHTING_CALC, false);
    if (guide)
        m_wndToolBar.HideButton(ID_LIGHTING_GUIDE, false);
    // The buttons above sit on the main tool bar whatever menu was loaded. The deletions below
    // rely on the layout of the reference menu and could hit other entries of the fallback menu.
    if (!refMenu)
        return;
    if (CMenu* file = m_menu.GetSubMenu(kFilePopup))
        if (CMenu* exports = file->GetSubMenu(kExportPopup))
            exports->DeleteMenu(kXmlExportItem, MF_BYPOSITION);
    CMenu* lighting = m_menu.GetSubMenu(kLightingPopup);
    if (!lighting)
        return;
    // With calculation allowed and guide not, only the guide item goes and the popup stays. With
    // neither allowed the whole popup is removed, as it would keep nothing of use.
    if (calculation || guide) {
        if (!calculation)
            lighting->DeleteMenu(ID_LIGHTING_CALC, MF_BYCOMMAND);
        if (!guide)
            lighting->DeleteMenu(ID_LIGHTING_GUIDE, MF_BYCOMMAND);
        RecalcLayout();
    } else {
        m_menu.DeleteMenu(kLightingPopup, MF_BYPOSITION);
    }
}

// Runs twice for an open window. The first call finds slot set and only asks the window to close;
// its destruction makes PricingWndDestroyed clear slot and call again, and that second pass
// restores the menu, the buttons and the idle mode. When no window was made, the first call does
// the restoring.
bool CMainFrame::LeavePricingMode(int mode, CPricingWnd*& slot)
{
    if (m_nMode != mode)
        return false;
    if (slot)
        return slot->CanClose(); // the window's destruction comes back here
    LoadFrameMenu(IDR_MAINFRAME);
    ShowFrameMenu();
    if (mode == kModeRef) {
        m_wndToolBar.HideButton(ID_LIGHTING_GUIDE);
        m_wndToolBar.HideButton(ID_LIGHTING_CALC);
        RecalcLayout();
    }
    m_nMode = kModeIdle;
    // Must follow the change of m_nMode, because OnUpdateFrameTitle ignores calls made in a
    // pricing mode.
    OnUpdateFrameTitle(true); // the pricing window's project leaves the title
    return true;
}

bool CMainFrame::LeaveLinearMode()
{
    return LeavePricingMode(kModeLinear, m_pLinearWnd);
}

bool CMainFrame::LeaveRefMode()
{
    return LeavePricingMode(kModeRef, m_pRefWnd);
}

void CMainFrame::PricingWndDestroyed(CPricingWnd* wnd)
{
    if (wnd == m_pLinearWnd) {
        // Cleared before leaving, or LeavePricingMode would ask the window now being destroyed
        // whether it can close.
        m_pLinearWnd = nullptr;
        LeaveLinearMode();
    } else if (wnd == m_pRefWnd) {
        m_pRefWnd = nullptr;
        LeaveRefMode();
    }
}

// --- files --------------------------------------------------------------------------------

int CMainFrame::ChooseNewDocKind()
{
    CNewDocKindDlg dialog(this);
    // A window object is made and dropped again just to learn whether the mode has one, so its
    // constructor runs each time the dialog is offered. A hidden mode skips even that.
    dialog.m_bLinear = !m_bNoML && NewLinearWnd() != nullptr;
    dialog.m_bRef = !m_bNoRF && NewRefWnd() != nullptr;
    dialog.m_bDesign = !m_bNo3D;
    return dialog.DoModal();
}

int CMainFrame::DesignDocumentCount() const
{
    CQuillmarApp* app = App();
    return app ? app->GetDocManager()->GetOpenDocumentCount() : 0;
}

void CMainFrame::SetUpFirstDocument()
{
    MakeMenuOwnerDrawn(GetMenu());
    if (CMDIChildWnd* child = MDIGetActive())
        MDIMaximize(child);
    if (CQuillmarApp* app = App())
        app->RebuildCatalogueMenu();
}

void CMainFrame::OnFileNew()
{
    CQuillmarApp* app = App();
    switch (m_nMode) {
    case kModeStart:
    case kModeIdle:
        switch (ChooseNewDocKind()) {
        case 10:
            CreateLinearWnd(nullptr);
            break;
        case 20:
            CreateRefWnd(nullptr);
            break;
        case 30:
            EnterDesignMode();
            if (app)
                app->NewFromModel(false);
            // The mode changed before the document was made, so a creation that yields none has to
            // be undone. It is read again because the frame may already have gone back to idle,
            // and entering idle twice would lose the remembered bars.
            if (m_nMode == kModeDesign) {
                const int count = DesignDocumentCount();
                if (count == 0)
                    EnterIdleMode();
                else if (count == 1)
                    SetUpFirstDocument();
            }
            break;
        default:
            break;
        }
        break;
    case kModeDesign:
        if (app)
            app->NewFromModel(true);
        break;
    case kModeLinear:
        // The old window has to be gone and the frame idle before a new one can be made. When the
        // window refuses to close, it stays and nothing new is created.
        if (LeaveLinearMode())
            CreateLinearWnd(nullptr);
        break;
    case kModeRef:
        if (LeaveRefMode())
            CreateRefWnd(nullptr);
        break;
    default:
        break;
    }
}

std::wstring CMainFrame::OpenerExtension(const std::wstring& path)
{
    // The dot counts as one of the four characters: plan.lin gives .LIN, while plan.line gives
    // LINE and matches no pricing kind. A bare .lin has only four characters and gives an empty
    // text.
    if (path.size() <= 4)
        return {};
    return qlm::ToUpper(path.substr(path.size() - 4));
}

std::wstring CMainFrame::BuildOpenFilter(int mode, const std::wstring& filterName, const std::wstring& linearName,
                                         const std::wstring& referenceName, const std::wstring& allFiles,
                                         bool noDesign, bool noRef, bool noLinear, std::wstring& defaultExt)
{
    const std::wstring design = filterName + L"|*.run|";
    auto item = [&design](const std::wstring& name, const wchar_t* extension) {
        const std::wstring pattern = std::wstring(L"*.") + extension;
        if (!name.empty())
            return name + L" (" + pattern + L")|" + pattern + L"|";
        // An empty name borrows the design item. With filterName Work and extension lin,
        // Work|*.run| becomes Work|*.lin|, whereas the name Linear gives Linear (*.lin)|*.lin|
        // above.
        std::wstring text = design;
        qlm::ReplaceAll(text, L"*.run", pattern);
        return text;
    };
    const std::wstring linear = item(linearName, L"lin");
    const std::wstring reference = item(referenceName, L"ref");
    std::wstring filter;
    defaultExt.clear();
    switch (mode) {
    case kModeIdle: {
        std::wstring pattern;
        auto add = [&pattern](const std::wstring& item) { pattern += (pattern.empty() ? L"" : L";") + item; };
        if (!noDesign)
            add(L"*.run");
        if (!noRef)
            add(L"*.ref");
        if (!noLinear)
            add(L"*.lin");
        // One item covers all the kinds here. With filterName Work and nothing hidden it becomes
        // Work|*.run;*.ref;*.lin|, and with noRef set Work|*.run;*.lin|.
        filter = design;
        qlm::ReplaceAll(filter, L"*.run", pattern);
        if (!noDesign)
            defaultExt = L"run";
        break;
    }
    case kModeDesign:
        filter = design + (noRef ? L"" : reference) + (noLinear ? L"" : linear);
        defaultExt = L"run";
        break;
    case kModeLinear:
        filter = linear + (noDesign ? L"" : design) + (noRef ? L"" : reference);
        defaultExt = L"lin";
        break;
    case kModeRef:
        filter = reference + (noDesign ? L"" : design) + (noLinear ? L"" : linear);
        defaultExt = L"ref";
        break;
    default:
        filter = design;
        break;
    }
    // Names and patterns alternate between single bars, and the double bar ends the list.
    return filter + allFiles + L"|*.*||";
}

void CMainFrame::ShowOpenDialog()
{
    // The fourth field of the design document's type string names its files.
    const std::vector<std::wstring> fields = qlm::Split(AfxLoadString(CQuillmarApp::IDR_DESIGN_DOC), L'\n');
    // A type string with fewer than four fields gives an empty name instead of an access past the
    // end.
    const std::wstring filterName = fields.size() > 3 ? fields[3] : std::wstring();
    std::wstring defaultExt;
    const std::wstring filter =
        BuildOpenFilter(m_nMode, filterName, AfxLoadString(CNewDocKindDlg::IDS_LINEAR),
                        AfxLoadString(CNewDocKindDlg::IDS_REFERENCE), AfxLoadString(AFX_IDS_ALLFILTER), m_bNo3D,
                        m_bNoRF, m_bNoML, defaultExt);
    CFileDialog dialog(true, defaultExt, L"", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    dialog.m_ofn.title = AfxLoadString(AFX_IDS_OPENFILE);
    if (CQuillmarApp* app = App())
        dialog.m_ofn.initialDir = app->m_strMyDocuments;
    if (dialog.DoModal() == IDOK)
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(dialog.GetPathName());
}

CDocument* CMainFrame::OnFileOpen(std::wstring& path)
{
    if (path.empty()) {
        ShowOpenDialog();
        return nullptr;
    }
    // An open pricing window is closed first even when the new file is of its own kind. The
    // emptied path tells the caller that the switch was refused, as distinct from a file that
    // failed to open.
    if ((m_nMode == kModeLinear && !LeaveLinearMode()) || (m_nMode == kModeRef && !LeaveRefMode())) {
        path.clear();
        return nullptr;
    }
    const std::wstring extension = OpenerExtension(path);
    const std::wstring linearExtension = qlm::ToUpper(std::wstring(L".") + L"lin");
    const std::wstring refExtension = qlm::ToUpper(std::wstring(L".") + L"ref");
    const bool linear = extension == linearExtension;
    const bool reference = extension == refExtension;
    CQuillmarApp* app = App();
    // Whatever is not .LIN or .REF is tried as a design, including a path too short to have an
    // extension.
    if (!linear && !reference && !m_bNo3D) {
        EnterDesignMode();
        CDocument* doc = app ? app->GetDocManager()->OpenDocumentFile(path) : nullptr;
        const int count = DesignDocumentCount();
        if (!doc) {
            // A document that failed closes itself and takes the frame back to
            // the idle mode; one that was never made cannot.
            if (count == 0 && m_nMode == kModeDesign)
                EnterIdleMode();
            return nullptr;
        }
        // Later documents join a frame that is already set up, so this is done for the first one
        // only.
        if (count == 1)
            SetUpFirstDocument();
        return doc;
    }
    // A pricing window needs an idle frame, so the designs are offered for saving and then closed.
    // If one stays open the mode remains design, ReachIdleMode fails in the calls below and the
    // path is returned unchanged.
    if (m_nMode == kModeDesign && app) {
        if (!app->SaveAllModified()) {
            path.clear();
            return nullptr;
        }
        app->CloseAllDocuments(false);
        if (m_nMode == kModeDesign && DesignDocumentCount() == 0)
            EnterIdleMode();
    }
    // The path is emptied also when the window could not be made or configured, since the Create
    // methods return true then. It survives when the file could not be read or the frame was not
    // idle.
    if (linear && CreateLinearWnd(&path))
        path.clear();
    else if (reference && CreateRefWnd(&path))
        path.clear();
    return nullptr;
}

// --- status bar and tool tips ---------------------------------------------------------

bool CMainFrame::OnToolTipText(TOOLTIPTEXT* tip)
{
    // With TTF_IDISHWND set, idFrom is a window handle and not a command id, so comparing it with
    // the commands would mean nothing. Without an active design document, or with an empty text,
    // the ordinary tip is used.
    if (tip && !(tip->uFlags & TTF_IDISHWND) && (tip->hdr.idFrom == ID_EDIT_UNDO || tip->hdr.idFrom == ID_EDIT_REDO)) {
        CMDIChildWnd* child = MDIGetActive();
        if (auto* doc = child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr) {
            std::wstring text;
            doc->GetUndoManager().GetMenuText(tip->hdr.idFrom == ID_EDIT_REDO, &text);
            if (!text.empty()) {
                // The tip's own buffer holds 80 characters with its end.
                tip->text = text.substr(0, kToolTipLength - 1);
                return true;
            }
        }
    }
    return CMDIFrameWnd::OnToolTipText(tip);
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // Only the plain idle prompt is replaced; another id, or a message that brings its own text in
    // lParam, passes unchanged. A prompt id of 0 means that the child has none to offer.
    if (wParam == AFX_IDS_IDLEMESSAGE && lParam == 0)
        if (auto* child = dynamic_cast<CChildFrame*>(MDIGetActive()); child && child->m_nPromptId != 0)
            wParam = child->m_nPromptId;
    return CMDIFrameWnd::OnSetMessageString(wParam, lParam);
}

// --- help and web site ------------------------------------------------------------------

std::wstring CMainFrame::HelpPage(UINT command, int mode)
{
    if (command == ID_HELP_SOS)
        return L"::/SOS.htm#SOS";
    const wchar_t* page = command == ID_TUTORIAL ? L"DIDAC" : L"INDEX";
    // The page numbers are not the mode numbers: design (2) uses 2, linear (3) uses 1 and ref (4)
    // uses 3, so the tutorial in linear mode is ::/DIDAC_1.htm. In the start and idle modes the
    // suffix is empty and ShowHelp passes the help file's path alone.
    switch (mode) {
    case kModeDesign: return std::wstring(L"::/") + page + L"_2.htm";
    case kModeLinear: return std::wstring(L"::/") + page + L"_1.htm";
    case kModeRef: return std::wstring(L"::/") + page + L"_3.htm";
    default: return {};
    }
}

void CMainFrame::ShowHelp(UINT command)
{
    CWinApp* app = AfxGetApp();
    if (app)
        AfxGetHost().ShowHelp(app->m_strHelpFilePath + HelpPage(command, m_nMode), this);
}

bool CMainFrame::IsWebAddress(const std::wstring& address)
{
    const std::wstring lower = qlm::ToLower(address);
    const std::size_t start = lower.rfind(L"https://", 0) == 0 ? 8 : lower.rfind(L"http://", 0) == 0 ? 7 : 0;
    if (start == 0 || address.size() == start)
        return false;
    // White space or a control character anywhere refuses the whole address; nothing is trimmed,
    // not even a trailing blank.
    for (wchar_t c : address)
        if (c <= L' ' || c == 0x7F || std::iswspace(static_cast<wint_t>(c)))
            return false;
    return true;
}

bool CMainFrame::OpenWebSite()
{
    CQuillmarApp* app = App();
    const std::wstring address = app ? app->GetSetting(L"Language", L"Web", kDefaultWebSite) : kDefaultWebSite;
    if (!IsWebAddress(address))
        return false;
    // The desktop's opener first, else a web browser.
    CProgramStarter& starter = m_pStarter ? *m_pStarter : CProgramStarter::System();
    // The first program that starts ends the search, so at most one is launched.
    for (const wchar_t* program : {L"xdg-open", L"x-www-browser", L"firefox"})
        if (starter.Start({program, address}))
            return true;
    return false;
}

// --- placement ------------------------------------------------------------------------------

void CMainFrame::RestoreWindowPlacement()
{
    CQuillmarApp* app = App();
    if (!app || app->Path().empty())
        return;
    const CSize screen = AfxGetHost().GetScreenSize();
    const qlm::CProfileFile profile(app->Path());
    WINDOWPLACEMENT placement = CWindowPlacementStore::Read(profile, kLayoutSection, CRect(0, 0, screen.cx, screen.cy));
    // Read returns a placement in either case, so the stored text itself is looked at to tell a
    // first start from a saved rectangle.
    if (profile.GetString(kLayoutSection, L"NormalPos", L"").empty())
        placement.rcNormalPosition = FirstNormalRect(screen);
    // A frame still being built stays hidden: the start-up shows it once,
    // complete, in the state saved. Shown here and hidden again, it would be
    // decorated by the window manager only after the toolkit had sized it,
    // and grow by the decorations at every start.
    if (!IsWindowVisible()) {
        // The saved state has to be copied before showCmd is overwritten; InitialShowCommand hands
        // it on later. A state other than maximised, minimised included, becomes SW_SHOW.
        m_nShowCommand = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOW;
        placement.showCmd = SW_HIDE;
    }
    SetWindowPlacement(&placement);
}

CRect CMainFrame::FirstNormalRect(const CSize& screen)
{
    if (screen.cx <= 0 || screen.cy <= 0)
        return CWindowPlacementStore::kDefaultNormal;
    // On a screen of 1920 by 1080, with a smaller framework default, the frame is 1536 by 864 at
    // (192, 108). On a screen smaller than the default the size is not reduced, and left and top
    // stop at 0 instead of going negative.
    const int width = std::max(static_cast<int>(CWindowPlacementStore::kDefaultNormal.Width()), screen.cx * 4 / 5);
    const int height = std::max(static_cast<int>(CWindowPlacementStore::kDefaultNormal.Height()), screen.cy * 4 / 5);
    const int left = std::max(0, (screen.cx - width) / 2);
    const int top = std::max(0, (screen.cy - height) / 2);
    return CRect(left, top, left + width, top + height);
}

void CMainFrame::SaveWindowPlacement()
{
    CQuillmarApp* app = App();
    WINDOWPLACEMENT placement;
    // GetWindowPlacement stands last because it fills placement, and it is not called at all when
    // there is no settings file to write to.
    if (!app || app->Path().empty() || !GetWindowPlacement(&placement))
        return;
    qlm::CProfileFile profile(app->Path());
    CWindowPlacementStore::Write(profile, kLayoutSection, placement);
}

/*
 * Runs the single floating property window, which shows an object's pages as tabs and takes them
 * down when the object goes or another one is shown. Outside code reaches it through Show, Notify
 * and the attached link; inside, messages swap the objects, run postponed tasks and free old
 * pages. The current page is committed when the user changes tabs, navigates, leaves the window or
 * closes it. Once an object is shown, tab i belongs to entry i of m_pages, and the neighbour
 * pointers used for navigation hold until OnObjectGone clears them.
 */
#include "properties/CPropDialog.h"

#include "app/LanguageWindows.h"
#include "services/TextUtilities.h"
#include "document/CDesignApp.h"
#include "document/CObjWithProp.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CBitmap.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/SystemSettings.h"
#include "properties/CPropPage.h"
#include "properties/PageKindTable.h"
#include "properties/PropWindowRules.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kSection = L"Dialog Property";
// Runs the tasks the pages left for after the current message.
constexpr UINT kMsgRunTasks = WM_USER + 4;
// Deletes the pages of an object that went.
constexpr UINT kMsgReleasePages = WM_USER + 5;

CDesignApp* Settings() { return CDesignApp::Get(); }

// Gives the fallback while there is no application object, so callers need no test of their own.
std::wstring ReadSetting(const wchar_t* key, const wchar_t* fallback)
{
    CDesignApp* app = Settings();
    return app ? app->GetSetting(kSection, key, fallback) : std::wstring(fallback);
}

void WriteSetting(const wchar_t* key, const std::wstring& value)
{
    if (CDesignApp* app = Settings())
        app->WriteSetting(kSection, key, value);
}

std::wstring Trimmed(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::wstring ResourceString(UINT id)
{
    CWinApp* app = AfxGetApp();
    return app ? app->LoadResourceString(id) : std::wstring();
}

// The run whose catalogue decides whether the pages are shown and whose
// pages they are: the object itself, or the element's run.
CRun* RunOf(CObjWithProp* object)
{
    if (auto* run = dynamic_cast<CRun*>(object))
        return run;
    if (auto* element = dynamic_cast<CDev*>(object))
        return element->m_pRun;
    // Any other object has no run: its pages are shown without a look at a catalogue, and
    // PaintHeader draws nothing for it.
    return nullptr;
}

} // namespace

// Points to the open window without owning it. Show sets it before Create, so the window can be
// reached while it is being built.
CPropDialog* CPropDialog::s_pWindow = nullptr;

CPropDialog::CPropDialog()
{
    MapMessage(kMsgShow, &CPropDialog::OnShowObject);
    MapMessage(kMsgGone, &CPropDialog::OnObjectGone);
    MapMessage(kMsgRunTasks, &CPropDialog::OnRunTasks);
    MapMessage(kMsgReleasePages, &CPropDialog::OnReleasePages);
    // OnActivate posts this message, so the buttons are brought up to date after the activation
    // has been handled.
    MapMessage(WM_IDLEUPDATECMDUI, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_wndToolBar.HasWindow())
            m_wndToolBar.OnUpdateCmdUI(this, true);
        return 0;
    });
    for (UINT command : {kPrevSame, kPrev, kNext, kNextSame}) {
        MapCommand(command, [this, command] { Navigate(command); });
        MapUpdate(command, [this](CCmdUI* ui) { UpdateNavigation(ui); });
    }
    // A nonzero result of TCN_SELCHANGING stops the tab change, so a true from OnSelChanging has
    // to become 0.
    MapNotify(TCN_SELCHANGING, kTabId, [this](NMHDR*, LRESULT* result) { *result = OnSelChanging() ? 0 : 1; });
    MapNotify(TCN_SELCHANGE, kTabId, [this](NMHDR*, LRESULT* result) { *result = OnSelChange(); });
}

CPropDialog::~CPropDialog()
{
    // PostNcDestroy clears the same two pointers. They are cleared here as well because an object
    // whose window was not created can be deleted without passing through it.
    if (s_pWindow == this)
        s_pWindow = nullptr;
    if (CPropWindowLink::Attached() == this)
        CPropWindowLink::Attach(nullptr);
}

// --- The static operations ------------------------------------------------------------

void CPropDialog::Show(std::unique_ptr<CPropDialog> window)
{
    // Only one window is open at a time: a second Show focuses it, and the window object passed in
    // is deleted on return.
    if (s_pWindow && s_pWindow->HasWindow()) {
        s_pWindow->SetFocus();
        return;
    }
    if (!window)
        window = std::make_unique<CPropDialog>();
    CPropDialog* raw = window.get();
    s_pWindow = raw;
    // After a failure the unique_ptr still owns the object and deletes it on return, so the static
    // pointer has to be cleared first.
    if (!raw->Create()) {
        s_pWindow = nullptr;
        return;
    }
    // The window owns its object from now on; PostNcDestroy deletes it.
    raw->OwnSelf(std::move(window));
}

int CPropDialog::Notify(CObjWithProp* object, UINT message)
{
    if (!s_pWindow || !s_pWindow->HasWindow())
        return 0;
    const LPARAM lParam = reinterpret_cast<LPARAM>(object);
    // A post-show is queued as kMsgShow, so a page's handler that asks for it can return before
    // its page is taken down. Other messages are handled before Notify returns.
    if (message == kMsgPostShow)
        s_pWindow->PostMessage(kMsgShow, 0, lParam);
    else
        s_pWindow->SendMessage(message, 0, lParam);
    return 1;
}

void CPropDialog::CloseIfNotPinned()
{
    if (s_pWindow && s_pWindow->HasWindow() && !s_pWindow->m_bPinned)
        s_pWindow->SendMessage(WM_CLOSE);
}

int CPropDialog::OnNotify(CObjWithProp* object, int message)
{
    return Notify(object, static_cast<UINT>(message));
}

void CPropDialog::OnCloseIfNotPinned() { CloseIfNotPinned(); }

// --- Creation -------------------------------------------------------------------------------

int CPropDialog::Create()
{
    const CSize screen = AfxGetHost().GetScreenSize();
    int left = qlm::props::PlaceOnScreen(qlm::TextToInt(ReadSetting(L"Left", L"0")), screen.cx);
    int top = qlm::props::PlaceOnScreen(qlm::TextToInt(ReadSetting(L"Top", L"0")), screen.cy);
    m_bPinned = TextToBool(ReadSetting(L"StayVisible", L"FALSE"));
    m_strCaption = ResourceString(kCaptionText);
    const CDesignApp* app = Settings();
    // The unscaled size is 450 by 190; a screen scale of 1.5 in both directions gives 675 by 285.
    const int width = static_cast<int>(450 * (app ? app->GetScreenScaleX() : 1.0f));
    const int height = static_cast<int>(190 * (app ? app->GetScreenScaleY() : 1.0f));
    CWinApp* winApp = AfxGetApp();
    CWnd* owner = winApp ? winApp->m_pMainWnd : nullptr;
    // Before the window has a place of its own, it opens centred on the main
    // window rather than over the corner of the screen.
    if (ReadSetting(L"Left", L"").empty() && owner && owner->HasWindow()) {
        CRect frame;
        owner->GetWindowRect(&frame);
        // A main window 1000 wide with its left edge at 100 puts a window 450 wide at 100 + 275 =
        // 375.
        left = frame.left + (frame.Width() - width) / 2;
        top = frame.top + (frame.Height() - height) / 2;
    }
    if (!CMiniFrameWnd::Create(L"AfxControlBar42su", m_strCaption,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_BLOCKSYSMENU,
                               CRect(left, top, left + width, top + height), owner, 0))
        return 0;
    // Attached only after the window was created; a failed creation returns above and leaves the
    // link as it was.
    CPropWindowLink::Attach(this);
    BringWindowToTop();
    ShowWindow(SW_SHOW);
    SetFocus();
    std::wstring caption;
    ApplyLanguageFont(this, &caption);
    return 1;
}

int CPropDialog::OnCreate()
{
    if (CFrameWnd::OnCreate() == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // A tool bar that cannot be made is tolerated, which is why its users test HasWindow first. A
    // missing tab strip makes the creation fail.
    if (m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY) &&
        m_wndToolBar.LoadToolBar(kToolBarId)) {
        m_wndToolBar.SetButtons({0, kPrevSame, 0, kPrev, 0, kNext, 0, kNextSame, 0});
        // The separators stand at the even places 0 to 8, hence the 2 * i below. The first takes
        // half the width left beside 168 pixels: a client width of 448 gives 140, which moves the
        // buttons towards the middle.
        const int widths[] = {(client.Width() - 168) / 2, 16, 24, 16, 16};
        for (int i = 0; i < 5; ++i)
            m_wndToolBar.SetButtonInfo(2 * i, 0, TBBS_SEPARATOR, widths[i]);
        PlaceToolBar();
    }
    // The program draws the tab labels (in the language font when there is
    // one): the toolkit's own tab strip wants more height than the 27
    // pixels the strip has above the pages.
    if (!m_wndTab.Create(WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | TCS_OWNERDRAWFIXED,
                         CRect(45, client.top + 3, client.right - 3, 30), this, kTabId))
        return -1;
    // A placeholder that OnShowObject deletes once the real tabs stand behind it.
    m_wndTab.InsertItem(0, L"Dummy");
    m_rcPageArea = CRect(client.left + 5, 27, client.right - 3, client.bottom - 35);
    m_rcInitialPageArea = m_rcPageArea;
    GetWindowRect(&m_rcWindow);
    m_wndTab.ShowWindow(SW_HIDE);
    return 0;
}

void CPropDialog::PlaceToolBar()
{
    // OnSize calls this whether or not the bar could be made.
    if (!m_wndToolBar.HasWindow())
        return;
    CRect client;
    GetClientRect(&client);
    // The bar fills the strip under the page area.
    m_wndToolBar.MoveWindow(CRect(client.left, client.bottom - 32, client.right, client.bottom), true);
}

void CPropDialog::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    PlaceToolBar();
}

void CPropDialog::PostNcDestroy()
{
    if (s_pWindow == this)
        s_pWindow = nullptr;
    if (CPropWindowLink::Attached() == this)
        CPropWindowLink::Attach(nullptr);
    // Comes last because the object can be deleted in this call; no member may be used after it.
    CFrameWnd::PostNcDestroy();
}

// --- Showing an object and taking it down ----------------------------------------------------

LRESULT CPropDialog::OnShowObject(WPARAM, LPARAM lParam)
{
    auto* object = reinterpret_cast<CObjWithProp*>(lParam);
    // Held as a reference and not as a pointer, because taking down the old pages can destroy the
    // focused control. It is looked up again before the focus is given back.
    const CWndRef focus = CWnd::GetFocus() ? CWnd::GetFocus()->GetRef() : CWndRef();
    if (m_bHasPages)
        OnObjectGone(0, 0);
    if (!HasWindow())
        return 0;
    m_pObject = object;
    if (!object)
        return 0;
    m_pNext = object->GetNext();
    m_pNextSame = object->GetNextSame();
    m_pPrev = object->GetPrev();
    m_pPrevSame = object->GetPrevSame();
    const std::span<const CPageEntry> kinds = object->GetPageKinds();
    if (kinds.empty())
        return 0;
    for (const CPageEntry& entry : kinds) {
        std::unique_ptr<CPropPage> page = MakePage(entry, *object);
        // A kind that yields no page is left out, so tab numbers count the pages made and not the
        // entries.
        if (!page)
            continue;
        page->m_pObject = object;
        // m_pages is the list for lookups and owns nothing; m_ownedPages keeps the pages alive.
        // RetirePages can so empty the first at once and free the pages later.
        m_pages.push_back(page.get());
        m_ownedPages.push_back(std::move(page));
    }
    m_bHasPages = true;

    const bool isRun = dynamic_cast<CRun*>(object) != nullptr;
    const CRun* run = RunOf(object);
    // A run opens on its second tab and an element on its first, unless a tab with the last shown
    // title is found below.
    int preferred = isRun ? 1 : 0;
    // A run with catalogue status 0 still gets its pages, but the tab strip stays hidden:
    // OnSelChange then shows none of them and OnPaint draws the header text instead.
    const bool showPages = !run || run->m_nCatalogStatus != 0;

    // A run's window grows for its tallest page (the toolkit's controls are
    // taller than the templates assume); an element's keeps its size.
    int growth = 0;
    // CreatePage stands before the isRun test so that an element's pages get their windows too;
    // only a run's pages are measured.
    for (CPropPage* page : m_pages)
        if (page && page->CreatePage(this) && isRun) {
            CRect rect;
            page->GetWindowRect(&rect);
            // A page 200 high in an area 130 high asks for 70 more. Growth starts at 0, so low
            // pages do not shrink the window.
            growth = std::max(growth, rect.Height() - m_rcInitialPageArea.Height());
        }
    // Counted from the size recorded at creation and not from the present one, so the growth for
    // an earlier run does not add up or stay behind for an element.
    SetWindowPos(nullptr, 0, 0, m_rcWindow.Width(), m_rcWindow.Height() + growth,
                 SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    m_rcPageArea = m_rcInitialPageArea;
    m_rcPageArea.bottom += growth;

    // The last title outlives its object, so the next object opens on its page of the same name.
    // Tab titles carry a space on each side, so both texts are trimmed before they are compared.
    const std::wstring wanted = Trimmed(m_strCurrentTitle);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        CPropPage* page = m_pages[i];
        std::wstring caption;
        if (page && page->HasWindow()) {
            page->SetWindowPos(nullptr, m_rcPageArea.left, m_rcPageArea.top, m_rcPageArea.Width(),
                               m_rcPageArea.Height(), SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
            caption = page->GetCaption();
        }
        // A page without a window still gets a blank tab, which keeps tabs and pages in step.
        const std::wstring title = L" " + caption + L" ";
        m_wndTab.InsertItem(m_wndTab.GetItemCount(), title);
        if (!wanted.empty() && Trimmed(title) == wanted)
            preferred = static_cast<int>(i);
    }
    // The tab left from before goes only now that the new ones stand behind it; until here each
    // page's tab was one place too far right.
    m_wndTab.DeleteItem(0);
    m_wndTab.FitTabWidths();
    if (preferred >= m_wndTab.GetItemCount())
        preferred = 0;
    m_nCurrentPage = preferred;
    m_strCurrentTitle = m_wndTab.GetItemText(m_nCurrentPage);

    // The strip must be visible before OnSelChange is called, because that returns at once while
    // the strip is hidden.
    if (showPages)
        m_wndTab.ShowWindow(SW_SHOW);
    else
        Invalidate();
    m_wndTab.SetCurSel(m_nCurrentPage);
    // A tab control sends no notice when code sets its selection, so the handler is called
    // directly.
    OnSelChange();
    if (CWnd* wnd = focus.Get(); wnd && wnd->HasWindow())
        wnd->SetFocus();
    if (m_wndToolBar.HasWindow())
        m_wndToolBar.OnUpdateCmdUI(this, true);
    return 0;
}

LRESULT CPropDialog::OnObjectGone(WPARAM, LPARAM)
{
    // A notice that comes when no pages are up ends here and posts no close.
    if (!m_bHasPages)
        return 0;
    if (CPropPage* page = GetCurrentPage(); page && page->HasWindow())
        page->ShowWindow(SW_HIDE);
    m_wndTab.ShowWindow(SW_HIDE);
    // Goes from the last tab down, so a deletion does not move the tabs still to come. Tab 0 stays
    // as the placeholder for the next object, and its page is destroyed after the loop.
    for (int tab = m_wndTab.GetItemCount() - 1; tab >= 1; --tab) {
        m_wndTab.DeleteItem(tab);
        if (tab < static_cast<int>(m_pages.size()) && m_pages[static_cast<std::size_t>(tab)] &&
            m_pages[static_cast<std::size_t>(tab)]->HasWindow())
            m_pages[static_cast<std::size_t>(tab)]->DestroyWindow();
    }
    if (!m_pages.empty() && m_pages[0] && m_pages[0]->HasWindow())
        m_pages[0]->DestroyWindow();
    RetirePages();
    m_bHasPages = false;
    // Cleared before the tool bar is updated below, which greys the buttons whose pointer is null.
    m_pNext = m_pPrev = m_pNextSame = m_pPrevSame = nullptr;
    m_pObject = nullptr;
    // A pinned window stays open and is repainted empty. The close of an unpinned one is posted,
    // so this call and its caller finish while the window still exists.
    if (m_bPinned)
        Invalidate();
    else
        PostMessage(WM_CLOSE);
    if (m_wndToolBar.HasWindow())
        m_wndToolBar.OnUpdateCmdUI(this, true);
    return 0;
}

std::unique_ptr<CPropPage> CPropDialog::MakePage(const CPageEntry& entry, CObjWithProp& object)
{
    return qlm::props::MakePage(entry, RunOf(&object));
}

void CPropDialog::RetirePages()
{
    m_pages.clear();
    if (m_ownedPages.empty())
        return;
    // The page windows are gone by now, but the page objects live on until the posted message is
    // handled. The teardown may have begun in a handler of one of these pages, and that handler
    // must be able to return.
    for (auto& page : m_ownedPages)
        m_retiredPages.push_back(std::move(page));
    m_ownedPages.clear();
    PostMessage(kMsgReleasePages);
}

LRESULT CPropDialog::OnReleasePages(WPARAM, LPARAM)
{
    m_retiredPages.clear();
    return 0;
}

CPropPage* CPropDialog::GetCurrentPage() const
{
    // With no pages up the list is empty and the result is null, so a page number left from the
    // last object does no harm.
    if (m_nCurrentPage < 0 || m_nCurrentPage >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<std::size_t>(m_nCurrentPage)];
}

// --- Tabs -------------------------------------------------------------------------------------

bool CPropDialog::OnSelChanging()
{
    // A hidden strip has no page to leave. The refusal also makes SelectPage give 0.
    if (!m_wndTab.IsWindowVisible())
        return false;
    CPropPage* page = GetCurrentPage();
    // A page without a window has nothing to commit.
    if (!page || !page->HasWindow() || !page->IsWindowVisible())
        return true;
    page->Commit();
    page->ShowWindow(SW_HIDE);
    // An expanded page is folded before another takes its place. Unchecking the box by code sends
    // no click, so ToggleExpand has to be called as well.
    if (page->GetDlgItem(kExpandButton) && page->IsDlgButtonChecked(kExpandButton)) {
        page->CheckDlgButton(kExpandButton, 0);
        page->ToggleExpand();
    }
    return true;
}

LRESULT CPropDialog::OnSelChange()
{
    if (!m_wndTab.IsWindowVisible())
        return static_cast<LRESULT>(-1);
    m_nCurrentPage = m_wndTab.GetCurSel();
    m_strCurrentTitle = m_wndTab.GetItemText(m_nCurrentPage).substr(0, 99);
    if (CPropPage* page = GetCurrentPage(); page && page->HasWindow()) {
        page->ShowWindow(SW_SHOW);
        // Puts the strip directly behind the page in the stacking order, so it does not cover the
        // page.
        m_wndTab.SetWindowPos(page, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return 0;
}

int CPropDialog::SelectPage(int index)
{
    if (index < 0 || index >= m_wndTab.GetItemCount())
        return 0;
    // Selecting the tab that is already open neither commits nor hides its page.
    if (index == m_nCurrentPage && m_wndTab.GetCurSel() == index)
        return 1;
    // Follows the steps of a user's click: commit and hide the old page, move the selection, show
    // the new one. m_nCurrentPage changes only in the last step, so the commit still meets the old
    // page.
    if (!OnSelChanging())
        return 0;
    m_wndTab.SetCurSel(index);
    OnSelChange();
    return 1;
}

// --- Navigation --------------------------------------------------------------------------------

CObjWithProp* CPropDialog::TargetOf(UINT command) const
{
    switch (command) {
    case kPrevSame: return m_pPrevSame;
    case kPrev: return m_pPrev;
    case kNext: return m_pNext;
    case kNextSame: return m_pNextSame;
    default: return nullptr;
    }
}

void CPropDialog::Navigate(UINT command)
{
    CObjWithProp* target = TargetOf(command);
    if (!GetCurrentPage() || !target || !m_pObject)
        return;
    const int how = command == kPrevSame ? 3 : command == kPrev ? 1 : command == kNext ? 2 : 4;
    // Select can lead to the end of this window, so the pin is put back only if the reference
    // still finds it.
    const CWndRef self = GetRef();
    const bool pinned = m_bPinned;
    // Taking down the old pages posts WM_CLOSE to an unpinned window, so the window counts as
    // pinned while the selection moves.
    m_bPinned = true;
    if (m_wndTab.IsWindowVisible())
        CommitCurrent();
    m_pObject->Select(target, how);
    if (self.Get())
        m_bPinned = pinned;
}

// One handler serves the four buttons; the command number picks the pointer that decides.
void CPropDialog::UpdateNavigation(CCmdUI* ui) { ui->Enable(TargetOf(ui->m_nID) != nullptr); }

void CPropDialog::CommitCurrent()
{
    if (CPropPage* page = GetCurrentPage(); page && page->HasWindow())
        page->Commit();
}

// --- Activation, focus, closing ---------------------------------------------------------------

void CPropDialog::OnActivate(UINT state, CWnd* other, bool minimized)
{
    PostMessage(WM_IDLEUPDATECMDUI);
    CPropPage* page = GetCurrentPage();
    // While the current page is in kModalMode, a loss of activation neither commits it nor closes
    // the window.
    if (state == WA_INACTIVE && m_bHasPages && (!page || page->m_nMode != CPropPage::kModalMode)) {
        // Remembered only when the focus is inside this window; OnSetFocus gives it back when the
        // user returns.
        if (CWnd* focus = CWnd::GetFocus(); focus && IsChild(focus))
            m_savedFocus = focus->GetRef();
        if (page) {
            m_bDeactivating = true;
            if (m_wndTab.IsWindowVisible() && page->m_bReady && page->HasWindow())
                page->Commit();
            m_bDeactivating = false;
        }
        // Posted and not sent, so the change of activation is finished before the window closes.
        if (!m_bPinned)
            PostMessage(WM_CLOSE);
    }
    CFrameWnd::OnActivate(state, other, minimized);
}

void CPropDialog::OnSetFocus(CWnd*)
{
    ShowWindow(SW_SHOW);
    // The remembered control may have gone with the pages of an earlier object; the focus is then
    // not passed on.
    if (CWnd* saved = m_savedFocus.Get(); saved && saved->HasWindow()) {
        saved->SetFocus();
        SetActiveWindow();
    }
}

bool CPropDialog::DestroyWindow()
{
    if (!HasWindow())
        return false;
    // The last commit needs the page's controls, so it comes before the window is destroyed.
    if (CPropPage* page = GetCurrentPage();
        page && m_wndTab.IsWindowVisible() && page->m_bReady && page->HasWindow())
        page->Commit();
    // Reads the position from the window itself and therefore has to run before the base call.
    SaveSettings();
    // Work a page left for later still runs, after the window has gone.
    std::vector<std::function<void()>> tasks = std::move(m_tasks);
    m_tasks.clear();
    const bool destroyed = CFrameWnd::DestroyWindow();
    // The base call can delete this object through PostNcDestroy, so only local variables are used
    // from here on.
    for (auto& task : tasks)
        task();
    return destroyed;
}

void CPropDialog::SaveSettings()
{
    WINDOWPLACEMENT placement;
    // If the placement cannot be read, the position stored earlier is kept and only the pin is
    // written.
    if (GetWindowPlacement(&placement)) {
        WriteSetting(L"Left", qlm::FormatText(L"%d", placement.rcNormalPosition.left));
        WriteSetting(L"Top", qlm::FormatText(L"%d", placement.rcNormalPosition.top));
    }
    WriteSetting(L"StayVisible", BoolToText(m_bPinned));
}

void CPropDialog::PostTask(std::function<void()> task)
{
    m_tasks.push_back(std::move(task));
    // Each task posts a message, but the first one handled runs all the tasks waiting; the later
    // ones find an empty list.
    PostMessage(kMsgRunTasks);
}

LRESULT CPropDialog::OnRunTasks(WPARAM, LPARAM)
{
    std::vector<std::function<void()>> tasks = std::move(m_tasks);
    // The list is emptied before the tasks run. A task that posts another adds it to m_tasks with
    // its own message and does not disturb the loop.
    m_tasks.clear();
    for (auto& task : tasks)
        task();
    return 0;
}

// --- Painting and the pin ----------------------------------------------------------------------

void CPropDialog::OnPaint()
{
    CPaintDC dc(this);
    CBitmap pin;
    if (pin.LoadBitmap(kPinBitmapId)) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(&pin);
        // The bitmap holds two pictures side by side, each 21 wide; the pinned one starts at 21.
        dc.BitBlt(kPinRect.left, kPinRect.top, 21, 20, &memory, m_bPinned ? 21 : 0, 0, SRCCOPY);
        // The bitmap must be out of the memory context before both are released at the end of the
        // block.
        memory.SelectObject(previous);
    }
    const CRect& a = m_rcPageArea;
    CPen highlight(PS_SOLID, 1, AfxGetHost().GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen dark(PS_SOLID, 1, AfxGetHost().GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 1, AfxGetHost().GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc.SelectObject(&highlight);
    // The frame is one continuous path: light up the left side and along the top, then dark down
    // the right side and back along the bottom. Each LineTo starts where the last one ended, so
    // the order counts. The shadow line then runs just inside the right and bottom edges.
    dc.MoveTo(a.left - 1, a.bottom + 1);
    dc.LineTo(a.left - 1, a.top - 1);
    dc.LineTo(a.right - 1, a.top - 1);
    dc.SelectObject(&dark);
    dc.LineTo(a.right - 1, a.bottom + 1);
    dc.LineTo(a.left - 1, a.bottom + 1);
    dc.SelectObject(&shadow);
    dc.MoveTo(a.right - 2, a.top);
    dc.LineTo(a.right - 2, a.bottom);
    dc.LineTo(a.left, a.bottom);
    dc.SelectObject(old);
    // A hidden strip with an object set means that no page covers the area, so the header can be
    // drawn there.
    if (m_pObject && !m_wndTab.IsWindowVisible())
        PaintHeader(dc);
}

void CPropDialog::PaintHeader(CDC& dc)
{
    const CRun* run = RunOf(m_pObject);
    if (!run)
        return;
    const CRect& a = m_rcPageArea;
    // The two lines take the second and third quarters of the area. At a height of 128, h is 32
    // and they span 32 to 64 and 65 to 97 from the top.
    const int h = (a.bottom - a.top) / 4;
    dc.SetBkMode(TRANSPARENT);
    CRect first(a.left, a.top + h, a.right, a.top + 2 * h);
    dc.DrawText(ResourceString(kHeaderText), first, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect second(a.left, a.top + 2 * h + 1, a.right, a.top + 3 * h + 1);
    dc.DrawText(qlm::props::RunHeaderLine(*run), second, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CPropDialog::OnLButtonUp(UINT flags, CPoint point)
{
    if (!qlm::props::HitsPin(point.x, point.y)) {
        CFrameWnd::OnLButtonUp(flags, point);
        return;
    }
    // Releasing the pin does not close the window by itself; that happens when it next loses
    // activation or its object.
    m_bPinned = !m_bPinned;
    // Stored at the click as well, not only when the window closes.
    WriteSetting(L"StayVisible", BoolToText(m_bPinned));
    const CRect pin = kPinRect;
    InvalidateRect(&pin, false);
}

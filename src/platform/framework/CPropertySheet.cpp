/*
 * Builds a tabbed dialog in memory from the sizes of its pages' templates and switches between the
 * pages as child windows. BuildSpec makes the frame, OnInitDialog fills the tabs, and ShowPage
 * creates a page on first use and lets LayOut enlarge the sheet if the page needs more room. The
 * user's tab clicks and SetActivePage both ask the active page's OnKillActive before they reach
 * ShowPage. m_nActive and m_pageArea are the shared state: the index of the shown page, or -1, and
 * the client rectangle in pixels where pages are placed.
 */
#include "platform/framework/CPropertySheet.h"

#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

namespace {

constexpr int kMargin = 7;       // dialog units around the tab control and buttons
constexpr int kTabStrip = 14;    // height of the tab strip
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

CDialogItemSpec Button(UINT id, const std::wstring& text, DWORD kind, const CRect& rect)
{
    CDialogItemSpec item;
    item.className = L"Button";
    item.id = id;
    item.text = text;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind;
    item.rect = rect;
    return item;
}

} // namespace

CPropertySheet::CPropertySheet(std::wstring caption, CWnd* parent, UINT selectPage)
    : m_strCaption(std::move(caption)), m_nStartPage(selectPage)
{
    m_pParentWnd = parent;
    MapCommand(ID_APPLY_NOW, [this] { OnApplyNow(); });
    // Sent before the tab changes, while m_nActive still names the page being left. A result of 1
    // keeps the old tab; a page without a window has nothing to read back and lets go.
    MapNotify(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, [this](NMHDR*, LRESULT* result) {
        CPropertyPage* page = GetActivePage();
        *result = page && page->HasWindow() && !page->OnKillActive() ? 1 : 0;
    });
    MapNotify(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, [this](NMHDR*, LRESULT*) {
        if (CTabCtrl* tabs = GetTabControl())
            ShowPage(tabs->GetCurSel());
    });
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(AfxLoadString(captionId), parent, selectPage)
{
}

// The list holds bare pointers and the sheet does not delete the pages, so a page must live as
// long as it is listed. On an open sheet the tab is added at once, but the page's window waits for
// ShowPage.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (CTabCtrl* tabs = HasWindow() ? GetTabControl() : nullptr)
        tabs->InsertItem(tabs->GetItemCount(), page->GetCaption());
}

void CPropertySheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    if (page->HasWindow())
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (CTabCtrl* tabs = HasWindow() ? GetTabControl() : nullptr)
        tabs->DeleteItem(index);
    // Closing the active page shows the one that moved into its place, or the new last one:
    // removing index 2 of three pages shows index 1. m_nActive is cleared first, because the old
    // index may already name a different page.
    if (index == m_nActive) {
        m_nActive = -1;
        if (HasWindow() && !m_pages.empty())
            ShowPage(std::min(index, GetPageCount() - 1));
    } else if (index < m_nActive) {
        // Pages behind the removed one moved down by one, so the same page stays active: 2 becomes
        // 1 when page 0 goes.
        --m_nActive;
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return dynamic_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
}

void CPropertySheet::SetTitle(const std::wstring& title)
{
    m_strCaption = title;
    if (HasWindow())
        SetWindowText(title);
}

// Works in dialog units and takes the largest width and height over all page templates, but at
// least 212 x 114. With that minimum the tab control is 220 x 136, the buttons start at 7 + 136 +
// 7 = 150, and the sheet is 234 x 171. The Apply button depends on m_dwFlags, so the flag must be
// set before DoModal or Create.
CDialogSpec CPropertySheet::BuildSpec()
{
    CSize page(212, 114);
    for (CPropertyPage* p : m_pages)
        if (const CDialogSpec* spec = p->GetPageSpec())
            page = CSize(std::max(page.cx, spec->rect.Width()), std::max(page.cy, spec->rect.Height()));
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    spec.caption = m_strCaption;
    const int tabWidth = page.cx + 8;
    const int tabHeight = page.cy + kTabStrip + 8;
    const int buttonsTop = kMargin + tabHeight + kMargin;
    spec.rect = CRect(0, 0, tabWidth + 2 * kMargin, buttonsTop + kButtonHeight + kMargin);

    CDialogItemSpec tabs;
    tabs.className = L"SysTabControl32";
    tabs.id = AFX_IDC_TAB_CONTROL;
    tabs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    tabs.rect = CRect(kMargin, kMargin, kMargin + tabWidth, kMargin + tabHeight);
    spec.items.push_back(tabs);

    const bool apply = !(m_dwFlags & PSH_NOAPPLYNOW);
    // Buttons are placed from the right edge inwards. In a sheet 234 wide, right starts at 227:
    // Apply takes 177..227, Cancel 123..173 and OK 69..119. Without Apply the other two move
    // right.
    int right = spec.rect.Width() - kMargin;
    std::vector<CDialogItemSpec> buttons;
    const auto add = [&](UINT id, const wchar_t* text, DWORD kind) {
        buttons.push_back(Button(id, text, kind, CRect(right - kButtonWidth, buttonsTop, right, buttonsTop + kButtonHeight)));
        right -= kButtonWidth + kButtonGap;
    };
    if (apply)
        add(ID_APPLY_NOW, L"&Apply", BS_PUSHBUTTON);
    add(IDCANCEL, L"Cancel", BS_PUSHBUTTON);
    add(IDOK, L"OK", BS_DEFPUSHBUTTON);
    // Reversed, so that the items run OK, Cancel, Apply, from left to right as they appear.
    spec.items.insert(spec.items.end(), buttons.rbegin(), buttons.rend());
    return spec;
}

int CPropertySheet::DoModal()
{
    // The template is built only now, so pages added and titles set since construction count.
    InitModalIndirect(BuildSpec(), m_pParentWnd);
    return CDialog::DoModal();
}

bool CPropertySheet::Create(CWnd* parent)
{
    CDialogSpec spec = BuildSpec();
    spec.style |= WS_VISIBLE;
    return CreateIndirect(spec, parent);
}

bool CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Nothing is modified yet; PageModified enables the button later.
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(false);
    CTabCtrl* tabs = GetTabControl();
    CRect tabRect;
    tabs->GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    // Converts the tab strip height and a border of 4 dialog units into pixels. The border width
    // serves for the left, right and bottom edges, the strip height for the top.
    CRect strip(0, 0, 4, kTabStrip + 4);
    MapDialogRect(&strip);
    m_pageArea = CRect(tabRect.left + strip.Width(), tabRect.top + strip.Height(), tabRect.right - strip.Width(),
                       tabRect.bottom - strip.Width());
    for (CPropertyPage* page : m_pages)
        tabs->InsertItem(tabs->GetItemCount(), page->GetCaption());
    m_nActive = -1;
    // A start page past the end becomes the last page; with no pages the index is -1 and ShowPage
    // does nothing.
    ShowPage(std::min<int>(static_cast<int>(m_nStartPage), GetPageCount() - 1));
    return true;
}

// Makes the page current without asking the old one, so callers must have had OnKillActive's
// consent where it matters. The old page is only hidden and keeps its window and field contents.
bool CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (CPropertyPage* old = GetActivePage(); old && old != page && old->HasWindow())
        old->ShowWindow(SW_HIDE);
    // Set before the tab control is touched, so GetActivePage already gives the new page. The tab
    // is moved only when it differs, as after a call from SetActivePage; after a click it is
    // already right.
    m_nActive = index;
    if (CTabCtrl* tabs = GetTabControl(); tabs && tabs->GetCurSel() != index)
        tabs->SetCurSel(index);
    if (!page->HasWindow()) {
        if (!page->CreatePage(this, m_pageArea))
            return false;
        // The real size in pixels is known only once the window exists, so the sheet is fitted
        // here, before the page becomes visible.
        CRect rect;
        page->GetWindowRect(&rect);
        LayOut(rect.Size());
    }
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    return true;
}

// Grows the sheet and never shrinks it. For an area of 300 x 200 and a page of 320 x 190, dx is 20
// and dy is 0: the area, tab control and window get 20 pixels wider and the buttons move right by
// 20. The enlarged m_pageArea is kept, so a later page of that size changes nothing.
void CPropertySheet::LayOut(CSize pagePixels)
{
    const int dx = std::max(0, pagePixels.cx - m_pageArea.Width());
    const int dy = std::max(0, pagePixels.cy - m_pageArea.Height());
    if (dx == 0 && dy == 0)
        return;
    m_pageArea.right += dx;
    m_pageArea.bottom += dy;
    CTabCtrl* tabs = GetTabControl();
    CRect rect;
    tabs->GetWindowRect(&rect);
    ScreenToClient(&rect);
    tabs->MoveWindow(CRect(rect.left, rect.top, rect.right + dx, rect.bottom + dy));
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), ID_APPLY_NOW}) {
        if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
            button->GetWindowRect(&rect);
            ScreenToClient(&rect);
            rect.OffsetRect(dx, dy);
            button->MoveWindow(rect);
        }
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
}

bool CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // Before the window exists the choice is only remembered, for OnInitDialog to use.
    if (!HasWindow()) {
        m_nStartPage = static_cast<UINT>(index);
        return true;
    }
    if (index == m_nActive)
        return true;
    if (CPropertyPage* page = GetActivePage(); page && page->HasWindow() && !page->OnKillActive())
        return false;
    return ShowPage(index);
}

// Only the active page is asked to read its controls back, since the others did so when they were
// left. OnApply then runs in page order and the first refusal stops it, which also keeps the sheet
// open on OK.
bool CPropertySheet::ApplyAll()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->HasWindow() && !active->OnKillActive())
        return false;
    for (CPropertyPage* page : m_pages)
        if (page->HasWindow() && !page->OnApply())
            return false;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(false);
    return true;
}

void CPropertySheet::OnOK()
{
    if (ApplyAll())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    ApplyAll();
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->HasWindow())
            page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::PageModified()
{
    if (CWnd* apply = HasWindow() ? GetDlgItem(ID_APPLY_NOW) : nullptr) {
        // Checks all pages, so clearing the mark on one leaves Apply enabled while another is
        // still changed.
        const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
        apply->EnableWindow(any);
    }
}

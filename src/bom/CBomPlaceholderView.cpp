/*
 * Holds the tabs as a plain list of grid pointers and names, with the current tab as an index into
 * it. The project grid is a member and takes index 0 in the constructor; since RemoveGrid refuses
 * that index, the list is never empty and the current index stays valid. Changes to the list or
 * the selection invalidate the window, and OnDraw paints the names from the same list. No totals
 * are computed here.
 */
#include "bom/CBomPlaceholderView.h"

#include "document/CPavinDoc.h"
#include "platform/framework/CDC.h"
#include "runs/CRun.h"

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kCurrentTab = RGB(232, 232, 232);
constexpr int kTabHeight = 20;
constexpr int kTabGap = 16;

} // namespace

CBomPlaceholderView::CBomPlaceholderView()
{
    m_project.SetTotalGrid(true);
    m_tabs.push_back({&m_project, L""});
}

CBomPlaceholderView::~CBomPlaceholderView() = default;

// The new tab becomes the current one. The view keeps the bare pointer and does not delete the
// grid, neither here nor in RemoveGrid.
void CBomPlaceholderView::AddGrid(CBOMGrid* grid, const std::wstring& text, int /*flag*/)
{
    m_tabs.push_back({grid, text});
    m_nCurrent = static_cast<int>(m_tabs.size()) - 1;
    Invalidate();
}

// A null grid asks for the current tab; a grid that has no tab gives -1.
int CBomPlaceholderView::FindGrid(const CBOMGrid* grid) const
{
    if (!grid)
        return m_nCurrent;
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].grid == grid)
            return static_cast<int>(i);
    return -1;
}

void CBomPlaceholderView::RemoveGrid(int tab)
{
    // The project tab stays.
    if (tab < 1 || tab >= static_cast<int>(m_tabs.size()))
        return;
    m_tabs.erase(m_tabs.begin() + tab);
    // Pulls the index back when it ran off the end: with tabs 0 to 3 and 3 current, removing one
    // selects 2.
    if (m_nCurrent >= static_cast<int>(m_tabs.size()))
        m_nCurrent = static_cast<int>(m_tabs.size()) - 1;
    Invalidate();
}

void CBomPlaceholderView::RenameTab(int tab, const std::wstring& text)
{
    if (tab < 0 || tab >= static_cast<int>(m_tabs.size()))
        return;
    m_tabs[static_cast<std::size_t>(tab)].text = text;
    Invalidate();
}

// Returns 1 on success; an index out of range returns 0 and changes nothing.
int CBomPlaceholderView::SelectTab(int tab)
{
    if (tab < 0 || tab >= static_cast<int>(m_tabs.size()))
        return 0;
    m_nCurrent = tab;
    Invalidate();
    return 1;
}

// Only records that totals with details were asked for; a call without details leaves the state as
// it was.
void CBomPlaceholderView::UpdateTotals(bool details, bool /*skip*/)
{
    if (details)
        m_nTotalsState = kTotalsWithDetails;
}

// Created on first use and owned by the view. The document is taken at that moment and not
// refreshed here, so the view should be attached to its document before the first call.
CRun* CBomPlaceholderView::GetProjectRun()
{
    if (!m_pProjectRun) {
        m_pProjectRun = std::make_unique<CRun>();
        m_pProjectRun->SetDocument(dynamic_cast<CPavinDoc*>(GetDocument()));
    }
    return m_pProjectRun.get();
}

void CBomPlaceholderView::SyncColumns(CBOMGrid& /*from*/) {}

void CBomPlaceholderView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, kBackground);
    dc->SetBkMode(TRANSPARENT);
    int x = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const std::wstring text = i == 0 ? std::wstring(L"*") : m_tabs[i].text;
        const CSize size = dc->GetTextExtent(text);
        // Half the gap goes on either side of the text: a name 40 wide at x = 0 fills 0 to 56, is
        // written at 8, and the next tab starts at 56.
        const CRect tab(x, 0, x + size.cx + kTabGap, kTabHeight);
        if (static_cast<int>(i) == m_nCurrent)
            dc->FillSolidRect(tab, kCurrentTab);
        dc->TextOut(x + kTabGap / 2, (kTabHeight - size.cy) / 2, text);
        x = tab.right;
    }
}

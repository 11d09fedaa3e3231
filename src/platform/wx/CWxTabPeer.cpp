/*
 * Keeps two selections apart: the page the notebook shows, and m_nSelected, the program's choice,
 * which may be -1 while a page is shown. A user's click is not carried out by the notebook but
 * handed to CTabCtrl::UserSelect later through the host. Changes made by the peer itself run under
 * m_bQuiet, and Choose then records the program's choice and marks or unmarks the tab.
 */
#include "platform/wx/CWxTabPeer.h"

#include "platform/framework/CTabCtrl.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxTabStrip.h"

#include <wx/notebook.h>
#include <wx/panel.h>

wxWindow* CWxTabPeer::Make(wxWindow* parent, int wxId, DWORD style)
{
    return new CWxTabStrip(parent, wxId, (style & TCS_BOTTOM) ? wxNB_BOTTOM : 0);
}

CWxTabPeer::CWxTabPeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWxWindowPeer(host, wnd, window), m_pBook(static_cast<wxNotebook*>(window))
{
    ForwardFocus(window);
    On(window, wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        // Book events travel up to parent windows, so those of a notebook nested inside this one
        // are passed over.
        if (m_bQuiet || event.GetEventObject() != m_pBook)
            return;
        event.Veto();
        const int index = event.GetSelection();
        // Only the index is captured, since the event no longer exists when the deferred call
        // runs.
        Host().Defer(Wnd(), [index](CWnd& wnd) {
            if (auto* tabs = dynamic_cast<CTabCtrl*>(&wnd))
                tabs->UserSelect(index);
        });
    });
    // The notebook sends nothing for a click on the page it shows.
    On(window, wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        const int page = m_pBook->HitTest(event.GetPosition());
        // What remains is a click on the tab shown but not chosen: with page 0 shown and
        // m_nSelected -1, a click on tab 0 selects 0. A click on another tab arrives through the
        // page changing event above.
        if (page == wxNOT_FOUND || page != m_pBook->GetSelection() || page == m_nSelected)
            return;
        Host().Defer(Wnd(), [page](CWnd& wnd) {
            if (auto* tabs = dynamic_cast<CTabCtrl*>(&wnd))
                tabs->UserSelect(page);
        });
    });
}

int CWxTabPeer::GetItemCount() const
{
    return GetWxWindow() ? static_cast<int>(m_pBook->GetPageCount()) : 0;
}

int CWxTabPeer::InsertItem(int index, const std::wstring& text)
{
    if (!GetWxWindow())
        return -1;
    m_bQuiet = true;
    // The notebook owns the empty panel. The index goes on unchecked, so it must lie between 0 and
    // the page count.
    m_pBook->InsertPage(static_cast<std::size_t>(index), new wxPanel(m_pBook), wxString(text), false);
    if (m_pBook->GetSelection() == wxNOT_FOUND) {
        m_pBook->ChangeSelection(0);
        Choose(0);
    }
    m_bQuiet = false;
    return index;
}

bool CWxTabPeer::DeleteItem(int index)
{
    if (!GetWxWindow() || index < 0 || index >= GetItemCount())
        return false;
    m_bQuiet = true;
    const bool deleted = m_pBook->DeletePage(static_cast<std::size_t>(index));
    m_bQuiet = false;
    const int shown = m_pBook->GetSelection();
    // The choice follows the page the notebook now shows, unless there was none: -1 stays -1, and
    // deleting the last remaining page gives -1 too.
    Choose(m_nSelected < 0 || shown == wxNOT_FOUND ? -1 : shown);
    return deleted;
}

void CWxTabPeer::DeleteAllItems()
{
    if (!GetWxWindow())
        return;
    m_bQuiet = true;
    m_pBook->DeleteAllPages();
    m_bQuiet = false;
    Choose(-1);
}

std::wstring CWxTabPeer::GetItemText(int index) const
{
    if (!GetWxWindow() || index < 0 || index >= GetItemCount())
        return {};
    return m_pBook->GetPageText(static_cast<std::size_t>(index)).ToStdWstring();
}

bool CWxTabPeer::SetItemText(int index, const std::wstring& text)
{
    if (!GetWxWindow() || index < 0 || index >= GetItemCount())
        return false;
    return m_pBook->SetPageText(static_cast<std::size_t>(index), wxString(text));
}

int CWxTabPeer::GetCurSel() const
{
    if (!GetWxWindow())
        return -1;
    // The notebook only tells whether it shows a page at all; the answer is the program's choice.
    return m_pBook->GetSelection() == wxNOT_FOUND ? -1 : m_nSelected;
}

int CWxTabPeer::SetCurSel(int index)
{
    if (!GetWxWindow())
        return -1;
    const int previous = GetCurSel();
    if (index < 0 || index >= GetItemCount()) {
        // An index out of range clears the choice; the notebook goes on showing its page, with the
        // tab unmarked.
        Choose(-1);
        return previous;
    }
    m_bQuiet = true;
    m_pBook->ChangeSelection(static_cast<std::size_t>(index));
    m_bQuiet = false;
    Choose(index);
    return previous;
}

void CWxTabPeer::Choose(int index)
{
    m_nSelected = index;
    if (auto* strip = dynamic_cast<CWxTabStrip*>(m_pBook))
        strip->MarkCurrent(index >= 0);
}

CRect CWxTabPeer::GetItemRect(int index) const
{
    // wx does not tell where its tabs are; the strip is shared evenly.
    const int count = GetItemCount();
    // Also keeps the division below from dividing by zero.
    if (count == 0)
        return CRect();
    const CSize client = GetClientSize();
    // Rounded down: 3 tabs on a width of 305 get 101 each, tab 2 spans 202 to 303, and the last 2
    // pixels belong to no tab.
    const int width = client.cx / count;
    return CRect(index * width, 0, (index + 1) * width, std::min(client.cy, 28));
}

/*
 * Puts a tab control interface over the host's tab peer, which holds the tabs, their texts and the
 * selection. The methods check indexes before passing them on and give a neutral answer, such as
 * 0, -1 or false, without a peer. Only the item states are kept here. UserSelect is the path for a
 * click and notifies the parent, while SetCurSel does not.
 */
#include "platform/framework/CTabCtrl.h"

#include "platform/framework/ControlNotify.h"
#include "platform/framework/ControlPeers.h"

bool CTabCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"SysTabControl32", L"", style, rect, parent, id);
}

int CTabCtrl::GetItemCount() const
{
    ITabPeer* tab = TabPeer();
    return tab ? tab->GetItemCount() : 0;
}

int CTabCtrl::InsertItem(int index, const std::wstring& text)
{
    ITabPeer* tab = TabPeer();
    if (!tab || index < 0)
        return -1;
    // An index past the end appends: with 3 tabs, 10 becomes 3.
    if (index > tab->GetItemCount())
        index = tab->GetItemCount();
    return tab->InsertItem(index, text);
}

bool CTabCtrl::DeleteItem(int index)
{
    ITabPeer* tab = TabPeer();
    return tab && index >= 0 && index < tab->GetItemCount() && tab->DeleteItem(index);
}

bool CTabCtrl::DeleteAllItems()
{
    ITabPeer* tab = TabPeer();
    if (!tab)
        return false;
    tab->DeleteAllItems();
    return true;
}

std::wstring CTabCtrl::GetItemText(int index) const
{
    ITabPeer* tab = TabPeer();
    return tab && index >= 0 && index < tab->GetItemCount() ? tab->GetItemText(index) : std::wstring();
}

bool CTabCtrl::SetItemText(int index, const std::wstring& text)
{
    ITabPeer* tab = TabPeer();
    return tab && index >= 0 && index < tab->GetItemCount() && tab->SetItemText(index, text);
}

int CTabCtrl::GetCurSel() const
{
    ITabPeer* tab = TabPeer();
    return tab ? tab->GetCurSel() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    ITabPeer* tab = TabPeer();
    // -1 leaves no tab selected.
    if (!tab || index < -1 || index >= tab->GetItemCount())
        return -1;
    return tab->SetCurSel(index);
}

bool CTabCtrl::GetItemRect(int index, CRect* rect) const
{
    ITabPeer* tab = TabPeer();
    if (!tab || index < 0 || index >= tab->GetItemCount())
        return false;
    *rect = tab->GetItemRect(index);
    return true;
}

bool CTabCtrl::UserSelect(int index)
{
    ITabPeer* tab = TabPeer();
    // A click on the tab already selected sends no notification.
    if (!tab || index < 0 || index >= tab->GetItemCount() || index == tab->GetCurSel())
        return false;
    // The parent's handler may destroy this control. The reference is tested first after the call,
    // before any member is touched.
    const CWndRef self = GetRef();
    NMHDR changing;
    changing.code = TCN_SELCHANGING;
    if (AfxSendNotify(*this, changing) != 0 || !self.Get() || !HasWindow())
        return false;
    // The peer is fetched anew, as the handler may have changed the window since the first lookup.
    TabPeer()->SetCurSel(index);
    NMHDR changed;
    changed.code = TCN_SELCHANGE;
    // Nothing may touch the object after this call, since this handler too could destroy it.
    AfxSendNotify(*this, changed);
    return true;
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    ITabPeer* tab = TabPeer();
    return tab ? tab->SetItemSize(size) : CSize();
}

void CTabCtrl::AdjustRect(bool larger, CRect* rect) const
{
    ITabPeer* tab = TabPeer();
    if (!tab || !rect)
        return;
    CRect client;
    GetClientRect(&client);
    CRect display = tab->GetDisplayRect();
    // With no page area to measure from, the caller's rectangle stays as it was.
    if (display.IsRectEmpty())
        return;
    // The margins between the control's own client and page areas are applied to the caller's
    // rectangle. With a client of 200 by 100 and a page area of (4, 24)-(196, 96), the margins are
    // 4 left, 24 top, 4 right and 4 bottom, so (0, 0)-(300, 200) shrinks to (4, 24)-(296, 196).
    // larger true does the reverse.
    const int top = display.top - client.top;
    const int left = display.left - client.left;
    const int right = client.right - display.right;
    const int bottom = client.bottom - display.bottom;
    if (larger)
        *rect = CRect(rect->left - left, rect->top - top, rect->right + right, rect->bottom + bottom);
    else
        *rect = CRect(rect->left + left, rect->top + top, rect->right - right, rect->bottom - bottom);
}

DWORD CTabCtrl::GetItemState(int index, DWORD mask) const
{
    // A tab whose state was never set has no entry and reads as 0.
    const auto found = m_itemStates.find(index);
    return found == m_itemStates.end() ? 0 : (found->second & mask);
}

bool CTabCtrl::SetItemState(int index, DWORD state, DWORD mask)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    DWORD& kept = m_itemStates[index];
    // Only bits in mask change: kept 1 with state 2 and mask 2 becomes 3.
    kept = (kept & ~mask) | (state & mask);
    Invalidate();
    return true;
}

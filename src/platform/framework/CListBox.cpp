/*
 * Adds the scroll position and multiple selection to the shared item list, working through the
 * same list peer and answering LB_ERR without one. Indices are checked against the peer's count
 * before they are passed on, and nothing about the selection is stored here.
 */
#include "platform/framework/CListBox.h"

#include "platform/framework/ControlPeers.h"

bool CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"ListBox", L"", style, rect, parent, id);
}

int CListBox::GetTopIndex() const
{
    IListPeer* list = ListPeer();
    return list ? list->GetTopIndex() : LB_ERR;
}

int CListBox::SetTopIndex(int index)
{
    IListPeer* list = ListPeer();
    if (!list || index < 0 || index >= list->GetCount())
        return LB_ERR;
    list->SetTopIndex(index);
    return 0;
}

int CListBox::GetSel(int index) const
{
    IListPeer* list = ListPeer();
    if (!list || index < 0 || index >= list->GetCount())
        return LB_ERR;
    return list->GetSel(index) ? 1 : 0;
}

int CListBox::SetSel(int index, bool select)
{
    IListPeer* list = ListPeer();
    // -1 passes the check because it stands for all items, which the loop below sets one by one.
    if (!list || index < -1 || index >= list->GetCount())
        return LB_ERR;
    if (index == -1) {
        for (int i = 0; i < list->GetCount(); ++i)
            list->SetSel(i, select);
    } else {
        list->SetSel(index, select);
    }
    return 0;
}

int CListBox::GetSelCount() const
{
    IListPeer* list = ListPeer();
    if (!list)
        return LB_ERR;
    // An empty list gives 0, which callers can tell from the LB_ERR of a missing peer.
    int count = 0;
    for (int i = 0; i < list->GetCount(); ++i)
        count += list->GetSel(i) ? 1 : 0;
    return count;
}

/*
 * Forwards the drop-down and edit field calls to the list peer, which does the work.
 */
#include "platform/framework/CComboBox.h"

#include "platform/framework/ControlPeers.h"

bool CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"ComboBox", L"", style, rect, parent, id);
}

void CComboBox::ShowDropDown(bool show)
{
    if (IListPeer* list = ListPeer())
        list->ShowDropDown(show);
}

bool CComboBox::GetDroppedState() const
{
    // Without a peer the list counts as closed.
    IListPeer* list = ListPeer();
    return list && list->GetDroppedState();
}

void CComboBox::SetEditSel(int start, int end)
{
    if (IListPeer* list = ListPeer())
        list->SetEditSel(start, end);
}

void CComboBox::GetEditSel(int& start, int& end) const
{
    // Set first, so the caller gets an empty selection at 0 when there is no peer.
    start = end = 0;
    if (IListPeer* list = ListPeer())
        list->GetEditSel(start, end);
}

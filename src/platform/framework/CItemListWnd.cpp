/*
 * Forwards item operations to the control's list peer, fetched anew on each call, and answers
 * LB_ERR or empty text while there is none. Items, data words and the selection live in the peer;
 * the place of a sorted insertion and the text search are worked out here on upper-cased copies of
 * the texts. FindString, FindStringExact and SelectString all rest on FindItem.
 */
#include "platform/framework/CItemListWnd.h"

#include "platform/base/TextUtil.h"
#include "platform/framework/ControlPeers.h"

std::wstring CItemListWnd::GetItemText(int index) const
{
    IListPeer* list = ListPeer();
    return list && index >= 0 && index < list->GetCount() ? list->GetItemText(index) : std::wstring();
}

int CItemListWnd::GetCount() const
{
    IListPeer* list = ListPeer();
    return list ? list->GetCount() : LB_ERR;
}

int CItemListWnd::AddString(const std::wstring& text)
{
    IListPeer* list = ListPeer();
    if (!list)
        return LB_ERR;
    // An unsorted list passes -1 on, which appends.
    int index = -1;
    if (IsSorted()) {
        const std::wstring key = qlm::ToUpper(text);
        const int count = list->GetCount();
        // The new text goes before the first greater item, or to the end when none is greater.
        // With "Apple" and "Pear" in the list, "fig" gets index 1 and "pear" index 2, after its
        // equal. The scan relies on the items already being in order.
        index = count;
        for (int i = 0; i < count; ++i) {
            if (key < qlm::ToUpper(list->GetItemText(i))) {
                index = i;
                break;
            }
        }
    }
    return list->InsertString(index, text);
}

int CItemListWnd::InsertString(int index, const std::wstring& text)
{
    IListPeer* list = ListPeer();
    // An index equal to the count is valid here, unlike in the reading methods: it inserts after
    // the last item.
    if (!list || index < -1 || index > list->GetCount())
        return LB_ERR;
    return list->InsertString(index, text);
}

int CItemListWnd::DeleteString(int index)
{
    IListPeer* list = ListPeer();
    return list ? list->DeleteString(index) : LB_ERR;
}

void CItemListWnd::ResetContent()
{
    if (IListPeer* list = ListPeer())
        list->ResetContent();
}

DWORD_PTR CItemListWnd::GetItemData(int index) const
{
    IListPeer* list = ListPeer();
    if (!list || index < 0 || index >= list->GetCount())
        return static_cast<DWORD_PTR>(LB_ERR);
    // A stored data word of -1 looks the same to the caller as the LB_ERR given for a bad index.
    return list->GetItemData(index);
}

int CItemListWnd::SetItemData(int index, DWORD_PTR data)
{
    IListPeer* list = ListPeer();
    return list && list->SetItemData(index, data) ? 0 : LB_ERR;
}

int CItemListWnd::GetCurSel() const
{
    IListPeer* list = ListPeer();
    return list ? list->GetCurSel() : LB_ERR;
}

int CItemListWnd::SetCurSel(int index)
{
    IListPeer* list = ListPeer();
    return list ? list->SetCurSel(index) : LB_ERR;
}

int CItemListWnd::FindItem(int startAfter, const std::wstring& text, bool exact) const
{
    IListPeer* list = ListPeer();
    if (!list)
        return LB_ERR;
    const int count = list->GetCount();
    if (count <= 0)
        return LB_ERR;
    // For the last item this equals count, and the modulo below brings it back to 0. With 5 items
    // and startAfter 3 the order is 4, 0, 1, 2, 3, so the starting item itself is tried last.
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    const std::wstring key = qlm::ToUpper(text);
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const std::wstring item = qlm::ToUpper(list->GetItemText(i));
        // The prefix form compares only the first key.size() characters; an item shorter than the
        // key fails, and an empty key matches the first item tried.
        if (exact ? item == key : item.compare(0, key.size(), key) == 0)
            return i;
    }
    return LB_ERR;
}

int CItemListWnd::FindString(int startAfter, const std::wstring& text) const
{
    return FindItem(startAfter, text, false);
}

int CItemListWnd::FindStringExact(int startAfter, const std::wstring& text) const
{
    return FindItem(startAfter, text, true);
}

int CItemListWnd::SelectString(int startAfter, const std::wstring& text)
{
    const int index = FindString(startAfter, text);
    if (index == LB_ERR)
        return LB_ERR;
    return SetCurSel(index);
}

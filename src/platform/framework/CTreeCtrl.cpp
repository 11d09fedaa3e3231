/*
 * Forwards the tree operations to the peer, which holds the items; the class itself keeps only the
 * image list pointer. Without a peer, queries answer null, zero or empty and changes report
 * failure. SelectItem and UserSelect meet in ChangeSelection, and the user's opening and closing
 * goes through UserExpand. Both send one notification that can refuse the change and another after
 * it, and both check in between that the control still exists. The mouse handlers turn a point
 * into an item with HitTest and then use these two paths.
 */
#include "platform/framework/CTreeCtrl.h"

#include "platform/framework/ControlNotify.h"

bool CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"SysTreeView32", L"", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const std::wstring& text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(text, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after)
{
    ITreePeer* tree = TreePeer();
    // A null parent means the top level, the same as TVI_ROOT.
    return tree ? tree->InsertItem(text, image, selectedImage, parent ? parent : TVI_ROOT, after) : nullptr;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    ITreePeer* tree = TreePeer();
    if (!tree || !item)
        return false;
    // TVI_ROOT stands for the whole tree, which is how DeleteAllItems gets its work done; this
    // succeeds on an empty tree too.
    if (item == TVI_ROOT) {
        tree->DeleteAllItems();
        return true;
    }
    return tree->DeleteItem(item);
}

bool CTreeCtrl::DeleteAllItems()
{
    return DeleteItem(TVI_ROOT);
}

unsigned CTreeCtrl::GetCount() const
{
    ITreePeer* tree = TreePeer();
    return tree ? tree->GetCount() : 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    ITreePeer* tree = TreePeer();
    return tree ? tree->GetRootItem() : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    return tree && item ? tree->GetParentItem(item) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    if (!tree)
        return nullptr;
    // Null and TVI_ROOT both mean the level above the top items, so the answer is the first top
    // item. ItemHasChildren(nullptr) is therefore true for a tree that is not empty.
    return item && item != TVI_ROOT ? tree->GetChildItem(item) : tree->GetRootItem();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    return tree && item ? tree->GetNextSiblingItem(item) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    return tree && item ? tree->GetPrevSiblingItem(item) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    // TVGN_ROOT and TVGN_CARET ignore item; an unknown code gives null, just like the end of a
    // chain.
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(item);
    case TVGN_PARENT:
        return GetParentItem(item);
    case TVGN_CHILD:
        return GetChildItem(item);
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    ITreePeer* tree = TreePeer();
    return tree ? tree->GetSelectedItem() : nullptr;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    return ChangeSelection(item, TVC_UNKNOWN);
}

bool CTreeCtrl::UserSelect(HTREEITEM item, UINT action)
{
    return ChangeSelection(item, action);
}

bool CTreeCtrl::ChangeSelection(HTREEITEM item, UINT action)
{
    ITreePeer* tree = TreePeer();
    if (!tree)
        return false;
    const HTREEITEM old = tree->GetSelectedItem();
    // Selecting the selected item again succeeds without a notification, so the parent hears of
    // real changes only. A null item is not refused: it goes on as itemNew and to the peer.
    if (old == item)
        return true;
    // The parent's handler may destroy the window or delete this object, so the reference is taken
    // before the first notification. Afterwards self.Get() has to be tested before HasWindow(),
    // which already uses this object.
    const CWndRef self = GetRef();
    NMTREEVIEW change;
    change.hdr.code = TVN_SELCHANGING;
    change.action = action;
    change.itemOld = old;
    change.itemNew = item;
    if (AfxSendNotify(*this, change.hdr) != 0 || !self.Get() || !HasWindow())
        return false;
    // The peer is fetched again instead of using tree, which was read before the handler ran. When
    // the peer refuses, no TVN_SELCHANGED goes out.
    if (!TreePeer()->SelectItem(item))
        return false;
    // The same structure is sent again with only the code changed, so the parent sees the same old
    // item, new item and action both times.
    change.hdr.code = TVN_SELCHANGED;
    AfxSendNotify(*this, change.hdr);
    return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    ITreePeer* tree = TreePeer();
    return tree && item && tree->Expand(item, code);
}

bool CTreeCtrl::UserExpand(HTREEITEM item, UINT code)
{
    ITreePeer* tree = TreePeer();
    // An item without children has nothing to open or close, so the parent is not asked and the
    // result is false.
    if (!tree || !item || !tree->GetChildItem(item))
        return false;
    // Guards against a handler that destroys the control, in the same way as in ChangeSelection.
    const CWndRef self = GetRef();
    NMTREEVIEW change;
    change.hdr.code = TVN_ITEMEXPANDING;
    change.action = code;
    change.itemNew = item;
    if (AfxSendNotify(*this, change.hdr) != 0 || !self.Get() || !HasWindow())
        return false;
    TreePeer()->Expand(item, code);
    change.hdr.code = TVN_ITEMEXPANDED;
    AfxSendNotify(*this, change.hdr);
    return true;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    ITreePeer* tree = TreePeer();
    // Zero can mean that none of the mask's bits are set or that there is no item or peer.
    return tree && item ? tree->GetItemState(item, mask) : 0;
}

bool CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    ITreePeer* tree = TreePeer();
    if (!tree || !item)
        return false;
    tree->SetItemState(item, state, mask);
    return true;
}

std::wstring CTreeCtrl::GetItemText(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    return tree && item ? tree->GetItemText(item) : std::wstring();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::wstring& text)
{
    ITreePeer* tree = TreePeer();
    return tree && item && tree->SetItemText(item, text);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    ITreePeer* tree = TreePeer();
    return tree && item ? tree->GetItemData(item) : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    ITreePeer* tree = TreePeer();
    return tree && item && tree->SetItemData(item, data);
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    ITreePeer* tree = TreePeer();
    return tree && item && tree->GetItemImage(item, image, selectedImage);
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    ITreePeer* tree = TreePeer();
    return tree && item && tree->SetItemImage(item, image, selectedImage);
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    ITreePeer* tree = TreePeer();
    if (!tree || !item)
        return false;
    tree->EnsureVisible(item);
    return true;
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect) const
{
    ITreePeer* tree = TreePeer();
    if (!tree || !item)
        return false;
    *rect = tree->GetItemRect(item);
    return true;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point) const
{
    ITreePeer* tree = TreePeer();
    return tree ? tree->HitTest(point) : nullptr;
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const
{
    ITreePeer* tree = TreePeer();
    if (!tree || !item || !rect)
        return false;
    *rect = textOnly ? tree->GetItemTextRect(item) : tree->GetItemRect(item);
    // An empty rectangle counts as failure, but *rect has been overwritten by then.
    return !rect->IsRectEmpty();
}

int CTreeCtrl::GetIndent() const
{
    ITreePeer* tree = TreePeer();
    return tree ? tree->GetIndent() : 0;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    // A top item has no parent that could be collapsed, so the first one is always the start of
    // the walk.
    return GetRootItem();
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // Goes down before going sideways: with A expanded over A1 and A2, followed by B, the order is
    // A, A1, A2, B. Children of a collapsed item are passed over.
    if (HTREEITEM child = GetChildItem(item); child && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
        return child;
    // Climbs until some level has a next sibling: from A2, which has none, to A and then to B. The
    // parents' expanded state is not checked, so item itself must be a shown one.
    for (HTREEITEM at = item; at; at = GetParentItem(at))
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    return nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images)
{
    // The previous list is handed back so that its owner can dispose of it.
    CImageList* old = m_pImages;
    m_pImages = images;
    if (HasWindow())
        Invalidate();
    return old;
}

void CTreeCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A click that hits no item leaves the selection as it is.
    if (HTREEITEM item = HitTest(point))
        UserSelect(item, TVC_BYMOUSE);
}

void CTreeCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    HTREEITEM item = HitTest(point);
    if (!item)
        return;
    UserSelect(item, TVC_BYMOUSE);
    // The present state picks the opposite action, so a second double click undoes the first
    // unless the parent refuses. Items without children are left alone.
    if (ItemHasChildren(item))
        UserExpand(item, (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND);
}

#pragma once
// A tree of text items, each with a data word and image numbers.
// SelectItem and the user's clicks ask the parent first (TVN_SELCHANGING; a
// non-zero result keeps the selection) and then tell it (TVN_SELCHANGED);
// the user's expanding and collapsing does the same with
// TVN_ITEMEXPANDING and TVN_ITEMEXPANDED. Expand itself does not notify.

#include "platform/framework/ControlPeers.h"
#include "platform/framework/CWnd.h"

// GetNextItem codes.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_CARET = 0x0009;
// How a selection changed (NMTREEVIEW::action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

class CImageList;

class CTreeCtrl : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const std::wstring& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    unsigned GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    bool ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }

    HTREEITEM GetSelectedItem() const;
    bool SelectItem(HTREEITEM item);
    bool Expand(HTREEITEM item, UINT code);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    bool SetItemState(HTREEITEM item, UINT state, UINT mask);
    std::wstring GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::wstring& text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, DWORD_PTR data);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    bool EnsureVisible(HTREEITEM item);
    bool GetItemRect(HTREEITEM item, CRect* rect) const;
    // textOnly: the rectangle of the item's text alone.
    bool GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const;
    int GetIndent() const;
    // The items shown with all their parents expanded, top to bottom.
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    // The pictures of the items (TVSIL_NORMAL); the tree does not own them.
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return m_pImages; }
    // A tree that paints its items itself (OnPaint) and takes its own
    // clicks; the host then leaves both to it.
    virtual bool PaintsItself() const { return false; }
    HTREEITEM HitTest(CPoint point) const;

    // The user selected an item (action TVC_BYMOUSE or TVC_BYKEYBOARD).
    bool UserSelect(HTREEITEM item, UINT action);
    // The user opened or closed an item (TVE_EXPAND or TVE_COLLAPSE).
    bool UserExpand(HTREEITEM item, UINT code);

protected:
    // The default clicks: a click selects the item under the mouse, a
    // double click also opens or closes it.
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    bool ChangeSelection(HTREEITEM item, UINT action);

    CImageList* m_pImages = nullptr;
};

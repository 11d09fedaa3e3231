#pragma once
// The kind-specific operations of control peers. A control's peer implements
// the interface of its kind besides CWndPeer; the framework's control
// classes (CButton, CEdit, CListBox, ...) call them.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>

// Push buttons, check boxes, radio buttons, group boxes.
class IButtonPeer {
public:
    virtual ~IButtonPeer() = default;
    virtual int GetCheck() const = 0; // BST_
    virtual void SetCheck(int check) = 0;
};

class IEditPeer {
public:
    virtual ~IEditPeer() = default;
    // Character positions; end -1 means the end of the text.
    virtual void SetSel(int start, int end) = 0;
    virtual void GetSel(int& start, int& end) const = 0;
    virtual void ReplaceSel(const std::wstring& text) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetLimitText(int maxChars) = 0; // 0: no limit
    // The colour of the text, as the parent chose it (WM_CTLCOLOREDIT).
    virtual void SetTextColour(COLORREF colour) { (void)colour; }
    // The colour behind the text; CLR_INVALID gives the desktop's own back.
    virtual void SetBackColour(COLORREF colour) { (void)colour; }
};

// The item list of list boxes and combo boxes. Indexes are 0-based; -1
// (LB_ERR) reports an error or no selection.
class IListPeer {
public:
    virtual ~IListPeer() = default;
    virtual int GetCount() const = 0;
    // index -1 appends; returns the new item's index.
    virtual int InsertString(int index, const std::wstring& text) = 0;
    virtual int DeleteString(int index) = 0; // returns the count left, or -1
    virtual void ResetContent() = 0;
    virtual std::wstring GetItemText(int index) const = 0;
    virtual DWORD_PTR GetItemData(int index) const = 0;
    virtual bool SetItemData(int index, DWORD_PTR data) = 0;
    virtual int GetCurSel() const = 0;
    virtual int SetCurSel(int index) = 0; // -1 clears; returns index or -1
    virtual int GetTopIndex() const = 0;
    virtual void SetTopIndex(int index) = 0;
    // Multiple-selection list boxes.
    virtual bool GetSel(int index) const = 0;
    virtual void SetSel(int index, bool selected) = 0;
    // Combo boxes.
    virtual void ShowDropDown(bool show) = 0;
    virtual bool GetDroppedState() const = 0;
    // The selected characters of a combo box's edit field (end -1: to the
    // end of the text); lists without an edit field ignore them.
    virtual void SetEditSel(int start, int end) { (void)start, (void)end; }
    virtual void GetEditSel(int& start, int& end) const { start = end = 0; }
};

// Scroll bars, spin buttons and progress bars.
class IRangePeer {
public:
    virtual ~IRangePeer() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void GetRange(int& minimum, int& maximum) const = 0;
    virtual void SetPos(int pos) = 0;
    virtual int GetPos() const = 0;
    // Scroll bars: the page size (the thumb's proportion).
    virtual void SetPage(int page) = 0;
    virtual int GetPage() const = 0;
};

class ITabPeer {
public:
    virtual ~ITabPeer() = default;
    virtual int GetItemCount() const = 0;
    virtual int InsertItem(int index, const std::wstring& text) = 0; // returns the index or -1
    virtual bool DeleteItem(int index) = 0;
    virtual void DeleteAllItems() = 0;
    virtual std::wstring GetItemText(int index) const = 0;
    virtual bool SetItemText(int index, const std::wstring& text) = 0;
    virtual int GetCurSel() const = 0;
    virtual int SetCurSel(int index) = 0; // returns the previous selection or -1
    virtual CRect GetItemRect(int index) const = 0;
    // Every tab takes this size (a zero part keeps the tab's own); answers
    // the size before. By default tabs keep their size.
    virtual CSize SetItemSize(CSize size)
    {
        (void)size;
        return CSize();
    }
    // The page area below the tabs, in client coordinates.
    virtual CRect GetDisplayRect() const { return CRect(); }
};

// Tree items are handles that stay valid until the item is deleted.
using HTREEITEM = struct CTreeItemHandle*;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

// Expand codes.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
// Item states.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;

class ITreePeer {
public:
    virtual ~ITreePeer() = default;
    // parent TVI_ROOT for a top-level item; after an item, TVI_FIRST,
    // TVI_LAST or TVI_SORT. Returns null on failure.
    virtual HTREEITEM InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent,
                                 HTREEITEM after) = 0;
    virtual bool DeleteItem(HTREEITEM item) = 0;
    virtual void DeleteAllItems() = 0;
    virtual unsigned GetCount() const = 0;
    virtual HTREEITEM GetRootItem() const = 0;
    virtual HTREEITEM GetParentItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetChildItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetNextSiblingItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetPrevSiblingItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetSelectedItem() const = 0;
    virtual bool SelectItem(HTREEITEM item) = 0; // null clears the selection
    virtual bool Expand(HTREEITEM item, UINT code) = 0;
    virtual UINT GetItemState(HTREEITEM item, UINT mask) const = 0;
    virtual void SetItemState(HTREEITEM item, UINT state, UINT mask) = 0;
    virtual std::wstring GetItemText(HTREEITEM item) const = 0;
    virtual bool SetItemText(HTREEITEM item, const std::wstring& text) = 0;
    virtual DWORD_PTR GetItemData(HTREEITEM item) const = 0;
    virtual bool SetItemData(HTREEITEM item, DWORD_PTR data) = 0;
    virtual bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const = 0;
    virtual bool SetItemImage(HTREEITEM item, int image, int selectedImage) = 0;
    virtual void EnsureVisible(HTREEITEM item) = 0;
    virtual CRect GetItemRect(HTREEITEM item) const = 0;
    // The item at a point of the client area, or null.
    virtual HTREEITEM HitTest(CPoint point) const = 0;
    // The rectangle of the item's text alone; by default the item's.
    virtual CRect GetItemTextRect(HTREEITEM item) const { return GetItemRect(item); }
    // How far each level is indented, in pixels.
    virtual int GetIndent() const { return 19; }
};

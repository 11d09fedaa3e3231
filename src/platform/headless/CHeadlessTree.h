#pragma once
// A headless tree: items with text, data, images and state. Visible items
// (those whose parents are all expanded) are rows of 16 pixels, from the
// top, in display order; an item's text starts 38 pixels right of its
// level's indent (19 pixels a level) and is 6 pixels a character wide.

#include "platform/framework/ControlPeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <memory>
#include <vector>

class CHeadlessTree : public CHeadlessWindow, public ITreePeer {
public:
    CHeadlessTree(CHeadlessHost& host, CWnd& wnd, const CRect& rect);
    ~CHeadlessTree() override;

    ITreePeer* Tree() override { return this; }
    HTREEITEM InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent,
                         HTREEITEM after) override;
    bool DeleteItem(HTREEITEM item) override;
    void DeleteAllItems() override;
    unsigned GetCount() const override;
    HTREEITEM GetRootItem() const override;
    HTREEITEM GetParentItem(HTREEITEM item) const override;
    HTREEITEM GetChildItem(HTREEITEM item) const override;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const override;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const override;
    HTREEITEM GetSelectedItem() const override;
    bool SelectItem(HTREEITEM item) override;
    bool Expand(HTREEITEM item, UINT code) override;
    UINT GetItemState(HTREEITEM item, UINT mask) const override;
    void SetItemState(HTREEITEM item, UINT state, UINT mask) override;
    std::wstring GetItemText(HTREEITEM item) const override;
    bool SetItemText(HTREEITEM item, const std::wstring& text) override;
    DWORD_PTR GetItemData(HTREEITEM item) const override;
    bool SetItemData(HTREEITEM item, DWORD_PTR data) override;
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const override;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage) override;
    void EnsureVisible(HTREEITEM item) override;
    CRect GetItemRect(HTREEITEM item) const override;
    HTREEITEM HitTest(CPoint point) const override;
    CRect GetItemTextRect(HTREEITEM item) const override;

private:
    struct Node;
    using NodeList = std::vector<std::unique_ptr<Node>>;

    Node* Find(HTREEITEM item) const;
    NodeList& ChildrenOf(Node* parent);
    const NodeList& ChildrenOf(const Node* parent) const;
    void VisibleRows(const NodeList& nodes, std::vector<const Node*>& rows) const;
    bool Contains(const Node* node, const Node* wanted) const;

    NodeList m_roots;
    Node* m_pSelected = nullptr;
};

#pragma once
// A tree on wx (wxTreeCtrl under a hidden root, so that there can be several
// top-level items). The user's selections and expansions go through
// CTreeCtrl::UserSelect and UserExpand, which ask the parent first; the
// program's changes do not notify, except SelectItem (as CTreeCtrl does).

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

#include "platform/wx/CWxWindowSurface.h"

#include <wx/treebase.h>

#include <memory>

class wxTreeCtrl;

class CWxTreePeer : public CWxWindowPeer, public ITreePeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId, DWORD style);
    CWxTreePeer(CWxHost& host, CWnd& wnd, wxWindow* window);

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
    int GetIndent() const override;
    // The back buffer of a tree the program paints (null for others).
    CWindowSurface* GetSurface() override;

private:
    static HTREEITEM Handle(const wxTreeItemId& id);
    bool PaintedByProgram() const;
    void PaintByProgram();
    wxTreeItemId Id(HTREEITEM item) const;
    template <class F>
    auto Quietly(F change)
    {
        const bool was = m_bQuiet;
        m_bQuiet = true;
        auto result = change();
        m_bQuiet = was;
        return result;
    }

    wxTreeCtrl* m_pTree;
    wxTreeItemId m_root;
    std::unique_ptr<CWxWindowSurface> m_pOwnerSurface;
    bool m_bQuiet = false;
};

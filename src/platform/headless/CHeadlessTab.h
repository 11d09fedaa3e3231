#pragma once
// A headless tab strip: tab texts and the selection. Tabs are laid out in
// one row, each 80 by 20 pixels unless given a size; the page area lies
// below them.

#include "platform/framework/ControlPeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <vector>

class CHeadlessTab : public CHeadlessWindow, public ITabPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    ITabPeer* Tab() override { return this; }
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    int InsertItem(int index, const std::wstring& text) override;
    bool DeleteItem(int index) override;
    void DeleteAllItems() override;
    std::wstring GetItemText(int index) const override;
    bool SetItemText(int index, const std::wstring& text) override;
    int GetCurSel() const override { return m_nCurSel; }
    int SetCurSel(int index) override;
    CRect GetItemRect(int index) const override;
    CSize SetItemSize(CSize size) override;
    CRect GetDisplayRect() const override;

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }

    std::vector<std::wstring> m_items;
    int m_nCurSel = -1;
    CSize m_itemSize{80, 20};
};

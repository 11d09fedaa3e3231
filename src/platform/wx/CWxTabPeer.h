#pragma once
// A tab strip on wx: a wxNotebook whose pages are empty (the program places
// its own windows under the tabs). A click on a tab goes through
// CTabCtrl::UserSelect, which asks the parent first. A strip may have no
// tab selected (SetCurSel(-1)) though the notebook always shows one page:
// that page's tab is then drawn as an unchosen one, and a click on it
// selects it.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

class wxNotebook;

class CWxTabPeer : public CWxWindowPeer, public ITabPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId, DWORD style);
    CWxTabPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    ITabPeer* Tab() override { return this; }
    int GetItemCount() const override;
    int InsertItem(int index, const std::wstring& text) override;
    bool DeleteItem(int index) override;
    void DeleteAllItems() override;
    std::wstring GetItemText(int index) const override;
    bool SetItemText(int index, const std::wstring& text) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    CRect GetItemRect(int index) const override;

private:
    // The program's selection, and whether the strip marks its current tab.
    void Choose(int index);

    wxNotebook* m_pBook;
    bool m_bQuiet = false;
    // The selection as the program set it; -1 for none.
    int m_nSelected = -1;
};

#pragma once
// The item lists of list boxes (wxListBox) and combo boxes (wxChoice for a
// drop-down list, wxComboBox with an edit field). The program's changes do
// not notify; the user's do (LBN_SELCHANGE with LBS_NOTIFY, CBN_SELCHANGE,
// CBN_EDITCHANGE). A combo box keeps its own height: the template's height
// includes the drop-down.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

#include <vector>

class wxChoice;
class wxComboBox;
class wxItemContainer;
class wxListBox;

class CWxListPeer : public CWxWindowPeer, public IListPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId, bool comboBox, DWORD style);
    CWxListPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    IListPeer* List() override { return this; }
    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void SetRect(const CRect& rect) override;

    int GetCount() const override;
    int InsertString(int index, const std::wstring& text) override;
    int DeleteString(int index) override;
    void ResetContent() override;
    std::wstring GetItemText(int index) const override;
    DWORD_PTR GetItemData(int index) const override;
    bool SetItemData(int index, DWORD_PTR data) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int GetTopIndex() const override { return 0; }
    void SetTopIndex(int index) override;
    bool GetSel(int index) const override;
    void SetSel(int index, bool selected) override;
    void ShowDropDown(bool show) override;
    bool GetDroppedState() const override { return m_bDropped; }
    void SetEditSel(int start, int end) override;
    void GetEditSel(int& start, int& end) const override;

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    // Runs a change of the program without the notifications wx sends.
    template <class F>
    void Quietly(F change)
    {
        const bool was = m_bQuiet;
        m_bQuiet = true;
        change();
        m_bQuiet = was;
    }

    wxItemContainer* m_pItems = nullptr;
    wxListBox* m_pList = nullptr;
    wxChoice* m_pChoice = nullptr;
    wxComboBox* m_pCombo = nullptr;
    std::vector<DWORD_PTR> m_data;
    bool m_bQuiet = false;
    bool m_bDropped = false;
};

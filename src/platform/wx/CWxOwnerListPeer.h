#pragma once
// The item lists of owner-drawn list boxes (LBS_OWNERDRAWFIXED,
// LBS_OWNERDRAWVARIABLE: a virtual list box) and combo boxes
// (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE: the toolkit's owner-drawn
// combo box, read-only). The program draws and sizes every item through
// its parent's WM_DRAWITEM and WM_MEASUREITEM; a fixed-height list asks
// once. Notifications as CWxListPeer sends them.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

#include <string>
#include <vector>

class wxDC;
class wxRect;

class CWxOwnerListPeer : public CWxWindowPeer, public IListPeer {
public:
    // Whether a list box or combo box of that style is owner-drawn.
    static bool IsOwnerDrawn(bool comboBox, DWORD style);
    static wxWindow* Make(wxWindow* parent, int wxId, bool comboBox, DWORD style);
    CWxOwnerListPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool comboBox, DWORD style);

    IListPeer* List() override { return this; }
    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void SetRect(const CRect& rect) override;

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    int InsertString(int index, const std::wstring& text) override;
    int DeleteString(int index) override;
    void ResetContent() override;
    std::wstring GetItemText(int index) const override;
    DWORD_PTR GetItemData(int index) const override;
    bool SetItemData(int index, DWORD_PTR data) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int GetTopIndex() const override;
    void SetTopIndex(int index) override;
    bool GetSel(int index) const override;
    void SetSel(int index, bool selected) override;
    void ShowDropDown(bool show) override;
    bool GetDroppedState() const override { return m_bDropped; }

    // For the widgets: one item drawn or measured by the program.
    void DrawItem(wxDC& dc, const wxRect& rect, int item, bool selected, bool comboFace);
    int MeasureItem(int item);

private:
    struct Item {
        std::wstring text;
        DWORD_PTR data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void Refresh();

    bool m_bComboBox;
    bool m_bFixed;
    std::vector<Item> m_items;
    int m_nFixedHeight = 0;
    bool m_bQuiet = false;
    bool m_bDropped = false;
};

/*
 * Implements the list peer for both kinds of control, with one flag to tell them apart. The items
 * hold text, data and a selection mark, while the current index is kept beside them and must be
 * adjusted whenever items move.
 */
#pragma once
// The item list of a headless list box or combo box. A combo box's window
// text is its edit field; a drop-down list's is the selected item's text.

#include "platform/framework/ControlPeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <vector>

class CHeadlessList : public CHeadlessWindow, public IListPeer {
public:
    // The text is used for a combo box only; a list box starts with an empty one.
    CHeadlessList(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text, bool comboBox);

    IListPeer* List() override { return this; }
    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;

    int GetCount() const override { return static_cast<int>(m_items.size()); }
    int InsertString(int index, const std::wstring& text) override;
    int DeleteString(int index) override;
    void ResetContent() override;
    std::wstring GetItemText(int index) const override;
    DWORD_PTR GetItemData(int index) const override;
    bool SetItemData(int index, DWORD_PTR data) override;
    int GetCurSel() const override { return m_nCurSel; }
    int SetCurSel(int index) override;
    int GetTopIndex() const override { return m_nTopIndex; }
    void SetTopIndex(int index) override { m_nTopIndex = index; }
    bool GetSel(int index) const override;
    void SetSel(int index, bool selected) override;
    // A list box never counts as dropped, whatever is asked.
    void ShowDropDown(bool show) override { m_bDropped = show && m_bComboBox; }
    bool GetDroppedState() const override { return m_bDropped; }
    void SetEditSel(int start, int end) override;
    void GetEditSel(int& start, int& end) const override;

private:
    struct Item {
        std::wstring text;
        DWORD_PTR data = 0;
        // Read only for lists with a multiple-selection style; SetCurSel does not touch it.
        bool selected = false;
    };
    // Guards item access by index; -1, meaning no selection, is not valid.
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    bool IsDropDownList() const;

    bool m_bComboBox;
    std::vector<Item> m_items;
    int m_nCurSel = -1;
    int m_nTopIndex = 0;
    bool m_bDropped = false;
    // Character positions in the edit field, limited to the text's length when set and again when
    // read.
    int m_nEditSelStart = 0;
    int m_nEditSelEnd = 0;
};

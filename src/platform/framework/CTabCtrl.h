#pragma once
// A tab strip. A click on a tab asks the parent first (TCN_SELCHANGING; a
// non-zero result keeps the current tab), then selects it and sends
// TCN_SELCHANGE. SetCurSel selects without notifying.

#include "platform/framework/CWnd.h"

#include <map>

// Tab item states.
constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;

class CTabCtrl : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    int InsertItem(int index, const std::wstring& text); // returns the index or -1
    bool DeleteItem(int index);
    bool DeleteAllItems();
    std::wstring GetItemText(int index) const;
    bool SetItemText(int index, const std::wstring& text);
    int GetCurSel() const;
    int SetCurSel(int index); // returns the previous selection or -1
    bool GetItemRect(int index, CRect* rect) const;
    // Every tab gets this size; answers the size before (as width, height).
    CSize SetItemSize(CSize size);
    // larger false: the window rectangle becomes the page area under the
    // tabs; true: the page area becomes the window rectangle around it.
    void AdjustRect(bool larger, CRect* rect) const;
    DWORD GetItemState(int index, DWORD mask) const;
    bool SetItemState(int index, DWORD state, DWORD mask);

    // The user clicked tab index; returns whether it became the selection.
    bool UserSelect(int index);

private:
    std::map<int, DWORD> m_itemStates;
};

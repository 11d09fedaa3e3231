#pragma once
// A tab strip. A click on a tab asks the parent first (TCN_SELCHANGING; a
// non-zero result keeps the current tab), then selects it and sends
// TCN_SELCHANGE. SetCurSel selects without notifying.

#include "platform/framework/CWnd.h"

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

    // The user clicked tab index; returns whether it became the selection.
    bool UserSelect(int index);
};

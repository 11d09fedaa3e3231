#pragma once
// A combo box: a drop-down list, with an edit field unless it is a
// CBS_DROPDOWNLIST. Its window text is the edit field (or the selected item).

#include "platform/framework/CItemListWnd.h"

class CComboBox : public CItemListWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    std::wstring GetLBText(int index) const { return GetItemText(index); }
    int GetLBTextLen(int index) const { return static_cast<int>(GetItemText(index).size()); }
    void ShowDropDown(bool show = true);
    bool GetDroppedState() const;
    // The selection in the edit field, in characters; end -1 selects to the
    // end of the text.
    void SetEditSel(int start, int end);
    void GetEditSel(int& start, int& end) const;

protected:
    bool IsSorted() const override { return (GetStyle() & CBS_SORT) != 0; }
};

/*
 * Builds a list box on the shared item list, which does the text work, and supplies the sort test
 * that AddString asks for.
 */
#pragma once
// A list box.

#include "platform/framework/CItemListWnd.h"

class CListBox : public CItemListWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    std::wstring GetText(int index) const { return GetItemText(index); }
    // Gives 0 both for an empty item and for a bad index.
    int GetTextLen(int index) const { return static_cast<int>(GetItemText(index).size()); }
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // Multiple-selection list boxes.
    int GetSel(int index) const;
    int SetSel(int index, bool select = true);
    int GetSelCount() const;

protected:
    // Read from the style at each call; items already in the list are not reordered.
    bool IsSorted() const override { return (GetStyle() & LBS_SORT) != 0; }
};

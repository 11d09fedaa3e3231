#pragma once
// What list boxes and combo boxes share: a list of text items, each with a
// data word, and one selected item.

#include "platform/framework/CWnd.h"

class CItemListWnd : public CWnd {
public:
    int GetCount() const;
    // The text of item index; empty for a bad index.
    std::wstring GetItemText(int index) const;
    // Appends, or inserts in order when the control sorts (LBS_SORT,
    // CBS_SORT); returns the new index, or -1.
    int AddString(const std::wstring& text);
    int InsertString(int index, const std::wstring& text); // -1 appends
    int DeleteString(int index);                           // the count left, or -1
    void ResetContent();
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data); // -1 on a bad index
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetCurSel() const;
    int SetCurSel(int index);
    // The first item after startAfter (-1: from the start, wrapping round)
    // that begins with text, or equals it for the exact form, regardless of
    // letter case; -1 when none.
    int FindString(int startAfter, const std::wstring& text) const;
    int FindStringExact(int startAfter, const std::wstring& text) const;
    // Selects FindString's item; returns its index or -1.
    int SelectString(int startAfter, const std::wstring& text);

protected:
    virtual bool IsSorted() const = 0;

private:
    int FindItem(int startAfter, const std::wstring& text, bool exact) const;
};

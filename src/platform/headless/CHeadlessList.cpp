/*
 * Keeps the items, selection and edit text of list boxes and combo boxes in memory. Drop-down
 * lists take their text from the selected item, while other combo boxes store it separately, so
 * selecting or clearing items must also update that stored text. Inserting and deleting shift the
 * selection so that it stays on the same item.
 */
#include "platform/headless/CHeadlessList.h"

#include "platform/framework/CWnd.h"

#include <algorithm>

CHeadlessList::CHeadlessList(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text,
                             bool comboBox)
    : CHeadlessWindow(host, wnd, rect, comboBox ? text : std::wstring()), m_bComboBox(comboBox)
{
}

bool CHeadlessList::IsDropDownList() const
{
    // The low two style bits form one value rather than separate flags, so they are compared as a
    // whole.
    return m_bComboBox && (Wnd().GetStyle() & 0x3) == CBS_DROPDOWNLIST;
}

// A list box ignores this. A drop-down list selects the first item with exactly this text and
// keeps its selection when none matches.
void CHeadlessList::SetText(const std::wstring& text)
{
    if (!m_bComboBox)
        return;
    if (IsDropDownList()) {
        for (int i = 0; i < GetCount(); ++i)
            if (m_items[static_cast<std::size_t>(i)].text == text) {
                SetCurSel(i);
                return;
            }
        return;
    }
    StoreText(text);
}

std::wstring CHeadlessList::GetText() const
{
    if (IsDropDownList())
        return Valid(m_nCurSel) ? m_items[static_cast<std::size_t>(m_nCurSel)].text : std::wstring();
    return CHeadlessWindow::GetText();
}

int CHeadlessList::InsertString(int index, const std::wstring& text)
{
    // An index out of range, such as -1, appends.
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_items.insert(m_items.begin() + index, Item{text, 0, false});
    // With item 2 selected, inserting at 1 or 2 moves the selection to 3; inserting at 3 leaves
    // it. No selection (-1) stays so.
    if (m_nCurSel >= index)
        ++m_nCurSel;
    return index;
}

// Returns the number of items left, or -1 for a bad index. Deleting the selected item clears the
// selection.
int CHeadlessList::DeleteString(int index)
{
    if (!Valid(index))
        return -1;
    m_items.erase(m_items.begin() + index);
    if (m_nCurSel == index)
        m_nCurSel = -1;
    else if (m_nCurSel > index)
        --m_nCurSel;
    return GetCount();
}

void CHeadlessList::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    m_nTopIndex = 0;
    if (m_bComboBox && !IsDropDownList())
        StoreText(L"");
}

std::wstring CHeadlessList::GetItemText(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].text : std::wstring();
}

DWORD_PTR CHeadlessList::GetItemData(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].data : 0;
}

bool CHeadlessList::SetItemData(int index, DWORD_PTR data)
{
    if (!Valid(index))
        return false;
    m_items[static_cast<std::size_t>(index)].data = data;
    return true;
}

// An invalid index clears the selection, and with it the edit text of an editable combo box.
int CHeadlessList::SetCurSel(int index)
{
    if (!Valid(index)) {
        m_nCurSel = -1;
        if (m_bComboBox && !IsDropDownList())
            StoreText(L"");
        return -1;
    }
    m_nCurSel = index;
    if (m_bComboBox && !IsDropDownList())
        StoreText(m_items[static_cast<std::size_t>(index)].text);
    return index;
}

bool CHeadlessList::GetSel(int index) const
{
    if (!Valid(index))
        return false;
    // Multiple-selection lists keep a flag per item; others have just the one current item.
    if (Wnd().GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        return m_items[static_cast<std::size_t>(index)].selected;
    return index == m_nCurSel;
}

void CHeadlessList::SetSel(int index, bool selected)
{
    if (!Valid(index))
        return;
    m_items[static_cast<std::size_t>(index)].selected = selected;
    // Deselecting an item leaves the current index where it was.
    if (selected)
        m_nCurSel = index;
}

void CHeadlessList::SetEditSel(int start, int end)
{
    if (!m_bComboBox || IsDropDownList())
        return;
    const int length = static_cast<int>(GetText().size());
    m_nEditSelStart = std::clamp(start, 0, length);
    // A negative end means the end of the text: with 5 characters, (2, -1) gives 2 to 5, and (4,
    // 1) gives 4 to 4.
    m_nEditSelEnd = end < 0 ? length : std::clamp(end, m_nEditSelStart, length);
}

void CHeadlessList::GetEditSel(int& start, int& end) const
{
    const int length = static_cast<int>(GetText().size());
    // The text may have become shorter since the selection was set, so both ends are limited
    // again.
    start = std::min(m_nEditSelStart, length);
    end = std::min(m_nEditSelEnd, length);
}

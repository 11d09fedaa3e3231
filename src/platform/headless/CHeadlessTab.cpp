/*
 * Keeps the tab texts and a selected index that follows its tab as others are inserted or removed,
 * and computes the layout from one shared tab size.
 */
#include "platform/headless/CHeadlessTab.h"

#include <algorithm>

int CHeadlessTab::InsertItem(int index, const std::wstring& text)
{
    // An index out of range appends; the index really used is returned.
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_items.insert(m_items.begin() + index, text);
    // The first tab put into an empty strip becomes selected. Otherwise the selection moves along
    // with its tab: with tab 1 selected, inserting at 1 makes it 2.
    if (m_nCurSel < 0)
        m_nCurSel = 0;
    else if (m_nCurSel >= index && GetCount() > 1)
        ++m_nCurSel;
    return index;
}

bool CHeadlessTab::DeleteItem(int index)
{
    if (!Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected tab leaves none selected; deleting one before it shifts the index
    // down.
    if (m_nCurSel == index)
        m_nCurSel = -1;
    else if (m_nCurSel > index)
        --m_nCurSel;
    return true;
}

void CHeadlessTab::DeleteAllItems()
{
    m_items.clear();
    m_nCurSel = -1;
}

std::wstring CHeadlessTab::GetItemText(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)] : std::wstring();
}

bool CHeadlessTab::SetItemText(int index, const std::wstring& text)
{
    if (!Valid(index))
        return false;
    m_items[static_cast<std::size_t>(index)] = text;
    return true;
}

int CHeadlessTab::SetCurSel(int index)
{
    if (!Valid(index))
        return -1;
    const int previous = m_nCurSel;
    m_nCurSel = index;
    return previous;
}

CRect CHeadlessTab::GetItemRect(int index) const
{
    return CRect(index * m_itemSize.cx, 0, (index + 1) * m_itemSize.cx, m_itemSize.cy);
}

CSize CHeadlessTab::SetItemSize(CSize size)
{
    const CSize old = m_itemSize;
    // A width or height that is not positive keeps its old value.
    if (size.cx > 0)
        m_itemSize.cx = size.cx;
    if (size.cy > 0)
        m_itemSize.cy = size.cy;
    return old;
}

CRect CHeadlessTab::GetDisplayRect() const
{
    const CSize client = GetClientSize();
    // Leaves a margin of 4 pixels. With default tabs, a 300 by 200 client gives (4, 24, 296, 196);
    // max keeps a tiny client from turning the rectangle inside out.
    return CRect(4, m_itemSize.cy + 4, std::max(4, client.cx - 4), std::max(m_itemSize.cy + 4, client.cy - 4));
}

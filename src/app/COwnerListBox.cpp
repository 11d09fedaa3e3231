/*
 * Draws list items as pictures whose transparent pixels take the colour of the row behind them.
 * MeasureItem settles one height that the whole process shares, and DrawItem fills the row before
 * it passes the picture on to DrawColorItem. That method takes the background from the context's
 * current background colour, not from a parameter. The pixel work happens on a copy, so the
 * owner's bitmaps stay unchanged.
 */
#include "app/COwnerListBox.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/core/CPixelImage.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>

namespace {

// Process-wide: measured once, then kept for every owner-drawn list box.
int g_nItemHeight = 0;

COLORREF Combined(COLORREF pixel, COLORREF brush, COLORREF transparent)
{
    // The top byte is masked out on both sides, so an alpha value cannot prevent a match.
    if ((pixel & 0xFFFFFF) == (transparent & 0xFFFFFF))
        return brush & 0xFFFFFF;
    // On white, ~brush has no bits in the low 24, so the pixel stays as it is. On 0x800000 a pixel
    // 0x0000FF becomes 0x0000FF | 0x7FFFFF = 0x7FFFFF.
    return (pixel | ~brush) & 0xFFFFFF;
}

} // namespace

int COwnerListBox::ItemHeight()
{
    return g_nItemHeight;
}

void COwnerListBox::ResetItemHeight()
{
    g_nItemHeight = 0;
}

void COwnerListBox::MeasureItem(MEASUREITEMSTRUCT* item)
{
    if (!item)
        return;
    // Zero also means "not measured yet": if neither a font nor a picture gives a height, the next
    // call measures again.
    if (g_nItemHeight == 0) {
        CWnd* parent = GetParent();
        int height = 0;
        if (parent && parent->HasWindow()) {
            CClientDC dc(parent);
            std::unique_ptr<CFont> font =
                parent->GetFont() ? CFont::FromDescription(parent->GetFont()->GetDescription()) : nullptr;
            if (font)
                dc.SelectObject(font.get());
            else
                dc.SelectStockObject(SYSTEM_FONT);
            TEXTMETRIC metrics{};
            if (dc.GetTextMetrics(&metrics))
                height = metrics.tmHeight;
        }
        // Only the first picture counts; a taller one later in the array does not raise the
        // height.
        if (m_ppBitmaps && m_ppBitmaps[0])
            height = std::max(height, static_cast<int>(m_ppBitmaps[0]->GetSize().cy));
        g_nItemHeight = height;
    }
    item->itemHeight = static_cast<UINT>(g_nItemHeight);
}

void COwnerListBox::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC || item->itemID < 0)
        return;
    CDC& dc = *item->pDC;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        // The count check keeps the index inside the array, which holds one bitmap per item.
        const CBitmap* bitmap =
            m_ppBitmaps && item->itemID < GetCount() ? m_ppBitmaps[item->itemID] : nullptr;
        if (item->itemState & ODS_SELECTED) {
            const COLORREF oldText = dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            const COLORREF oldBack = dc.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
            dc.FillSolidRect(item->rcItem, GetSysColor(COLOR_HIGHLIGHT));
            DrawColorItem(&dc, item->rcItem.left, item->rcItem.top, bitmap, RGB(255, 255, 255));
            dc.SetTextColor(oldText);
            dc.SetBkColor(oldBack);
        } else {
            dc.FillSolidRect(item->rcItem, GetSysColor(COLOR_WINDOW));
            DrawColorItem(&dc, item->rcItem.left, item->rcItem.top, bitmap, RGB(255, 255, 255));
        }
    }
    // DrawFocusRect inverts pixels, so a second call on the same rectangle removes the frame. A
    // change of focus alone therefore needs no repaint of the row.
    if ((item->itemAction & ODA_FOCUS) || (item->itemState & ODS_FOCUS))
        dc.DrawFocusRect(item->rcItem);
}

CPixelImage COwnerListBox::CombineWithBackground(const CPixelImage& image, COLORREF background,
                                                 COLORREF transparent)
{
    CPixelImage work = image;
    for (COLORREF& pixel : work.Pixels())
        pixel = Combined(pixel, background, transparent);
    work.DropAlpha();
    return work;
}

void COwnerListBox::DrawColorItem(CDC* dc, int x, int y, const CBitmap* bitmap, COLORREF transparent)
{
    if (!dc || !bitmap || !bitmap->IsCreated())
        return;
    const CPixelImage work = CombineWithBackground(bitmap->GetImage(), dc->GetBkColor(), transparent);
    CBitmap combined;
    CDC memory;
    if (!combined.CreateFromImage(work) || !memory.CreateCompatibleDC(dc))
        return;
    // The previous bitmap goes back in before the locals are destroyed, so that combined is not
    // still selected when it is deleted.
    CBitmap* old = memory.SelectObject(&combined);
    dc->BitBlt(x, y, work.Width(), work.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

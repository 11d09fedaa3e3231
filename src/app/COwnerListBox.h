#pragma once
// A list box whose items are pictures, drawn with their white pixels in the
// item's background colour (the highlight colour when selected). The
// element property pages use it for their picture lists.

#include "platform/framework/CListBox.h"
#include "platform/core/CPixelImage.h"

#include <cstdint>

class CBitmap;

class COwnerListBox : public CListBox {
public:
    // The item height: at the first measurement of the process, the larger
    // of the parent's font height and the first item's picture height; then
    // every owner-drawn list box keeps it.
    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // Draws the bitmap at (x, y) with its pixels of the transparent colour
    // in the context's background colour; the other pixels are combined
    // with the background as the raster operation 0x00E306EA does (the
    // pixel OR the inverted background), so that on a white background they
    // keep their colour. Nothing without a bitmap.
    static void DrawColorItem(CDC* dc, int x, int y, const CBitmap* bitmap, COLORREF transparent);
    // The picture DrawColorItem copies: the pixels of the transparent
    // colour become the background, the others pixel OR NOT background.
    static CPixelImage CombineWithBackground(const CPixelImage& image, COLORREF background, COLORREF transparent);
    // The process-wide item height (0 before the first measurement).
    static int ItemHeight();
    static void ResetItemHeight(); // for tests

    // One bitmap per item, owned by the owner; null: no pictures.
    CBitmap** m_ppBitmaps = nullptr;
    // A word the owning pages set and read.
    std::intptr_t m_nUserData = 0;
};

#pragma once
// A picture cell of the grid (kind 2): a bitmap it owns, made from a
// description (width, height, bytes per scan line, planes, bits per pixel
// and the bits). A description whose bits are fewer than its rows need, or
// whose format is not one of 1, 24 or 32 bits per pixel in one plane, gives
// an empty picture; the bits are never read past their end. A copy has its
// own bitmap with the same pixels.

#include "bom/CGridCell.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/GdiTypes.h"

#include <cstdint>
#include <span>

struct CGridBitmapDesc {
    BITMAP info;                          // bmWidth, bmHeight, bmWidthBytes, bmPlanes, bmBitsPixel
    std::span<const std::uint8_t> bits; // bmWidthBytes * bmHeight bytes, rows top first
};

class CGridBitmapCell : public CGridCell {
public:
    explicit CGridBitmapCell(const CGridBitmapDesc& desc);
    CGridBitmapCell(const CGridBitmapCell& other);

    CBitmap& GetBitmap() { return m_bitmap; }
    const CBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const CGridBitmapDesc& desc);

    // The whole bitmap at (x, y).
    void Draw(CDC* dc, int x, int y) override;
    // The bitmap's top-left part of that size at (x, y): cut, not stretched.
    void DrawInRect(CDC* dc, int x, int y, int width, int height) override;
    CSize Measure(CDC* dc) override;

private:
    void Blit(CDC* dc, int x, int y, int width, int height);

    CBitmap m_bitmap;
};

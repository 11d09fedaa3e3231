#pragma once
// A picture cell of a grid sheet (kind 2): the pixels of a picture made
// from a description (width, height, bytes per scan line, planes, bits per
// pixel and the bits). A description whose bits are fewer than its rows
// need, or whose format is not one of 1, 24 or 32 bits per pixel in one
// plane, gives an empty picture; the bits are never read past their end.

#include "bomdata/CGridCell.h"

#include "platform/core/CPixelImage.h"
#include "platform/core/GdiTypes.h"

#include <cstdint>
#include <span>

struct CGridBitmapDesc {
    BITMAP info;                          // bmWidth, bmHeight, bmWidthBytes, bmPlanes, bmBitsPixel
    std::span<const std::uint8_t> bits; // bmWidthBytes * bmHeight bytes, rows top first
};

class CGridBitmapCell : public CGridCell {
public:
    explicit CGridBitmapCell(const CGridBitmapDesc& desc) : CGridCell(kindBitmap) { SetBitmap(desc); }

    // Empty for an unusable description.
    const CPixelImage& GetImage() const { return m_image; }
    void SetBitmap(const CGridBitmapDesc& desc);

private:
    CPixelImage m_image;
};

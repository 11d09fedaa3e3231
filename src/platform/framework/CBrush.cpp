/*
 * Builds brushes as shared device descriptions: the public creators check their arguments, and the
 * private Create stores the result through SetDescription. Patterns are copied into a small tile
 * of their own, so later drawing into the bitmap does not change the brush. LOGBRUSH serves as an
 * exchange format for the kinds without a tile.
 */
#include "platform/framework/CBrush.h"

#include "platform/framework/CBitmap.h"
#include "platform/core/GdiConstants.h"

#include <algorithm>

CBrush::CBrush(COLORREF colour) { CreateSolidBrush(colour); }

CBrush::CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }

bool CBrush::Create(CDeviceBrush brush)
{
    // Keeps the three colour bytes and drops what lies above: 0x01FF8040 is stored as 0xFF8040.
    brush.colour &= 0xFFFFFF;
    return SetDescription(std::make_shared<const CDeviceBrush>(std::move(brush)));
}

bool CBrush::CreateSolidBrush(COLORREF colour) { return Create(CDeviceBrush{BS_SOLID, colour, 0, nullptr}); }

bool CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return false;
    return Create(CDeviceBrush{BS_HATCHED, colour, hatch, nullptr});
}

bool CBrush::CreatePatternBrush(const CBitmap* bitmap)
{
    if (bitmap == nullptr || !bitmap->IsCreated())
        return false;
    const CPixelImage image = bitmap->GetImage();
    if (image.IsEmpty())
        return false;
    // The tile: the top-left 8 x 8 pixels at most.
    const int w = std::min(image.Width(), 8);
    // A smaller bitmap gives a smaller tile, so the copy stays inside the image.
    const int h = std::min(image.Height(), 8);
    auto tile = std::make_shared<CPixelImage>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            tile->SetPixel(x, y, image.GetPixel(x, y));
    }
    // Carried over separately, since copying pixels one by one does not pass on the monochrome
    // mark.
    tile->SetMonochrome(image.IsMonochrome());
    return Create(CDeviceBrush{BS_PATTERN, 0, 0, std::move(tile)});
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (brush == nullptr)
        return false;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return Create(CDeviceBrush{BS_NULL, 0, 0, nullptr});
    case BS_HATCHED: return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    default: return false; // a pattern needs its bitmap: CreatePatternBrush
    }
}

bool CBrush::GetLogBrush(LOGBRUSH* brush) const
{
    if (brush == nullptr || !IsCreated())
        return false;
    const CDeviceBrush& made = *GetDescription();
    *brush = LOGBRUSH{made.style, made.colour, made.hatch};
    return true;
}


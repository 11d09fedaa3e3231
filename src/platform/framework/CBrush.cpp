#include "platform/framework/CBrush.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/GdiConstants.h"

#include <algorithm>

CBrush::CBrush(COLORREF colour) { CreateSolidBrush(colour); }

CBrush::CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }

bool CBrush::Create(CDeviceBrush brush)
{
    if (!CanChange())
        return false;
    brush.colour &= 0xFFFFFF;
    m_brush = std::make_shared<const CDeviceBrush>(std::move(brush));
    return true;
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
    const int h = std::min(image.Height(), 8);
    auto tile = std::make_shared<CPixelImage>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            tile->SetPixel(x, y, image.GetPixel(x, y));
    }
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
    if (brush == nullptr || !m_brush)
        return false;
    *brush = LOGBRUSH{m_brush->style, m_brush->colour, m_brush->hatch};
    return true;
}

std::unique_ptr<CBrush> CBrush::FromDescription(std::shared_ptr<const CDeviceBrush> brush)
{
    auto made = std::make_unique<CBrush>();
    made->m_brush = std::move(brush);
    return made;
}

bool CBrush::CopyFrom(const CGdiObject& other)
{
    const auto* brush = dynamic_cast<const CBrush*>(&other);
    if (brush == nullptr || !brush->m_brush)
        return false;
    m_brush = brush->m_brush;
    return true;
}

#pragma once
// A brush: solid colour, hatch (HS_...) in a colour over the background
// colour, pattern of a bitmap tile, or null (no fill).

#include "platform/framework/CGdiObjectWith.h"
#include "platform/framework/DeviceDrawState.h"
#include "platform/core/GdiTypes.h"

class CBitmap;

class CBrush : public CGdiObjectWith<CBrush, const CDeviceBrush> {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour);
    CBrush(int hatch, COLORREF colour);

    Kind GetKind() const override { return Kind::Brush; }

    bool CreateSolidBrush(COLORREF colour);
    bool CreateHatchBrush(int hatch, COLORREF colour);
    // The brush keeps a copy of the bitmap's pixels (at most 8 x 8 of them are
    // used, as the tile); a monochrome bitmap paints its black pixels in the
    // text colour and its white ones in the background colour.
    bool CreatePatternBrush(const CBitmap* bitmap);
    bool CreateBrushIndirect(const LOGBRUSH* brush);
    bool GetLogBrush(LOGBRUSH* brush) const;

private:
    bool Create(CDeviceBrush brush);
};

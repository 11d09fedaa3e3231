#pragma once
// A brush: solid colour, hatch (HS_...) in a colour over the background
// colour, pattern of a bitmap tile, or null (no fill).

#include "platform/framework/CGdiObject.h"
#include "platform/framework/DeviceDrawState.h"
#include "platform/framework/GdiTypes.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour);
    CBrush(int hatch, COLORREF colour);

    Kind GetKind() const override { return Kind::Brush; }
    bool IsCreated() const override { return m_brush != nullptr; }

    bool CreateSolidBrush(COLORREF colour);
    bool CreateHatchBrush(int hatch, COLORREF colour);
    // The brush keeps a copy of the bitmap's pixels (at most 8 x 8 of them are
    // used, as the tile); a monochrome bitmap paints its black pixels in the
    // text colour and its white ones in the background colour.
    bool CreatePatternBrush(const CBitmap* bitmap);
    bool CreateBrushIndirect(const LOGBRUSH* brush);
    bool GetLogBrush(LOGBRUSH* brush) const;

    std::shared_ptr<const CDeviceBrush> GetDescription() const { return m_brush; }
    static std::unique_ptr<CBrush> FromDescription(std::shared_ptr<const CDeviceBrush> brush);

protected:
    void Forget() override { m_brush.reset(); }
    bool CopyFrom(const CGdiObject& other) override;

private:
    bool Create(CDeviceBrush brush);

    std::shared_ptr<const CDeviceBrush> m_brush;
};

#pragma once
// The device behind a drawing context. The context (CDC) keeps all state,
// converts logical to device units and calls the backend with device
// coordinates and a resolved CDeviceDrawState. Backends: the wx host (screen
// back buffers, memory bitmaps, printers) and the recording host (a list of
// primitives, for tests).
//
// Geometry follows the classic rules: a rectangle or ellipse covers its left
// and top edges but not its right and bottom ones; a line covers its first
// point but not its last; with the null pen a filled rectangle is one pixel
// smaller on the right and bottom.

#include "platform/framework/CBitmapSurface.h"
#include "platform/framework/DeviceDrawState.h"
#include "platform/core/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CDrawingBackend {
public:
    virtual ~CDrawingBackend() = default;

    virtual CDeviceCaps GetCaps() const = 0;
    // A memory device draws into the bitmap surface selected into it.
    virtual bool IsMemoryDevice() const = 0;

    // A memory backend of the same kind (CreateCompatibleDC); it draws into
    // the surface selected into it.
    virtual std::unique_ptr<CDrawingBackend> CreateCompatibleBackend() const = 0;
    // A bitmap surface of the given size that this kind of backend can draw
    // into (CreateCompatibleBitmap); null when it cannot be made.
    virtual std::shared_ptr<CBitmapSurface> CreateCompatibleSurface(CSize size) const = 0;
    // Memory backends: draws from now on into the surface (null: none).
    // Answers false when the surface cannot be drawn into by this backend.
    virtual bool SelectSurface(std::shared_ptr<CBitmapSurface> surface) = 0;

    virtual void Polyline(const CDeviceDrawState& state, std::span<const CPoint> points) = 0;
    virtual void Polygon(const CDeviceDrawState& state, std::span<const CPoint> points) = 0;
    virtual void Rectangle(const CDeviceDrawState& state, const CRect& rect) = 0;
    virtual void Ellipse(const CDeviceDrawState& state, const CRect& rect) = 0;
    virtual void RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner) = 0;
    // Fills the rectangle with the brush, no outline, right and bottom edges
    // excluded; the state's pen and brush are not used.
    virtual void FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush) = 0;
    virtual void SetPixel(const CDeviceDrawState& state, CPoint point, COLORREF colour) = 0;
    // CLR_INVALID when the backend cannot read pixels or the point is outside.
    virtual COLORREF GetPixel(CPoint point) const = 0;
    // Inverts every other pixel along the rectangle's border (drawing it twice
    // restores the picture).
    virtual void FocusRect(const CDeviceDrawState& state, const CRect& rect) = 0;

    // Text whose cell's top-left corner is at the point, in the state's font
    // and text colour, on the background colour when the mode is OPAQUE;
    // clipped to the state's clip and, when given, to the rectangle.
    virtual void TextOut(const CDeviceDrawState& state, CPoint topLeft, std::wstring_view text,
                         const CRect* clip) = 0;
    virtual CSize GetTextExtent(const LOGFONT& font, std::wstring_view text) const = 0;
    virtual TEXTMETRIC GetTextMetrics(const LOGFONT& font) const = 0;

    // Copies (stretching when the sizes differ) from the source backend's
    // surface; SRCCOPY, PATCOPY (the state's brush), BLACKNESS and WHITENESS
    // (no source needed). A destination with right < left or bottom < top
    // mirrors the picture along that axis. Answers false for a source this
    // backend cannot read or another operation.
    virtual bool Blit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend* source,
                      const CRect& sourceRect, std::uint32_t rop) = 0;
    // Copies like Blit, leaving out the source pixels of the given colour.
    virtual bool TransparentBlit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend& source,
                                 const CRect& sourceRect, COLORREF transparent) = 0;
    // Draws a picture at its own size, blending by its coverage when it has one.
    virtual void DrawImage(const CDeviceDrawState& state, CPoint topLeft, const CPixelImage& image) = 0;
};

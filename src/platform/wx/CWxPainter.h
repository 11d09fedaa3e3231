#pragma once
// Draws the framework's primitives with a wx graphics context, following the
// classic pixel rules: shapes fill the pixels whose centres lie inside their
// edges on whole device coordinates; one-pixel lines run through pixel
// centres, cover their first point and leave out the last; rectangles and
// ellipses cover their left and top edges but not the right and bottom ones
// (one pixel less again with the null pen); wide pens have round ends and
// joins; styled pens (one pixel wide) have their gaps filled with the
// background colour in OPAQUE mode; hatches are 8 x 8 tiles from device
// (0, 0), their gaps filled likewise.
//
// The painter ignores the raster operation and the clip: the backend takes
// care of both.
//
// On a cairo context without a transformation (screens and memory
// pictures) the shapes in a solid colour and pen are drawn on the context
// itself, with the settings the wx objects would give it: wx makes a
// drawing surface of its own for each path object, which costs more than
// the shape. Ellipses are painted from kept pictures of the same pixels.

#include "platform/framework/DeviceDrawState.h"
#include "platform/wx/CWxEllipseImages.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include <optional>
#include <span>

struct _cairo;

// The graphics pen and solid brush made last, kept by a backend across its
// painters: a run of shapes in one pen and colour makes them once.
struct CWxPainterTools {
    struct PenKey {
        int style = -1;
        int width = 0;
        COLORREF colour = 0;
        bool solid = false;
        bool operator==(const PenKey&) const = default;
    };
    std::optional<PenKey> penKey;
    wxGraphicsPen pen;
    std::optional<COLORREF> brushColour;
    wxGraphicsBrush brush;
    // The ellipses drawn on the cairo context, kept.
    CWxEllipseImages ellipses;
};

class CWxPainter {
public:
    // offset is subtracted from every device coordinate (drawing into a
    // picture of a part of the device); `tools`, when given, keeps the pen
    // and brush made last for the next painter; `clip`, when given, is the
    // region the context is clipped to (device pixels), within which kept
    // pictures may be written into a picture in memory directly.
    explicit CWxPainter(wxGraphicsContext& gc, CPoint offset = CPoint(), CWxPainterTools* tools = nullptr,
                        const CClipRegion* clip = nullptr);

    void Polyline(const CDeviceDrawState& state, std::span<const CPoint> points);
    void Polygon(const CDeviceDrawState& state, std::span<const CPoint> points);
    void Rectangle(const CDeviceDrawState& state, const CRect& rect);
    void Ellipse(const CDeviceDrawState& state, const CRect& rect);
    void RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner);
    void FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush);

    // The wx brush of a framework brush, or a transparent one for the null brush.
    static wxBrush MakeBrush(const CDeviceBrush& brush, COLORREF textColour, COLORREF bkColour, int bkMode);

private:
    enum class Shape { Rectangle, Ellipse, RoundRect };
    void Shape(const CDeviceDrawState& state, const CRect& rect, enum Shape shape, CSize corner);
    void Stroke(const CDeviceDrawState& state, const wxGraphicsPath& path);
    // Fills or outlines the path that `build` makes, on the cairo context
    // when it can, else through a wx path object.
    template <class Build>
    void FillPath(const CDeviceDrawState& state, wxPolygonFillMode mode, const Build& build);
    template <class Build>
    void StrokePath(const CDeviceDrawState& state, const Build& build);
    void SetNativeColour(COLORREF colour);
    void UsePen(const CDevicePen& pen, COLORREF colour, bool solid);
    void UseBrush(const CDeviceBrush& brush, COLORREF textColour, COLORREF bkColour, int bkMode);
    double X(int x) const { return x - m_offset.x; }
    double Y(int y) const { return y - m_offset.y; }

    wxGraphicsContext& m_gc;
    CPoint m_offset;
    CWxPainterTools* m_tools;
    const CClipRegion* m_clip;
    _cairo* m_cairo = nullptr; // the context's own, when shapes are drawn on it
};

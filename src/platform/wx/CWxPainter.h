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

#include "platform/framework/DeviceDrawState.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include <span>

class CWxPainter {
public:
    // offset is subtracted from every device coordinate (drawing into a
    // picture of a part of the device).
    explicit CWxPainter(wxGraphicsContext& gc, CPoint offset = CPoint());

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
    void AddShape(wxGraphicsPath& path, enum Shape shape, double x, double y, double w, double h, CSize corner) const;
    void Stroke(const CDeviceDrawState& state, const wxGraphicsPath& path);
    double X(int x) const { return x - m_offset.x; }
    double Y(int y) const { return y - m_offset.y; }

    wxGraphicsContext& m_gc;
    CPoint m_offset;
};

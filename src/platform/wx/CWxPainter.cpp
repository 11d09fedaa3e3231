#include "platform/wx/CWxPainter.h"

#include "platform/wx/WxImageConvert.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dash patterns of the one-pixel styled pens, on and off lengths in pixels.
std::vector<wxDash> Dashes(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

bool IsStyled(const CDevicePen& pen) { return pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT; }

wxPen MakePen(const CDevicePen& pen, COLORREF colour, bool solid)
{
    if (pen.IsNull())
        return *wxTRANSPARENT_PEN;
    if (pen.width > 1) {
        wxPen made(qlm::ToWxColour(colour), pen.width, wxPENSTYLE_SOLID);
        made.SetCap(wxCAP_ROUND);
        made.SetJoin(wxJOIN_ROUND);
        return made;
    }
    wxPen made(qlm::ToWxColour(colour), 1, wxPENSTYLE_SOLID);
    if (!solid && IsStyled(pen)) {
        // wx keeps a pointer to the dashes: they must outlive the pen.
        static const std::vector<wxDash> patterns[] = {Dashes(PS_DASH), Dashes(PS_DOT), Dashes(PS_DASHDOT),
                                                       Dashes(PS_DASHDOTDOT)};
        const auto& dashes = patterns[pen.style - PS_DASH];
        made = wxPen(qlm::ToWxColour(colour), 1, wxPENSTYLE_USER_DASH);
        made.SetDashes(static_cast<int>(dashes.size()), dashes.data());
    }
    made.SetCap(wxCAP_BUTT);
    made.SetJoin(wxJOIN_MITER);
    return made;
}

bool OnHatch(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    default: return x == y || x + y == 7; // HS_DIAGCROSS
    }
}

} // namespace

CWxPainter::CWxPainter(wxGraphicsContext& gc, CPoint offset, CWxPainterTools* tools)
    : m_gc(gc), m_offset(offset), m_tools(tools)
{
}

void CWxPainter::UsePen(const CDevicePen& pen, COLORREF colour, bool solid)
{
    if (!m_tools) {
        m_gc.SetPen(MakePen(pen, colour, solid));
        return;
    }
    const CWxPainterTools::PenKey key{pen.style, pen.width, colour, solid};
    if (m_tools->penKey != key) {
        m_tools->pen = m_gc.CreatePen(MakePen(pen, colour, solid));
        m_tools->penKey = key;
    }
    m_gc.SetPen(m_tools->pen);
}

void CWxPainter::UseBrush(const CDeviceBrush& brush, COLORREF textColour, COLORREF bkColour, int bkMode)
{
    if (!m_tools || brush.style != BS_SOLID) {
        m_gc.SetBrush(MakeBrush(brush, textColour, bkColour, bkMode));
        return;
    }
    if (m_tools->brushColour != brush.colour) {
        m_tools->brush = m_gc.CreateBrush(wxBrush(qlm::ToWxColour(brush.colour)));
        m_tools->brushColour = brush.colour;
    }
    m_gc.SetBrush(m_tools->brush);
}

wxBrush CWxPainter::MakeBrush(const CDeviceBrush& brush, COLORREF textColour, COLORREF bkColour, int bkMode)
{
    switch (brush.style) {
    case BS_SOLID: return wxBrush(qlm::ToWxColour(brush.colour));
    case BS_HATCHED: {
        CPixelImage tile(8, 8, bkColour);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool on = OnHatch(brush.hatch, x, y);
                tile.SetPixel(x, y, on ? brush.colour : bkColour);
                if (bkMode == TRANSPARENT)
                    tile.SetAlpha(x, y, on ? 255 : 0);
            }
        }
        wxBrush hatched;
        hatched.SetStipple(wxBitmap(qlm::ToWxImage(tile)));
        return hatched;
    }
    case BS_PATTERN: {
        if (!brush.pattern || brush.pattern->IsEmpty())
            return *wxTRANSPARENT_BRUSH;
        CPixelImage tile = *brush.pattern;
        if (tile.IsMonochrome()) {
            for (COLORREF& c : tile.Pixels())
                c = c == RGB(0, 0, 0) ? textColour : bkColour;
        }
        wxBrush made;
        made.SetStipple(wxBitmap(qlm::ToWxImage(tile)));
        return made;
    }
    default: return *wxTRANSPARENT_BRUSH;
    }
}

void CWxPainter::Stroke(const CDeviceDrawState& state, const wxGraphicsPath& path)
{
    if (state.pen.IsNull())
        return;
    if (IsStyled(state.pen) && state.pen.width == 1 && state.bkMode == OPAQUE) {
        UsePen(state.pen, state.bkColour, true);
        m_gc.StrokePath(path);
    }
    UsePen(state.pen, state.pen.colour, false);
    m_gc.StrokePath(path);
}

void CWxPainter::Polyline(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    std::vector<wxPoint2DDouble> at;
    for (CPoint p : points) {
        const wxPoint2DDouble centre(X(p.x) + 0.5, Y(p.y) + 0.5);
        if (at.empty() || at.back() != centre)
            at.push_back(centre);
    }
    if (state.pen.IsNull() || at.empty())
        return;
    if (at.size() == 1) {
        // All points in one place: a wide pen's round end makes a dot there;
        // a one-pixel line of no length draws nothing.
        if (state.pen.width > 1) {
            const double r = state.pen.width / 2.0;
            wxGraphicsPath dot = m_gc.CreatePath();
            dot.AddEllipse(at[0].m_x - r, at[0].m_y - r, 2 * r, 2 * r);
            m_gc.SetBrush(wxBrush(qlm::ToWxColour(state.pen.colour)));
            m_gc.FillPath(dot);
        }
        return;
    }
    if (state.pen.width == 1) {
        // Reach back half a pixel before the first point and stop half a
        // pixel before the last, so that the first pixel is in and the last out.
        auto unit = [](wxPoint2DDouble from, wxPoint2DDouble to) {
            const wxPoint2DDouble d = to - from;
            const double length = std::hypot(d.m_x, d.m_y);
            return wxPoint2DDouble(d.m_x / length, d.m_y / length);
        };
        const wxPoint2DDouble first = unit(at[0], at[1]);
        const wxPoint2DDouble last = unit(at[at.size() - 2], at.back());
        at.front() -= first * 0.5;
        at.back() -= last * 0.5;
    }
    wxGraphicsPath path = m_gc.CreatePath();
    path.MoveToPoint(at[0]);
    for (std::size_t i = 1; i < at.size(); ++i)
        path.AddLineToPoint(at[i]);
    Stroke(state, path);
}

void CWxPainter::Polygon(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    if (points.size() < 2)
        return;
    const wxPolygonFillMode mode = state.polyFillMode == WINDING ? wxWINDING_RULE : wxODDEVEN_RULE;
    if (!state.brush.IsNull()) {
        wxGraphicsPath fill = m_gc.CreatePath();
        fill.MoveToPoint(X(points[0].x), Y(points[0].y));
        for (std::size_t i = 1; i < points.size(); ++i)
            fill.AddLineToPoint(X(points[i].x), Y(points[i].y));
        fill.CloseSubpath();
        UseBrush(state.brush, state.textColour, state.bkColour, state.bkMode);
        m_gc.FillPath(fill, mode);
    }
    // A path costs the graphics context a drawing surface of its own: none
    // is made for an outline that the null pen leaves out.
    if (state.pen.IsNull())
        return;
    wxGraphicsPath outline = m_gc.CreatePath();
    outline.MoveToPoint(X(points[0].x) + 0.5, Y(points[0].y) + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i)
        outline.AddLineToPoint(X(points[i].x) + 0.5, Y(points[i].y) + 0.5);
    outline.CloseSubpath();
    Stroke(state, outline);
}

void CWxPainter::AddShape(wxGraphicsPath& path, enum Shape shape, double x, double y, double w, double h,
                          CSize corner) const
{
    switch (shape) {
    case Shape::Rectangle: path.AddRectangle(x, y, w, h); break;
    case Shape::Ellipse: path.AddEllipse(x, y, w, h); break;
    case Shape::RoundRect: {
        const double radius = std::min({corner.cx / 2.0, corner.cy / 2.0, w / 2, h / 2});
        path.AddRoundedRectangle(x, y, w, h, std::max(radius, 0.0));
        break;
    }
    }
}

void CWxPainter::Shape(const CDeviceDrawState& state, const CRect& rect, enum Shape shape, CSize corner)
{
    if (rect.IsRectEmpty())
        return;
    const double x = X(rect.left);
    const double y = Y(rect.top);
    const double w = rect.Width();
    const double h = rect.Height();
    const bool outlined = !state.pen.IsNull();
    if (!state.brush.IsNull()) {
        wxGraphicsPath fill = m_gc.CreatePath();
        if (outlined && shape == Shape::Rectangle)
            AddShape(fill, shape, x, y, w, h, corner);
        else if (outlined)
            AddShape(fill, shape, x + 0.5, y + 0.5, w - 1, h - 1, corner);
        else
            AddShape(fill, shape, x, y, w - 1, h - 1, corner);
        UseBrush(state.brush, state.textColour, state.bkColour, state.bkMode);
        m_gc.FillPath(fill);
    }
    if (outlined) {
        wxGraphicsPath outline = m_gc.CreatePath();
        AddShape(outline, shape, x + 0.5, y + 0.5, w - 1, h - 1, corner);
        Stroke(state, outline);
    }
}

void CWxPainter::Rectangle(const CDeviceDrawState& state, const CRect& rect) { Shape(state, rect, Shape::Rectangle, {}); }

void CWxPainter::Ellipse(const CDeviceDrawState& state, const CRect& rect) { Shape(state, rect, Shape::Ellipse, {}); }

void CWxPainter::RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner)
{
    Shape(state, rect, Shape::RoundRect, corner);
}

void CWxPainter::FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush)
{
    if (rect.IsRectEmpty() || brush.IsNull())
        return;
    // The context fills a rectangle without a path (single pixels and
    // backgrounds are many); the null pen leaves its outline out.
    UseBrush(brush, state.textColour, state.bkColour, state.bkMode);
    m_gc.SetPen(wxNullGraphicsPen);
    m_gc.DrawRectangle(X(rect.left), Y(rect.top), rect.Width(), rect.Height());
}

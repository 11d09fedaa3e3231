/*
 * Turns the framework's drawing calls into output on a wx graphics context, choosing a route for
 * each shape. FillPath and StrokePath take a builder that can write to either path sink: a solid
 * brush or undashed pen on an untransformed cairo context goes straight to cairo, the rest through
 * a wx path with the pen and brush set by UsePen and UseBrush. Ellipses in plain colours are first
 * offered to the pictures kept in the shared tools. Coordinates arrive as whole device pixels; X
 * and Y take off the offset, and the shapes add their own half-pixel shifts. Fills come before
 * outlines, so the outline lies on top.
 */
#include "platform/wx/CWxPainter.h"

#include "platform/wx/CWxImageTarget.h"
#include "platform/wx/WxImageConvert.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Dash patterns of the one-pixel styled pens, on and off lengths in pixels.
std::vector<wxDash> Dashes(int style)
{
    // Entries alternate on and off, starting with on, so each list needs an even count to repeat
    // in step. PS_DASHDOT draws 9, skips 6, draws 3, skips 6: a period of 24 pixels.
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Relies on the four dashed styles being consecutive constants; PS_SOLID lies below them and
// PS_NULL above. MakePen indexes its pattern table by the same order.
bool IsStyled(const CDevicePen& pen) { return pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT; }

// The colour is passed apart from the pen because Stroke also calls this for the background pass,
// with `solid` set to leave the dashes out.
wxPen MakePen(const CDevicePen& pen, COLORREF colour, bool solid)
{
    if (pen.IsNull())
        return *wxTRANSPARENT_PEN;
    // Returns before the style is looked at, so a wide pen comes out solid whatever its style.
    // Dashed makes the same distinction for the cairo route, and the two must agree.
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
        // The table must stay in the order of the style constants: PS_DASHDOT minus PS_DASH is 2,
        // which picks the third entry.
        const auto& dashes = patterns[pen.style - PS_DASH];
        made = wxPen(qlm::ToWxColour(colour), 1, wxPENSTYLE_USER_DASH);
        made.SetDashes(static_cast<int>(dashes.size()), dashes.data());
    }
    // Set after the dashed pen may have replaced the first one, so both kinds get them. A butt cap
    // adds no length, which the half-pixel trimming in Polyline depends on.
    made.SetCap(wxCAP_BUTT);
    made.SetJoin(wxJOIN_MITER);
    return made;
}

// Tells whether a pixel of the 8 x 8 tile belongs to the hatch lines; x and y run from 0 to 7,
// with y downwards. HS_BDIAGONAL takes (0, 7), (1, 6) and so on to (7, 0), so the line rises to
// the right and meets itself in the next tile.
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

// A shape's path made as a wx path object.
class CWxPathSink {
public:
    // Holds a reference to the caller's path, which must outlive the sink. The method names match
    // those of CCairoPathSink, so one generic builder can fill either.
    explicit CWxPathSink(wxGraphicsPath& path) : m_path(path) {}
    void MoveTo(double x, double y) { m_path.MoveToPoint(x, y); }
    void LineTo(double x, double y) { m_path.AddLineToPoint(x, y); }
    void Close() { m_path.CloseSubpath(); }
    void Rectangle(double x, double y, double w, double h) { m_path.AddRectangle(x, y, w, h); }
    void Ellipse(double x, double y, double w, double h) { m_path.AddEllipse(x, y, w, h); }
    void RoundedRectangle(double x, double y, double w, double h, double radius)
    {
        m_path.AddRoundedRectangle(x, y, w, h, radius);
    }

private:
    wxGraphicsPath& m_path;
};

// A shape's path made as the cairo context's current path, with the
// segments a wx path object would hold.
class CCairoPathSink {
public:
    // Borrows the context without taking a reference. Segments are added to whatever path the
    // context already has, so the caller starts a new one first.
    explicit CCairoPathSink(cairo_t* cairo) : m_cairo(cairo) {}
    void MoveTo(double x, double y) { cairo_move_to(m_cairo, x, y); }
    void LineTo(double x, double y) { cairo_line_to(m_cairo, x, y); }
    void Close() { cairo_close_path(m_cairo); }
    void Rectangle(double x, double y, double w, double h) { cairo_rectangle(m_cairo, x, y, w, h); }
    void Ellipse(double x, double y, double w, double h)
    {
        // A one-pixel-wide shape arrives here with w - 1 = 0. Scaling by zero would put the cairo
        // context into an error state and stop later drawing on it, so such an ellipse adds
        // nothing.
        if (w <= 0 || h <= 0)
            return;
        // Begins at angle 0, the rightmost point, so that cairo_arc does not join the ellipse to
        // an earlier point with a line.
        cairo_move_to(m_cairo, x + w, y + h / 2);
        // The path is not part of what cairo saves, so the arc stays after the restore while the
        // scaling goes; a later stroke keeps an even width. For w = 20 and h = 10 the unit circle
        // is scaled to radii 10 and 5.
        cairo_save(m_cairo);
        cairo_translate(m_cairo, x + w / 2, y + h / 2);
        cairo_scale(m_cairo, w / 2, h / 2);
        cairo_arc(m_cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(m_cairo);
        cairo_close_path(m_cairo);
    }

private:
    cairo_t* m_cairo;
};

// The cairo context of a graphics context, when shapes may be drawn on it
// directly: cairo's, and without a transformation, so that a path gives
// the same pixels as through a path object (which is made untransformed).
cairo_t* NativeContext(wxGraphicsContext& gc)
{
    // The native context is an untyped pointer, and the cast below holds only for the cairo
    // renderer.
    if (gc.GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    auto* cairo = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cairo == nullptr)
        return nullptr;
    return CWxImageTarget::IsUntransformed(cairo) ? cairo : nullptr;
}

// Whether the pen draws with dashes: wx gives dashes to the one-pixel
// styled pens only.
bool Dashed(const CDevicePen& pen) { return IsStyled(pen) && pen.width <= 1; }

} // namespace

// The clip region is in device pixels, so it is kept only when the offset is zero and context and
// device coordinates agree. The cairo route is decided once, here: a transformation put on the
// context later would go unnoticed. The context, tools and clip are borrowed and must outlive the
// painter.
CWxPainter::CWxPainter(wxGraphicsContext& gc, CPoint offset, CWxPainterTools* tools, const CClipRegion* clip)
    : m_gc(gc), m_offset(offset), m_tools(tools), m_clip(offset == CPoint() ? clip : nullptr),
      m_cairo(NativeContext(gc))
{
}

// Needs a non-null m_cairo, which both callers check. Components go from 0..255 to 0..1, so 128
// becomes about 0.502.
void CWxPainter::SetNativeColour(COLORREF colour)
{
    // The components of the opaque wx colour, without making one.
    cairo_set_source_rgba(m_cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0,
                          1.0);
}

// The builder returns false when the sink cannot take the shape; it is then run again on a wx
// path. It may therefore be called twice and must have no side effects beyond the path.
template <class Build>
void CWxPainter::FillPath(const CDeviceDrawState& state, wxPolygonFillMode mode, const Build& build)
{
    if (m_cairo != nullptr && state.brush.style == BS_SOLID) {
        // The current path stays in the context between calls, so leftovers would otherwise be
        // filled along with this shape.
        cairo_new_path(m_cairo);
        CCairoPathSink sink(m_cairo);
        if (!build(sink)) {
            // Drops whatever the builder added before giving up, so that it does not join a later
            // shape.
            cairo_new_path(m_cairo);
        } else {
            SetNativeColour(state.brush.colour);
            cairo_set_fill_rule(m_cairo, mode == wxODDEVEN_RULE ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(m_cairo);
            return;
        }
    }
    wxGraphicsPath path = m_gc.CreatePath();
    CWxPathSink sink(path);
    build(sink);
    UseBrush(state.brush, state.textColour, state.bkColour, state.bkMode);
    m_gc.FillPath(path, mode);
}

// Dashed pens are left to Stroke, since they may need a second pass for the gaps. The rest can be
// stroked on cairo in one go.
template <class Build>
void CWxPainter::StrokePath(const CDeviceDrawState& state, const Build& build)
{
    if (state.pen.IsNull())
        return;
    if (m_cairo != nullptr && !Dashed(state.pen)) {
        cairo_new_path(m_cairo);
        CCairoPathSink sink(m_cairo);
        if (!build(sink)) {
            cairo_new_path(m_cairo);
        } else {
            // The wx pens of MakePen: wide ones round, the others one
            // pixel with square ends and mitred joins.
            const bool wide = state.pen.width > 1;
            SetNativeColour(state.pen.colour);
            cairo_set_line_width(m_cairo, wide ? state.pen.width : 1);
            cairo_set_line_cap(m_cairo, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(m_cairo, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
            // The dash pattern is context state and outlasts a stroke: one left by an earlier
            // styled pen would break up this solid line.
            cairo_set_dash(m_cairo, nullptr, 0, 0);
            cairo_stroke(m_cairo);
            return;
        }
    }
    wxGraphicsPath path = m_gc.CreatePath();
    CWxPathSink sink(path);
    build(sink);
    Stroke(state, path);
}

// With tools, one graphics pen is remembered under its style, width, colour and solid flag, and
// remade when any of them changes. The key starts empty, so the first call makes a pen. A styled
// pen in OPAQUE mode switches between two keys for each shape and so gains nothing from this.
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
    // Only solid brushes are remembered, as their colour alone identifies them. Hatches and
    // patterns also depend on the text colour, background colour or mode, so they are made each
    // time and leave the remembered brush as it is.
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
                // In TRANSPARENT mode the gaps get alpha 0 and what lies beneath shows through;
                // otherwise they keep the background colour set above. For HS_CROSS 15 of the 64
                // pixels are on: a row and a column of 8 sharing one.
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
            // A monochrome pattern takes its colours from the drawing state: black pixels become
            // the text colour, all others the background colour.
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
    // The solid background line must come first, as it covers the whole length; the dashes are
    // then drawn over it and the gaps keep the background colour.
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
        // Drops a point equal to the one before it. A segment of no length would make `unit` below
        // divide by zero, and (0, 0), (0, 0), (5, 0) must give a direction from its first two kept
        // points.
        if (at.empty() || at.back() != centre)
            at.push_back(centre);
    }
    if (state.pen.IsNull() || at.empty())
        return;
    if (at.size() == 1) {
        // All points in one place: a wide pen's round end makes a dot there;
        // a one-pixel line of no length draws nothing.
        if (state.pen.width > 1) {
            // The dot is as wide as the pen and centred on the pixel centre: width 5 gives r =
            // 2.5. Setting the brush directly does not upset the remembered one, since UseBrush
            // sets its brush at each call.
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
        // Both directions are taken before either end moves, as a two-point line uses the same
        // segment for both. From (2, 3) to (6, 3) the centres run from x = 2.5 to 6.5; the shift
        // makes that 2.0 to 6.0, which covers pixels 2 to 5.
        const wxPoint2DDouble first = unit(at[0], at[1]);
        const wxPoint2DDouble last = unit(at[at.size() - 2], at.back());
        at.front() -= first * 0.5;
        at.back() -= last * 0.5;
    }
    StrokePath(state, [&at](auto& path) {
        path.MoveTo(at[0].m_x, at[0].m_y);
        for (std::size_t i = 1; i < at.size(); ++i)
            path.LineTo(at[i].m_x, at[i].m_y);
        return true;
    });
}

void CWxPainter::Polygon(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    // Two points enclose no area but still give an outline, there and back; fewer give nothing.
    if (points.size() < 2)
        return;
    const wxPolygonFillMode mode = state.polyFillMode == WINDING ? wxWINDING_RULE : wxODDEVEN_RULE;
    // The outline runs through the pixel centres of the filled area's corners.
    auto build = [this, points](double shift) {
        // Captures the span by value, which does not copy the points. That holds because the
        // builder is used up before Polygon returns.
        return [this, points, shift](auto& path) {
            path.MoveTo(X(points[0].x) + shift, Y(points[0].y) + shift);
            for (std::size_t i = 1; i < points.size(); ++i)
                path.LineTo(X(points[i].x) + shift, Y(points[i].y) + shift);
            path.Close();
            return true;
        };
    };
    // The fill uses whole coordinates, the pixel edges, and the outline is shifted by half a
    // pixel. A side at x = 10 bounds the fill at 10.0, while its one-pixel line runs at 10.5 and
    // covers pixel 10.
    if (!state.brush.IsNull())
        FillPath(state, mode, build(0));
    StrokePath(state, build(0.5));
}

namespace {

// Adds a shape to a path; false when the path cannot take it (rounded
// corners on the cairo context).
bool AddShape(CWxPathSink& path, int shape, double x, double y, double w, double h, CSize corner)
{
    switch (shape) {
    case 0: path.Rectangle(x, y, w, h); break;
    case 1: path.Ellipse(x, y, w, h); break;
    default: {
        // The corner size is a full width and height, so it is halved, and the smallest value wins
        // to keep the arcs inside the shape. A 20 x 10 corner on a 100 x 50 shape gives min(10, 5,
        // 50, 25) = 5. Negative corners end up as 0, square.
        const double radius = std::min({corner.cx / 2.0, corner.cy / 2.0, w / 2, h / 2});
        path.RoundedRectangle(x, y, w, h, std::max(radius, 0.0));
        break;
    }
    }
    return true;
}

bool AddShape(CCairoPathSink& path, int shape, double x, double y, double w, double h, CSize /*corner*/)
{
    // The shape numbers are those Shape assigns: 0 rectangle, 1 ellipse, anything else rounded.
    // The refusal comes before anything is added and sends the caller to the wx path.
    switch (shape) {
    case 0: path.Rectangle(x, y, w, h); return true;
    case 1: path.Ellipse(x, y, w, h); return true;
    default: return false;
    }
}

} // namespace

void CWxPainter::Shape(const CDeviceDrawState& state, const CRect& rect, enum Shape shape, CSize corner)
{
    if (rect.IsRectEmpty())
        return;
    const double x = X(rect.left);
    const double y = Y(rect.top);
    const double w = rect.Width();
    const double h = rect.Height();
    const bool outlined = !state.pen.IsNull();
    // The kept pictures need a solid or null brush and an undashed pen, and the tools to keep them
    // in. When Draw returns false the ellipse goes on to the general route below.
    if (shape == Shape::Ellipse && m_cairo != nullptr && m_tools != nullptr &&
        (state.brush.IsNull() || state.brush.style == BS_SOLID) && !Dashed(state.pen)) {
        std::optional<COLORREF> fill;
        if (!state.brush.IsNull())
            fill = state.brush.colour;
        std::optional<CWxEllipseImages::Outline> outline;
        if (outlined)
            outline = CWxEllipseImages::Outline{state.pen.width, state.pen.colour};
        // The offset is taken off here in whole pixels, because Draw works in the context's
        // coordinates.
        const CRect at(rect.left - m_offset.x, rect.top - m_offset.y, rect.right - m_offset.x,
                       rect.bottom - m_offset.y);
        if (m_tools->ellipses.Draw(m_cairo, at, fill, outline, m_clip))
            return;
    }
    const int kind = shape == Shape::Rectangle ? 0 : shape == Shape::Ellipse ? 1 : 2;
    auto build = [kind, corner](double ax, double ay, double aw, double ah) {
        return [=](auto& path) { return AddShape(path, kind, ax, ay, aw, ah, corner); };
    };
    if (!state.brush.IsNull()) {
        // For a rect from 0 to 10, an outlined rectangle is filled from 0 to 10 and its one-pixel
        // outline, at 0.5 to 9.5, covers the border pixels 0 and 9. Outlined curves are filled
        // along the outline's own centre line, so no fill shows outside it. Without a pen the fill
        // runs from 0 to 9 and ends at pixel 8.
        if (outlined && shape == Shape::Rectangle)
            FillPath(state, wxODDEVEN_RULE, build(x, y, w, h));
        else if (outlined)
            FillPath(state, wxODDEVEN_RULE, build(x + 0.5, y + 0.5, w - 1, h - 1));
        else
            FillPath(state, wxODDEVEN_RULE, build(x, y, w - 1, h - 1));
    }
    StrokePath(state, build(x + 0.5, y + 0.5, w - 1, h - 1));
}

void CWxPainter::Rectangle(const CDeviceDrawState& state, const CRect& rect) { Shape(state, rect, Shape::Rectangle, {}); }

void CWxPainter::Ellipse(const CDeviceDrawState& state, const CRect& rect) { Shape(state, rect, Shape::Ellipse, {}); }

void CWxPainter::RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner)
{
    Shape(state, rect, Shape::RoundRect, corner);
}

void CWxPainter::FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush)
{
    // The brush is the argument, not state.brush; the state supplies just the colours and mode for
    // hatches and patterns.
    if (rect.IsRectEmpty() || brush.IsNull())
        return;
    // The context fills a rectangle without a path (single pixels and
    // backgrounds are many); the null pen leaves its outline out.
    UseBrush(brush, state.textColour, state.bkColour, state.bkMode);
    m_gc.SetPen(wxNullGraphicsPen);
    // Covers the full width and height, unlike Shape with a null pen: 0 to 10 fills pixels 0 to 9.
    m_gc.DrawRectangle(X(rect.left), Y(rect.top), rect.Width(), rect.Height());
}

// Ellipses painted from kept pictures give the pixels cairo gives the same
// ellipse drawn in place, whatever the size, pen, fill and position (part
// of it off the picture too).

#include "platform/wx/CWxEllipseImages.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// The picture is 48 pixels square, and two cases reach past it on purpose: one starts at x -8 and
// ends at y 60, another starts at y -5 and ends at x 60.
constexpr int kSize = 48;
constexpr COLORREF kFill = RGB(200, 40, 10);
constexpr COLORREF kPen = RGB(10, 60, 220);

struct EllipseCase {
    CRect rect;
    bool filled;
    int penWidth; // 0: no outline
};

void SetColour(cairo_t* cairo, COLORREF colour)
{
    cairo_set_source_rgba(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0,
                          1.0);
}

// A side of zero or less adds no path: the rectangle one pixel wide has w - 1 = 0. Scaling by zero
// would put the cairo context into an error state and stop all later drawing.
void AddEllipse(cairo_t* cairo, double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    // The path starts at the rightmost point, where the arc at angle 0 begins, so no extra line
    // leads into the arc.
    cairo_move_to(cairo, x + w, y + h / 2);
    cairo_save(cairo);
    cairo_translate(cairo, x + w / 2, y + h / 2);
    cairo_scale(cairo, w / 2, h / 2);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The scale is undone before the caller strokes. The points added keep their places, but the
    // pen keeps its width in pixels instead of being stretched with the ellipse.
    cairo_restore(cairo);
    cairo_close_path(cairo);
}

// The ellipse drawn in place, as the painter draws it on a context without
// kept masks.
void DrawInPlace(cairo_t* cairo, const EllipseCase& c)
{
    const double x = c.rect.left, y = c.rect.top, w = c.rect.Width(), h = c.rect.Height();
    if (c.filled) {
        // With a pen the fill takes the outline's path, through pixel centres: x 10 and width 20
        // give edges at 10.5 and 29.5. Without one it runs from 10 to 29.
        if (c.penWidth > 0)
            AddEllipse(cairo, x + 0.5, y + 0.5, w - 1, h - 1);
        else
            AddEllipse(cairo, x, y, w - 1, h - 1);
        SetColour(cairo, kFill);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cairo);
    }
    if (c.penWidth > 0) {
        // cairo_fill used up the path, so the outline adds its own.
        AddEllipse(cairo, x + 0.5, y + 0.5, w - 1, h - 1);
        const bool wide = c.penWidth > 1;
        SetColour(cairo, kPen);
        cairo_set_line_width(cairo, c.penWidth);
        cairo_set_line_cap(cairo, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cairo, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cairo);
    }
}

// The picture's pixels after drawing on a white picture.
template <class Draw>
std::vector<unsigned char> Picture(const Draw& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    // Without smoothing a pixel is either painted or left alone, which lets the pictures be
    // compared byte by byte.
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    draw(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The bytes belong to the surface, so they are copied before it is destroyed.
    std::vector<unsigned char> pixels(data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * kSize);
    cairo_surface_destroy(surface);
    return pixels;
}

TEST(WxEllipseImages, KeptEllipsesGiveThePixelsOfTheEllipseDrawnInPlace)
{
    const std::vector<EllipseCase> cases{
        {CRect(10, 10, 30, 22), true, 1},  {CRect(11, 9, 30, 22), true, 1},   {CRect(5, 7, 40, 40), false, 1},
        {CRect(10, 10, 31, 23), true, 0},  {CRect(12, 12, 36, 20), true, 3},  {CRect(12, 12, 36, 21), false, 2},
        {CRect(20, 20, 22, 21), true, 1},  {CRect(20, 20, 21, 21), true, 0},  {CRect(-8, 30, 14, 60), true, 1},
        {CRect(33, -5, 60, 12), false, 4}, {CRect(3, 3, 45, 45), true, 1},
    };
    // One store serves all the cases, so shapes kept from earlier ones are there while later ones
    // draw.
    CWxEllipseImages kept;
    for (const EllipseCase& c : cases) {
        const auto inPlace = Picture([&](cairo_t* cairo) { DrawInPlace(cairo, c); });
        // Twice: the picture made, then the picture kept.
        for (int pass = 0; pass < 2; ++pass) {
            const auto fromMasks = Picture([&](cairo_t* cairo) {
                std::optional<COLORREF> fill;
                if (c.filled)
                    fill = kFill;
                std::optional<CWxEllipseImages::Outline> outline;
                if (c.penWidth > 0)
                    outline = CWxEllipseImages::Outline{c.penWidth, kPen};
                EXPECT_TRUE(kept.Draw(cairo, c.rect, fill, outline));
            });
            EXPECT_TRUE(fromMasks == inPlace) << "ellipse " << c.rect.left << "," << c.rect.top << " " << c.rect.right
                                              << "," << c.rect.bottom << " pen " << c.penWidth << " pass " << pass;
        }
        // Two blank pictures would be equal too. The smallest cases are left out, as an ellipse of
        // 2 by 1 has a height of 0 after the subtraction.
        if (c.rect.Width() > 2 && c.rect.Height() > 2) {
            EXPECT_NE(inPlace, Picture([](cairo_t*) {})) << "the ellipse draws something";
        }
    }
    // A second pass that stored its shape again could bring the count to 22 for 11 cases.
    EXPECT_LE(kept.Size(), cases.size());
}

TEST(WxEllipseImages, TheKeptShapesAreBounded)
{
    CWxEllipseImages kept;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cairo = cairo_create(surface);
    // The widths run from 2 to kMaxShapes + 11, which makes ten more different shapes than may be
    // kept.
    for (int w = 2; w < 2 + static_cast<int>(CWxEllipseImages::kMaxShapes) + 10; ++w)
        kept.Draw(cairo, CRect(0, 0, w, 5), kFill, std::nullopt);
    EXPECT_LE(kept.Size(), CWxEllipseImages::kMaxShapes);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

} // namespace

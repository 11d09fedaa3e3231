/*
 * Draws an ellipse by pasting a picture of it, made on first use and found again by size and
 * colours. Draw builds the key, looks it up in m_shapes, lets Make rasterise a missing shape, and
 * then either copies the opaque runs straight into the target's pixels or paints the picture
 * through cairo. A false result means nothing was painted.
 */
#include "platform/wx/CWxEllipseImages.h"

#include "platform/wx/CWxImageTarget.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// The ellipse of the painter's path: as a wx path object holds it.
void AddEllipse(cairo_t* cairo, double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    cairo_move_to(cairo, x + w, y + h / 2);
    cairo_save(cairo);
    cairo_translate(cairo, x + w / 2, y + h / 2);
    // The scale turns the unit circle into the ellipse. It is undone before any stroke, since a
    // pen drawn under it would be thicker along one axis.
    cairo_scale(cairo, w / 2, h / 2);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cairo);
    cairo_close_path(cairo);
}

void SetColour(cairo_t* cairo, COLORREF colour)
{
    cairo_set_source_rgba(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0,
                          1.0);
}

} // namespace

// Owns its surface and frees it once, so a Picture is held by pointer and not copied.
struct CWxEllipseImages::Picture {
    cairo_surface_t* surface = nullptr; // ARGB32, opaque where the shape is, else clear
    int margin = 0;
    // The opaque pixels, row by row (none when a pixel is partly clear).
    std::optional<std::vector<CWxImageTarget::Run>> runs;
    ~Picture()
    {
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    }
};

// Defined here because destroying the map needs the complete Picture, which the header only
// declares.
CWxEllipseImages::CWxEllipseImages() = default;
CWxEllipseImages::~CWxEllipseImages() = default;

std::unique_ptr<CWxEllipseImages::Picture> CWxEllipseImages::Make(const Key& key)
{
    const auto [w, h, fill, penWidth, penColour] = key;
    auto picture = std::make_unique<Picture>();
    // Room around the shape for the half of the pen that lies outside the path, and two pixels
    // more: a pen of 1 gives 2, a pen of 5 gives 4.
    picture->margin = penWidth / 2 + 2;
    const int width = w + 2 * picture->margin;
    const int height = h + 2 * picture->margin;
    // The half pixel puts the path on pixel centres. With w 10 and a pen of 1 the surface is 14
    // wide and the path runs from 2.5 to 11.5, the centres of columns 2 and 11; Draw's offset puts
    // these on the first and last column of the rectangle.
    const double at = picture->margin + 0.5;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cairo = cairo_create(surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    if (fill >= 0) {
        if (penWidth > 0)
            AddEllipse(cairo, at, at, w - 1, h - 1);
        else
            AddEllipse(cairo, picture->margin, picture->margin, w - 1, h - 1);
        SetColour(cairo, static_cast<COLORREF>(fill));
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cairo);
    }
    if (penWidth > 0) {
        // cairo_fill has used up the path, so the stroke needs it again.
        AddEllipse(cairo, at, at, w - 1, h - 1);
        const bool wide = penWidth > 1;
        SetColour(cairo, penColour);
        cairo_set_line_width(cairo, penWidth);
        cairo_set_line_cap(cairo, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cairo, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cairo);
    }
    // A cairo context keeps its first error, so this one check covers all the drawing calls above.
    const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cairo);
    // Pending drawing must reach the pixels before OpaqueRuns reads them.
    cairo_surface_flush(surface);
    if (!drawn) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    picture->surface = surface;
    picture->runs = CWxImageTarget::OpaqueRuns(surface);
    return picture;
}

bool CWxEllipseImages::Draw(cairo_t* target, const CRect& rect, std::optional<COLORREF> fill,
                            std::optional<Outline> outline, const CClipRegion* clip)
{
    // Another surface (a window's on the X server) may rasterise shapes
    // otherwise than cairo's own pixels.
    if (cairo_surface_get_type(cairo_get_target(target)) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    // Black is colour 0, so no fill is -1 in a wider type. An outline counts as at least 1 wide,
    // which leaves 0 to mean none.
    const Key key{rect.Width(), rect.Height(), fill ? static_cast<long long>(*fill) : -1,
                  outline ? std::max(outline->width, 1) : 0, outline ? outline->colour : 0};
    auto found = m_shapes.find(key);
    if (found == m_shapes.end()) {
        if (m_shapes.size() >= kMaxShapes)
            m_shapes.clear();
        // A failed Make is stored as null too, so the same shape is not tried again until the map
        // is emptied.
        found = m_shapes.emplace(key, Make(key)).first;
    }
    const Picture* picture = found->second.get();
    if (picture == nullptr)
        return false;
    // Opaque pixels over the target give the shape's colours exactly; clear
    // ones leave the target as it was.
    const CPoint at(rect.left - picture->margin, rect.top - picture->margin);
    if (clip != nullptr && picture->runs) {
        if (auto pixels = CWxImageTarget::Open(target, *clip)) {
            pixels->CopyRuns(at, picture->surface, *picture->runs);
            return true;
        }
    }
    // This way replaces the context's source; a caller that goes on drawing has to set its own
    // again.
    cairo_set_source_surface(target, picture->surface, at.x, at.y);
    cairo_paint(target);
    return true;
}

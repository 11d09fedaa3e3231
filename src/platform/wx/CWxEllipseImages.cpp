#include "platform/wx/CWxEllipseImages.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace {

// The ellipse of the painter's path: as a wx path object holds it.
void AddEllipse(cairo_t* cairo, double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    cairo_move_to(cairo, x + w, y + h / 2);
    cairo_save(cairo);
    cairo_translate(cairo, x + w / 2, y + h / 2);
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

struct CWxEllipseImages::Masks {
    cairo_surface_t* fill = nullptr;    // A8 coverage; null: none
    cairo_surface_t* outline = nullptr; // A8 coverage; null: none
    int margin = 0;
    ~Masks()
    {
        if (fill != nullptr)
            cairo_surface_destroy(fill);
        if (outline != nullptr)
            cairo_surface_destroy(outline);
    }
};

CWxEllipseImages::CWxEllipseImages() = default;
CWxEllipseImages::~CWxEllipseImages() = default;

std::unique_ptr<CWxEllipseImages::Masks> CWxEllipseImages::Make(const Key& key)
{
    const auto [w, h, filled, penWidth] = key;
    auto masks = std::make_unique<Masks>();
    masks->margin = penWidth / 2 + 2;
    const int width = w + 2 * masks->margin;
    const int height = h + 2 * masks->margin;
    const double at = masks->margin + 0.5;
    auto render = [&](auto&& draw) -> cairo_surface_t* {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_t* cairo = cairo_create(surface);
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(cairo, 1, 1, 1, 1);
        draw(cairo);
        const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cairo);
        cairo_surface_flush(surface);
        if (!drawn) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        return surface;
    };
    if (filled) {
        masks->fill = render([&](cairo_t* cairo) {
            if (penWidth > 0)
                AddEllipse(cairo, at, at, w - 1, h - 1);
            else
                AddEllipse(cairo, masks->margin, masks->margin, w - 1, h - 1);
            cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cairo);
        });
        if (masks->fill == nullptr)
            return nullptr;
    }
    if (penWidth > 0) {
        masks->outline = render([&](cairo_t* cairo) {
            AddEllipse(cairo, at, at, w - 1, h - 1);
            const bool wide = penWidth > 1;
            cairo_set_line_width(cairo, penWidth);
            cairo_set_line_cap(cairo, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cairo, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
            cairo_stroke(cairo);
        });
        if (masks->outline == nullptr)
            return nullptr;
    }
    return masks;
}

bool CWxEllipseImages::Draw(cairo_t* target, const CRect& rect, std::optional<COLORREF> fill,
                            std::optional<Outline> outline)
{
    // Another surface (a window's on the X server) may rasterise shapes
    // otherwise than cairo's own pixels.
    if (cairo_surface_get_type(cairo_get_target(target)) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const Key key{rect.Width(), rect.Height(), fill.has_value(), outline ? std::max(outline->width, 1) : 0};
    auto found = m_shapes.find(key);
    if (found == m_shapes.end()) {
        if (m_shapes.size() >= kMaxShapes)
            m_shapes.clear();
        found = m_shapes.emplace(key, Make(key)).first;
    }
    const Masks* masks = found->second.get();
    if (masks == nullptr)
        return false;
    const double x = rect.left - masks->margin;
    const double y = rect.top - masks->margin;
    if (fill && masks->fill != nullptr) {
        SetColour(target, *fill);
        cairo_mask_surface(target, masks->fill, x, y);
    }
    if (outline && masks->outline != nullptr) {
        SetColour(target, outline->colour);
        cairo_mask_surface(target, masks->outline, x, y);
    }
    return true;
}

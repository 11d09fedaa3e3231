#pragma once
// Ellipses drawn once and kept as coverage masks: cairo strokes and fills a
// small ellipse at the cost of many rectangles, and a design shows the same
// few ellipses (the position marks) thousands of times. An ellipse is kept
// by its size, its pen's width and colour and its fill colour (or none) as
// a picture with transparency: cairo's own pixels of that shape without
// antialiasing, drawn at a whole-pixel offset, so that painting the picture
// gives the pixels cairo gives the shape in place. At most kMaxShapes are
// kept.

#include "platform/framework/CClipRegion.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>

struct _cairo;
struct _cairo_surface;

class CWxEllipseImages {
public:
    static constexpr std::size_t kMaxShapes = 256;

    struct Outline {
        int width = 1; // one-pixel pens have square ends, wider ones round
        COLORREF colour = 0;
    };

    CWxEllipseImages();
    ~CWxEllipseImages();
    CWxEllipseImages(const CWxEllipseImages&) = delete;
    CWxEllipseImages& operator=(const CWxEllipseImages&) = delete;

    // Paints the ellipse in the rectangle (device pixels, not empty) on the
    // cairo context, as the painter draws it: the fill (when given) inside
    // the outline's pixel centres, or one pixel short of the right and
    // bottom edges without an outline; the outline through the pixel
    // centres of the rectangle's edges less one pixel. False when the
    // context draws on another surface than a picture in memory, or when
    // the picture cannot be made: the caller draws it. With the region the
    // context is clipped to (device pixels) the picture's pixels are
    // written into the target directly where they can be (CWxImageTarget).
    bool Draw(_cairo* target, const CRect& rect, std::optional<COLORREF> fill, std::optional<Outline> outline,
              const CClipRegion* clip = nullptr);

    std::size_t Size() const { return m_shapes.size(); }

private:
    struct Picture;
    // Width, height, fill colour (-1: none), pen width (0: none), pen colour.
    using Key = std::tuple<int, int, long long, int, COLORREF>;
    static std::unique_ptr<Picture> Make(const Key& key);

    std::map<Key, std::unique_ptr<Picture>> m_shapes;
};

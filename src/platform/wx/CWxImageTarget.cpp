/*
 * Checks that a cairo image surface can be written directly and then paints into its memory. Open
 * makes the checks and returns a target holding its own reference to the surface. Blend and
 * CopyRuns both write through ForEachRun, which cuts their rectangles to the surface and the clip
 * and gathers the touched area in m_dirty; the destructor reports that area to cairo. OpaqueRuns
 * finds the spans that CopyRuns takes. The clip region is held by reference, so it must outlive
 * the target.
 */
#include "platform/wx/CWxImageTarget.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace {

// a x b / 255, rounded as pixman rounds it.
inline std::uint32_t MulUn8(std::uint32_t a, std::uint32_t b)
{
    // Adding half of 256 and folding the high byte back in divides by 255 with rounding and
    // without a division. For 200 x 128 the sum is 25728, its high byte 100, and the result 100;
    // 255 x 255 gives exactly 255.
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Whether the context draws on its target as it stands: no transformation,
// OVER, no group.
bool Plain(cairo_t* cairo)
{
    // While a group is open, cairo_get_target still names the original surface, and writing there
    // would bypass the group, hence the comparison of the two targets.
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cairo) != CAIRO_OPERATOR_OVER ||
        cairo_get_group_target(cairo) != cairo_get_target(cairo))
        return false;
    return CWxImageTarget::IsUntransformed(cairo);
}

// Whether the surface is a picture in memory whose pixels map one to one to
// device pixels.
bool WritableImage(cairo_surface_t* surface)
{
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    // Both accepted formats hold one pixel in 32 bits, which the pointer arithmetic in ForEachRun
    // and the writers depends on.
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    double x = 0;
    double y = 0;
    cairo_surface_get_device_offset(surface, &x, &y);
    if (x != 0 || y != 0)
        return false;
    cairo_surface_get_device_scale(surface, &x, &y);
    return x == 1 && y == 1;
}

} // namespace

bool CWxImageTarget::IsUntransformed(_cairo* cairo)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo, &matrix);
    return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0 && matrix.x0 == 0 && matrix.y0 == 0;
}

std::optional<CWxImageTarget> CWxImageTarget::Open(cairo_t* cairo, const CClipRegion& clip)
{
    if (cairo == nullptr || clip.IsEmpty() || !Plain(cairo))
        return std::nullopt;
    cairo_surface_t* surface = cairo_get_target(cairo);
    if (!WritableImage(surface))
        return std::nullopt;
    // Drawing that cairo still holds back must reach the memory before pixels are read or changed
    // there.
    cairo_surface_flush(surface);
    CWxImageTarget target(surface, clip);
    // Leaving here destroys the local target, which drops its reference; nothing is marked dirty
    // because nothing was written.
    if (target.m_data == nullptr)
        return std::nullopt;
    // The context's clip must be the region given: the same extents.
    CRect expected;
    // Cairo's extents end at the surface, so the region's box is cut to it first: a box reaching x
    // = 50 on a surface 40 wide gives 40 on both sides. Only the boxes are compared, so the caller
    // must have applied this very region.
    expected.IntersectRect(clip.GetBox(target.m_bounds), target.m_bounds);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cairo, &x1, &y1, &x2, &y2);
    if (x1 != expected.left || y1 != expected.top || x2 != expected.right || y2 != expected.bottom)
        return std::nullopt;
    return target;
}

CWxImageTarget::CWxImageTarget(cairo_surface_t* surface, const CClipRegion& clip)
    : m_surface(surface), m_clip(clip), m_data(cairo_image_surface_get_data(surface)),
      m_stride(cairo_image_surface_get_stride(surface)),
      m_bounds(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface))
{
    // Pairs with the destroy in the destructor and keeps the pixels behind m_data alive for as
    // long as the target exists.
    cairo_surface_reference(m_surface);
}

CWxImageTarget::CWxImageTarget(CWxImageTarget&& other) noexcept
    : m_surface(other.m_surface), m_clip(other.m_clip), m_data(other.m_data), m_stride(other.m_stride),
      m_bounds(other.m_bounds), m_dirty(other.m_dirty)
{
    // The reference moves with the pointer. The emptied source must do nothing in its destructor,
    // or the reference would be dropped twice.
    other.m_surface = nullptr;
}

CWxImageTarget::~CWxImageTarget()
{
    if (m_surface == nullptr)
        return;
    // Cairo has to be told of pixels changed without it, and this must happen before the reference
    // is given up.
    if (!m_dirty.IsRectEmpty())
        cairo_surface_mark_dirty_rectangle(m_surface, m_dirty.left, m_dirty.top, m_dirty.Width(), m_dirty.Height());
    cairo_surface_destroy(m_surface);
}

template <class Write>
void CWxImageTarget::ForEachRun(const CRect& rect, const Write& write)
{
    CRect area;
    if (!area.IntersectRect(rect, m_bounds))
        return;
    // Rectangles are half-open, so bottom and right are not written. The stride counts bytes,
    // which is why it is applied to the byte pointer before the cast to pixels.
    auto runs = [&](const CRect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            write(reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride), part.left,
                  part.right, y);
        // The union is one bounding box, so it may also cover untouched pixels between separate
        // parts.
        m_dirty.UnionRect(m_dirty, part);
    };
    if (m_clip.IsUnlimited()) {
        runs(area);
        return;
    }
    // Blend needs these rectangles not to overlap, since a pixel visited twice would be mixed
    // twice.
    for (const CRect& r : m_clip.GetRects()) {
        CRect part;
        if (part.IntersectRect(area, r))
            runs(part);
    }
}

void CWxImageTarget::Blend(CPoint at, const Coverage& mask, COLORREF colour)
{
    const std::uint32_t red = GetRValue(colour);
    const std::uint32_t green = GetGValue(colour);
    const std::uint32_t blue = GetBValue(colour);
    // COLORREF keeps red in the low byte, the pixel in bits 16 to 23: RGB(255, 128, 0) becomes
    // 0xFFFF8000.
    const std::uint32_t opaque = 0xFF000000u | red << 16 | green << 8 | blue;
    ForEachRun(CRect(at, CSize(mask.width, mask.height)), [&](std::uint32_t* row, int x0, int x1, int y) {
        // The row and columns arrive in target coordinates, already clipped, so the mask is
        // indexed relative to its corner. With at.y = 20 and a width of 8, row 23 starts at value
        // 24.
        const std::uint8_t* m = mask.values.data() + static_cast<std::size_t>(y - at.y) * mask.width;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t cover = m[x - at.x];
            if (cover == 0)
                continue;
            if (cover == 255) {
                row[x] = opaque;
                continue;
            }
            // The colour through the coverage over the pixel.
            const std::uint32_t d = row[x];
            // Each channel's two parts are at most cover and 255 - cover, so their sum fits in 8
            // bits and nothing carries into the next channel. Red at cover 128 over white gives
            // alpha 128 + 127 = 255, red 255, and green and blue 127.
            const std::uint32_t rest = 255 - cover;
            row[x] = (cover + MulUn8(Channel(d, 24), rest)) << 24 |
                     (MulUn8(red, cover) + MulUn8(Channel(d, 16), rest)) << 16 |
                     (MulUn8(green, cover) + MulUn8(Channel(d, 8), rest)) << 8 |
                     (MulUn8(blue, cover) + MulUn8(Channel(d, 0), rest));
        }
    });
}

std::optional<std::vector<CWxImageTarget::Run>> CWxImageTarget::OpaqueRuns(cairo_surface_t* picture)
{
    // The top byte of an RGB24 pixel is undefined, so testing it as alpha would mean nothing.
    if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (data == nullptr)
        return std::nullopt;
    std::vector<Run> runs;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width;) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha != 0 && alpha != 0xFF)
                return std::nullopt;
            if (alpha == 0) {
                // Colours are premultiplied, so a clear pixel has to be zero throughout. Colour
                // left under a zero alpha would be added to the target by OVER, and skipping the
                // pixel would then give another result.
                if (row[x] != 0)
                    return std::nullopt;
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (row[x] >> 24) == 0xFF)
                ++x;
            // x already stands one past the run. Alphas 0, 255, 255, 0 give the run [1, 3). A
            // wholly clear picture gives an empty list, which is not the same as no answer.
            runs.push_back({y, start, x});
        }
    }
    return runs;
}

// The picture is neither flushed here nor are the runs checked against its size, so they must come
// from OpaqueRuns on this same picture, unchanged since.
void CWxImageTarget::CopyRuns(CPoint at, cairo_surface_t* picture, std::span<const Run> runs)
{
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    if (data == nullptr)
        return;
    for (const Run& run : runs) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(run.y) * stride);
        // Each run becomes a rectangle one row high, so it gets the same clipping as a mask.
        ForEachRun(CRect(at.x + run.x0, at.y + run.y, at.x + run.x1, at.y + run.y + 1),
                   [&](std::uint32_t* row, int x0, int x1, int) {
                       // Clipping may have moved x0, so the source column is worked out from it. A
                       // run [2, 9) placed at x = 100 under a clip starting at 105 copies columns
                       // 5 to 8, 16 bytes.
                       std::memcpy(row + x0, source + (x0 - at.x), static_cast<std::size_t>(x1 - x0) * 4);
                   });
    }
}

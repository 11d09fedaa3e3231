// Pixels written into a cairo picture directly are the pixels cairo paints:
// a colour through every coverage value over varied pixels, opaque runs of a
// picture, both within a clip region; and only a context that draws on its
// picture as it stands is written directly.

#include "platform/wx/CWxImageTarget.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Side in pixels of the pictures drawn on. VariedPicture fills and Pixels reads exactly this
// square, so a smaller surface passed to Pixels would be read out of bounds. The clip rectangles
// and offsets below are chosen against it.
constexpr int kSize = 40;

// A picture of varied pixels: every channel runs through its values, with
// translucent pixels in an ARGB32 picture.
cairo_surface_t* VariedPicture(cairo_format_t format)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, kSize, kSize);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t alpha = 0xFF;
            // In ARGB32 the pixels on every third diagonal get a varying alpha, including 0 at (0,
            // 0); the others stay opaque, so both kinds lie side by side.
            if (format == CAIRO_FORMAT_ARGB32 && (x + y) % 3 == 0)
                alpha = static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
            // Cairo stores premultiplied colour, so each channel is scaled by alpha and can't
            // exceed it. At x = 1, y = 2 alpha is 37 + 22 = 59 and red is 13 * 59 / 255 = 3.
            auto channel = [alpha](int v) { return static_cast<std::uint32_t>(v % 256) * alpha / 255; };
            const std::uint32_t pixel =
                alpha << 24 | channel(x * 7 + y * 3) << 16 | channel(x * 13 + 90) << 8 | channel(y * 17 + x);
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    // Cairo must be told that the pixels were changed behind its back, just as the flush above had
    // to come before touching them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The pixels of the picture, the unused byte of RGB24 left out.
std::vector<std::uint32_t> Pixels(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            // Cairo leaves the top byte of RGB24 undefined, so two equal pictures may differ
            // there.
            pixels.push_back(opaque ? pixel & 0xFFFFFF : pixel);
        }
    return pixels;
}

// The varied picture after `draw` on a context clipped to the rectangles
// (none: unclipped).
std::vector<std::uint32_t> After(cairo_format_t format, const std::vector<CRect>& clip,
                                 const std::function<void(cairo_t*)>& draw)
{
    // Each call starts from a newly made, identical picture, so two results differ only by what
    // `draw` did.
    cairo_surface_t* surface = VariedPicture(format);
    cairo_t* cairo = cairo_create(surface);
    // Clipping to an empty path would shut out all drawing, so an empty list must skip the clip
    // altogether.
    if (!clip.empty()) {
        // The rectangles are gathered into one path and clipped once, which gives their union. A
        // clip per rectangle would intersect them, leaving nothing of two separate ones.
        for (const CRect& r : clip)
            cairo_rectangle(cairo, r.left, r.top, r.Width(), r.Height());
        cairo_clip(cairo);
    }
    draw(cairo);
    cairo_destroy(cairo);
    std::vector<std::uint32_t> pixels = Pixels(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

// The region of the rectangles: their bounding box less every pixel
// outside them.
CClipRegion Region(const std::vector<CRect>& rects)
{
    // A default region stands for no clip, matching After, which sets none for an empty list.
    if (rects.empty())
        return CClipRegion();
    CRect box = rects[0];
    for (const CRect& r : rects)
        box.UnionRect(box, r);
    CClipRegion region(box);
    // Edges are half open, as in PtInRect: right and bottom lie outside. For the two rectangles of
    // kClips the box is 36 x 36 = 1296 pixels, the rectangles hold 432 + 180, and 684 single
    // pixels are excluded.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (std::none_of(rects.begin(), rects.end(), [&](const CRect& r) { return r.PtInRect(CPoint(x, y)); }))
                region.Exclude(CRect(x, y, x + 1, y + 1));
    return region;
}

struct ClipCase {
    const char* name;
    // Goes to both After and Region, so that cairo's clip and the region given to Open describe
    // the same area.
    std::vector<CRect> rects;
};

const std::vector<ClipCase> kClips{
    {"unclipped", {}},
    {"one rectangle", {CRect(8, 6, 30, 27)}},
    {"two rectangles", {CRect(2, 2, 14, 38), CRect(20, 10, 38, 20)}},
};

TEST(WxImageTarget, BlendingGivesThePixelsOfCairoPaintingTheColourThroughTheMask)
{
    // Every coverage value, 16 x 16, placed partly off the picture too.
    std::vector<std::uint8_t> values(256);
    // 7 is odd, so multiplying modulo 256 reaches each value exactly once but out of order: 36
    // gives 252, 37 gives 3.
    for (int i = 0; i < 256; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 % 256);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 16, 16);
    cairo_surface_flush(mask);
    // Copied row by row because cairo chooses the stride of the mask, while `values` is packed at
    // 16 bytes a row.
    for (int y = 0; y < 16; ++y)
        std::memcpy(cairo_image_surface_get_data(mask) + y * cairo_image_surface_get_stride(mask), &values[y * 16], 16);
    cairo_surface_mark_dirty(mask);
    const CWxImageTarget::Coverage coverage{values, 16, 16};

    // At (30, -4) the mask loses its top 4 rows and its right 6 columns. It also misses the single
    // clip rectangle, which ends at column 30, so there the picture must stay unchanged.
    for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 30, 60), RGB(1, 128, 254)})
            for (const CPoint at : {CPoint(5, 7), CPoint(30, -4)})
                for (const ClipCase& clip : kClips) {
                    SCOPED_TRACE(std::string(clip.name) + (format == CAIRO_FORMAT_RGB24 ? " RGB24" : " ARGB32") +
                                 " colour " + std::to_string(colour) + " at " + std::to_string(at.x));
                    const auto painted = After(format, clip.rects, [&](cairo_t* cairo) {
                        cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                                             GetBValue(colour) / 255.0);
                        cairo_mask_surface(cairo, mask, at.x, at.y);
                    });
                    const CClipRegion region = Region(clip.rects);
                    const auto written = After(format, clip.rects, [&](cairo_t* cairo) {
                        auto target = CWxImageTarget::Open(cairo, region);
                        // A failed ASSERT leaves only this lambda; After still frees its context
                        // and surface, and the comparison below runs on the unpainted picture.
                        ASSERT_TRUE(target.has_value());
                        target->Blend(at, coverage, colour);
                    });
                    // The match must be exact, with no tolerance for rounding. A failure is
                    // identified by the trace, not by a dump of pixels.
                    EXPECT_TRUE(written == painted);
                }
    cairo_surface_destroy(mask);
}

TEST(WxImageTarget, OpaqueRunsGiveThePixelsOfCairoPaintingThePicture)
{
    // A picture opaque in a ring and a bar, clear elsewhere.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 14);
    cairo_t* drawing = cairo_create(picture);
    // Without antialiasing a pixel is either fully covered or untouched. Smoothed edges would be
    // translucent, and the picture would no longer be purely opaque or clear.
    cairo_set_antialias(drawing, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(drawing, 0.1, 0.5, 0.9);
    cairo_set_line_width(drawing, 2);
    // 6.3 is slightly more than a full turn of 2π, so the ring closes.
    cairo_arc(drawing, 10, 7, 5, 0, 6.3);
    cairo_stroke(drawing);
    cairo_set_source_rgb(drawing, 0.8, 0.2, 0);
    cairo_rectangle(drawing, 1, 11, 17, 2);
    cairo_fill(drawing);
    cairo_destroy(drawing);
    const auto runs = CWxImageTarget::OpaqueRuns(picture);
    ASSERT_TRUE(runs.has_value());
    EXPECT_FALSE(runs->empty());

    for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const CPoint at : {CPoint(3, 4), CPoint(-6, 30)})
            for (const ClipCase& clip : kClips) {
                SCOPED_TRACE(std::string(clip.name) + (format == CAIRO_FORMAT_RGB24 ? " RGB24" : " ARGB32") + " at " +
                             std::to_string(at.x));
                // Cairo's default operator replaces the target under opaque pixels and leaves it
                // alone under clear ones, which is why copying only the opaque runs can give the
                // same result.
                const auto painted = After(format, clip.rects, [&](cairo_t* cairo) {
                    cairo_set_source_surface(cairo, picture, at.x, at.y);
                    cairo_paint(cairo);
                });
                const CClipRegion region = Region(clip.rects);
                const auto written = After(format, clip.rects, [&](cairo_t* cairo) {
                    auto target = CWxImageTarget::Open(cairo, region);
                    ASSERT_TRUE(target.has_value());
                    target->CopyRuns(at, picture, *runs);
                });
                EXPECT_TRUE(written == painted);
            }
    cairo_surface_destroy(picture);
}

TEST(WxImageTarget, APartlyClearPictureHasNoOpaqueRuns)
{
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* drawing = cairo_create(picture);
    cairo_set_source_rgba(drawing, 1, 0, 0, 0.5);
    cairo_paint(drawing);
    cairo_destroy(drawing);
    // No value at all is a different answer from an empty list of runs: here each pixel is half
    // transparent, so copying could not reproduce what cairo paints.
    EXPECT_FALSE(CWxImageTarget::OpaqueRuns(picture).has_value());
    cairo_surface_destroy(picture);
}

TEST(WxImageTarget, OnlyAContextDrawingOnItsPictureAsItStandsIsWrittenDirectly)
{
    struct Case {
        const char* name;
        std::function<void(cairo_t*)> prepare;
        // The clip Open is told about, which need not be the one `prepare` set on the context.
        CClipRegion clip;
        bool direct;
    };
    // Cairo takes x, y, width, height and CRect takes left, top, right, bottom, so 4, 4, 10, 10
    // and 4, 4, 14, 14 are the same square. The group is still pushed when Open is called, so
    // drawing would go to a temporary surface instead of the picture. An empty rectangle, unlike a
    // default region, leaves no pixel to draw.
    const std::vector<Case> cases{
        {"plain", [](cairo_t*) {}, CClipRegion(), true},
        {"clipped as told", [](cairo_t* c) { cairo_rectangle(c, 4, 4, 10, 10); cairo_clip(c); },
         CClipRegion(CRect(4, 4, 14, 14)), true},
        {"clipped otherwise", [](cairo_t* c) { cairo_rectangle(c, 4, 4, 10, 10); cairo_clip(c); }, CClipRegion(),
         false},
        {"moved", [](cairo_t* c) { cairo_translate(c, 1, 0); }, CClipRegion(), false},
        {"scaled", [](cairo_t* c) { cairo_scale(c, 2, 2); }, CClipRegion(), false},
        {"another operator", [](cairo_t* c) { cairo_set_operator(c, CAIRO_OPERATOR_XOR); }, CClipRegion(), false},
        {"in a group", [](cairo_t* c) { cairo_push_group(c); }, CClipRegion(), false},
        {"nothing to draw in", [](cairo_t*) {}, CClipRegion(CRect(3, 3, 3, 3)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface and context per case keeps one case's transform, operator or group from
        // reaching the next.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
        cairo_t* cairo = cairo_create(surface);
        c.prepare(cairo);
        EXPECT_EQ(CWxImageTarget::Open(cairo, c.clip).has_value(), c.direct);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    // A picture in another format.
    cairo_surface_t* grey = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    // The context is otherwise as in the "plain" case, so only the format, one byte of alpha per
    // pixel, can account for the refusal.
    cairo_t* cairo = cairo_create(grey);
    EXPECT_FALSE(CWxImageTarget::Open(cairo, CClipRegion()).has_value());
    cairo_destroy(cairo);
    cairo_surface_destroy(grey);
}

} // namespace

#pragma once
// The pixels of a cairo context's target, written directly where cairo
// would give the same pixels: kept text masks and kept ellipse pictures are
// a few hundred pixels each, and cairo spends more on preparing each paint
// (patterns, clip, compositor choice) than on its pixels.
//
// Open answers a target only for a picture in memory (an image surface in
// RGB24 or ARGB32, no device offset or scale) drawn through a context with
// no transformation, the OVER operator and no group, whose clip is the
// region the caller applied (its box must be cairo's clip extents). The
// writes follow pixman's arithmetic for OVER of a solid colour through a
// coverage mask, and of a picture that is opaque or clear in each pixel, so
// the pixels are those cairo gives.
//
// A target lives for one paint of one shape: it flushes the surface when
// opened and marks the written rectangle dirty when it goes.

#include "platform/framework/CClipRegion.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct _cairo;
struct _cairo_surface;

class CWxImageTarget {
public:
    // An 8-bit coverage mask: `width` x `height` values, rows one after
    // the other.
    struct Coverage {
        std::span<const std::uint8_t> values;
        int width = 0;
        int height = 0;
    };

    // Whether the context draws without a transformation (its matrix is the
    // identity): device pixels are user units.
    static bool IsUntransformed(_cairo* cairo);

    // The target of the context within the clip (device pixels), or none
    // when its pixels cannot be written directly.
    static std::optional<CWxImageTarget> Open(_cairo* cairo, const CClipRegion& clip);
    ~CWxImageTarget();
    CWxImageTarget(CWxImageTarget&& other) noexcept;
    CWxImageTarget(const CWxImageTarget&) = delete;
    CWxImageTarget& operator=(const CWxImageTarget&) = delete;
    CWxImageTarget& operator=(CWxImageTarget&&) = delete;

    // A run of pixels of a picture's row: [x0, x1) of row y.
    struct Run {
        int y = 0;
        int x0 = 0;
        int x1 = 0;
    };

    // The runs of opaque pixels of an ARGB32 picture, row by row; none when
    // a pixel is neither opaque nor clear.
    static std::optional<std::vector<Run>> OpaqueRuns(_cairo_surface* picture);

    // Paints the colour through the mask placed with its top-left at `at`.
    void Blend(CPoint at, const Coverage& mask, COLORREF colour);
    // Copies the runs of an ARGB32 picture placed with its top-left at
    // `at`: the opaque runs of a picture whose pixels are opaque or clear
    // give the pixels of painting it over the target.
    void CopyRuns(CPoint at, _cairo_surface* picture, std::span<const Run> runs);

private:
    CWxImageTarget(_cairo_surface* surface, const CClipRegion& clip);
    // Calls write(row, x0, x1, y) for each run of the rectangle's pixels
    // inside the clip and the surface.
    template <class Write>
    void ForEachRun(const CRect& rect, const Write& write);

    _cairo_surface* m_surface;
    const CClipRegion& m_clip;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    CRect m_bounds;
    CRect m_dirty;
};

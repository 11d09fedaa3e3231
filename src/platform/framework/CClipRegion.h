#pragma once
// A clipping region in device pixels: a union of disjoint rectangles.
// Starts as "everything" (no clipping) or as a given rectangle.

#include "platform/core/Types.h"

#include <vector>

class CClipRegion {
public:
    // No clipping at all.
    CClipRegion() = default;
    explicit CClipRegion(const CRect& rect);

    bool IsUnlimited() const { return m_unlimited; }
    bool IsEmpty() const { return !m_unlimited && m_rects.empty(); }
    // The disjoint rectangles; empty when unlimited or empty.
    const std::vector<CRect>& GetRects() const { return m_rects; }
    // The bounding box; for an unlimited region the given limit.
    CRect GetBox(const CRect& limit) const;
    bool Contains(CPoint p) const;

    void Intersect(const CRect& rect);
    void Intersect(const CClipRegion& other);
    void Exclude(const CRect& rect);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

    friend bool operator==(const CClipRegion&, const CClipRegion&) = default;

private:
    bool m_unlimited = true;
    std::vector<CRect> m_rects;
};

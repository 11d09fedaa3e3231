/*
 * Holds a clip area as disjoint rectangles and narrows it by intersecting or cutting out. The
 * m_unlimited flag is separate from the list: unlimited lets everything through, while a limited
 * region with no rectangles lets nothing through. The operations build a new list from parts of
 * the old rectangles, so the parts stay disjoint without any merging.
 */
#include "platform/framework/CClipRegion.h"

#include "platform/core/GdiConstants.h"

#include <algorithm>

namespace {

// The parts of a that lie outside b (at most four rectangles).
void Subtract(const CRect& a, const CRect& b, std::vector<CRect>& out)
{
    CRect common;
    if (!common.IntersectRect(a, b)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take a's full width, the side strips only the height of common,
    // so no two overlap. Cutting (2,2,4,4) from (0,0,10,10) gives (0,0,10,2), (0,4,10,10),
    // (0,2,2,4) and (4,2,10,4).
    if (a.top < common.top)
        out.emplace_back(a.left, a.top, a.right, common.top);
    if (common.bottom < a.bottom)
        out.emplace_back(a.left, common.bottom, a.right, a.bottom);
    if (a.left < common.left)
        out.emplace_back(a.left, common.top, common.left, common.bottom);
    if (common.right < a.right)
        out.emplace_back(common.right, common.top, a.right, common.bottom);
}

} // namespace

CClipRegion::CClipRegion(const CRect& rect) : m_unlimited(false)
{
    CRect r = rect;
    r.NormalizeRect();
    if (!r.IsRectEmpty())
        m_rects.push_back(r);
}

CRect CClipRegion::GetBox(const CRect& limit) const
{
    if (m_unlimited)
        return limit;
    CRect box;
    for (const CRect& r : m_rects)
        box.UnionRect(box, r);
    return box;
}

bool CClipRegion::Contains(CPoint p) const
{
    if (m_unlimited)
        return true;
    return std::any_of(m_rects.begin(), m_rects.end(), [p](const CRect& r) { return r.PtInRect(p); });
}

void CClipRegion::Intersect(const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    // Everything cut down to r is r itself; an empty r leaves a limited region with no rectangles.
    if (m_unlimited) {
        *this = CClipRegion(r);
        return;
    }
    std::vector<CRect> kept;
    for (const CRect& each : m_rects) {
        CRect common;
        if (common.IntersectRect(each, r))
            kept.push_back(common);
    }
    m_rects = std::move(kept);
}

void CClipRegion::Intersect(const CClipRegion& other)
{
    if (other.m_unlimited)
        return;
    if (m_unlimited) {
        *this = other;
        return;
    }
    // Both lists are disjoint, so the pairwise overlaps are disjoint too.
    std::vector<CRect> kept;
    for (const CRect& mine : m_rects) {
        for (const CRect& theirs : other.m_rects) {
            CRect common;
            if (common.IntersectRect(mine, theirs))
                kept.push_back(common);
        }
    }
    m_rects = std::move(kept);
}

// An unlimited region cannot lose a part; callers limit it to the surface first.
void CClipRegion::Exclude(const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    if (m_unlimited || r.IsRectEmpty())
        return;
    std::vector<CRect> kept;
    for (const CRect& each : m_rects)
        Subtract(each, r, kept);
    m_rects = std::move(kept);
}

int CClipRegion::Complexity() const
{
    if (m_unlimited)
        return SIMPLEREGION;
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

#include "document/PlaneGeometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool PointInConvexPolygon(int x, int y, const CPoint* points, int count)
{
    if (!points || count < 1)
        return false;
    int sign = 0;
    for (int i = 0; i < count; ++i) {
        const CPoint& p = points[i];
        const CPoint& q = points[(i + 1) % count];
        const std::int64_t cross = std::int64_t{q.y - p.y} * (std::int64_t{p.x} - x) -
                                   std::int64_t{q.x - p.x} * (std::int64_t{p.y} - y);
        if (cross == 0)
            return false;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

namespace {

using Wide = __int128;

// num/den within [0, 1] (ends included or not), den != 0.
bool WithinUnit(Wide num, Wide den, bool includeEnds)
{
    if (den < 0)
        num = -num, den = -den;
    return includeEnds ? (num >= 0 && num <= den) : (num > 0 && num < den);
}

int ClampToInt(Wide value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

std::optional<CPoint> IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int mode)
{
    const Wide dx1 = Wide{x2} - x1, dy1 = Wide{y2} - y1;
    const Wide dx2 = Wide{x4} - x3, dy2 = Wide{y4} - y3;
    const Wide den = dx1 * dy2 - dy1 * dx2;
    if (den == 0)
        return std::nullopt; // equal slopes, both vertical included
    const Wide ex = Wide{x3} - x1, ey = Wide{y3} - y1;
    // The crossing is (x1, y1) + t (dx1, dy1) = (x3, y3) + u (dx2, dy2) with
    // t = tNum / den and u = uNum / den.
    const Wide tNum = ex * dy2 - ey * dx2;
    const Wide uNum = ex * dy1 - ey * dx1;
    // Lying within a segment's x range (its y range when it is vertical) is
    // the same as its parameter lying within [0, 1].
    if (mode >= 0 && !WithinUnit(tNum, den, true))
        return std::nullopt;
    if (mode >= 0 && !WithinUnit(uNum, den, mode > 0))
        return std::nullopt;
    // Exact truncation toward zero of x1 + tNum dx1 / den.
    return CPoint(ClampToInt((Wide{x1} * den + tNum * dx1) / den), ClampToInt((Wide{y1} * den + tNum * dy1) / den));
}

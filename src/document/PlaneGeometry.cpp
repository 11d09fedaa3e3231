#include "document/PlaneGeometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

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

// num/den within [0, 1] (ends included or not), den != 0; no value is
// negated, so the narrow type's lowest value needs no care.
template <class T>
bool WithinUnit(T num, T den, bool includeEnds)
{
    if (den < 0)
        return includeEnds ? (num <= 0 && num >= den) : (num < 0 && num > den);
    return includeEnds ? (num >= 0 && num <= den) : (num > 0 && num < den);
}

template <class T>
int ClampToInt(T value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// a * b - c * d, false when a step overflows.
bool MulSub(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t& out)
{
    std::int64_t ab, cd;
    return !__builtin_mul_overflow(a, b, &ab) && !__builtin_mul_overflow(c, d, &cd) &&
           !__builtin_sub_overflow(ab, cd, &out);
}

// (x * den + tNum * d) / den truncated toward zero, false on overflow.
bool PointOnLine(std::int64_t x, std::int64_t den, std::int64_t tNum, std::int64_t d, int& out)
{
    std::int64_t a, b, sum;
    if (__builtin_mul_overflow(x, den, &a) || __builtin_mul_overflow(tNum, d, &b) || __builtin_add_overflow(a, b, &sum) ||
        (den == -1 && sum == std::numeric_limits<std::int64_t>::min()))
        return false;
    out = ClampToInt(sum / den);
    return true;
}

// IntersectSegments in 64-bit arithmetic, which serves segments of the
// usual sizes; *fits is false when a step would overflow, and the answer
// must come from the wide arithmetic.
std::optional<CPoint> IntersectNarrow(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int mode,
                                      bool* fits)
{
    using Narrow = std::int64_t;
    *fits = false;
    const Narrow dx1 = Narrow{x2} - x1, dy1 = Narrow{y2} - y1;
    const Narrow dx2 = Narrow{x4} - x3, dy2 = Narrow{y4} - y3;
    const Narrow ex = Narrow{x3} - x1, ey = Narrow{y3} - y1;
    Narrow den, tNum, uNum;
    if (!MulSub(dx1, dy2, dy1, dx2, den) || !MulSub(ex, dy2, ey, dx2, tNum) || !MulSub(ex, dy1, ey, dx1, uNum))
        return std::nullopt;
    if (den == 0) {
        *fits = true;
        return std::nullopt;
    }
    if (mode >= 0 && (!WithinUnit(tNum, den, true) || !WithinUnit(uNum, den, mode > 0))) {
        *fits = true;
        return std::nullopt;
    }
    CPoint crossing;
    if (!PointOnLine(x1, den, tNum, dx1, crossing.x) || !PointOnLine(y1, den, tNum, dy1, crossing.y))
        return std::nullopt;
    *fits = true;
    return crossing;
}

} // namespace

std::optional<CPoint> IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int mode)
{
    bool fits = false;
    if (auto crossing = IntersectNarrow(x1, y1, x2, y2, x3, y3, x4, y4, mode, &fits); fits)
        return crossing;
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

#pragma once
// Integer plane geometry shared by the 3D scene and the DXF recorder.

#include "platform/core/Types.h"

#include <cmath>
#include <limits>
#include <optional>

// A double truncated toward zero to a 32-bit integer; values beyond the range
// give the nearest limit, NaN gives 0. Inline: the depth order calls it for
// every corner it compares.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// True when (x, y) lies strictly inside the convex polygon: for every edge
// P->Q (the last point joined to the first) the cross product
// (Q.y - P.y)(P.x - x) - (Q.x - P.x)(P.y - y) is non-zero and all have one
// sign. A point on the line of an edge is outside.
bool PointInConvexPolygon(int x, int y, const CPoint* points, int count);

// The crossing of the lines through (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4),
// truncated toward zero; none when the lines are parallel. With mode >= 0 the
// crossing must lie within the first segment (ends included); with mode > 0
// also within the second (ends included), with mode 0 strictly within the
// second; a negative mode checks no range.
std::optional<CPoint> IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int mode);

// Leaders and dimension lines of labels, and the vector arithmetic of the
// label drawing.

#include "view/LabelDrawSteps.h"

#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"
#include "view/CLabelFigure.h"
#include "view/CLabelPainter.h"

#include <algorithm>
#include <cmath>

namespace label_draw {

// Works out a label's leader as polylines in device pixels and draws them later. PrepareLeader
// yields one straight line for plain labels, and for branches and distances a dimension line with
// arrowheads, built in scene coordinates and then projected. It must run while the context still
// maps drawing units. DrawStrokes follows after the switch to text mapping, once the label's
// rectangle is known and can be cut out of the strokes.
double Dot(const C3DPoint& a, const C3DPoint& b) { return a.m_x * b.m_x + a.m_y * b.m_y + a.m_z * b.m_z; }

C3DPoint Cross(const C3DPoint& a, const C3DPoint& b)
{
    return C3DPoint(a.m_y * b.m_z - a.m_z * b.m_y, a.m_z * b.m_x - a.m_x * b.m_z, a.m_x * b.m_y - a.m_y * b.m_x);
}

double Norm(const C3DPoint& v) { return std::sqrt(Dot(v, v)); }

C3DPoint Unit(const C3DPoint& v)
{
    const double n = Norm(v);
    return n > 0.0 ? v / n : C3DPoint();
}

double Cosine(const C3DPoint& a, const C3DPoint& b)
{
    const double n = Norm(a) * Norm(b);
    return n > 0.0 ? Dot(a, b) / n : 0.0;
}

LeaderStrokes PrepareLeader(CLabel& label, CDC& dc, LabelLayout& layout, int mode)
{
    LeaderStrokes strokes;
    const bool moving = (mode & (CLabelFigure::drawSelected | CLabelFigure::drawDragged)) != 0;
    if (label.m_nKind != CLabel::kindBranch && label.m_nKind != CLabel::kindDist) {
        // A line from the anchor to the label.
        strokes.solid.push_back({layout[0], layout[1]});
        return strokes;
    }
    CPavinDoc* doc = label.GetDocument();
    CLabelFrame frame;
    if (!doc || !CLabelFigure(label).ComputeAnchors(layout[6].x, layout[6].y, moving ? -1 : -2, &frame))
        return strokes;
    const CScene3D& scene = doc->GetScene();
    const C3DPoint end0 = label.m_ptAnchor[0];
    const C3DPoint end1 = label.m_ptAnchor[1];
    C3DPoint p = frame.point;
    // A label at rest takes its point from what is stored: a distance as two coordinates along
    // frame.m and frame.c from end0, a branch as an offset from end0.
    if (!moving)
        p = label.m_nKind == CLabel::kindDist ? end0 + frame.m * label.m_ptAnchor[2].m_x + frame.c * label.m_ptAnchor[2].m_y
                                              : end0 + label.m_ptPosition;
    C3DPoint m = frame.m;
    const C3DPoint& n = frame.n;
    // e1 is end1 moved along n into the plane through p; f1 and f0 are the feet on the line
    // through p along m. With m = (1,0,0), n = (0,0,1), end0 = (0,0,0), end1 = (100,0,20) and p =
    // (50,30,0), e1 is (100,0,0), f1 is (100,30,0) and f0 is (0,30,0).
    const C3DPoint e1 = end1 + n * Dot(p - end1, n);
    C3DPoint f1 = p + m * Dot(e1 - p, m);
    const C3DPoint f0 = p + m * Dot(end0 - p, m);
    // m must run from f0 to f1, or the arrowheads and the test of along below would be the wrong
    // way round.
    if (Dot(f1 - f0, m) < 0)
        m = m * -1.0;
    const C3DPoint q = Cross(m, n);
    // The arrowheads: twice the margin, in drawing units.
    CSize arrow(2 * CLabelPainter::Get().m_nMX, 0);
    dc.DPtoLP(&arrow);
    const double s = std::abs(arrow.cx);
    const auto device = [&](const C3DPoint& point) {
        CPoint d = scene.Project(point);
        dc.LPtoDP(&d, 1);
        return d;
    };
    const CPoint F1 = device(f1), F0 = device(f0);
    layout[4] = F0;
    layout[5] = F1;
    strokes.solid.push_back({device(e1), F1});
    strokes.solid.push_back({F1, device(f1 - m * s + q * s), device(f1 - m * s - q * s), F1});
    strokes.solid.push_back({F1, F0});
    strokes.solid.push_back({F0, device(f0 + m * s + q * s), device(f0 + m * s - q * s), F0});
    strokes.solid.push_back({F0, device(end0)});
    // With the feet 100 apart, p at 130 lengthens the line from F1 and p at -20 from F0; p between
    // them adds nothing.
    const double along = Dot(p - f0, m);
    if (along > Dot(f1 - f0, m))
        strokes.solid.push_back({F1, device(p)});
    else if (along < 0)
        strokes.solid.push_back({F0, device(p)});
    // Drawn only where end1 lies more than one unit off the plane, like the 20 in the example
    // above.
    if (!(mode & CLabelFigure::drawDragged) && Norm(end1 - e1) > 1.0)
        strokes.dashed = {device(end1), device(e1)};
    return strokes;
}

namespace {

// The part of segment a-b inside the rectangle, as the interval [t0, t1] of
// its parameter; false when the segment misses it.
bool InsideInterval(CPoint a, CPoint b, const CRect& r, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // One pair for each edge: p below 0 means the segment enters there, above 0 that it leaves.
    // From (0,5) to (100,5) with a rectangle from (20,0) to (60,10), t0 becomes 0.2 and t1 0.6, so
    // PolylineAround draws x 0 to 20 and 60 to 100.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(a.x - r.left), static_cast<double>(r.right - a.x),
                         static_cast<double>(a.y - r.top), static_cast<double>(r.bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

CPoint At(CPoint a, CPoint b, double t)
{
    return CPoint(static_cast<int>(std::lround(a.x + (b.x - a.x) * t)), static_cast<int>(std::lround(a.y + (b.y - a.y) * t)));
}

// A polyline with the rectangle left out: each segment loses its part
// inside (the same picture as clipping the rectangle out, without a clip
// region per label).
void PolylineAround(CDC& dc, const std::vector<CPoint>& line, const CRect* hole)
{
    if (!hole) {
        dc.Polyline(line.data(), static_cast<int>(line.size()));
        return;
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        const CPoint a = line[i - 1], b = line[i];
        double t0 = 0.0, t1 = 0.0;
        if (!InsideInterval(a, b, *hole, t0, t1)) {
            dc.MoveTo(a);
            dc.LineTo(b);
            continue;
        }
        // A segment wholly inside has t0 = 0 and t1 = 1, so neither part is drawn.
        if (t0 > 0.0) {
            dc.MoveTo(a);
            dc.LineTo(At(a, b, t0));
        }
        if (t1 < 1.0) {
            dc.MoveTo(At(a, b, t1));
            dc.LineTo(b);
        }
    }
}

} // namespace

void DrawStrokes(CDC& dc, const LeaderStrokes& strokes, const CRect* hole)
{
    for (const auto& line : strokes.solid)
        if (line.size() >= 2)
            PolylineAround(dc, line, hole);
    if (strokes.dashed.size() >= 2) {
        const LOGPEN current = dc.GetCurrentLogPen();
        CPen dashed;
        dashed.CreatePen(PS_DASH, 0, current.lopnColor);
        CPen* old = dc.SelectObject(&dashed);
        PolylineAround(dc, strokes.dashed, hole);
        // The dashed pen is destroyed at the end of this block, so the former one has to be
        // selected again first.
        if (old)
            dc.SelectObject(old);
    }
}

} // namespace label_draw

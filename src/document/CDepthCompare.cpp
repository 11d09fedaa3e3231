#include "document/CDepthCompare.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CElementType.h"
#include "document/CScene3D.h"
#include "document/PlaneGeometry.h"
#include "document/Ports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The result of a comparison beyond which two boxes are ordered: touching
// boxes stay unordered.
constexpr double kDepthTolerance = 1.0;

// One projected edge: view x and y truncated, and the depths of its ends.
struct Edge {
    int x0, y0, x1, y1;
    double z0, z1;

    // Whether the rectangles spanned by the two edges meet (ends included):
    // edges that cannot cross are passed over quickly.
    bool MayCross(const Edge& o) const
    {
        return std::max(x0, x1) >= std::min(o.x0, o.x1) && std::max(o.x0, o.x1) >= std::min(x0, x1) &&
               std::max(y0, y1) >= std::min(o.y0, o.y1) && std::max(o.y0, o.y1) >= std::min(y0, y1);
    }

    // The depth at a point of the edge (by x, or by y when it is vertical).
    double DepthAt(CPoint p) const
    {
        const double t = x1 != x0 ? double(p.x - x0) / (x1 - x0) : double(p.y - y0) / (y1 - y0);
        return z0 + t * (z1 - z0);
    }
};

// The truncated view points of a box's eight corners and the rectangle
// they span: a face of the box never holds a view point outside it.
struct ViewCorners {
    int x[8], y[8];
    int x0, y0, x1, y1;

    explicit ViewCorners(const CBox& box)
    {
        for (std::size_t c = 0; c < 8; ++c) {
            x[c] = TruncateToInt(box.m_Projected[c].m_x);
            y[c] = TruncateToInt(box.m_Projected[c].m_y);
        }
        x0 = x1 = x[0];
        y0 = y1 = y[0];
        for (std::size_t c = 1; c < 8; ++c) {
            x0 = std::min(x0, x[c]);
            y0 = std::min(y0, y[c]);
            x1 = std::max(x1, x[c]);
            y1 = std::max(y1, y[c]);
        }
    }

    // Whether the rectangle spanned by the edge meets this one (ends
    // included). An edge that does not can cross no edge of the box.
    bool Meets(const Edge& e) const
    {
        return std::max(e.x0, e.x1) >= x0 && std::min(e.x0, e.x1) <= x1 && std::max(e.y0, e.y1) >= y0 &&
               std::min(e.y0, e.y1) <= y1;
    }
};

// Whether face f (0..5) of the box is drawn: GetFaceFlags without the call.
bool IsDrawn(const CBox& box, int f) { return ((box.m_nFaceFlags >> (4 * f)) & CBox::kDrawBit) != 0; }

// CBox::IsFacing without the call; no other value than 0..5 is a facing face.
bool IsFacing(const CBox& box, int f)
{
    return f >= 0 && f < 6 && ((box.m_nFaceFlags >> (4 * f)) & CBox::kFacingBit) != 0;
}

// The edges of a box's drawn faces that can cross an edge of the other box,
// each once; edges whose ends coincide on screen are left out. Returns
// their number (at most 12).
int DrawnEdges(const CBox& box, const ViewCorners& view, const ViewCorners& other, Edge (&edges)[12])
{
    int count = 0;
    std::uint64_t handled = 0; // bit 8 * lower corner + higher corner
    for (int f = 0; f < 6; ++f) {
        if (!IsDrawn(box, f))
            continue;
        for (int e = 0; e < 4; ++e) {
            const int c0 = CBox::kFaceCorners[f][e], c1 = CBox::kFaceCorners[f][(e + 1) % 4];
            const std::uint64_t pair = std::uint64_t{1} << (8 * std::min(c0, c1) + std::max(c0, c1));
            const auto i0 = static_cast<std::size_t>(c0), i1 = static_cast<std::size_t>(c1);
            const Edge edge{view.x[i0], view.y[i0], view.x[i1], view.y[i1], box.m_Projected[i0].m_z,
                            box.m_Projected[i1].m_z};
            if ((handled & pair) || (edge.x0 == edge.x1 && edge.y0 == edge.y1))
                continue;
            handled |= pair;
            if (other.Meets(edge))
                edges[count++] = edge;
        }
    }
    return count;
}

void Remember(double& best, double difference)
{
    if (std::abs(difference) > std::abs(best))
        best = difference;
}

bool IsInLineSlot(int slot, int entry) { return slot == CBoxOwner::kBodySlot || slot == entry || slot == OppositePort(entry); }

// Whether the body or an in-line link box (slot) of `from` sees `to` up the
// chain through its parent port, with `toSlot` also in line.
bool InOneLine(const CBoxOwner& from, int slot, const CBoxOwner& to, int toSlot)
{
    const int entry = from.GetEntryPort();
    const int up = OppositePort(entry);
    if (!IsInLineSlot(slot, entry))
        return false;
    for (const CBoxOwner* e = from.GetNeighbour(up); e; e = e->GetNeighbour(up))
        if (e == &to)
            return IsInLineSlot(toSlot, entry);
    return false;
}

} // namespace

int CDepthCompare::CompareOverlapping(const CBox& a, int slotA, const CBox& b, int flagsA, int flagsB) const
{
    const int i = slotA;
    const int k = b.GetSlot();
    if (const auto order = ByLinks(a, b, i, k))
        return *order;
    if (const auto order = ByFeedParts(a, b, i, k, flagsA, flagsB))
        return *order;
    const double best = ByGeometry(a, b);
    return best > kDepthTolerance ? 1 : best < -kDepthTolerance ? -1 : 0;
}

std::optional<int> CDepthCompare::ByLinks(const CBox& a, const CBox& b, int i, int k) const
{
    if (i > CBoxOwner::kBodySlot || k > CBoxOwner::kBodySlot)
        return std::nullopt;
    const CBoxOwner& ownerA = *a.m_pOwner;
    const CBoxOwner& ownerB = *b.m_pOwner;
    if (&ownerA == &ownerB) {
        if (i == OppositePort(k))
            return 0;
        if (i == CBoxOwner::kBodySlot && k < CBoxOwner::kBodySlot)
            return ByFacePair(a, k, b, OppositePort(k));
        if (k == CBoxOwner::kBodySlot && i < CBoxOwner::kBodySlot)
            return ByFacePair(a, OppositePort(i), b, i);
        return std::nullopt;
    }
    // The two link boxes of one link.
    if (i < CBoxOwner::kBodySlot && k == OppositePort(i) && ownerA.GetNeighbour(i) == &ownerB)
        return ByFacePair(a, i, b, k);
    if (InOneLine(ownerA, i, ownerB, k) || InOneLine(ownerB, k, ownerA, i))
        return 0;
    return std::nullopt;
}

int CDepthCompare::ByFacePair(const CBox& a, int faceA, const CBox& b, int faceB) const
{
    if (IsFacing(a, faceA))
        return -1;
    if (IsFacing(b, faceB))
        return 1;
    const CBoxOwner* last = a.m_pOwner;
    while (const CBoxOwner* next = last->GetNeighbour(faceB))
        last = next;
    return last->GetEntryPort() != faceB ? 1 : -1;
}

std::optional<int> CDepthCompare::ByFeedParts(const CBox& a, const CBox& b, int i, int k, int flagsA,
                                              int flagsB) const
{
    const CBoxOwner* owner = a.m_pOwner;
    if (!owner || owner != b.m_pOwner || owner->GetType() != CElementType::typeStart)
        return std::nullopt;
    const int ta = a.GetPartTag(), tb = b.GetPartTag();
    const bool secondA = flagsA & 2, secondB = flagsB & 2;
    // A box tagged 3 has two nodes: the first behind the boxes tagged 1 and
    // 2 of its element, the second in front of them.
    if (ta == 3 && (tb == 1 || tb == 2))
        return secondA ? 1 : -1;
    if (tb == 3 && (ta == 1 || ta == 2))
        return secondB ? -1 : 1;
    if ((ta == 2 && k == i - 6) || (tb == 2 && i == k - 6)) {
        if ((a.m_nLength == 0 && b.m_nLength == 0) || (a.m_nWidth == 0 && b.m_nWidth == 0) ||
            (a.m_nHeight == 0 && b.m_nHeight == 0))
            return ta == 2 ? 1 : -1;
    }
    if (ta == 3 && tb == 3 && (secondA || secondB))
        return 0;
    if ((ta == 4 || ta == 5 || tb == 4 || tb == 5) && BoxesOverlap(a, b))
        return 0;
    const int entry = owner->GetEntryPort();
    const int c = owner->GetNeighbour(OppositePort(entry)) ? OppositePort(entry) : entry;
    if (i > 20 && k == 7)
        return IsFacing(b, c) ? -1 : 1;
    if (k > 20 && i == 7)
        return IsFacing(a, c) ? 1 : -1;
    return std::nullopt;
}

double CDepthCompare::ByGeometry(const CBox& a, const CBox& b) const
{
    double best = 0.0;
    const ViewCorners viewA(a), viewB(b);
    Edge edgesA[12], edgesB[12];
    // Edges left out here fail MayCross with every edge of the other box,
    // so the pairs met, and their order, stay the same.
    const int countA = DrawnEdges(a, viewA, viewB, edgesA);
    const int countB = DrawnEdges(b, viewB, viewA, edgesB);
    for (int ea = 0; ea < countA; ++ea) {
        const Edge& p = edgesA[ea];
        for (int eb = 0; eb < countB; ++eb) {
            const Edge& q = edgesB[eb];
            if (!p.MayCross(q))
                continue;
            const auto crossing = IntersectSegments(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0, q.x1, q.y1, 1);
            if (crossing)
                Remember(best, p.DepthAt(*crossing) - q.DepthAt(*crossing));
        }
    }
    Remember(best, ByFaceCentres(a, b, ViewRect{viewB.x0, viewB.y0, viewB.x1, viewB.y1}));
    Remember(best, -ByFaceCentres(b, a, ViewRect{viewA.x0, viewA.y0, viewA.x1, viewA.y1}));
    return best;
}

double CDepthCompare::ByFaceCentres(const CBox& a, const CBox& b, const ViewRect& rectB) const
{
    // Each drawn face centre of a that falls on a face of b: how far a lies
    // in front of b along that line of sight.
    double best = 0.0;
    const C3DPoint& toViewer = m_scene.GetViewDirection();
    for (int f = 0; f < 6; ++f) {
        if (!IsDrawn(a, f))
            continue;
        const int* q = CBox::kFaceCorners[f];
        const C3DPoint centre = (a.GetCorner(q[0]) + a.GetCorner(q[2])) / 2.0;
        const CPoint view = m_scene.Project(centre);
        // A face holds a point strictly inside its quadrilateral, so within
        // the span of its corners: a point outside b's rectangle hits none.
        if (view.x < rectB.x0 || view.x > rectB.x1 || view.y < rectB.y0 || view.y > rectB.y1)
            continue;
        const int hit = b.HitTest(view.x, view.y, 1);
        if (!hit)
            continue;
        const C3DPoint p0 = b.GetCorner(CBox::kFaceCorners[hit - 1][0]);
        const C3DPoint n = CScene3D::FaceNormal(b, hit - 1);
        const C3DPoint nearer = centre + toViewer;
        const double d1 = CScene3D::DotProduct(centre - p0, n);
        const double d2 = CScene3D::DotProduct(nearer - p0, n);
        const C3DPoint onB = (centre * d2 - nearer * d1) / (d2 - d1);
        Remember(best, m_scene.Depth(centre) - m_scene.Depth(onB));
    }
    return best;
}

bool CDepthCompare::BoxesOverlap(const CBox& a, const CBox& b)
{
    const double half[3] = {a.m_nWidth / 2.0, a.m_nHeight / 2.0, a.m_nLength / 2.0};
    const std::array<C3DPoint, 8> corners = b.Corners();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        double lo = 0, hi = 0;
        for (std::size_t c = 0; c < 8; ++c) {
            const double v = CScene3D::DotProduct(corners[c] - a.m_Centre, a.Axes()[axis]);
            lo = c == 0 ? v : std::min(lo, v);
            hi = c == 0 ? v : std::max(hi, v);
        }
        if (!(lo < half[axis] && hi > -half[axis]))
            return false;
    }
    return true;
}

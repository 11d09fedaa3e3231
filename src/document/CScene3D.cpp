/*
 * Builds the view from three angles, projects boxes into it and keeps them in a depth-ordered list
 * of borrowed pointers. SetRotation makes the matrix, its inverse and a key; ProjectBox stores
 * view corners and bounds in the box, stamped with that key; Insert then sets the face flags and
 * sorts the box in. Insert does not project, so a box has to be projected for the current view
 * first, as Resort does. Within a batch Insert only notes boxes, and the last EndBatch sorts them.
 * The inverse matrix leads back from view points to world points.
 */
#include "document/CElementType.h"
#include "document/CScene3D.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CDepthCompare.h"
#include "document/CScenePicker.h"
#include "document/PlaneGeometry.h"
#include "document/Ports.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double C3DPoint::*kCoordinates[3] = {&C3DPoint::m_x, &C3DPoint::m_y, &C3DPoint::m_z};
constexpr double kFacingLimit = 0.01;
// How many noted boxes ahead EndBatch asks the memory for: a box noted
// early in a rebuild has long left the cache when it is sorted in.
constexpr std::size_t kPrefetchAhead = 8;

// What sorting a box in reads first: its slot records and its view bounds.
void Prefetch(const CBox* box)
{
    __builtin_prefetch(&box->SlotRecord(0));
    __builtin_prefetch(&box->m_ProjMin);
}

} // namespace

CScene3D::CScene3D()
{
    m_axes = {C3DPoint(1, 0, 0), C3DPoint(0, 1, 0), C3DPoint(0, 0, 1)};
    SetRotation(-30, -45, 0, false, false);
}

// Clear writes to the boxes still listed, so they have to outlive the scene or leave it before
// they are deleted.
CScene3D::~CScene3D() { Clear(); }

void CScene3D::SetRotation(int a, int b, int c, bool resort, bool relative)
{
    if (!relative)
        m_angles = {0, 0, 0};
    const int delta[3] = {a, b, c};
    for (std::size_t i = 0; i < 3; ++i) {
        // A delta of any size or sign ends in 0..359: its remainder is above -360, so adding 720
        // keeps the sum positive. -30 from 0 gives 690 % 360 = 330.
        const int angle = (m_angles[i] + delta[i] % 360 + 720) % 360;
        m_angles[i] = angle;
        m_radians[i] = angle * kDegree;
    }
    const double sa = std::sin(m_radians[0]), ca = std::cos(m_radians[0]);
    const double sb = std::sin(m_radians[1]), cb = std::cos(m_radians[1]);
    const double sc = std::sin(m_radians[2]), cc = std::cos(m_radians[2]);
    const double m[3][3] = {{cb * cc, cb * sc, -sb},
                            {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb},
                            {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            m_rotation[r][k] = m[r][k];
            // The matrix is a pure rotation, so its transpose is its inverse.
            m_inverse[k][r] = m[r][k];
        }
    m_viewDirection = Unproject(CPoint(0, 0), 1);
    // The matrix and the view direction follow from the angles alone.
    m_nProjectionKey = 1;
    // The angles are base-360 digits after a leading 1, which keeps the key from being 0: 330,
    // 315, 0 gives ((360 + 330) * 360 + 315) * 360 + 0 = 89537400.
    for (int angle : m_angles)
        m_nProjectionKey = m_nProjectionKey * 360 + static_cast<std::uint64_t>(angle);
    // Last, because sorting needs the new matrix and ProjectBox compares each box's stamp with the
    // new key.
    if (resort)
        Resort();
}

CPoint CScene3D::Project(const C3DPoint& p, C3DPoint* rotated) const
{
    const double x = m_rotation[0][0] * p.m_x + m_rotation[0][1] * p.m_y + m_rotation[0][2] * p.m_z;
    const double y = m_rotation[1][0] * p.m_x + m_rotation[1][1] * p.m_y + m_rotation[1][2] * p.m_z;
    if (rotated)
        *rotated = C3DPoint(x, y, Depth(p));
    return {TruncateToInt(x), TruncateToInt(y)};
}

double CScene3D::Depth(const C3DPoint& p) const
{
    return m_rotation[2][0] * p.m_x + m_rotation[2][1] * p.m_y + m_rotation[2][2] * p.m_z;
}

C3DPoint CScene3D::Unrotate(const C3DPoint& p) const
{
    return {m_inverse[0][0] * p.m_x + m_inverse[0][1] * p.m_y + m_inverse[0][2] * p.m_z,
            m_inverse[1][0] * p.m_x + m_inverse[1][1] * p.m_y + m_inverse[1][2] * p.m_z,
            m_inverse[2][0] * p.m_x + m_inverse[2][1] * p.m_y + m_inverse[2][2] * p.m_z};
}

C3DPoint CScene3D::Unproject(CPoint view, int depth) const { return Unrotate(C3DPoint(view.x, view.y, depth)); }

std::optional<C3DPoint> CScene3D::IntersectPlane(CPoint view, const C3DPoint& q, const C3DPoint& n) const
{
    const C3DPoint p0 = Unproject(view, 0);
    const C3DPoint p1 = p0 + m_viewDirection;
    // The distances from the plane, scaled by the length of n, of two points one unit apart on the
    // line of sight. Their difference is the dot product of the view direction and n, so the limit
    // below depends on the length of n as well as on the angle.
    const double d0 = DotProduct(p0 - q, n);
    const double d1 = DotProduct(p1 - q, n);
    if (std::abs(d1 - d0) < 0.05)
        return std::nullopt;
    // The point where the distance, linear along the line, becomes zero. With d0 = -4 and d1 = -3
    // this is p0 * -3 + p1 * 4, four steps from p0 toward the viewer.
    return (p0 * d1 - p1 * d0) / (d1 - d0);
}

int CScene3D::ScreenDistance(CPoint u, CPoint v)
{
    const double dx = static_cast<double>(u.x) - v.x, dy = static_cast<double>(u.y) - v.y;
    return TruncateToInt(std::sqrt(dx * dx + dy * dy));
}

C3DPoint CScene3D::Cross(const C3DPoint& a, const C3DPoint& b)
{
    return {a.m_y * b.m_z - a.m_z * b.m_y, a.m_z * b.m_x - a.m_x * b.m_z, a.m_x * b.m_y - a.m_y * b.m_x};
}

double CScene3D::DotProduct(const C3DPoint& a, const C3DPoint& b)
{
    return a.m_x * b.m_x + a.m_y * b.m_y + a.m_z * b.m_z;
}

C3DPoint CScene3D::FaceCross(const CBox& box, int face)
{
    const int* q = CBox::kFaceCorners[face];
    const C3DPoint c0 = box.GetCorner(q[0]);
    const C3DPoint e1 = box.GetCorner(q[2]) - c0;
    C3DPoint e2 = box.GetCorner(q[1]) - c0;
    if (e2 == C3DPoint())
        e2 = box.GetCorner(q[3]) - c0;
    return Cross(e1, e2);
}

C3DPoint CScene3D::FaceNormal(const CBox& box, int face)
{
    if (face < 0 || face > 5)
        return {};
    const C3DPoint normal = FaceCross(box, face);
    return normal == C3DPoint() ? box.GetFaceNormal(face) : normal;
}

void CScene3D::ProjectBox(CBox& box) const
{
    // A matching stamp spares the rotation, but the nibbles are still cleared, so both ways leave
    // the box without drawn faces until UpdateFaceFlags fills them.
    if (box.IsProjectedBy(m_nProjectionKey)) {
        box.m_nFaceFlags &= ~CBox::kFaceNibbles;
        return;
    }
    if (box.IsAxisGrid())
        ProjectGrid(box);
    else
        ProjectCorners(box);
    box.m_nFaceFlags &= ~CBox::kFaceNibbles;
    box.StampProjection(m_nProjectionKey);
}

void CScene3D::ProjectCorners(CBox& box) const
{
    // Only the rotated corners are kept: the view points Project would
    // truncate them to are not needed here.
    const double(&r)[3][3] = m_rotation;
    const std::array<C3DPoint, 8> corners = box.Corners();
    Rotated rotated;
    for (std::size_t i = 0; i < 8; ++i) {
        const C3DPoint& p = corners[i];
        for (std::size_t row = 0; row < 3; ++row)
            rotated[row][i] = r[row][0] * p.m_x + r[row][1] * p.m_y + r[row][2] * p.m_z;
    }
    double lower[3], upper[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        double corner[8];
        for (std::size_t i = 0; i < 8; ++i)
            corner[i] = corners[i].*kCoordinates[axis];
        WalkBounds(corner, lower[axis], upper[axis]);
    }
    box.m_BoundsMin = C3DPoint(lower[0], lower[1], lower[2]);
    box.m_BoundsMax = C3DPoint(upper[0], upper[1], upper[2]);
    StoreProjection(rotated, box);
}

void CScene3D::ProjectGrid(CBox& box) const
{
    // Each coordinate of a corner is that of corner 0 or of corner 7, so
    // each product of the rotation is one of two and each sum of the first
    // two products one of four: the sums ProjectCorners forms, in its order.
    const C3DPoint first = box.GetCorner(0);
    const C3DPoint last = box.GetCorner(7);
    Rotated rotated;
    for (std::size_t row = 0; row < 3; ++row) {
        const double* r = m_rotation[row];
        const double x[2] = {r[0] * first.m_x, r[0] * last.m_x};
        const double y[2] = {r[1] * first.m_y, r[1] * last.m_y};
        const double z[2] = {r[2] * first.m_z, r[2] * last.m_z};
        // Indexed by corner bits 0 (y) and 1 (x).
        const double xy[4] = {x[0] + y[0], x[0] + y[1], x[1] + y[0], x[1] + y[1]};
        // Corner 5 is binary 101: last y, first x, last z, so it takes xy[1] = x[0] + y[1] and
        // z[1].
        for (std::size_t i = 0; i < 8; ++i)
            rotated[row][i] = xy[i & 3] + z[i >> 2];
    }
    // The bounds the walk over the corners finds: each coordinate is met
    // first at corner 0.
    const auto lower = [](double a, double b) { return std::min(a, b); };
    const auto upper = [](double a, double b) { return std::max(a, b); };
    box.m_BoundsMin = C3DPoint(lower(first.m_x, last.m_x), lower(first.m_y, last.m_y), lower(first.m_z, last.m_z));
    box.m_BoundsMax = C3DPoint(upper(first.m_x, last.m_x), upper(first.m_y, last.m_y), upper(first.m_z, last.m_z));
    StoreProjection(rotated, box);
}

void CScene3D::WalkBounds(const double (&values)[8], double& lower, double& upper)
{
    // From the first value on, as std::min and std::max keep the bound
    // they have on a tie or beside a value that is not a number.
    lower = upper = values[0];
    for (std::size_t i = 1; i < 8; ++i) {
        lower = std::min(lower, values[i]);
        upper = std::max(upper, values[i]);
    }
}

void CScene3D::StoreProjection(const Rotated& rotated, CBox& box)
{
    double lower[3], upper[3];
    for (std::size_t row = 0; row < 3; ++row)
        WalkBounds(rotated[row], lower[row], upper[row]);
    for (std::size_t i = 0; i < 8; ++i)
        box.m_Projected[i] = C3DPoint(rotated[0][i], rotated[1][i], rotated[2][i]);
    box.m_ProjMin = C3DPoint(lower[0], lower[1], lower[2]);
    box.m_ProjMax = C3DPoint(upper[0], upper[1], upper[2]);
}

int CScene3D::ProjectCircle(const C3DPoint& centre, const C3DPoint& u, const C3DPoint& v)
{
    for (int k = 0; k <= kCirclePoints; ++k) {
        const double t = k * std::numbers::pi / 20;
        m_circle[static_cast<std::size_t>(k)] = Project(centre + u * std::cos(t) - v * std::sin(t));
    }
    return kCirclePoints;
}

int CScene3D::AxisToward(const C3DPoint& p, CPoint mouse, int* inout) const
{
    static const C3DPoint kDirections[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const int kBits[6] = {1, 2, 4, 8, 32, 16};
    // atan2 jumps from pi to -pi, so angles just past the jump are moved up by a full turn. -179
    // degrees becomes 181 and compares with 179 as 2 degrees apart, within the tolerance.
    constexpr double kWrapBelow = -3.07177948351002; // -(pi - 4 degrees)
    constexpr double kTolerance = 0.06981317007977318; // 4 degrees
    const auto wrapped = [&](double angle) { return angle < kWrapBelow ? angle + 2 * std::numbers::pi : angle; };

    const int preferred = inout && *inout >= 0 && *inout <= 5 ? *inout : -1;
    const CPoint s = Project(p);
    if (s == mouse)
        return -1;
    const double mouseAngle = wrapped(std::atan2(static_cast<double>(mouse.y) - s.y, static_cast<double>(mouse.x) - s.x));
    for (int i = 0; i < 6; ++i) {
        const CPoint e = Project(p + kDirections[i] * 10000.0);
        const int h = ScreenDistance(s, e);
        if (h < 100)
            continue;
        // The preferred direction needs no matching angle; the directions are tried in order and
        // the first one taken ends the search.
        const bool taken =
            i == preferred ||
            std::abs(wrapped(std::atan2(static_cast<double>(e.y) - s.y, static_cast<double>(e.x) - s.x)) - mouseAngle) < kTolerance;
        if (!taken)
            continue;
        // The projection scales lengths along an axis evenly, so the ratio on the screen gives the
        // world distance: h = 5000 and a mouse 250 away give 500.
        if (inout)
            *inout = TruncateToInt(static_cast<double>(ScreenDistance(s, mouse)) / h * 10000);
        return kBits[i];
    }
    return -1;
}

int CScene3D::DistanceToward(const C3DPoint& p, CPoint mouse, int preferred) const
{
    int value = preferred;
    return AxisToward(p, mouse, &value) == -1 ? -1 : value;
}

void CScene3D::Insert(CBox* box)
{
    box->m_nFaceFlags |= CBox::kInListBit;
    if (m_nBatches > 0) {
        CBoxSlotMap::Slots& slots = m_pendingSlots.FindOrAdd(box, {-1, -1});
        // A box may have two nodes at most, listed and noted ones together. Remove drops both
        // notes at once, so the slots fill from the first on and the count of used ones is the
        // index of the next free one.
        const int noted = (slots[0] >= 0) + (slots[1] >= 0);
        if (noted + m_list.CountNodes(box) >= 2)
            return;
        // The flags depend on which boxes of the same owner are in the scene at this moment, so
        // they are worked out here and not in EndBatch.
        UpdateFaceFlags(*box);
        slots[static_cast<std::size_t>(noted)] = static_cast<int>(m_pending.size());
        m_pending.push_back(box);
        return;
    }
    if (m_list.CountNodes(box) >= 2)
        return;
    UpdateFaceFlags(*box);
    m_list.Insert(box, CDepthCompare(*this));
}

void CScene3D::Remove(CBox* box)
{
    box->m_nFaceFlags &= ~CBox::kInListBit;
    if (m_nBatches > 0) {
        if (const CBoxSlotMap::Slots* slots = m_pendingSlots.Find(box)) {
            // The places are emptied rather than erased, since erasing would shift the indices
            // noted for other boxes.
            for (int slot : *slots)
                if (slot >= 0)
                    m_pending[static_cast<std::size_t>(slot)] = nullptr;
            m_pendingSlots.Erase(box);
        }
    }
    // A cursor left on one of the box's nodes would point at a free node after the removal.
    // Iterate then gives null until it is started again with 10 or 0.
    if (m_cursor != CDisplayList::kNone && m_list.BoxAt(m_cursor) == box)
        m_cursor = CDisplayList::kNone;
    m_list.Remove(box);
}

void CScene3D::Clear()
{
    // An empty list holds only free nodes, which have no box: a calculation
    // clears the scene the reset has already emptied.
    if (!m_list.IsEmpty())
        m_list.ForEachNodeBox([](CBox* box) { box->m_nFaceFlags &= ~CBox::kInListBit; });
    m_list.Clear();
    for (CBox* box : m_pending)
        if (box)
            box->m_nFaceFlags &= ~CBox::kInListBit;
    m_pending.clear();
    m_pendingSlots.Clear();
    m_cursor = CDisplayList::kNone;
}

void CScene3D::BeginBatch() { ++m_nBatches; }

void CScene3D::EndBatch()
{
    // A call without an open batch changes nothing; with two open, the first call only lowers the
    // count to 1 and the second sorts.
    if (m_nBatches <= 0 || --m_nBatches > 0)
        return;
    const CDepthCompare compare(*this);
    const std::size_t count = m_pending.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count && m_pending[i + kPrefetchAhead])
            Prefetch(m_pending[i + kPrefetchAhead]);
        if (CBox* box = m_pending[i])
            m_list.Insert(box, compare);
    }
    m_pending.clear();
    m_pendingSlots.Clear();
}

int CScene3D::CountNodes(const CBox* box) const
{
    int nodes = m_list.CountNodes(box);
    if (const CBoxSlotMap::Slots* slots = m_pendingSlots.Find(box))
        nodes += ((*slots)[0] >= 0) + ((*slots)[1] >= 0);
    return nodes;
}

void CScene3D::Resort()
{
    // The boxes are copied out first, because Clear empties the list. Each is projected before it
    // goes in, since ProjectBox clears the face nibbles that Insert sets; the other order would
    // leave the box without drawn faces.
    const std::vector<CBox*> boxes = m_list.Boxes();
    Clear();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        ProjectBox(**it);
        Insert(*it);
    }
}

CBox* CScene3D::Iterate(int code)
{
    switch (code) {
    case 10: m_cursor = m_list.Head(); break;
    case 0: m_cursor = m_list.Tail(); break;
    case -1:
        if (m_cursor != CDisplayList::kNone)
            m_cursor = m_list.Next(m_cursor);
        break;
    case 1:
        if (m_cursor != CDisplayList::kNone)
            m_cursor = m_list.Prev(m_cursor);
        break;
    default: m_cursor = CDisplayList::kNone; return nullptr;
    }
    if (m_cursor == CDisplayList::kNone)
        return nullptr;
    CBox* box = m_list.BoxAt(m_cursor);
    // The mark sits on the box, which both of its nodes share, so it holds for the node returned
    // here only until a later step reaches the same box.
    if (m_list.FlagsAt(m_cursor) & CDisplayList::kSecondNode)
        box->m_nStyle |= CBox::kSecondNodeStyle;
    else
        box->m_nStyle &= ~CBox::kSecondNodeStyle;
    return box;
}

int CScene3D::CompareDepth(const CBox& a, const CBox& b, int flagsA, int flagsB) const
{
    return CDepthCompare(*this).Compare(a, b, flagsA, flagsB);
}

bool CScene3D::BoxesOverlap(const CBox& a, const CBox& b) { return CDepthCompare::BoxesOverlap(a, b); }

std::uint32_t CScene3D::FacingNibbles(const CBox& box, bool* cornersOnly) const
{
    *cornersOnly = true;
    std::uint32_t nibbles = 0;
    if (box.IsAxisGrid() && GridFacing(box, nibbles))
        return nibbles;
    for (int f = 0; f < 6; ++f) {
        C3DPoint normal = FaceCross(box, f);
        if (normal == C3DPoint()) {
            normal = box.GetFaceNormal(f);
            *cornersOnly = false;
        }
        // Each face has four bits, face 2 bits 8 to 11. The dot product is the area as the viewer
        // sees it: a 100 by 100 face turned 60 degrees away gives 10000 * 0.5 = 5000.
        if (DotProduct(m_viewDirection, normal) > kFacingLimit)
            nibbles |= (CBox::kDrawBit | CBox::kFacingBit) << (4 * f);
    }
    return nibbles;
}

bool CScene3D::GridFacing(const CBox& box, std::uint32_t& nibbles) const
{
    // The corner steps along x, y and z, and the areas of the faces across
    // each axis as FaceCross forms them (its other products are zeros). On
    // a grid the steps from corner 0 to corners 2, 1 and 4 are those to
    // corner 7 along x, y and z.
    const C3DPoint first = box.GetCorner(0);
    const C3DPoint last = box.GetCorner(7);
    const double dx = last.m_x - first.m_x;
    const double dy = last.m_y - first.m_y;
    const double dz = last.m_z - first.m_z;
    const double acrossX = dy * dz;
    const double acrossY = dx * dz;
    const double acrossZ = dx * dy;
    // A face without area, or one too large for a number, takes the
    // general way.
    const auto usable = [](double area) { return area != 0 && std::isfinite(area); };
    if (!usable(acrossX) || !usable(acrossY) || !usable(acrossZ))
        return false;
    // The dot product with the view direction: the zeros of the normal add
    // nothing to the product along its axis. Faces 4, 3 and 1 take the
    // areas as they are, their opposite faces 0, 2 and 5 negated.
    const double alongX = m_viewDirection.m_x * acrossX;
    const double alongY = m_viewDirection.m_y * acrossY;
    const double alongZ = m_viewDirection.m_z * acrossZ;
    const double dots[6] = {-alongX, alongZ, -alongY, alongY, alongX, -alongZ};
    nibbles = 0;
    for (int f = 0; f < 6; ++f)
        if (dots[f] > kFacingLimit)
            nibbles |= (CBox::kDrawBit | CBox::kFacingBit) << (4 * f);
    return true;
}

void CScene3D::UpdateFaceFlags(CBox& box) const
{
    // A box entering the list again unmoved keeps the facing of its last
    // entry: the stamp vouches for its corners and the view.
    std::uint32_t facing = 0;
    if (!box.GetStampedFacing(m_nProjectionKey, facing)) {
        bool cornersOnly = true;
        facing = FacingNibbles(box, &cornersOnly);
        // A normal taken from the axes does not follow from the corners the stamp vouches for, so
        // such a result is worked out again on each entry.
        if (cornersOnly)
            box.KeepStampedFacing(m_nProjectionKey, facing);
    }
    // All six nibbles are replaced, so faces hidden by an earlier entry show again unless the
    // rules below hide them once more. A box without an owner stops here with each facing face
    // drawn.
    box.m_nFaceFlags = (box.m_nFaceFlags & ~CBox::kFaceNibbles) | facing;

    const CBoxOwner* owner = box.m_pOwner;
    if (!owner)
        return;
    const int slot = std::min(box.GetSlot(), CBoxOwner::kBodySlot + 1);
    const auto hide = [](CBox& b, int face) { b.m_nFaceFlags &= ~(CBox::kDrawBit << (4 * face)); };

    CBox* body = owner->GetBox(CBoxOwner::kBodySlot);
    const int type = owner->GetType();
    const bool hideBody = ((type >= CElementType::typeStraight && type <= CElementType::typeBranch5) ||
                           type == CElementType::typeElbowStraight) && body;
    const std::uint32_t code = owner->GetCode();
    const int subtype = static_cast<int>(code & 0xFF);
    // While this is set, the side of a link toward the body stays drawn. The second case reads
    // bits 20 to 23: code 0x00200006 has subtype 6 and 2 there, below 3, so it applies.
    bool keep = type == CElementType::typeStart && (subtype == 7 || (subtype == 6 && ((code >> 20) & 0xF) < 3));
    const bool specialBody = body && body->IsSpecial();

    // The body hides faces only against links already in the list; a link that enters later does
    // its part further down. Face numbers follow port numbers, so the link at port p meets the
    // body's face p with its own face OppositePort(p).
    if (slot == CBoxOwner::kBodySlot) {
        for (int port = 0; port < 6; ++port) {
            CBox* link = owner->GetBox(port);
            if (!link || !link->IsInList())
                continue;
            if (hideBody)
                hide(box, port);
            if (!keep && !specialBody)
                hide(*link, OppositePort(port));
        }
        return;
    }
    if (slot > CBoxOwner::kBodySlot)
        return;

    // A link larger than the body in either of the two dimensions compared for its port keeps its
    // inner face, since part of it stands out past the body: width 300 at port 1 against a body of
    // 250.
    if (type == CElementType::typeJoint && body) {
        switch (slot) {
        case 1:
        case 5: keep = keep || box.m_nWidth > body->m_nWidth || box.m_nHeight > body->m_nHeight; break;
        case 0:
        case 4: keep = keep || box.m_nLength > body->m_nLength || box.m_nHeight > body->m_nHeight; break;
        default: keep = keep || box.m_nWidth > body->m_nWidth || box.m_nLength > body->m_nLength; break;
        }
    }
    hide(box, slot);
    if (!keep && !specialBody)
        hide(box, OppositePort(slot));
    // The body may have entered first, so its covered face is hidden from here; if it enters
    // later, its own entry builds its flags anew.
    if (hideBody)
        hide(*body, slot);
    // All six faces go for a zero length: the owner's own at the port opposite its entry, the
    // neighbour's at the other ports. Without a neighbour there, the faces stay as they are.
    const CBoxOwner* neighbour = owner->GetNeighbour(slot);
    if (slot == OppositePort(owner->GetEntryPort()) ? owner->GetLength() == 0
                                                      : neighbour && neighbour->GetLength() == 0)
        for (int f = 0; f < 6; ++f)
            hide(box, f);
}

std::optional<C3DPoint> CScene3D::Pick(CPoint view, int* mode, CBox** box)
{
    return CScenePicker(*this).Pick(view, mode, box);
}

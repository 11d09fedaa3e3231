/*
 * Keeps an oriented box's corners in step with its centre, axes and extents, and answers hit,
 * connection, outlet and support queries for its owner element. The extent and centre setters pass
 * through ComputeCorners, which stores either a record from which grid corners are derived or a
 * list of eight corners, then has the owner's scene project the box. A projection stamp survives
 * as long as the corners stay bit for bit the same. GetAnchorPoint and GetSupportPoint share one
 * position cache: a call with an index outside the cache computes, later calls with a small index
 * read the points, and any computation in between replaces them.
 */
#include "document/CBox.h"

#include "document/CBlockPool.h"
#include "document/CBoxOwner.h"
#include "document/CBoxPositionCache.h"
#include "document/CBoxProjector.h"
#include "document/CElementType.h"
#include "document/PlaneGeometry.h"
#include "document/Ports.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"
#include "ranges/CRangeModelTraits.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The face that serves connection index (row) for an orientation code, then
// the face of that row for the owner's entry port.
constexpr int kSideRow[4][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}, {2, 1, 3, 0}, {3, 0, 2, 1}};
// Columns are entry ports 0..5. Connection 0 with orientation code 1 takes row kSideRow[0][1] = 2,
// and entry port 0 then gives face 2.
constexpr int kSideFace[4][6] = {{1, 4, 0, 4, 5, 0}, {5, 0, 4, 0, 1, 4}, {2, 2, 1, 1, 2, 2}, {3, 3, 5, 5, 3, 3}};
// Connection point n turned by the orientation code, then mapped to a corner
// by the entry port.
constexpr int kPointTurn[4][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {1, 3, 0, 2, 5, 7, 4, 6}, {3, 2, 1, 0, 7, 6, 5, 4}, {2, 0, 3, 1, 6, 4, 7, 5}};
// Rows are entry ports. Point 1 under orientation code 1 turns into 3, and entry port 0 maps that
// to corner 7.
constexpr int kPointCorner[6][8] = {{2, 3, 6, 7, 0, 1, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7}, {5, 1, 7, 3, 4, 0, 6, 2},
                                    {2, 6, 0, 4, 3, 7, 1, 5}, {4, 5, 0, 1, 6, 7, 2, 3}, {6, 7, 4, 5, 2, 3, 0, 1}};
// Connection points 8..19: the middles of these pairs.
constexpr int kMidPairs[12][2] = {{0, 2}, {2, 6}, {6, 4}, {4, 0}, {1, 3}, {3, 7},
                                  {7, 5}, {5, 1}, {0, 1}, {4, 5}, {2, 3}, {6, 7}};

constexpr int kRecordZeroBytes = 56;

// The result is an index into the four-way tables, so a value other than 32, 64 or 128 has to fall
// back to 0, the unturned case.
int OrientationCode(int orientation)
{
    switch (orientation) {
    case 32: return 1;
    case 64: return 2;
    case 128: return 3;
    default: return 0;
    }
}

// Bits 8..11 of the code: 0x0300 gives 3. Callers treat 0 as a case of its own.
int Variant(const CBoxOwner& element) { return static_cast<int>((element.GetCode() >> 8) & 0xF); }

std::wstring RunText(const CBoxOwner& element, std::wstring_view name)
{
    const std::wstring* value = element.GetRunProp(name);
    return value ? *value : std::wstring();
}

// The run's neutral side "COTE_NEUTRE": -1 when it is not set.
int NeutralSide(const CBoxOwner& element)
{
    // Unset needs its own value because side 0 is a real side. The range is not checked here;
    // callers accept only 0..3.
    const std::wstring* value = element.GetRunProp(L"COTE_NEUTRE");
    return value && !value->empty() ? qlm::ParseIntOrZero(*value) : -1;
}

// Each value takes four bytes, so the x and y of a projected corner fill the eight bytes that
// loading skips.
void StoreWhole(CArchive& ar, double value) { ar << static_cast<std::int32_t>(TruncateToInt(value)); }

CBlockPool& BoxPool()
{
    // Allocated once and never deleted, so a box destroyed during program shutdown still finds its
    // pool.
    static CBlockPool* const pool = new CBlockPool(sizeof(CBox));
    return *pool;
}

} // namespace

void* CBox::operator new(std::size_t size) { return BoxPool().Allocate(size); }

// The destructor is virtual, so the size is that of the object's dynamic type, which for a derived
// class can differ from the pool's sizeof(CBox).
void CBox::operator delete(void* block, std::size_t size) { BoxPool().Free(block, size); }

void CBox::Set(const C3DPoint& centre, int length, int width, int height)
{
    // All four values are stored before the single ComputeCorners; going through the separate
    // setters would compute and project the box up to four times.
    m_Centre = centre;
    m_nLength = std::abs(length);
    m_nWidth = std::abs(width);
    m_nHeight = std::abs(height);
    ComputeCorners();
}

void CBox::SetCentre(const C3DPoint& centre)
{
    m_Centre = centre;
    ComputeCorners();
}

void CBox::SetLength(int length)
{
    m_nLength = std::abs(length);
    ComputeCorners();
}

void CBox::SetWidth(int width)
{
    m_nWidth = std::abs(width);
    ComputeCorners();
}

void CBox::SetHeight(int height)
{
    m_nHeight = std::abs(height);
    ComputeCorners();
}

// Compares bits, so a centre of -0.0 does not match +0.0. The axes are not compared: SetAxes
// clears m_bCornerSource instead, and whatever else changes them must do the same.
bool CBox::IsCornerSource() const
{
    return m_bCornerSource && m_nSourceLength == m_nLength && m_nSourceWidth == m_nWidth &&
           m_nSourceHeight == m_nHeight && std::memcmp(&m_SourceCentre, &m_Centre, sizeof m_Centre) == 0;
}

void CBox::ComputeCorners()
{
    if (!IsCornerSource()) {
        // The grid form needs all extents above zero, because adding a zero extent could leave a
        // different sign on a zero coordinate than the general sums do. Loaded extents are taken
        // as read, so a negative one can arrive here and also goes the general way.
        if (m_Shape.IsWorld() && m_nWidth > 0 && m_nHeight > 0 && m_nLength > 0)
            ComputeGridCorners();
        else
            ComputeTurnedCorners();
    }
    // Runs even when the corners were kept, since the view may have changed; the stamp tells
    // whether the old projection still holds.
    UpdateProjection();
}

void CBox::ComputeTurnedCorners()
{
    const std::array<C3DPoint, 3>& axis = m_Shape.GetAxes();
    const C3DPoint w = axis[0] * (m_nWidth * 0.5);
    const C3DPoint h = axis[1] * (m_nHeight * 0.5);
    const C3DPoint l = axis[2] * (m_nLength * 0.5);
    std::array<C3DPoint, 8> corners;
    // With world axes, centre at the origin, width 10, height 4 and length 6, corner 2 (binary
    // 010) is (5, 2, 3) and corner 5 (binary 101) is (-5, -2, -3). The order width, height, length
    // affects rounding, and with it the bitwise comparison below.
    for (int i = 0; i < 8; ++i) {
        C3DPoint c = m_Centre;
        c = (i & 2) ? c + w : c - w;
        c = (i & 1) ? c - h : c + h;
        c = (i & 4) ? c - l : c + l;
        corners[static_cast<std::size_t>(i)] = c;
    }
    // Bit for bit: a corner of -0.0 where +0.0 was counts as moved.
    const std::array<C3DPoint, 8> before = Corners();
    if (std::memcmp(corners.data(), before.data(), sizeof corners) != 0) {
        // This also clears m_bAxisGrid, so the flag is still set below only for a grid that did
        // not move. Such a box must keep its old record, because its corners are derived from it;
        // with m_bCornerSource cleared, the next ComputeCorners calculates again.
        ListCorners(corners);
        ClearProjectionStamp();
    }
    // Unmoved corners of a grid stay the grid of the record they came from.
    if (m_bAxisGrid)
        m_bCornerSource = false;
    else
        RecordSource();
}

void CBox::ComputeGridCorners()
{
    // The sums ComputeTurnedCorners forms, bit for bit: along the world axes
    // the other axes add zeros, which change no coordinate once an extent
    // above zero has been added to it (a sum that cancels is +0.0), so each
    // coordinate is the centre's plus or minus its own half extent (see
    // GridCorner): the record is all a grid keeps.
    const auto same = [](const C3DPoint& a, const C3DPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    bool unmoved = false;
    if (m_bAxisGrid) {
        // A grid is the same when its corners 0 and 7 are.
        const C3DPoint first = GridCorner(0);
        const C3DPoint last = GridCorner(7);
        // Corners 0 and 7 must be read before this call: GridCorner works from the record, so
        // afterwards it returns the new corners.
        RecordSource();
        unmoved = same(first, GridCorner(0)) && same(last, GridCorner(7));
    } else {
        // Corners written directly or loaded may be the same already: their
        // projection stamp stays. A box without a stamp has nothing to keep.
        const std::array<C3DPoint, 8> before = Corners();
        // The old corners are copied first because the next steps replace both the record and the
        // list. Corners() gives the grid only once m_bAxisGrid is set, so the comparison comes
        // last.
        RecordSource();
        m_Shape.DropCorners();
        m_bAxisGrid = true;
        if (m_nProjectionKey != 0) {
            const std::array<C3DPoint, 8> now = Corners();
            unmoved = std::memcmp(now.data(), before.data(), sizeof now) == 0;
        }
    }
    if (!unmoved)
        ClearProjectionStamp();
}

// For a box with m_bAxisGrid set this moves the corners themselves, so the caller has to compare
// old and new and deal with the stamp.
void CBox::RecordSource()
{
    m_SourceCentre = m_Centre;
    m_nSourceLength = m_nLength;
    m_nSourceWidth = m_nWidth;
    m_nSourceHeight = m_nHeight;
    m_bCornerSource = true;
}

std::array<C3DPoint, 8> CBox::Corners() const
{
    if (m_bAxisGrid) {
        const C3DPoint first = GridCorner(0);
        const C3DPoint last = GridCorner(7);
        std::array<C3DPoint, 8> corners;
        // Corner 6 (binary 110) takes x and z from corner 7 and y from corner 0.
        for (std::size_t i = 0; i < 8; ++i)
            corners[i] = C3DPoint((i & 2) ? last.m_x : first.m_x, (i & 1) ? last.m_y : first.m_y,
                                  (i & 4) ? last.m_z : first.m_z);
        return corners;
    }
    const CBoxShape::Corners* listed = m_Shape.GetCorners();
    return listed ? *listed : std::array<C3DPoint, 8>{};
}

// Leaves m_bCornerSource and the projection stamp alone; each caller settles those according to
// where the corners came from.
void CBox::ListCorners(const std::array<C3DPoint, 8>& corners)
{
    m_Shape.ListCorners(corners);
    m_bAxisGrid = false;
}

void CBox::SetCorners(const std::array<C3DPoint, 8>& corners)
{
    ListCorners(corners);
    m_bCornerSource = false;
    ClearProjectionStamp();
}

void CBox::SetCorner(int index, const C3DPoint& corner)
{
    if (index < 0 || index >= 8)
        return;
    // A grid has no single corner to overwrite, so all eight are worked out, one is replaced and
    // the box becomes a listed one. Another index than 0..7 changes nothing.
    std::array<C3DPoint, 8> corners = Corners();
    corners[static_cast<std::size_t>(index)] = corner;
    SetCorners(corners);
}

void CBox::SetAxes(const std::array<C3DPoint, 3>& axes)
{
    // Axes with the same bits keep the corner record valid, so the next ComputeCorners can skip
    // the work.
    if (std::memcmp(axes.data(), Axes().data(), sizeof axes) == 0)
        return;
    m_Shape.SetAxes(axes);
    m_bCornerSource = false;
}

void CBox::UpdateProjection()
{
    // Without an owner or a scene the projected members keep their old values. Assigning m_pOwner
    // later does not project the box; this has to be called again.
    if (!m_pOwner)
        return;
    if (const CBoxProjector* scene = m_pOwner->GetScene())
        scene->ProjectBox(*this);
}

C3DPoint CBox::GetFaceNormal(int face) const
{
    // Faces 0 and 4, 1 and 5, and 2 and 3 are opposite pairs on axes 1, 3 and 2.
    const std::array<C3DPoint, 3>& axis = m_Shape.GetAxes();
    switch (face) {
    case 0: return axis[0] * -1.0;
    case 1: return axis[2] * -1.0;
    case 2: return axis[1];
    case 3: return axis[1] * -1.0;
    case 4: return axis[0];
    case 5: return axis[2];
    default: return {};
    }
}

int CBox::GetFaceFlags(int face) const
{
    // Face 2 sits in bits 8..11, so flags of 0x300 give 3: drawn and facing.
    if (face >= 0 && face < 6)
        return static_cast<int>((m_nFaceFlags >> (4 * face)) & 0xF);
    // This value never contains kFacingBit, so a face number out of range, such as the -1 of
    // ConnectionSide, tests as not facing.
    return static_cast<int>(m_nFaceFlags & kInListBit);
}

int CBox::HitTest(int x, int y, int restrict) const
{
    if (restrict && IsSpecial() && !IsOwnerBody())
        return 0;
    for (int f = 0; f < 6; ++f) {
        // Faces turned away overlap the facing ones in the projection and would otherwise take
        // hits meant for those in front.
        if (!(GetFaceFlags(f) & kFacingBit))
            continue;
        CPoint quad[4];
        for (int k = 0; k < 4; ++k) {
            const C3DPoint& p = m_Projected[static_cast<std::size_t>(kFaceCorners[f][k])];
            quad[k] = CPoint(TruncateToInt(p.m_x), TruncateToInt(p.m_y));
        }
        if (PointInConvexPolygon(x, y, quad, 4))
            return f + 1;
    }
    return 0;
}

int CBox::ConnectionSide(int index, int turn) const
{
    if (!m_pOwner || index < 0 || index > 3)
        return -1;
    int o = OrientationCode(m_pOwner->GetOrientation());
    // 1000 has to be tested before the general case, where it would add a multiple of four and
    // leave the orientation as it is.
    if (turn == 1000)
        o = 0;
    else if (turn != 0)
        o = (o + turn + 1000) % 4;
    const int port = m_pOwner->GetEntryPort();
    if (o < 0 || port < 0 || port > 5)
        return -1;
    // For index 0, port 0 and orientation 64 the code is 2, the row 1 and the face 5. With turn 1
    // the code becomes (2 + 1 + 1000) % 4 = 3, the row 3 and the face 3. The 1000 keeps small
    // negative turns positive: code 0 with turn -1 gives 3.
    return kSideFace[kSideRow[index][o]][port];
}

C3DPoint CBox::GetConnectionPoint(int n) const
{
    if (!m_pOwner || n < 0 || n > 19)
        return {};
    // The pairs hold only numbers 0..7, so the recursion goes one level deep. Point 9 is the
    // middle of points 2 and 6.
    if (n >= 8) {
        const int* pair = kMidPairs[n - 8];
        return (GetConnectionPoint(pair[0]) + GetConnectionPoint(pair[1])) / 2.0;
    }
    const int port = m_pOwner->GetEntryPort();
    if (port < 0 || port > 5)
        return {};
    const int slot = GetSlot();
    // A box in none of the owner's slots is treated as equipment: the owner's orientation is
    // ignored and the corner comes from the equipment list.
    const int o = slot < CBoxOwner::kBoxSlots ? OrientationCode(m_pOwner->GetOrientation()) : 0;
    const int corner = kPointCorner[port][kPointTurn[o][n]];
    return slot < CBoxOwner::kBoxSlots ? GetCorner(corner) : EquipmentCorner(corner);
}

C3DPoint CBox::EquipmentCorner(int corner) const
{
    const CBox* latest = nullptr;
    const CBox* earlier = nullptr;
    // Walks from the end of the list to find the last two boxes with this owner and part tag; this
    // box may itself be one of them.
    for (int i = m_pOwner->GetEquipmentBoxCount() - 1; i >= 0 && !earlier; --i) {
        const CBox* box = m_pOwner->GetEquipmentBox(i);
        if (!box || box->m_pOwner != m_pOwner || box->GetPartTag() != GetPartTag())
            continue;
        (latest ? earlier : latest) = box;
    }
    if (!latest)
        return {};
    // Corners 4..7 lie on the far length side. They are reached from the latest box's near corner
    // by the length edge of the earlier box, not its own: a near corner at z 100 and an earlier
    // length of 40 along z give z 60.
    if (corner >= 4 && earlier)
        return latest->GetCorner(corner - 4) - (earlier->GetCorner(0) - earlier->GetCorner(4));
    return latest->GetCorner(corner);
}

C3DPoint CBox::GetAnchorPoint(int index, int request)
{
    CBoxPositionCache& cache = CBoxPositionCache::Shared();
    if (index >= 0 && index < CBoxPositionCache::kPoints)
        return cache.m_Points[static_cast<std::size_t>(index)];

    const CRangeModelTraits traits = ModelTraitsOf(m_pOwner ? RunText(*m_pOwner, L"Catalog") : std::wstring());
    // The outlet computation starts with this value in the counter. If it is still negative
    // afterwards, it is taken as zero outlets below.
    cache.m_nCounter = -request;

    int flag = -1;     // the side flag of the outlet computation, -1 when none ran
    int neutral = -1;  // the neutral side, when it was read
    int face = 0;
    const CBoxOwner* joint = nullptr;
    int variant = 0;
    if (m_pOwner && m_pOwner->GetRunCalcState() != 0 && !IsOwnerBody() &&
        m_pOwner->GetType() == CElementType::typeJoint) {
        joint = m_pOwner;
        const int entry = m_pOwner->GetEntryPort();
        // The box at the owner's entry port belongs to the joint on the other side of that port,
        // so that neighbour supplies the code and neutral side. If there is no neighbour, nothing
        // is computed.
        if (entry >= 0 && entry < 6 && m_pOwner->GetBox(entry) == this)
            joint = m_pOwner->GetNeighbour(entry);
        if (joint)
            variant = Variant(*joint);
        if (joint && (variant > 0 || traits.outletsAtEveryJoint)) {
            const int side = NeutralSide(*joint);
            if (side >= 0 && side <= 3) {
                neutral = side;
                // The orientation and entry port used here are those of this box's owner, even
                // when the joint is its neighbour.
                face = ConnectionSide(side, variant > 0 ? 1 : 0);
                // Indexes 10..19 force the side itself and 20..29 the opposite one. Any other
                // index picks whichever of the two faces the viewer, the side itself first; if
                // neither does, flag stays -1 and no outlets are computed.
                if (index >= 10 && index <= 19) {
                    flag = 0;
                } else if (index >= 20 && index <= 29) {
                    flag = 1;
                    face = OppositePort(face);
                } else if (GetFaceFlags(face) & kFacingBit) {
                    flag = 0;
                } else {
                    face = OppositePort(face);
                    if (GetFaceFlags(face) & kFacingBit)
                        flag = 1;
                }
                if (flag >= 0) {
                    // The face and the flag change together, because the flag says which of two
                    // opposite faces was taken: face 2 with flag 0 becomes face 3 with flag 1.
                    if (face == 2 && traits.mirroredOutletVariant != 0 && variant == traits.mirroredOutletVariant) {
                        face = 3;
                        flag ^= 1;
                    }
                    m_pOwner->ComputeOutlets(*this, face, flag);
                }
            }
        }
    }

    if (cache.m_nCounter < 0)
        cache.m_nCounter = 0;
    const int counter = cache.m_nCounter;
    const int added = flag >= 0 ? flag : index;
    // A counter of 0x0203 with flag 1 gives x = 3 and y = 2 * 256 + 1 = 513. Without a computation
    // the caller's index takes the flag's place.
    C3DPoint result(counter & 0xFF, ((counter >> 8) & 0xFF) * 256 + added, -1);
    if (neutral >= 0) {
        // The turn is the reverse of the one used for face, so side and face lie a quarter turn
        // apart. A neutral side is read only when a joint was found, so joint is not null here.
        int side = ConnectionSide(neutral, variant == 0 ? 1 : 0);
        if (variant == 0 && (joint->GetCode() & 0x1000))
            side = OppositePort(side);
        const bool keepsPort = added == traits.outletEntrySide;
        const int port = keepsPort ? joint->GetEntryPort() : OppositePort(joint->GetEntryPort());
        // Side 3, port 4 and face 5 give 768 + 64 + 5 = 837.
        result.m_z = side * 256 + port * 16 + face;
    }
    return result;
}

C3DPoint CBox::GetSupportPoint(int index, int boxIndex)
{
    CBoxPositionCache& cache = CBoxPositionCache::Shared();
    if (index >= 0 && index < CBoxPositionCache::kPoints)
        return cache.m_Points[static_cast<std::size_t>(index)];
    // Cleared before the early returns so that none leaves an old count behind. The old points do
    // stay in the cache, so the count decides how many may be read.
    cache.m_nCounter = 0;
    if (!m_pOwner || m_pOwner->GetRunCalcState() == 0)
        return {};
    if (!ModelTraitsOf(RunText(*m_pOwner, L"Catalog")).hasSupports)
        return {};

    // The element whose supports these are, the feed element whose equipment
    // box gives their face, and the joint that holds the neutral side.
    const CBoxOwner* element = m_pOwner;
    const int up = OppositePort(element->GetEntryPort());
    const int k = boxIndex >= 0 ? boxIndex : GetSlot();
    const CBoxOwner* feed = nullptr;
    if (k >= 6) {
        if (element->GetType() == CElementType::typeJoint || element->GetType() == CElementType::typeKit ||
            GetPartTag() != 0)
            return {};
        // The feed must be noted before the next step moves element on to its neighbour.
        if (k == 7 && element->GetType() == CElementType::typeStart && element->GetBox(11))
            feed = element;
        if (element->GetType() == CElementType::typeStart && element->GetNeighbour(up))
            element = element->GetNeighbour(up);
    }
    if (k == up && !(element = element->GetNeighbour(up)))
        return {};
    const CBoxOwner* holder = nullptr;
    if (k < 6) {
        const int port = element->GetEntryPort();
        // The walk keeps to the first element's entry port all the way. Only the nearest joint
        // counts: if its variant is 0 there is no holder, and the search does not go on past it.
        for (const CBoxOwner* e = element->GetNeighbour(port); e && !holder; e = e->GetNeighbour(port))
            if (e->GetType() == CElementType::typeJoint)
                holder = e;
        if (holder && Variant(*holder) == 0)
            holder = nullptr;
    }
    // Here each step leaves through the side opposite the current element's own entry port, until
    // a joint or start element is reached.
    const CBoxOwner* carrier = element;
    while (carrier && carrier->GetType() != CElementType::typeJoint && carrier->GetType() != CElementType::typeStart)
        carrier = carrier->GetNeighbour(OppositePort(carrier->GetEntryPort()));
    const std::wstring* text = carrier ? carrier->GetElementProp(L"SUPP") : nullptr;
    if (!text || text->empty())
        return {};

    // -1 means not set; the first distance item relies on this to record its direction in
    // m_dMarkA.
    cache.m_dMarkA = cache.m_dMarkB = cache.m_dMarkC = -1.0;
    int count = 0;
    // Has no bounds check. It relies on the loop testing count < 9 before each item and on an item
    // storing one point at most.
    const auto store = [&](const C3DPoint& p) { cache.m_Points[static_cast<std::size_t>(count++)] = p; };
    // A distance item "d:n" at `at` (the port digit) for the current element
    // and box slot.
    const auto distanceItem = [&](std::size_t at, const CBoxOwner* current, int slot) {
        const int d = (*text)[at] - L'0';
        long long n = qlm::ParseLongPrefix(std::wstring_view(*text).substr(at + 2));
        if (slot != 0) {
            if (const CBox* x = current->GetBox(slot)) {
                if (n == 0 && at + 2 < text->size() && (*text)[at + 2] == L'e') {
                    // An "e" in place of the number means half the box's extent along the given
                    // direction, in whole units: 51 gives 25.
                    const int extent = d == 1 || d == 5 ? x->m_nLength : d == 0 || d == 4 ? x->m_nWidth : x->m_nHeight;
                    n = extent / 2;
                    cache.m_dMarkC = 10.0;
                }
                store(x->m_Centre + GetFaceNormal(d) * static_cast<double>(n));
            }
        } else {
            // Uses up the distance element by element. With lengths 100 and 200 and n = 150, the
            // first leaves 50, which falls in the second; if that one is drawn 80 long, the point
            // lies 50 * 80 / 200 = 20 beyond the position of the element before it.
            for (const CBoxOwner* t = current->GetNeighbour(d); t; t = t->GetNeighbour(d)) {
                const int length = t->GetLength();
                if (n <= length) {
                    // Multiplying first keeps the precision of whole numbers. A positive n not
                    // above length also means that length is not zero.
                    const long long along = n > 0 ? n * t->GetDrawnLength() / length : n;
                    if (const CBoxOwner* before = t->GetNeighbour(OppositePort(d)))
                        store(before->GetPosition() + GetFaceNormal(d) * static_cast<double>(along));
                    break;
                }
                n -= length;
                // A distance does not run on past a joint or branch; the item then stores no
                // point.
                if (t->GetType() == CElementType::typeJoint || t->GetType() <= CElementType::typeBranch5)
                    break;
            }
        }
        if (cache.m_dMarkA < 0)
            cache.m_dMarkA = d;
    };

    std::size_t p = 0;
    // In "a2:50/74:e", "a" sets m_dMarkB to 0 and "2:50" measures 50 from the carrier in direction
    // 2. After the slash, "7" selects box slot 7 and "4:e" goes half its width in direction 4.
    // That makes two points at most, and m_dMarkA stays 2.
    while (count < 9) {
        const CBoxOwner* current = carrier;
        int slot = 0;
        while (p < text->size()) {
            const wchar_t c = (*text)[p];
            if (c >= L'a' && c <= L'f') {
                cache.m_dMarkB = c - L'a';
            } else if (c >= L'0' && c <= L'5') {
                if (p + 1 >= text->size())
                    break;
                if ((*text)[p + 1] == L':') {
                    distanceItem(p, current, slot);
                    break;
                }
                const int d = c - L'0';
                current = current->GetNeighbour(d);
                // One path digit moves to the next joint or branch in that direction, passing over
                // the elements between. If the walk runs out, the item is dropped.
                while (current && current->GetType() > CElementType::typeBranch5 &&
                       current->GetType() != CElementType::typeJoint)
                    current = current->GetNeighbour(d);
                if (!current)
                    break;
            } else if (c >= L'6' && c <= L'H') {
                // Characters count on from "0" in code order, so "7" is slot 7 and "H" is slot 24,
                // the last one.
                slot = c - L'0';
            } else if (c != L'/') {
                break;
            }
            ++p;
        }
        // p stops on the slash, and the next pass steps over it after starting again at the
        // carrier. A slash met while a path is still being read resets nothing.
        p = text->find(L'/', p);
        if (p == std::wstring::npos)
            break;
    }

    if (count > 0) {
        const int side = NeutralSide(*m_pOwner);
        // A holder exists only for slots below 6 and a feed only for slot 7, so at most one of the
        // two replaces the face a letter gave.
        if (holder && side >= 0 && side <= 3) {
            int face = ConnectionSide(side, 1);
            if (holder->GetCode() & 0x1000)
                face = OppositePort(face);
            cache.m_dMarkB = face;
        }
        if (const CBox* g = feed ? feed->GetBox(11) : nullptr) {
            // The face of this box that touches the equipment box, the
            // later axis winning: x (faces 4, 0), y (2, 3), z (5, 1).
            static constexpr double C3DPoint::*kAxes[3] = {&C3DPoint::m_x, &C3DPoint::m_y, &C3DPoint::m_z};
            static constexpr int kTouching[3][2] = {{4, 0}, {2, 3}, {5, 1}};
            for (int axis = 0; axis < 3; ++axis) {
                const double C3DPoint::*c = kAxes[axis];
                // Bounds closer than 5 count as touching: this box ending at x 100 and the
                // equipment starting at x 103 give face 4.
                if (std::abs(g->m_BoundsMin.*c - m_BoundsMax.*c) < 5.0)
                    cache.m_dMarkB = kTouching[axis][0];
                if (std::abs(g->m_BoundsMax.*c - m_BoundsMin.*c) < 5.0)
                    cache.m_dMarkB = kTouching[axis][1];
            }
        }
    }
    cache.m_nCounter = count;
    return {static_cast<double>(count), 0, 0};
}

void CBox::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Works on a copy because the corners of a grid are stored nowhere.
        std::array<C3DPoint, 8> corners = Corners();
        for (std::size_t i = 0; i < 8; ++i) {
            corners[i].Serialize(ar);
            StoreWhole(ar, m_Projected[i].m_x);
            StoreWhole(ar, m_Projected[i].m_y);
        }
        const unsigned char zeros[kRecordZeroBytes] = {};
        ar.Write(zeros, sizeof zeros);
        ar << m_nStyle;
        m_Centre.Serialize(ar);
        ar << static_cast<std::int32_t>(m_nLength) << static_cast<std::int32_t>(m_nWidth)
           << static_cast<std::int32_t>(m_nHeight);
        return;
    }
    unsigned char skipped[kRecordZeroBytes];
    std::array<C3DPoint, 8> corners{};
    for (std::size_t i = 0; i < 8; ++i) {
        corners[i].Serialize(ar);
        ar.ReadExact(skipped, 8); // the projected corner: recomputed below
    }
    // Clears the projection stamp and the corner record, so neither can be mistaken for belonging
    // to the loaded corners.
    SetCorners(corners);
    ar.ReadExact(skipped, sizeof skipped);
    ar >> m_nStyle;
    m_Centre.Serialize(ar);
    std::int32_t length = 0, width = 0, height = 0;
    ar >> length >> width >> height;
    m_nLength = length;
    m_nWidth = width;
    m_nHeight = height;
    // Projects without ComputeCorners, which would replace the stored corners. The owner is not
    // part of the record and must be set before loading for this to take effect.
    UpdateProjection();
}

int CBox::FindSlot() const
{
    if (!m_pOwner)
        return CBoxOwner::kBoxSlots;
    for (int i = 0; i < CBoxOwner::kBoxSlots; ++i)
        if (m_pOwner->GetBox(i) == this) {
            // Remembered so that GetSlot finds the box at its first try next time; the hint is
            // mutable because the search is const.
            m_nSlotHint = static_cast<std::uint8_t>(i);
            return i;
        }
    return CBoxOwner::kBoxSlots;
}

bool CBox::IsOwnerBody() const { return m_pOwner && m_pOwner->GetBox(CBoxOwner::kBodySlot) == this; }

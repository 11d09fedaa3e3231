/*
 * Works out where a box's outlets lie in space. Place first has FindPiece settle the shown piece,
 * the joint ahead and the total length, then builds a query from the run and that joint, and turns
 * the positions OutletRules returns into distances along the shown piece. Stretch and the rest of
 * Place read the members FindPiece filled, so it has to succeed first. ComputeCentres takes the
 * same path with drawing off and stores points instead of handing back a placement. m_bJoined is
 * set but not cleared, which is why a placer serves one call.
 */
#include "runs/COutletPlacer.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CBoxPositionCache.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "runs/CElementFacts.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

constexpr int kOutletJoint = 9;
constexpr int kInLine = 7;
constexpr int kStraight = 1;
constexpr int kOutletTee = 3;
// The straight lengths that continue a joined piece.
constexpr int kJoinedStraight = 123;
// Centres computed for the anchor points, taken on the element's axis.
constexpr int kOnAxis = -2;
// Positions of kinds 2 and 4 given as centres lie 13 units earlier.
constexpr int kCentreShift = 13;

int Subtype(const CBoxOwner& e) { return static_cast<int>(e.GetCode() & 0xFF); }
// The code packs several fields: 0x1309 gives subtype 9 from the low byte, variant 3 from bits 8
// to 11, and a side bit of 1 from bit 12, which Place reads.
int Variant(const CBoxOwner& e) { return static_cast<int>((e.GetCode() >> 8) & 0xF); }
bool Is(const CBoxOwner* e, int type, int subtype) { return e && e->GetType() == type && Subtype(*e) == subtype; }

std::wstring OutletText(const std::wstring* text) { return text ? *text : std::wstring(); }

} // namespace

COutletPlacer::COutletPlacer(const CBox& box, const CElementFacts& facts)
    : m_box(box), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

// The ends are decided by whose piece it is. With start 100, end 1000 and width 90, positions
// below 190 show only for the next piece and those above 910 only for the own piece, in both cases
// only with rearFacing set; 190 to 910 shows either way.
bool COutletPlacer::Shows(int p, const CStretch& s)
{
    if (s.joined)
        return true;
    if (p < s.start || p > s.end)
        return false;
    if (s.full)
        return true;
    if (p < s.start + s.width && (s.ownPiece || !s.rearFacing))
        return false;
    if (p > s.end - s.width && (!s.ownPiece || !s.rearFacing))
        return false;
    return true;
}

C3DPoint COutletPlacer::FaceCentre(int face) const
{
    return (m_box.GetCorner(CBox::kFaceCorners[face][0]) + m_box.GetCorner(CBox::kFaceCorners[face][2])) / 2.0;
}

// Returns the element that should be the joint ahead, possibly null or of another type, which
// FindPiece checks. A joint is its own end. Passing a tee marks the piece as joined; the step
// count runs on across both loops, so the limit covers the whole walk.
const CBoxOwner* COutletPlacer::WalkAhead(bool drawing)
{
    if (m_pPiece->GetType() == kOutletJoint)
        return m_pPiece;
    const CBoxOwner* e = m_pPiece->GetNeighbour(m_nDirection);
    int steps = 0;
    for (; Is(e, kInLine, 0) && steps < m_nLimit; ++steps)
        e = e->GetNeighbour(m_nDirection);
    if (m_traits.joinedPieces && e && e->GetType() == kOutletTee && e->GetBox(7) && e->GetNeighbour(m_nDirection)) {
        m_bJoined = true;
        if (drawing && m_box.IsFacing(m_nDirection))
            return nullptr;
        e = e->GetNeighbour(m_nDirection);
        for (; Is(e, kStraight, kJoinedStraight) && steps < m_nLimit; ++steps)
            e = e->GetNeighbour(m_nDirection);
    }
    return e;
}

// Passes a tee only if WalkAhead did not, so at most one is crossed. The facing test is the
// reverse of WalkAhead's: the piece on one side of the tee draws when the box faces the direction
// port, the piece on the other side when it does not.
bool COutletPlacer::WalkBehind(bool drawing)
{
    const CBoxOwner* e = m_pPiece->GetNeighbour(m_nBack);
    const bool straights = m_traits.joinedPieces && !m_bJoined;
    int steps = 0;
    for (; e && (Is(e, kInLine, 0) || (straights && Is(e, kStraight, kJoinedStraight))) && steps < m_nLimit; ++steps)
        e = e->GetNeighbour(m_nBack);
    if (straights && e && e->GetType() == kOutletTee && e->GetBox(7) && e->GetNeighbour(m_nBack)) {
        m_bJoined = true;
        if (drawing && !m_box.IsFacing(m_nDirection))
            return false;
        m_nTotal += e->GetChainLength(-1, 0);
        e = e->GetNeighbour(m_nBack);
    }
    return e && e->GetType() == kOutletJoint && e->IsPlaced();
}

bool COutletPlacer::FindPiece(bool drawing)
{
    if (!m_pOwner)
        return false;
    m_nDirection = m_pOwner->GetEntryPort();
    m_nBack = OppositePort(m_nDirection);
    if (m_nBack < 0 || !m_pOwner->GetNeighbour(m_nDirection))
        return false;
    m_strCatalog = OutletText(m_pOwner->GetRunProp(L"Catalog"));
    m_traits = ModelTraitsOf(m_strCatalog);
    m_nLimit = m_facts.ElementCount(*m_pOwner) + 1;
    m_pPiece = m_pOwner;
    if (m_pOwner->GetBox(m_nDirection) == &m_box)
        m_pPiece = m_pOwner->GetNeighbour(m_nDirection);
    m_pJoint = WalkAhead(drawing);
    if (!m_pJoint || m_pJoint->GetType() != kOutletJoint || !m_pJoint->IsPlaced())
        return false;
    // The total is set between the two walks because WalkBehind adds the tee's chain length to it
    // and reads the joined flag WalkAhead left.
    m_nTotal = m_pJoint->GetChainLength(-1, 0);
    return WalkBehind(drawing);
}

// For length 1000, 100 shown here, 60 shown behind and width 90, the own piece covers 50 to 510,
// widened by half an outlet to 5 to 555. Seen from the element behind, the rest runs from 510 to
// 970, widened to 465 to 1015. The two overlap by one outlet width, where Shows decides.
COutletPlacer::CStretch COutletPlacer::Stretch(const COutletLayout& layout) const
{
    const CBoxOwner& s = *m_pPiece;
    CStretch stretch;
    const int shown = m_facts.ShownLength(s);
    const CBoxOwner* behind = s.GetNeighbour(m_nBack);
    stretch.start = shown / 2;
    stretch.end = stretch.start + (s.GetLength() - ((behind ? m_facts.ShownLength(*behind) : 0) + shown) / 2) / 2;
    stretch.ownPiece = &s == m_pOwner;
    if (!stretch.ownPiece) {
        stretch.start = stretch.end;
        stretch.end = s.GetLength() - m_facts.ShownLength(*m_pOwner) / 2;
    }
    stretch.start -= layout.width / 2;
    stretch.end += layout.width / 2;
    stretch.width = layout.width;
    stretch.full = layout.full;
    stretch.joined = m_bJoined;
    if (stretch.ownPiece) {
        stretch.rearFacing = m_box.IsFacing(m_nBack);
    } else {
        const CBox* rear = s.GetBox(m_nBack);
        stretch.rearFacing = rear && rear->IsFacing(m_nBack);
    }
    return stretch;
}

bool COutletPlacer::Place(int face, int side, bool drawing, CPlacement& placement)
{
    if (face < 0 || face > 5 || !FindPiece(drawing))
        return false;
    COutletQuery query;
    query.catalog = m_strCatalog;
    query.rating = qlm::TextToInt(OutletText(m_pOwner->GetRunProp(L"Calibre")));
    query.neutral = OutletText(m_pOwner->GetRunProp(L"Neutral"));
    query.step = OutletText(m_pOwner->GetRunProp(L"JT_ED_STEP"));
    query.variant = Variant(*m_pJoint);
    query.total = m_nTotal;
    query.side = side;
    query.sideBit = static_cast<int>((m_pJoint->GetCode() >> 12) & 1);
    query.face = face;
    query.eh44 = m_facts.Option(*m_pJoint, L"EH44");
    query.ed31 = m_facts.Option(*m_pJoint, L"ED31");
    query.drawing = drawing;
    COutletLayout layout = OutletRules(query);
    if (layout.positions.empty())
        return false;

    const CBoxOwner& s = *m_pPiece;
    const int offset = s.GetType() == kOutletJoint ? 0 : s.GetChainLength(m_nDirection, 0);
    const bool shift = !drawing && (layout.kind == kOutletJSWide || layout.kind == kOutletJT) &&
                       m_traits.outletCentresShifted;
    // The order matters: the shift comes before the mirroring, so it moves toward the end the side
    // counts from. At total 5000, 250 becomes 237, then 4763 for side 1; an offset of 2000 leaves
    // 2763.
    for (int& p : layout.positions) {
        if (shift && !layout.full)
            p -= kCentreShift;
        if (side == 1)
            p = m_nTotal - p;
        p -= offset;
    }
    placement.stretch = Stretch(layout);

    const C3DPoint u = m_box.GetFaceNormal(m_nBack);
    placement.across = CScene3D::Cross(u, m_box.GetFaceNormal(face));
    // The box may belong to the neighbouring element, so only the face's offset from the box
    // centre is kept and applied to the shown piece's position.
    placement.origin = FaceCentre(face) - m_box.m_Centre + s.GetPosition();
    if (m_traits.outletAcrossStep != 0 && layout.kind == kOutletJTVariant4) {
        const int step = m_traits.outletAcrossStep;
        // Rating 40 with a step of 10 gives 30 across the face, and -30 for side 0; the division
        // drops the rating's last digit.
        int r = (query.rating / 10) * step - step;
        if (side == 0)
            r = -r;
        placement.origin = placement.origin + placement.across * r;
    }
    placement.axis = u;
    placement.along = u;
    // A piece of length 0 keeps the unit step.
    if (s.GetLength() != 0)
        placement.along = u * (static_cast<double>(s.GetDrawnLength()) / s.GetLength());
    placement.layout = std::move(layout);
    return true;
}

void COutletPlacer::ComputeCentres(int face, int side)
{
    CPlacement placement;
    if (!Place(face, side, false, placement))
        return;
    CBoxPositionCache& cache = CBoxPositionCache::Shared();
    // The counter carries the caller's request on entry, so it is read here before the result
    // overwrites it: kind 4 with 3 centres is stored as 1027.
    const C3DPoint along = cache.m_nCounter == 0 ? placement.along : placement.axis;
    const C3DPoint origin = cache.m_nCounter == kOnAxis ? m_pPiece->GetPosition() : placement.origin;
    const std::vector<int>& positions = placement.layout.positions;
    const int count = static_cast<int>(std::min<std::size_t>(positions.size(), CBoxPositionCache::kPoints));
    cache.m_nCounter = placement.layout.kind * 256 + count;
    for (int k = 0; k < count; ++k)
        cache.m_Points[static_cast<std::size_t>(k)] = origin + along * positions[static_cast<std::size_t>(k)];
}

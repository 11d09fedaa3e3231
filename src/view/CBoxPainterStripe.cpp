// The grey stripes of the special ranges: a band along a face toward the
// element's direction or its neutral side, bent around the corner on the
// body of an elbow whose neighbour lies on the stripe's side.

#include "view/CBoxPainter.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "platform/framework/CDC.h"
#include "runs/CDev.h"

namespace {

constexpr COLORREF kStripeBlack = RGB(0, 0, 0);
constexpr COLORREF kStripe = RGB(0xD2, 0xD2, 0xD2);

C3DPoint StripeMiddle(const C3DPoint& a, const C3DPoint& b) { return (a + b) / 2.0; }

// A distance in whole units.
double Whole(const C3DPoint& a, const C3DPoint& b) { return a.Distance(b); }

} // namespace

// Expects the corners in ring order, with 0-1 and 2-3 as the ends of the piece. On a flat box the
// outline pen follows just the sides 3-0 and 2-1, so pieces that join end to end show no line
// across the stripe.
void CBoxPainter::FillStripePiece(const std::array<C3DPoint, 4>& piece, bool outline)
{
    const Quad quad = {Project(piece[0]), Project(piece[1]), Project(piece[2]), Project(piece[3])};
    // The null pen keeps the fill from drawing a border of its own around all four sides.
    CPen* pen = static_cast<CPen*>(m_dc.SelectStockObject(NULL_PEN));
    FillQuad(quad, &m_brStripe);
    if (pen)
        m_dc.SelectObject(pen);
    if (outline && m_bFlat) {
        CPen* old = m_dc.SelectObject(&m_penOutline);
        m_dc.MoveTo(quad[3]);
        m_dc.LineTo(quad[0]);
        m_dc.MoveTo(quad[2]);
        m_dc.LineTo(quad[1]);
        if (old)
            m_dc.SelectObject(old);
    }
}

// Draws the ends 0-1 and 2-3 in the stripe's own grey so that no dark line closes the band. The
// grey lines run over corner points, which a flat box then gets back as black pixels.
void CBoxPainter::DrawStripeEnds(const std::array<C3DPoint, 4>& piece)
{
    if (Recording())
        return;
    const Quad quad = {Project(piece[0]), Project(piece[1]), Project(piece[2]), Project(piece[3])};
    CPen sides(PS_SOLID, 0, kStripe);
    CPen* old = m_dc.SelectObject(&sides);
    m_dc.MoveTo(quad[0]);
    m_dc.LineTo(quad[1]);
    m_dc.MoveTo(quad[2]);
    m_dc.LineTo(quad[3]);
    if (old)
        m_dc.SelectObject(old);
    if (m_bFlat)
        for (const CPoint& point : quad)
            m_dc.SetPixel(point, kStripeBlack);
}

void CBoxPainter::DrawStripe(int face)
{
    const CBoxOwner* decider = DecidingElement(face, true);
    const CBox* body = decider ? decider->GetBox(CBoxOwner::kBodySlot) : nullptr;
    if (!body || m_nNeutralSide < 0)
        return;
    const int side = body->ConnectionSide(m_nNeutralSide, 0);
    const int direction = decider->GetEntryPort();
    if (side < 0 || direction < 0 || direction > 5)
        return;
    // Faces on the neutral side's axis carry a stripe toward the direction. Faces on the
    // direction's axis carry one toward the neutral side, and only from level 2 up. Other faces
    // keep -1 and draw nothing.
    int toward = -1;
    if (face == side || face == Opposite(side))
        toward = direction;
    else if (m_nStripeLevel >= 2 && (face == direction || face == Opposite(direction)))
        toward = side;
    const int edge = toward >= 0 ? CScene3D::kSharedEdge[face][toward] : -1;
    const int across = body->ConnectionSide(m_nNeutralSide, 1);
    if (edge < 0 || across < 0)
        return;
    CStripe stripe;
    stripe.face = face;
    stripe.toward = toward;
    stripe.half = m_nStripeLevel == 5 ? 7.0 : 65.0;
    stripe.across = across;
    stripe.g = m_box.GetFaceNormal(across);
    // Counts corners from the shared edge: 0 and 1 are its ends, 2 and 3 those of the opposite
    // edge. The two midpoints therefore give the centre line of the stripe across the face.
    auto corner = [&](int k) { return m_box.GetCorner(CBox::kFaceCorners[face][(edge + k) % 4]); };
    stripe.m = StripeMiddle(corner(0), corner(1));
    stripe.mEnd = StripeMiddle(corner(2), corner(3));
    if (m_nIndex == 6 && m_nType == CDev::typeElbow && DrawBentStripe(stripe))
        return;
    const C3DPoint g = stripe.g * stripe.half;
    const std::array<C3DPoint, 4> piece = {stripe.m - g, stripe.m + g, stripe.mEnd + g, stripe.mEnd - g};
    FillStripePiece(piece, true);
    DrawStripeEnds(piece);
}

// Returns false before anything is drawn, so DrawStripe can fall back to the straight band. The
// stripe is taken by value because g may be reversed here, which must not reach that fallback.
bool CBoxPainter::DrawBentStripe(CStripe stripe)
{
    // The stripe bends toward the neighbour on its side of the elbow.
    int bend = -1;
    if (m_pOwner->GetNeighbour(stripe.across)) {
        bend = stripe.across;
    } else if (m_pOwner->GetNeighbour(Opposite(stripe.across))) {
        bend = Opposite(stripe.across);
        // From here on g has to point toward the bend, since the cut and both later pieces are
        // built on it.
        stripe.g = stripe.g * -1.0;
    }
    const int bendEdge = bend >= 0 ? CScene3D::kSharedEdge[stripe.face][bend] : -1;
    const int backEdge = bend >= 0 ? CScene3D::kSharedEdge[stripe.face][Opposite(bend)] : -1;
    if (bendEdge < 0 || backEdge < 0)
        return false;
    const double h = stripe.half, w = m_nStripeLevel == 5 ? 15.0 : 130.0;
    const C3DPoint g = stripe.g, n = m_box.GetFaceNormal(stripe.toward);
    const C3DPoint c = StripeMiddle(stripe.m, stripe.mEnd);
    auto edgeOf = [&](int e, int k) { return m_box.GetCorner(CBox::kFaceCorners[stripe.face][(e + k) % 4]); };

    // First piece: from the far end to a 45-degree cut in the middle.
    std::array<C3DPoint, 4> first = {c - g * h + n * h, c + g * h - n * h, stripe.mEnd + g * h, stripe.mEnd - g * h};
    const CBoxOwner* parent = m_pOwner->GetNeighbour(Opposite(m_nDirection));
    bool extra = false;
    if (parent && parent->GetNeighbour(Opposite(bend))) {
        const double d = Whole(m_pOwner->GetPosition(), parent->GetPosition());
        // The parent's stripe turns too, so this piece stops at a parallel 45-degree cut d further
        // back. With h = 65 and d = 200, the corners at +65 and -65 along n from the centre get
        // partners at -135 and -265.
        if (Whole(first[0], first[3]) > d) {
            first[3] = first[0] - n * d;
            first[2] = first[1] - n * d;
            extra = true;
        }
    }
    FillStripePiece(first, true);
    if (extra) {
        const double l = Whole(edgeOf(backEdge, 0), edgeOf(backEdge, 1));
        // The two lengths differ by w because the slanted end's corners lie w apart along g. On a
        // face 400 square with w = 130 they are 135 and 265, and both sides end 200 from the
        // centre.
        FillStripePiece({first[2], first[3], first[3] - g * ((l - w) / 2), first[2] - g * ((l + w) / 2)}, false);
    }

    // Second piece: from the cut to the edge toward the bend.
    const C3DPoint r = StripeMiddle(edgeOf(bendEdge, 0), edgeOf(bendEdge, 1));
    // Reuses first[1] and first[0], so both pieces meet exactly along the cut.
    std::array<C3DPoint, 4> second = {r + n * h, r - n * h, first[1], first[0]};
    const CBoxOwner* next = m_pOwner->GetNeighbour(bend);
    if (next && next->GetNeighbour(stripe.toward)) {
        const double d = Whole(m_pOwner->GetPosition(), next->GetPosition());
        if (Whole(second[0], first[0]) > d) {
            second[0] = first[0] + g * d;
            second[1] = first[1] + g * d;
        }
    }
    FillStripePiece(second, true);

    // Third piece: across the edge toward the bend.
    const double l2 = Whole(edgeOf(bendEdge, 0), edgeOf(bendEdge, 1));
    // If the second piece was not shortened, these four points lie in one line on the bend edge
    // and the fill has no area; DrawStripeEnds still greys the stripe's end there. After
    // shortening, this piece carries the band on toward the stripe's original side.
    const std::array<C3DPoint, 4> third = {second[0] + n * ((l2 - w) / 2), second[1] + n * ((l2 + w) / 2), second[1],
                                           second[0]};
    FillStripePiece(third, true);
    DrawStripeEnds(third);
    return true;
}

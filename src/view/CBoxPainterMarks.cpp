// The marks a box carries on its faces: the joint mark, the neutral-side
// hatch and the cover hatching.

#include "view/CBoxPainter.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CDesignApp.h"
#include "document/CScene3D.h"
#include "platform/framework/CDC.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace {

constexpr COLORREF kMarksBlack = RGB(0, 0, 0);
// The element colour of the joint marks.
constexpr int kJointMarkColour = 8;
// The run flag that shows the neutral side.
constexpr std::uint32_t kShowNeutral = 2;
// The cover kind drawn hatched.
constexpr int kHatchedCover = 20;
// A joint mark: 20 units wide, on faces at least as long.
constexpr double kMarkWidth = 20.0;

C3DPoint Middle(const C3DPoint& a, const C3DPoint& b)
{
    return (a + b) / 2.0;
}

// The first port other than `face` and its opposite that has a neighbour.
const CBoxOwner* SideNeighbour(const CBoxOwner& owner, int face, int opposite)
{
    // Ports are tried in rising order: for face 0 with opposite 4 that is 1, 2, 3, 5.
    for (int port = 0; port < 6; ++port)
        if (port != face && port != opposite)
            if (const CBoxOwner* neighbour = owner.GetNeighbour(port))
                return neighbour;
    return nullptr;
}

} // namespace

const CBoxOwner* CBoxPainter::DecidingElement(int face, bool stripe) const
{
    // The port box opposite the entry follows its own element, the others the neighbour at their
    // port. With entry 0, box 4 asks the owner and box 1 the neighbour at port 1, which may be
    // null.
    if (m_nIndex <= 5)
        return m_nIndex == Opposite(m_nDirection) ? m_pOwner : m_pOwner->GetNeighbour(m_nIndex);
    if (stripe) {
        if (m_bStraightLike && face == m_nDirection)
            return SideNeighbour(*m_pOwner, face, Opposite(face));
        return m_pOwner;
    }
    if (m_nIndex == 6 && m_nType >= CDev::typeElbow && m_nType <= CDev::typeBranch4)
        return face != m_nDirection ? m_pOwner : SideNeighbour(*m_pOwner, face, Opposite(face));
    // Without a decider DrawNeutralHatch leaves the face unhatched.
    return nullptr;
}

void CBoxPainter::DrawJointMark(int face)
{
    const bool joint = m_nType == CDev::typeJoint || (m_nType == CDev::typeSpecial && HasBox(10));
    if (m_nIndex != 6 || !joint || m_pOwner->GetRunCalcState() == 0 || !m_pOwner->IsPlaced() ||
        m_box.m_bHighlight != 0)
        return;
    const CBox* body = m_pOwner->GetBox(CBoxOwner::kBodySlot);
    // The entry port is checked first because it indexes the table; a negative edge means that
    // this face gets no mark.
    const int edge = m_nDirection >= 0 && m_nDirection <= 5 ? CScene3D::kSharedEdge[face][m_nDirection] : -1;
    if (!body || edge < 0)
        return;
    const C3DPoint normal = body->GetFaceNormal(m_nDirection);
    // Renumbers the corners to start at the shared edge: with edge 3 they are taken as 3, 0, 1, 2,
    // so p0 to p1 lies on the entry side and p3 to p2 opposite.
    auto corner = [&](int k) { return m_box.GetCorner(CBox::kFaceCorners[face][(edge + k) % 4]); };
    C3DPoint p0 = corner(0), p1 = corner(1), p2 = corner(2), p3 = corner(3);
    if (p0.Distance(p3) < kMarkWidth)
        return;
    // A joint end carries its mark at one end, not in the middle. With a unit normal and a face
    // 100 long, measured toward the entry, a plain mark covers 40 to 60, one before a special of
    // subtype 6 covers 80 to 100, and any other 0 to 20.
    if (m_nKind == kindJointEnd) {
        const CBoxOwner* next = m_pOwner->GetNeighbour(m_nDirection);
        if (next && next->GetType() == CDev::typeSpecial && (next->GetCode() & 0xFF) == 6) {
            p3 = p0 - normal * kMarkWidth;
            p2 = p1 - normal * kMarkWidth;
        } else {
            p0 = p3 + normal * kMarkWidth;
            p1 = p2 + normal * kMarkWidth;
        }
    }
    const C3DPoint m1 = Middle(p0, p3);
    const C3DPoint m2 = Middle(p1, p2);
    const C3DPoint half = normal * (kMarkWidth / 2);
    // The points go round the mark in order; swapping two of them would make the polygon cross
    // itself.
    const Quad mark = {Project(m1 - half), Project(m1 + half), Project(m2 + half), Project(m2 - half)};
    const CDesignApp* app = CDesignApp::Get();
    CBrush brush;
    brush.CreateSolidBrush(app ? app->GetElementColor(kJointMarkColour) : kMarksBlack);
    FillQuad(mark, &brush);
}

void CBoxPainter::DrawNeutralHatch(int face, const Quad& polygon)
{
    if (Recording() || m_nNeutralSide < 0 || !m_pDev || !m_pDev->m_pRun ||
        (m_pDev->m_pRun->m_nFlags & kShowNeutral) == 0)
        return;
    const CBoxOwner* decider = DecidingElement(face, false);
    const CBox* body = decider ? decider->GetBox(CBoxOwner::kBodySlot) : nullptr;
    // The side is looked up on the decider's body, which may belong to a neighbour, and only the
    // matching face is hatched.
    if (!body || body->ConnectionSide(m_nNeutralSide, 0) != face)
        return;
    CBrush hatch;
    hatch.CreateHatchBrush(HS_DIAGCROSS, kMarksBlack);
    // Transparent mode lets the face's fill show between the hatch lines; the former mode is put
    // back afterwards.
    const int mode = m_dc.SetBkMode(TRANSPARENT);
    FillQuad(polygon, &hatch);
    m_dc.SetBkMode(mode);
}

void CBoxPainter::DrawCoverHatching(int face, const Quad& polygon)
{
    if (Recording() || m_nIndex != 9 || m_nKind != kindCover || m_nCover != kHatchedCover || face == 2 || face == 3)
        return;
    // FillFace has the null pen selected here, with which the lines would not show.
    CPen* old = m_dc.SelectObject(&m_penOutline);
    // Integer division leaves the remainder at the far end: an edge 57 wide gives steps of 5 and
    // lines at 5 to 45.
    const CPoint step((polygon[1].x - polygon[0].x) / 10, (polygon[1].y - polygon[0].y) / 10);
    for (int k = 1; k <= 9; ++k) {
        const CPoint offset(k * step.x, k * step.y);
        m_dc.MoveTo(polygon[0].x + offset.x, polygon[0].y + offset.y);
        m_dc.LineTo(polygon[3].x + offset.x, polygon[3].y + offset.y);
    }
    if (old)
        m_dc.SelectObject(old);
}

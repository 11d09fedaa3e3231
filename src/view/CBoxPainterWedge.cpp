// Wedge boxes: a slanted elbow's body and the boxes of component kind 6
// show one slanted face in place of two faces that meet at an edge; the
// faces at that edge's ends become triangles.

#include "view/CBoxPainter.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"

namespace {

// The two corners of the edge that face `face` shares with face `other`.
std::array<int, 2> EdgeCorners(int face, int other)
{
    const int edge = CScene3D::kSharedEdge[face][other];
    return {CBox::kFaceCorners[face][edge], CBox::kFaceCorners[face][(edge + 1) % 4]};
}

bool Adjoin(int a, int b)
{
    return a >= 0 && a <= 5 && b >= 0 && b <= 5 && CScene3D::kSharedEdge[a][b] >= 0;
}

} // namespace

void CBoxPainter::FindWedge()
{
    m_nWedgeA = m_nWedgeB = -1;
    if (m_bSlantedElbow) {
        m_nWedgeA = m_nDirection;
        for (int port = 0; port < 6; ++port)
            if (port != m_nDirection && HasBox(Opposite(port))) {
                m_nWedgeB = port;
                break;
            }
    } else if (m_nKind == kindWedge) {
        auto toggle = [](int s) { return s == 0 ? 1 : 0; };
        int s = (m_nCode & (1u << 13)) ? 2 : 0;
        if (!m_pOwner->GetNeighbour(Opposite(m_nDirection))) {
            s = toggle(s);
            if (m_nCode & (1u << 14))
                s = toggle(s);
        }
        const bool bit12 = (m_nCode & (1u << 12)) != 0;
        const bool bit14 = (m_nCode & (1u << 14)) != 0;
        m_nWedgeA = m_box.ConnectionSide(s == 0 ? 1 : 0, 0);
        m_nWedgeB = m_box.ConnectionSide(bit12 != bit14 ? 3 : 2, 0);
    }
    if (!Adjoin(m_nWedgeA, m_nWedgeB))
        m_nWedgeA = m_nWedgeB = -1;
}

bool CBoxPainter::WedgePolygon(int face, Quad& polygon)
{
    m_nCutCorner = -1;
    m_bSlantedFace = false;
    if (m_nWedgeA < 0)
        return true;
    const int a = m_nWedgeA;
    const int b = m_nWedgeB;
    const bool bDrawn = (m_box.GetFaceFlags(b) & CBox::kDrawBit) != 0;
    if (face == a && bDrawn)
        return false;
    if (face == a || face == b) {
        // The slanted plane from B's far edge to A's far edge.
        const std::array<int, 2> onB = EdgeCorners(b, Opposite(a));
        const std::array<int, 2> onA = EdgeCorners(a, Opposite(b));
        const int axis = onB[0] ^ onB[1];
        const int match = (onA[0] & axis) == (onB[1] & axis) ? 0 : 1;
        const int corners[4] = {onB[0], onB[1], onA[static_cast<std::size_t>(match)],
                                onA[static_cast<std::size_t>(1 - match)]};
        C3DPoint normal = m_box.GetFaceNormal(a) + m_box.GetFaceNormal(b);
        if (!m_pScene || CScene3D::DotProduct(normal, m_pScene->GetViewDirection()) <= 0)
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            polygon[i] = Project(m_box.GetCorner(corners[i]));
        m_bSlantedFace = true;
        return true;
    }
    if (face == Opposite(a) || face == Opposite(b))
        return true;
    // The corner on the edge where A and B met gives way to the next one.
    const std::array<int, 2> cut = EdgeCorners(b, a);
    for (std::size_t i = 0; i < 4; ++i) {
        const int corner = CBox::kFaceCorners[face][i];
        if (corner == cut[0] || corner == cut[1]) {
            polygon[i] = polygon[(i + 1) % 4];
            m_nCutCorner = static_cast<int>(i);
            break;
        }
    }
    return true;
}

// The outline of a flat box's face: its edges less those where link boxes
// meet, a cover's edges by its fixing side, drawn with end pixels on screen.

#include "view/CBoxPainter.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "document/PlaneGeometry.h"
#include "platform/framework/CDC.h"
#include "view/DrawingLayers.h"

namespace {

constexpr COLORREF kOutlineBlack = RGB(0, 0, 0);

} // namespace

void CBoxPainter::DrawOutline(int face, const Quad& polygon)
{
    const unsigned mask = OutlineMask(face);
    if (mask == 0)
        return;
    if ((m_box.m_nStyle >> 24) & 3)
        CDxfRecorder::Get().SetLayer(L"RACC", kConnectionColour);
    const Quad ends = m_nKind == kindCover ? CoverEdgeEnds(face, polygon) : polygon;
    CPen* old = m_dc.SelectObject(&m_penOutline);
    for (std::size_t k = 0; k < 4; ++k) {
        if ((mask & (1u << k)) == 0)
            continue;
        // An edge runs from corner k+1 to corner k; a cover's open end may
        // stop short of its corner (CoverEdgeEnds).
        const std::size_t next = (k + 1) % 4;
        const bool endsAtK = m_bCutAtEnd[k];
        m_dc.MoveTo(m_bCutAtStart[k] ? ends[next] : polygon[next]);
        m_dc.LineTo(endsAtK ? ends[k] : polygon[k]);
        if (!Recording())
            m_dc.SetPixel(endsAtK ? ends[k] : polygon[k], kOutlineBlack);
    }
    if (old)
        m_dc.SelectObject(old);
}

unsigned CBoxPainter::OutlineMask(int face) const
{
    auto without = [face](unsigned mask, int other) {
        if (other < 0 || other > 5)
            return mask;
        const int edge = CScene3D::kSharedEdge[face][other];
        return edge >= 0 ? mask & ~(1u << edge) : mask;
    };
    unsigned mask = 0xF;
    if (m_nKind == kindCover)
        return CoverOutlineMask(face);
    if (m_nIndex == 6 && m_bStraightLike) {
        if (m_bSlantedElbow && m_nCutCorner >= 0)
            return 1u << ((m_nCutCorner + 3) % 4);
        if (m_bSlantedFace)
            return mask;
        for (int port = 0; port < 6; ++port) {
            if (HasBox(port) == HasBox(face))
                continue;
            if (m_bCappedJH && !HasBox(Opposite(port)))
                continue;
            mask = without(mask, port);
        }
    } else if (m_nIndex <= 5) {
        const int port = m_nIndex;
        if (face == port)
            return 0;
        if (CScene3D::kSharedEdge[face][port] >= 0) {
            mask = without(mask, port);
            const bool keepOpposite = m_bCappedJH && !HasBox(Opposite(port));
            if (m_bStraightLike && !HasBox(face) && !keepOpposite)
                mask = without(mask, Opposite(port));
        } else if (m_bStraightLike) {
            for (int other = 0; other < 6; ++other)
                if (!HasBox(other))
                    mask = without(mask, other);
        }
    }
    return mask;
}

int CBoxPainter::CoverFixingSide() const
{
    int fixing = 3;
    switch ((m_nCode >> 26) & 3) {
    case 2:
        fixing = m_pOwner->GetNeighbour(m_nDirection) ? m_nDirection : Opposite(m_nDirection);
        break;
    case 0:
        fixing = 2;
        break;
    default:
        break;
    }
    return fixing;
}

CBoxPainter::Quad CBoxPainter::CoverEdgeEnds(int face, const Quad& polygon)
{
    m_bCutAtStart.fill(false);
    m_bCutAtEnd.fill(false);
    Quad ends = polygon;
    const int fixing = CoverFixingSide();
    const int open = Opposite(fixing);
    const CBox* body = m_pOwner->GetBox(CBoxOwner::kBodySlot);
    if (m_nIndex != 9 || m_bCoverOutlineWhole || open < 0 || !body || (m_box.GetFaceFlags(open) & CBox::kDrawBit) != 0)
        return ends;
    const int openEdge = CScene3D::kSharedEdge[face][open];
    if (openEdge < 0)
        return ends;
    // The body's edge on the open side, of its first drawn face beside it.
    int beside = -1;
    for (int g = 0; g < 6 && beside < 0; ++g)
        if (g != fixing && g != open && g != face && (body->GetFaceFlags(g) & CBox::kDrawBit) != 0 &&
            CScene3D::kSharedEdge[g][open] >= 0)
            beside = g;
    if (beside < 0)
        return ends;
    const int bodyEdge = CScene3D::kSharedEdge[beside][open];
    auto projected = [body](int corner) {
        const C3DPoint& p = body->m_Projected[static_cast<std::size_t>(corner)];
        return CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
    };
    const CPoint b0 = projected(CBox::kFaceCorners[beside][bodyEdge]);
    const CPoint b1 = projected(CBox::kFaceCorners[beside][(bodyEdge + 1) % 4]);
    // The corners of the face on the open side: openEdge and openEdge + 1.
    // Edge k is drawn from corner k+1 to corner k: edge openEdge + 1 ends
    // on the open side, edge openEdge - 1 starts there.
    const std::size_t first = static_cast<std::size_t>(openEdge);
    const std::size_t second = (first + 1) % 4;
    auto cut = [&](std::size_t corner, std::size_t other) {
        const auto crossing = IntersectSegments(polygon[other].x, polygon[other].y, polygon[corner].x,
                                                polygon[corner].y, b0.x, b0.y, b1.x, b1.y, 0);
        if (crossing)
            ends[corner] = *crossing;
        return crossing.has_value();
    };
    m_bCutAtEnd[second] = cut(second, (second + 1) % 4);
    m_bCutAtStart[(first + 3) % 4] = cut(first, (first + 3) % 4);
    return ends;
}

unsigned CBoxPainter::CoverOutlineMask(int face) const
{
    const int fixing = CoverFixingSide();
    if (fixing < 0 || face == fixing || face == Opposite(fixing))
        return 0;
    unsigned mask = 0xF;
    for (int other = 0; other < 6; ++other) {
        const int edge = CScene3D::kSharedEdge[face][other];
        if (edge >= 0 && other != Opposite(fixing) && (m_box.GetFaceFlags(other) & CBox::kDrawBit) == 0)
            mask &= ~(1u << edge);
    }
    // The cover of a run outside JR shows its fixing edge only where the
    // fixing side itself is not drawn (and always on a type-16 cover's ends).
    const int fixingEdge = CScene3D::kSharedEdge[face][fixing];
    if (m_nIndex == 9 && !m_bCoverOutlineWhole && fixingEdge >= 0) {
        const bool keep = m_nCover == 16 && (face == m_nDirection || face == Opposite(m_nDirection));
        if ((m_box.GetFaceFlags(fixing) & CBox::kDrawBit) != 0 && !keep)
            mask &= ~(1u << fixingEdge);
        else
            mask |= 1u << fixingEdge;
    }
    return mask;
}

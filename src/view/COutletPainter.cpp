/*
 * Draws outlets as filled quadrilaterals on one face of a box. Run asks COutletPlacer for origin,
 * directions and layout, picks the brush, and calls DrawOne for each position that falls on this
 * box. DrawOne projects the corners through the scene and adds the strokes.
 */
#include "view/COutletPainter.h"

#include "document/CBox.h"
#include "document/CScene3D.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "runs/CElementFacts.h"
#include "runs/COutletPlacer.h"
#include "view/CDrawingState.h"

#include <array>

namespace {

// The outlet width drawn without strokes.
constexpr int kPlainWidth = 160;
constexpr COLORREF kOutletYellow = RGB(0xFF, 0xFF, 0x00);

} // namespace

COutletPainter::COutletPainter(const CBox& box, const CElementFacts& facts)
    : m_box(box), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

void COutletPainter::Run(CDC& dc, int face, int side)
{
    // Emptied first, so a failed placement leaves no positions from an earlier run.
    m_drawn.clear();
    COutletPlacer::CPlacement placement;
    if (!COutletPlacer(m_box, m_facts).Place(face, side, true, placement))
        return;
    const COutletLayout& layout = placement.layout;
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
    CBrush yellow;
    CBrush* oldBrush = nullptr;
    // Black and white drawing takes precedence over yellow and leaves the openings unfilled.
    if (CDrawingState::Get().m_bBlackAndWhite) {
        oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    } else if (layout.kind == kOutletJTVariant4) {
        yellow.CreateSolidBrush(kOutletYellow);
        oldBrush = dc.SelectObject(&yellow);
    } else {
        oldBrush = static_cast<CBrush*>(dc.SelectStockObject(GRAY_BRUSH));
    }
    const C3DPoint halfAlong = placement.along * (layout.width / 2.0);
    const C3DPoint halfAcross = placement.across * (layout.depth / 2.0);
    for (const int p : layout.positions) {
        // Positions outside this box's stretch are neither drawn nor recorded.
        if (!COutletPlacer::Shows(p, placement.stretch))
            continue;
        DrawOne(dc, placement.origin + placement.along * p, halfAlong, halfAcross, layout.width != kPlainWidth);
        m_drawn.push_back(p);
    }
    // Takes the local yellow brush out of the context before it is destroyed on return; GDI must
    // not delete a selected brush.
    dc.SelectStockObject(NULL_BRUSH);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    if (oldPen)
        dc.SelectObject(oldPen);
}

void COutletPainter::DrawOne(CDC& dc, const C3DPoint& q, const C3DPoint& halfAlong, const C3DPoint& halfAcross,
                             bool strokes)
{
    const CScene3D* scene = m_facts.Scene(*m_pOwner);
    auto project = [scene](const C3DPoint& p) {
        // Without a scene the point's own x and y serve as coordinates, cut to whole numbers.
        return scene ? scene->Project(p) : CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
    };
    // The corners run round the outline; in another order the edges would cross.
    const std::array<CPoint, 4> quad = {project(q + halfAlong + halfAcross), project(q + halfAlong - halfAcross),
                                        project(q - halfAlong - halfAcross), project(q - halfAlong + halfAcross)};
    dc.Polygon(quad.data(), 4);
    if (!strokes)
        return;
    // The strokes split the depth into four equal strips: a depth of 40 puts them at -10, 0 and 10
    // from the centre.
    for (const double k : {-0.5, 0.0, 0.5}) {
        const C3DPoint r = q + halfAcross * k;
        dc.MoveTo(project(r - halfAlong));
        dc.LineTo(project(r + halfAlong));
    }
}

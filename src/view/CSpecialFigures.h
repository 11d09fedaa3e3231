#pragma once
// The pictograms of special elements (type 8, subtypes 5 to 13 but 12) on
// the faces beside their direction face: a zigzag, a double arrow, the
// crossing strokes of the phase changers, a switch; and a cross-hatch on the
// neutral side when the run shows it. The figures are open polylines in
// world points, so tests can read them before they are projected.
//
// An object lives for one face of one box; it changes nothing in the model.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

#include <vector>

class CBox;
class CBoxOwner;
class CDC;
class CElementFacts;
class CScene3D;

class CSpecialFigures {
public:
    using Polyline = std::vector<C3DPoint>;

    CSpecialFigures(CBox& box, const CElementFacts& facts);

    // Whether the face is one this box draws on (its edge with the direction
    // face found).
    bool Applies(int face);
    // The figure of the face: the midline first where the subtype has one,
    // then the strokes; empty on the neutral side and its opposite, and on
    // the boxes that carry none.
    std::vector<Polyline> Figure() const;
    // The pen of the figure: width and colour.
    int PenWidth() const;
    COLORREF PenColour() const;
    // The hatched quadrilateral on the neutral side (empty when none).
    Polyline Hatch() const;

    void Draw(CDC& dc);

private:
    Polyline StrokeA() const;
    Polyline StrokeB() const;
    bool NeutralEdgeIsDirectionSide() const;
    bool HasMidline() const;

    CBox& m_box;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    int m_nFace = -1;
    int m_nEdge = -1;
    int m_nSubtype = 0;
    int m_nSlot = 25;
    int m_nNeutral = -1; // the face of the neutral side
    C3DPoint m_g0, m_g1, m_g2, m_g3, m_o, m_m, m_l;
};

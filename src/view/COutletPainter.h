#pragma once
// Draws the tap-off outlets that one box of an in-line piece or joint shows
// on one face, where COutletPlacer puts them: grey (or yellow) openings with
// three strokes, each drawn only by the box that shows its part of the
// piece.
//
// A painter lives for one call; it changes nothing in the model.

#include "document/C3DPoint.h"

#include <vector>

class CBox;
class CBoxOwner;
class CDC;
class CElementFacts;

class COutletPainter {
public:
    COutletPainter(const CBox& box, const CElementFacts& facts);

    // Draws the outlets of `face`; side 0 or 1 tells from which end of the
    // piece the positions count.
    void Run(CDC& dc, int face, int side);

    // The positions that the last Run drew, along the piece.
    const std::vector<int>& Drawn() const { return m_drawn; }

private:
    void DrawOne(CDC& dc, const C3DPoint& q, const C3DPoint& halfAlong, const C3DPoint& halfAcross, bool strokes);

    const CBox& m_box;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    std::vector<int> m_drawn;
};

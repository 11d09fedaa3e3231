#pragma once
// Where the tap-off outlets that one box of an in-line piece or joint shows
// on one face lie: the piece the box belongs to (the box at a joint's
// direction port shows the start of the next piece), the joints that end it,
// the range's rules (COutletRules) and the stretch of the piece this box
// covers. The element answers the box's run asks about come from
// CElementFacts.
//
// Placing for a drawing and for the centres differs a little: a drawing
// leaves a joined piece (in a range that joins pieces) to the box whose face
// looks toward the viewer, and the centres of kinds 2 and 4 lie 13 units
// earlier in the ranges whose outlet centres are shifted. ComputeCentres
// writes the centres into the shared position cache (counter: kind x 256 +
// count; a counter of -2 on entry asks for the centres on the element's
// axis, a counter of 0 for them scaled by the piece's drawn length).
//
// A placer lives for one call and changes nothing in the model but the
// position cache. Walks along the run stop after the run's element count, so
// a damaged link cycle cannot hang a paint.

#include "document/C3DPoint.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/COutletRules.h"

#include <string>

class CBox;
class CBoxOwner;
class CElementFacts;

class COutletPlacer {
public:
    COutletPlacer(const CBox& box, const CElementFacts& facts);

    // Whether an outlet at position p of the stretch [start, end] is drawn
    // by this box: the first w units belong to the next piece's box (when
    // that box's rear face looks toward the viewer), the last w units to the
    // own element's box (when its rear face does); a full outlet, or one on
    // a joined piece, is always drawn.
    struct CStretch {
        int start = 0;
        int end = 0;
        int width = 0;
        bool full = false;
        bool joined = false;
        bool ownPiece = true;    // the box shows its own element's piece
        bool rearFacing = false; // the facing flag that decides at the ends
    };
    static bool Shows(int p, const CStretch& stretch);

    // The outlets of one face: position p (of layout.positions, counted
    // along the shown piece) lies at origin + along * p; `along` is one unit
    // along the piece scaled by its drawn length, `axis` the unscaled unit
    // and `across` the unit across the face.
    struct CPlacement {
        COutletLayout layout;
        C3DPoint origin;
        C3DPoint along;
        C3DPoint axis;
        C3DPoint across;
        CStretch stretch;
    };
    // Places the outlets of `face` (0..5) for a drawing or for the centres;
    // side 0 or 1 tells from which end of the piece the positions count.
    // False when the box shows none there.
    bool Place(int face, int side, bool drawing, CPlacement& placement);
    // Computes the centres of the outlets of `face` into the shared position
    // cache; the cache stays as it is when the box shows none there.
    void ComputeCentres(int face, int side);

private:
    bool FindPiece(bool drawing);
    const CBoxOwner* WalkAhead(bool drawing);
    bool WalkBehind(bool drawing);
    C3DPoint FaceCentre(int face) const;
    CStretch Stretch(const COutletLayout& layout) const;

    const CBox& m_box;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CBoxOwner* m_pPiece = nullptr; // the element whose piece is shown
    const CBoxOwner* m_pJoint = nullptr; // the joint ahead
    int m_nDirection = -1;
    int m_nBack = -1;
    int m_nLimit = 1;
    int m_nTotal = 0;
    CRangeModelTraits m_traits; // the run's range, read with the piece
    bool m_bJoined = false;
    std::wstring m_strCatalog;
};

#pragma once
// The tap-off outlets that one box of an in-line piece or joint shows on one
// face: the piece the box belongs to (the box at a joint's direction port
// shows the start of the next piece), the joints that end it, the range's
// rules (COutletRules) and the stretch of the piece this box covers. With a
// drawing context the outlets are drawn as grey (or yellow) openings with
// three strokes; without one only their centres are computed, into the
// shared position cache (counter: kind x 256 + count; a counter of -2 on
// entry asks for the centres on the element's axis).
//
// A painter lives for one call; it changes nothing in the model. Walks along
// the run stop after the run's element count, so a damaged link cycle
// cannot hang a paint.

#include "document/C3DPoint.h"
#include "view/COutletRules.h"

#include <string>
#include <vector>

class CBox;
class CBoxOwner;
class CDC;
class CElementFacts;

class COutletPainter {
public:
    COutletPainter(CBox& box, const CElementFacts& facts);

    // Draws (dc given) or computes (dc null) the outlets of `face`; side 0
    // or 1 tells from which end of the piece the positions count.
    void Run(CDC* dc, int face, int side);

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

    // The positions that the last Run with a context drew, along the piece.
    const std::vector<int>& Drawn() const { return m_drawn; }

private:
    bool FindPiece(CDC* dc);
    const CBoxOwner* WalkAhead(CDC* dc);
    bool WalkBehind(CDC* dc);
    C3DPoint FaceCentre(int face) const;
    void Draw(CDC& dc, const COutletLayout& layout, const C3DPoint& origin, const C3DPoint& along,
              const C3DPoint& across, const CStretch& stretch);
    void DrawOne(CDC& dc, const C3DPoint& q, const C3DPoint& halfAlong, const C3DPoint& halfAcross, bool strokes);

    CBox& m_box;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CBoxOwner* m_pPiece = nullptr; // s: the element whose piece is shown
    const CBoxOwner* m_pJoint = nullptr; // L: the joint ahead
    int m_nDirection = -1;
    int m_nBack = -1;
    int m_nLimit = 1;
    int m_nTotal = 0;
    bool m_bJHF = false;
    bool m_bJoined = false;
    std::wstring m_strCatalog;
    std::vector<int> m_drawn;
};

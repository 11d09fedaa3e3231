#pragma once
// The markings a box carries besides its faces: the neutral-side arrow with
// the phase-order text (or a yellow plate, where the range's traits ask for
// one), the flag with its pictogram or on its pole on certain start elements,
// and, in the second pass, the tap-off outlets of plug-in pieces.
//
// The box drawing calls Draw twice: pass 1 before the faces decides which
// faces get the neutral marking and the flag, and draws those that look away
// from the viewer (the faces then cover what lies behind the box); pass 0
// after the faces draws the outlets and the markings left pending. The
// pending faces are the process-wide drawing state's; each is cleared once
// drawn, so a marking is drawn once per box.
//
// A marking object lives for one call; it makes its pens, brushes and fonts
// and deletes them, saves the context's state around each text, and changes
// nothing in the model.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"
#include "ranges/CRangeDrawTraits.h"

#include <cstdint>
#include <string>

class CBox;
class CBoxOwner;
class CDC;
class CElementFacts;
class CScene3D;

class CFaceMarkings {
public:
    CFaceMarkings(CBox& box, CDC& dc, const CElementFacts& facts);

    void Draw(int pass);

    // The phase-order text of an element and whether it is written in red:
    // "N" (nothing for "Neutral" 3; "4" where the neutral counts the bars and
    // "Neutral" reads 4 but is not "4") followed by the order's digits when
    // the order is not the standard one or the run shows it anyway (flag 8),
    // reversed for an order read backwards; where the neutral counts the
    // bars, "Neutral" 5 adds "P" after the digits when the order read toward
    // the start is backwards, else before.
    struct CPhaseText {
        std::wstring text;
        bool red = false;
    };
    static CPhaseText PhaseText(const std::wstring& neutral, bool neutralCountsBars, int order, int orderBack,
                                std::uint32_t runFlags);

private:
    void Decide();
    void DrawOutlets();
    void DrawNeutral();
    void DrawFlag();
    void WritePhaseText(const C3DPoint& anchor, const C3DPoint& normal);
    void WriteCentred(const std::wstring& text, const C3DPoint& at, int height, COLORREF colour, bool coloured);
    void Line(const C3DPoint& from, const C3DPoint& to);
    void Quad(const C3DPoint& a, const C3DPoint& b, const C3DPoint& c, const C3DPoint& d);
    CPoint Project(const C3DPoint& point) const;
    C3DPoint FaceCentre(const CBox& box, int face) const;
    C3DPoint DirectionNormal() const;

    CBox& m_box;
    CDC& m_dc;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CScene3D* m_pScene = nullptr;
    CRangeDrawTraits m_traits;  // of the run's catalogue code
    bool m_bHasCatalog = false; // the run names a catalogue code
    int m_nSlot = 8;
    int m_nType = 0;
    std::uint32_t m_nCode = 0;
    int m_nDirection = -1;
    int m_nNeutralSide = -1;
};

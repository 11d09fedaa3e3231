#pragma once
// Paints one element box of the scene: its faces that pass the face test in
// shades of the box's colour (or as a wire frame), its outline where the box
// is drawn flat, and the marks that belong on its faces: the joint mark, the
// neutral-side hatch, the cover hatching and the grey stripes of a range's
// special variant. Layers and the recording flag come from the process-wide DXF
// recorder; what has no place in an exchange file (hatches, end pixels, the
// stripes' short sides) is drawn only while it is not recording.
//
// A painter lives for one box: it makes its pens and brushes, gives the
// context back the pen, brush and layer it had, and changes nothing in the
// model.

#include "document/C3DPoint.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiTypes.h"
#include "platform/core/Types.h"
#include "ranges/CRangeDrawTraits.h"

#include <array>
#include <cstdint>
#include <string>

class CBitmap;
class CBox;
class CBoxOwner;
class CDC;
class CDev;
class CElementFacts;
class CScene3D;

class CBoxPainter {
public:
    // The element's facts come from `facts` (the run element's own when
    // null).
    CBoxPainter(CBox& box, CDC& dc, const CElementFacts* facts = nullptr);
    ~CBoxPainter();
    CBoxPainter(const CBoxPainter&) = delete;
    CBoxPainter& operator=(const CBoxPainter&) = delete;

    void Draw();

    // The fill of a selected box: the highlight colour, made lighter in the
    // second selection state (each channel half as much again, at most 250).
    static COLORREF SelectedFill(COLORREF highlight, int state);
    // The shades of a fill: half and three quarters.
    static COLORREF HalfShade(COLORREF colour);
    static COLORREF ThreeQuarterShade(COLORREF colour);

    // Component kinds with a drawing of their own.
    enum Kind { kindBars = 1, kindFlexibleBars = 2, kindCover = 3, kindWedge = 6, kindDotted = 7, kindJointEnd = 10 };

private:
    using Quad = std::array<CPoint, 4>;

    void SetUp();
    // The detail value of a bar box (slot 10 and up) as the range details
    // its bars: the slot, or 1 for a plain box.
    int BarDetailOf(BarDetail detail, int subtype) const;
    // The stripe level of this box in the special variant: 1 port boxes and
    // straight bodies, 2 joints, specials and feed boxes, 5 kit bars, 0 none.
    int StripeLevelOf(SpecialStripes stripes, int subtype) const;
    void ChooseColours();
    // The outline, flatness and fill a tap-off unit's state word gives.
    void TapOffColours();
    void MakeTools();
    void MakePatternBrush();
    bool PassesFaceTest(int face) const;
    void PaintFace(int face);
    // The face's details and supports, after its painting.
    void DetailFace(int face);
    Quad FacePolygon(int face) const;
    // The two faces a wedge replaces by a slanted one (-1 for none).
    void FindWedge();
    // Turns the face's polygon into the wedge's; false when nothing is to be
    // painted on this face.
    bool WedgePolygon(int face, Quad& polygon);
    void FillFace(int face, const Quad& polygon);
    void DrawJointMark(int face);
    void DrawNeutralHatch(int face, const Quad& polygon);
    void DrawCoverHatching(int face, const Quad& polygon);
    void DrawStripe(int face);
    // A stripe on a face: the face, the face it runs toward, its half width,
    // the face across it and that face's normal, and the midpoints of the
    // face's edge toward `toward` and of the opposite edge.
    struct CStripe {
        int face = -1;
        int toward = -1;
        double half = 65;
        int across = -1;
        C3DPoint g, m, mEnd;
    };
    // The stripe on an elbow's body bent toward its neighbour across; false
    // when the elbow has none on either side (the stripe stays straight).
    bool DrawBentStripe(CStripe stripe);
    // Fills a piece of stripe, outlined along its long sides on a flat box.
    void FillStripePiece(const std::array<C3DPoint, 4>& piece, bool outline);
    // The short sides and corner pixels of the stripe's last piece (screen
    // and paper only).
    void DrawStripeEnds(const std::array<C3DPoint, 4>& piece);
    void DrawOutline(int face, const Quad& polygon);
    unsigned OutlineMask(int face) const;
    unsigned CoverOutlineMask(int face) const;
    // The face of a cover's fixing side (-1 none).
    int CoverFixingSide() const;
    // The polygon points where the edges of a cover on box 9 end when the
    // cover's open side is not drawn and the range does not outline covers
    // whole: at the body's outline.
    Quad CoverEdgeEnds(int face, const Quad& polygon);

    // The element whose body decides the neutral side of a face; null for none.
    const CBoxOwner* DecidingElement(int face, bool stripe) const;
    CPoint Project(const C3DPoint& point) const;
    void FillQuad(const Quad& quad, CBrush* brush);
    bool Recording() const;
    bool HasBox(int slot) const;
    static int Opposite(int face) { return face == 0 ? 4 : face == 4 ? 0 : face == 1 ? 5 : face == 5 ? 1 : face == 2 ? 3 : face == 3 ? 2 : -1; }

    CBox& m_box;
    CDC& m_dc;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CDev* m_pDev = nullptr;
    const CScene3D* m_pScene = nullptr;

    int m_nIndex = 25;
    int m_nKind = 0;
    int m_nType = 0;
    std::uint32_t m_nCode = 0;
    int m_nDirection = 0;
    int m_nCover = 0;
    int m_nDetail = 0;
    int m_nStripeLevel = 0;
    int m_nNeutralSide = -1;
    bool m_bPattern = false;
    bool m_bSlantedElbow = false;
    bool m_bCappedJH = false;
    bool m_bStraightLike = false;
    bool m_bSkip = false;
    bool m_bFlat = false;
    bool m_bWireFrame = false;
    bool m_bCoverOutlineWhole = false; // the range outlines covers whole
    std::wstring m_strLayer;
    int m_nWedgeA = -1;
    int m_nWedgeB = -1;
    int m_nCutCorner = -1;     // the polygon corner a wedge's side face lost
    bool m_bSlantedFace = false; // the face shows the wedge's slanted plane
    // The edges of the face whose start (corner k+1) or end (corner k) the
    // cover's open side cuts short.
    std::array<bool, 4> m_bCutAtStart{};
    std::array<bool, 4> m_bCutAtEnd{};

    COLORREF m_clrFill = 0;
    COLORREF m_clrOutline = 0;
    CPen m_penOutline;
    std::array<CBrush, 3> m_brShade; // full, half, three quarters
    CBrush m_brStripe;
    CBrush m_brPattern;
    CPen* m_pOldPen = nullptr;
    CBrush* m_pOldBrush = nullptr;
};

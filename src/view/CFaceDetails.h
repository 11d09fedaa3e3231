#pragma once
// The details the box drawing adds to a face after painting it: the busbar
// details of bar boxes (CBusbarDetails), the pictograms and neutral hatch of
// special elements (CSpecialFigures), the connection pictures on a start
// element's connection boxes (lightning, two rings, or the emblem), and, as
// the range's drawing traits ask, the cover line of a start element's cover
// and the cable-entry frame of feed units of subtype 10.
//
// The stock black pen is selected at the start and the pen the context had
// is selected back at the end. Hatches, the emblem picture and the frame go
// to screen and paper only. An object lives for one face; it changes nothing
// in the model.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

#include <vector>

class CBox;
class CBoxOwner;
class CDC;
class CElementFacts;
class CScene3D;

class CFaceDetails {
public:
    CFaceDetails(CBox& box, CDC& dc, const CElementFacts& facts);

    void Draw(int face, int detail);

    // The picture kind of a colour word: 1 lightning, 2 rings, 3 the emblem
    // (bit 26 alone), 0 none; and the faces that carry it: for kinds 1 and 2
    // the side face (bits 26-27: 5, 0, 1, 4) first, then its opposite; for
    // the emblem faces 2 and 3.
    static int PictureKind(std::uint32_t colour);
    static std::vector<int> PictureFaces(std::uint32_t colour);

    // The cover line of a start element's cover: its two ends, or none
    // (drawn where the range shows cover lines).
    std::vector<C3DPoint> CoverLine(int face) const;

private:
    void DrawPicture(int face);
    void DrawEmblem(int face, const C3DPoint& centre, double size);
    void DrawCoverLine(int face);
    void DrawStartFrame(int face);
    void Outline(const std::vector<C3DPoint>& points);
    CPoint Project(const C3DPoint& point) const;

    CBox& m_box;
    CDC& m_dc;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CScene3D* m_pScene = nullptr;
};

#pragma once
// Paints the support symbols of a box's element on one face of the box: a
// filled band 50 units wide in the support colour where a support point of
// the element falls on the box, and on the body of an elbow a band or a
// bracket at a fixed place. The support points, the support face, the side
// value and the kind value are those the box's last support computation
// left in the shared position cache (CBox::GetSupportPoint with -1).
//
// A painter lives for one face of one box; it changes nothing in the model
// and gives the context back its pen, brush and background mode.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

#include <array>
#include <vector>

class CBox;
class CDC;
class CDev;

class CSupportPainter {
public:
    using Quad = std::array<C3DPoint, 4>;

    CSupportPainter(CBox& box, int boxIndex);

    // The symbols of face `face` in world points, one quadrilateral each.
    std::vector<Quad> Symbols(int face) const;
    // Projects and fills them.
    void Draw(CDC& dc, int face) const;

    // Whether the supports are shown ([Design] Support not 0).
    static bool DisplayOn();

private:
    // Decides the support face, the side mode and the elbow rule; false when
    // the box gets no symbol at all.
    bool Decide();
    Quad Corners(int face, int edge) const;
    C3DPoint Normal(int face) const;
    void ElbowSymbol(int face, const Quad& q, std::vector<Quad>& out) const;
    bool FindPair(const CDev*& first, const CDev*& second, int& d, int& x) const;

    CBox& m_box;
    const CDev* m_pDev = nullptr;
    int m_nIndex;
    int m_nCount = 0;
    int m_nSide = 6;
    int m_nSupportFace = -1;
    int m_nSupportValue = -1;
    int m_nMode = 0;
    int m_nLeaving = -1;
    bool m_bElbowRule = false;
    bool m_bValid = false;
};

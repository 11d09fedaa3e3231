#pragma once
// The details of a busbar box of an element on one face: the outline
// of each bar's cross-section, its bolt marks (crosses) and its label ("N",
// the phase digit or "PE"), and the bars of flexible connections with their
// grey strips. The detail argument is the box's slot: 10 to 15 the bars of
// the conductors (N at 10, phases at 11 to 13, PE at 14), 16 and up the bars
// of a flexible connection.
//
// Plan decides which side of the face the bar stands on and its sizes; Draw
// draws what was planned. An object lives for one face of one box and
// changes nothing in the model.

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

class CBusbarDetails {
public:
    CBusbarDetails(CBox& box, CDC& dc, const CElementFacts& facts);

    // False when the face carries no bar.
    bool Plan(int face, int detail);
    void Draw();

    // The plan: the reference side (the face the bar's edge lies on), the
    // arrangement value (100 and up in the casing case), the edge length,
    // the half width, the conductors and the label base (0: no label).
    int Reference() const { return m_nReference; }
    int Arrangement() const { return m_nArrangement; }
    int EdgeLength() const { return m_nEdge; }
    int HalfWidth() const { return m_nHalfWidth; }
    int Conductors() const { return m_nCount; }
    int LabelBase() const { return m_nLabelBase; }
    // The label text ("N", a digit, "PE"); empty when none is written.
    std::wstring LabelText() const;

private:
    bool PlanCasing(int face);
    bool PlanSingleBars(int face);
    void PlanFrame();
    void PlanBars();
    void PlanFlexible();
    void DrawOutlines();
    // One conductor's rectangle around `t`.
    void DrawOutline(const C3DPoint& t);
    void DrawFlexibleStrip();
    void DrawMarks();
    void DrawCross(const C3DPoint& at);
    void MoveAfter(int conductor);
    void DrawLabel();
    void Line(const C3DPoint& from, const C3DPoint& to);
    bool LabelVisible() const;
    double DistanceToPart7(const C3DPoint& point) const;

    CBox& m_box;
    CDC& m_dc;
    const CElementFacts& m_facts;
    const CBoxOwner* m_pOwner;
    const CScene3D* m_pScene = nullptr;
    const CBox* m_pEdgeBox = nullptr; // the box whose corners give the edge
    CRangeDrawTraits m_traits; // of the run's catalogue code
    bool m_bSplitBars = false; // the range's bars stand in casings and split in two where wide
    int m_nFace = -1;
    int m_nDetail = 0;
    int m_nSubtype = 0;
    int m_nBarArrangement = 0; // code bits 20-23
    int m_nReference = -1;
    int m_nArrangement = 0;
    bool m_bCasing = false;
    int m_nEdgeIndex = -1;
    int m_nEdge = 0;
    int m_nHalfWidth = 0;
    int m_nCount = 1;
    int m_nLabelBase = 0;
    int m_nClinq = 0;
    bool m_bMarks = true;
    double m_dSplit = 0;  // V
    double m_dInset = 50; // U
    C3DPoint m_m, m_o, m_t, m_label, m_mid, m_depth;
    double m_dDepth = 0;
};

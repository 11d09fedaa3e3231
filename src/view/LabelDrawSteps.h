#pragma once
// The steps of one label's drawing that CLabelFigure::Draw calls, and the small
// vector arithmetic they share. Internal to the label drawing.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"
#include "view/CLabelFigure.h"

#include <vector>

class CBox;
class CDC;

namespace label_draw {

double Dot(const C3DPoint& a, const C3DPoint& b);
C3DPoint Cross(const C3DPoint& a, const C3DPoint& b);
double Norm(const C3DPoint& v);
C3DPoint Unit(const C3DPoint& v);
// The cosine between two vectors; 0 when either is zero.
double Cosine(const C3DPoint& a, const C3DPoint& b);

// The strokes of a leader or dimension line in device pixels, worked out
// while the context still maps drawing units.
struct LeaderStrokes {
    std::vector<std::vector<CPoint>> solid;
    std::vector<CPoint> dashed;
};
LeaderStrokes PrepareLeader(CLabel& label, CDC& dc, LabelLayout& layout, int mode);
// Draws the strokes; with a hole, what lies inside it is left out.
void DrawStrokes(CDC& dc, const LeaderStrokes& strokes, const CRect* hole);

// The content of the label in its rectangle (device pixels, text mapping).
void DrawContent(CLabel& label, CDC& dc, const CRect& rect, const LabelLayout& layout);
// The cross-section of the run's housing between the section's first line
// and the `below` pixels its size lines take at the bottom.
void DrawSection(CLabel& label, CDC& dc, const CRect& rect, int lineHeight, int below);

// The text of a label cut into lines at LF (a CR before it dropped) and
// each line into at most four cells at TAB.
std::vector<std::vector<std::wstring>> Cells(const std::wstring& text);
// A cell that draws an icon ("<ICO" followed by its code).
bool IsIconCell(const std::wstring& cell);

} // namespace label_draw

#pragma once
// Small helpers of the element editing operations.

#include "document/C3DPoint.h"

#include <cstdint>

#include <array>

class CBox;
class CDev;
class CPavinDoc;
class CRun;

namespace DevEditing {

// The point moved by `distance` along the direction of a port (0 -x, 1 -z,
// 2 +y, 3 -y, 4 +x, 5 +z); unchanged for another port.
C3DPoint MoveAlong(const C3DPoint& point, int port, double distance);
// The coordinate of a point on a port's axis.
double AlongAxis(const C3DPoint& point, int port);
// The element colour of a kind (5 "Ending", 6 "Special", 7 "PassThrough",
// 9 "UserJoint", 12 "SystemJoint" ...); 0 without an application.
std::uint32_t ElementColour(int kind);
// A scaled catalogue length: length x numerator / denominator, truncated;
// the length itself when the denominator is 0.
int ScaleLength(int length, int numerator, int denominator);
// The neighbour of an element at a port; null for a port outside 0..5.
CDev* NeighbourAt(const CDev& element, int port);
// The element's first child in port order (not its parent); the port in
// *port, -1 when none.
CDev* FirstChild(const CDev& element, int* port = nullptr);
// The type an element with a child fewer takes (3 -> 2 ... 6 -> 5), and
// with a child more (1 -> 2, 2 and 11 -> 3 ... 5 -> 6); the type itself
// when no such change applies.
int TypeWithChildFewer(int type);
int TypeWithChildMore(int type);
// Takes the element out of its run and back in with the generic reference
// of the new type and subtype 0 (in both codes), so that its
// bill-of-materials line follows; the body leaves the scene and comes back.
void Retype(CDev& element, int type);

// The index of a port's direction among the scene's axis directions (+x,
// -x, +y, -y, +z, -z), as the scene's distance toward the mouse takes it.
int DirectionIndex(int port);
// The smaller magnitude of the two section components across a port's axis.
int NarrowSection(const std::array<std::int32_t, 3>& section, int port);

// A link between an upstream element and the element that hangs below it at
// `m_nPort` of the upstream one.
struct CDevLink {
    CDev* m_pUp = nullptr;
    CDev* m_pDown = nullptr;
    int m_nPort = -1;
};
// The link of one of the element's link boxes: its parent's link when the
// box lies at its parent port, else its link to the neighbour there. False
// for another box, or a link whose two ends do not know each other.
bool FindPickedLink(CDev& element, const CBox* box, CDevLink& link);
// Whether a piece centred at `centre` (on the axis of port r) with `half`
// on each side lies beyond the upstream element's body and before the
// downstream element's body: strictly, or touching allowed. False when a
// body is missing.
bool FitsBetween(const CDev& up, const CDev& down, int r, double centre, int half, bool strict);
// The run becomes the document's current run, or when it already is, the
// document takes the allowed directions and the focus of its current
// element again.
void MakeRunCurrent(CRun& run);
// The bill-of-materials view rebuilds the project totals.
void RebuildTotals(CPavinDoc* doc);

} // namespace DevEditing

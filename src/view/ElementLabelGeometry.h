#pragma once
// Where the dimension labels of an element lie: the branch an element ends
// (back to the previous node), and the first placement of a branch or an
// element dimension beside the element. Walks up the parent links stop after
// the run's element count, so a damaged cycle of links ends.

#include "document/C3DPoint.h"

class CBox;
class CDev;
class CLabel;

namespace label_geometry {

// Types 0 to 8 are the nodes where a branch begins.
bool IsNode(const CDev& element);
// The element's direction port (its parent hangs at the opposite port).
int DirectionPort(const CDev& element);
// The element's main box (its body); null when it has none.
CBox* MainBox(const CDev& element);
// The first element of type 0 to 8 met going up from the element's parent;
// null at the start of the run.
CDev* PreviousNode(const CDev& element);
// The length of the element and of the elements above it up to the previous
// node (left out).
int BranchLength(const CDev& element);
// A branch dimension placed anew: 650 units off the face of the main box
// serving connection 0 (connection 2 with flag 0x8), at the middle of the
// branch. False when the element has no main box.
bool PlaceBranch(CLabel& label, const CDev& element);
// A new element dimension at the middle of the element, pushed to the side
// unless `onAxis`; without a parent, or when the side search finds no port,
// it stays on the axis at the element's position.
void PlaceDimension(CLabel& label, const CDev& element, bool onAxis);
// The side of an element dimension: a port of the element, -1 when none.
int DimensionSide(const CDev& element);

} // namespace label_geometry

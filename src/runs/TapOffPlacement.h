#pragma once
// The placement of tap-off units (elements of type 14) on the outlets of
// the straight parts of a calculated run. A unit does not hang in the run's
// port tree: it names an anchor element (type 0 to 6), a walk port, a
// variant and an ordinal, and its carrying joint is the ordinal-th placed
// joint of that variant met when walking from the anchor through the walk
// port. The joint's box on the unit's side holds the outlets; the plug
// index (10 to 29) names the face (tens digit) and the outlet (units).
// Results land in the process-wide items of CTapOffState.

#include "document/C3DPoint.h"

class CBox;
class CDev;
class CRun;

// The unit's carrying joint; null for anything else, an ordinal of 0, a
// plug index outside 10 to 29, a unit without anchor, or a chain with
// fewer matching joints than the ordinal.
CDev* FindTapOffLength(const CDev* unit);

// test != 0: 1 when the unit can be placed and its box is in the scene,
// else 0; only the process-wide items change. Otherwise places the unit's
// box on its outlet and adds its lines: 1 placed, 0 not placed (kept,
// without box in the scene and without lines), -1 not placed and deleted
// (a run calculated without remarks keeps no unit that cannot be placed).
// 0 for an element that is not a unit.
int PlaceTapOffUnit(CDev* unit, int test);

// Adds (1) or removes (0) the unit's bill-of-materials lines: its
// reference (with the colour suffix or face digit it takes) and the
// references of its frame configuration. The BOM flag says whether they
// are counted, so each call is done at most once.
void UpdateTapOffBomLines(CDev* unit, int add);

// Gives the export number to every unit of the joint's run that can be
// placed and stands on that joint; how many were numbered. 0 for an
// element that is not a joint.
int CountTapOffsOnLength(CDev* joint, int number);

// The run's units that can be placed (test mode).
int CountTapOffUnits(const CRun& run);

namespace tapoff {

// Where a unit would stand: its carrying joint, the part's box, the outlet
// summary and point (shift included); `placeable` when the outlet exists
// and takes the unit's kind. Nothing changes.
struct COutletFix {
    CDev* joint = nullptr;
    CBox* box = nullptr;
    C3DPoint summary;
    C3DPoint point;
    bool placeable = false;
};
COutletFix LocateUnit(const CDev& unit, int request);

} // namespace tapoff

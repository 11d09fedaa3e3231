#pragma once
// Keeping a run's tap-off units in step with the run: placing them all
// again after a change, and removing those whose carrying part goes.

#include <string>

class CDev;
class CRun;

// Places every unit of the run again, last first, then deletes the placed
// units that no longer pass the clearance check. The number placed minus
// the number deleted. Existing units removed here are reported when the
// edit ends (CTapOffRemovalReport).
int ValidateTapOffUnits(CRun& run);

// Deletes the run's units whose reference contains the text (every unit
// for an empty text), last first; the number deleted.
int RemoveTapOffsByText(CRun& run, const std::wstring& text);

// For a unit: takes its lines out of the grid and, when it is still in its
// run's list, deletes it (the run owns it); 1 when it was in the list.
// For an element of type 0 to 6: deletes every other unit anchored on it;
// their number. Other elements: 0. The element destructor calls it.
int DetachTapOffUnits(CDev* element);

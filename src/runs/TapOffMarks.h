#pragma once
// The marks of the tap-off unit selection: the units of one run whose body
// box is highlighted are marked, and the run whose units were last marked is
// remembered (process-wide). The tap-off unit tools build on these.

class CDev;
class CRun;

// Handles each marked unit of the remembered run other than `element`:
// deleted with flag 1, else its highlight becomes 2 (when `element` lies in
// that run) or 0; the run is forgotten. A given element is then marked and
// its run remembered. Returns the units handled, plus one for an element.
int ClearTapOffMarks(CDev* element, int flag);
// Deletes the tap-off units on the chain segment of the element in a
// calculated run; the number deleted. Until the tap-off placement brings
// the chain segments, none are known and nothing is deleted.
int RemoveChainTapOffs(CDev& element);
// A run that goes is no longer remembered.
void ForgetTapOffMarks(const CRun* run);

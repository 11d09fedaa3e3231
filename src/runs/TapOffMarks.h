#pragma once
// The marks of the tap-off unit selection: the units of one run whose body
// box is highlighted are marked, and the run whose units were last marked is
// remembered (process-wide). The tap-off unit tools build on these.

#include <cstdint>

class CDev;
class CRun;

// A tap-off unit's state word (the kind mask kept in its first length):
// a unit of the spacing kind, a unit found out of limits by the respacing,
// and a unit of the range's second kind.
inline constexpr std::int32_t kTapOffSpacingKind = 0x1000;
inline constexpr std::int32_t kTapOffOutOfLimits = 0x2000;
inline constexpr std::int32_t kTapOffSecondKind = 0x4000;

// Handles each marked unit of the remembered run other than `element`:
// deleted with flag 1, else its highlight becomes 2 (when `element` lies in
// that run) or 0; the run is forgotten. A given element is then marked and
// its run remembered. Returns the units handled, plus one for an element.
int ClearTapOffMarks(CDev* element, int flag);
// Deletes the tap-off units whose chain from their anchor to their
// carrying joint passes the element (the joint included), in a calculated
// run; the number deleted. Built with the tap-off placement.
int RemoveChainTapOffs(CDev& element);
// A run that goes is no longer remembered.
void ForgetTapOffMarks(const CRun* run);
// Clears the out-of-limits flag of every tap-off unit of the run; the
// number of units that had it. The document is not marked modified: the
// flag only shows the respacing's result.
int ClearOutOfLimitsFlags(CRun& run);

#pragma once
// The clearance check of a tap-off unit: its box must keep its distance
// from the other units of its run and from the zones around the joints.
// Units in free positioning (a shift "DELTAPLUG" along a variant-4 part)
// may be slid along the part to the first place that fits.

class CDev;

namespace tapoff {

inline constexpr int kFitTooClose = 30158;    // too close to another unit
inline constexpr int kFitJointZone = 30159;   // in a joint's zone, or a JTB0630 unit nearer than 420 mm
inline constexpr int kFitConfigured = 30165;  // a frame or a JS free unit in a joint's zone

inline constexpr int kFitAdjust = 1;
inline constexpr int kFitCheck = 0;
inline constexpr int kFitQueryBack = -1;
inline constexpr int kFitQueryForward = -2;

} // namespace tapoff

// mode 1 checks and slides a free unit where it fits (rewriting its shift
// and placing it again), 0 only checks, -1 and -2 step the unit backward or
// forward 1 mm at a time, up to 3000 steps, while it fits; the last shift
// that passed is left in TapOffShiftLimit. Returns 0 when it fits, 1 for an
// element that is not a unit or a unit without box, else the message
// number of the failed check.
int FitTapOffUnit(CDev* unit, int mode);

#pragma once
// The respacing of a run's tap-off units: every ordinary unit must have a
// unit of the spacing kind upstream of it no farther than the span of the
// setting [Design] TapOff2Load. The walk goes from the run's start along
// every branch, measuring along the straight parts from the last unit of
// the spacing kind; where an ordinary unit lies out of reach, a unit of the
// last choice goes on the last free outlet within the span before it, or
// the unit is marked out of limits.

#include "document/C3DPoint.h"

#include <string_view>

class CBox;
class CDev;
class CRun;

// The two numbers of TapOff2Load ("lo/hi", mm) and the span hi - lo.
struct CTapOffSpan {
    static constexpr std::wstring_view kDefault = L"5000/30000";

    int lo = 0;
    int hi = 0;
    int Span() const { return hi - lo > 0 ? hi - lo : 0; }

    // lo: the digits before the "/" (0 when negative); hi: the number after
    // the first "/" (0 when negative), 30000 when the text has no "/" or
    // begins with it.
    static CTapOffSpan Parse(std::wstring_view text);
};

// The respacing modes: what is done with a unit of the spacing kind met on
// the walk and with an ordinary unit out of reach.
namespace respace {
// Below 6 out-of-reach units are only marked; a top-level call passes the
// mode where a port would go, so such a mode lies below 0.
inline constexpr int kMarkOnly = -1;
inline constexpr int kPlaceOnly = 6;     // place where an outlet serves, else nothing
inline constexpr int kPlaceOrMark = 7;   // place where an outlet serves, else mark (the command's)
inline constexpr int kRedoSpacing = 8;   // and above: spacing units are deleted and placed anew
} // namespace respace

// What one respacing did.
struct CRespaceCounts {
    int added = 0;    // units placed
    int deleted = 0;  // spacing units deleted
    int flagged = 0;  // units marked out of limits
};

// A free outlet met on the walk.
struct CFreeOutlet {
    CBox* box = nullptr;
    int plug = 0;
    C3DPoint point;
};

// The respacing command on the run: 0 (quietly) unless the run is calculated
// without remarks and the last choice is a unit of the spacing kind's
// position kind (6); warning 30164 and 0 when the run has no element to
// start from. Else bit 0 set when units were added or deleted, bit 1 when
// units remain out of limits (the caller warns with 30163).
int RespaceTapOffs(CRun* run);

// The walk. A port outside 0 to 5 makes a top-level call: `portOrMode` is
// the mode, the setting is read, the counts start at 0 and the walk enters
// every neighbour of the element; the counts are returned. Otherwise the
// element was entered through that port of the previous element, with the
// marks a (last spacing unit) and b (last free outlet) and that outlet.
CRespaceCounts CheckTapOffSpacing(CDev* element, int portOrMode, int a = 0, int b = 0,
                                  const CFreeOutlet& free = {});

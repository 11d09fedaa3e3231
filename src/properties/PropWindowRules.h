#pragma once
// The rules of the property window that need no window: where a saved edge
// lands on the screen, whether a click hits the pin, and the header line
// shown in place of the pages of a run whose catalogue is not installed.

#include <string>

class CRun;

namespace qlm::props {

// The saved edge modulo the screen's extent, keeping the sign of the value
// ("5000" on 1600 pixels gives 200, "-100" gives -100); the value itself for
// an extent of 0 or less.
int PlaceOnScreen(int value, int extent);
// Whether a client point lies on the pin (5..26 by 3..23, inclusive).
bool HitsPin(int x, int y);
// The second header line of a run: its catalogue in upper case, then
// " - " and the rating's label (the part after the first '/'), then " - "
// and the neutral option's label; each part only when the run has that
// list, and the raw value when the list does not hold it.
std::wstring RunHeaderLine(const CRun& run);
// The part of a rating label that is shown: after the first '/', else all.
std::wstring ShownRatingLabel(const std::wstring& label);

} // namespace qlm::props

#pragma once
// The size of the window manager's decorations, as wx learns it on GTK.
//
// wx keeps one decorations' size per kind of window (caption, border) for
// the whole program, and takes it from the window manager's word about
// every window of that kind. openbox clears that word for a window it no
// longer manages: a dialog closing would then tell wx that a frame with a
// caption has no decorations, and wx would give the main frame's place as
// that of its inside, 1 x 20 pixels off, from then on.

class wxTopLevelWindow;

namespace qlm {

// wx follows the window manager's word about window only while window is
// shown.
void HearFrameExtentsWhileShown(wxTopLevelWindow& window);

} // namespace qlm

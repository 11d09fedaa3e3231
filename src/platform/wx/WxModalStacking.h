#pragma once
// A modal dialog above its owner when the owner reaches the screen after it.
//
// wx holds a frame's first show back until the window manager has said how
// wide its decorations are. A dialog opened in that time (the start-up's
// choice of new work) is mapped first, and openbox, which cannot link it to
// an owner it does not manage yet, then stacks the frame above it and gives
// the frame the focus: the user sees an empty frame whose menus do nothing.

class wxDialog;

namespace qlm {

// Once dialog's owner is mapped, tells the window manager again whose dialog
// it is and asks for it to be active (above its owner). Nothing to do when
// the owner is on the screen already.
void KeepAboveOwnerShownLater(wxDialog& dialog);

} // namespace qlm

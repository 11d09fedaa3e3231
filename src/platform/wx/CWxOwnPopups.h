#pragma once
// Whether a top-level window shows a pop-up of its own: the drop-down list
// of one of its lists, or a menu the program tracks for it. While such a
// pop-up is open the toolkit takes the keyboard away from the window, which
// wx reports as the window losing activation; the user has not left it.

class wxWindow;

class CWxOwnPopups {
public:
    // Whether a drop-down list of a window under top is open now.
    static bool IsListOpen(const wxWindow& top);
};

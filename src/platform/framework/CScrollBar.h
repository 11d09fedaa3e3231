#pragma once
// A scroll-bar control. Its parent gets WM_HSCROLL or WM_VSCROLL with the
// scroll code when the user moves it.

#include "platform/framework/CWnd.h"

class CScrollBar : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetScrollPos() const;
    int SetScrollPos(int pos, bool redraw = true); // returns the previous position
    void GetScrollRange(int* minimum, int* maximum) const;
    void SetScrollRange(int minimum, int maximum, bool redraw = true);
    int GetScrollPage() const;
    void SetScrollPage(int page);
    // The highest position the thumb can take: maximum - page + 1.
    int GetScrollLimit() const;
};

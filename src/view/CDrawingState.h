#pragma once
// The drawing state that the design view and the element drawing share, one
// per process and used on the user-interface thread only: the black-and-white
// flag (on while a page is printed in black and white and while an export
// redraws the design without the edit mode's overlays) and the neutral side
// of the run whose box is being drawn (-1 for none).

struct CDrawingState {
    bool m_bBlackAndWhite = false;
    int m_nNeutralSide = -1;

    static CDrawingState& Get();
};

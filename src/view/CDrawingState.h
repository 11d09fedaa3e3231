#pragma once
// The drawing state that the design view and the element drawing share, one
// per process and used on the user-interface thread only: the black-and-white
// flag (on while a page is printed in black and white and while an export
// redraws the design without the edit mode's overlays) and the neutral side
// of the run whose box is being drawn (-1 for none); and the visibility of
// each label kind, which applies to every open document.

#include <array>

struct CDrawingState {
    bool m_bBlackAndWhite = false;
    int m_nNeutralSide = -1;
    // The faces of the box being drawn whose neutral marking and flag wait
    // for the second marking pass (-1 none).
    int m_nNeutralFace = -1;
    int m_nFlagFace = -1;
    // [Design] Support: 0 hides the support symbols; -1 until read.
    int m_nSupportDisplay = -1;

    // Label kinds 0..9 shown: read from the [Label] "...Visible" settings at
    // the first question, then as the toggles set them.
    bool IsLabelVisible(int kind) const
    {
        ReadLabelVisibility();
        return kind >= 0 && kind < static_cast<int>(m_bLabelVisible.size()) && m_bLabelVisible[static_cast<std::size_t>(kind)];
    }
    void SetLabelVisible(int kind, bool visible)
    {
        ReadLabelVisibility();
        if (kind >= 0 && kind < static_cast<int>(m_bLabelVisible.size()))
            m_bLabelVisible[static_cast<std::size_t>(kind)] = visible;
    }

    static CDrawingState& Get();

private:
    void ReadLabelVisibility() const;
    mutable bool m_bLabelVisibilityRead = false;
    mutable std::array<bool, 10> m_bLabelVisible{true, true, true, true, true, true, true, true, true, true};
};

#pragma once
// Dialog units of one dialog on wx: the horizontal unit from the dialog's
// font (ConvertDialogToPixels), the vertical one from the font too, made
// larger when a control kind of the template needs more height than its
// template gives it (GTK's edits and buttons are taller than the system's
// the templates were drawn for), so that controls are moved apart rather
// than clipped.

#include "platform/framework/CDialogSpec.h"

#include <map>

class wxWindow;

class CWxDialogUnits {
public:
    // Natural heights of control kinds, measured once per process.
    class CHeights {
    public:
        int Of(wxWindow* parent, int kind);

    private:
        std::map<int, int> m_heights;
    };

    CWxDialogUnits() = default;
    CWxDialogUnits(wxWindow* dialog, const CDialogSpec& spec, CHeights& heights);

    CRect Map(const CRect& dialogUnits) const;
    double VerticalScale() const { return m_scale; }

private:
    int m_baseX = 6;
    int m_baseY = 13;
    double m_scale = 1.0;
};

#pragma once
// A static field that its parent paints: at each paint the parent gets
// WM_DRAWITEM (ODT_STATIC) with the field's client area. The colour samples
// of the colours page and the coloured areas of the owner-drawn tab
// control use it.

#include "platform/framework/CStatic.h"

class COwnerDrawStatic : public CStatic {
protected:
    void OnPaint() override;
};

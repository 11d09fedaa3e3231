#pragma once
// A pen: style (PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT,
// PS_NULL), width in logical units (0: one device pixel) and colour. Styled
// pens wider than one device pixel draw solid.

#include "platform/framework/CGdiObjectWith.h"
#include "platform/core/GdiTypes.h"

class CPen : public CGdiObjectWith<CPen, const LOGPEN> {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour);

    Kind GetKind() const override { return Kind::Pen; }

    bool CreatePen(int style, int width, COLORREF colour);
    bool CreatePenIndirect(const LOGPEN* pen);
    // False when the pen was not created.
    bool GetLogPen(LOGPEN* pen) const;
};

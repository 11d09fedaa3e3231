/*
 * Builds pens from a checked and normalised LOGPEN; both ways of creating one end in
 * CreatePenIndirect. The constructor drops the result, so bad arguments leave the pen uncreated
 * and GetLogPen then answers false.
 */
#include "platform/framework/CPen.h"

#include "platform/core/GdiConstants.h"

CPen::CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

bool CPen::CreatePen(int style, int width, COLORREF colour)
{
    const LOGPEN pen{style, CPoint(width, 0), colour};
    return CreatePenIndirect(&pen);
}

bool CPen::CreatePenIndirect(const LOGPEN* pen)
{
    if (pen == nullptr)
        return false;
    const int style = pen->lopnStyle & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME || pen->lopnWidth.x < 0)
        return false;
    LOGPEN made = *pen;
    // Only the style, the width in x and the three colour bytes are kept: 0x020000FF is stored as
    // 0x000000FF.
    made.lopnStyle = style;
    made.lopnWidth.y = 0;
    made.lopnColor &= 0xFFFFFF;
    return SetDescription(std::make_shared<const LOGPEN>(made));
}

bool CPen::GetLogPen(LOGPEN* pen) const
{
    if (pen == nullptr || !IsCreated())
        return false;
    *pen = *GetDescription();
    return true;
}

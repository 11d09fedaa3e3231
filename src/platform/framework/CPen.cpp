#include "platform/framework/CPen.h"

#include "platform/framework/GdiConstants.h"

CPen::CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

bool CPen::CreatePen(int style, int width, COLORREF colour)
{
    const LOGPEN pen{style, CPoint(width, 0), colour};
    return CreatePenIndirect(&pen);
}

bool CPen::CreatePenIndirect(const LOGPEN* pen)
{
    if (pen == nullptr || !CanChange())
        return false;
    const int style = pen->lopnStyle & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME || pen->lopnWidth.x < 0)
        return false;
    LOGPEN made = *pen;
    made.lopnStyle = style;
    made.lopnWidth.y = 0;
    made.lopnColor &= 0xFFFFFF;
    m_pen = std::make_shared<const LOGPEN>(made);
    return true;
}

bool CPen::GetLogPen(LOGPEN* pen) const
{
    if (pen == nullptr || !m_pen)
        return false;
    *pen = *m_pen;
    return true;
}

std::unique_ptr<CPen> CPen::FromDescription(std::shared_ptr<const LOGPEN> pen)
{
    auto made = std::make_unique<CPen>();
    made->m_pen = std::move(pen);
    return made;
}

bool CPen::CopyFrom(const CGdiObject& other)
{
    const auto* pen = dynamic_cast<const CPen*>(&other);
    if (pen == nullptr || !pen->m_pen)
        return false;
    m_pen = pen->m_pen;
    return true;
}

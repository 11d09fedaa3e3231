#include "bom/COngletItem.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>
#include <array>

void COngletItem::SetText(std::wstring text)
{
    m_strText = std::move(text);
    m_nTextWidth = -1;
}

void COngletItem::SetRect(const CRect& rect)
{
    m_rcPrevious = m_rect;
    m_rect = rect;
}

CRect COngletItem::DrawnRect(bool current) const
{
    CRect r = m_rect;
    if (current)
        r.InflateRect(2, 2);
    return r;
}

void COngletItem::Draw(CDC* dc, CFont* font, CBrush* brush, bool current, int orientation) const
{
    const CRect r = DrawnRect(current);
    if (brush) {
        const std::array<CPoint, 7> outline{CPoint(r.left, r.bottom - 1), CPoint(r.left, r.top + 4),
                                            CPoint(r.left + 4, r.top),    CPoint(r.right - 1, r.top),
                                            CPoint(r.right - 1, r.bottom), CPoint(r.left, r.bottom),
                                            CPoint(r.left, r.bottom - 1)};
        CBrush* oldBrush = dc->SelectObject(brush);
        CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
        const int oldMode = dc->SetPolyFillMode(WINDING);
        dc->Polygon(outline.data(), static_cast<int>(outline.size()));
        dc->SetPolyFillMode(oldMode);
        if (auto* pen = dynamic_cast<CPen*>(oldPen))
            dc->SelectObject(pen);
        dc->SelectObject(oldBrush);
    }

    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen* oldPen = dc->SelectObject(&light);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top + 4);
    dc->LineTo(r.left + 4, r.top);
    if (orientation != 0)
        dc->LineTo(r.right - 2, r.top);
    dc->SelectObject(&shadow);
    if (orientation == 0)
        dc->LineTo(r.right - 2, r.top);
    if (m_rect.Width() < m_nTextWidth) {
        DrawTornEdge(dc, r);
    } else {
        dc->MoveTo(r.right - 1, r.top + 1);
        dc->LineTo(r.right - 1, r.bottom);
        dc->SelectObject(&dark);
        dc->MoveTo(r.right, r.top + 2);
        dc->LineTo(r.right, r.bottom);
    }
    dc->SelectObject(oldPen);

    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const bool truncated = m_rect.Width() < m_nTextWidth;
    const CSize extent = dc->GetTextExtent(m_strText);
    const int x = m_rect.left + (truncated ? m_nTextWidth : m_rect.Width()) / 2 - extent.cx / 2;
    const int middle = (r.top + r.bottom) / 2;
    const int y = orientation == 0 ? middle + extent.cy / 2 : middle - extent.cy / 2;
    dc->ExtTextOut(x, y, ETO_CLIPPED, &r, m_strText);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void COngletItem::DrawTornEdge(CDC* dc, const CRect& r) const
{
    // Short segments stepping right and left, like torn paper.
    static constexpr int kSteps[4] = {0, 1, 0, -1};
    int step = 0;
    for (int y = r.top; y < r.bottom; y += 3, ++step) {
        const int x = r.right + kSteps[step % 4];
        dc->MoveTo(x, y);
        dc->LineTo(x, std::min(y + 3, r.bottom));
    }
}

#pragma once
// One sheet tab of the tab strip: its text, the measured width of the text
// with its margins (-1 until measured), where the layout put it (empty when
// it is not shown) and where it was before.

#include "platform/core/Types.h"

#include <string>

class CBrush;
class CDC;
class CFont;

class COngletItem {
public:
    // Blanks on each side of the text.
    static constexpr int kTextMargin = 10;

    explicit COngletItem(std::wstring text) : m_strText(std::move(text)) {}

    const std::wstring& GetText() const { return m_strText; }
    // A new text, measured again at the next layout.
    void SetText(std::wstring text);
    int GetTextWidth() const { return m_nTextWidth; }
    void SetTextWidth(int width) { m_nTextWidth = width; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect);
    const CRect& GetPreviousRect() const { return m_rcPrevious; }
    // Shown at all, and shown without being cut.
    bool IsVisible() const { return !m_rect.IsRectEmpty(); }
    bool IsWhollyVisible() const { return IsVisible() && m_rect.Width() >= m_nTextWidth; }
    // The rectangle drawn: the layout's, inflated by 2 for the current tab.
    CRect DrawnRect(bool current) const;

    // Draws the tab in logical coordinates; a null brush leaves the inside
    // as it is. With orientation 0 the logical y axis points up.
    void Draw(CDC* dc, CFont* font, CBrush* brush, bool current, int orientation) const;

private:
    void DrawTornEdge(CDC* dc, const CRect& r) const;

    std::wstring m_strText;
    int m_nTextWidth = -1;
    CRect m_rect;
    CRect m_rcPrevious;
};

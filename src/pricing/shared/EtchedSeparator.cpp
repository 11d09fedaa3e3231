/*
 * Paints a static control as an etched rule. The layout is worked out first as plain rectangles,
 * and each of them is then drawn as a one-pixel frame in two system colours. The font has to be
 * selected into the device context before the layout, because the room left for the text is
 * measured with it.
 */
#include "pricing/shared/EtchedSeparator.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/core/GdiConstants.h"
#include "platform/framework/SystemSettings.h"

namespace {

// The bars leave this gap around the text.
constexpr int kGap = 5;

void Draw3dBar(CDC& dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const int cx = r.Width();
    const int cy = r.Height();
    if (cx <= 0 || cy <= 0)
        return;
    // The top and left edges stop one pixel short, which leaves the top right and bottom left
    // corners to the other colour.
    dc.FillSolidRect(CRect(r.left, r.top, r.left + cx - 1, r.top + 1), topLeft);
    dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.top + cy - 1), topLeft);
    dc.FillSolidRect(CRect(r.left + cx - 1, r.top, r.left + cx, r.top + cy), bottomRight);
    dc.FillSolidRect(CRect(r.left, r.top + cy - 1, r.left + cx, r.top + cy), bottomRight);
}

} // namespace

std::vector<CEtchedBar> EtchedSeparatorBars(const CRect& client, const std::wstring& text,
                                            const std::function<int(const std::wstring&)>& textWidth)
{
    const int width = client.Width();
    const int height = client.Height();
    // A bar three pixels wide: a client width of 10 gives 4 to 7. A square control is not taller
    // than wide and gets the horizontal bars.
    if (height > width)
        return {{CRect(width / 2 - 1, 0, width / 2 + 2, height), true}};
    std::vector<CEtchedBar> bars;
    const int top = height / 2 - 1;
    const int bottom = height / 2 + 2;
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == L' ')
        ++blanks;
    if (blanks > 0) {
        // With blanks 12 wide, a text 80 wide in all and a client 200 wide, the bars run from 0 to
        // 7 and from 85 to 200. Blanks no wider than the gap give no first bar.
        const int blanksWidth = textWidth(text.substr(0, blanks));
        if (blanksWidth > kGap)
            bars.push_back({CRect(0, top, blanksWidth - kGap, bottom), false});
    }
    const int start = text.empty() ? 0 : textWidth(text) + kGap;
    // A text wider than the client puts the start beyond the right edge; the bar then has a
    // negative width and the drawing skips it.
    bars.push_back({CRect(start, top, width, bottom), false});
    return bars;
}

void DrawEtchedSeparator(CWnd* s, CDC* dc)
{
    if (!s || !dc)
        return;
    CRect client;
    s->GetClientRect(&client);
    const std::wstring text = s->GetWindowText();
    const auto width = [dc](const std::wstring& part) { return dc->GetTextExtent(part).cx; };
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (const CEtchedBar& bar : EtchedSeparatorBars(client, text, width))
        Draw3dBar(*dc, bar.rect, bar.raised ? light : shadow, bar.raised ? shadow : light);
}

void CEtchedStatic::OnPaint()
{
    CPaintDC dc(this);
    // The parent's font comes first, the control's own only when the parent has none.
    CFont* font = const_cast<CFont*>(GetParent() ? GetParent()->GetFont() : nullptr);
    if (!font)
        font = const_cast<CFont*>(GetFont());
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect client;
    GetClientRect(&client);
    dc.DrawText(GetWindowText(), &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawEtchedSeparator(this, &dc);
    // The old font goes back before the paint context ends, since a font should not stay selected
    // in a context that is released.
    if (oldFont)
        dc.SelectObject(oldFont);
}

#include "bom/CGridTextCell.h"

#include "bom/CGridEditDlg.h"

#include "platform/framework/CDC.h"
#include "platform/framework/MessageBoxFlags.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>

CGridTextCell::CGridTextCell(std::wstring text) : CGridCell(kindText), m_strText(std::move(text)) {}

CGridTextCell::CGridTextCell(const CGridTextCell& other)
    : CGridCell(other), m_strText(other.m_strText), m_clrText(other.m_clrText), m_bHasColour(other.m_bHasColour),
      m_bHasFont(other.m_bHasFont)
{
    LOGFONT font;
    if (other.GetLogFont(&font)) {
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFontIndirect(&font);
    }
}

void CGridTextCell::SetTextColor(COLORREF colour)
{
    m_clrText = colour;
    m_bHasColour = true;
}

void CGridTextCell::SetFont(const LOGFONT& font)
{
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreateFontIndirect(&font);
    m_bHasFont = true;
}

bool CGridTextCell::GetLogFont(LOGFONT* font) const
{
    return m_pFont && m_pFont->GetLogFont(font);
}

template <class Output>
void CGridTextCell::WithOwnLook(CDC* dc, bool honourIgnore, Output output)
{
    const COLORREF selected = m_bHasColour ? GetSysColor(COLOR_HIGHLIGHTTEXT) : 0;
    COLORREF previous = 0;
    if (m_bHasColour && dc->GetTextColor() != selected)
        previous = dc->SetTextColor(m_clrText);
    CFont* oldFont = nullptr;
    if (m_bHasFont && m_pFont && !(honourIgnore && IgnoreCellFonts()))
        oldFont = dc->SelectObject(m_pFont.get());
    output();
    if (oldFont)
        dc->SelectObject(oldFont);
    if (m_bHasColour && dc->GetTextColor() != selected)
        dc->SetTextColor(previous);
}

void CGridTextCell::Draw(CDC* dc, int x, int y)
{
    WithOwnLook(dc, true, [&] { dc->TextOut(x, y, m_strText); });
}

void CGridTextCell::DrawInRect(CDC* dc, int x, int y, int width, int height)
{
    static constexpr unsigned kFormats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    const int align = GetAlignment();
    WithOwnLook(dc, true, [&] {
        if (align < 0 || align > 2)
            return;
        CRect rect(x, y, x + width, y + height);
        dc->DrawText(m_strText, &rect, kFormats[align] | DT_TOP | DT_NOPREFIX);
    });
}

CSize CGridTextCell::Measure(CDC* dc)
{
    CSize size;
    WithOwnLook(dc, false, [&] { size = MeasureTextLines(dc, m_strText); });
    return size;
}

int CGridTextCell::CreateEditor(CGridControl* grid, LOGFONT font, COLORREF colour, int x, int y, int width,
                                int height)
{
    if (m_bHasColour)
        colour = m_clrText;
    const int align = GetAlignment() >= 0 && GetAlignment() <= 2 ? GetAlignment() : 0;
    CGridEditDlg editor(CRect(x + 1, y + 1, x + width, y + height), font, colour, align, grid);
    editor.m_strText = m_strText;
    const int result = editor.DoModal();
    if (result == IDOK)
        m_strText = editor.m_strText;
    return result == 0 ? 0 : 1;
}

CSize MeasureTextLines(CDC* dc, const std::wstring& text)
{
    if (text.empty())
        return CSize(0, 0);
    CSize total(0, 0);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (end != std::wstring::npos && !line.empty() && line.back() == L'\r')
            line.pop_back();
        CSize extent = dc->GetTextExtent(line);
        if (line.empty()) {
            TEXTMETRIC metrics;
            extent = CSize(0, dc->GetTextMetrics(&metrics) ? metrics.tmHeight : extent.cy);
        }
        total.cx = std::max(total.cx, extent.cx);
        total.cy += extent.cy;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return total;
}

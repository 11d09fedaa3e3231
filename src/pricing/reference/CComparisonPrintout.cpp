/*
 * Draws the comparison dialog as a single printed page: the window text on top, the line texts
 * joined below it, then the canvas. Everything is laid out in canvas units and the mapping of the
 * device context scales it to the surface, so heading, texts and canvas shrink or grow together.
 * The texts are read from the dialog while the page is drawn, so the dialog must outlive the
 * printout.
 */
#include "pricing/reference/CComparisonPrintout.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/core/GdiConstants.h"
#include "pricing/reference/CComparisonDlg.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The dialog's line texts, printed above the canvas: label and value.
constexpr std::array<std::pair<int, int>, 8> kLineTexts = {{{1069, 1166},
                                                            {1071, 1375},
                                                            {1095, 1374},
                                                            {0, 1167},
                                                            {1096, 1337},
                                                            {1097, 1293},
                                                            {0, 1295},
                                                            {1098, 1294}}};

} // namespace

CComparisonPrintout::CComparisonPrintout(CComparisonDlg& dialog, CSize canvas)
    : m_dialog(dialog), m_canvas(std::max<int>(canvas.cx, 100), std::max<int>(canvas.cy, 100))
{
}

void CComparisonPrintout::GetPageRange(UINT& minPage, UINT& maxPage) const
{
    minPage = 1;
    maxPage = 1;
}

int CComparisonPrintout::HeadingHeight() const
{
    // One third is a text row: the caption takes the first, the line texts the other two. A canvas
    // 540 high gives rows of 30 and a heading of 90; below a height of 216 the row stays at 12.
    return std::max<int>(m_canvas.cy / 18, 12) * 3;
}

CSize CComparisonPrintout::PictureSize() const
{
    return CSize(m_canvas.cx, m_canvas.cy + HeadingHeight());
}

bool CComparisonPrintout::PrintPage(CDC& dc, UINT page)
{
    if (page != 1)
        return false;
    const CRect surface = dc.GetSurfaceRect();
    const CSize picture = PictureSize();
    // The full width, the height in proportion; narrower when too tall.
    int width = surface.Width();
    // The 64-bit product keeps width times height from overflowing an int. A 900 by 630 picture on
    // a 1000 by 600 surface would be 700 high, which is too tall, so the height becomes 600 and
    // the width 857.
    int height = static_cast<int>(static_cast<long long>(width) * picture.cy / picture.cx);
    if (height > surface.Height()) {
        height = surface.Height();
        width = static_cast<int>(static_cast<long long>(height) * picture.cx / picture.cy);
    }
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(picture.cx, picture.cy);
    dc.SetViewportOrg(surface.left, surface.top);
    dc.SetViewportExt(std::max(width, 1), std::max(height, 1));
    if (const CFont* font = m_dialog.GetFont())
        dc.SelectObject(const_cast<CFont*>(font));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const int row = HeadingHeight() / 3;
    CRect caption(0, 0, picture.cx, row);
    dc.DrawText(m_dialog.GetWindowText(), caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    std::wstring line;
    for (const auto& [label, value] : kLineTexts) {
        const std::wstring valueText = m_dialog.GetDlgItemText(value);
        // An empty value drops its label as well, so no label is printed alone.
        if (valueText.empty())
            continue;
        if (!line.empty())
            line += L"    ";
        if (label != 0)
            line += m_dialog.GetDlgItemText(label) + L" ";
        line += valueText;
    }
    CRect texts(0, row, picture.cx, 3 * row);
    dc.DrawText(line, texts, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    m_dialog.PaintCanvas(&dc, CRect(0, HeadingHeight(), m_canvas.cx, HeadingHeight() + m_canvas.cy));
    dc.RestoreDC(saved);
    return true;
}

// Measuring a label's content: its rectangle in device pixels, its columns
// and its line height.

#include "view/CLabelFigure.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/framework/CDC.h"
#include "platform/core/FrameworkText.h"
#include "runs/CRun.h"
#include "view/CLabelPainter.h"
#include "view/LabelDrawSteps.h"
#include "view/LabelPicture.h"
#include "view/ViewSettings.h"

#include <algorithm>

namespace {

// Measures a label's content before it is drawn. MeasureContent returns the rectangle in device
// pixels and, except for pictures, leaves the column widths in the x of layout[2] to layout[5] and
// the line height in layout[2].y for the drawing that follows. Single texts are measured whole,
// the bill's table cell by cell, and the remaining texts are first cut up by Cells. It expects
// text mapping and the reference point in layout[1].
constexpr unsigned kBomHeaders[3] = {31446, 31456, 31462};
// Column i takes its heading from kBomHeaders[i] and its cells from the kind here, so both arrays
// must keep the same order.
constexpr int kBomColumnKinds[3] = {CBillOfMaterials::kindBareRef, CBillOfMaterials::kindQuantity, CBillOfMaterials::kindMark};
constexpr int kIconHeight = 36;
constexpr int kInfoWidthNumerator = 240;
constexpr int kInfoWidthDenominator = 17;

// The width of an icon cell: the code of its sixth character plus 4.
int IconWidth(const std::wstring& cell) { return cell.size() > 5 ? static_cast<int>(cell[5]) + 4 : 4; }

CRect Centred(CPoint centre, CSize size)
{
    // The right edge is the left one plus the size, so an odd width is kept: 5 around 100 gives 98
    // to 103.
    return CRect(centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
                 centre.y - size.cy / 2 + size.cy);
}

} // namespace

namespace label_draw {

std::vector<std::vector<std::wstring>> Cells(const std::wstring& text)
{
    std::vector<std::vector<std::wstring>> lines;
    std::size_t start = 0;
    // An empty text gives one line with one empty cell, and a text ending in LF gives an empty
    // last line.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        std::vector<std::wstring> cells;
        std::size_t from = 0;
        // After three tabs the rest of the line, further tabs included, becomes the fourth cell,
        // which keeps the column indexes in MeasureContent within its array.
        while (cells.size() < 3) {
            const std::size_t tab = line.find(L'\t', from);
            if (tab == std::wstring::npos)
                break;
            cells.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        cells.push_back(line.substr(from));
        lines.push_back(std::move(cells));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

bool IsIconCell(const std::wstring& cell) { return cell.starts_with(L"<ICO"); }

} // namespace label_draw

CRect CLabelFigure::MeasureContent(CDC& dc, LabelLayout& layout)
{
    CLabel& label = m_label;
    CLabelPainter& painter = CLabelPainter::Get();
    const int mx = painter.m_nMX, my = painter.m_nMY;
    const CPoint ref = layout[1];
    // Has to come before the slots are cleared: layout[3] holds the size a printed picture must
    // keep.
    if (label.m_nKind == CLabel::kindImage)
        return label_picture::Measure(label, dc, ref, CSize(layout[3].x, layout[3].y));
    for (int i = 2; i <= 5; ++i)
        layout[static_cast<std::size_t>(i)].x = 0;
    layout[2].y = 0;
    switch (label.m_nKind) {
    case CLabel::kindBranch:
    case CLabel::kindDim:
    case CLabel::kindPos:
    case CLabel::kindDist: {
        const CSize size = CLabelPainter::Get().TextExtent(dc, DisplayText(label, false));
        layout[2].y = size.cy;
        CRect rect = Centred(ref, size);
        rect.InflateRect(mx, my);
        return rect;
    }
    case CLabel::kindBom: {
        const auto* owner = std::get_if<CRun*>(&label.m_owner);
        const CBillOfMaterials* bill = owner && *owner ? &(*owner)->GetBill() : nullptr;
        int width[3] = {0, 0, 0};
        int tallest = 0;
        // Row 0 is the heading, so without a bill one row remains and bill is not dereferenced.
        const int rows = bill ? bill->GetItemCount() : 1;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::wstring text = row == 0 ? AfxLoadString(kBomHeaders[column])
                                                   : bill->GetCellText(row, kBomColumnKinds[column]).value_or(L"");
                const CSize size = painter.TextExtent(dc, text);
                width[column] = std::max(width[column], size.cx);
                tallest = std::max(tallest, size.cy);
            }
        // Widths of 40, 20 and 30 with a margin of 3 become 46, 26 and 36, so the table is 108
        // wide.
        for (int column = 0; column < 3; ++column)
            layout[static_cast<std::size_t>(2 + column)].x = width[column] + 2 * mx;
        layout[2].y = tallest + my;
        const int total = layout[2].x + layout[3].x + layout[4].x;
        return CRect(ref.x, ref.y, ref.x + total, ref.y + rows * layout[2].y);
    }
    default: break;
    }
    // Texts, information block, section and title block: lines of cells.
    const auto lines = label_draw::Cells(label.m_strText);
    const bool title = label.m_nKind == CLabel::kindCart;
    int columns[5] = {0, 0, 0, 0, 0};
    int tallest = 0;
    int iconLines = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        bool icon = false;
        for (std::size_t c = 0; c < lines[l].size(); ++c) {
            const std::wstring& cell = lines[l][c];
            int w = 0;
            if (label_draw::IsIconCell(cell)) {
                // Icons do not count towards the text height; outside the title block their lines
                // get kIconHeight below.
                w = IconWidth(cell);
                icon = true;
            } else {
                const CSize size = painter.TextExtent(dc, cell);
                w = size.cx;
                tallest = std::max(tallest, size.cy);
            }
            int column = static_cast<int>(c);
            if (title) {
                // A: the drawing number; B, C, D: the dates and unit; E: the
                // name, the author and the comment.
                if ((l == 0 || l == 3) && c == 0)
                    column = 0;
                else if (l == 1 || l == 4)
                    column = 1 + static_cast<int>(c);
                else
                    column = 4;
            }
            columns[column] = std::max(columns[column], w);
        }
        iconLines += icon ? 1 : 0;
    }
    const int lineHeight = tallest + my;
    layout[2].y = lineHeight;
    if (title) {
        columns[1] = columns[2] = std::max(columns[1], columns[2]);
        for (int& column : columns)
            if (column > 0)
                column += 2 * mx;
        // columns[4] loses the margins added just above; if it was empty the value is negative and
        // the sum of the other three wins. columns[0] does not count towards the width.
        const int width = std::max(columns[4] - 2 * mx, columns[1] + columns[2] + columns[3]);
        // Two lines add no height: 8 lines of 14 pixels give 6 * 14 = 84.
        const int shown = std::max(static_cast<int>(lines.size()) - 2, 0);
        const int height = shown * lineHeight;
        layout[2].x = columns[0];
        layout[3].x = columns[1];
        layout[4].x = columns[2];
        layout[5].x = columns[3];
        const int gap = (dc.IsPrinting() && !view_settings::PrintFrame()) ? 2 : 1;
        // The block grows up and to the left, its lower right corner gap pixels short of the
        // reference point.
        CRect rect(ref.x - gap - width, ref.y - gap - height, ref.x - gap, ref.y - gap);
        CLabelPainter::Get().m_rcTitleBlock = rect;
        return rect;
    }
    for (int c = 0; c < 4; ++c)
        layout[static_cast<std::size_t>(2 + c)].x = columns[c] > 0 ? columns[c] + 2 * mx : 0;
    int width = layout[2].x + layout[3].x + layout[4].x + layout[5].x;
    // Five lines, two of them with icons, at 14 pixels give 3 * 14 + 2 * 36 = 114.
    int height = (static_cast<int>(lines.size()) - iconLines) * lineHeight + iconLines * kIconHeight;
    if (label.m_nKind == CLabel::kindRun) {
        // Multiplied before dividing to keep precision: a line height of 20 gives at least 4800 /
        // 17 = 282.
        width = std::max(width + 2 * mx, lineHeight * kInfoWidthNumerator / kInfoWidthDenominator);
        height += 2 * my;
        // A last line of two empty cells takes no height.
        if (!lines.empty() && lines.back().size() == 2 && lines.back()[0].empty() && lines.back()[1].empty())
            height -= lineHeight;
    } else if (label.m_nKind == CLabel::kindBusbar) {
        const CSize sample = dc.GetTextExtent(L"JJJ - 0000A");
        // The added room grows with the font: a sample 60 pixels wide gives at least 120 across
        // and 120 more down.
        width = std::max(width, 2 * sample.cx);
        height += 2 * sample.cx;
    }
    // On an element the reference point is the centre, otherwise the top left corner.
    if (label.GetElement() && (label.m_nFlags & CLabel::flagOnElement))
        return Centred(ref, CSize(width, height));
    return CRect(ref.x, ref.y, ref.x + width, ref.y + height);
}

// The content of a label inside its rectangle: texts, tables, the title
// block with the logo, icons and pictures.

#include "view/LabelDrawSteps.h"

#include "bomdata/CBillOfMaterials.h"
#include "bom/CDxfRecorder.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"
#include "runs/CRun.h"
#include "view/CLabelFigure.h"
#include "view/CLabelPainter.h"
#include "view/LabelPicture.h"

#include <algorithm>

namespace label_draw {
namespace {

// The column index ties these ids to kBomKinds and to x and w in Table: 0 is the right column, 1
// the middle and 2 the left.
constexpr unsigned kBomHeaders[3] = {31446, 31456, 31462};
constexpr int kBomKinds[3] = {CBillOfMaterials::kindBareRef, CBillOfMaterials::kindQuantity, CBillOfMaterials::kindMark};
constexpr int kIconBase = 334;
constexpr int kIconHeight = 36;
// The maker's logo beside the title block.
constexpr UINT kLogoBitmap = 384;
constexpr int kLogoInset = 5;
constexpr int kLogoLines = 3;

unsigned Alignment(std::uint32_t flags)
{
    // Flag 0x10 wins over 0x20 when both are set; with neither the text is centred.
    return (flags & 0x10) ? DT_LEFT : (flags & 0x20) ? DT_RIGHT : DT_CENTER;
}

// One line of text in a cell: aligned across, centred down.
void TextLine(CDC& dc, const std::wstring& text, const CRect& cell, unsigned align)
{
    if (text.empty())
        return;
    const CSize size = CLabelPainter::Get().TextExtent(dc, text);
    // DT_LEFT is zero and cannot be tested as a bit, so left is what remains after right and
    // centre. In a cell from 0 to 100, a text 40 wide starts at 60, 30 or 0 for right, centre and
    // left.
    const int x = (align & DT_RIGHT) ? cell.right - size.cx : (align & DT_CENTER) ? (cell.left + cell.right - size.cx) / 2 : cell.left;
    dc.TextOut(x, (cell.top + cell.bottom - size.cy) / 2, text);
}

void Text(CDC& dc, const std::wstring& text, CRect cell, unsigned align)
{
    const int mx = CLabelPainter::Get().m_nMX;
    // Only the sides get a margin; the height stays whole so that TextLine centres on the real
    // line.
    cell.DeflateRect(mx, 0);
    TextLine(dc, text, cell, align);
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// An icon cell: the bitmap numbered by the cell's fifth character; an
// unknown one draws nothing.
void Icon(CDC& dc, const std::wstring& cell, CPoint at)
{
    // The fifth character is read below, so a shorter cell stops here, as does a recording, into
    // which no bitmap is drawn.
    if (cell.size() < 5 || CDxfRecorder::Get().IsRecording())
        return;
    CBitmap bitmap;
    // The character's code is added to the base: 'A' is 65 and gives bitmap 399.
    if (!bitmap.LoadBitmap(static_cast<UINT>(cell[4]) + kIconBase))
        return;
    CDC source;
    if (!source.CreateCompatibleDC(&dc))
        return;
    const CSize size = bitmap.GetSize();
    CBitmap* old = source.SelectObject(&bitmap);
    dc.BitBlt(at.x + 2, at.y + 2, size.cx, size.cy, &source, 0, 0, SRCCOPY);
    // The old bitmap goes back first, since GDI cannot delete a bitmap that is still selected into
    // a device context.
    source.SelectObject(old);
}

void Frame(CDC& dc, const CRect& rect)
{
    // The null brush draws the outline alone and leaves what is already inside the rectangle.
    CGdiObject* old = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(rect);
    if (old)
        dc.SelectObject(static_cast<CBrush*>(old));
}

void Table(const CLabel& label, CDC& dc, const CRect& rect, const LabelLayout& layout)
{
    const auto* owner = std::get_if<CRun*>(&label.m_owner);
    // Without a run there is no bill and just the heading row is drawn, so the null pointer is
    // never used in the loop.
    const CBillOfMaterials* bill = owner && *owner ? &(*owner)->GetBill() : nullptr;
    // The layout carries sizes here, not positions: the line height in y of entry 2, the column
    // widths in x of entries 2 to 4.
    const int h = layout[2].y;
    const int reference = layout[2].x, quantity = layout[3].x, mark = layout[4].x;
    if (!CLabelPainter::Get().m_bOpaque)
        Frame(dc, rect);
    Line(dc, rect.left, rect.top + h, rect.right, rect.top + h);
    Line(dc, rect.right - reference, rect.top, rect.right - reference, rect.bottom);
    Line(dc, rect.right - reference - quantity, rect.top, rect.right - reference - quantity, rect.bottom);
    const int rows = bill ? bill->GetItemCount() : 1;
    const int x[3] = {rect.right - reference, rect.left + mark, rect.left};
    const int w[3] = {reference, quantity, mark};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 3; ++column) {
            const CRect cell(x[column], rect.top + row * h, x[column] + w[column], rect.top + (row + 1) * h);
            // Row 0 holds the headings, so the bill is read from row 1 on.
            if (row == 0) {
                Text(dc, AfxLoadString(kBomHeaders[column]), cell, Alignment(label.m_nFlags));
                continue;
            }
            Text(dc, bill->GetCellText(row, kBomKinds[column]).value_or(L""), cell,
                 column == 1 ? DT_RIGHT : DT_LEFT);
        }
}

void TitleBlock(const CLabel& label, CDC& dc, const CRect& rect, const LabelLayout& layout)
{
    CLabelPainter& painter = CLabelPainter::Get();
    const auto lines = Cells(label.m_strText);
    const int h = layout[2].y;
    const int a = layout[2].x, b = layout[3].x, c = layout[4].x;
    if (!painter.m_bOpaque)
        Frame(dc, rect);
    int y = rect.top;
    for (std::size_t l = 2; l < lines.size(); ++l, y += h) {
        const auto& cells = lines[l];
        const bool more = l + 1 < lines.size();
        if (more && l <= 4)
            Line(dc, rect.left, y + h, rect.right, y + h);
        std::vector<CRect> places;
        if (l == 3) {
            places = {CRect(rect.left, y, rect.left + a, y + h), CRect(rect.left + a, y, rect.right, y + h)};
        } else if (l == 4) {
            places = {CRect(rect.left, y, rect.left + b, y + h), CRect(rect.left + b, y, rect.left + b + c, y + h),
                      CRect(rect.left + b + c, y, rect.right, y + h)};
        } else {
            places = {CRect(rect.left, y, rect.right, y + h)};
        }
        // Cells beyond the available places are dropped, and a divider is drawn only between two
        // cells that both exist.
        for (std::size_t i = 0; i < cells.size() && i < places.size(); ++i) {
            Text(dc, cells[i], places[i], DT_LEFT);
            if (i + 1 < cells.size() && i + 1 < places.size())
                Line(dc, places[i].right, y, places[i].right, y + h);
        }
    }
    if (CDxfRecorder::Get().IsRecording())
        return;
    // The logo: a box left of the block, as tall as the block.
    CBitmap logo;
    if (!logo.LoadBitmap(kLogoBitmap))
        return;
    const CSize size = logo.GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // Keeps the bitmap's proportions for a height of three lines, multiplying before dividing to
    // limit rounding: h = 20 and a 200 x 100 bitmap give 60 * 200 / 100 = 120.
    const int width = kLogoLines * h * size.cx / size.cy;
    // Rectangle leaves out the right edge, so the extra unit puts the box's right border exactly
    // on the block's left border.
    const CRect box(rect.left - width, rect.top, rect.left + 1, rect.bottom);
    if (painter.m_bOpaque) {
        dc.Rectangle(box);
    } else {
        CBrush fill;
        fill.CreateSolidBrush(painter.m_clrBack);
        CBrush* old = dc.SelectObject(&fill);
        dc.Rectangle(box);
        // The brush must be deselected before fill goes out of scope and deletes it.
        if (old)
            dc.SelectObject(old);
    }
    CRect inner = box;
    inner.DeflateRect(kLogoInset, kLogoInset);
    if (inner.Width() <= 0 || inner.Height() <= 0)
        return;
    int w = inner.Width();
    int hh = w * size.cy / size.cx;
    // Fits the width first and falls back to the height. In 110 x 50 a 200 x 100 bitmap would be
    // 55 high, so it becomes 100 x 50. It is centred vertically only and starts at the left edge.
    if (hh > inner.Height()) {
        hh = inner.Height();
        w = hh * size.cx / size.cy;
    }
    const int top = inner.top + (inner.Height() - hh) / 2;
    CDC source;
    if (!source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&logo);
    // HALFTONE averages the source pixels, which keeps the logo legible when it is shrunk.
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(inner.left, top, w, hh, &source, 0, 0, size.cx, size.cy, SRCCOPY);
    source.SelectObject(old);
}

void TextLines(CLabel& label, CDC& dc, const CRect& rect, const LabelLayout& layout)
{
    CLabelPainter& painter = CLabelPainter::Get();
    CRect inside = rect;
    // Plain text labels have no frame. Run labels get a second one inside the first, and their
    // lines are laid out within it.
    if (label.m_nKind != CLabel::kindText && !painter.m_bOpaque)
        Frame(dc, rect);
    if (label.m_nKind == CLabel::kindRun) {
        inside.DeflateRect(painter.m_nMX, painter.m_nMY);
        Frame(dc, inside);
    }
    const auto lines = Cells(label.m_strText);
    const int h = layout[2].y;
    const unsigned align = Alignment(label.m_nFlags);
    int y = inside.top;
    const bool section = label.m_nKind == CLabel::kindBusbar;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& cells = lines[l];
        // A section shows its range on top and its sizes under the drawing.
        if (section && l == 1)
            y = inside.bottom - static_cast<int>(lines.size() - 1) * h - painter.m_nMY;
        // One icon makes the whole line as tall as an icon, so the texts beside it are centred
        // against it.
        const bool iconLine = std::any_of(cells.begin(), cells.end(), IsIconCell);
        const int lineHeight = iconLine ? kIconHeight : h;
        int x = inside.left;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // A lone cell fills the width and follows the label's alignment. Several cells take
            // their widths from layout entries 2 onward and are set left.
            const int width = cells.size() == 1 ? inside.Width() : layout[2 + c].x;
            if (IsIconCell(cells[c]))
                Icon(dc, cells[c], CPoint(x, y));
            else
                Text(dc, cells[c], CRect(x, y, x + width, y + lineHeight), cells.size() == 1 ? align : DT_LEFT);
            x += width;
        }
        y += lineHeight;
    }
    if (section)
        DrawSection(label, dc, rect, h, static_cast<int>(lines.size() > 1 ? lines.size() - 1 : 0) * h);
}

} // namespace

void DrawContent(CLabel& label, CDC& dc, const CRect& rect, const LabelLayout& layout)
{
    switch (label.m_nKind) {
    case CLabel::kindBranch:
    case CLabel::kindDim:
    case CLabel::kindPos:
    case CLabel::kindDist:
        // The text is made afresh at each drawing, so a distance shows its present length. It is
        // set without the side margin that Text adds.
        TextLine(dc, CLabelFigure::DisplayText(label, false), rect, Alignment(label.m_nFlags));
        break;
    case CLabel::kindBom: Table(label, dc, rect, layout); break;
    case CLabel::kindImage: label_picture::Draw(label, dc, rect); break;
    case CLabel::kindCart: TitleBlock(label, dc, rect, layout); break;
    // Text, run and busbar labels come here, together with any kind not named above.
    default: TextLines(label, dc, rect, layout); break;
    }
}

} // namespace label_draw

// Painting of the grid control in its window, and its drawing for printing.
#include "bom/CGridControl.h"
#include "bom/CGridCellPainter.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>

// The caller passes the cell's corner already moved in by kMargin, so twice the margin comes off
// the size to leave the same gap on the far sides. Empty and missing cells draw nothing.
void CGridControl::DrawCell(int row, int column, CDC* dc, int x, int y)
{
    CGridCell* cell = GetCell(row, column);
    if (!cell || cell->GetKind() == CGridCell::kindEmpty)
        return;
    CGridCellPainter::DrawInRect(*cell, dc, x, y, GetColWidth(column) - 2 * kMargin,
                                 GetRowHeight(row) - 2 * kMargin);
}

CSize CGridControl::GetCellExtent(int row, int column, CDC* dc)
{
    CGridCell* cell = GetCell(row, column);
    return cell ? CGridCellPainter::Measure(*cell, dc) : CSize(0, 0);
}

void CGridControl::OnPaint()
{
    CPaintDC dc(this);
    PaintGrid(dc);
}

// Cuts m_sel down to what shows: rows 2 to 10 against visible rows 5 to 8 give 5 to 8. Without
// overlap the bounds cross, as rows 2 to 3 give top 5 and bottom 3, which the caller must test
// for.
CGridRange CGridControl::VisibleSelection(const CGridRange& visible) const
{
    return CGridRange{std::max(m_sel.top, visible.top), std::max(m_sel.left, visible.left),
                      std::min(m_sel.bottom, visible.bottom), std::min(m_sel.right, visible.right)};
}

// Paints in layers: white body, highlight, lines, then cell contents, each over the one before.
// Filling later would wipe out lines or text.
void CGridControl::PaintGrid(CDC& dc)
{
    SelectGridFont(&dc);
    const CGridRange visible = GetVisibleRange();
    const bool rowsShow = visible.top <= visible.bottom;
    const bool colsShow = visible.left <= visible.right;
    // With no body row on view the lines still need an end, so they stop at the bottom of the
    // header rows.
    const int yEnd = rowsShow ? GetRowTop(visible.bottom) + GetRowHeight(visible.bottom) : GetFixedHeight();
    const int xEnd = colsShow ? GetColLeft(visible.right) + GetColWidth(visible.right) : GetFixedWidth();
    if (rowsShow && colsShow) {
        const CRect white(GetColLeft(visible.left), GetRowTop(visible.top), xEnd, yEnd);
        dc.FillRect(white, static_cast<CBrush*>(CStockObjects::Get(WHITE_BRUSH)));
    }
    CGridRange selected = VisibleSelection(visible);
    if (!m_sel.IsValid() || selected.IsEmpty() || !rowsShow || !colsShow)
        selected = CGridRange{};
    if (selected.IsValid()) {
        CBrush highlight(GetSysColor(COLOR_HIGHLIGHT));
        dc.FillRect(GetRangeRect(selected), &highlight);
    }
    PaintLines(dc, visible, xEnd, yEnd);
    // Cell text must not bring its own background, or it would cover the highlight.
    dc.SetBkMode(TRANSPARENT);
    PaintCells(dc, visible, selected);
    DeselectGridFont(&dc);
}

// Each column or row draws only its right or bottom border, so the grid's outer left and top edges
// are drawn separately at the start. The white header edges go on last, one pixel inside these
// lines.
void CGridControl::PaintLines(CDC& dc, const CGridRange& visible, int xEnd, int yEnd)
{
    dc.MoveTo(0, 0);
    dc.LineTo(xEnd, 0);
    dc.MoveTo(0, 0);
    dc.LineTo(0, yEnd);
    const auto columnLine = [&](int c) {
        const int x = GetColLeft(c) + GetColWidth(c);
        dc.MoveTo(x, 0);
        dc.LineTo(x, yEnd);
    };
    const auto rowLine = [&](int r) {
        const int y = GetRowTop(r) + GetRowHeight(r);
        dc.MoveTo(0, y);
        dc.LineTo(xEnd, y);
    };
    for (int c = 0; c < GetFixedColCount(); ++c)
        columnLine(c);
    for (int c = visible.left; c <= visible.right && c < GetColCount(); ++c)
        columnLine(c);
    for (int r = 0; r < GetFixedRowCount(); ++r)
        rowLine(r);
    for (int r = visible.top; r <= visible.bottom && r < GetRowCount(); ++r)
        rowLine(r);

    // The raised look of the header cells that show.
    CPen* oldPen = dc.SelectObject(static_cast<CPen*>(CStockObjects::Get(WHITE_PEN)));
    const auto raised = [&](int r, int c) {
        PaintRaised(dc, GetColLeft(c), GetRowTop(r), GetColWidth(c), GetRowHeight(r));
    };
    for (int c = 0; c < GetFixedColCount(); ++c) {
        for (int r = 0; r < GetFixedRowCount(); ++r)
            raised(r, c);
        for (int r = visible.top; r <= visible.bottom && r < GetRowCount(); ++r)
            raised(r, c);
    }
    for (int c = visible.left; c <= visible.right && c < GetColCount(); ++c)
        for (int r = 0; r < GetFixedRowCount(); ++r)
            raised(r, c);
    if (oldPen)
        dc.SelectObject(oldPen);
}

// Uses whatever pen is selected, so callers select white first. With x = 0 and w = 80 the top edge
// covers pixels 1 to 78, as LineTo leaves out its end point; the border line at 80 stays
// untouched.
void CGridControl::PaintRaised(CDC& dc, int x, int y, int w, int h)
{
    dc.MoveTo(x + 1, y + 1);
    dc.LineTo(x + w - 1, y + 1);
    dc.MoveTo(x + 1, y + 1);
    dc.LineTo(x + 1, y + h - 1);
}

// Draws the corner, the row headers, the column headers and the body in turn. Only the body pass
// looks at the selection, and it puts the text colour back after each selected cell.
void CGridControl::PaintCells(CDC& dc, const CGridRange& visible, const CGridRange& selected)
{
    const auto draw = [&](int r, int c) { DrawCell(r, c, &dc, GetColLeft(c) + kMargin, GetRowTop(r) + kMargin); };
    const int lastRow = std::min(visible.bottom, GetRowCount() - 1);
    const int lastCol = std::min(visible.right, GetColCount() - 1);
    for (int c = 0; c < GetFixedColCount(); ++c)
        for (int r = 0; r < GetFixedRowCount(); ++r)
            draw(r, c);
    for (int c = 0; c < GetFixedColCount(); ++c)
        for (int r = visible.top; r <= lastRow; ++r)
            draw(r, c);
    for (int c = visible.left; c <= lastCol; ++c)
        for (int r = 0; r < GetFixedRowCount(); ++r)
            draw(r, c);
    const COLORREF selectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    for (int c = visible.left; c <= lastCol; ++c) {
        for (int r = visible.top; r <= lastRow; ++r) {
            if (selected.IsValid() && selected.Contains(r, c)) {
                const COLORREF previous = dc.SetTextColor(selectedText);
                draw(r, c);
                dc.SetTextColor(previous);
            } else {
                draw(r, c);
            }
        }
    }
}

// Positions are sums of sizes from cell 0,0, so the loops start there even when the region does
// not. With columns 100 wide and a region from 250 to 400, columns 0 and 1 are passed over, 2 to 4
// are drawn and the loop ends at 5. Nothing is shifted by left or top: drawing lands at the grid's
// unscrolled coordinates.
void CGridControl::PrintRegion(CDC* dc, int left, int top, int right, int bottom)
{
    dc->SetBkMode(OPAQUE);
    SelectGridFont(dc);
    auto* grey = static_cast<CBrush*>(CStockObjects::Get(LTGRAY_BRUSH));
    auto* white = static_cast<CPen*>(CStockObjects::Get(WHITE_PEN));
    int x = 0;
    for (int c = 0; c < GetColCount() && x <= right; ++c) {
        const int w = GetColWidth(c);
        int y = 0;
        for (int r = 0; r < GetRowCount() && y <= bottom; ++r) {
            const int h = GetRowHeight(r);
            if (x + w >= left && y + h >= top) {
                if (r < GetFixedRowCount() || c < GetFixedColCount()) {
                    CBrush* oldBrush = dc->SelectObject(grey);
                    CPen* oldPen = dc->SelectObject(white);
                    // Rectangle leaves out its right and bottom edges, hence the extra pixel.
                    // PaintRaised must run before the old pen is put back.
                    dc->Rectangle(x, y, x + w + 1, y + h + 1);
                    PaintRaised(*dc, x, y, w, h);
                    dc->SelectObject(oldBrush);
                    dc->SelectObject(oldPen);
                }
                dc->MoveTo(x, y);
                dc->LineTo(x + w, y);
                dc->LineTo(x + w, y + h);
                dc->LineTo(x, y + h);
                dc->LineTo(x, y);
                dc->SetBkMode(TRANSPARENT);
                DrawCell(r, c, dc, x + kMargin, y + kMargin);
                dc->SetBkMode(OPAQUE);
            }
            y += h;
        }
        x += w;
    }
    DeselectGridFont(dc);
}

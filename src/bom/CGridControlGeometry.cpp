// Geometry of the grid control under scrolling, its scroll ranges and its
// scrolling by message. Positions are summed from the size arrays on demand.
#include "bom/CGridControl.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>

namespace {

// Adds the sizes from index from up to, but not including, to. Both ends are cut to the array, and
// from at or beyond to gives 0, which GetRowTop and GetColLeft rely on for entries scrolled out of
// view.
int Sum(const std::vector<unsigned>& sizes, int from, int to)
{
    int total = 0;
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(sizes.size()); ++i)
        total += static_cast<int>(sizes[static_cast<std::size_t>(i)]);
    return total;
}

// The index of the last entry that fits the extent, walking from 0: the
// entry before the first whose cumulative end reaches the extent, one less
// again when that end passes it; count - 1 when all of them end before it.
int LastFitting(const std::vector<unsigned>& sizes, int extent)
{
    int end = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        end += static_cast<int>(sizes[static_cast<std::size_t>(i)]);
        if (end >= extent)
            return end > extent ? i - 2 : i - 1;
    }
    // An empty array gives -1, which is also its count less one, so UpdateScrollRanges takes a
    // grid without rows as fitting.
    return static_cast<int>(sizes.size()) - 1;
}

// The last entry that shows from first on, starting at start, against the
// limit; a partly shown entry counts.
int LastShown(const std::vector<unsigned>& sizes, int first, int start, int limit)
{
    // With sizes of 20, first 2, start 20 and limit 70, the ends are 40, 60 and 80, so entry 4 is
    // the partly shown last one. When the entries run out before the limit, the last index is
    // returned, or -1 for an empty array.
    const int count = static_cast<int>(sizes.size());
    int pos = start;
    int i = first;
    while (i < count) {
        pos += static_cast<int>(sizes[static_cast<std::size_t>(i)]);
        if (pos >= limit)
            break;
        ++i;
    }
    return i >= count - 1 ? count - 1 : i;
}

// The entry whose span holds v: fixed entries from 0, then the scrolled ones
// from first on; -1 for none.
int Hit(const std::vector<unsigned>& sizes, int fixedCount, int first, int v)
{
    if (v < 0)
        return -1;
    const int count = static_cast<int>(sizes.size());
    // The edge runs on from the fixed entries into the scrolled ones, skipping those between. With
    // sizes of 20, one fixed entry and first 3, v 25 passes the edge at 20 and falls under the one
    // at 40, giving entry 3. An entry of size 0 is never hit.
    int edge = 0;
    for (int i = 0; i < fixedCount && i < count; ++i) {
        edge += static_cast<int>(sizes[static_cast<std::size_t>(i)]);
        if (v < edge)
            return i;
    }
    for (int i = first; i < count; ++i) {
        edge += static_cast<int>(sizes[static_cast<std::size_t>(i)]);
        if (edge > v)
            return i;
    }
    return -1;
}

} // namespace

int CGridControl::GetFixedHeight() const
{
    return Sum(m_pSheet->GetRowHeights(), 0, GetFixedRowCount());
}

int CGridControl::GetFixedWidth() const
{
    return Sum(m_pSheet->GetColWidths(), 0, GetFixedColCount());
}

int CGridControl::GetTotalHeight() const
{
    return Sum(m_pSheet->GetRowHeights(), 0, GetRowCount());
}

int CGridControl::GetTotalWidth() const
{
    return Sum(m_pSheet->GetColWidths(), 0, GetColCount());
}

int CGridControl::GetRowTop(int row) const
{
    if (row < GetFixedRowCount())
        return Sum(m_pSheet->GetRowHeights(), 0, row);
    // With a header row of 20, other rows of 15 and scroll position 2, row 5 starts at 20 plus
    // rows 3 and 4, which is 50. Row 2 is scrolled away and its empty sum gives 20, the edge of
    // the header.
    return GetFixedHeight() + Sum(m_pSheet->GetRowHeights(), GetFixedRowCount() + GetScrollPos(SB_VERT), row);
}

int CGridControl::GetColLeft(int column) const
{
    if (column < GetFixedColCount())
        return Sum(m_pSheet->GetColWidths(), 0, column);
    return GetFixedWidth() + Sum(m_pSheet->GetColWidths(), GetFixedColCount() + GetScrollPos(SB_HORZ), column);
}

CRect CGridControl::GetRangeRect(const CGridRange& range) const
{
    // A range that begins above or left of the scrolled view starts at the header edge, so the
    // rectangle covers only the part from there on. The far edges add the last entry's own size to
    // its start.
    return CRect(GetColLeft(range.left), GetRowTop(range.top), GetColLeft(range.right) + GetColWidth(range.right),
                 GetRowTop(range.bottom) + GetRowHeight(range.bottom));
}

int CGridControl::LastVisibleRow() const
{
    CRect client;
    GetClientRect(&client);
    return LastShown(m_pSheet->GetRowHeights(), GetFixedRowCount() + GetScrollPos(SB_VERT), GetFixedHeight(), client.bottom);
}

int CGridControl::LastVisibleCol() const
{
    CRect client;
    GetClientRect(&client);
    return LastShown(m_pSheet->GetColWidths(), GetFixedColCount() + GetScrollPos(SB_HORZ), GetFixedWidth(), client.right);
}

CGridRange CGridControl::GetVisibleRange() const
{
    // The first row and column follow from the scroll position alone. In a grid with nothing but
    // headers they lie past the last index, which makes the range empty.
    return CGridRange{GetFixedRowCount() + GetScrollPos(SB_VERT), GetFixedColCount() + GetScrollPos(SB_HORZ), LastVisibleRow(),
                      LastVisibleCol()};
}

CGridRange CGridControl::GetFittingRange(const CRect& rect) const
{
    const int row = LastFitting(m_pSheet->GetRowHeights(), rect.Height());
    const int column = LastFitting(m_pSheet->GetColWidths(), rect.Width());
    return CGridRange{0, 0, row, column};
}

CGridCellPos CGridControl::HitTest(CPoint point) const
{
    CGridCellPos cell;
    cell.col = Hit(m_pSheet->GetColWidths(), GetFixedColCount(), GetFixedColCount() + GetScrollPos(SB_HORZ), point.x);
    cell.row = Hit(m_pSheet->GetRowHeights(), GetFixedRowCount(), GetFixedRowCount() + GetScrollPos(SB_VERT), point.y);
    return cell;
}

bool CGridControl::IsCellVisible(int row, int column) const
{
    const int firstRow = GetFixedRowCount() + GetScrollPos(SB_VERT);
    const int firstCol = GetFixedColCount() + GetScrollPos(SB_HORZ);
    // Entries scrolled away must be refused here, because the sums below would be 0 for them and
    // the cell would seem to fit.
    if (column < firstCol || row < firstRow || row >= GetRowCount() || column >= GetColCount())
        return false;
    CRect client;
    GetClientRect(&client);
    const int right = GetFixedWidth() + Sum(m_pSheet->GetColWidths(), firstCol, column + 1);
    const int bottom = GetFixedHeight() + Sum(m_pSheet->GetRowHeights(), firstRow, row + 1);
    // A cell that ends exactly on the client edge still counts as wholly visible.
    return right <= client.right && bottom <= client.bottom;
}

void CGridControl::UpdateScrollRanges()
{
    if (!HasWindow())
        return;
    // The window rectangle is measured because, unlike the client area, it does not shrink when a
    // scroll bar appears. Changing the ranges may show or hide a bar and bring another OnSize, and
    // that call then computes the same result.
    CRect window;
    GetWindowRect(&window);
    int width = window.Width() - 2 * GetSystemMetrics(SM_CXFRAME);
    int height = window.Height() - 2 * GetSystemMetrics(SM_CYFRAME);
    // Fitting is strict: three rows of 20 fit a height of 61 but not 60, since LastFitting stops
    // at an end that reaches the extent.
    const auto rowsFit = [&] { return LastFitting(m_pSheet->GetRowHeights(), height) == GetRowCount() - 1; };
    const auto colsFit = [&] { return LastFitting(m_pSheet->GetColWidths(), width) == GetColCount() - 1; };
    // With only the fixed rows (columns) there is nothing to scroll.
    const int rowMax = std::max(0, GetRowCount() - GetFixedRowCount() - 1);
    const int colMax = std::max(0, GetColCount() - GetFixedColCount() - 1);
    const bool rows = rowsFit();
    const bool columns = colsFit();
    // A grid squeezed to less than a bar's room (a pane pulled shut) shows
    // no bar: there is nothing of it to scroll through.
    const bool room = height >= 4 * GetSystemMetrics(SM_CYHSCROLL) && width >= 4 * GetSystemMetrics(SM_CXVSCROLL);
    if ((rows && columns) || !room) {
        m_nVScrollMax = 0;
        m_nHScrollMax = 0;
    } else if (!rows && columns) {
        m_nVScrollMax = rowMax;
        // The vertical bar takes room from the columns, so they are tested again. Columns of 190
        // fit a width of 200, but with a bar of 17 only 183 is left and a horizontal bar is needed
        // too.
        width -= GetSystemMetrics(SM_CXVSCROLL);
        m_nHScrollMax = colsFit() ? 0 : colMax;
    } else if (rows && !columns) {
        m_nHScrollMax = colMax;
        // The same second test the other way round: the horizontal bar costs height, which can
        // push the last rows out.
        height -= GetSystemMetrics(SM_CYHSCROLL);
        m_nVScrollMax = rowsFit() ? 0 : rowMax;
    } else {
        m_nVScrollMax = rowMax;
        m_nHScrollMax = colMax;
    }
    // A range from 0 to 0 hides a standard scroll bar, so these two calls also decide which bars
    // show.
    SetScrollRange(SB_VERT, 0, m_nVScrollMax, false);
    SetScrollRange(SB_HORZ, 0, m_nHScrollMax, false);
}

void CGridControl::AutoSizeColumn(int column)
{
    if (!HasWindow())
        return;
    CClientDC dc(this);
    // The grid font is selected first so that a cell measured with the context's font gets the
    // size it is drawn with.
    SelectGridFont(&dc);
    int widest = 0;
    // Header rows are measured along with the rest, so a column is never narrower than its heading
    // needs.
    for (int r = 0; r < GetRowCount(); ++r)
        widest = std::max(widest, static_cast<int>(GetCellExtent(r, column, &dc).cx));
    DeselectGridFont(&dc);
    // The margin is added on both sides of the widest content. A column without content therefore
    // still gets twice the margin.
    SetColWidth(column, widest + 2 * kMargin);
    UpdateScrollRanges();
}

void CGridControl::AutoSizeRow(int row)
{
    if (!HasWindow())
        return;
    CClientDC dc(this);
    SelectGridFont(&dc);
    int tallest = 0;
    for (int c = 0; c < GetColCount(); ++c)
        tallest = std::max(tallest, static_cast<int>(GetCellExtent(row, c, &dc).cy));
    DeselectGridFont(&dc);
    SetRowHeight(row, tallest + 2 * kMargin);
    // The new height can change whether all rows fit, so the ranges are computed again.
    UpdateScrollRanges();
}

void CGridControl::AutoSizeAllColumns()
{
    for (int c = 0; c < GetColCount(); ++c)
        AutoSizeColumn(c);
}

void CGridControl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    UpdateScrollRanges();
}

void CGridControl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    Scroll(true, code, pos);
}

void CGridControl::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    Scroll(false, code, pos);
}

// Both directions share this code: a row's height or a column's width is the size, and the
// headers' extent is where the scrolled area begins. The position is an index of rows or columns,
// while the pixels to move come from the sizes.
void CGridControl::Scroll(bool vertical, UINT code, UINT pos)
{
    const int bar = vertical ? SB_VERT : SB_HORZ;
    const std::vector<unsigned>& sizes = vertical ? m_pSheet->GetRowHeights() : m_pSheet->GetColWidths();
    const int fixedCount = vertical ? GetFixedRowCount() : GetFixedColCount();
    const int fixedExtent = vertical ? GetFixedHeight() : GetFixedWidth();
    const int maximum = vertical ? m_nVScrollMax : m_nHScrollMax;
    const int p = GetScrollPos(bar);
    // Gives 0 outside the array, so the steps below need no bounds checks of their own.
    const auto size = [&](int i) {
        return i >= 0 && i < static_cast<int>(sizes.size()) ? static_cast<int>(sizes[static_cast<std::size_t>(i)]) : 0;
    };
    CRect client;
    GetClientRect(&client);
    // The scrolled part of the client area, and a strip of it from offset on.
    const auto area = [&](int offset) {
        return vertical ? CRect(0, fixedExtent + offset, client.right, client.bottom)
                        : CRect(fixedExtent + offset, 0, client.right, client.bottom);
    };
    const CRect scrolled = area(0);
    switch (code) {
    case SB_LINEUP:
        if (p > 0) {
            SetScrollPos(bar, p - 1);
            // The step is the size of the entry coming into view: with 1 fixed row and position 3,
            // that is row 3, the one just above the present first row 4.
            const int step = size(fixedCount + p - 1);
            // The same rectangle is used as source and clip, which keeps the headers still.
            // ScrollWindow marks the uncovered strip for painting, and UpdateWindow paints it at
            // once.
            ScrollWindow(vertical ? 0 : step, vertical ? step : 0, &scrolled, &scrolled);
            UpdateWindow();
        }
        break;
    case SB_LINEDOWN:
        if (p < maximum) {
            // The step is the size of the first scrolled entry, the one about to leave, so it is
            // read with the old position.
            const int step = size(fixedCount + p);
            SetScrollPos(bar, p + 1);
            // Only the part beyond the leaving entry moves. It slides over that entry, and the
            // clip stops it at the headers.
            const CRect moving = area(step);
            ScrollWindow(vertical ? 0 : -step, vertical ? -step : 0, &moving, &scrolled);
            // The strip at the far end has the width of the step, because that is how much the
            // moved content frees there.
            const CRect strip = vertical ? CRect(0, client.bottom - step, client.right, client.bottom)
                                         : CRect(client.right - step, 0, client.right, client.bottom);
            InvalidateRect(&strip, true);
        }
        break;
    case SB_PAGEUP:
        if (p > 0) {
            int space = (vertical ? client.bottom : client.right) - fixedExtent;
            int newPos = p;
            // Walks back over the entries before the first one while their sizes stay below the
            // view's extent. With rows of 30, a space of 100 and position 10, three rows leave 10
            // and the fourth goes below zero, so the new position is 7.
            for (int i = fixedCount + p - 1; newPos >= 0 && i >= 0; --i) {
                space -= size(i);
                if (space <= 0)
                    break;
                --newPos;
            }
            // The walk can run one step past the first scrolled entry into the headers and leave
            // -1, which is raised to 0 here.
            SetScrollPos(bar, std::max(newPos, 0));
            InvalidateRect(&scrolled, true);
        }
        break;
    case SB_PAGEDOWN:
        if (p < maximum) {
            // At least one row (column), also when a single one fills the view.
            const int last = vertical ? LastVisibleRow() : LastVisibleCol();
            // The last visible entry, often cut off, becomes the first: with 1 fixed row, position
            // 0 and row 6 last, the step is 5 and row 6 moves to the top.
            const int step = std::max(last - (fixedCount + p), 1);
            SetScrollPos(bar, std::min(p + step, maximum));
            InvalidateRect(&scrolled, true);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb's position is already an index of rows or columns, so it needs no conversion
        // from pixels. Tracking repaints while the thumb is still being dragged.
        SetScrollPos(bar, static_cast<int>(pos));
        InvalidateRect(&scrolled, true);
        break;
    case SB_TOP:
        if (p > 0) {
            SetScrollPos(bar, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (vertical) {
            int low = 0;
            int high = 0;
            // The end is read back from the bar's own range, which UpdateScrollRanges set.
            GetScrollRange(bar, &low, &high);
            if (p != high) {
                SetScrollPos(bar, high);
                Invalidate();
            }
        }
        break;
    default:
        break;
    }
}

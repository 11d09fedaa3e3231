// The reference form's results table: its measures, its rows and the
// controls it places beside and inside them.

#include "pricing/reference/CRefResultsTable.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CScrollBar.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefFormModel.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

constexpr COLORREF kGridColour = RGB(229, 229, 229);

} // namespace

// The form and the model are held by reference and the brushes by pointer, so they must outlive
// the table.
CRefResultsTable::CRefResultsTable(CWnd& form, const CRefFormModel& model, Brushes brushes)
    : m_form(form), m_model(model), m_brushes(brushes)
{
}

// The row height is taken first because the number of visible rows is divided out of it. An area
// 320 pixels high with rows of 16 holds 20 rows, which leaves 15 for items after the five reserved
// ones. The lower limits keep a tiny template or area from giving zero or negative measures.
void CRefResultsTable::Measure()
{
    if (CWnd* row = m_form.GetDlgItem(CRefDlg::IDC_ROW_TEMPLATE)) {
        CRect rect;
        row->GetWindowRect(&rect);
        m_nRowHeight = std::max(rect.Height(), 8);
    }
    if (CWnd* area = m_form.GetDlgItem(CRefDlg::IDC_RESULTS)) {
        CRect rect;
        area->GetClientRect(&rect);
        // Two header rows, an empty row, the line total and the node total.
        m_nVisibleRows = std::max(rect.Height() / std::max(m_nRowHeight, 1) - 5, 1);
    }
}

void CRefResultsTable::ShowItem(int id, bool show)
{
    if (CWnd* item = m_form.GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Special row numbers steer the painting: 0 is the titles, -1 the line total, -2 the node total
// and -3 an empty row. The column widths are settled first, since every row and the scroll bar's
// position depend on them.
void CRefResultsTable::Draw(CDC* dc)
{
    CWnd* area = m_form.GetDlgItem(CRefDlg::IDC_RESULTS);
    if (!dc || !area)
        return;
    CRect client;
    area->GetClientRect(&client);
    int unit = client.Width() / 19;
    if (CWnd* edit = m_form.GetDlgItem(CRefDlg::IDC_COUNT_EDIT)) {
        CRect rect;
        edit->GetWindowRect(&rect);
        // The count edit sets the scale when it exists; otherwise the area is split into 19 units,
        // the sum of the column factors below. An edit 40 pixels wide gives a unit of 35 and
        // columns of 105, 105, 210, 70, 35, 70 and 62.
        unit = rect.Width() * 7 / 8;
    }
    const int scrollWidth = 16;
    Widths widths = {3 * unit, 3 * unit, 6 * unit, 2 * unit, unit, 2 * unit, 2 * unit - scrollWidth / 2};
    std::wstring text;
    const bool compiled = m_model.IsCompiled(0);
    // A column whose title query answers -4 is given width 0, which DrawRow skips, so the columns
    // to its right close up.
    for (int column = 0; column < 7; ++column)
        if (m_model.GetItemText(0, column, text, 0) == -4 || (column == 6 && compiled && m_model.m_bPackaging))
            widths[static_cast<std::size_t>(column)] = 0;
    dc->SetBkMode(TRANSPARENT);
    CPen grid(PS_SOLID, 1, kGridColour);
    CPen* oldPen = dc->SelectObject(&grid);
    int top = client.top;
    DrawRow(dc, 0, top, client.left, widths, false);
    // Asked for row 10000, the model's return value is used as the number of the last item row.
    const int rows = m_model.GetItemText(10000, 0, text, 0);
    // Positions past the last item are still painted, as empty rows, so the totals stay at the
    // same height however few items there are.
    for (int k = 0; k < m_nVisibleRows; ++k)
        DrawRow(dc, m_nFirstRow + k <= rows ? m_nFirstRow + k : -3, top, client.left, widths, false);
    const int node = m_model.SelectedNode();
    const bool groupNode = node == CRefFormModel::kNodeRoot || CRefFormModel::IsFamilyNode(node) ||
                           CRefFormModel::IsKindNode(node);
    // This leaves the one-row gap above the line total that Measure reserved.
    top += m_nRowHeight;
    // The compiled bill of a node has no line of its own: only the node's
    // total closes it.
    if (!(compiled && groupNode))
        DrawRow(dc, -1, top, client.left, widths, true);
    if (groupNode) {
        // DrawRow advances the position it is given, so the node total gets its own variable,
        // measured up from the foot of the area.
        int bottom = client.bottom - m_nRowHeight;
        DrawRow(dc, -2, bottom, client.left, widths, true);
    }
    // The grid pen must leave the device context before it is destroyed at the end of this method.
    dc->SelectObject(oldPen);
    if (auto* bar = dynamic_cast<CScrollBar*>(m_form.GetDlgItem(CRefDlg::IDC_ROW_SCROLL))) {
        const bool scroll = rows > m_nVisibleRows;
        if (scroll) {
            // The range holds first-row numbers, not rows: 25 rows with 10 visible give 1 to 16,
            // and scrolling to 16 shows rows 16 to 25.
            bar->SetScrollRange(1, rows - m_nVisibleRows + 1, false);
            PlaceRowScroll(*bar, client.left + std::accumulate(widths.begin(), widths.end(), 0));
        }
        ShowItem(CRefDlg::IDC_ROW_SCROLL, scroll);
    }
}

void CRefResultsTable::PlaceRowScroll(CScrollBar& bar, int tableRight)
{
    // Right of the table, beside the header and the visible rows: the line
    // selector keeps the results area's right edge.
    CWnd* area = m_form.GetDlgItem(CRefDlg::IDC_RESULTS);
    if (!area)
        return;
    CRect rect;
    area->GetWindowRect(&rect);
    m_form.ScreenToClient(&rect);
    CRect now;
    bar.GetWindowRect(&now);
    m_form.ScreenToClient(&now);
    const CRect wanted(rect.left + tableRight, rect.top, rect.left + tableRight + now.Width(),
                       rect.top + (m_nVisibleRows + 2) * m_nRowHeight);
    // Draw comes here on each paint that needs the bar, so a bar already in place is not moved
    // again.
    if (wanted != now)
        bar.MoveWindow(wanted, false);
}

// Paints one row and moves top to the row below it, which is how Draw stacks the rows. Columns of
// width 0 are left out.
void CRefResultsTable::DrawRow(CDC* dc, int row, int& top, int left, const Widths& widths, bool total)
{
    const int height = row == 0 ? 2 * m_nRowHeight : m_nRowHeight;
    CRect rowRect(left, top, left, top + height);
    for (int width : widths)
        rowRect.right += width;
    dc->FillRect(rowRect, row == 0 ? m_brushes.titles : total ? m_brushes.totals : m_brushes.items);
    std::wstring text;
    int x = left;
    for (int column = 0; column < 7; ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        if (width <= 0)
            continue;
        CRect cell(x, top, x + width, top + height);
        x += width;
        if (total && column < 4)
            continue;
        // In a total row the first four columns are skipped and the fifth cell is stretched back
        // to the left edge, so its text spans them. With count buttons the right edge is first
        // pulled in to the cell's start, which has to happen before the left edge moves.
        if (total && column == 4) {
            if (row == -1 && m_countButtons != CountButtons::None) {
                // The title ends where the buttons - and + begin.
                PlaceCountButtons(cell.left, top);
                cell.right = cell.left;
            }
            cell.left = left;
        }
        // An empty row never reaches the model. The column border is drawn before the result is
        // tested, so blank cells keep their grid line.
        const int result = row == -3 ? -3 : m_model.GetItemText(row, column, text, 0);
        if (!total) {
            dc->MoveTo(cell.right - 1, cell.top);
            dc->LineTo(cell.right - 1, cell.bottom);
        }
        if (result == -3 || result == -9 || text.empty())
            continue;
        CRect inner(cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1);
        unsigned format = DT_SINGLELINE | DT_VCENTER;
        if (row == 0) {
            // A title wider than its cell wraps at its blanks; a single word
            // stays on one line, reaching over the cell's borders.
            const bool wide = dc->GetTextExtent(text).cx > cell.Width() - 6;
            const bool wrap = wide && text.find(L' ') != std::wstring::npos;
            format = wrap ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_SINGLELINE | DT_VCENTER;
            if (wide && !wrap)
                format |= DT_NOCLIP;
        } else if (total ? column >= 4 : column >= 3) {
            format |= DT_RIGHT;
        }
        dc->DrawText(text, inner, format);
    }
    dc->MoveTo(left, top + height - 1);
    dc->LineTo(rowRect.right, top + height - 1);
    if (row == 0) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(rowRect, &black);
    }
    top += height;
}

void CRefResultsTable::PlaceCountButtons(int x, int top)
{
    // The buttons are moved once after WantCountButtons asks for them; later paints find the state
    // Placed and only show them. The line total's position does not change with scrolling, but a
    // new layout needs a new request.
    if (m_countButtons == CountButtons::Wanted) {
        // The area's coordinates into the form's.
        CRect area;
        if (CWnd* results = m_form.GetDlgItem(CRefDlg::IDC_RESULTS)) {
            results->GetWindowRect(&area);
            m_form.ScreenToClient(&area);
        }
        const int size = m_nRowHeight;
        if (CWnd* minus = m_form.GetDlgItem(CRefDlg::IDC_COUNT_MINUS))
            minus->MoveWindow(area.left + x, area.top + top, size, size);
        if (CWnd* plus = m_form.GetDlgItem(CRefDlg::IDC_COUNT_PLUS))
            plus->MoveWindow(area.left + x + size, area.top + top, size, size);
        m_countButtons = CountButtons::Placed;
    }
    ShowItem(CRefDlg::IDC_COUNT_MINUS, true);
    ShowItem(CRefDlg::IDC_COUNT_PLUS, true);
}

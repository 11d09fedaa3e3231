// The results grid of the linear form, drawn over the results area 1045:
// the column titles, the rows of the current line from the first row shown,
// the line's total row and, for a node of the tree, the node's total row;
// and the column flags that choose what the grid shows.
#include "pricing/linear/CLinearDlg.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CScrollBar.h"
#include "platform/core/GdiConstants.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/linear/CLinearResultCells.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

constexpr COLORREF kBackground = CLinearDlg::kBackground;
constexpr COLORREF kHeader = RGB(192, 214, 252);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGroupFrame = RGB(223, 240, 224);
// The bands behind the headings of the line page's option groups (none for
// the third group).
constexpr std::array<std::optional<COLORREF>, 5> kGroupBands = {
    RGB(143, 184, 144), RGB(159, 176, 239), std::nullopt, RGB(143, 184, 144), RGB(207, 176, 239)};

} // namespace

CLinearResultCells CLinearDlg::ResultCells() const
{
    return CLinearResultCells(m_model, m_chDecimal, GetSelectedNode());
}

int CLinearDlg::GetResultCell(int row, int column, std::wstring& text, int raw) const
{
    const long long value = ResultCells().GetResultCell(row, column, text, raw != 0);
    // The cell value is wider than the int returned, so it is held at the limits: 3000000000 comes
    // back as 2147483647 instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void CLinearDlg::ToggleColumn(int column)
{
    // Column 0 cannot be switched off; only 1 to 7 have a flag to toggle.
    if (column < 1 || column > 7)
        return;
    auto& flag = m_model.m_bShowColumn[static_cast<std::size_t>(column)];
    flag = flag ? 0 : 1;
    // Makes the next paint hide the row scroll bar, so that SetUpRowScroll lays it out afresh.
    m_bRedrawGrid = true;
    if (CWnd* results = GetDlgItem(IDC_RESULTS))
        results->Invalidate();
}

bool CLinearDlg::ShowsResults() const
{
    // On the line page the grid appears only once this button is visible, which sets the results
    // step apart from the header and the characteristics. In the results state the button does not
    // matter.
    const CWnd* save = GetDlgItem(IDC_CLOSE_RESULTS);
    const int state = m_model.PanelState();
    return (state == CLinearFormModel::kPanelLinePage && save && save->IsWindowVisible()) ||
           state == CLinearFormModel::kPanelResults;
}

void CLinearDlg::PlaceResultsArea(bool belowHeader)
{
    CWnd* results = GetDlgItem(IDC_RESULTS);
    if (!results)
        return;
    // The area's original place is recorded on the first call, before it is moved. Later calls
    // start from that copy, so the cuts for the header and the scroll bars do not add up.
    if (m_rcResults.IsRectEmpty()) {
        results->GetWindowRect(&m_rcResults);
        ScreenToClient(&m_rcResults);
    }
    CRect area = m_rcResults;
    // Below the header, whose controls the area's own window would cover.
    if (belowHeader)
        if (CWnd* range = GetDlgItem(IDC_RANGE)) {
            CRect combo;
            range->GetWindowRect(&combo);
            ScreenToClient(&combo);
            // The top never passes the bottom: in an area ending at 400, a combo ending at 120
            // gives 124, while one ending at 398 gives 400 and an area of no height.
            area.top = std::min(combo.bottom + 4, area.bottom);
        }
    // The scroll bars stand in a strip at the area's right, beside it: over
    // the area's own window they would neither show nor take the mouse.
    if (belowHeader)
        area.right -= ScrollBarWidth(IDC_ROW_SCROLL) + ScrollBarWidth(IDC_RESULT_SCROLL);
    results->MoveWindow(area);
}

void CLinearDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id == IDC_TITLE && item && item->pDC) {
        DrawBanner(item->pDC, item->rcItem);
        return;
    }
    if (id != IDC_RESULTS || !item || !item->pDC) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    // With no panel open the area takes the form's colour and blends into it; otherwise it is a
    // white sheet for the grid.
    CBrush brush(m_model.PanelState() == CLinearFormModel::kPanelNone ? kBackground : kWhite);
    item->pDC->FillRect(item->rcItem, &brush);
    if (ShowsResults())
        DrawResults(item->pDC, item->rcItem);
}

bool CLinearDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, kBackground);
    const CWnd* next = GetDlgItem(IDC_NEXT2);
    // The group frames belong to the characteristics step, recognised by its own Next button being
    // visible. Returning true afterwards tells Windows that the background has been erased.
    if (m_model.PanelState() == CLinearFormModel::kPanelLinePage && next && next->IsWindowVisible())
        DrawLinePageGroups(dc);
    return true;
}

void CLinearDlg::DrawLinePageGroups(CDC* dc)
{
    CRect area = m_rcResults;
    // Until PlaceResultsArea has recorded the area, the control's present place is used instead.
    if (area.IsRectEmpty())
        if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
            results->GetWindowRect(&area);
            ScreenToClient(&area);
        }
    // The page's rows may run below the area the template gives it.
    for (const CRect& group : m_groupRects)
        if (!group.IsRectEmpty())
            area.bottom = std::max(area.bottom, group.bottom + 8);
    CBrush white(kWhite);
    CBrush frame(kGroupFrame);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    // The former pen and brush are kept and selected back before the function ends, because the
    // local ones are destroyed then and must not still be selected into the device context.
    CPen* oldPen = dc->SelectObject(&black);
    CBrush* oldBrush = dc->SelectObject(&white);
    dc->Rectangle(area);
    dc->SelectObject(&frame);
    const CWnd* sample = GetDlgItem(1163);
    CRect edit;
    if (sample)
        sample->GetWindowRect(&edit);
    // A heading band is as high as this edit control plus 2, but at least 16: a height of 22 gives
    // 24, and a missing control leaves an empty rectangle and gives 16.
    const int line = std::max(edit.Height() + 2, 16);
    for (std::size_t g = 0; g < m_groupRects.size(); ++g) {
        const CRect& group = m_groupRects[g];
        if (group.IsRectEmpty())
            continue;
        const CRect outline(group.left, group.top - 6, group.right + 10, group.bottom + 4);
        dc->Rectangle(outline);
        // The group's index also picks its band, so m_groupRects must not have more entries than
        // kGroupBands has colours.
        if (const std::optional<COLORREF> band = kGroupBands[g])
            dc->FillSolidRect(CRect(outline.left + 3, outline.top + 3, outline.right - 3, outline.top + 3 + line),
                              *band);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CLinearDlg::DrawBanner(CDC* dc, const CRect& area)
{
    // A white rounded band on the form's grey, the title on it.
    CBrush background(kBackground);
    // The whole rectangle is filled first, since the rounded band leaves its corners uncovered.
    dc->FillRect(area, &background);
    CBrush white(kWhite);
    CPen outline(PS_SOLID, 1, kWhite);
    CBrush* oldBrush = dc->SelectObject(&white);
    CPen* oldPen = dc->SelectObject(&outline);
    // The corner ellipse is half as wide as the band is high: a height of 20 gives one of 10 by
    // 20, so the two corners at each end meet at mid-height. The text is inset by the same 10.
    dc->RoundRect(area, CPoint(area.Height() / 2, area.Height()));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    const CWnd* title = GetDlgItem(IDC_TITLE);
    const std::wstring text = title ? title->GetWindowText() : std::wstring();
    if (text.empty())
        return;
    dc->SetBkMode(TRANSPARENT);
    CRect inner(area.left + area.Height() / 2, area.top, area.right - area.Height() / 2, area.bottom);
    dc->DrawText(text, inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

std::array<int, 8> CLinearDlg::ResultColumnWidths(int width) const
{
    std::array<int, 8> widths{};
    int others = 0;
    for (std::size_t c = 2; c < 8; ++c)
        others += m_model.m_bShowColumn[c] ? 1 : 0;
    // Column 0 takes four shares, column 1 and each other shown column two.
    const int shares = 4 + (m_model.m_bShowColumn[1] ? 2 : 0) + 2 * others;
    // Whole division leaves a remainder at the right. With a width of 640 and all columns shown
    // there are 4 + 2 + 12 = 18 shares of 35, so column 0 gets 140, the others 70 each, and 10
    // stay unused. A hidden column gets 0, which DrawResultRow skips.
    const int share = std::max(width / std::max(shares, 1), 1);
    widths[0] = 4 * share;
    for (std::size_t c = 1; c < 8; ++c)
        widths[c] = m_model.m_bShowColumn[c] ? 2 * share : 0;
    return widths;
}

void CLinearDlg::DrawResults(CDC* dc, const CRect& area)
{
    // The floor of 8 keeps the divisions below from meeting a zero height. OnResultsRightClick
    // uses the same floor, so its title rows match the ones drawn here.
    const int rowHeight = std::max(m_nResultRowHeight, 8);
    const std::array<int, 8> widths = ResultColumnWidths(std::max(area.Width() - 8, 0));
    const CLinearResultCells cells = ResultCells();
    std::wstring text;
    // kRowCount in place of a row asks for the number of rows, not for a cell.
    const int rows = static_cast<int>(cells.GetResultCell(CLinearResultCells::kRowCount, 0, text, false));
    const int node = GetSelectedNode();
    // The node's total takes two more rows from the space: an area 300 high with rows of 20 shows
    // 15 - 2 - 1 - 1 = 11 rows, or 9 with this total.
    const bool nodeTotal = m_model.PanelState() == CLinearFormModel::kPanelResults &&
                           (node == CLinearFormModel::kNodeRoot || CLinearFormModel::IsFamilyNode(node));
    // Rows that fit between the titles (two rows) and the total rows.
    const int shown = std::max(area.Height() / rowHeight - 2 - 1 - (nodeTotal ? 2 : 0) - 1, 1);
    // SetUpRowScroll leaves a visible bar alone, so hiding it here is what lets a changed grid get
    // a new place and range.
    if (m_bRedrawGrid)
        ShowItem(IDC_ROW_SCROLL, false);
    m_bRedrawGrid = false;
    dc->SetBkMode(TRANSPARENT);
    CPen grid(PS_SOLID, 1, kBackground);
    CPen* oldPen = dc->SelectObject(&grid);
    int top = area.top + rowHeight / 2;
    // DrawResultRow moves top down by the height it drew, so the order of these calls is the
    // layout.
    DrawResultRow(dc, 0, top, area.left + 4, widths, rowHeight);
    // Row 0 is the titles, so data rows count from 1. The loop ends at the space or at the last
    // row, whichever comes first: from row 3 with 11 places and 8 rows it draws 3 to 8.
    for (int k = 0; k < shown && m_nResultTop + k <= rows; ++k)
        DrawResultRow(dc, m_nResultTop + k, top, area.left + 4, widths, rowHeight);
    const int multiplier = m_model.Line(m_model.m_nCurLine).Slot(CLinearLine::kSlotMultiplier);
    // A positive multiplier turns the line's total into row -3, the one row beside which the
    // quantity buttons are placed.
    DrawResultRow(dc, multiplier > 0 ? -3 : -1, top, area.left + 4, widths, rowHeight);
    if (nodeTotal) {
        int bottom = area.bottom - 2 * rowHeight;
        DrawResultRow(dc, -2, bottom, area.left + 4, widths, rowHeight);
    }
    dc->SelectObject(oldPen);
    SetUpRowScroll(rows, shown, area, rowHeight);
}

int CLinearDlg::ScrollBarWidth(int id) const
{
    const CWnd* bar = GetDlgItem(id);
    if (!bar)
        return 0;
    CRect rect;
    bar->GetWindowRect(&rect);
    return rect.Width();
}

void CLinearDlg::PlaceLineSelector()
{
    CWnd* results = GetDlgItem(IDC_RESULTS);
    CWnd* bar = GetDlgItem(IDC_RESULT_SCROLL);
    if (!results || !bar)
        return;
    CRect area;
    results->GetWindowRect(&area);
    ScreenToClient(&area);
    // The selector stands to the right of the strip for the row scroll bar, in the space
    // PlaceResultsArea(true) cuts off, so the area has to be placed first.
    const int left = area.right + ScrollBarWidth(IDC_ROW_SCROLL);
    bar->MoveWindow(CRect(left, area.top, left + ScrollBarWidth(IDC_RESULT_SCROLL), area.bottom), false);
}

void CLinearDlg::SetUpRowScroll(int rows, int shown, const CRect& area, int rowHeight)
{
    auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_ROW_SCROLL));
    CWnd* results = GetDlgItem(IDC_RESULTS);
    if (!bar || !results)
        return;
    if (rows <= shown) {
        ShowItem(IDC_ROW_SCROLL, false);
        return;
    }
    // Set up once; later paints leave it where the user scrolled.
    if (bar->IsWindowVisible())
        return;
    // The bar covers the two title rows and the rows shown, starting half a row down like the
    // grid. The rectangle is in the results area's coordinates and is converted by way of the
    // screen to the form's.
    CRect place(area.right, area.top + rowHeight / 2, area.right + ScrollBarWidth(IDC_ROW_SCROLL),
                area.top + rowHeight / 2 + (2 + shown) * rowHeight);
    results->ClientToScreen(&place);
    ScreenToClient(&place);
    bar->MoveWindow(place, false);
    // The range holds the possible first rows: 20 rows with 11 shown give 1 to 10, and position 10
    // shows rows 10 to 20.
    bar->SetScrollRange(1, rows - shown + 1, false);
    bar->SetScrollPos(std::clamp(m_nResultTop, 1, rows - shown + 1));
    ShowItem(IDC_ROW_SCROLL, true);
}

void CLinearDlg::DrawResultRow(CDC* dc, int row, int& top, int left, const std::array<int, 8>& widths,
                               int rowHeight)
{
    // Row 0 holds the titles at double height, positive rows are data and negative ones are
    // totals.
    const bool total = row < 0;
    const int height = row == 0 ? 2 * rowHeight : rowHeight;
    CRect rowRect(left, top, left, top + height);
    for (int width : widths)
        rowRect.right += width;
    CBrush fill(row == 0 ? kHeader : total ? kBackground : kWhite);
    dc->FillRect(rowRect, &fill);
    const CLinearResultCells cells = ResultCells();
    std::wstring text;
    int x = left;
    for (int column = 0; column < 8; ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        if (width <= 0)
            continue;
        CRect cell(x, top, x + width, top + height);
        x += width;
        if (total && column == 0)
            continue;
        cells.GetResultCell(row, column, text, false);
        // The line's quantity buttons stand at the start of its count.
        if (row == -3 && column == 1 && m_bQuantityButtons)
            PlaceQuantityButtons(CPoint(cell.left, cell.top), rowHeight);
        // A total row gets no divider after column 1 or before it, so no line cuts through its
        // caption.
        if (!total || column > 1) {
            dc->MoveTo(cell.right - 1, cell.top);
            dc->LineTo(cell.right - 1, cell.bottom);
        }
        if (text.empty())
            continue;
        if (total && column == 1) // the total's caption runs over the first two columns
            cell.left = left;
        CRect inner(cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1);
        unsigned format = DT_SINGLELINE | DT_VCENTER;
        if (row == 0) {
            // The 6 are the 3 pixels of margin on each side. A title in a cell 70 wide wraps once
            // it is wider than 64, and only if it has a space to break at; centring by height
            // works for single lines alone.
            const bool wrap = dc->GetTextExtent(text).cx > cell.Width() - 6 && text.find(L' ') != std::wstring::npos;
            format = wrap ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_SINGLELINE | DT_VCENTER;
        } else if (column >= 1 && !(total && column == 1)) {
            // Values are set to the right, while column 0 and a total's caption stay at the left.
            format |= DT_RIGHT;
        }
        dc->DrawText(text, inner, format);
    }
    dc->MoveTo(left, top + height - 1);
    dc->LineTo(rowRect.right, top + height - 1);
    if (row == 0) {
        // The titles' outline closes after column 4, whatever columns follow.
        CRect outline = rowRect;
        outline.right = left;
        for (std::size_t c = 0; c <= 4; ++c)
            outline.right += widths[c];
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(outline, &black);
    }
    top += height;
}

void CLinearDlg::PlaceQuantityButtons(CPoint at, int rowHeight)
{
    CWnd* results = GetDlgItem(IDC_RESULTS);
    if (!results)
        return;
    // The point arrives in the results area's coordinates, but the buttons are children of the
    // form.
    results->ClientToScreen(&at);
    ScreenToClient(&at);
    // "-" first, "+" one row height further right; each a row high.
    for (const auto& [id, x] : {std::pair{IDC_MINUS, at.x}, std::pair{IDC_PLUS, at.x + rowHeight}}) {
        CWnd* button = GetDlgItem(id);
        if (!button)
            continue;
        // The extra pixel lets the two buttons share an edge: with rows of 20 and a start at 100
        // they span 100 to 121 and 120 to 141.
        const CRect place(x, at.y, x + rowHeight + 1, at.y + rowHeight - 1);
        CRect now;
        button->GetWindowRect(&now);
        ScreenToClient(&now);
        // This runs during painting, so a button already in place is left alone; moving it each
        // time would cause needless repainting.
        if (now != place)
            button->MoveWindow(place, true);
        if (!button->IsWindowVisible())
            button->ShowWindow(SW_SHOW);
    }
}

void CLinearDlg::OnResultsRightClick(CPoint point)
{
    const CWnd* save = GetDlgItem(IDC_CLOSE_RESULTS);
    if (!save || !save->IsWindowVisible())
        return;
    const int rowHeight = std::max(m_nResultRowHeight, 8);
    // Strictly inside the two title rows at the top of the grid.
    const int top = rowHeight / 2;
    if (point.y <= top || point.y >= top + 2 * rowHeight)
        return;
    CMenu* popup = m_menuColumns.GetSubMenu(0);
    if (!popup)
        return;
    // The menu's entries must stand in column order, as position 0 is column 1 and position 6 is
    // column 7. The ticks are set anew before each showing, so they follow the current flags.
    for (int i = 1; i <= 7; ++i)
        popup->CheckMenuItem(static_cast<UINT>(i - 1),
                             MF_BYPOSITION | (m_model.m_bShowColumn[static_cast<std::size_t>(i)] ? MF_CHECKED : MF_UNCHECKED));
    // The click is in the grid's coordinates, and TrackPopupMenu expects screen coordinates.
    m_results.ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// The results view of the reference form: opening and closing it, stepping
// through the lines under the selected node, and painting the results table
// in the results area.

#include "pricing/reference/CRefDlg.h"

#include "app/CQuillmarApp.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CScrollBar.h"
#include "pricing/reference/CRefTables.h"

#include <cstdio>
#include <numeric>

namespace {

constexpr std::array<int, 7> kPriceInfoControls = {CRefDlg::IDC_PRICE_LIST, CRefDlg::IDC_CURRENCY,
                                                   CRefDlg::IDC_COEFFICIENT, CRefDlg::IDC_CLOSE_RESULTS,
                                                   1154, 1212, 1216};
constexpr COLORREF kGridColour = RGB(229, 229, 229);

} // namespace

void CRefDlg::ShowPriceInfo(bool show)
{
    if (show) {
        // The names the article table gave when the line was computed; the
        // price list's own name and currency when it gave none.
        const CRefParams& params = m_model.m_params;
        std::wstring name = params.m_strPriceListName;
        std::wstring currency = params.m_strPriceListName2;
        if (name.empty())
            name = m_model.PriceListName(params.PriceList());
        if (CQuillmarApp* app = CQuillmarApp::Get(); currency.empty() && app)
            currency = app->GetCatalogueName(params.PriceList() + 1, true);
        SetDlgItemText(IDC_PRICE_LIST, name);
        SetDlgItemText(IDC_CURRENCY, currency);
        ShowCoefficient();
    }
    for (int id : kPriceInfoControls)
        ShowItem(id, show);
}

void CRefDlg::ShowResults(bool show)
{
    if (!show) {
        ShowPriceInfo(false);
        ShowHeaderControls(false);
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        SelectTab(-1);
        ShowItem(IDC_LINE_SCROLL, false);
        ShowItem(IDC_ROW_SCROLL, false);
        if (CWnd* area = GetDlgItem(IDC_RESULTS))
            area->Invalidate();
        return;
    }
    const int lines = m_model.FindNodeRow(0);
    m_nCountButtons = 0;
    ShowItem(IDC_COUNT_PLUS, false);
    ShowItem(IDC_COUNT_MINUS, false);
    if (m_model.m_nRefGrp != 0) {
        std::unique_ptr<CRefTables> tables = m_model.m_bPackaging ? MakeTables() : nullptr;
        m_model.BuildTotalRow(tables.get());
    }
    m_model.SetPanelState(CRefFormModel::kPanelResults);
    m_model.m_nCurLine = m_model.FindNodeRow(1);
    ShowHeaderControls(true);
    ShowResultLine(1);
    ShowPriceInfo(true);
    const bool selector = lines >= 2 && m_model.m_nRefGrp == 0;
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_LINE_SCROLL)); bar && selector) {
        bar->SetScrollRange(1, lines);
        bar->SetScrollPos(1);
    }
    ShowItem(IDC_LINE_SCROLL, selector);
}

void CRefDlg::ShowResultLine(int n)
{
    const int index = m_model.FindNodeRow(n);
    if (index >= 0)
        m_model.m_nCurLine = index;
    ShowCoefficient();
    ShowItem(IDC_ROW_SCROLL, false);
    m_nFirstRow = 1;
    ShowHeaderControls(true);
    ShowLineHeader(1);
    for (int id : {IDC_RESULTS, IDC_LINE_SCROLL})
        if (CWnd* item = GetDlgItem(id))
            item->Invalidate();
}

void CRefDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (!bar)
        return;
    int low = 0;
    int high = 0;
    bar->GetScrollRange(&low, &high);
    int position = bar->GetScrollPos();
    const bool lineSelector = bar->GetDlgCtrlID() == IDC_LINE_SCROLL;
    if (lineSelector) {
        if (code == SB_LINEDOWN || code == SB_PAGEDOWN)
            ++position;
        else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
            position = static_cast<int>(pos);
        else
            --position;
    } else {
        switch (code) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position = low; break;
        case SB_PAGEDOWN: position = high; break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: position = static_cast<int>(pos); break;
        default: return;
        }
    }
    if (position < low || position > high)
        return;
    bar->SetScrollPos(position);
    if (lineSelector) {
        ShowResultLine(position);
        return;
    }
    m_nFirstRow = position;
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
}

void CRefDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id != IDC_RESULTS || !item || !item->pDC) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    item->pDC->FillRect(item->rcItem, m_model.PanelState() == CRefFormModel::kPanelNone ? &m_brBackground : &m_brWhite);
    if (m_model.PanelState() == CRefFormModel::kPanelResults ||
        (m_model.PanelState() == CRefFormModel::kPanelLinePage && m_bResultsShown))
        DrawResults(item->pDC);
    else if (m_model.PanelState() == CRefFormModel::kPanelLinePage && m_bSchematic)
        DrawSchematicZones(item->pDC);
}

void CRefDlg::DrawResults(CDC* dc)
{
    CWnd* area = GetDlgItem(IDC_RESULTS);
    if (!dc || !area)
        return;
    CRect client;
    area->GetClientRect(&client);
    int unit = client.Width() / 19;
    if (CWnd* edit = GetDlgItem(IDC_COUNT_EDIT)) {
        CRect rect;
        edit->GetWindowRect(&rect);
        unit = rect.Width() * 7 / 8;
    }
    const int scrollWidth = 16;
    std::array<int, 7> widths = {3 * unit, 3 * unit, 6 * unit, 2 * unit, unit, 2 * unit, 2 * unit - scrollWidth / 2};
    std::wstring text;
    const bool compiled = m_model.IsCompiled(0);
    for (int column = 0; column < 7; ++column)
        if (m_model.GetItemText(0, column, text, 0) == -4 || (column == 6 && compiled && m_model.m_bPackaging))
            widths[static_cast<std::size_t>(column)] = 0;
    dc->SetBkMode(TRANSPARENT);
    CPen grid(PS_SOLID, 1, kGridColour);
    CPen* oldPen = dc->SelectObject(&grid);
    int top = client.top;
    DrawResultRow(dc, 0, top, client.left, widths, false);
    const int rows = m_model.GetItemText(10000, 0, text, 0);
    for (int k = 0; k < m_nVisibleRows; ++k)
        DrawResultRow(dc, m_nFirstRow + k <= rows ? m_nFirstRow + k : -3, top, client.left, widths, false);
    const int node = m_model.SelectedNode();
    const bool groupNode = node == CRefFormModel::kNodeRoot || CRefFormModel::IsFamilyNode(node) ||
                           CRefFormModel::IsKindNode(node);
    top += m_nRowHeight;
    // The compiled bill of a node has no line of its own: only the node's
    // total closes it.
    if (!(compiled && groupNode))
        DrawResultRow(dc, -1, top, client.left, widths, true);
    if (groupNode) {
        int bottom = client.bottom - m_nRowHeight;
        DrawResultRow(dc, -2, bottom, client.left, widths, true);
    }
    dc->SelectObject(oldPen);
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_ROW_SCROLL))) {
        const bool scroll = rows > m_nVisibleRows;
        if (scroll) {
            bar->SetScrollRange(1, rows - m_nVisibleRows + 1, false);
            PlaceRowScroll(*bar, client.left + std::accumulate(widths.begin(), widths.end(), 0));
        }
        ShowItem(IDC_ROW_SCROLL, scroll);
    }
}

void CRefDlg::PlaceRowScroll(CScrollBar& bar, int tableRight)
{
    // Right of the table, beside the header and the visible rows: the line
    // selector keeps the results area's right edge.
    CWnd* area = GetDlgItem(IDC_RESULTS);
    if (!area)
        return;
    CRect rect;
    area->GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect now;
    bar.GetWindowRect(&now);
    ScreenToClient(&now);
    const CRect wanted(rect.left + tableRight, rect.top, rect.left + tableRight + now.Width(),
                       rect.top + (m_nVisibleRows + 2) * m_nRowHeight);
    if (wanted != now)
        bar.MoveWindow(wanted, false);
}

void CRefDlg::DrawResultRow(CDC* dc, int row, int& top, int left, const std::array<int, 7>& widths, bool total)
{
    const int height = row == 0 ? 2 * m_nRowHeight : m_nRowHeight;
    CRect rowRect(left, top, left, top + height);
    for (int width : widths)
        rowRect.right += width;
    dc->FillRect(rowRect, row == 0 ? &m_brResults : total ? &m_brBackground : &m_brWhite);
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
        if (total && column == 4) {
            if (row == -1 && m_nCountButtons != 0) {
                // The title ends where the buttons - and + begin.
                PlaceCountButtons(cell.left, top);
                cell.right = cell.left;
            }
            cell.left = left;
        }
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

void CRefDlg::PlaceCountButtons(int x, int top)
{
    if (m_nCountButtons == 1) {
        // The area's coordinates into the form's.
        CRect area;
        if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
            results->GetWindowRect(&area);
            ScreenToClient(&area);
        }
        const int size = m_nRowHeight;
        if (CWnd* minus = GetDlgItem(IDC_COUNT_MINUS))
            minus->MoveWindow(area.left + x, area.top + top, size, size);
        if (CWnd* plus = GetDlgItem(IDC_COUNT_PLUS))
            plus->MoveWindow(area.left + x + size, area.top + top, size, size);
        m_nCountButtons = 2;
    }
    ShowItem(IDC_COUNT_MINUS, true);
    ShowItem(IDC_COUNT_PLUS, true);
}

// The results view of the reference form: opening and closing it, stepping
// through the lines under the selected node, and painting the results area
// (the results table, CRefResultsTable, or the element stage's schematic).

#include "pricing/reference/CRefDlg.h"

#include "app/CQuillmarApp.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CScrollBar.h"
#include "pricing/reference/CRefTables.h"


namespace {

// ShowPriceInfo shows and hides these controls as one group.
constexpr std::array<int, 7> kPriceInfoControls = {CRefDlg::IDC_PRICE_LIST, CRefDlg::IDC_CURRENCY,
                                                   CRefDlg::IDC_COEFFICIENT, CRefDlg::IDC_CLOSE_RESULTS,
                                                   1154, 1212, 1216};

} // namespace

// The texts are filled in before the controls appear. Hiding leaves the old texts in place, since
// the next show writes them again.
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
        // The catalogue is asked with the price list number plus one, so list 0 looks up name 1.
        // Without an application object the currency stays empty.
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
        // The repaint reaches OnDrawItem with the state already at kPanelNone, which clears the
        // area with the background brush.
        if (CWnd* area = GetDlgItem(IDC_RESULTS))
            area->Invalidate();
        return;
    }
    // Argument 0 gives the number of lines, whereas 1 and up give the model index of that line.
    // The count is taken before BuildTotalRow runs.
    const int lines = m_model.FindNodeRow(0);
    m_resultsTable.WantCountButtons(false);
    ShowItem(IDC_COUNT_PLUS, false);
    ShowItem(IDC_COUNT_MINUS, false);
    if (m_model.m_nRefGrp != 0) {
        // Tables are made only when packaging is on; otherwise BuildTotalRow gets a null pointer.
        // They are released at the end of this block.
        std::unique_ptr<CRefTables> tables = m_model.m_bPackaging ? MakeTables() : nullptr;
        m_model.BuildTotalRow(tables.get());
    }
    // The state is set before ShowResultLine invalidates the area, so that the repaint draws the
    // results table.
    m_model.SetPanelState(CRefFormModel::kPanelResults);
    m_model.m_nCurLine = m_model.FindNodeRow(1);
    ShowHeaderControls(true);
    ShowResultLine(1);
    ShowPriceInfo(true);
    // The line selector needs at least two lines and no reference group. With three lines its
    // range is 1 to 3, and its positions are the line numbers ShowResultLine takes.
    const bool selector = lines >= 2 && m_model.m_nRefGrp == 0;
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_LINE_SCROLL)); bar && selector) {
        bar->SetScrollRange(1, lines);
        bar->SetScrollPos(1);
    }
    ShowItem(IDC_LINE_SCROLL, selector);
}

// Here n counts from 1. When the model finds no such line the index is negative: the current line
// is kept, and the view is still refreshed.
void CRefDlg::ShowResultLine(int n)
{
    const int index = m_model.FindNodeRow(n);
    if (index >= 0)
        m_model.m_nCurLine = index;
    ShowCoefficient();
    ShowItem(IDC_ROW_SCROLL, false);
    // A row position belongs to the line shown before, so the table goes back to its first row.
    m_resultsTable.ScrollTo(1);
    ShowHeaderControls(true);
    m_header.Show(1);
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
        // On the row bar a page step jumps straight to the end of the range. Codes not listed,
        // such as SB_ENDSCROLL, leave the position alone.
        switch (code) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position = low; break;
        case SB_PAGEDOWN: position = high; break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: position = static_cast<int>(pos); break;
        default: return;
        }
    }
    // A step past either end is dropped without a repaint: at position 1 of a range from 1 to 3,
    // one line up gives 0 and stops here.
    if (position < low || position > high)
        return;
    bar->SetScrollPos(position);
    // ShowResultLine resets the row scroll and invalidates the area itself, so the line selector
    // needs nothing more.
    if (lineSelector) {
        ShowResultLine(position);
        return;
    }
    m_resultsTable.ScrollTo(position);
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
}

void CRefDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id != IDC_RESULTS || !item || !item->pDC) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    // The fill comes first because the table or the board is painted over it. Only a closed panel
    // takes the background colour.
    item->pDC->FillRect(item->rcItem, m_model.PanelState() == CRefFormModel::kPanelNone ? &m_brBackground : &m_brWhite);
    // On the line page the results table takes precedence over the board; with neither shown, the
    // area stays white.
    if (m_model.PanelState() == CRefFormModel::kPanelResults ||
        (m_model.PanelState() == CRefFormModel::kPanelLinePage && m_bResultsShown))
        m_resultsTable.Draw(item->pDC);
    else if (m_model.PanelState() == CRefFormModel::kPanelLinePage && m_board.IsShown())
        m_board.Draw(item->pDC, CurLineConst(), m_model.m_nSpecialMode);
}

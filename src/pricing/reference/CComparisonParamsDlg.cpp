/*
 * Edits the unit prices and labour times of the cost items page by page, on a working copy that
 * reaches the comparison only on OK. m_rowItems ties the fixed rows of controls to items and
 * changes with the page or the filter, so the typed values must be read back before it is
 * refilled. Leaving an edit, turning a page, filtering and OK all do this through the same
 * parsing. The caller sets m_pComparison before the dialog opens and saves the settings after OK.
 */
#include "pricing/reference/CComparisonParamsDlg.h"

#include "app/LanguageWindows.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/Messages.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CComparisonDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A typed number with its first ',' read as '.', times scale, rounded and
// held in the 32-bit range; 0 when it holds no number.
int TypedValue(std::wstring text, double scale)
{
    // Only the first comma is changed, so "12,3456" at scale 10000 gives 123456, whichever decimal
    // character the display uses.
    if (const std::size_t comma = text.find(L','); comma != std::wstring::npos)
        text[comma] = L'.';
    return ClampToInt32(std::round(qlm::ParseDoublePrefix(text) * scale));
}

} // namespace

CComparisonParamsDlg::CComparisonParamsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    for (int row = 0; row < kRows; ++row) {
        const RowIds& ids = kRowIds[static_cast<std::size_t>(row)];
        // The row is captured by value, because the handlers run after the loop variable is gone.
        MapControl(EN_KILLFOCUS, static_cast<UINT>(ids.price), [this, row] { OnEditKillFocus(1, row); });
        MapControl(EN_KILLFOCUS, static_cast<UINT>(ids.time), [this, row] { OnEditKillFocus(2, row); });
    }
    MapCommand(IDC_FILTER, [this] { OnFilter(); });
    MapCommand(IDC_HELP_BUTTON, [this] { OnHelp(); });
}

bool CComparisonParamsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Filling separate arrays is what lets Cancel leave the comparison unchanged.
    if (m_pComparison)
        for (int item = 1; item <= static_cast<int>(m_prices.size()); ++item) {
            m_prices[static_cast<std::size_t>(item - 1)] = m_pComparison->Data().GetItem(item).price;
            m_times[static_cast<std::size_t>(item - 1)] = m_pComparison->Data().GetItem(item).time;
        }
    // Makes the first ShowPage count the pages and set the scroll range.
    m_bRecount = true;
    ShowPage(1);
    ApplyLanguageFont(this);
    return true;
}

bool CComparisonParamsDlg::ShowPage(int page)
{
    // While a recount is pending the old page count says nothing, so a page beyond it is accepted
    // and clamped further down.
    if (page < 1 || (!m_bRecount && page > m_nPages))
        return false;
    // Stores the rows on screen while m_rowItems still names their items; after the refill below,
    // the typed texts would be credited to the wrong items.
    for (int row = 0; row < kRows; ++row)
        ShowRow(row, false);
    // The filter leaves only items with presence 2; without it those with presence 1 are listed
    // too.
    const int least = IsDlgButtonChecked(IDC_FILTER) == BST_CHECKED ? 2 : 1;
    std::vector<int> listed;
    for (int item = 1; item <= static_cast<int>(m_prices.size()); ++item)
        if (m_pComparison && m_pComparison->Data().GetItem(item).presence >= least)
            listed.push_back(item);
    if (m_bRecount) {
        m_bRecount = false;
        // Rounded up, so one item more than two full pages gives three. An empty list still counts
        // as one page, shown with all rows hidden.
        m_nPages = std::max(1, (static_cast<int>(listed.size()) + kRows - 1) / kRows);
        if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_SCROLL))) {
            bar->SetScrollRange(1, m_nPages);
            bar->EnableWindow(m_nPages > 1);
        }
    }
    m_nPage = std::min(page, m_nPages);
    for (int row = 0; row < kRows; ++row) {
        const std::size_t at = static_cast<std::size_t>((m_nPage - 1) * kRows + row);
        // Rows beyond the end of the list get item 0, which ShowRow refuses; its false result
        // hides their four controls.
        m_rowItems[static_cast<std::size_t>(row)] = at < listed.size() ? listed[at] : 0;
        const bool shown = ShowRow(row, true);
        const RowIds& ids = kRowIds[static_cast<std::size_t>(row)];
        for (int id : {ids.label, ids.price, ids.unit, ids.time})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_SCROLL)))
        bar->SetScrollPos(m_nPage);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d/%d", m_nPage, m_nPages);
    SetDlgItemText(IDC_PAGE_TEXT, text);
    return true;
}

// Moves one row between the working copy and the controls: true writes the texts, false parses
// them back. The result is false for a row without an item, and nothing is touched then.
bool CComparisonParamsDlg::ShowRow(int row, bool show)
{
    if (row < 0 || row >= kRows || !m_pComparison)
        return false;
    const int item = m_rowItems[static_cast<std::size_t>(row)];
    if (item < 1 || item > static_cast<int>(m_prices.size()))
        return false;
    const RowIds& ids = kRowIds[static_cast<std::size_t>(row)];
    int& price = m_prices[static_cast<std::size_t>(item - 1)];
    int& time = m_times[static_cast<std::size_t>(item - 1)];
    if (show) {
        SetDlgItemText(ids.label, CComparisonDlg::ItemLabel(item));
        SetDlgItemText(ids.price, m_pComparison->FormatAmount(price, true, false));
        SetDlgItemText(ids.unit, m_pComparison->Data().GetItem(item).unit);
        SetDlgItemText(ids.time, m_pComparison->FormatAmount(time, false, false));
    } else {
        price = TypedValue(GetDlgItemText(ids.price), 10000.0);
        time = TypedValue(GetDlgItemText(ids.time), 100.0);
    }
    return true;
}

void CComparisonParamsDlg::OnEditKillFocus(int kind, int row)
{
    if (row < 0 || row >= kRows || !m_pComparison)
        return;
    const int item = m_rowItems[static_cast<std::size_t>(row)];
    if (item < 1 || item > static_cast<int>(m_prices.size()))
        return;
    const RowIds& ids = kRowIds[static_cast<std::size_t>(row)];
    const bool price = kind == 1;
    const int id = price ? ids.price : ids.time;
    const int value = TypedValue(GetDlgItemText(id), price ? 10000.0 : 100.0);
    (price ? m_prices : m_times)[static_cast<std::size_t>(item - 1)] = value;
    // The edit is rewritten from the parsed value, so the user sees what was understood; text
    // without a number becomes zero.
    SetDlgItemText(id, m_pComparison->FormatAmount(value, price, false));
}

// Taking the focus from an edit fires its kill-focus handler, which stores the typed value while
// the row still belongs to the same item.
void CComparisonParamsDlg::FocusOK()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        GotoDlgCtrl(ok);
}

void CComparisonParamsDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar && bar->GetDlgCtrlID() != IDC_SCROLL) {
        CDialog::OnVScroll(code, pos, bar);
        return;
    }
    int page = m_nPage;
    switch (code) {
    case SB_LINEUP: page = m_nPage - 1; break;
    case SB_LINEDOWN: page = m_nPage + 1; break;
    // The page codes jump to the first and last page, while the line codes move by one.
    case SB_PAGEUP: page = 1; break;
    case SB_PAGEDOWN: page = m_nPages; break;
    case SB_THUMBPOSITION: page = static_cast<int>(pos); break;
    // Other codes, such as those sent while the thumb is being dragged, change nothing; the page
    // turns on release.
    default: return;
    }
    if (page == m_nPage || page < 1 || page > m_nPages)
        return;
    FocusOK();
    ShowPage(page);
}

void CComparisonParamsDlg::OnFilter()
{
    m_bRecount = true;
    // Keeps the current page where possible: from page 3, a filter that leaves two pages shows
    // page 2.
    ShowPage(m_nPage);
}

void CComparisonParamsDlg::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        AfxGetHost().ShowHelp(app->m_strHelpFilePath + L"::/COMP.htm", this);
}

void CComparisonParamsDlg::OnOK()
{
    FocusOK();
    // The visible rows are read once more before the copy, so the values last typed go into the
    // comparison.
    for (int row = 0; row < kRows; ++row)
        ShowRow(row, false);
    if (m_pComparison)
        for (int item = 1; item <= static_cast<int>(m_prices.size()); ++item) {
            CComparisonData::Item& target = m_pComparison->Data().GetItem(item);
            target.price = m_prices[static_cast<std::size_t>(item - 1)];
            target.time = m_times[static_cast<std::size_t>(item - 1)];
        }
    EndDialog(IDOK);
}

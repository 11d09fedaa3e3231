/*
 * Lets the user set a column's export width and its two export flags. The initialisation settles
 * which check boxes are offered and fills the width list before the framework's own step loads the
 * fields into the controls. The data exchange consults the same two switches, so a flag that is
 * not offered passes through unchanged.
 */
#include "bom/CBOMColumnDlg.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/DataExchange.h"

#include <array>

namespace {

constexpr int kPictureKind = 13;
constexpr std::array<const wchar_t*, 12> kWidths{L"50",  L"100", L"150", L"200", L"250", L"300",
                                                 L"400", L"500", L"600", L"700", L"800", L"900"};

} // namespace

CBOMColumnDlg::CBOMColumnDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CBOMColumnDlg::OnInitDialog()
{
    // Must come before the framework's initialisation, because the exchange it triggers already
    // tests these switches.
    if (m_nKind == kPictureKind) {
        m_bCsvEnabled = false;
        m_bSheetEnabled = false;
    }
    if (CWnd* csv = GetDlgItem(IDC_CSV))
        csv->EnableWindow(m_bCsvEnabled);
    if (CWnd* sheet = GetDlgItem(IDC_SHEET))
        sheet->EnableWindow(m_bSheetEnabled);
    // The widths are in the list before the exchange, so a stored width such as "150" can be
    // matched with its entry.
    if (auto* widths = static_cast<CComboBox*>(GetDlgItem(IDC_WIDTH)))
        for (const wchar_t* text : kWidths)
            widths->AddString(text);
    CDialog::OnInitDialog();
    ApplyLanguageFont(this, &m_strCaption, false);
    return true;
}

void CBOMColumnDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_WIDTH, m_strWidth);
    // A check box not offered keeps its flag as it was.
    if (m_bCsvEnabled)
        DDX_Check(pDX, IDC_CSV, m_nCsv);
    if (m_bSheetEnabled)
        DDX_Check(pDX, IDC_SHEET, m_nSheet);
}

#include "bom/CBOMFormatDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CFontDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/Messages.h"

#include <array>

namespace {

struct KindEntry {
    int kind;
    UINT title;
};

// The kinds a column may be given, in the list's order, with their titles.
constexpr std::array<KindEntry, 16> kKinds{{{0, 31446},
                                            {1, 31456},
                                            {2, 31457},
                                            {3, 31515},
                                            {4, 31532},
                                            {5, 31516},
                                            {6, 31517},
                                            {7, 31533},
                                            {8, 31535},
                                            {9, 31536},
                                            {12, 31458},
                                            {14, 61451},
                                            {15, 61453},
                                            {16, 61455},
                                            {17, 31538},
                                            {18, 31520}}};

constexpr UINT kCellsItem = 31460;
constexpr UINT kRowsItem = 31461;
constexpr std::array<UINT, 3> kAlignments{31497, 31498, 31499};
constexpr std::array<const wchar_t*, 9> kHeights{L"10", L"20", L"30", L"40", L"50", L"60", L"70", L"80", L"90"};
constexpr std::array<const wchar_t*, 10> kFormatWidths{L"20",  L"40",  L"60",  L"80",  L"100",
                                                 L"120", L"140", L"160", L"180", L"200"};

int ListIndexOfKind(int kind)
{
    if (kind == 10 || kind == 11 || kind == 13)
        return 0;
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

} // namespace

CBOMFormatDlg::CBOMFormatDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(static_cast<UINT>(IDC_FONT), [this] { OnFont(); });
    MapControl(CBN_SELCHANGE, static_cast<UINT>(IDC_KIND), [this] { OnKindChanged(); });
}

int CBOMFormatDlg::AlignmentOfKind(int kind)
{
    if (kind == 13)
        return 1;
    if ((kind >= 1 && kind <= 11) || (kind >= 15 && kind <= 17))
        return 2;
    return 0;
}

std::wstring CBOMFormatDlg::TitleOfKind(int kind)
{
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind)
            return AfxLoadString(entry.title);
    return std::wstring();
}

bool CBOMFormatDlg::OnInitDialog()
{
    const std::wstring automatic = AfxLoadString(IDS_AUTO_SIZE);
    if (auto* heights = static_cast<CComboBox*>(GetDlgItem(IDC_ROW_HEIGHT))) {
        heights->AddString(automatic);
        for (const wchar_t* text : kHeights)
            heights->AddString(text);
    }
    if (auto* widths = static_cast<CComboBox*>(GetDlgItem(IDC_COL_WIDTH))) {
        widths->AddString(automatic);
        for (const wchar_t* text : kFormatWidths)
            widths->AddString(text);
    }
    if (auto* alignments = static_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT)))
        for (UINT id : kAlignments)
            alignments->AddString(AfxLoadString(id));

    switch (m_nMode) {
    case modeRow:
    case modeRows:
        m_nAlign = -1;
        m_strColWidth.clear();
        break;
    case modeColumn:
    case modeColumns:
        m_strRowHeight.clear();
        break;
    default:
        break;
    }
    FillKinds();
    CDialog::OnInitDialog();

    switch (m_nMode) {
    case modeCell:
    case modeCells: EnableOnly({}); break;
    case modeRow:
    case modeRows: EnableOnly({IDC_ROW_HEIGHT}); break;
    case modeColumn: EnableOnly({IDC_KIND, IDC_TITLE, IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    case modeColumns: EnableOnly({IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    default: EnableOnly({IDC_ROW_HEIGHT, IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    }
    if (CWnd* font = GetDlgItem(IDC_FONT))
        font->EnableWindow(!theLanguageUi.m_bActive);
    ApplyLanguageFont(this, &m_strCaption, false);
    return true;
}

void CBOMFormatDlg::FillKinds()
{
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    if (!kinds)
        return;
    kinds->ResetContent();
    switch (m_nMode) {
    case modeCell:
    case modeCells:
        kinds->AddString(AfxLoadString(kCellsItem));
        m_nKind = 0;
        break;
    case modeRow:
    case modeAll:
        kinds->AddString(AfxLoadString(kRowsItem));
        m_nKind = 0;
        break;
    case modeRows:
        kinds->AddString(L"");
        m_nKind = 0;
        break;
    case modeColumn:
        for (const KindEntry& entry : kKinds) {
            const int index = kinds->AddString(AfxLoadString(entry.title));
            kinds->SetItemData(index, static_cast<DWORD_PTR>(entry.kind));
        }
        m_nKind = ListIndexOfKind(m_nKind);
        break;
    default:
        m_nKind = -1;
        break;
    }
}

void CBOMFormatDlg::EnableOnly(std::initializer_list<int> ids)
{
    for (int id : {IDC_ROW_HEIGHT, IDC_COL_WIDTH, IDC_TITLE, IDC_ALIGNMENT, IDC_KIND}) {
        bool enable = false;
        for (int wanted : ids)
            enable = enable || wanted == id;
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    }
}

void CBOMFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_COL_WIDTH, m_strColWidth);
    DDX_CBString(pDX, IDC_ROW_HEIGHT, m_strRowHeight);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_CBIndex(pDX, IDC_ALIGNMENT, m_nAlign);
    DDX_CBIndex(pDX, IDC_KIND, m_nKind);
}

void CBOMFormatDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_nMode == modeColumn && m_nKind >= 0)
        if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND)))
            m_nKind = static_cast<int>(kinds->GetItemData(m_nKind));
    EndDialog(IDOK);
}

void CBOMFormatDlg::OnFont()
{
    LOGFONT chosen;
    if (m_pLogFont)
        chosen = *m_pLogFont;
    CFontDialog dialog(&chosen, CF_SCREENFONTS | CF_EFFECTS, this);
    dialog.m_cf.color = m_clrText;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&chosen);
    if (m_pLogFont)
        *m_pLogFont = chosen;
    m_clrText = dialog.GetColor();
    m_bFontChosen = true;
}

void CBOMFormatDlg::OnKindChanged()
{
    if (m_nMode != modeColumn)
        return;
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    auto* alignments = static_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT));
    if (!kinds || kinds->GetCurSel() < 0)
        return;
    const int kind = static_cast<int>(kinds->GetItemData(kinds->GetCurSel()));
    SetDlgItemText(IDC_TITLE, TitleOfKind(kind));
    if (alignments)
        alignments->SetCurSel(AlignmentOfKind(kind));
}

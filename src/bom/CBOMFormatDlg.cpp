/*
 * Edits the format of a grid's cells, rows or columns, with the mode deciding which fields count.
 * The initialisation fills the lists, clears fields that do not fit the mode, loads the controls
 * and then enables the ones wanted. While the dialog is open m_nKind is a place in the kind list,
 * not a kind; FillKinds converts it on the way in and OnOK converts it back for a single column.
 * The font is handled apart from the other fields, through its own button and the caller's
 * description.
 */
#include "bom/CBOMFormatDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "bomdata/CBomColumnKinds.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CFontDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/Messages.h"

#include <array>

namespace {

constexpr UINT kCellsItem = 31460;
constexpr UINT kRowsItem = 31461;
// The order matters: the place in the list is the alignment number itself, so the third entry is
// alignment 2.
constexpr std::array<UINT, 3> kAlignments{31497, 31498, 31499};
constexpr std::array<const wchar_t*, 9> kHeights{L"10", L"20", L"30", L"40", L"50", L"60", L"70", L"80", L"90"};
constexpr std::array<const wchar_t*, 10> kFormatWidths{L"20",  L"40",  L"60",  L"80",  L"100",
                                                 L"120", L"140", L"160", L"180", L"200"};

// The kind's place in the list of kinds a column may be given; a titled
// kind the list does not offer shows the first.
int ListIndexOfKind(int kind)
{
    // An unknown kind gives -1, which leaves the list without a selection.
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    if (!row)
        return -1;
    if (row->listTitleId == 0)
        return row->titleId != 0 ? 0 : -1;
    int index = 0;
    for (const CBomColumnKind& offered : CBomColumnKinds::All()) {
        if (offered.kind == kind)
            return index;
        // Only offered kinds are counted, in the order FillKinds adds them. If the table holds A,
        // B and C and B is not offered, C is at place 1; B itself gives 0 when it has a title and
        // -1 when it has none.
        if (offered.listTitleId != 0)
            ++index;
    }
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
    // An unknown kind falls back to 0, left.
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row ? row->alignment : 0;
}

std::wstring CBOMFormatDlg::TitleOfKind(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row && row->listTitleId != 0 ? AfxLoadString(row->listTitleId) : std::wstring();
}

bool CBOMFormatDlg::OnInitDialog()
{
    const std::wstring automatic = AfxLoadString(IDS_AUTO_SIZE);
    if (auto* heights = static_cast<CComboBox*>(GetDlgItem(IDC_ROW_HEIGHT))) {
        // The automatic text goes in first in both size lists, ahead of the pixel values.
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

    // Values that have no meaning for the mode are emptied before they are loaded, so a row shows
    // no alignment or column width and a column no row height.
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
    // Has to precede the framework's initialisation: the exchange there selects by m_nKind, which
    // must be a list place by then, and the list must have its entries.
    FillKinds();
    CDialog::OnInitDialog();

    switch (m_nMode) {
    case modeCell:
    // An empty list switches off all five format controls, leaving just the font button for cells.
    case modeCells: EnableOnly({}); break;
    case modeRow:
    case modeRows: EnableOnly({IDC_ROW_HEIGHT}); break;
    case modeColumn: EnableOnly({IDC_KIND, IDC_TITLE, IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    case modeColumns: EnableOnly({IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    default: EnableOnly({IDC_ROW_HEIGHT, IDC_COL_WIDTH, IDC_ALIGNMENT}); break;
    }
    // The button is not among the controls EnableOnly handles. It is off while the language is
    // active, when the language font is in use.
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
        // Outside the single-column mode the list holds at most one entry, which carries no kind,
        // so m_nKind is simply 0 or -1.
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
        for (const CBomColumnKind& row : CBomColumnKinds::All()) {
            if (row.listTitleId == 0)
                continue;
            const int index = kinds->AddString(AfxLoadString(row.listTitleId));
            // The kind travels with its entry as item data; OnOK and OnKindChanged read it from
            // there, as the place alone does not tell the kind.
            kinds->SetItemData(index, static_cast<DWORD_PTR>(row.kind));
        }
        // Turns the caller's kind into a list place. Calling this a second time would take that
        // place for a kind.
        m_nKind = ListIndexOfKind(m_nKind);
        break;
    default:
        m_nKind = -1;
        break;
    }
}

void CBOMFormatDlg::EnableOnly(std::initializer_list<int> ids)
{
    // Every control in this list is set either way, so one not named in ids is switched off even
    // if it was on before.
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
    // Runs in both directions and for disabled controls too, so their fields are read back on OK
    // as well. An index of -1 stands for no selection.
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
    // The exchange has just stored the list place, so the kind is fetched from the item data:
    // place 2 becomes the kind kept with the third entry. Without a selection -1 stays.
    if (m_nMode == modeColumn && m_nKind >= 0)
        if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND)))
            m_nKind = static_cast<int>(kinds->GetItemData(m_nKind));
    // Ends the dialog directly, because another exchange would overwrite the kind with the list
    // place again.
    EndDialog(IDOK);
}

void CBOMFormatDlg::OnFont()
{
    LOGFONT chosen;
    // Works on a copy, so cancelling the font dialog leaves the caller's font and the colour as
    // they were.
    if (m_pLogFont)
        chosen = *m_pLogFont;
    CFontDialog dialog(&chosen, CF_SCREENFONTS | CF_EFFECTS, this);
    dialog.m_cf.color = m_clrText;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&chosen);
    // The caller's font changes here, not at this dialog's OK. Without a caller's font just the
    // colour and the flag are kept.
    if (m_pLogFont)
        *m_pLogFont = chosen;
    m_clrText = dialog.GetColor();
    m_bFontChosen = true;
}

void CBOMFormatDlg::OnKindChanged()
{
    // In the other modes the entries carry no kind to look up.
    if (m_nMode != modeColumn)
        return;
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    auto* alignments = static_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT));
    if (!kinds || kinds->GetCurSel() < 0)
        return;
    const int kind = static_cast<int>(kinds->GetItemData(kinds->GetCurSel()));
    // Choosing a kind replaces the title and the alignment shown, including a title typed by hand.
    // Only the controls change here; the fields follow when OnOK reads them.
    SetDlgItemText(IDC_TITLE, TitleOfKind(kind));
    if (alignments)
        alignments->SetCurSel(AlignmentOfKind(kind));
}

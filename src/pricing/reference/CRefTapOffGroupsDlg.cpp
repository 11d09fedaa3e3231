/*
 * Runs one dialog template in two shapes, picked by m_nMode. Modes 20 to 26 load tap-off units
 * into m_units; control then goes from InitCategory through ShowKind to ShowRows, which records in
 * m_shown which unit stands in which control row. TakeRows goes the other way, from the quantity
 * edits to m_units, and has to run before m_shown is refilled, or typed quantities are lost. Other
 * modes stack radios and an optional spacing or count as m_choice describes. OnOK writes the
 * result back to the model.
 */
#include "pricing/reference/CRefTapOffGroupsDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CRefFormModel.h"

#include <cwchar>

namespace {

// Pixels left below each control that Place stacks; multiples of it serve as margins.
constexpr int kGap = 4;

// "MSG" and a number from 30000 to 32999 stand for that message.
std::wstring ExpandMessage(const std::wstring& text)
{
    const std::size_t at = text.find(L"MSG");
    if (at == std::wstring::npos)
        return text;
    // The number ends at the first character that is not a digit, and whatever follows it is
    // dropped: "A MSG32007 B" becomes "A " plus message 32007.
    const long id = std::wcstol(text.c_str() + at + 3, nullptr, 10);
    // Without digits wcstol gives 0, which is out of range too, so only the text before "MSG" is
    // left.
    if (id < 30000 || id > 32999)
        return text.substr(0, at);
    return text.substr(0, at) + AfxLoadString(static_cast<UINT>(id));
}

} // namespace

// The position in this table is the control row number that m_shown and OnVariant use. The ids
// follow no regular step, so they cannot be computed from the row.
const std::array<CRefTapOffGroupsDlg::RowIds, CRefTapOffGroupsDlg::kRows>& CRefTapOffGroupsDlg::Rows()
{
    static const std::array<RowIds, kRows> rows = {{{1235, 1316, 1310, 1266, 1233, 1234},
                                                     {1232, 1317, 1311, 1267, 1230, 1231},
                                                     {1241, 1318, 1312, 1268, 1239, 1240},
                                                     {1247, 1319, 1313, 1269, 1245, 1246},
                                                     {1238, 1320, 1314, 1270, 1236, 1237},
                                                     {1244, 1321, 1315, 1271, 1242, 1243},
                                                     {1304, 1322, 1325, 1272, 1302, 1303},
                                                     {1307, 1323, 1326, 1273, 1305, 1306},
                                                     {1309, 1329, 1327, 1274, 1251, 1252},
                                                     {1331, 1330, 1328, 1277, 1248, 1249}}};
    return rows;
}

CRefTapOffGroupsDlg::CRefTapOffGroupsDlg(CRefFormModel& model, int mode, CWnd* parent)
    : CDialog(IDD, parent), m_model(model), m_nMode(mode)
{
    // Each handler captures its own id or row by value, because the loop variable is gone by the
    // time a click arrives.
    for (int id : kRadios)
        MapCommand(static_cast<UINT>(id), [this, id] { OnRadio(id); });
    for (int i = 0; i < kRows; ++i)
        MapCommand(static_cast<UINT>(Rows()[static_cast<std::size_t>(i)].variant), [this, i] { OnVariant(i); });
    MapControl(CBN_SELCHANGE, IDC_KIND, [this] { OnKindChange(); });
    MapControl(CBN_SELCHANGE, IDC_POLES, [this] { OnPolesChange(); });
    // The array starts out zeroed, and 0 would mean the first unit; -1 marks the rows as empty
    // until ShowRows fills them.
    m_shown.fill(-1);
}

void CRefTapOffGroupsDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CRefTapOffGroupsDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

// Moves a control to the given top, keeping its left edge and size, and returns the top for the
// next one: top 8 and height 20 give 32. A hidden control takes up the same room, while a missing
// one returns top unchanged and leaves no gap.
int CRefTapOffGroupsDlg::Place(int id, int top, bool show)
{
    CWnd* item = GetDlgItem(id);
    if (!item)
        return top;
    CRect rect;
    item->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates.
    ScreenToClient(&rect);
    item->MoveWindow(rect.left, top, rect.Width(), rect.Height());
    item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    return top + rect.Height() + kGap;
}

bool CRefTapOffGroupsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const RowIds& row : Rows())
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(row.spin))) {
            // The same limits as the check in TakeRows; a change to one needs the other.
            spin->SetRange(0, 9999);
            spin->SetBuddy(GetDlgItem(row.quantity));
        }
    const bool ok = m_nMode >= 20 && m_nMode <= 26 ? InitCategory() : InitChoices();
    if (!ok) {
        // Nothing to choose for this mode: the modal loop ends at once and the caller gets Cancel.
        EndDialog(IDCANCEL);
        return true;
    }
    ApplyLanguageFont(this);
    return true;
}

// --- modes 0 to 9 ----------------------------------------------------------------------------

bool CRefTapOffGroupsDlg::InitChoices()
{
    // A title of 0 means that the mode offers no choice at present, which OnInitDialog turns into
    // Cancel.
    m_choice = RefGroupChoices(m_nMode, m_model);
    if (m_choice.title == 0)
        return false;
    std::wstring title = AfxLoadString(m_choice.title);
    // The title text takes a number only when one is given; otherwise it is shown as loaded.
    if (m_choice.titleNumber > 0)
        title = qlm::FormatText(title, m_choice.titleNumber);
    SetWindowText(title);
    // The template also holds the controls of the category modes, so these are hidden before the
    // choice is laid out.
    for (const RowIds& row : Rows())
        for (int id : {row.rating, row.ip54, row.variant, row.type, row.quantity, row.spin})
            ShowItem(id, false);
    for (int id : {1059, 1166, 1151, 1150, 1152, 1276, 1215, 1335, 1646})
        ShowItem(id, false);
    int top = kGap * 2;
    for (int id : kRadios)
        ShowItem(id, false);
    for (const CRefChoiceRadio& radio : m_choice.radios) {
        // In mode 9 the option is itself a string id. In the other modes the caption comes from
        // the m_optionText callback, and stays empty if the owner has not set one.
        const std::wstring text = m_nMode == 9 ? AfxLoadString(static_cast<UINT>(radio.option))
                                               : (m_optionText ? m_optionText(m_nMode, radio.option, radio.flags)
                                                               : std::wstring());
        SetDlgItemText(radio.id, text);
        CheckDlgButton(radio.id, radio.on ? BST_CHECKED : BST_UNCHECKED);
        top = Place(radio.id, top);
    }
    // The clamp keeps the index within 0 to kMaxLines, both included, whatever the current line
    // is.
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    ShowItem(IDC_SPACING_TEXT, false);
    ShowItem(IDC_SPACING, false);
    ShowItem(IDC_SPACING_SPIN, false);
    ShowItem(IDC_COUNT_LIST, false);
    if (m_choice.spacing) {
        SetDlgItemText(IDC_SPACING, RefSpacingText(line.m_nSpacing, m_chDecimal));
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPACING_SPIN)))
            spin->SetRange(1, static_cast<int>(m_choice.spacingMax));
        // Label, spin and edit stand side by side, so all three start from the same top, the label
        // 2 pixels lower. Only the edit's result moves top on.
        Place(IDC_SPACING_TEXT, top + 2);
        // A read-only spacing loses its spin button and has its edit disabled, but the value stays
        // visible.
        Place(IDC_SPACING_SPIN, top, !m_choice.spacingReadOnly);
        top = Place(IDC_SPACING, top);
        EnableItem(IDC_SPACING, !m_choice.spacingReadOnly);
    }
    if (m_choice.countList) {
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COUNT_LIST));
        if (list) {
            list->ResetContent();
            list->AddString(L"2");
            list->AddString(L"4");
            // The selection is an index, not the count: 0 is "2" and 1 is "4". OnOK hands back the
            // same kind of index.
            list->SetCurSel(m_choice.countSelection);
        }
        // The count list borrows the spacing label and gives it its own text.
        SetDlgItemText(IDC_SPACING_TEXT, AfxLoadString(32047));
        Place(IDC_SPACING_TEXT, top + 2);
        top = Place(IDC_COUNT_LIST, top);
    }
    // OK and Cancel share one top, so they form a single row under the last control.
    const int buttons = Place(IDOK, top + kGap);
    Place(IDCANCEL, top + kGap);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // The height is what the controls need plus the frame, which is window height less client
    // height. With buttons at 200, a window of 300 and a client area of 270 it is 200 + 4 + 30 =
    // 234.
    SetWindowPos(nullptr, 0, 0, window.Width(), buttons + kGap + (window.Height() - client.Height()),
                 SWP_NOMOVE | SWP_NOZORDER);
    return true;
}

void CRefTapOffGroupsDlg::OnRadio(int id)
{
    // The marks are set by hand over all six ids, so exactly one radio is on after a click.
    for (int radio : kRadios)
        CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
    // In mode 4 a click also replaces the spacing, even one already typed: "2" for radio 1333 on a
    // JNA line, "3" in every other case.
    if (m_nMode == 4 && m_choice.spacing) {
        const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
        SetDlgItemText(IDC_SPACING, id == 1333 && line.m_nKind == kRefKindJNA ? L"2" : L"3");
    }
}

// --- modes 20 to 26: the tap-off categories ------------------------------------------------------

bool CRefTapOffGroupsDlg::InitCategory()
{
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    // Modes 20 to 26 become categories 1 to 7.
    const int c = m_nMode - 19;
    m_nUnitKind = line.m_nVariant == 3 ? kRefKindCable : line.m_nKind;
    m_bIP54 = line.m_nArrangement == 5 || line.m_nArrangement == 6;
    const int special = m_model.m_nSpecialMode;
    // The result packs two string ids, the title in the low 16 bits and an optional prefix in the
    // high 16. The call also sets m_nSubList, which the reading of the units and nearly all later
    // layout depend on, so it has to come first.
    const int pair = GetRefElementCaptionId(m_nUnitKind, c, 0, &m_nSubList, special);
    // Without rules or a title the category cannot be shown, and the dialog ends with Cancel.
    if (!m_rules || (pair & 0xFFFF) == 0)
        return false;
    m_units = ReadRefUnitRows(*m_rules, m_nUnitKind, c, m_nSubList, line.m_aSlots, special);
    for (CRefUnitRow& unit : m_units) {
        // Messages are expanded once, here, because the poles filter later compares these texts as
        // they are displayed.
        unit.m_strPoles = ExpandMessage(unit.m_strPoles);
        if (special == 2 && unit.m_strPoles == L"2 poles+PE")
            unit.m_strPoles = AfxLoadString(32007) + L"+PE";
        unit.m_strType1 = ExpandMessage(unit.m_strType1);
        unit.m_strType2 = ExpandMessage(unit.m_strType2);
        // In sub-list 5 a leading dash stands for message 32180: "-X" becomes that message
        // followed by "X".
        if (m_nSubList == 5 && !unit.m_strType1.empty() && unit.m_strType1[0] == L'-')
            unit.m_strType1 = AfxLoadString(32180) + unit.m_strType1.substr(1);
    }
    for (int id : kRadios)
        ShowItem(id, false);
    for (int id : {IDC_SPACING, IDC_SPACING_SPIN, IDC_SPACING_TEXT, IDC_COUNT_LIST, 1335, 1646})
        ShowItem(id, false);
    ShowItem(IDC_HINT, m_nSubList != 9);
    ShowItem(IDC_POLES, m_nSubList != 9);
    // The unit kinds.
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    if (kinds)
        kinds->ResetContent();
    ShowItem(IDC_KIND, false);
    const CRefConfig::OptionRow& r = m_model.m_config.Options(line.m_nKind);
    // Collects each unit kind once, in unit order; first remembers the kind to show if the combo
    // box stays empty.
    std::vector<int> listed;
    int first = -1;
    for (const CRefUnitRow& unit : m_units) {
        // Kind 63 matches whatever kind is selected, so it gets no entry of its own.
        if (unit.m_nKind == 63)
            continue;
        // A negative option 48 limits categories 2 and 3 to units of kind 1 when the kinds are
        // gathered.
        if (r[48] < 0 && (c == 2 || c == 3) && unit.m_nKind != 1)
            continue;
        // Kind 0 ahead of any listed kind means that the units are not divided by kind, so the
        // search ends with 0. Once a kind is listed, a later 0 is skipped by the range test below.
        if (unit.m_nKind == 0 && listed.empty()) {
            first = 0;
            break;
        }
        if (unit.m_nKind < 1 || unit.m_nKind > 9 ||
            std::find(listed.begin(), listed.end(), unit.m_nKind) != listed.end())
            continue;
        listed.push_back(unit.m_nKind);
        const int text = GetRefElementCaptionId(m_nUnitKind, c, unit.m_nKind, nullptr, special);
        // The combo box appears, in place of the hint, only once a kind has a caption to list.
        // Sub-list 3 never offers it, and sub-list 2 only for JNA.
        if (text != 0 && m_nSubList != 3 && (m_nSubList != 2 || m_nUnitKind == kRefKindJNA) && kinds) {
            ShowItem(IDC_KIND, true);
            ShowItem(IDC_HINT, false);
            const int index = kinds->AddString(AfxLoadString(static_cast<UINT>(text)));
            // The kind travels as item data, since kinds without a caption are left out and the
            // index therefore does not give the kind.
            kinds->SetItemData(index, static_cast<DWORD_PTR>(unit.m_nKind));
        }
        if (first < 0)
            first = unit.m_nKind;
    }
    if (kinds && kinds->GetCount() > 0) {
        kinds->SetCurSel(0);
        // The rows have to match the selected entry, which need not be the first kind found: that
        // one may lack a caption.
        first = static_cast<int>(kinds->GetItemData(0));
    }
    ShowKind(first < 0 ? 0 : first);
    const UINT low = static_cast<UINT>(pair & 0xFFFF);
    const UINT high = static_cast<UINT>((pair >> 16) & 0xFFFF);
    SetWindowText(high != 0 ? AfxLoadString(high) + L": " + AfxLoadString(low) : AfxLoadString(low));
    return true;
}

// Sets the column headings for the sub-list, refills the poles list for this kind and then the
// rows. It replaces m_shown through ShowRows, so typed quantities must already have been taken.
void CRefTapOffGroupsDlg::ShowKind(int kind)
{
    m_nKindShown = kind;
    UINT rating = 31091;
    UINT ip = 0;
    UINT type = 31094;
    switch (m_nSubList) {
    case 1: type = 31092; break;
    case 2: type = 31093; break;
    case 4: type = 32182; break;
    case 5: type = 32081, rating = 32080; break;
    case 6: type = 32245, rating = 32080; break;
    case 9: type = 32274, rating = 32273, ip = 32275; break;
    case 10: type = 32427, rating = 32426; break;
    default: break;
    }
    SetDlgItemText(1150, AfxLoadString(rating));
    SetDlgItemText(1152, ip != 0 ? AfxLoadString(ip) : std::wstring());
    SetDlgItemText(1276, AfxLoadString(type));
    auto* poles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_POLES));
    if (poles) {
        poles->ResetContent();
        for (const CRefUnitRow& unit : m_units)
            if ((unit.m_nKind == 63 || unit.m_nKind == kind) && unit.m_strPoles != L"?" &&
                poles->FindStringExact(-1, unit.m_strPoles) < 0)
                poles->AddString(unit.m_strPoles);
        poles->SetCurSel(poles->GetCount() > 0 ? 0 : -1);
    }
    ShowRows();
}

void CRefTapOffGroupsDlg::ShowRows()
{
    const auto* poles = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_POLES));
    // Without any poles entry every unit of the kind is listed.
    const std::wstring chosen = poles && poles->GetCurSel() >= 0 ? poles->GetLBText(poles->GetCurSel()) : std::wstring();
    m_shown.fill(-1);
    // Units beyond the limit get no row, but they stay in m_units and OnOK still writes them.
    const int limit = m_nSubList == 10 ? 4 : kRows;
    int next = 0;
    for (std::size_t u = 0; u < m_units.size() && next < limit; ++u) {
        CRefUnitRow& unit = m_units[u];
        if (unit.m_nKind != 63 && unit.m_nKind != m_nKindShown)
            continue;
        if (!chosen.empty() && unit.m_strPoles != L"?" && unit.m_strPoles != chosen)
            continue;
        const bool twoVariants = m_nSubList != 5 && m_nSubList != 6 && !unit.m_strIP1.empty() && !unit.m_strIP2.empty();
        // A unit without a quantity falls back to the line's protection: variant 1 if the line has
        // IP54 and the second text contains "54", else 0. A unit with a quantity keeps its chosen
        // variant.
        if (unit.m_nQuantity == 0)
            unit.m_nVariant = twoVariants && m_bIP54 && unit.m_strIP2.find(L"54") != std::wstring::npos ? 1 : 0;
        m_shown[static_cast<std::size_t>(next++)] = static_cast<int>(u);
    }
    for (int i = 0; i < kRows; ++i) {
        const RowIds& ids = Rows()[static_cast<std::size_t>(i)];
        const int u = m_shown[static_cast<std::size_t>(i)];
        const bool shown = u >= 0;
        for (int id : {ids.rating, ids.type, ids.quantity, ids.spin})
            ShowItem(id, shown);
        // Both protection controls are hidden first, so a row reused for another unit cannot keep
        // the wrong one.
        ShowItem(ids.variant, false);
        ShowItem(ids.ip54, false);
        if (!shown)
            continue;
        const CRefUnitRow& unit = m_units[static_cast<std::size_t>(u)];
        const bool noRating = m_nSubList == 5 || m_nSubList == 6;
        SetDlgItemText(ids.rating, noRating ? std::wstring() : unit.m_strRating + (m_nSubList == 9 ? L"" : L" A"));
        const bool twoVariants = !noRating && !unit.m_strIP1.empty() && !unit.m_strIP2.empty();
        // With two protections the check box carries the text of the current one; a single one is
        // plain text.
        if (twoVariants) {
            SetDlgItemText(ids.variant, unit.m_nVariant == 1 ? unit.m_strIP2 : unit.m_strIP1);
            CheckDlgButton(ids.variant, unit.m_nVariant == 1 ? BST_CHECKED : BST_UNCHECKED);
            ShowItem(ids.variant, true);
        } else if (!unit.m_strIP1.empty()) {
            SetDlgItemText(ids.ip54, unit.m_strIP1);
            ShowItem(ids.ip54, true);
        }
        // Sub-lists 5 and 6 show the second type. Elsewhere variant 1 shows it too, unless it is
        // empty, and then the first type stays.
        const std::wstring& type = noRating ? unit.m_strType2 : unit.m_nVariant == 1 && !unit.m_strType2.empty()
                                                                    ? unit.m_strType2
                                                                    : unit.m_strType1;
        SetDlgItemText(ids.type, type.empty() ? L" " : type);
        SetDlgItemInt(ids.quantity, static_cast<UINT>(unit.m_nQuantity));
    }
    ShowItem(1646, m_nSubList == 10);
}

bool CRefTapOffGroupsDlg::TakeRows()
{
    // Quantities go into a local array first, so one invalid entry leaves every unit as it was.
    std::array<int, kRows> quantities{};
    const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
        for (int i = 0; i < kRows; ++i)
            if (m_shown[static_cast<std::size_t>(i)] >= 0) {
                const int id = Rows()[static_cast<std::size_t>(i)].quantity;
                DDX_Text(dx, id, quantities[static_cast<std::size_t>(i)]);
                // The range check follows its own DDX_Text directly, because a failed check
                // returns the focus to the edit exchanged last.
                DDV_MinMaxInt(dx, quantities[static_cast<std::size_t>(i)], 0, 9999);
            }
    });
    if (!done)
        return false;
    for (int i = 0; i < kRows; ++i)
        if (const int u = m_shown[static_cast<std::size_t>(i)]; u >= 0)
            m_units[static_cast<std::size_t>(u)].m_nQuantity = quantities[static_cast<std::size_t>(i)];
    return true;
}

void CRefTapOffGroupsDlg::OnVariant(int row)
{
    const int u = m_shown[static_cast<std::size_t>(row)];
    if (u < 0)
        return;
    CRefUnitRow& unit = m_units[static_cast<std::size_t>(u)];
    // Takes the opposite of the mark found and then sets the mark itself: checked, which is
    // variant 1, becomes 0.
    unit.m_nVariant = IsDlgButtonChecked(Rows()[static_cast<std::size_t>(row)].variant) == BST_CHECKED ? 0 : 1;
    const RowIds& ids = Rows()[static_cast<std::size_t>(row)];
    CheckDlgButton(ids.variant, unit.m_nVariant == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Only this row's texts are refreshed. ShowRows would overwrite a quantity typed but not yet
    // taken, and would reset the variant of a unit whose stored quantity is 0.
    SetDlgItemText(ids.variant, unit.m_nVariant == 1 ? unit.m_strIP2 : unit.m_strIP1);
    const std::wstring& type = unit.m_nVariant == 1 && !unit.m_strType2.empty() ? unit.m_strType2 : unit.m_strType1;
    SetDlgItemText(ids.type, type.empty() ? L" " : type);
}

void CRefTapOffGroupsDlg::OnKindChange()
{
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    if (!kinds)
        return;
    // Must run while m_shown still names the units on screen. If an entry is invalid, the
    // selection returns to the kind whose rows are still displayed.
    if (!TakeRows()) {
        kinds->SetCurSel(m_nKindIndex);
        return;
    }
    m_nKindIndex = kinds->GetCurSel();
    ShowKind(static_cast<int>(kinds->GetItemData(m_nKindIndex)));
}

void CRefTapOffGroupsDlg::OnPolesChange()
{
    // The quantities are taken before the new filter reassigns the rows.
    if (TakeRows())
        ShowRows();
}

// --- OK ----------------------------------------------------------------------------------------

void CRefTapOffGroupsDlg::OnOK()
{
    if (m_nMode >= 20 && m_nMode <= 26) {
        if (!TakeRows())
            return;
        CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
        // Every unit is written, also those hidden by the filters or with quantity 0, so a
        // quantity set back to 0 replaces the old slot word.
        for (const CRefUnitRow& unit : m_units)
            line.m_aSlots[static_cast<std::size_t>(unit.m_nSlot)] = RefUnitSlotWord(unit, m_nSubList);
        EndDialog(IDOK);
        return;
    }
    // Stays without a value when the mode has no spacing, which is how ApplyRefGroupChoice can
    // tell.
    std::optional<int> spacing;
    if (m_choice.spacing) {
        spacing = RefSpacingCentimetres(GetDlgItemText(IDC_SPACING), m_chDecimal, m_choice.spacingMax);
        // An unusable spacing shows the permitted range and keeps the dialog open with the focus
        // in the edit; the model is not yet touched.
        if (!spacing) {
            theLanguageUi.MessageBox(AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_REAL_RANGE),
                                                      {L"0.5", qlm::FormatText(L"%.1f", m_choice.spacingMax)}),
                                     MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(IDC_SPACING))
                edit->SetFocus();
            return;
        }
    }
    // The choice is passed on as a position in kRadios, not as an id: 1336 gives 3, because 1335
    // is not a radio. With none checked it is 0.
    int h = 0;
    for (std::size_t i = 0; i < kRadios.size(); ++i)
        if (IsDlgButtonChecked(kRadios[i]) == BST_CHECKED) {
            h = static_cast<int>(i);
            break;
        }
    int countSelection = 0;
    if (const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_COUNT_LIST)))
        countSelection = list->GetCurSel();
    const bool changed = ApplyRefGroupChoice(m_nMode, h, m_model, spacing, countSelection, m_choice.countList);
    EndDialog(changed ? IDOK : IDCANCEL);
}

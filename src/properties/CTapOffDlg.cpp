/*
 * Lets the user pick a tap-off unit by narrowing the catalogue rows in steps: kind, variant,
 * protection with poles, then the unit buttons. Each step refills the next, FillVariants calling
 * FillIpPoles and that calling FillButtons, working from m_rows and the current selections.
 * m_nPreselected steers the first fill to the current unit and is dropped afterwards. OnOK copies
 * the chosen row to the shared last choice and its reference and mask to members; the configurator
 * button is the other way to end with a choice.
 */
#include "properties/CTapOffDlg.h"

#include "app/LanguageWindows.h"
#include "document/CDesignApp.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowStyles.h"
#include "properties/CMtpfConfigDlg.h"
#include "properties/CTapOffRowReader.h"
#include "properties/TapOffChoiceAccess.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT kIpGroupKind7 = 32437;
constexpr const wchar_t* kIpPolesSeparator = L"  |  ";

CComboBox* Combo(const CDialog& dialog, int id) { return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

} // namespace

CTapOffDlg::CTapOffDlg(CWnd* parent) : CDialog(IDD, parent)
{
    m_buttonRows.fill(-1);
    // Clears the shared reference, so that one left by an earlier dialog cannot pass for this
    // one's choice.
    TheLastTapOffChoice().m_strRef.clear();
    for (std::size_t i = 0; i < kKindButtons.size(); ++i)
        MapCommand(kKindButtons[i], [this, i] { OnKindClicked(static_cast<int>(i) + 1); });
    for (std::size_t i = 0; i < kUnitButtons.size(); ++i)
        MapCommand(kUnitButtons[i], [this, i] { OnUnitClicked(static_cast<int>(i)); });
    MapControl(CBN_SELCHANGE, IDC_VARIANTS, [this] { FillIpPoles(); });
    MapControl(CBN_SELCHANGE, IDC_IP_POLES, [this] { FillButtons(); });
    MapCommand(IDC_CONFIGURATOR, [this] { OnMtpfConfig(); });
}

// Fetches a language text once per id and caches it, even when empty. The lookup key is padded to
// five digits: 753 asks for "00753".
std::wstring CTapOffDlg::Text(int id)
{
    const auto found = m_texts.find(id);
    if (found != m_texts.end())
        return found->second;
    CDesignApp* app = CDesignApp::Get();
    std::wstring text = app ? app->GetLanguageText(qlm::FormatText(L"%05d", id)) : std::wstring();
    m_texts.emplace(id, text);
    return text;
}

// Clears the rows and preselection first, so a missing context or a failed load leaves an empty
// list rather than older rows. m_strCurrentRef must already be free of its leading question mark,
// as the reader is given it as it stands.
bool CTapOffDlg::LoadRows(const std::wstring& catalog)
{
    m_nRangeKind = CTapOffRowReader::RangeKindOf(catalog);
    m_nPreselected = -1;
    m_rows.clear();
    CDesignApp* app = CDesignApp::Get();
    qlm::CDbfContext* context = app ? app->GetDbfContext() : nullptr;
    if (!context)
        return false;
    CTapOffRowReader reader(catalog, m_strCurrentRef, [this](int id) { return Text(id); });
    // The catalogue folder's file, as the range tables are found.
    if (!reader.Load(*context, app->GetRangeTablePath(L"REF_COFF")))
        return false;
    m_nPreselected = reader.Preselected();
    m_rows = reader.TakeRows();
    return true;
}

// A reference beginning with ? asks for the unit to be accepted at once: the marker is removed,
// the lists are filled as usual and OnOK runs on the preselected button. The order of steps
// counts: texts before places, since an empty caption hides a kind, and places before the
// preselected kind, since PlaceKindButtons resets m_nSelectedKind.
bool CTapOffDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bEditing = !m_strCurrentRef.empty();
    const bool immediate = m_strCurrentRef.starts_with(L'?');
    if (immediate)
        m_strCurrentRef.erase(0, 1);
    // Kept because FillVariants replaces this text for one kind and later puts it back.
    m_strGroupText = GetDlgItemText(IDC_IP_GROUP);
    LoadRows(m_strCatalog);
    SetKindTexts();
    PlaceKindButtons();
    if (m_nPreselected >= 0)
        m_nSelectedKind = m_rows[static_cast<std::size_t>(m_nPreselected)].m_nKind;
    CheckOnly(kKindButtons.data(), kKindButtons.size(),
              m_nSelectedKind >= 1 && m_nSelectedKind <= 8 ? kKindButtons[static_cast<std::size_t>(m_nSelectedKind - 1)]
                                                           : 0);
    // The configured frames carry references of their own, which only some
    // ranges take.
    ShowItem(IDC_CONFIGURATOR, ElementPageTraitsOf(m_strCatalog).tapOffConfiguredFrames);
    FillVariants();
    if (immediate) {
        // Nothing else follows; without a checked unit the dialog stays open.
        OnOK();
        return !IsEnded();
    }
    // When editing, the unit is shown with its selection controls disabled and no OK; the caption
    // part after the line break, if there is one, becomes the title.
    if (m_bEditing) {
        const std::wstring caption = GetDlgItemText(IDC_EDIT_CAPTION);
        const std::size_t newline = caption.find(L'\n');
        SetWindowText(newline == std::wstring::npos ? caption : caption.substr(newline + 1));
        ShowItem(IDOK, false);
        ShowItem(IDC_RESPACE, false);
        SetDlgItemText(IDCANCEL, GetDlgItemText(IDC_EDIT_CLOSE));
    }
    // Later refills, after a click on another kind, must start from the defaults instead of the
    // old unit.
    m_nPreselected = -1;
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

// An empty caption means a kind is not offered. The first row of a kind fills its caption and,
// unless editing, enables the button; a kind without a text id stays empty, which KindOffered and
// PlaceKindButtons rely on.
void CTapOffDlg::SetKindTexts()
{
    for (const CTapOffRow& row : m_rows) {
        if (row.m_nKind < 1 || row.m_nKind > 8)
            continue;
        const int id = kKindButtons[static_cast<std::size_t>(row.m_nKind - 1)];
        if (!GetDlgItemText(id).empty())
            continue;
        const int textId = tapoff::KindTextId(m_nRangeKind, row.m_nKind);
        if (textId == 0)
            continue;
        SetDlgItemText(id, Text(textId));
        EnableItem(id, !m_bEditing);
    }
}

bool CTapOffDlg::KindOffered(int kind) const
{
    return !GetDlgItemText(kKindButtons[static_cast<std::size_t>(kind - 1)]).empty();
}

// Closes the gaps left by kinds that are not offered. All places are recorded before any button
// moves, then the offered kinds take them in order; with kinds 1, 2 and 5 on a JT range, kind 5
// takes the second place and kind 2 the third. The first one placed becomes the selected kind.
void CTapOffDlg::PlaceKindButtons()
{
    for (std::size_t i = 0; i < kKindButtons.size(); ++i) {
        CWnd* button = GetDlgItem(kKindButtons[i]);
        if (!button)
            continue;
        button->GetWindowRect(&m_kindPlaces[i]);
        ScreenToClient(&m_kindPlaces[i]);
    }
    for (std::size_t i = 0; i < kUnitButtons.size(); ++i)
        if (CWnd* button = GetDlgItem(kUnitButtons[i])) {
            button->GetWindowRect(&m_unitPlaces[i]);
            ScreenToClient(&m_unitPlaces[i]);
        }
    static constexpr int kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr int kOrderJT[] = {1, 5, 2, 3, 4, 6, 7, 8};
    const int* order = m_nRangeKind == CTapOffRowReader::rangeJT ? kOrderJT : kOrder;
    std::size_t place = 0;
    m_nSelectedKind = 0;
    for (int i = 0; i < 8; ++i) {
        const int kind = order[i];
        CWnd* button = GetDlgItem(kKindButtons[static_cast<std::size_t>(kind - 1)]);
        if (!button)
            continue;
        if (!KindOffered(kind)) {
            button->ShowWindow(SW_HIDE);
            continue;
        }
        CRect rect = m_kindPlaces[place++];
        if (m_nRangeKind == CTapOffRowReader::rangeOZ)
            rect.right += rect.right - rect.left;
        button->MoveWindow(rect);
        if (m_nSelectedKind == 0)
            m_nSelectedKind = kind;
    }
}

// Lists each variant of the selected kind once, with its number as item data. Rows marked
// kAnyVariant add no entry; FillButtons lets them match whichever variant is chosen.
void CTapOffDlg::FillVariants()
{
    CComboBox* list = Combo(*this, IDC_VARIANTS);
    if (!list)
        return;
    list->ResetContent();
    int selection = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const CTapOffRow& row = m_rows[i];
        if (row.m_nKind != m_nSelectedKind || row.m_nVariant == CTapOffRow::kAnyVariant)
            continue;
        int item = -1;
        for (int n = 0; n < list->GetCount(); ++n)
            if (static_cast<int>(list->GetItemData(n)) == row.m_nVariant)
                item = n;
        if (item < 0) {
            const int label = tapoff::VariantLabelId(row.m_nVariant, m_nSelectedKind, m_nRangeKind);
            const std::wstring text =
                label == tapoff::kEmptyLabel ? std::wstring() : label == tapoff::kUnknownLabel ? L"?" : Text(label);
            item = list->AddString(text);
            list->SetItemData(item, static_cast<DWORD_PTR>(row.m_nVariant));
        }
        // Tested for repeated variants too, since the preselected row may share an entry added by
        // an earlier row.
        if (static_cast<int>(i) == m_nPreselected)
            selection = item;
    }
    // A kind without listed variants gets one blank entry, read back as variant 0.
    if (list->GetCount() == 0)
        list->SetItemData(list->AddString(std::wstring()), 0);
    list->SetCurSel(selection < 0 ? 0 : selection);
    EnableItem(IDC_VARIANTS, list->GetCount() > 1 && !m_bEditing);
    const bool respacing = m_nRangeKind == CTapOffRowReader::rangeJS && m_nSelectedKind == 6;
    ShowItem(IDC_RESPACE_NOTE, respacing);
    ShowItem(IDC_RESPACE, respacing);
    const bool kind7 = m_nRangeKind == CTapOffRowReader::rangeJS && m_nSelectedKind == 7;
    SetDlgItemText(IDC_IP_GROUP, kind7 ? Text(kIpGroupKind7) : m_strGroupText);
    FillIpPoles();
}

// Lists the distinct protection and pole pairs of the chosen kind and variant. The selection goes
// to the preselected row's pair, else to the first entry with the run's own IP, else to the first
// entry.
void CTapOffDlg::FillIpPoles()
{
    CComboBox* variants = Combo(*this, IDC_VARIANTS);
    CComboBox* list = Combo(*this, IDC_IP_POLES);
    if (!variants || !list)
        return;
    const int chosen = variants->GetCurSel();
    m_nSelectedVariant = chosen < 0 ? 0 : static_cast<int>(variants->GetItemData(chosen));
    const std::wstring* ip = m_pRun ? m_pRun->GetProp(L"IP") : nullptr;
    const std::wstring defaultIp = L"IP" + (ip ? *ip : std::wstring());
    list->ResetContent();
    const auto itemText = [](const CTapOffRow& row) {
        return L" " + row.m_strIp + kIpPolesSeparator + row.m_strPoles;
    };
    for (const CTapOffRow& row : m_rows)
        if (row.m_nKind == m_nSelectedKind && row.m_nVariant == m_nSelectedVariant &&
            list->FindStringExact(-1, itemText(row)) < 0)
            list->AddString(itemText(row));
    int selection = -1;
    if (m_nPreselected >= 0)
        selection = list->FindStringExact(-1, itemText(m_rows[static_cast<std::size_t>(m_nPreselected)]));
    for (int n = 0; selection < 0 && n < list->GetCount(); ++n) {
        const std::wstring text = list->GetLBText(n);
        // The item " IP55  |  4" has its separator at 5, so four characters from index 1 give
        // IP55, without the leading space.
        if (text.substr(1, text.find(kIpPolesSeparator) - 1) == defaultIp)
            selection = n;
    }
    list->SetCurSel(selection < 0 ? 0 : selection);
    EnableItem(IDC_IP_POLES, list->GetCount() > 1 && !m_bEditing);
    FillButtons();
}

// Splits the chosen entry back into protection and poles and puts matching rows on the unit
// buttons. The parsing depends on the item format of FillIpPoles, the leading space and the
// separator, so both must change together. A row with poles of ? matches whatever poles are
// chosen.
void CTapOffDlg::FillButtons()
{
    CComboBox* list = Combo(*this, IDC_IP_POLES);
    const int chosen = list ? list->GetCurSel() : -1;
    const std::wstring text = chosen < 0 ? std::wstring() : list->GetLBText(chosen);
    const std::size_t separator = text.find(kIpPolesSeparator);
    const std::wstring ipText = text.empty() ? text : text.substr(1, separator == std::wstring::npos ? separator : separator - 1);
    const std::wstring polesText =
        separator == std::wstring::npos ? std::wstring() : text.substr(separator + std::wcslen(kIpPolesSeparator));
    std::vector<int> matching;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const CTapOffRow& row = m_rows[i];
        if (row.m_nKind == m_nSelectedKind &&
            (row.m_nVariant == m_nSelectedVariant || row.m_nVariant == CTapOffRow::kAnyVariant) &&
            row.m_strIp == ipText && (row.m_strPoles == polesText || row.m_strPoles == L"?"))
            matching.push_back(static_cast<int>(i));
    }
    m_buttonRows = tapoff::ButtonRows(m_rows, matching, m_nSelectedKind, m_nRangeKind);
    const std::wstring remembered =
        m_nPreselected >= 0 ? m_rows[static_cast<std::size_t>(m_nPreselected)].m_strRef : std::wstring();
    CRect rightEdge;
    if (CWnd* edge = GetDlgItem(IDC_EDIT_CAPTION)) {
        edge->GetWindowRect(&rightEdge);
        ScreenToClient(&rightEdge);
    }
    bool rememberedShown = false;
    for (std::size_t b = 0; b < kUnitButtons.size(); ++b) {
        CWnd* button = GetDlgItem(kUnitButtons[b]);
        if (!button)
            continue;
        const int index = m_buttonRows[b];
        if (index < 0) {
            // An unused button is also unticked, because OnOK takes the first ticked one.
            button->ShowWindow(SW_HIDE);
            CheckDlgButton(kUnitButtons[b], 0);
            continue;
        }
        const CTapOffRow& row = m_rows[static_cast<std::size_t>(index)];
        const int place = static_cast<int>(b);
        button->SetWindowText(tapoff::ButtonText(row, m_nRangeKind, m_nSelectedKind, place,
                                                 [this](int id) { return Text(id); }));
        // Only the first five buttons have their right edge reset: to that of the tenth button
        // when wide, else to that of the caption item.
        if (b < 5) {
            CRect rect = m_unitPlaces[b];
            rect.right = tapoff::WideButton(m_nRangeKind, m_nSelectedKind, place) ? m_unitPlaces[9].right
                                                                                   : rightEdge.right;
            button->MoveWindow(rect);
        }
        button->SetToolTipText(OnToolTipText(kUnitButtons[b]));
        button->ShowWindow(SW_SHOW);
        button->EnableWindow(!m_bEditing);
        const bool checked = !remembered.empty() && row.m_strRef == remembered;
        CheckDlgButton(kUnitButtons[b], checked ? 1 : 0);
        rememberedShown = rememberedShown || checked;
    }
    // Until a button is clicked, OK is available only if the remembered unit is among those shown.
    EnableItem(IDOK, rememberedShown);
    EnableItem(IDC_RESPACE, rememberedShown);
    CheckDlgButton(IDC_RESPACE, 0);
}

std::wstring CTapOffDlg::OnToolTipText(int buttonId) const
{
    const auto it = std::find(kUnitButtons.begin(), kUnitButtons.end(), buttonId);
    if (it == kUnitButtons.end())
        return {};
    const int index = m_buttonRows[static_cast<std::size_t>(it - kUnitButtons.begin())];
    if (index < 0)
        return {};
    return tapoff::ButtonTip(m_rows[static_cast<std::size_t>(index)], m_nRangeKind, m_nSelectedKind);
}

void CTapOffDlg::OnKindClicked(int kind)
{
    CheckOnly(kKindButtons.data(), kKindButtons.size(), kKindButtons[static_cast<std::size_t>(kind - 1)]);
    m_nSelectedKind = kind;
    FillVariants();
}

void CTapOffDlg::OnUnitClicked(int button)
{
    CheckOnly(kUnitButtons.data(), kUnitButtons.size(), kUnitButtons[static_cast<std::size_t>(button)]);
    EnableItem(IDOK, true);
    EnableItem(IDC_RESPACE, true);
}

// Leaves the dialog open when no unit is ticked. The row is copied first, because the kind mask is
// computed on the shared copy and then repeated in the members with the reference. A ticked
// respacing box changes only the result code.
void CTapOffDlg::OnOK()
{
    std::size_t button = 0;
    while (button < kUnitButtons.size() && !IsDlgButtonChecked(kUnitButtons[button]))
        ++button;
    if (button == kUnitButtons.size())
        return;
    const int index = m_buttonRows[button];
    if (index < 0) {
        CheckDlgButton(kUnitButtons[button], 0);
        return;
    }
    CTapOffRow& choice = TheLastTapOffChoice();
    choice = m_rows[static_cast<std::size_t>(index)];
    choice.m_nKindMask = tapoff::KindMask(choice, m_nRangeKind);
    m_strCurrentRef = choice.m_strRef;
    m_nKindMask = choice.m_nKindMask;
    EndDialog(IsDlgButtonChecked(IDC_RESPACE) ? kResultRespace : IDOK);
}

void CTapOffDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTapOffDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

void CTapOffDlg::CheckOnly(const int* ids, std::size_t count, int checked)
{
    for (std::size_t i = 0; i < count; ++i)
        CheckDlgButton(ids[i], ids[i] == checked ? 1 : 0);
}

// Hides this dialog while the configurator runs, and brings it back on cancel. When editing, the
// unit's MTPF text is the starting configuration, and a successful m_applyFrameToUnit ends with
// kResultUnitEdited. Otherwise, after the configurator's OK, the shared last choice supplies the
// reference and mask, and the dialog ends with OK.
void CTapOffDlg::OnMtpfConfig()
{
    ShowWindow(SW_HIDE);
    CMtpfConfigDlg configurator(this);
    CDev* unit = m_bEditing ? CDevSelection::Element() : nullptr;
    if (unit)
        if (const std::wstring* text = unit->GetProp(L"MTPF"))
            configurator.m_strStartConfig = *text;
    if (configurator.DoModal() != IDOK) {
        ShowWindow(SW_SHOW);
        return;
    }
    if (unit && m_applyFrameToUnit && m_applyFrameToUnit()) {
        EndDialog(kResultUnitEdited);
        return;
    }
    const CTapOffRow& choice = TheLastTapOffChoice();
    m_nKindMask = choice.m_nKindMask;
    m_strCurrentRef = choice.m_strRef;
    EndDialog(IDOK);
}

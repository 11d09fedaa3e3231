/*
 * Sets up the options panel and keeps its two editable views of each coefficient, multiplier and
 * percentage, in step. The constructor wires the controls to handlers; OnInitDialog then copies
 * the form's values into the panel's members, picks either coefficient rows or tariff records, and
 * writes the members to the controls. The row number is the shared key: it indexes both Rows() and
 * m_dCoef, and RowKind turns it into the product kind. Handlers here change the panel's own
 * members and controls, and m_bSyncing keeps one edit's update from setting off another.
 */
#include "pricing/reference/CRefOptionsPanel.h"

#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/linear/CLinearOptionsValues.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/RefProducts.h"

#include <algorithm>
#include <utility>

namespace {

const std::wstring kTitleIndent = L"       ";

using Numbers = CLinearOptionsValues;

// The row and whether the control is its coefficient edit; -1 for others.
int RowOfEdit(int id, bool& coefficient)
{
    // The flag is written on a match only, so callers must initialise it. For 1297 the result is
    // row 3 with the flag true, for 1315 row 3 with the flag false.
    const auto& rows = CRefOptionsPanel::Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].coefId == id || rows[r].percentId == id) {
            coefficient = rows[r].coefId == id;
            return static_cast<int>(r);
        }
    }
    return -1;
}

} // namespace

// The order is part of the contract: m_dCoef uses the same index, SetUpRows addresses JBB and JBA
// as rows 3 and 4, and the tariff records start at row 1. Moving an entry means changing those
// places too.
const std::array<CRefOptionsRow, CRefOptionsPanel::kRows>& CRefOptionsPanel::Rows()
{
    static const std::array<CRefOptionsRow, kRows> rows = {{
        {1221, 1310, 1352, 1318, 1343, kRefKindJSC, kRefKindJsc, 100},
        {1220, 1309, 1349, 1317, 1342, kRefKindJSA, kRefKindJsa, 100},
        {1222, 1311, 1348, 1316, 1341, kRefKindJNA, kRefKindJNA, 40},
        {1216, 1297, 1347, 1315, 1340, kRefKindJBB, kRefKindJBB, 25},
        {1215, 1296, 1346, 1314, 1339, kRefKindJBA, kRefKindJBA, 25},
        {1214, 1295, 1345, 1313, 1338, kRefKindJDP, kRefKindJDP, 20},
        {1219, 1298, 1353, 1319, 1344, kRefKindJBX, kRefKindJBX, 25},
    }};
    return rows;
}

CRefOptionsPanel::CRefOptionsPanel() : CDialog(IDD)
{
    MapControl(CBN_SELCHANGE, IDC_PRICE_LIST, [this] { OnSelchangePriceList(); });
    // Each lambda captures the id by value, because the loop variable is gone by the time an edit
    // changes.
    for (const CRefOptionsRow& row : Rows())
        for (int id : {row.coefId, row.percentId})
            MapControl(EN_CHANGE, static_cast<UINT>(id), [this, id] { SyncCoefficient(id); });
    MapCommand(IDC_IMPORT, [this] { OnImport(); });
    MapCommand(IDC_APPLY, [this] { OnApplyPanel(); });
    MapCommand(IDC_CANCEL, [this] { OnCancelPanel(); });
    MapCommand(IDC_DEFAULTS, [this] { OnSaveDefaults(); });
}

// Only the JSA and JSC rows vary; their kinds are chosen in OnInitDialog, so calls made before
// that see the member defaults.
int CRefOptionsPanel::RowKind(int row) const
{
    const CRefOptionsRow& r = Rows()[static_cast<std::size_t>(row)];
    if (r.kind == kRefKindJSA)
        return m_nKindJSA;
    if (r.kind == kRefKindJSC)
        return m_nKindJSC;
    return r.kind;
}

// The APOD kinds have fixed keys of their own, so saving in one mode leaves the other mode's
// coefficients alone.
std::wstring CRefOptionsPanel::RowKey(int row) const
{
    const int kind = RowKind(row);
    if (kind == kRefKindJsa)
        return L"JSA-APOD";
    if (kind == kRefKindJsc)
        return L"JSC-APOD";
    // The key the form reads its coefficient from.
    return RefProductCode(kind, m_pForm ? m_pForm->Model().m_nSpecialMode : 0);
}

void CRefOptionsPanel::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The threshold is inclusive: the JNA row needs 40, so a largest rating of 40 shows it and 39
// hides it. Without a form all rows count as shown.
bool CRefOptionsPanel::IsRowShown(int row) const
{
    const CRefOptionsRow& r = Rows()[static_cast<std::size_t>(row)];
    return !m_pForm || m_pForm->Model().m_config.MaxRating(RowKind(row)) >= r.threshold;
}

bool CRefOptionsPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(IDC_PRICE_TITLE, &m_priceTitle);
    SubclassDlgItem(IDC_SHOW_TITLE, &m_showTitle);
    const CRefFormModel* model = m_pForm ? &m_pForm->Model() : nullptr;
    if (model)
        m_chDecimal = model->m_chDecimal;
    m_bSyncing = false;
    CQuillmarApp* app = CQuillmarApp::Get();
    m_bApod = app && app->GetSettingInt(L"Design", L"APOD", 0) != 0;
    // These must be set before the rows are set up and the coefficients loaded, since both go
    // through RowKind.
    m_nKindJSA = m_bApod ? kRefKindJsa : kRefKindJSA;
    m_nKindJSC = m_bApod ? kRefKindJsc : kRefKindJSC;
    PlaceButtons();
    // This call also settles m_bTariffMode, which the data exchange below depends on. False means
    // the setting is off or the records could not be read, and the coefficient rows are used
    // instead.
    if (!ShowTariffRecords(-1))
        SetUpRows();
    if (CWnd* title = GetDlgItem(IDC_PRICE_TITLE))
        title->SetWindowText(kTitleIndent + title->GetWindowText());
    if (model) {
        m_nPriceList = model->m_params.PriceList();
        m_nLabourRate = model->m_params.m_nCompMO;
    }
    // Comes after m_nPriceList is loaded, because the fill selects that list and shows its
    // currency.
    FillPriceLists();
    // The labour edit is only hidden; DoDataExchange still fills and reads it, so the rate is
    // carried through unchanged.
    if (app && app->GetSetting(L"Comp", L"Disabled", L"0") == L"1") {
        ShowItem(IDC_LABOUR_LABEL, false);
        ShowItem(IDC_LABOUR, false);
    }
    for (int r = 0; r < kRows; ++r)
        m_dCoef[static_cast<std::size_t>(r)] = model ? model->m_params.KindCoef(RowKind(r)) : 1.0;
    if (CWnd* title = GetDlgItem(IDC_SHOW_TITLE))
        title->SetWindowText(kTitleIndent + title->GetWindowText());
    CheckDlgButton(IDC_GROUP_REFS, model && model->m_nRefGrp != 0 ? BST_CHECKED : BST_UNCHECKED);
    const int refs = model ? model->m_params.m_nRefs : 0;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_REFS))) {
        list->ResetContent();
        list->AddString(AfxLoadString(32071));
        list->AddString(AfxLoadString(32072));
        // Value 1 selects entry 1 and value 2 entry 0; RefsValue does the reverse mapping.
        list->SetCurSel(refs % 2);
    }
    // With other values the list is hidden, and OK and the defaults button then leave the setting
    // as it was.
    m_bRefsShown = refs == 1 || refs == 2;
    ShowItem(IDC_REFS, m_bRefsShown);
    ShowItem(IDC_REFS_LABEL, m_bRefsShown);
    UpdateData(false);
    // The conversion writes with m_bSyncing raised, which silences the edit's change handler, so
    // the percentage has to be filled by an explicit call.
    if (!m_bTariffMode) {
        for (const CRefOptionsRow& row : Rows()) {
            std::wstring ignored;
            ConvertDecimal(row.coefId, ignored, 2);
            SyncCoefficient(row.coefId);
        }
    }
    ApplyLanguageFont(this);
    return true;
}

void CRefOptionsPanel::DoDataExchange(CDataExchange* dx)
{
    // In tariff mode the same edits show article records, so exchanging them would overwrite the
    // real coefficients.
    if (!m_bTariffMode) {
        for (std::size_t r = 0; r < Rows().size(); ++r) {
            DDX_Text(dx, Rows()[r].coefId, m_dCoef[r]);
            DDV_MinMaxDouble(dx, m_dCoef[r], 0.0, 2.0);
        }
    }
    DDX_Text(dx, IDC_LABOUR, m_nLabourRate);
}

void CRefOptionsPanel::PlaceButtons()
{
    // Cancel and OK stand where the form's two buttons stand, the defaults
    // button as far left of Cancel as OK stands right of it, twice over.
    CWnd* results = m_pForm ? m_pForm->GetDlgItem(CRefDlg::IDC_RESULTS) : nullptr;
    CWnd* left = m_pForm ? m_pForm->GetDlgItem(CRefDlg::IDC_PREVIOUS) : nullptr;
    CWnd* right = m_pForm ? m_pForm->GetDlgItem(CRefDlg::IDC_NEXT) : nullptr;
    // Without all three reference controls the buttons keep the positions of the dialog template.
    if (!results || !left || !right)
        return;
    CRect area;
    CRect cancel;
    CRect ok;
    results->GetWindowRect(&area);
    left->GetWindowRect(&cancel);
    right->GetWindowRect(&ok);
    // Turns screen positions into offsets from the results area, which the panel covers. With that
    // area at (100, 200), a button at (150, 600) lands at (50, 400).
    cancel.OffsetRect(-area.left, -area.top);
    ok.OffsetRect(-area.left, -area.top);
    if (CWnd* button = GetDlgItem(IDC_CANCEL))
        button->MoveWindow(cancel);
    if (CWnd* button = GetDlgItem(IDC_APPLY))
        button->MoveWindow(ok);
    if (CWnd* button = GetDlgItem(IDC_DEFAULTS)) {
        // Its own width: its text is longer than the form's buttons'.
        CRect own;
        button->GetWindowRect(&own);
        CRect defaults = cancel;
        // With Cancel at 300 and OK at 400 the shift is -200, which puts the button at 100.
        defaults.OffsetRect(-2 * (ok.left - cancel.left), 0);
        defaults.right = defaults.left + std::max(cancel.Width(), own.Width());
        // With Cancel at 150 and OK at 250 the left edge would be -50; the whole button moves
        // right to 0 and keeps its width.
        if (defaults.left < 0)
            defaults.OffsetRect(-defaults.left, 0);
        button->MoveWindow(defaults);
    }
}

void CRefOptionsPanel::SetUpRows()
{
    const int special = m_pForm ? m_pForm->Model().m_nSpecialMode : 0;
    for (int r = 0; r < kRows; ++r) {
        const CRefOptionsRow& row = Rows()[static_cast<std::size_t>(r)];
        SetDlgItemText(row.codeId, RefProductCode(row.kind, special));
        const bool shown = IsRowShown(r);
        for (int id : {row.codeId, row.coefId, row.captionId, row.percentId, row.signId})
            ShowItem(id, shown);
    }
    // The swap is made only for a row that is shown; otherwise a special name would stand alone
    // beside hidden edits.
    if (special == 2) {
        // The JBB and JBA rows show their special names in place of the code.
        const CRefOptionsRow& jbb = Rows()[3];
        const CRefOptionsRow& jba = Rows()[4];
        if (IsRowShown(3)) {
            ShowItem(jbb.codeId, false);
            ShowItem(IDC_JBB_SPECIAL, true);
        }
        if (IsRowShown(4)) {
            ShowItem(jba.codeId, false);
            ShowItem(IDC_JBA_SPECIAL, true);
        }
    }
}

// When the separator is already '.', every mode returns at once and saved stays untouched, so a
// mode 1 and mode 0 pair is still balanced. With ',', mode 1 saves "0,85" and leaves "0.85" in the
// edit.
void CRefOptionsPanel::ConvertDecimal(int control, std::wstring& saved, int mode)
{
    if (m_chDecimal == L'.')
        return;
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(control));
    if (mode == 0) {
        int start = 0;
        int end = 0;
        // Replacing the text would lose the caret, so the selection is taken before and put back
        // after. This mode does not raise m_bSyncing itself; the caller has to.
        if (edit)
            edit->GetSel(start, end);
        SetDlgItemText(control, saved);
        if (edit)
            edit->SetSel(start, end);
        return;
    }
    std::wstring text = GetDlgItemText(control);
    if (mode == 1) {
        saved = text;
        std::replace(text.begin(), text.end(), m_chDecimal, L'.');
    } else {
        std::replace(text.begin(), text.end(), L'.', m_chDecimal);
    }
    // The earlier value is restored rather than false, so a caller that already holds the guard
    // keeps it.
    const bool syncing = std::exchange(m_bSyncing, true);
    SetDlgItemText(control, text);
    m_bSyncing = syncing;
}

// Writing the partner can raise its own change notification, which would come back here and
// rewrite the text being typed; m_bSyncing stops that. An emptied edit empties its partner.
void CRefOptionsPanel::SyncCoefficient(int control)
{
    bool coefficient = false;
    const int row = RowOfEdit(control, coefficient);
    if (row < 0 || m_bSyncing)
        return;
    m_bSyncing = true;
    const CRefOptionsRow& r = Rows()[static_cast<std::size_t>(row)];
    const std::wstring typed = GetDlgItemText(control);
    const int partner = coefficient ? r.percentId : r.coefId;
    SetDlgItemText(partner, typed.empty() ? std::wstring() : Numbers::PartnerText(typed, coefficient, m_chDecimal));
    m_bSyncing = false;
}

void CRefOptionsPanel::FillPriceLists()
{
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRICE_LIST))) {
        list->ResetContent();
        int selected = -1;
        for (int i = 0; i < 15; ++i) {
            const std::wstring name = PriceListName(i, false);
            // The first four lists are entered even without a name, later ones only when named.
            // Entry position and list number can therefore differ, which is why the number is kept
            // as item data.
            if (name.empty() && i > 3)
                continue;
            const int index = list->AddString(name);
            list->SetItemData(index, static_cast<DWORD_PTR>(i));
            if (i == m_nPriceList)
                selected = index;
        }
        // Stays -1, meaning no selection, when the current list was skipped.
        list->SetCurSel(selected);
    }
    SetDlgItemText(IDC_CURRENCY, PriceListName(m_nPriceList, true));
}

std::wstring CRefOptionsPanel::PriceListName(int index, bool alternative)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    // Panel lists count from 0 and catalogues from 1, so list 0 asks for catalogue 1.
    return app ? app->GetCatalogueName(index + 1, alternative) : std::wstring();
}

void CRefOptionsPanel::OnSelchangePriceList()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRICE_LIST));
    if (!list || list->GetCurSel() < 0)
        return;
    // Only the panel's copy changes here; the form gets the choice on OK. The range matches the 15
    // lists that FillPriceLists goes through.
    m_nPriceList = std::clamp(static_cast<int>(list->GetItemData(list->GetCurSel())), 0, 14);
    SetDlgItemText(IDC_CURRENCY, PriceListName(m_nPriceList, true));
}

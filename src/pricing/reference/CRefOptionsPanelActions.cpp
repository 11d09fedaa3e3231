// The buttons of the reference options panel (OK, Cancel, defaults,
// import) and its tariff-coefficient rows.

#include "services/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "services/DbfOpen.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CScrollBar.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/linear/CLinearOptionsValues.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefOptionsPanel.h"
#include "pricing/shared/CArticleImport.h"
#include "pricing/shared/ImportArticleTable.h"
#include "pricing/shared/PricingRecords.h"

#include <algorithm>
#include <utility>

namespace {

constexpr UINT IDS_ASK_DEFAULTS = 31105;
constexpr UINT IDS_TARIFF_TITLE = 31062;

} // namespace

// Brings the controls into the members and returns whether the exchange succeeded. The typed texts
// are put back on failure too, so the user can correct what was entered.
bool CRefOptionsPanel::ReadControls()
{
    // The edits are read with '.' and get back what was typed.
    std::array<std::wstring, kRows> typed;
    if (!m_bTariffMode)
        for (std::size_t r = 0; r < Rows().size(); ++r)
            ConvertDecimal(Rows()[r].coefId, typed[r], 1);
    const bool read = UpdateData(true);
    if (!m_bTariffMode) {
        // Mode 0 writes without a guard of its own, so it is held here; otherwise restoring each
        // coefficient would recompute its percentage.
        const bool syncing = std::exchange(m_bSyncing, true);
        for (std::size_t r = 0; r < Rows().size(); ++r)
            ConvertDecimal(Rows()[r].coefId, typed[r], 0);
        m_bSyncing = syncing;
    }
    return read;
}

bool CRefOptionsPanel::RefsShown() const
{
    return m_bRefsShown;
}

int CRefOptionsPanel::RefsValue() const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_REFS));
    const int selected = list ? list->GetCurSel() : 0;
    // Entry 1 means 1; entry 0, no selection or a missing list gives 2.
    return selected <= 0 ? 2 : selected;
}

// A failed read keeps the panel open with the form's model untouched. Otherwise each differing
// value is copied, and changed collects whether the form must recompute.
void CRefOptionsPanel::OnApplyPanel()
{
    if (!ReadControls())
        return;
    bool changed = false;
    if (m_pForm) {
        CRefFormModel& model = m_pForm->Model();
        CRefParams& params = model.m_params;
        if (m_nPriceList != params.m_nPriceList) {
            params.m_nPriceList = m_nPriceList;
            // The application's current catalogue has to follow the model's list; it counts from
            // 1, hence the added one.
            if (CQuillmarApp* app = CQuillmarApp::Get())
                app->SetCurrentCatalogue(m_nPriceList + 1);
            changed = true;
        }
        if (m_nLabourRate != params.m_nCompMO) {
            params.m_nCompMO = m_nLabourRate;
            changed = true;
        }
        if (!m_bTariffMode) {
            for (int r = 0; r < kRows; ++r) {
                // The slot comes from RowKind, so in APOD mode the JSA and JSC rows write to the
                // APOD kinds and leave the standard ones alone.
                double& coef = params.m_dKindCoef[static_cast<std::size_t>(RowKind(r))][0];
                if (coef != m_dCoef[static_cast<std::size_t>(r)]) {
                    coef = m_dCoef[static_cast<std::size_t>(r)];
                    changed = true;
                }
            }
        }
        // Stored without setting changed, so a new grouping alone asks for no recompute.
        model.m_nRefGrp = IsDlgButtonChecked(IDC_GROUP_REFS) == BST_CHECKED ? 1 : 0;
        // A hidden list must not be applied: RefsValue would turn a model value of 0 into 2.
        if (RefsShown() && RefsValue() != params.m_nRefs) {
            params.m_nRefs = RefsValue();
            changed = true;
        }
    }
    Close(changed || m_bImported);
}

void CRefOptionsPanel::OnCancelPanel()
{
    // An import has already replaced article data and is not undone by Cancel, so the form must
    // still recompute after one.
    Close(m_bImported);
}

void CRefOptionsPanel::Close(bool recompute)
{
    // The pointer is taken first so that nothing after DestroyWindow reads a member. Callers
    // should likewise do nothing with the panel once Close returns.
    CRefDlg* form = m_pForm;
    DestroyWindow();
    if (form)
        form->ShowEditPanel(false, recompute ? 1 : 0);
}

// Stores what the controls show without passing it to the form's model, and leaves the panel open.
// The values are read before the question, so invalid input never reaches the settings.
void CRefOptionsPanel::OnSaveDefaults()
{
    if (!ReadControls())
        return;
    if (theLanguageUi.MessageBoxId(IDS_ASK_DEFAULTS, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return;
    app->WriteSetting(L"Comp", L"MO", std::to_wstring(m_nLabourRate));
    // In tariff mode the rows hold article records, so the stored coefficients are left as they
    // are.
    if (!m_bTariffMode)
        for (int r : {6, 5, 4, 3, 2, 1, 0})
            app->WriteSetting(L"Ref", RowKey(r), qlm::FormatText(L"%f", m_dCoef[static_cast<std::size_t>(r)]));
    app->WriteSetting(L"Ref", L"RefGrp", IsDlgButtonChecked(IDC_GROUP_REFS) == BST_CHECKED ? L"1" : L"0");
    if (RefsShown())
        app->WriteSetting(L"Ref", L"Refs", std::to_wstring(RefsValue()));
}

void CRefOptionsPanel::OnImport()
{
    // The mode comes from the form's model, so a choice in the references list that has not been
    // applied has no effect on the import.
    const int mode = m_pForm ? m_pForm->Model().m_params.m_nRefs : 0;
    if (!ImportArticleTable(m_nPriceList, mode))
        return;
    // Set on success and not cleared by a later failed import; both OK and Cancel turn it into a
    // recompute. The lists are then refilled so that their names are read again.
    m_bImported = true;
    FillPriceLists();
}

bool CRefOptionsPanel::ImportArticleTable(int list, int mode)
{
    // The leading :: is essential: without it the name would find this member and recurse without
    // end.
    return ::ImportArticleTable(list, mode);
}

// --- the tariff-coefficient rows ----------------------------------------------------------

std::optional<std::vector<CRefTariffRecord>> CRefOptionsPanel::ReadTariffRecords()
{
    // No value means the table could not be opened, and the panel falls back to coefficient rows.
    // An empty vector is a valid result that keeps tariff mode with placeholder rows.
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return std::nullopt;
    qlm::CDbfTable* table = OpenTableChecked(app->m_code4, qlm::JoinPath(app->m_strPartnumDir, L"ARTICLE.DBU"));
    if (!table)
        return std::nullopt;
    // Picks the designation column by language: a language number of 2 reads DESIGN_2.
    const std::string design =
        "DESIGN_" + std::to_string(CArticleImport::DesignLanguage(app->GetSetting(L"Database", L"LANG_DESIGN", L"1")));
    std::vector<CRefTariffRecord> records;
    ForEachPricingRecord(*table, [&] {
        const std::wstring local = ReadPricingField(*table, "LOCAL");
        if (local == L"3" || local == L"8")
            records.push_back({ReadPricingField(*table, "REFERENCE"), ReadPricingField(*table, design.c_str()),
                               ReadPricingField(*table, "PRIX_1")});
    });
    app->m_code4.Close(table);
    return records;
}

bool CRefOptionsPanel::ShowTariffRecords(int first)
{
    // Cleared first and set again only at the end, so every early return leaves the panel in
    // coefficient mode.
    m_bTariffMode = false;
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || app->GetSettingInt(L"Database", L"UseTC", 0) == 0)
        return false;
    // One-time setup, reached with -1 from OnInitDialog. It must not run on scrolling, because it
    // doubles the title's width each time.
    if (first < 0) {
        std::optional<std::vector<CRefTariffRecord>> records = ReadTariffRecords();
        if (!records)
            return false;
        m_tariffRecords = std::move(*records);
        // There are six tariff rows for seven table rows, so the JSC row is hidden and record slot
        // r uses table row r + 1.
        const CRefOptionsRow& jsc = Rows()[0];
        for (int id : {jsc.codeId, jsc.coefId, jsc.captionId, jsc.percentId, jsc.signId, IDC_JBB_SPECIAL, IDC_JBA_SPECIAL})
            ShowItem(id, false);
        if (CWnd* title = GetDlgItem(IDC_ROWS_TITLE)) {
            CRect rect;
            title->GetWindowRect(&rect);
            // GetWindowRect gives screen coordinates, while MoveWindow on a child expects the
            // panel's client coordinates.
            ScreenToClient(&rect);
            title->MoveWindow(rect.left, rect.top, rect.Width() * 2, rect.Height());
            title->SetWindowText(AfxLoadString(IDS_TARIFF_TITLE));
        }
        for (std::size_t r = 0; r < kTariffRows; ++r) {
            const CRefOptionsRow& row = Rows()[r + 1];
            // The dash and empty texts remain in rows for which there is no record.
            SetDlgItemText(kTariffDesignations[r], L"-");
            ShowItem(kTariffDesignations[r], true);
            SetDlgItemText(row.codeId, L"");
            SetDlgItemText(row.coefId, L"");
            for (int id : {row.coefId, row.percentId})
                if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
                    edit->SetReadOnly(true);
        }
        const int count = static_cast<int>(m_tariffRecords.size());
        if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_TARIFF_SCROLL))) {
            // The position is the first visible record. Ten records give the range 0 to 4, and
            // position 4 shows records 4 to 9; six or fewer leave nothing to scroll.
            bar->SetScrollRange(0, std::max(0, count - kTariffRows));
            bar->SetScrollPos(0);
            bar->EnableWindow(count > kTariffRows);
            bar->ShowWindow(SW_SHOW);
        }
        first = 0;
    }
    for (std::size_t r = 0; r < kTariffRows; ++r) {
        const std::size_t index = static_cast<std::size_t>(first) + r;
        // Reached only with fewer than six records, where the placeholders from the setup still
        // stand. Scrolled positions always fill all six rows, so no old record is left behind.
        if (index >= m_tariffRecords.size())
            break;
        const CRefTariffRecord& record = m_tariffRecords[index];
        const CRefOptionsRow& row = Rows()[r + 1];
        SetDlgItemText(kTariffDesignations[r], record.designation);
        SetDlgItemText(row.codeId, record.reference);
        const std::optional<double> coef = CLinearOptionsValues::TariffCoefficient(record.price);
        // A price that yields no coefficient blanks the edit, and the sync then blanks its
        // percentage.
        SetDlgItemText(row.coefId, coef ? CLinearOptionsValues::NumberText(*coef, m_chDecimal) : std::wstring());
        SyncCoefficient(row.coefId);
    }
    m_bTariffMode = true;
    return true;
}

void CRefOptionsPanel::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (!bar || bar->GetDlgCtrlID() != IDC_TARIFF_SCROLL || !m_bTariffMode)
        return;
    int low = 0;
    int high = 0;
    bar->GetScrollRange(&low, &high);
    const int now = bar->GetScrollPos();
    int next = now;
    switch (code) {
    case SB_LINEUP: next = now - 1; break;
    case SB_LINEDOWN: next = now + 1; break;
    case SB_PAGEUP: next = now - kTariffRows; break;
    case SB_PAGEDOWN: next = now + kTariffRows; break;
    case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
    // Other codes, such as thumb tracking, are ignored, so the rows move once the thumb is
    // released.
    default: return;
    }
    // Keeps the last page full: with ten records, a page down from 2 asks for 8 and stops at 4.
    next = std::clamp(next, low, high);
    if (next == now)
        return;
    bar->SetScrollPos(next);
    ShowTariffRecords(next);
}

/*
 * Lets the user edit the coefficients, price list and shown families of the linear form, working
 * on a copy of the values until Apply writes them to the form's model. Each coefficient edit is
 * paired with a percentage edit, and a change in one rewrites the other under the guard
 * m_bSyncing. Apply and the storing of defaults both go through TakeData, which checks the edits
 * first. In tariff mode the range rows become a read-only, scrolling view of records from the
 * article table. Closing destroys the window and tells the form whether anything changed.
 */
#include "pricing/linear/CLinearOptionsPanel.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "services/DbfOpen.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/linear/CLinearDlg.h"
#include "pricing/shared/ImportArticleTable.h"
#include "pricing/shared/PricingRecords.h"

#include <algorithm>

namespace {

// The number of records visible at once, and also the step of a page scroll.
constexpr int kTariffRows = 6;
const std::wstring kTitleIndent = L"    ";

using Opts = CLinearOptionsValues;

// The coefficient edits of the range rows, then their percentage partners.
int PartnerOf(int id)
{
    // Works in both directions, from coefficient to percentage and back. 0 means the control has
    // no partner, and OnPairChanged then does nothing.
    if (id == CLinearOptionsPanel::IDC_COEF)
        return CLinearOptionsPanel::IDC_PERCENT;
    if (id == CLinearOptionsPanel::IDC_PERCENT)
        return CLinearOptionsPanel::IDC_COEF;
    for (const CLinearOptionsRangeRow& row : Opts::RangeRows()) {
        if (row.coefId == id)
            return row.percentId;
        if (row.percentId == id)
            return row.coefId;
    }
    return 0;
}

// Tells PartnerText which way to convert: true when the changed text is a coefficient, false when
// it is a percentage.
bool IsCoefficientEdit(int id)
{
    if (id == CLinearOptionsPanel::IDC_COEF)
        return true;
    return std::any_of(Opts::RangeRows().begin(), Opts::RangeRows().end(),
                       [id](const CLinearOptionsRangeRow& row) { return row.coefId == id; });
}

} // namespace

CLinearOptionsPanel::CLinearOptionsPanel() : CDialog(IDD)
{
    MapControl(CBN_SELCHANGE, IDC_PRICE_LIST, [this] { OnPriceListChanged(); });
    // Both halves of each pair report their changes to one handler. The id is captured by value,
    // because the loop variable is gone by the time a handler runs.
    std::vector<int> pairs = {IDC_COEF, IDC_PERCENT};
    for (const CLinearOptionsRangeRow& row : Opts::RangeRows()) {
        pairs.push_back(row.coefId);
        pairs.push_back(row.percentId);
    }
    for (int id : pairs)
        MapControl(EN_CHANGE, static_cast<UINT>(id), [this, id] { OnPairChanged(id); });
    MapCommand(IDC_CLOSE, [this] { OnClose(); });
    MapCommand(IDC_APPLY, [this] { OnApply(); });
    MapCommand(IDC_STORE, [this] { OnStoreDefaults(); });
    MapCommand(IDC_IMPORT, [this] { OnImport(); });
}

void CLinearOptionsPanel::ShowItem(int id, bool show)
{
    // A control that the dialog does not have is passed over, so callers need not check.
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

std::wstring CLinearOptionsPanel::ReadText(int id) const
{
    return GetDlgItemText(id);
}

bool CLinearOptionsPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(1305, &m_pricesTitle);
    SubclassDlgItem(1304, &m_familiesTitle);
    // Read before any number is shown: InitTariffRows below already formats coefficients with it.
    if (m_pForm)
        m_chDecimal = m_pForm->DecimalSeparator();
    m_bSyncing = false;
    CRect title;
    CRect conv;
    if (CWnd* item = GetDlgItem(IDC_RANGE_TITLE))
        item->GetWindowRect(&title);
    if (CWnd* item = GetDlgItem(IDC_CONV_CAPTION))
        item->GetWindowRect(&conv);
    // The distance from the conversion row up to the range title, negative when the title is
    // higher. With tops at 100 and 180 it is -80, the move that closes the gap when the range rows
    // are hidden. It must be measured before anything moves, and InitTariffRows may already use
    // it.
    m_nRowShift = title.top - conv.top;
    const CLinearFormModel* model = m_pForm ? &m_pForm->Model() : nullptr;
    PlaceButtons();
    InitTariffRows();
    for (CWnd* item : {GetDlgItem(1305), GetDlgItem(1304)})
        if (item)
            item->SetWindowText(kTitleIndent + item->GetWindowText());
    // Has to precede FillPriceLists and ShowValues, which show what m_values holds.
    if (model)
        m_values = Opts::From(model->m_params, model->m_bFamilyShown, model->m_bApod != 0);
    FillPriceLists();
    // In tariff mode InitTariffRows has already arranged the rows, and this call would bring back
    // controls it has hidden.
    if (!m_bTariffMode)
        ShowRangeRows(m_values.m_nPriceList == 0);
    for (std::size_t k = 0; k < kFamilyChecks.size(); ++k) {
        CheckDlgButton(kFamilyChecks[k], m_values.m_bFamilyShown[k] ? BST_CHECKED : BST_UNCHECKED);
        // Families that are not available lose their check box, but the box still holds the stored
        // state, which TakeData reads back.
        ShowItem(kFamilyChecks[k], !model || model->m_bFamilyAvailable[k] != 0);
    }
    ShowValues();
    CQuillmarApp* app = CQuillmarApp::Get();
    // With this setting the list stays visible but cannot be changed.
    if (app && app->GetSetting(L"Database", L"JustOneCat", L"no") == L"yes")
        if (CWnd* list = GetDlgItem(IDC_PRICE_LIST))
            list->EnableWindow(false);
    ApplyLanguageFont(this);
    return true;
}

void CLinearOptionsPanel::FillPriceLists()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRICE_LIST));
    if (!list)
        return;
    list->ResetContent();
    int selected = -1;
    for (int i = 0; i < kLinearPriceLists; ++i) {
        const std::wstring name = m_pForm ? m_pForm->Model().PriceListName(i) : std::wstring();
        // The first four lists appear even without a name; later ones need a name.
        if (name.empty() && i > 3)
            continue;
        const int index = list->AddString(name);
        // Skipped lists make the combo index differ from the list number, so the number travels as
        // item data. If list 4 has no name, list 5 stands at index 4.
        list->SetItemData(index, static_cast<DWORD_PTR>(i));
        if (i == m_values.m_nPriceList)
            selected = index;
    }
    list->SetCurSel(selected);
    CQuillmarApp* app = CQuillmarApp::Get();
    // Catalogues are numbered from 1 and price lists from 0, hence the plus one.
    SetDlgItemText(IDC_CURRENCY, app ? app->GetCatalogueName(m_values.m_nPriceList + 1, true) : std::wstring());
}

void CLinearOptionsPanel::PlaceButtons()
{
    // Close and Apply stand where the form's Back and Next stand, the
    // defaults button half-way between them.
    CWnd* results = m_pForm ? m_pForm->GetDlgItem(1045) : nullptr;
    CWnd* back = m_pForm ? m_pForm->GetDlgItem(1148) : nullptr;
    CWnd* next = m_pForm ? m_pForm->GetDlgItem(1149) : nullptr;
    // Without all three controls there is nothing to measure against, and the buttons keep their
    // places from the dialog.
    if (!results || !back || !next)
        return;
    CRect area;
    results->GetWindowRect(&area);
    CRect left;
    CRect right;
    back->GetWindowRect(&left);
    next->GetWindowRect(&right);
    // Converts screen positions into offsets from the corner of the results area. MoveWindow takes
    // them relative to this panel, so the buttons line up when the panel's client area starts at
    // that corner.
    left.OffsetRect(-area.left, -area.top);
    right.OffsetRect(-area.left, -area.top);
    if (CWnd* close = GetDlgItem(IDC_CLOSE))
        close->MoveWindow(left);
    if (CWnd* apply = GetDlgItem(IDC_APPLY))
        apply->MoveWindow(right);
    if (CWnd* store = GetDlgItem(IDC_STORE)) {
        CRect middle = left;
        // Half the distance between the two left edges: with Close at 300 and Apply at 400, the
        // button stands at 350.
        middle.OffsetRect((right.left - left.left) / 2, 0);
        store->MoveWindow(middle);
    }
}

// --- the rows ------------------------------------------------------------------------------------

void CLinearOptionsPanel::ShowRangeRows(bool conversionAllowed)
{
    const CLinearParams* params = m_pForm ? &m_pForm->Model().m_params : nullptr;
    // Tariff mode needs the rows whatever the parameters say; otherwise m_bRangeCoefs decides.
    const bool shown = m_bTariffMode || (params && params->m_bRangeCoefs != 0);
    ShowItem(IDC_RANGE_TITLE, shown);
    for (const CLinearOptionsRangeRow& row : Opts::RangeRows())
        for (int id : {row.codeId, row.coefId, row.captionId, row.percentId, row.signId})
            ShowItem(id, shown && row.codeId != 1615);
    // The sign of m_nRowShift records where the lower rows stand, so repeated calls do not move
    // them twice. From -80, hiding moves them up by 80 and stores 80; hiding again does nothing;
    // showing moves them down by 80 and stores -80 again.
    if ((!shown && m_nRowShift < 1) || (shown && m_nRowShift > 0)) {
        MoveRowsBelow(m_nRowShift);
        m_nRowShift = -m_nRowShift;
    }
    // The conversion field needs the caller's consent, which is given for price list 0 outside
    // tariff mode, and the parameter that turns it on.
    const bool conversion = conversionAllowed && params && params->m_bConversion != 0;
    ShowItem(IDC_CONV_CAPTION, conversion);
    ShowItem(IDC_CONV, conversion);
}

void CLinearOptionsPanel::MoveRowsBelow(int dy)
{
    for (int id : {IDC_CONV_CAPTION, IDC_CONV, IDC_SERVICES_CAPTION, IDC_SERVICES, IDC_SERVICES_SIGN}) {
        CWnd* item = GetDlgItem(id);
        if (!item)
            continue;
        CRect rect;
        item->GetWindowRect(&rect);
        // GetWindowRect gives screen positions while MoveWindow expects positions in the parent,
        // so the rectangle is converted before the shift is added.
        ScreenToClient(&rect);
        item->MoveWindow(rect.left, rect.top + dy, rect.Width(), rect.Height());
    }
}

void CLinearOptionsPanel::ShowValues()
{
    // While this is set, the change messages caused by these writes do not touch the partners; the
    // percentages are worked out once afterwards.
    m_bSyncing = true;
    SetDlgItemText(IDC_COEF, Opts::NumberText(m_values.m_dCoef, m_chDecimal));
    SetDlgItemText(IDC_CONV, Opts::NumberText(m_values.m_dConv, m_chDecimal));
    SetDlgItemText(IDC_SERVICES, Opts::NumberText(m_values.m_dServices, m_chDecimal));
    // In tariff mode the range edits show article records and must not be overwritten with the
    // range coefficients.
    if (!m_bTariffMode)
        for (std::size_t i = 0; i < Opts::kRows; ++i)
            SetDlgItemText(Opts::RangeRows()[i].coefId, Opts::NumberText(m_values.m_dRangeCoef[i], m_chDecimal));
    m_bSyncing = false;
    OnPairChanged(IDC_COEF);
    for (const CLinearOptionsRangeRow& row : Opts::RangeRows())
        OnPairChanged(row.coefId);
}

void CLinearOptionsPanel::OnPairChanged(int id)
{
    if (m_bSyncing)
        return;
    const int partner = PartnerOf(id);
    if (partner == 0)
        return;
    // Writing the partner raises its own change message. Without the guard the two edits would
    // keep rewriting each other, and the text being typed would be replaced.
    m_bSyncing = true;
    SetDlgItemText(partner, Opts::PartnerText(ReadText(id), IsCoefficientEdit(id), m_chDecimal));
    m_bSyncing = false;
}

// --- the price list ---------------------------------------------------------------------------------

void CLinearOptionsPanel::OnPriceListChanged()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRICE_LIST));
    if (!list || list->GetCurSel() < 0)
        return;
    // Kept because the typed coefficient still belongs to the list that is being left.
    const int before = m_values.m_nPriceList;
    const double typed = Opts::ReadNumber(ReadText(IDC_COEF), m_chDecimal);
    // Only a coefficient above 0 and up to 2 is remembered for the old list. If 3 is typed, that
    // list keeps its earlier coefficient.
    if (typed > 0 && typed <= 2)
        m_values.m_dListCoef[static_cast<std::size_t>(before)] = typed;
    m_values.m_nPriceList = std::clamp(static_cast<int>(list->GetItemData(list->GetCurSel())), 0, kLinearPriceLists - 1);
    m_values.m_dCoef = m_values.m_dListCoef[static_cast<std::size_t>(m_values.m_nPriceList)];
    CQuillmarApp* app = CQuillmarApp::Get();
    SetDlgItemText(IDC_CURRENCY, app ? app->GetCatalogueName(m_values.m_nPriceList + 1, true) : std::wstring());
    SetDlgItemText(IDC_COEF, Opts::NumberText(m_values.m_dCoef, m_chDecimal));
    OnPairChanged(IDC_COEF);
    // Only a change to or from list 0 affects whether the conversion row may be shown, so a move
    // between two other lists leaves the rows alone.
    if (!m_bTariffMode && (before == 0) != (m_values.m_nPriceList == 0))
        ShowRangeRows(m_values.m_nPriceList == 0);
    if (m_values.m_nPriceList != 0) {
        // A value above 0 and up to 100 is taken over; anything else is replaced in the field by
        // the last accepted one.
        const double conv = Opts::ReadNumber(ReadText(IDC_CONV), m_chDecimal);
        if (conv > 0 && conv <= 100)
            m_values.m_dConv = conv;
        SetDlgItemText(IDC_CONV, Opts::NumberText(m_values.m_dConv, m_chDecimal));
    }
}

// --- apply, close, store ----------------------------------------------------------------------------

bool CLinearOptionsPanel::TakeData()
{
    // The edits are read with '.', and keep what was typed.
    std::vector<int> ids = {IDC_COEF, IDC_CONV, IDC_SERVICES};
    if (!m_bTariffMode)
        for (const CLinearOptionsRangeRow& row : Opts::RangeRows())
            ids.push_back(row.coefId);
    std::vector<std::wstring> typed;
    m_bSyncing = true;
    for (int id : ids) {
        typed.push_back(ReadText(id));
        std::wstring plain = typed.back();
        // The exchange below reads numbers with a point, so the user's decimal separator is
        // replaced for the moment: "0,95" becomes "0.95". The guard keeps the partner edits still
        // meanwhile.
        std::replace(plain.begin(), plain.end(), m_chDecimal, L'.');
        SetDlgItemText(id, plain);
    }
    // The exchange fills a copy, so a rejected entry leaves m_values as it was.
    Opts taken = m_values;
    const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
        DDX_Text(dx, IDC_COEF, taken.m_dCoef);
        // Each range check follows its own field directly, so a failure belongs to the edit just
        // read. Coefficients go from 0 to 5, services and conversion from 0 to 100.
        DDV_MinMaxDouble(dx, taken.m_dCoef, 0.0, 5.0);
        if (!m_bTariffMode)
            for (std::size_t i = 0; i < Opts::kRows; ++i) {
                DDX_Text(dx, Opts::RangeRows()[i].coefId, taken.m_dRangeCoef[i]);
                DDV_MinMaxDouble(dx, taken.m_dRangeCoef[i], 0.0, 5.0);
            }
        DDX_Text(dx, IDC_SERVICES, taken.m_dServices);
        DDV_MinMaxDouble(dx, taken.m_dServices, 0.0, 100.0);
        DDX_Text(dx, IDC_CONV, taken.m_dConv);
        DDV_MinMaxDouble(dx, taken.m_dConv, 0.0, 100.0);
    });
    // Runs whether or not the check passed, so the user finds the text as typed, with the usual
    // separator.
    for (std::size_t i = 0; i < ids.size(); ++i)
        SetDlgItemText(ids[i], typed[i]);
    m_bSyncing = false;
    if (!done)
        return false;
    for (std::size_t k = 0; k < kFamilyChecks.size(); ++k)
        taken.m_bFamilyShown[k] = IsDlgButtonChecked(kFamilyChecks[k]) == BST_CHECKED ? 1 : 0;
    m_values = taken;
    return true;
}

void CLinearOptionsPanel::OnApply()
{
    // A failed check leaves the panel open with nothing applied.
    if (!TakeData() || !m_pForm)
        return;
    CLinearFormModel& model = m_pForm->Model();
    // Compared before ApplyTo, which receives the model's parameters to update; afterwards the two
    // lists could no longer differ.
    const bool listChanged = m_values.m_nPriceList != model.m_params.m_nPriceList;
    bool changed = m_values.ApplyTo(model.m_params, model.m_bFamilyShown, m_bTariffMode);
    if (listChanged)
        if (CQuillmarApp* app = CQuillmarApp::Get())
            app->SetCurrentCatalogue(m_values.m_nPriceList + 1);
    m_pForm->BuildTree(false);
    // A price import counts as a change even if no value was edited, since the prices behind the
    // lines may be new.
    Close(changed || m_bImported ? 1 : 0);
}

void CLinearOptionsPanel::OnClose()
{
    // Edits are dropped, but an import has already taken place and is still reported.
    Close(m_bImported ? 1 : 0);
}

void CLinearOptionsPanel::Close(int code)
{
    // The pointer is copied first, so that no member of the panel is needed once its window is
    // destroyed.
    CLinearDlg* form = m_pForm;
    DestroyWindow();
    if (form)
        form->ShowEditPanel(false, code);
}

void CLinearOptionsPanel::OnStoreDefaults()
{
    if (!TakeData())
        return;
    // By now TakeData has updated m_values. Cancelling the question only prevents the defaults
    // from being written; the values stay in the panel.
    if (theLanguageUi.MessageBoxId(31105, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_values.KeepCoefficient();
    if (CQuillmarApp* app = CQuillmarApp::Get())
        m_values.StoreDefaults(*app, m_bTariffMode);
}

void CLinearOptionsPanel::OnImport()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    int mode = app ? app->GetSettingInt(L"Ref", L"Refs", 0) : 0;
    // Only modes 1, 2 and 11 are passed on; any other setting counts as 0.
    if (mode != 1 && mode != 2 && mode != 11)
        mode = 0;
    if (!ImportArticleTable(m_values.m_nPriceList, mode))
        return;
    // Set only after a successful import; it makes Close report a change later.
    m_bImported = true;
    // The names come from the new article table; the form fills the list again.
    if (m_pForm)
        m_pForm->LoadPriceLists(false);
    else
        FillPriceLists();
}

bool CLinearOptionsPanel::ImportArticleTable(int list, int mode)
{
    // The leading :: picks the global function. Without it the call would find this method again
    // and never end.
    return ::ImportArticleTable(list, mode);
}

// --- the tariff-coefficient list ----------------------------------------------------------------------

std::optional<std::vector<CLinearTariffRecord>> CLinearOptionsPanel::ReadTariffRecords()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    // No value means the table could not be read, and the panel then stays in its normal mode. An
    // empty list is a valid result and still leads to tariff mode.
    if (!app)
        return std::nullopt;
    qlm::CDbfTable* table = OpenTableChecked(app->m_code4, qlm::JoinPath(app->m_strPartnumDir, L"ARTICLE.DBU"));
    if (!table)
        return std::nullopt;
    // The setting may be a word or a number: "UK" or "2" selects the second designation, "OPTION"
    // or "3" the third, and anything else the first.
    const std::wstring language = app->GetSetting(L"Database", L"LANG_DESIGN", L"1");
    const char* design = language == L"UK" || language == L"2"       ? "DESIGN_2"
                         : language == L"OPTION" || language == L"3" ? "DESIGN_3"
                                                                     : "DESIGN_1";
    std::vector<CLinearTariffRecord> records;
    ForEachPricingRecord(*table, [&] {
        const std::wstring local = ReadPricingField(*table, "LOCAL");
        // Only records whose LOCAL field is 3 or 8 are kept. The price stays text here and is
        // converted when its row is shown.
        if (local != L"3" && local != L"8")
            return;
        records.push_back({ReadPricingField(*table, "REFERENCE"), ReadPricingField(*table, design),
                           ReadPricingField(*table, "PRIX_1")});
    });
    app->m_code4.Close(table);
    return records;
}

void CLinearOptionsPanel::InitTariffRows()
{
    m_bTariffMode = false;
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || app->GetSettingInt(L"Database", L"UseTC", 0) == 0)
        return;
    std::optional<std::vector<CLinearTariffRecord>> records = ReadTariffRecords();
    if (!records)
        return;
    m_tariffRecords = std::move(*records);
    // Must be set before ShowRangeRows, which reads it to show the rows even when the parameters
    // would hide them.
    m_bTariffMode = true;
    ShowRangeRows(false);
    const CLinearOptionsRangeRow& jt = Opts::RangeRows()[Opts::kJT];
    // These controls of the JT row are not used for tariff records, which start at row 1.
    for (int id : {jt.codeId, jt.coefId, jt.captionId, jt.percentId})
        ShowItem(id, false);
    if (CWnd* title = GetDlgItem(IDC_RANGE_TITLE)) {
        CRect rect;
        title->GetWindowRect(&rect);
        ScreenToClient(&rect);
        title->MoveWindow(rect.left, rect.top, rect.Width() * 2, rect.Height());
        title->SetWindowText(AfxLoadString(31062));
    }
    for (std::size_t r = 0; r < kTariffRows; ++r) {
        const CLinearOptionsRangeRow& row = Opts::RangeRows()[r + 1];
        ShowItem(kTariffFirstColumn[r], true);
        // Cleared here because FillTariffRows writes only rows that have a record; with fewer than
        // six, the rest stay blank.
        for (int id : {kTariffFirstColumn[r], row.codeId, row.coefId, row.percentId})
            SetDlgItemText(id, L"");
        // The coefficients come from the article table and can be read but not edited.
        for (int id : {row.coefId, row.percentId})
            if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
                edit->SetReadOnly(true);
    }
    const int count = static_cast<int>(m_tariffRecords.size());
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_TARIFF_SCROLL))) {
        // The highest position is the one that puts the last record in the last row: ten records
        // give 0 to 4. With six or fewer the range is 0 to 0 and the bar is shown disabled.
        bar->SetScrollRange(0, std::max(0, count - kTariffRows));
        bar->SetScrollPos(0);
        bar->EnableWindow(count > kTariffRows);
        bar->ShowWindow(SW_SHOW);
    }
    FillTariffRows(0);
}

void CLinearOptionsPanel::FillTariffRows(int first)
{
    m_nTariffTop = first;
    for (std::size_t r = 0; r < kTariffRows; ++r) {
        const std::size_t index = static_cast<std::size_t>(first) + r;
        // Reached only when there are fewer records than rows, as the scroll range keeps later
        // positions full. The rows left over were blanked by InitTariffRows.
        if (index >= m_tariffRecords.size())
            break;
        const CLinearTariffRecord& record = m_tariffRecords[index];
        const CLinearOptionsRangeRow& row = Opts::RangeRows()[r + 1];
        SetDlgItemText(kTariffFirstColumn[r], record.designation);
        SetDlgItemText(row.codeId, record.reference);
        const std::optional<double> coefficient = Opts::TariffCoefficient(record.price);
        // A price that gives no coefficient leaves the field empty.
        SetDlgItemText(row.coefId, coefficient ? Opts::NumberText(*coefficient, m_chDecimal) : std::wstring());
        OnPairChanged(row.coefId);
    }
}

void CLinearOptionsPanel::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Other scroll bars, and messages outside tariff mode, are ignored.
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
    // The list moves when the thumb is released; tracking messages during the drag fall to the
    // default case.
    case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
    default: return;
    }
    // Keeps line and page steps within the list. With ten records, a page down from 0 asks for 6
    // and gets 4, which shows the last six. At either end nothing changes and the rows are not
    // refilled.
    next = std::clamp(next, low, high);
    if (next == now)
        return;
    bar->SetScrollPos(next);
    FillTariffRows(next);
}

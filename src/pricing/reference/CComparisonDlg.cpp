/*
 * Runs the comparison dialog from opening to printing. On opening, the stored item prices go into
 * m_data, the rules are evaluated against them, the totals are computed and the edits are filled,
 * in that order, because each step reads what the one before it left. Later changes come from the
 * two edits or from the cost items dialog; both paths store the values under [Comp], recompute the
 * totals and invalidate the canvas. Painting and printing work from m_data, m_nView and the labour
 * rate.
 */
#include "pricing/reference/CComparisonDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPrintServices.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CComparisonParamsDlg.h"
#include "pricing/reference/CComparisonPrintout.h"
#include "pricing/reference/ComparisonTables.h"
#include "pricing/reference/ComparisonText.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <stdexcept>

namespace {

constexpr UINT kSummaryText = 32114;
constexpr UINT kFirstSolutionText = 32115;
constexpr UINT kFirstItemText = 32125;

// std::locale("") throws a runtime_error when the environment names a locale the library does not
// support; the point is used then, so the dialog still opens.
wchar_t LocaleDecimal()
{
    try {
        return std::use_facet<std::numpunct<wchar_t>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return L'.';
    }
}

// The number is padded to two digits, so item 7 gives "IT07" and item 40 "IT40". These are the
// stored key names: another format would lose the saved prices.
std::wstring ItemKey(int item)
{
    wchar_t key[8];
    std::swprintf(key, 8, L"IT%02d", item);
    return key;
}

} // namespace

CComparisonDlg::CComparisonDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(IDC_COST_ITEMS, [this] { OnCostItems(); });
    MapCommand(IDC_PRINT, [this] { OnPrint(); });
    MapControl(CBN_SELCHANGE, IDC_VIEW, [this] { OnViewChange(); });
}

// The resource text holds the long and the short name with a slash between them. Without a slash
// the whole text serves as both.
std::wstring CComparisonDlg::SolutionName(int index, bool shortName)
{
    const std::wstring name = AfxLoadString(kFirstSolutionText + static_cast<UINT>(index));
    const std::size_t slash = name.find(L'/');
    if (slash == std::wstring::npos)
        return name;
    if (!shortName)
        return name.substr(0, slash);
    // With nothing after the slash the short name falls back to the whole text, slash included.
    return slash + 1 < name.size() ? name.substr(slash + 1) : name;
}

// Items are 1-based and their texts consecutive: item 1 is string 32125, item 40 is string 32164.
std::wstring CComparisonDlg::ItemLabel(int item)
{
    return AfxLoadString(kFirstItemText + static_cast<UINT>(item - 1));
}

std::wstring CComparisonDlg::FormatAmount(int value, bool fourDecimals, bool thousands) const
{
    return FormatComparisonAmount(value, m_chDecimal, fourDecimals, thousands);
}

// --- opening ---------------------------------------------------------------------------------

bool CComparisonDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(IDC_CANVAS, &m_canvas);
    if (m_chDecimal == 0)
        m_chDecimal = LocaleDecimal();
    // ExchangeItemSettings skips items whose flag is 0, so all are flagged for a moment to have
    // every key read.
    for (int item = 1; item <= CComparisonData::kItems; ++item)
        m_data.GetItem(item).presence = 1;
    ExchangeItemSettings(true);
    FillTexts();
    // The temporary flags are taken back before Evaluate, which needs the prices just read but
    // sets the presence flags from the rules.
    for (int item = 1; item <= CComparisonData::kItems; ++item)
        m_data.GetItem(item).presence = 0;
    Evaluate();
    ComputeTotals();
    m_nCableItem = m_data.CableItem();
    if (m_nCableItem == 0) {
        for (int id : {IDC_CABLE_LABEL, IDC_CABLE_PRICE})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        // Item 1 stands in for the missing cable item, because ShowEdits and OnApply index with
        // this number and GetItem(0) would reach outside the array.
        m_nCableItem = 1;
    }
    SetDlgItemText(IDC_CABLE_LABEL, ItemLabel(m_nCableItem));
    ShowEdits();
    ApplyLanguageFont(this);
    return true;
}

void CComparisonDlg::FillTexts()
{
    SetDlgItemText(1166, m_strConductors);
    SetDlgItemText(1375, std::to_wstring(m_nLength));
    SetDlgItemText(1374, std::to_wstring(m_nLamps));
    SetDlgItemText(1167, AfxLoadString(m_nLampFix == 1 ? 32043 : 32042));
    // Evaluate copies m_nLampFix into its inputs, so this reset must come before it; the text
    // above is chosen from the value the caller set.
    if (m_strProduct.compare(0, 3, L"JDP") == 0)
        m_nLampFix = 0;
    SetDlgItemText(1337, std::to_wstring(m_nMultiplier));
    SetDlgItemText(1147, m_strProduct.substr(0, 3));
    SetDlgItemText(1293, m_strPriceListLabel);
    SetDlgItemText(1295, m_strCurrency);
    wchar_t text[32];
    // Three significant digits: 1.256 becomes "1.26", and "1,26" once the loop has put in a
    // decimal comma.
    std::swprintf(text, 32, L"%.3g", m_dCoefficient);
    std::wstring coefficient = text;
    for (wchar_t& c : coefficient)
        if (c == L'.')
            c = m_chDecimal;
    SetDlgItemText(1294, coefficient);
}

bool CComparisonDlg::Evaluate()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    CComparisonSource source;
    if (app) {
        source.context = app->GetDbfContext();
        source.dbfDir = app->m_strDbfDir;
        source.articleDir = app->m_strPartnumDir;
    }
    source.priceList = m_nPriceList;
    CRefComparisonInputs line;
    line.product = m_strProduct;
    line.conductors = m_strConductors;
    line.length = m_nLength;
    line.tapOffs = m_nTapOffs;
    line.lamps = m_nLamps;
    line.tees = m_nTees;
    line.lampFix = m_nLampFix;
    line.multiplier = m_nMultiplier;
    line.step = m_nStep;
    const bool any = EvaluateComparison(m_data, source, line, m_dCoefficient);
    // Follows the evaluation because it reads the new solution list; it also sets m_nView back to
    // the first row.
    FillSolutionList();
    return any;
}

void CComparisonDlg::FillSolutionList()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VIEW));
    if (!list)
        return;
    list->ResetContent();
    const std::vector<int>& solutions = m_data.SolutionList();
    if (!solutions.empty()) {
        // The item data carries the view: -1 for the summary, else the solution index. Solutions
        // without entries are left out, so row and index differ: with solutions 0 and 3 listed,
        // row 2 stands for index 3.
        list->SetItemData(list->AddString(AfxLoadString(kSummaryText)), static_cast<DWORD_PTR>(-1));
        for (int index : solutions)
            list->SetItemData(list->AddString(SolutionName(index, false)), static_cast<DWORD_PTR>(index));
    }
    list->SetCurSel(0);
    const int selected = list->GetCurSel();
    m_nView = selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : -1;
}

void CComparisonDlg::OnViewChange()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VIEW));
    const int selected = list ? list->GetCurSel() : -1;
    const int view = selected >= 0 ? static_cast<int>(list->GetItemData(selected)) : -1;
    // Choosing the row already shown causes no repaint.
    if (view == m_nView)
        return;
    m_nView = view;
    RepaintCanvas();
}

// --- settings and totals ---------------------------------------------------------------------

void CComparisonDlg::ExchangeItemSettings(bool load)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return;
    for (int item = 1; item <= CComparisonData::kItems; ++item) {
        CComparisonData::Item& entry = m_data.GetItem(item);
        // When saving, this keeps the stored keys of items that the current line does not price
        // from the settings.
        if (entry.presence == 0)
            continue;
        // A key not yet stored is read as "0;0": price and time both 0.
        if (load)
            ParseComparisonItemKey(app->GetSetting(L"Comp", ItemKey(item), L"0;0"), entry.price, entry.time);
        else
            app->WriteSetting(L"Comp", ItemKey(item), FormatComparisonItemKey(entry.price, entry.time));
    }
}

// The totals are stored in the solutions, not derived while painting, so this must run after a
// change of price, time or labour rate and before the repaint.
void CComparisonDlg::ComputeTotals()
{
    m_data.ComputeTotals(m_nLabourRate);
}

void CComparisonDlg::ShowEdits()
{
    // No thousands separators here, since OnApply reads the same text back as a number.
    SetDlgItemText(IDC_CABLE_PRICE, FormatAmount(m_data.GetItem(m_nCableItem).price, true, false));
    SetDlgItemText(IDC_LABOUR_RATE, FormatAmount(m_nLabourRate, false, false));
}

void CComparisonDlg::RepaintCanvas()
{
    if (CWnd* canvas = GetDlgItem(IDC_CANVAS))
        canvas->Invalidate();
}

// --- the edits -------------------------------------------------------------------------------

void CComparisonDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_CABLE_PRICE, m_fCablePrice);
    DDX_Text(pDX, IDC_LABOUR_RATE, m_fLabourRate);
}

void CComparisonDlg::OnApply()
{
    const std::wstring priceText = GetDlgItemText(IDC_CABLE_PRICE);
    const std::wstring rateText = GetDlgItemText(IDC_LABOUR_RATE);
    // The exchange into the float members expects a point, so "12,5" is turned into "12.5" in the
    // controls before UpdateData.
    auto pointed = [this](std::wstring text) {
        for (wchar_t& c : text)
            if (c == m_chDecimal)
                c = L'.';
        return text;
    };
    SetDlgItemText(IDC_CABLE_PRICE, pointed(priceText));
    SetDlgItemText(IDC_LABOUR_RATE, pointed(rateText));
    // When an edit holds no valid number, the user's own text is put back and neither the price
    // nor the rate changes.
    if (!UpdateData(true)) {
        SetDlgItemText(IDC_CABLE_PRICE, priceText);
        SetDlgItemText(IDC_LABOUR_RATE, rateText);
        return;
    }
    CComparisonData::Item& cable = m_data.GetItem(m_nCableItem);
    // Rounded because a float seldom holds a decimal fraction exactly: 1.15 times 10000 is just
    // under 11500 and would be cut to 11499.
    cable.price = ClampToInt32(std::round(static_cast<double>(m_fCablePrice) * 10000.0));
    m_nLabourRate = ClampToInt32(std::round(static_cast<double>(m_fLabourRate) * 100.0));
    if (CQuillmarApp* app = CQuillmarApp::Get()) {
        // One key holds price and time together, so the item's unchanged time is written along
        // with the new price.
        app->WriteSetting(L"Comp", ItemKey(m_nCableItem), FormatComparisonItemKey(cable.price, cable.time));
        app->WriteSetting(L"Comp", L"MO", std::to_wstring(m_nLabourRate));
    }
    ShowEdits();
    ComputeTotals();
    RepaintCanvas();
}

void CComparisonDlg::OnCostItems()
{
    CComparisonParamsDlg dialog(this);
    // Must be set before DoModal: the dialog loads its working copy through this pointer and, on
    // OK, writes the prices and times back into m_data.
    dialog.m_pComparison = this;
    if (dialog.DoModal() != IDOK)
        return;
    ExchangeItemSettings(false);
    SetDlgItemText(IDC_CABLE_PRICE, FormatAmount(m_data.GetItem(m_nCableItem).price, true, false));
    ComputeTotals();
    RepaintCanvas();
}

// --- printing --------------------------------------------------------------------------------

CPrintSettings CComparisonDlg::OfferedPrintSettings()
{
    CPrintSettings settings;
    if (CWinApp* app = AfxGetApp())
        settings = app->m_printSettings;
    // Changed in a copy, so the application's own print settings stay as they are.
    settings.orientation = CPrintSettings::Orientation::Landscape;
    settings.pageRange = false;
    settings.outputFile.clear();
    return settings;
}

void CComparisonDlg::OnPrint()
{
    // An open page count keeps the dialog from offering a page range.
    const std::optional<CPrintSettings> chosen =
        AfxGetHost().Printing().PrintDialog(OfferedPrintSettings(), 1, 0xFFFF, this);
    if (!chosen)
        return;
    if (!Print(*chosen))
        theLanguageUi.MessageBox(L"Printer Error", MB_OK | MB_ICONERROR);
}

bool CComparisonDlg::Print(const CPrintSettings& settings)
{
    CRect canvas;
    if (CWnd* control = GetDlgItem(IDC_CANVAS))
        control->GetClientRect(&canvas);
    CComparisonPrintout printout(*this, CSize(canvas.Width(), canvas.Height()));
    return AfxGetHost().Printing().Print(settings, printout);
}

// The comparison dialog and its cost items dialog on the headless host: a
// 100 m JBA line over the sample catalogue worked out by hand, the summary
// table and chart drawn on a recording context, the solution view, the
// edits that apply and the settings they write, the cost items' pages and
// the printout.

#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CScrollBar.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/headless/CRecordingDC.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/CComparisonParamsDlg.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the drawing order and repeated texts, so callers can count how often a text was drawn.
std::vector<std::wstring> Texts(const CRecordingDC& dc)
{
    std::vector<std::wstring> texts;
    for (const CRecordedPrimitive& primitive : dc.Primitives())
        if (primitive.kind == CRecordedPrimitive::Kind::Text)
            texts.push_back(primitive.text);
    return texts;
}

// Compares whole texts: looking for "0" does not find "2000", which the checks on chart labels
// depend on.
bool Has(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ComparisonDlgTest : public ::testing::Test {
protected:
    ComparisonDlgTest()
    {
        // The settings file lies in the temporary folder, so what a dialog writes ends with the
        // test. The path has to be set before the profile name is copied from it and before the
        // first setting is written.
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strPartnumDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        // The sample installation's cable price and time per metre.
        app.WriteSetting(L"Comp", L"IT03", L"240,00;15");
        // Answers each message box with OK and keeps its text, so a test can count the boxes that
        // came up.
        host.Prompts().SetMessageBoxHandler([this](const CMessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    // A 100 m JBA line with ten tap-off units, a labour rate of 45.00.
    void SampleLine(CComparisonDlg& dlg)
    {
        dlg.m_strProduct = L"JBA";
        dlg.m_strConductors = L"3L+N+PE";
        dlg.m_nLength = 100;
        dlg.m_nTapOffs = 10;
        dlg.m_nLamps = 10;
        dlg.m_nLabourRate = 4500;
        dlg.m_strPriceListLabel = L"General price list";
        dlg.m_strCurrency = L"EUR";
        dlg.m_chDecimal = L',';
    }
    // The cast must succeed, as its result is used at once: the view control has to be a combo
    // box.
    static CComboBox& List(CDialog& d) { return *dynamic_cast<CComboBox*>(d.GetDlgItem(CComparisonDlg::IDC_VIEW)); }
    static bool Shown(CDialog& d, int id) { return d.GetDlgItem(id)->GetPeer()->IsVisible(); }

    // Declared before the application so that it is built first and destroyed last.
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    std::vector<std::wstring> boxes;
};

// Worked by hand from REF_COMP, the article table (price list 1, coefficient
// 1) and 45.00 an hour:
//   S1 busway   IT01 100 m of JBA25E3/3: 36.00 and 0.05 h a metre: 3600.00, 5.00 h, 225.00
//               IT02 1 feed JBA25A1:      64.00, 0.20 h: 9.00
//               IT05 1 end cover JBA25F1: 15.00, 0.05 h: 2.25
//               IT06 67 fixings (100/1.5): 3.80, 0.02 h: 254.60, 1.34 h, 60.30
//               IT07 10 tap-offs JBT10A55: 21.00, 0.10 h: 210.00, 1.00 h, 45.00
//               7.59 h, labour 341.55, material 4143.60, total 4485.15
//   S2 cable    IT02 the feed:             64.00, 0.20 h, 9.00
//               IT03 110 m of cable (settings 2.40, 0.15 h): 264.00, 16.50 h, 742.50
//               IT04 100 m of tray QLT-TRAY3/3: 9.50, 0.25 h: 950.00, 25.00 h, 1125.00
//               IT08 10 junction boxes QLT-JBOX: 12.00, 0.50 h: 120.00, 5.00 h, 225.00
//               46.70 h, labour 2101.50, material 1398.00, total 3499.50: -22 %
TEST_F(ComparisonDlgTest, A100MetreJbaLineGivesTheTotalsWorkedByHand)
{
    std::vector<std::wstring> listed;
    std::vector<std::wstring> summary;
    // DoModal runs this handler while the dialog is open. The drawn texts are copied out so that
    // they can be checked after it has closed.
    host.OnNextModal([&](CDialog& d) {
        auto& dlg = static_cast<CComparisonDlg&>(d);
        for (int i = 0; i < List(d).GetCount(); ++i)
            listed.push_back(List(d).GetItemText(i));
        EXPECT_EQ(List(d).GetCurSel(), 0);
        // Row 0 of the list is the summary, view -1; a solution's view is its row less 1.
        EXPECT_EQ(dlg.View(), -1);
        EXPECT_TRUE(Shown(d, CComparisonDlg::IDC_CABLE_PRICE));
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_CABLE_LABEL), CComparisonDlg::ItemLabel(3));
        // The setting 240,00 is read as 24000, and item prices count ten-thousandths, hence 2,40.
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_CABLE_PRICE), L"2,40");
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_LABOUR_RATE), L"45,00");
        EXPECT_EQ(d.GetDlgItemText(1147), L"JBA");
        EXPECT_EQ(d.GetDlgItemText(1294), L"1");
        CRecordingDC dc(CSize(1000, 540));
        // Draws directly into the recording context, with a rectangle of the same size as the
        // context.
        dlg.PaintCanvas(&dc, CRect(0, 0, 1000, 540));
        summary = Texts(dc);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    // The list holds the summary's name and then one row for each solution that has entries.
    EXPECT_EQ(listed, (std::vector<std::wstring>{AfxLoadString(32114), CComparisonDlg::SolutionName(0, false),
                                                 CComparisonDlg::SolutionName(1, false)}));
    const CComparisonData& data = dlg.Data();
    EXPECT_EQ(data.CableItem(), 3);
    EXPECT_EQ(data.ReferenceSolution(), 0);
    const CComparisonData::Solution& busway = data.GetSolution(0);
    // Each entry's hours are added in hundredths: 500 + 20 + 5 + 134 + 100 = 759.
    EXPECT_EQ(busway.labourTime, 759);
    EXPECT_EQ(busway.labour, 34155);
    EXPECT_EQ(busway.material, 414360);
    EXPECT_EQ(busway.Total(), 448515);
    const CComparisonData::Solution& cable = data.GetSolution(1);
    EXPECT_EQ(cable.labourTime, 4670);
    EXPECT_EQ(cable.labour, 210150);
    EXPECT_EQ(cable.material, 139800);
    EXPECT_EQ(cable.Total(), 349950);
    for (const wchar_t* text : {L"7,59", L"341,55", L"4 143,60", L"4 485,15", L"+0%", L"46,70", L"2 101,50",
                                L"1 398,00", L"3 499,50", L"-22%"})
        EXPECT_TRUE(Has(summary, text)) << testing::PrintToString(std::wstring(text));
    // The chart's scale for 4485.15: steps of 1000.00 up to 5000.
    for (const wchar_t* label : {L"0", L"1000", L"2000", L"3000", L"4000", L"5000"})
        EXPECT_TRUE(Has(summary, label)) << testing::PrintToString(std::wstring(label));
    // 4485.15 lies below five steps of 1000, so the scale ends at 5000 and no further label may
    // appear.
    EXPECT_FALSE(Has(summary, L"6000"));
}

TEST_F(ComparisonDlgTest, TheSolutionViewListsTheItemsWithTheCostPerMetre)
{
    std::vector<std::wstring> detail;
    host.OnNextModal([&](CDialog& d) {
        auto& dlg = static_cast<CComparisonDlg&>(d);
        // Row 1 is the first solution, so the view becomes 0.
        CHeadlessUser::SelectItem(List(d), 1);
        EXPECT_EQ(dlg.View(), 0);
        CRecordingDC dc(CSize(1200, 540));
        dlg.PaintCanvas(&dc, CRect(0, 0, 1200, 540));
        detail = Texts(dc);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    dlg.DoModal();
    // 44,85 is the cost per metre, 4485.15 / 100 m. The 67 fixings are 100 / 1.5 = 66.67 rounded
    // to whole pieces. Quantity and unit are drawn as one text with two blanks between them.
    for (const wchar_t* text : {L"100  m", L"36,00", L"3 600,00", L"0,05", L"5,00", L"225,00", L"67  pc", L"3,80",
                                L"254,60", L"1,34", L"60,30", L"44,85", L"4 485,15"})
        EXPECT_TRUE(Has(detail, text)) << testing::PrintToString(std::wstring(text));
    EXPECT_TRUE(Has(detail, AfxLoadString(32172))) << "the tap-off units have their section";
    EXPECT_TRUE(Has(detail, CComparisonDlg::ItemLabel(6)));
}

TEST_F(ComparisonDlgTest, ApplyKeepsTheCablePriceAndLabourRateAndABadNumberChangesNothing)
{
    int busway = 0;
    int cable = 0;
    host.OnNextModal([&](CDialog& d) {
        auto& dlg = static_cast<CComparisonDlg&>(d);
        CHeadlessUser::TypeDlgItem(d, CComparisonDlg::IDC_CABLE_PRICE, L"abc");
        // This rate is valid, but the bad price typed beside it must stop both: neither field is
        // rewritten and no rate reaches the settings.
        CHeadlessUser::TypeDlgItem(d, CComparisonDlg::IDC_LABOUR_RATE, L"50,5");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        EXPECT_EQ(boxes.size(), 1u) << "the framework names the bad number";
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_CABLE_PRICE), L"abc");
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_LABOUR_RATE), L"50,5");
        EXPECT_EQ(app.GetSetting(L"Comp", L"MO", L""), L"");
        EXPECT_FALSE(d.IsEnded());

        // Only the price is corrected; the rate still pending in its field is applied by the same
        // OK and comes back with two decimals.
        CHeadlessUser::TypeDlgItem(d, CComparisonDlg::IDC_CABLE_PRICE, L"3,25");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        EXPECT_FALSE(d.IsEnded()) << "applying keeps the dialog open";
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_CABLE_PRICE), L"3,25");
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_LABOUR_RATE), L"50,50");
        busway = dlg.Data().GetSolution(0).labour;
        cable = dlg.Data().GetSolution(1).material;
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    dlg.DoModal();
    // 3.25 is held as 32500 and written as 325,00. The 15 for the time is carried over, since this
    // dialog edits only the price.
    EXPECT_EQ(app.GetSetting(L"Comp", L"IT03", L""), L"325,00;15");
    EXPECT_EQ(app.GetSetting(L"Comp", L"MO", L""), L"5050");
    // Each entry is rounded before adding: the end cover's 0.05 h at 50.50 is 2.525 and counts as
    // 2.53.
    EXPECT_EQ(busway, 38330) << "7.59 h at 50.50, entry by entry";
    // The old cable amount, 110 x 2.40 = 264.00, gives way to 110 x 3.25 = 357.50; the other cable
    // entries stay.
    EXPECT_EQ(cable, 139800 - 26400 + 35750) << "110 m at 3.25";
}

TEST_F(ComparisonDlgTest, WithoutRecordsForTheProductTheListIsEmptyAndTheCableHidden)
{
    host.OnNextModal([&](CDialog& d) {
        auto& dlg = static_cast<CComparisonDlg&>(d);
        EXPECT_EQ(List(d).GetCount(), 0);
        EXPECT_EQ(dlg.View(), -1);
        EXPECT_FALSE(Shown(d, CComparisonDlg::IDC_CABLE_PRICE));
        EXPECT_FALSE(Shown(d, CComparisonDlg::IDC_CABLE_LABEL));
        // The dialog answers 1 when there is no cable item, where the comparison data itself
        // answers 0.
        EXPECT_EQ(dlg.CableItem(), 1);
        CRecordingDC dc(CSize(1000, 540));
        dlg.PaintCanvas(&dc, CRect(0, 0, 1000, 540));
        EXPECT_FALSE(Has(Texts(dc), L"0")) << "no chart without a solution";
        CHeadlessUser::TypeDlgItem(d, CComparisonDlg::IDC_LABOUR_RATE, L"12");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    dlg.m_strProduct = L"JNA";
    dlg.DoModal();
    EXPECT_EQ(app.GetSetting(L"Comp", L"MO", L""), L"1200") << "the labour rate still applies";
}

TEST_F(ComparisonDlgTest, TheUnreadableRuleTableLeavesAnEmptyComparison)
{
    // The temporary folder holds no rule table, yet the dialog must still open and close normally.
    app.m_strDbfDir = dir.Folder();
    host.OnNextModal([&](CDialog& d) {
        EXPECT_EQ(List(d).GetCount(), 0);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.Data().SolutionList().empty());
}

// --- The summary chart and percentages ------------------------------------------------------

// A comparison of solutions whose totals are given (hundredths), each one
// item priced from the settings, drawn without a window.
std::vector<std::wstring> DrawSummary(CComparisonDlg& dlg, const std::vector<int>& totals)
{
    std::vector<CComparisonRule> rules;
    // Gives each total its own solution and item: the first goes to S1 and IT01, the second to S2
    // and IT02. There can be ten totals at most, as solutions end at S10.
    for (std::size_t i = 0; i < totals.size(); ++i) {
        CComparisonRule rule;
        rule.m_strProd = L"JBA";
        rule.m_strSolution = L"S" + std::to_wstring(i + 1);
        rule.m_strLib = L"IT" + std::to_wstring(i + 1);
        rule.m_strQte = L"1";
        rules.push_back(rule);
        // For one piece the price in ten-thousandths is the total times 100: 1150 becomes 115000,
        // and 115000 x 100 / 10000 is 1150 again. The time is left alone, so no labour is added.
        dlg.Data().GetItem(static_cast<int>(i) + 1).price = totals[i] * 100;
    }
    CRefComparisonInputs line;
    line.product = L"JBA";
    dlg.m_chDecimal = L',';
    EXPECT_TRUE(dlg.Data().Evaluate(line, 1.0, rules, {}));
    // The order matters: Evaluate makes the entries, the totals add them up, and the painting
    // shows those totals.
    dlg.ComputeTotals();
    CRecordingDC dc(CSize(1000, 540));
    dlg.PaintCanvas(&dc, CRect(0, 0, 1000, 540));
    return Texts(dc);
}

TEST_F(ComparisonDlgTest, TheChartOfALargestTotalOf100000StepsBy25000UpTo125000)
{
    CComparisonDlg dlg;
    // The step of 25000 is drawn as 250, because labels show whole currency units. A total equal
    // to four steps still gets a fifth above it. The second solution is at 40000 / 100000, hence
    // -60%.
    const std::vector<std::wstring> texts = DrawSummary(dlg, {100000, 40000});
    for (const wchar_t* label : {L"0", L"250", L"500", L"750", L"1000", L"1250"})
        EXPECT_TRUE(Has(texts, label)) << testing::PrintToString(std::wstring(label));
    EXPECT_FALSE(Has(texts, L"1500"));
    EXPECT_TRUE(Has(texts, L"1 000,00"));
    EXPECT_TRUE(Has(texts, L"-60%"));
}

TEST_F(ComparisonDlgTest, PercentagesCompareEachTotalWithTheFirstSolution)
{
    CComparisonDlg dlg;
    const std::vector<std::wstring> texts = DrawSummary(dlg, {1000, 1150, 850});
    for (const wchar_t* text : {L"+0%", L"+15%", L"-15%"})
        EXPECT_TRUE(Has(texts, text)) << testing::PrintToString(std::wstring(text));
    CComparisonDlg zero;
    const std::vector<std::wstring> none = DrawSummary(zero, {0, 1150});
    // Both solutions must show it: the reference itself and the 1150, which cannot be divided by a
    // reference of 0.
    EXPECT_EQ(std::count(none.begin(), none.end(), L"+0%"), 2) << "a reference total of 0 gives +0%";
}

// --- Printing ---------------------------------------------------------------------------------

TEST_F(ComparisonDlgTest, PrintingMakesOneLandscapePageNamedComparatif)
{
    EXPECT_EQ(CComparisonDlg::OfferedPrintSettings().orientation, CPrintSettings::Orientation::Landscape);
    // An output file left in the application's settings must not reach the settings offered here.
    app.m_printSettings.outputFile = L"kept.pdf";
    EXPECT_TRUE(CComparisonDlg::OfferedPrintSettings().outputFile.empty()) << "no printing to a file";
    CPrintSettings chosen;
    chosen.orientation = CPrintSettings::Orientation::Landscape;
    // The answers are taken in order, so the first click on print is accepted and the second
    // cancelled. Both have to be in place before the dialog runs.
    host.Printer().AnswerPrintDialog(chosen);
    host.Printer().CancelPrintDialog();
    host.OnNextModal([&](CDialog& d) {
        CHeadlessUser::ClickDlgItem(d, CComparisonDlg::IDC_PRINT);
        CHeadlessUser::ClickDlgItem(d, CComparisonDlg::IDC_PRINT); // cancelled: nothing printed
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    dlg.DoModal();
    // Two dialogs but one job: the cancelled one must not even start a document.
    EXPECT_EQ(host.Printer().PrintDialogsShown(), 2);
    ASSERT_EQ(host.Printer().Jobs().size(), 1u);
    const auto& job = host.Printer().Jobs()[0];
    EXPECT_EQ(job.title, L"Comparatif");
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& page = job.pages[0];
    auto shows = [&](const std::wstring& text) {
        // The page lines hold drawn texts in quotation marks. Searching with the marks finds whole
        // texts only, so a longer number containing this one does not count.
        const std::wstring quoted = L"\"" + text + L"\"";
        return std::any_of(page.begin(), page.end(),
                           [&](const std::wstring& line) { return line.find(quoted) != std::wstring::npos; });
    };
    EXPECT_TRUE(shows(L"4 485,15"));
    EXPECT_TRUE(shows(L"-22%"));
    EXPECT_TRUE(boxes.empty());
}

// --- The cost items dialog ----------------------------------------------------------------------

class ComparisonParamsDlgTest : public ComparisonDlgTest {
protected:
    // Items 1 to count listed (presence 1), the odd ones used (2).
    void List(int count)
    {
        // The comparison is filled directly and never opened, so the cost items dialog works on
        // data alone. This List hides the base class's List for the view control.
        comparison.m_chDecimal = L',';
        for (int item = 1; item <= count; ++item) {
            auto& entry = comparison.Data().GetItem(item);
            entry.presence = item % 2 == 1 ? 2 : 1;
            // Item n costs n.00 and takes n hundredths of an hour, so the values in a row tell
            // which item it shows.
            entry.price = item * 10000;
            entry.time = item;
            entry.unit = L"m";
        }
    }
    bool RowShown(CDialog& d, int row)
    {
        // The price field stands for the whole row.
        return Shown(d, CComparisonParamsDlg::kRowIds[static_cast<std::size_t>(row)].price);
    }
    CComparisonDlg comparison;
};

TEST_F(ComparisonParamsDlgTest, ThirteenItemsMakeTwoPagesAndTheFilterKeepsTheUsedOnes)
{
    // A page has twelve rows, so the thirteenth item is alone on the second page.
    List(13);
    host.OnNextModal([&](CDialog& d) {
        auto& params = static_cast<CComparisonParamsDlg&>(d);
        EXPECT_EQ(d.GetDlgItemText(CComparisonParamsDlg::IDC_PAGE_TEXT), L"1/2");
        EXPECT_TRUE(d.GetDlgItem(CComparisonParamsDlg::IDC_SCROLL)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(1379), L"1,00");
        EXPECT_EQ(d.GetDlgItemText(1381), L"0,01");
        EXPECT_EQ(d.GetDlgItemText(1380), L"m");
        EXPECT_TRUE(RowShown(d, 11));
        // Pages count from 1; a number outside the range is refused with false.
        EXPECT_FALSE(params.ShowPage(0));
        EXPECT_FALSE(params.ShowPage(3));
        CHeadlessUser::Scroll(*d.GetDlgItem(CComparisonParamsDlg::IDC_SCROLL), SB_LINEDOWN);
        EXPECT_EQ(d.GetDlgItemText(CComparisonParamsDlg::IDC_PAGE_TEXT), L"2/2");
        EXPECT_EQ(params.RowItem(0), 13);
        EXPECT_TRUE(RowShown(d, 0));
        EXPECT_FALSE(RowShown(d, 1));
        // The odd items 1 to 13 are seven and fit one page. Page 2, open at this moment, no longer
        // exists, so the dialog has to fall back to page 1, where row 1 now shows item 3.
        CHeadlessUser::ClickDlgItem(d, CComparisonParamsDlg::IDC_FILTER);
        EXPECT_EQ(d.GetDlgItemText(CComparisonParamsDlg::IDC_PAGE_TEXT), L"1/1") << "seven used items: the last page";
        EXPECT_FALSE(d.GetDlgItem(CComparisonParamsDlg::IDC_SCROLL)->IsWindowEnabled());
        EXPECT_EQ(params.RowItem(1), 3);
        EXPECT_FALSE(RowShown(d, 7));
        CHeadlessUser::ClickDlgItem(d, CComparisonParamsDlg::IDC_HELP_BUTTON);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    app.m_strHelpFilePath = L"/opt/quillmar/help/quillmar.hhp";
    CComparisonParamsDlg dialog;
    // The dialog works through this pointer, so it is set before DoModal and the comparison must
    // outlive the dialog.
    dialog.m_pComparison = &comparison;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(host.HelpTopics(), std::vector<std::wstring>{L"/opt/quillmar/help/quillmar.hhp::/COMP.htm"});
}

TEST_F(ComparisonParamsDlgTest, WithoutItemsOnePageAndNoRows)
{
    host.OnNextModal([&](CDialog& d) {
        // An empty list still counts as one page.
        EXPECT_EQ(d.GetDlgItemText(CComparisonParamsDlg::IDC_PAGE_TEXT), L"1/1");
        for (int row = 0; row < CComparisonParamsDlg::kRows; ++row)
            EXPECT_FALSE(RowShown(d, row)) << row;
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CComparisonParamsDlg dialog;
    dialog.m_pComparison = &comparison;
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ComparisonParamsDlgTest, EditsAreRoundedShownAgainAndReachTheComparisonOnlyThroughOK)
{
    List(2);
    // Both endings work on the same comparison, OK first, then Cancel with the same edits.
    for (const int ending : {IDOK, IDCANCEL}) {
        host.OnNextModal([&](CDialog& d) {
            auto& params = static_cast<CComparisonParamsDlg&>(d);
            CHeadlessUser::TypeDlgItem(d, 1379, L"12,34567");
            // Called directly to stand for leaving the field: it rounds to four decimals and
            // writes the result back.
            params.OnEditKillFocus(1, 0);
            EXPECT_EQ(d.GetDlgItemText(1379), L"12,3457");
            // A point is accepted although the comparison uses a comma. This field is not left
            // before the click, and OK has to round its 25.5 hundredths to 26.
            CHeadlessUser::TypeDlgItem(d, 1384, L"0.255");
            CHeadlessUser::ClickDlgItem(d, ending);
        });
        CComparisonParamsDlg dialog;
        dialog.m_pComparison = &comparison;
        dialog.DoModal();
        if (ending == IDOK) {
            EXPECT_EQ(comparison.Data().GetItem(1).price, 123457);
            EXPECT_EQ(comparison.Data().GetItem(2).time, 26) << "a pending edit is stored by OK";
            // Puts the starting values back, so the Cancel pass can prove that its edits did not
            // arrive.
            comparison.Data().GetItem(1).price = 10000;
            comparison.Data().GetItem(2).time = 2;
        } else {
            EXPECT_EQ(comparison.Data().GetItem(1).price, 10000);
            EXPECT_EQ(comparison.Data().GetItem(2).time, 2);
        }
    }
}

TEST_F(ComparisonDlgTest, TheCostItemsWrittenAfterOKAreThoseOfTheItemsInUse)
{
    host.OnNextModal([&](CDialog& d) {
        // Registered while the outer dialog is running, so it serves the next one to open, the
        // cost items dialog started by the click below.
        host.OnNextModal([&](CDialog& items) {
            EXPECT_EQ(items.GetDlgItemText(CComparisonParamsDlg::IDC_PAGE_TEXT), L"1/1");
            EXPECT_EQ(static_cast<CComparisonParamsDlg&>(items).RowItem(0), 3) << "only the cable is priced here";
            CHeadlessUser::TypeDlgItem(items, 1379, L"2,5");
            CHeadlessUser::ClickDlgItem(items, IDOK);
        });
        CHeadlessUser::ClickDlgItem(d, CComparisonDlg::IDC_COST_ITEMS);
        // The open comparison takes over the new price at once, without its own OK.
        EXPECT_EQ(d.GetDlgItemText(CComparisonDlg::IDC_CABLE_PRICE), L"2,50");
        // Cancelling here does not undo the cost items; they were written when their own dialog
        // ended with OK.
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CComparisonDlg dlg;
    SampleLine(dlg);
    dlg.DoModal();
    EXPECT_EQ(app.GetSetting(L"Comp", L"IT03", L""), L"250,00;15");
    EXPECT_EQ(app.GetSetting(L"Comp", L"IT01", L"none"), L"none") << "article items are not written";
    // 110 m at 2.50 is 275.00 in place of 264.00.
    EXPECT_EQ(dlg.Data().GetSolution(1).material, 139800 - 26400 + 27500);
}

} // namespace

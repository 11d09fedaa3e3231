// The options panel of the reference form on the headless host: the
// coefficient and percentage pairs, the decimal separator, the range check,
// OK with and without changes, the price lists offered, APOD mode, the
// defaults, the tariff-coefficient rows, hidden rows, and the article
// import started from the panel; and the line page's sections button.

#include "platform/dbf/CCdxTagDef.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CScrollBar.h"
#include "platform/core/FrameworkText.h"
#include "platform/profile/CProfileFile.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CLineSectionsDlg.h"
#include "pricing/reference/CRefOptionsPanel.h"
#include "support/DbfFixture.h"
#include "support/TestFolders.h"
#include "RefWndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qlm::test {
namespace {

using Panel = CRefOptionsPanel;

// Drives the options panel as a user would, by setting control texts and sending WM_COMMAND, and
// then checks the controls, the form's model and the stored settings. A test prepares the model,
// settings or data folder first, calls Open, types and clicks, and ends with OK or Cancel, both of
// which destroy the panel's window. The form is fetched on first use and shared by the helpers, so
// a model change made before Open is what the panel starts from. Answers to message boxes and file
// dialogs are queued on the host before the click that raises them.
class RefOptionsPanelTest : public RefWndFixture {
protected:
    CRefDlg& Form()
    {
        if (!form) {
            wnd = &Reference();
            form = &wnd->Form();
        }
        return *form;
    }
    // The panel opened on the root, as the form's options command does.
    Panel& Open()
    {
        // The root is selected first, so the panel opens on the same node in every test.
        Form().SelectNode(CRefFormModel::kNodeRoot);
        Form().ShowEditPanel(true, 0);
        EXPECT_TRUE(Form().OptionsPanel().HasWindow());
        return Form().OptionsPanel();
    }
    std::wstring Text(int id) { return Form().OptionsPanel().GetDlgItemText(id); }
    void Type(int id, const std::wstring& text) { Form().OptionsPanel().SetDlgItemText(id, text); }
    void Click(int id) { Form().OptionsPanel().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    bool Shown(int id) { return Form().OptionsPanel().GetDlgItem(id)->GetPeer()->IsVisible(); }
    bool Asked(UINT id)
    {
        const auto& boxes = host.Prompts().MessageBoxes();
        // Searches all messages the host has recorded so far and accepts the resource text as a
        // part of a longer message.
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const CMessageBoxRequest& r) { return r.text.find(AfxLoadString(id)) != std::wstring::npos; });
    }
    std::wstring Setting(const wchar_t* section, const wchar_t* key)
    {
        // The fallback "(none)" tells a key that was not written from one that was stored empty.
        return app.GetSetting(section, key, L"(none)");
    }
    double Coef(int kind) { return Form().Model().m_params.KindCoef(kind); }

    bool Modified()
    {
        // Called for its side effect: wnd stays null until Form() has run once.
        Form();
        return wnd->IsModified();
    }

    CRefWnd* wnd = nullptr;
    CRefDlg* form = nullptr;
};

const CRefOptionsRow& Row(int kind)
{
    // The kind must have a row in Rows(), because the search result is dereferenced directly.
    return *std::find_if(Panel::Rows().begin(), Panel::Rows().end(), [&](const CRefOptionsRow& r) { return r.kind == kind; });
}

TEST_F(RefOptionsPanelTest, CoefficientAndPercentageFollowEachOther)
{
    Open();
    const CRefOptionsRow& jdp = Row(kRefKindJDP);
    // The pair obeys percentage = (1 - coefficient) x 100: 0.85 gives 15, and 20 gives back 0.8.
    // Emptying one field empties the other instead of showing 0 or 100. The cases run in turn on
    // one panel, so each starts from the texts the previous one left.
    const struct {
        int typedIn;
        std::wstring typed;
        int partner;
        std::wstring shown;
    } cases[] = {
        {jdp.coefId, L"0.85", jdp.percentId, L"15"},
        {jdp.percentId, L"20", jdp.coefId, L"0.8"},
        {jdp.coefId, L"", jdp.percentId, L""},
        {jdp.percentId, L"", jdp.coefId, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typedIn, c.typed);
        EXPECT_EQ(Text(c.partner), c.shown);
    }
}

TEST_F(RefOptionsPanelTest, ACommaAsDecimalSeparatorIsAppliedAsAPoint)
{
    // Set before Open, so the fields are filled and read with the comma from the start.
    Form().Model().m_chDecimal = L',';
    Open();
    EXPECT_EQ(Text(Row(kRefKindJDP).coefId), L"1");
    Type(Row(kRefKindJDP).coefId, L"0,9");
    EXPECT_EQ(Text(Row(kRefKindJDP).percentId), L"10");
    Click(Panel::IDC_APPLY);
    EXPECT_FALSE(Form().OptionsPanel().HasWindow());
    // A parser that stopped at the comma would give 0 here, so 0.9 proves the separator was
    // converted.
    EXPECT_DOUBLE_EQ(Coef(kRefKindJDP), 0.9);
    EXPECT_TRUE(Modified());
}

TEST_F(RefOptionsPanelTest, ACoefficientAboveTwoIsRefusedAndNothingApplied)
{
    Form().Model().m_chDecimal = L',';
    Open();
    // This value is in range and is still expected to be held back: one bad coefficient blocks the
    // whole panel, so JNA stays at 1.0 along with JDP.
    Type(Row(kRefKindJNA).coefId, L"0,5");
    Type(Row(kRefKindJDP).coefId, L"2,5");
    Click(Panel::IDC_APPLY);
    EXPECT_TRUE(Form().OptionsPanel().HasWindow());
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u); // the range message
    // Both typed texts must survive the refusal, so the user can correct the one that is wrong.
    EXPECT_EQ(Text(Row(kRefKindJDP).coefId), L"2,5");
    EXPECT_EQ(Text(Row(kRefKindJNA).coefId), L"0,5");
    EXPECT_DOUBLE_EQ(Coef(kRefKindJDP), 1.0);
    EXPECT_DOUBLE_EQ(Coef(kRefKindJNA), 1.0);
}

TEST_F(RefOptionsPanelTest, OkWithoutChangesOrWithOnlyTheGroupingDoesNotRecompute)
{
    Open();
    Click(Panel::IDC_APPLY);
    EXPECT_FALSE(Form().OptionsPanel().HasWindow());
    EXPECT_FALSE(Modified());
    // The first OK destroyed the window, so the panel has to be opened again for the second half.
    Open();
    Form().OptionsPanel().CheckDlgButton(Panel::IDC_GROUP_REFS, BST_CHECKED);
    Click(Panel::IDC_APPLY);
    // The grouping reaches the model although the document does not count as modified, since it
    // changes no amount that needs recomputing.
    EXPECT_EQ(Form().Model().m_nRefGrp, 1);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Form().Model().PanelState(), CRefFormModel::kPanelNone);
}

TEST_F(RefOptionsPanelTest, CancelDropsTheValues)
{
    Open();
    Type(Row(kRefKindJNA).coefId, L"0.5");
    Click(Panel::IDC_CANCEL);
    EXPECT_FALSE(Form().OptionsPanel().HasWindow());
    EXPECT_DOUBLE_EQ(Coef(kRefKindJNA), 1.0);
    EXPECT_FALSE(Modified());
}

TEST_F(RefOptionsPanelTest, OnlyNamedPriceListsBeyondTheFourthAreOffered)
{
    Open();
    auto* list = dynamic_cast<CComboBox*>(Form().OptionsPanel().GetDlgItem(Panel::IDC_PRICE_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4); // the sample names lists 1 to 4 only
    EXPECT_EQ(list->GetLBText(1), L"Export price list");
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(Text(Panel::IDC_CURRENCY), L"EUR");
    list->SetCurSel(2);
    // SetCurSel sends no notification to the parent, so the selection change a user would cause is
    // sent by hand.
    Form().OptionsPanel().SendMessage(WM_COMMAND, MAKEWPARAM(Panel::IDC_PRICE_LIST, CBN_SELCHANGE), 0);
    EXPECT_EQ(Text(Panel::IDC_CURRENCY), L"EUR");
    Click(Panel::IDC_APPLY);
    EXPECT_EQ(Form().Model().m_params.m_nPriceList, 2);
    // The model counts price lists from 0 and the setting from 1: selection 2 is stored as "3".
    EXPECT_EQ(Setting(L"Database", L"CurrentCat"), L"3");
    EXPECT_TRUE(Modified());
}

TEST_F(RefOptionsPanelTest, ApodModeEditsTheApodKindsAndStoresTheirKeys)
{
    // Written before the first use of the form, so the mode is already on when the panel is
    // created.
    app.WriteSetting(L"Design", L"APOD", L"1");
    Panel& panel = Open();
    EXPECT_EQ(panel.m_nKindJSA, kRefKindJsa);
    EXPECT_EQ(panel.m_nKindJSC, kRefKindJsc);
    // The row is still looked up under kRefKindJSA; APOD mode changes the kind that the row edits,
    // not the row itself.
    Type(Row(kRefKindJSA).coefId, L"0.7");
    host.Prompts().AnswerMessageBox(IDOK);
    Click(Panel::IDC_DEFAULTS);
    EXPECT_TRUE(Asked(31105));
    // The typed 0.7 goes under the APOD key with six decimals, and the plain JSA key must stay
    // unwritten. Rows that were not touched, such as JDP, are stored too.
    EXPECT_EQ(Setting(L"Ref", L"JSA-APOD"), L"0.700000");
    EXPECT_EQ(Setting(L"Ref", L"JSA"), L"(none)");
    EXPECT_EQ(Setting(L"Ref", L"JDP"), L"1.000000");
    EXPECT_EQ(Setting(L"Comp", L"MO"), L"0");
    EXPECT_EQ(Setting(L"Ref", L"RefGrp"), L"0");
    // The panel stays open and the form keeps its values.
    EXPECT_TRUE(panel.HasWindow());
    EXPECT_DOUBLE_EQ(Coef(kRefKindJsa), 1.0);
    // Storing defaults and applying are separate steps: the coefficient moves from 1.0 to 0.7 at
    // this click, and for the APOD kind alone.
    Click(Panel::IDC_APPLY);
    EXPECT_DOUBLE_EQ(Coef(kRefKindJsa), 0.7);
    EXPECT_DOUBLE_EQ(Coef(kRefKindJSA), 1.0);
}

TEST_F(RefOptionsPanelTest, DefaultsAreNotStoredWhenTheQuestionIsCancelled)
{
    Open();
    Type(Row(kRefKindJDP).coefId, L"0.5");
    host.Prompts().AnswerMessageBox(IDCANCEL);
    Click(Panel::IDC_DEFAULTS);
    EXPECT_EQ(Setting(L"Ref", L"JDP"), L"(none)");
}

TEST_F(RefOptionsPanelTest, ARowOfAKindWithTooSmallARatingIsHidden)
{
    // A largest rating of 16 is too small for a row and 40 is enough. Both are set before Open,
    // ahead of the panel deciding which rows to show.
    Form().Model().m_config.m_nArrangements[kRefKindJDP][CRefConfig::kMaxRating] = 16;
    Form().Model().m_config.m_nArrangements[kRefKindJNA][CRefConfig::kMaxRating] = 40;
    Open();
    const CRefOptionsRow& jdp = Row(kRefKindJDP);
    // The five controls of a row must disappear together, or a stray caption or percent sign would
    // remain.
    for (int id : {jdp.codeId, jdp.coefId, jdp.captionId, jdp.percentId, jdp.signId})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(Row(kRefKindJNA).coefId));
}

TEST_F(RefOptionsPanelTest, TheReferencesListShowsOnlyForModesOneAndTwo)
{
    Form().Model().m_params.m_nRefs = 0;
    Open();
    EXPECT_FALSE(Shown(Panel::IDC_REFS));
    // The panel is closed before the mode changes, so that the next Open starts from the new
    // value.
    Click(Panel::IDC_CANCEL);
    Form().Model().m_params.m_nRefs = 2;
    Open();
    EXPECT_TRUE(Shown(Panel::IDC_REFS));
    auto* list = dynamic_cast<CComboBox*>(Form().OptionsPanel().GetDlgItem(Panel::IDC_REFS));
    // The list runs opposite to the mode: entry 0 stands for mode 2 and entry 1 for mode 1, so
    // choosing entry 1 below must give 1.
    EXPECT_EQ(list->GetCurSel(), 0);
    list->SetCurSel(1);
    Click(Panel::IDC_APPLY);
    EXPECT_EQ(Form().Model().m_params.m_nRefs, 1);
    EXPECT_TRUE(Modified());
}

// --- Tariff-coefficient mode ---

TEST_F(RefOptionsPanelTest, TariffRecordsFillSixRowsAndScroll)
{
    std::vector<std::vector<std::string>> rows;
    // Prices run from 91 to 98 and LOCAL alternates between 3 and 8, so both marks have to be
    // taken as tariff records for all eight to be listed.
    for (int i = 1; i <= 8; ++i)
        rows.push_back({"TC" + std::to_string(i), "Tariff " + std::to_string(i), std::to_string(90 + i), i % 2 ? "3" : "8"});
    // An ordinary article with an empty LOCAL field. If it were counted as a tariff record, the
    // scroll range below would end at 3.
    rows.push_back({"JTA25ED11", "Straight", "41250", ""});
    ASSERT_TRUE(WriteTable(dir.File(L"ARTICLE.DBU"), {"REFERENCE:C:22", "DESIGN_1:C:60", "PRIX_1:N:12:0", "LOCAL:C:1"}, rows));
    app.m_strPartnumDir = dir.Folder();
    app.WriteSetting(L"Database", L"UseTC", L"1");
    Panel& panel = Open();
    ASSERT_TRUE(panel.m_bTariffMode);
    EXPECT_FALSE(Shown(Row(kRefKindJSC).coefId));
    EXPECT_EQ(Text(Panel::IDC_ROWS_TITLE), AfxLoadString(31062));
    EXPECT_EQ(Text(Panel::kTariffDesignations[0]), L"Tariff 1");
    EXPECT_EQ(Text(Row(kRefKindJSA).codeId), L"TC1");
    EXPECT_EQ(Text(Row(kRefKindJBX).codeId), L"TC6");
    auto* bar = dynamic_cast<CScrollBar*>(panel.GetDlgItem(Panel::IDC_TARIFF_SCROLL));
    ASSERT_NE(bar, nullptr);
    int low = -1;
    int high = -1;
    bar->GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    // Eight records over six rows leave 8 - 6 = 2 positions to scroll.
    EXPECT_EQ(high, 2);
    EXPECT_TRUE(bar->IsWindowEnabled());
    // The bar is passed as LPARAM, as Windows does for a scroll bar control. The page step ends at
    // the limit 2, which puts records 3 to 8 in the six rows.
    panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(bar->GetScrollPos(), 2);
    EXPECT_EQ(Text(Row(kRefKindJSA).codeId), L"TC3");
    // "95" is 0.95, a discount of 5 %.
    EXPECT_EQ(Text(Row(kRefKindJBX).codeId), L"TC8");
    // The second visible row now holds TC4 with price 94: 94 / 100 = 0.94, and 100 - 94 = 6
    // percent.
    EXPECT_EQ(Text(Row(kRefKindJNA).coefId), L"0.94");
    EXPECT_EQ(Text(Row(kRefKindJNA).percentId), L"6");
    // The rows are read only and OK leaves the kind coefficients alone.
    Click(Panel::IDC_APPLY);
    EXPECT_DOUBLE_EQ(Coef(kRefKindJNA), 1.0);
}

// --- The article import from the panel ---

TEST_F(RefOptionsPanelTest, AnImportUpdatesTheTableAndMakesCancelRecompute)
{
    // The import writes to the article table, so it works on copies in the test's own folder and
    // the shared sample stays as it is.
    for (const char* name : {"ARTICLE.DBU", "ARTICLE.CDX"})
        std::filesystem::copy_file(std::string(qlm::test::ShareDir() + "/BD/") + name, dir.Path() / name);
    app.m_strPartnumDir = dir.Folder();
    // One article per line, with an empty middle field and a decimal comma in the price.
    dir.WriteBytes(L"prices.txt", "JTA25ED11;;123,45\r\n");
    Panel& panel = Open();
    host.Prompts().AnswerFileDialog(dir.File(L"prices.txt"));
    Click(Panel::IDC_IMPORT);
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].initialDir, dir.Folder());
    EXPECT_TRUE(Asked(32227));
    EXPECT_TRUE(panel.m_bImported);
    // Cancel drops typed values, but the new prices are already in the table. The imported flag
    // therefore makes even Cancel mark the document as modified.
    Click(Panel::IDC_CANCEL);
    EXPECT_TRUE(Modified());
}

TEST_F(RefOptionsPanelTest, ACancelledOrFailedImportLeavesTheFlag)
{
    for (const char* name : {"ARTICLE.DBU", "ARTICLE.CDX"})
        std::filesystem::copy_file(std::string(qlm::test::ShareDir() + "/BD/") + name, dir.Path() / name);
    app.m_strPartnumDir = dir.Folder();
    dir.WriteBytes(L"prices.txt", "NOTHING;;1\r\n");
    Panel& panel = Open();
    // Two attempts in one test: the first ends at the dismissed file dialog, the second reads a
    // file whose only line leads to message 61728. Neither may set the flag, so Cancel leaves the
    // document unmodified.
    host.Prompts().CancelFileDialog();
    Click(Panel::IDC_IMPORT);
    host.Prompts().AnswerFileDialog(dir.File(L"prices.txt"));
    Click(Panel::IDC_IMPORT);
    EXPECT_TRUE(Asked(61728));
    EXPECT_FALSE(Asked(32227));
    EXPECT_FALSE(panel.m_bImported);
    Click(Panel::IDC_CANCEL);
    EXPECT_FALSE(Modified());
}

} // namespace
} // namespace qlm::test

namespace qlm::test {
namespace {

// The line page's sections button opens the sections editor on the line
// being edited, with the total of the line's number field.
TEST_F(RefOptionsPanelTest, TheSectionsButtonEditsTheSectionsOfTheLine)
{
    CRefDlg& dlg = Form();
    dlg.Model().m_nCurLine = 0;
    CRefLine& line = dlg.CurLine();
    line.m_nKind = kRefKindJDP;
    line.m_nVariant = 10;
    line.m_sections.clear();
    // The line has no sections at this point, so the three tabs expected below can come from this
    // field alone.
    dlg.SetDlgItemText(CRefDlg::IDC_NUMBER, L"3");
    int tabs = 0;
    // Registered before the command is sent, because SendMessage does not return until the modal
    // dialog has closed. The tab count is copied out here, while the dialog still exists.
    host.OnNextModal([&](CDialog& d) {
        auto* sections = dynamic_cast<CLineSectionsDlg*>(&d);
        ASSERT_NE(sections, nullptr);
        tabs = static_cast<int>(sections->WorkingLine().m_sections.size());
        // One step up takes the first section from 1 to 2. The total stays 3, so the three
        // sections of 1 shrink to two, with quantities 2 and 1.
        CHeadlessUser::ClickSpin(*d.GetDlgItem(CLineSectionsDlg::IDC_QUANTITY_SPIN), 1);
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, CRefDlg::IDC_SECTIONS, 0);
    EXPECT_EQ(tabs, 3);
    ASSERT_EQ(line.m_sections.size(), 2u);
    EXPECT_EQ(line.m_sections[0].Quantity(), 2);
    EXPECT_EQ(line.m_sections[1].Quantity(), 1);
}

} // namespace
} // namespace qlm::test

// The options panel of the linear form: coefficients and their discount
// percentages, the price-list change (conversion row, coefficients kept
// only up to 2), apply and close (a recompute after an import), the
// defaults stored in [Linear] as "%f", the tariff-coefficient list of the
// article table, the families shown, and the values apart from the window.

#include "document/CSettingsAccess.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/linear/CLinearOptionsPanel.h"
#include "pricing/linear/CLinearOptionsValues.h"
#include "LinearFormFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = CLinearOptionsValues;

// --- the values -------------------------------------------------------------------------------

TEST(LinearOptionsValues, CoefficientAndPercentageFollowEachOther)
{
    // A coefficient of true means the typed text is a coefficient and the partner a discount
    // percentage; false means the reverse.
    struct Case {
        const wchar_t* typed;
        bool coefficient;
        wchar_t decimal;
        const wchar_t* partner;
    };
    // The pair is tied by percentage = 100 * (1 - coefficient): 0.85 gives 15, and 12.5 % gives 1
    // - 0.125 = 0.875. A negative percentage is a surcharge, so -10 gives 1.1. Empty or unreadable
    // text counts as 0, hence the partner 100. The decimal character applies to both the text read
    // and the text returned.
    const Case cases[] = {
        {L"1", true, L'.', L"0"},       {L"12.5", false, L'.', L"0.875"}, {L"0.85", true, L'.', L"15"},
        {L"0,875", true, L',', L"12,5"}, {L"12.5", false, L',', L"0,875"}, {L"abc", true, L'.', L"100"},
        {L"-10", false, L'.', L"1.1"},  {L"", true, L'.', L"100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values::PartnerText(c.typed, c.coefficient, c.decimal), c.partner) << c.typed;
}

TEST(LinearOptionsValues, TariffCoefficientsAreWholePercents)
{
    // The text is divided by 100, and a fraction of a percent survives: 87.5 gives 0.875. Unlike
    // PartnerText, empty or unreadable text gives no value at all instead of 0, so a caller can
    // tell a missing coefficient from a zero one.
    EXPECT_EQ(Values::TariffCoefficient(L"75"), 0.75);
    EXPECT_EQ(Values::TariffCoefficient(L"100"), 1.0);
    EXPECT_EQ(Values::TariffCoefficient(L"87.5"), 0.875);
    EXPECT_EQ(Values::TariffCoefficient(L""), std::nullopt);
    EXPECT_EQ(Values::TariffCoefficient(L"n/a"), std::nullopt);
}

// Settings kept in memory, so that a test can look at exactly which keys StoreDefaults wrote and
// with what text.
class CRecordingSettings : public CSettingsAccess {
public:
    std::wstring GetSetting(const std::wstring&, const std::wstring& key, const std::wstring& fallback) const override
    {
        // The section is ignored on reading because the map is keyed by the key alone. That is
        // enough as long as the writes go to one section, which WriteSetting checks.
        const auto found = written.find(key);
        return found != written.end() ? found->second : fallback;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        // An EXPECT does not stop the call, so a value sent to a wrong section is still recorded
        // under its key while the test fails.
        EXPECT_EQ(section, L"Linear");
        written[key] = value;
    }
    std::map<std::wstring, std::wstring> written;
};

TEST(LinearOptionsValues, ApplyCopiesRowsToTheirRangesAndDefaultsAreStoredAsPercentF)
{
    CLinearParams params;
    std::array<int, 4> shown{1, 1, 1, 1};
    Values values = Values::From(params, shown, true);
    std::array<int, 4> taken{};
    // The result tells about the parameters only: taken starts as zeros while the values hold ones
    // for the families, and the call still returns false.
    EXPECT_FALSE(values.ApplyTo(params, taken, false)) << "nothing changed";
    values.m_dRangeCoef[Values::kJB] = 0.8;
    values.m_dRangeCoef[Values::kJS] = 0.9; // APOD: range 10
    values.m_dCoef = 0.95;
    values.m_bFamilyShown[2] = 0;
    EXPECT_TRUE(values.ApplyTo(params, taken, false));
    // One row of the panel can feed several ranges. The JB value goes to both JBA and JBB, while
    // the JS value set here reaches JSC and leaves JSA at 1.0.
    EXPECT_EQ(params.m_dRangeCoef[kRangeJBA][0], 0.8);
    EXPECT_EQ(params.m_dRangeCoef[kRangeJBB][0], 0.8);
    EXPECT_EQ(params.m_dRangeCoef[kRangeJSC][0], 0.9);
    EXPECT_EQ(params.m_dRangeCoef[kRangeJSA][0], 1.0);
    EXPECT_EQ(params.m_dCoef[0], 0.95);
    EXPECT_EQ(taken, (std::array<int, 4>{1, 1, 0, 1}));
    // Tariff-coefficient mode leaves the range rows alone.
    values.m_dRangeCoef[Values::kJT] = 0.5;
    // The earlier call already brought the other parameters in line with the values, so the new JT
    // value is the sole difference. With the last argument true it is skipped, which gives false
    // and leaves JTA at 1.0.
    EXPECT_FALSE(values.ApplyTo(params, taken, true));
    EXPECT_EQ(params.m_dRangeCoef[kRangeJTA][0], 1.0);

    CRecordingSettings settings;
    // The defaults come from the values, not from the parameters: JT is stored as 0.5 although the
    // call above did not apply it.
    values.StoreDefaults(settings, false);
    EXPECT_EQ(settings.written[L"Coef0"], L"0.950000");
    EXPECT_EQ(settings.written[L"Coef14"], L"1.000000");
    EXPECT_EQ(settings.written[L"JS-APOD"], L"0.900000");
    // Use count for a key that should be absent, because operator[] on the map would insert it
    // with an empty text.
    EXPECT_EQ(settings.written.count(L"JS"), 0u);
    EXPECT_EQ(settings.written[L"JT"], L"0.500000");
    EXPECT_EQ(settings.written[L"Appli2"], L"0");
    EXPECT_EQ(settings.written[L"Taux0"], L"1.000000");
    EXPECT_EQ(settings.written[L"Services"], L"10.000000");
    // A fresh recorder is needed for the size check below, since keys left from the first store
    // would be counted too.
    CRecordingSettings tariff;
    values.StoreDefaults(tariff, true);
    EXPECT_EQ(tariff.written.count(L"JT"), 0u);
    // 21 different keys in all. The range rows are left out in this mode, as the missing JT shows.
    EXPECT_EQ(tariff.written.size(), 4u + 15u + 2u);
}

// --- the panel on the form ---------------------------------------------------------------------

class LinearOptionsPanelTest : public LinearFormFixture {
protected:
    // Opens the panel: the root selected, tab 1.
    CLinearOptionsPanel& Open()
    {
        // The checks here are EXPECTs because the ASSERT macros need a function returning void.
        // The root has to be selected and the tabs updated before tab 1 is asked for. Tests that
        // depend on settings write them before calling Open.
        EXPECT_TRUE(Form().SelectNode(CLinearFormModel::kNodeRoot));
        Form().UpdateTabs();
        EXPECT_TRUE(Model().CanOpenTab(1));
        Form().SelectTab(1);
        EXPECT_TRUE(Form().m_optionsPanel.HasWindow());
        EXPECT_EQ(Model().PanelState(), CLinearFormModel::kPanelEdit);
        return Form().m_optionsPanel;
    }
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs on.
    void Type(CWnd& panel, int id, const std::wstring& text) { ASSERT_TRUE(CHeadlessUser::TypeDlgItem(panel, id, text)); }
};

TEST_F(LinearOptionsPanelTest, PairsPriceListsAndApply)
{
    app.WriteSetting(L"Linear", L"Taux", L"1");
    app.WriteSetting(L"Linear", L"KCoefs", L"1");
    app.WriteSetting(L"Linear", L"Coef3", L"0.9");
    CLinearOptionsPanel& panel = Open();
    // Expected texts are built with the form's own separator, so the test does not depend on the
    // regional settings of the machine.
    const std::wstring sep(1, Form().DecimalSeparator());
    EXPECT_EQ(panel.GetDlgItemText(1312), L"0") << "a coefficient of 1 shows 0 %";
    // Typing in the percentage field of the JT row rewrites its coefficient field at once: 1 -
    // 12.5 / 100 = 0.875.
    Type(panel, 1313, L"12" + sep + L"5");
    EXPECT_EQ(panel.GetDlgItemText(1295), L"0" + sep + L"875");
    EXPECT_TRUE(Shown(panel, CLinearOptionsPanel::IDC_CONV)) << "conversion rates are in use on list 0";
    EXPECT_TRUE(Shown(panel, 1295));
    EXPECT_FALSE(Shown(panel, 1323)) << "the JBX row is never shown";
    // A coefficient above 2 is not kept when the list changes.
    Type(panel, CLinearOptionsPanel::IDC_COEF, L"3");
    auto* lists = dynamic_cast<CComboBox*>(panel.GetDlgItem(CLinearOptionsPanel::IDC_PRICE_LIST));
    ASSERT_NE(lists, nullptr);
    // The index used below is zero-based, so selecting list 3 needs at least four entries.
    ASSERT_GE(lists->GetCount(), 4);
    // Selecting the entry runs the panel's change handling. The field then shows 0.9, the Coef3
    // setting written at the start, in place of the typed 3.
    ASSERT_TRUE(CHeadlessUser::SelectItem(*lists, 3));
    EXPECT_EQ(panel.GetDlgItemText(CLinearOptionsPanel::IDC_COEF), L"0" + sep + L"9");
    EXPECT_FALSE(Shown(panel, CLinearOptionsPanel::IDC_CONV));
    ASSERT_TRUE(CHeadlessUser::SelectItem(*lists, 0));
    // The 3 typed for list 0 was dropped on leaving it, so coming back shows the earlier 1.
    EXPECT_EQ(panel.GetDlgItemText(CLinearOptionsPanel::IDC_COEF), L"1");
    EXPECT_TRUE(Shown(panel, CLinearOptionsPanel::IDC_CONV));
    // Applied directly, 3 is kept; the JT row goes to JTA and JTC.
    Type(panel, CLinearOptionsPanel::IDC_COEF, L"3");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_APPLY));
    EXPECT_FALSE(panel.HasWindow());
    EXPECT_EQ(Model().PanelState(), CLinearFormModel::kPanelNone);
    EXPECT_EQ(Model().m_params.m_dCoef[0], 3.0);
    // The 12.5 % typed before the two list changes is still in force: range rows are not reset by
    // a change of price list.
    EXPECT_EQ(Model().m_params.m_dRangeCoef[kRangeJTA][0], 0.875);
    EXPECT_EQ(Model().m_params.m_dRangeCoef[kRangeJTC][0], 0.875);
    EXPECT_TRUE(wnd->IsModified());
}

TEST_F(LinearOptionsPanelTest, OutOfRangeValuesKeepThePanelWithTheTypedText)
{
    CLinearOptionsPanel& panel = Open();
    // Each entry must be refused by itself: a services value that is too high, then a coefficient
    // that is no number, negative or too large. Here abc is an error, although the paired field
    // would treat it as 0.
    const std::pair<int, const wchar_t*> cases[] = {{CLinearOptionsPanel::IDC_SERVICES, L"150"},
                                                    {CLinearOptionsPanel::IDC_COEF, L"abc"},
                                                    {CLinearOptionsPanel::IDC_COEF, L"-1"},
                                                    {CLinearOptionsPanel::IDC_COEF, L"1e9"}};
    for (const auto& [id, typed] : cases) {
        // The answer has to be queued before the click, because the message box opens while the
        // click is being handled.
        host.Prompts().AnswerMessageBox(IDOK);
        // Boxes add up over the loop, so each case compares with the count taken just before it.
        const std::size_t boxes = host.Prompts().MessageBoxes().size();
        Type(panel, id, typed);
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_APPLY));
        EXPECT_TRUE(panel.HasWindow()) << typed;
        EXPECT_EQ(panel.GetDlgItemText(id), typed);
        EXPECT_GT(host.Prompts().MessageBoxes().size(), boxes) << typed;
        // A valid value goes back in, so that the next case is refused for its own field and not
        // for this one.
        Type(panel, id, id == CLinearOptionsPanel::IDC_SERVICES ? L"10" : L"1");
    }
    // None of the refused attempts reached the model, not even partly.
    EXPECT_EQ(Model().m_params.m_dServices, 10.0);
    EXPECT_EQ(Model().m_params.m_dCoef[0], 1.0);
}

TEST_F(LinearOptionsPanelTest, WithoutRangeCoefficientsTheRowsHideAndTheRowsBelowMoveUp)
{
    app.WriteSetting(L"Linear", L"KCoefs", L"0");
    app.WriteSetting(L"Database", L"JustOneCat", L"yes");
    CLinearOptionsPanel& panel = Open();
    EXPECT_FALSE(Shown(panel, 1295));
    EXPECT_FALSE(Shown(panel, CLinearOptionsPanel::IDC_RANGE_TITLE));
    // Both rectangles are in screen coordinates and both controls lie on the same panel, so their
    // tops can be compared directly. The hidden title keeps its place and serves as the mark for
    // where the moved rows should start.
    CRect title;
    CRect conversion;
    panel.GetDlgItem(CLinearOptionsPanel::IDC_RANGE_TITLE)->GetWindowRect(&title);
    panel.GetDlgItem(CLinearOptionsPanel::IDC_CONV_CAPTION)->GetWindowRect(&conversion);
    EXPECT_EQ(conversion.top, title.top) << "the rows below took the place of the range rows";
    EXPECT_FALSE(panel.GetDlgItem(CLinearOptionsPanel::IDC_PRICE_LIST)->IsWindowEnabled());
    // The hidden values are applied unchanged.
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_APPLY));
    EXPECT_EQ(Model().m_params.m_dRangeCoef[kRangeJTA][0], 1.0);
    EXPECT_FALSE(wnd->IsModified()) << "nothing changed";
}

TEST_F(LinearOptionsPanelTest, StoreAsDefaultsAsksThenWritesLinearKeys)
{
    CLinearOptionsPanel& panel = Open();
    Type(panel, CLinearOptionsPanel::IDC_COEF, L"0.8");
    // Cancelling must leave the settings untouched. The fallback none comes back only when the key
    // has no stored value, which is how the test sees that nothing was written.
    host.Prompts().AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_STORE));
    EXPECT_EQ(app.GetSetting(L"Linear", L"Coef0", L"none"), L"none");
    host.Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_STORE));
    EXPECT_EQ(app.GetSetting(L"Linear", L"Coef0", L"none"), L"0.800000");
    // Storing writes the untouched values too, not just the edited coefficient.
    EXPECT_EQ(app.GetSetting(L"Linear", L"JDP", L"none"), L"1.000000");
    EXPECT_TRUE(panel.HasWindow()) << "the panel stays";
    EXPECT_EQ(Model().m_params.m_dCoef[0], 1.0) << "the form's values do not change";
}

TEST_F(LinearOptionsPanelTest, TariffModeListsTheArticleTablesCoefficientsReadOnly)
{
    app.WriteSetting(L"Database", L"UseTC", L"1");
    CLinearOptionsPanel& panel = Open();
    ASSERT_TRUE(panel.IsTariffMode());
    EXPECT_FALSE(Shown(panel, 1295)) << "the JT row gives way";
    EXPECT_TRUE(Shown(panel, CLinearOptionsPanel::kTariffFirstColumn[0]));
    EXPECT_EQ(panel.GetDlgItemText(CLinearOptionsPanel::IDC_RANGE_TITLE), AfxLoadString(31062));
    // The sample's two tariff records: 100 % and 75 %.
    EXPECT_EQ(panel.GetDlgItemText(1222), L"JTA25EX01");
    EXPECT_EQ(panel.GetDlgItemText(1311), L"1");
    // The second record fills the second row: 75 % is the coefficient 0.75, and its discount is
    // 100 - 75 = 25.
    EXPECT_EQ(panel.GetDlgItemText(1215), L"JTA25EX75");
    const std::wstring sep(1, Form().DecimalSeparator());
    EXPECT_EQ(panel.GetDlgItemText(1296), L"0" + sep + L"75");
    EXPECT_EQ(panel.GetDlgItemText(1314), L"25");
    EXPECT_EQ(panel.GetDlgItemText(1216), L"") << "rows past the last record stay empty";
    EXPECT_FALSE(panel.GetDlgItem(CLinearOptionsPanel::IDC_TARIFF_SCROLL)->IsWindowEnabled()) << "two records: nothing to scroll";
}

// A panel whose import succeeds.
class CImportingPanel : public CLinearOptionsPanel {
protected:
    // Reports success without reading a table, so the test can reach the state after an import
    // with no file and with the article data unchanged.
    bool ImportArticleTable(int, int) override { return true; }
};

TEST_F(LinearOptionsPanelTest, ClosingAfterAnImportStillRecomputesAndAClearedFamilyLeavesTheTree)
{
    CLinearLine line;
    line.m_strLabel = L"Distribution line";
    line.m_nFamily = 2;
    line.m_nRange = kRangeJTA;
    line.m_nRating = 1600;
    line.m_nConductors = 13;
    line.m_nIP = 55;
    // The slots start at -1, which leaves the length as the one slot given a real value.
    line.m_aSlots.fill(-1);
    line.m_aSlots[CLinearLine::kSlotLength] = 10000;
    Model().AppendLine(line);
    // The line went straight into the model, so the tree is rebuilt here to give family 2 its
    // item; the last part of the test checks that this item goes away.
    Form().BuildTree(true);
    // Close after an import: the lines are computed again and the window is modified.
    ASSERT_TRUE(Form().SelectNode(CLinearFormModel::kNodeRoot));
    CImportingPanel importing;
    // This panel is not the form's own m_optionsPanel, so the link to the form is set by hand,
    // before the window is created.
    importing.m_pForm = &Form();
    ASSERT_TRUE(importing.Create(CLinearOptionsPanel::IDD, &Form()));
    importing.ShowWindow(SW_SHOW);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(importing, CLinearOptionsPanel::IDC_IMPORT));
    EXPECT_TRUE(importing.IsImported());
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(importing, CLinearOptionsPanel::IDC_CLOSE));
    EXPECT_FALSE(importing.HasWindow());
    // The test sets no total itself, so a positive one shows that the line was calculated.
    EXPECT_GT(Model().Line(0).Total(2), 0) << "computed";
    EXPECT_TRUE(wnd->IsModified());
    // Family 2 cleared: its item leaves the tree, its line stays.
    CLinearOptionsPanel& panel = Open();
    // The families start as shown, so one click clears the box of family 2.
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, 1301));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, CLinearOptionsPanel::IDC_APPLY));
    EXPECT_EQ(Model().m_bFamilyShown[2], 0);
    EXPECT_EQ(Form().FindNodeItem(CLinearFormModel::FamilyNode(2)), nullptr);
    EXPECT_EQ(Model().LineCount(), 1);
}

} // namespace

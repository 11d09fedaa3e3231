// The line page of the reference form on the headless host: a new line
// through its header, element stage and results to its name in the tree;
// cancelling, copying a saved line back, the line count, the header's
// lists and length field, the comparison question and the comparison it
// opens, and a saved line that the configuration no longer offers.

#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/RefComparisonInputs.h"
#include "pricing/reference/RefHeaderLists.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/TempDir.h"
#include "RefWndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qlm::test {
namespace {

// Plays the user on a headless host: it picks a kind in the tree, fills in the header, walks
// through elements and results, and checks controls, current line and model after each step. The
// form is fetched on first use and kept in a pointer. Message boxes go to a handler that notes
// their text and gives a preset answer, so the answer has to be set before the step that raises a
// question. The noted texts pile up through a test until it clears them. The last two tests call
// the list-building functions directly and need no form.
class RefLinePageTest : public RefWndFixture {
protected:
    CRefDlg& Form()
    {
        // The pointer outlives a visit to the reference mode. A test that leaves the mode and goes
        // on has to null it, so that the next call fetches and shows the form again.
        if (!form) {
            form = &Reference().Form();
            // Shown as the user sees it, so that the user's clicks reach it.
            frame->ShowWindow(SW_SHOW);
            // The walk stops below the frame, which is already shown. A parent left hidden would
            // hide the form and its controls with it.
            for (CWnd* w = form; w && w != frame; w = w->GetParent())
                w->ShowWindow(SW_SHOW);
        }
        return *form;
    }
    // Records every message box and answers it.
    void Answer(int answer)
    {
        // The handler holds this and the answer by value. A later call with another answer takes
        // effect from the next box on.
        host.Prompts().SetMessageBoxHandler([this, answer](const CMessageBoxRequest& request) {
            asked.push_back(request.text);
            // The low four bits of the type hold the button set; the bits above carry the icon and
            // the default button.
            const UINT buttons = request.type & 0xF;
            // The answer is translated to a button the box really has: IDOK becomes IDYES, and
            // IDCANCEL becomes IDNO on a Yes/No box, which has no Cancel button.
            if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                return answer == IDOK ? IDYES : buttons == MB_YESNO ? IDNO : IDCANCEL;
            // A plain notice has one button, so it gets IDOK even when the test answers IDCANCEL.
            if (buttons == MB_OK)
                return IDOK;
            return answer;
        });
    }
    bool Asked(UINT id) const
    {
        // The whole text has to match the string resource, so a message with values filled in
        // would not be found by its id.
        return std::find(asked.begin(), asked.end(), AfxLoadString(id)) != asked.end();
    }
    std::vector<std::wstring> ListTexts(int id)
    {
        std::vector<std::wstring> texts;
        // A missing control, or one that is not a combo box, gives an empty list rather than a
        // crash, and the comparison in the test then fails.
        if (auto* combo = dynamic_cast<CComboBox*>(Form().GetDlgItem(id)))
            for (int i = 0; i < combo->GetCount(); ++i)
                texts.push_back(combo->GetLBText(i));
        return texts;
    }
    // The control has to exist on the form, since the pointer is used unchecked here and in the
    // two helpers below.
    bool Shown(int id) { return Form().GetDlgItem(id)->GetPeer()->IsVisible(); }
    bool Enabled(int id) { return Form().GetDlgItem(id)->IsWindowEnabled(); }
    int Int(int id) { return static_cast<int>(Form().GetDlgItemInt(id)); }
    // A new line of a kind through the tree.
    void StartLine(int family, int kind)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on with its next line.
        ASSERT_TRUE(Form().TreeAction(CRefFormModel::KindNode(family, kind)));
        // This holds for kinds that go straight to the line page. A kind that first asks for its
        // variant stops in another state and cannot be started through this helper.
        ASSERT_EQ(Form().Model().PanelState(), CRefFormModel::kPanelLinePage);
    }

    // Not owned; null until Form() is first called.
    CRefDlg* form = nullptr;
    std::vector<std::wstring> asked;
};

TEST_F(RefLinePageTest, ANewJnaLineGoesThroughHeaderElementsAndResultsIntoTheTree)
{
    // Set before anything else because the line gets no tap-offs, which raises a question on the
    // way to the results.
    Answer(IDOK);
    StartLine(2, kRefKindJNA);
    CRefDlg& dlg = Form();
    EXPECT_EQ(ListTexts(CRefDlg::IDC_RATING), (std::vector<std::wstring>{L"40 A", L"63 A", L"100 A", L"160 A"}));
    EXPECT_EQ(ListTexts(CRefDlg::IDC_CONDUCTORS), (std::vector<std::wstring>{L"4"}));
    EXPECT_FALSE(Enabled(CRefDlg::IDC_CONDUCTORS)) << "one entry: nothing to choose";
    EXPECT_TRUE(Shown(CRefDlg::IDC_NEXT));
    EXPECT_FALSE(Enabled(CRefDlg::IDC_NEXT)) << "no length yet";

    // The line worked out by hand: 100 A, 20 m: 1 feed unit, 6 straight
    // lengths, 1 filler, 7 fixings; its bill 2227.50.
    CHeadlessUser::SelectItem(*dlg.GetDlgItem(CRefDlg::IDC_RATING), 2);
    // The x is refused while typing and the digits around it stay, which leaves 20.
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"2x0");
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_LENGTH), L"20");
    EXPECT_TRUE(Enabled(CRefDlg::IDC_NEXT));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT));
    EXPECT_TRUE(dlg.IsBoardShown());
    EXPECT_FALSE(Shown(CRefDlg::IDC_NEXT));
    EXPECT_TRUE(Shown(CRefDlg::IDC_NEXT2));
    EXPECT_FALSE(Enabled(CRefDlg::IDC_RATING)) << "the header is locked";
    // The line takes the rating itself, 100, and not the position 2 of the chosen list entry.
    EXPECT_EQ(dlg.CurLine().m_nRating, 100);
    EXPECT_EQ(dlg.CurLine().m_nLength, 20);
    // In order: feed unit, straight lengths, filler, fixings. The same four numbers turn up below
    // in counters 0, 3, 6 and 9 of the line.
    EXPECT_EQ((std::array<int, 4>{Int(1164), Int(1169), Int(1170), Int(1171)}), (std::array<int, 4>{1, 6, 1, 7}));
    for (int id : {1353, 1164, 1356, 1169, 1357, 1170, 1358, 1171})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Enabled(1164)) << "computed quantities are not typed";

    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT2));
    // The question comes up because no tap-off was entered; the preset OK lets the line go on to
    // its results.
    EXPECT_TRUE(Asked(CRefDlg::IDS_NO_TAP_OFFS));
    EXPECT_FALSE(dlg.IsBoardShown());
    EXPECT_TRUE(Shown(CRefDlg::IDC_CLOSE_RESULTS));
    EXPECT_TRUE(Shown(CRefDlg::IDC_COUNT_PLUS));
    const CRefLine& line = dlg.CurLine();
    // Amounts are whole hundredths, so the bill of 2227.50 reads 222750.
    EXPECT_EQ(line.Amount(), 222750);
    EXPECT_EQ(line.m_aCounters[0], 1);
    EXPECT_EQ(line.m_aCounters[3], 6);
    EXPECT_EQ(line.m_aCounters[6], 1);
    EXPECT_EQ(line.m_aCounters[9], 7);

    std::wstring proposed;
    // The handler has to be in place before the click below, because the name dialog opens and
    // closes within that click. The proposed text is read first, as typing replaces it.
    host.OnModal(CTextEntryDlg::IDD, [&proposed](CDialog& entry) {
        proposed = entry.GetDlgItemText(CTextEntryDlg::IDC_TEXT);
        CHeadlessUser::TypeDlgItem(entry, CTextEntryDlg::IDC_TEXT, L"Hall");
        CHeadlessUser::ClickDlgItem(entry, IDOK);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_CLOSE_RESULTS));
    // The model holds no line yet, so the proposed name carries the number 1.
    EXPECT_EQ(proposed, AfxLoadString(CRefDlg::IDS_LINE_NAME) + L" 1");
    ASSERT_EQ(dlg.Model().LineCount(), 1);
    EXPECT_EQ(dlg.Model().Line(0).m_strLabel, L"Hall");
    EXPECT_EQ(dlg.Model().PanelState(), CRefFormModel::kPanelNone);
    EXPECT_EQ(dlg.GetSelectedNode(), 0) << "the new item carries the line's index";
    // While being entered, the line had a node of its own in the tree; saving removes it and
    // leaves the node with the line's index.
    EXPECT_EQ(dlg.FindNodeItem(CRefFormModel::NewLineNode(2, kRefKindJNA)), nullptr);
    EXPECT_TRUE(dynamic_cast<CRefWnd*>(dlg.GetParent())->IsModified());
}

// The number of a lighting line: its label comes with its field and spin;
// a line of family 2 has neither, and cancelling hides them again.
TEST_F(RefLinePageTest, TheLuminairesOfALightingLineHaveTheirField)
{
    Answer(IDOK);
    StartLine(3, kRefKindJBA);
    // Label, field and spin have to appear and vanish together, so each check runs over all three.
    for (const int id : {CRefDlg::IDC_NUMBER_LABEL, CRefDlg::IDC_NUMBER, CRefDlg::IDC_NUMBER_SPIN})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_TRUE(Enabled(CRefDlg::IDC_NUMBER));
    EXPECT_EQ(Form().GetDlgItemText(CRefDlg::IDC_NUMBER_LABEL), AfxLoadString(32004));
    CHeadlessUser::ClickDlgItem(Form(), CRefDlg::IDC_PREVIOUS); // cancel, and OK to the question
    ASSERT_EQ(Form().Model().PanelState(), CRefFormModel::kPanelNone);
    for (const int id : {CRefDlg::IDC_NUMBER_LABEL, CRefDlg::IDC_NUMBER, CRefDlg::IDC_NUMBER_SPIN})
        EXPECT_FALSE(Shown(id)) << id;
    // The second line starts on the same form, so a control left visible by the lighting line
    // would be caught here.
    StartLine(2, kRefKindJNA);
    for (const int id : {CRefDlg::IDC_NUMBER_LABEL, CRefDlg::IDC_NUMBER, CRefDlg::IDC_NUMBER_SPIN})
        EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(RefLinePageTest, ATapOffCategoryButtonOpensItsDialogAndTheTotalFollows)
{
    Answer(IDOK);
    StartLine(2, kRefKindJNA);
    CRefDlg& dlg = Form();
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"30");
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT);
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL), L"0");
    // Registered under the dialog's id before the category button is clicked, since the dialog
    // runs inside that click.
    host.OnModal(30734, [](CDialog& groups) {
        CHeadlessUser::TypeDlgItem(groups, 1233, L"4"); // the first unit row
        CHeadlessUser::ClickDlgItem(groups, IDOK);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(dlg, 1200));
    // A slot packs two numbers: the typed quantity 4 in the low 16 bits and 55 above them,
    // together 3604484. The total on the page counts only the low half and so shows 4.
    EXPECT_EQ(dlg.CurLine().m_aSlots[0], 4 | (55 << 16));
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL), L"4");
}

TEST_F(RefLinePageTest, CancellingAsksFirstAndCancellingTheNameKeepsThePage)
{
    StartLine(2, kRefKindJNA);
    CRefDlg& dlg = Form();
    // The first try answers the question with Cancel, so the line page has to stay open with its
    // line.
    Answer(IDCANCEL);
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_PREVIOUS);
    EXPECT_TRUE(Asked(CRefDlg::IDS_CANCEL_EDIT));
    EXPECT_EQ(dlg.Model().PanelState(), CRefFormModel::kPanelLinePage);

    // Through to the results, then the name is cancelled: nothing saved.
    Answer(IDOK);
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"12");
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT);
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT2);
    // The name dialog is closed by Cancel. SaveLine then returns false, appends no line and leaves
    // the page on its results, from where the steps back below start.
    host.OnModal(CTextEntryDlg::IDD, [](CDialog& entry) { CHeadlessUser::ClickDlgItem(entry, IDCANCEL); });
    EXPECT_FALSE(dlg.SaveLine());
    EXPECT_EQ(dlg.Model().LineCount(), 0);
    EXPECT_EQ(dlg.Model().PanelState(), CRefFormModel::kPanelLinePage);

    // Back from the results to the elements, to the header, then dropped.
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_PREVIOUS2);
    // The same button serves two stages: the first click returns from the results to the elements,
    // the second from the elements to the header, where the length can be typed again.
    EXPECT_TRUE(dlg.IsBoardShown());
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_PREVIOUS2);
    EXPECT_FALSE(dlg.IsBoardShown());
    EXPECT_TRUE(Enabled(CRefDlg::IDC_LENGTH));
    // In the header this button drops the line. The OK set earlier still answers the question, and
    // the unsaved line's node goes with it.
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_PREVIOUS);
    EXPECT_EQ(dlg.Model().PanelState(), CRefFormModel::kPanelNone);
    EXPECT_EQ(dlg.FindNodeItem(CRefFormModel::NewLineNode(2, kRefKindJNA)), nullptr);
}

TEST_F(RefLinePageTest, TheLineCountStaysWithinOneToAHundred)
{
    Answer(IDOK);
    StartLine(2, kRefKindJNA);
    CRefDlg& dlg = Form();
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"9");
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT);
    // Written straight into the line instead of through the category dialog: 5 units in the low
    // half of the slot. It has to happen before the step to the results, where a line without
    // tap-offs raises a question.
    dlg.CurLine().m_aSlots[0] = 5 | (54 << 16);
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT2);
    EXPECT_TRUE(asked.empty()) << "units and enough outlets: no question";
    // The amount for a count of 1, taken before the buttons change it, is the measure for the
    // doubled amount below.
    const std::int64_t one = dlg.CurLine().Amount();
    // At 1 the minus button changes nothing, so the count cannot reach 0.
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_COUNT_MINUS);
    EXPECT_EQ(dlg.CurLine().m_nCount, 1);
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_COUNT_PLUS);
    EXPECT_EQ(dlg.CurLine().m_nCount, 2);
    EXPECT_EQ(dlg.CurLine().Amount(), 2 * one);
    // Set directly to spare 98 clicks; one more plus has to leave the count at its upper limit.
    dlg.CurLine().m_nCount = 100;
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_COUNT_PLUS);
    EXPECT_EQ(dlg.CurLine().m_nCount, 100);
}

TEST_F(RefLinePageTest, ASavedLineOpensOnItsElementsAndIsCopiedBack)
{
    Answer(IDOK);
    CRefDlg& dlg = Form();
    CRefLine line;
    line.m_strLabel = L"Hall";
    line.m_nFamily = 2;
    line.m_nKind = kRefKindJNA;
    line.m_nRating = 63;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    line.m_nLength = 30;
    // Counter 3 is shown in field 1169, where the value is read back and changed below.
    line.m_aCounters[3] = 10;
    dlg.Model().AppendLine(line);
    // The line went into the model directly and not through the form, so the tree is rebuilt
    // before its node is selected.
    dlg.BuildTree(true);
    ASSERT_TRUE(dlg.SelectNode(0));
    // The result is the tab that is open afterwards: 1 when the line can be edited, 0 when it is
    // refused, as at the end of this test.
    ASSERT_EQ(dlg.SelectTab(0), 1);
    EXPECT_TRUE(dlg.IsBoardShown()) << "a copy goes straight to its elements";
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_LENGTH), L"30");
    EXPECT_EQ(Int(1169), 10);
    dlg.SetDlgItemText(1169, L"12"); // a computed quantity: the field is not typed into
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT2);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_CLOSE_RESULTS));
    EXPECT_EQ(dlg.Model().LineCount(), 1);
    EXPECT_EQ(dlg.Model().Line(0).m_aCounters[3], 12);
    EXPECT_EQ(dlg.Model().Line(0).m_strLabel, L"Hall");

    // The configuration no longer offers 70 A: the line cannot be edited.
    dlg.Model().Line(0).m_nRating = 70;
    // Without this, a message from the first half of the test could satisfy the check below.
    asked.clear();
    ASSERT_TRUE(dlg.SelectNode(0));
    EXPECT_EQ(dlg.SelectTab(0), 0);
    EXPECT_TRUE(Asked(CRefDlg::IDS_CANNOT_EDIT));
    // The list gets an extra last entry for the rating it does not know, so the header shows no
    // offered rating in its place.
    EXPECT_EQ(ListTexts(CRefDlg::IDC_RATING).back(), L"???");
    EXPECT_EQ(dlg.Model().PanelState(), CRefFormModel::kPanelNone);
}

TEST_F(RefLinePageTest, TheComparisonIsProposedForAJbaLineOf25AUnlessSwitchedOff)
{
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "switched off" : "proposed");
        // The setting is written before the line is started, so that the pass runs with it from
        // the beginning.
        app.WriteSetting(L"Comp", L"Disabled", disabled ? L"1" : L"0");
        // The pass before this one left the reference mode, so the kept pointer must not be used
        // again.
        form = nullptr;
        asked.clear();
        Answer(IDCANCEL);
        StartLine(3, kRefKindJBA);
        CRefDlg& dlg = Form();
        // A new line with several ratings on offer starts without one; -1 stands for not chosen
        // yet.
        EXPECT_EQ(dlg.CurLine().m_nRating, -1);
        CHeadlessUser::SelectItem(*dlg.GetDlgItem(CRefDlg::IDC_RATING), 0); // 25 A
        CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"30");
        dlg.SetDlgItemText(CRefDlg::IDC_NUMBER, L"10");
        CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT);
        // Proposed: the question appears, Cancel answers it and the elements stay closed. Switched
        // off: no question, and the same click opens the elements.
        EXPECT_EQ(Asked(CRefDlg::IDS_COMPARE), !disabled);
        EXPECT_EQ(dlg.IsBoardShown(), disabled) << "cancelling the question keeps the header";
        // Replaces the Cancel answer, so that a question raised on leaving cannot keep the form
        // open for the next pass.
        Answer(IDOK);
        EXPECT_TRUE(frame->LeaveRefMode());
    }
}

TEST_F(RefLinePageTest, TheLengthSpinStepsFromTheTypedLength)
{
    Answer(IDOK);
    StartLine(2, kRefKindJNA);
    CRefDlg& dlg = Form();
    ASSERT_TRUE(Enabled(CRefDlg::IDC_LENGTH_SPIN));
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"20");
    // The spin has to start from the typed text and not from a position of its own: 20 becomes 21,
    // and after typing 300 a step down gives 299.
    ASSERT_TRUE(CHeadlessUser::ClickSpin(*dlg.GetDlgItem(CRefDlg::IDC_LENGTH_SPIN), 1));
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_LENGTH), L"21");
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"300");
    ASSERT_TRUE(CHeadlessUser::ClickSpin(*dlg.GetDlgItem(CRefDlg::IDC_LENGTH_SPIN), -1));
    EXPECT_EQ(dlg.GetDlgItemText(CRefDlg::IDC_LENGTH), L"299");
}

TEST_F(RefLinePageTest, AnsweringYesOpensTheComparisonOfTheLineAndTheLabourRateComesBack)
{
    Answer(IDCANCEL);
    StartLine(3, kRefKindJBA);
    CRefDlg& dlg = Form();
    CHeadlessUser::SelectItem(*dlg.GetDlgItem(CRefDlg::IDC_RATING), 0); // 25 A
    CHeadlessUser::TypeDlgItem(dlg, CRefDlg::IDC_LENGTH, L"100");
    dlg.SetDlgItemText(CRefDlg::IDC_NUMBER, L"10");
    // Replaces the Cancel above, so that the comparison question raised by the next step is
    // answered with Yes.
    Answer(IDOK);
    CRefComparisonInputs seen;
    int solutions = 0;
    // Takes whichever dialog opens next, not one with a given id. The values are copied out
    // because they are checked after the dialog has closed.
    host.OnNextModal([&](CDialog& d) {
        // A cast to a reference throws if another dialog opens, so the wrong dialog cannot pass
        // unnoticed.
        auto& comparison = dynamic_cast<CComparisonDlg&>(d);
        seen.product = comparison.m_strProduct;
        seen.conductors = comparison.m_strConductors;
        seen.length = comparison.m_nLength;
        seen.tapOffs = comparison.m_nTapOffs;
        seen.multiplier = comparison.m_nMultiplier;
        solutions = static_cast<int>(comparison.Data().SolutionList().size());
        CHeadlessUser::TypeDlgItem(d, CComparisonDlg::IDC_LABOUR_RATE, L"52");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        // The dialog is left through Cancel after OK, and the rate still reaches the model: the
        // typed 52 is kept in hundredths as 5200.
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_NEXT);
    EXPECT_TRUE(Asked(CRefDlg::IDS_COMPARE));
    EXPECT_EQ(seen.product, L"JBA");
    EXPECT_FALSE(seen.conductors.empty());
    EXPECT_EQ(seen.length, 100);
    EXPECT_EQ(seen.tapOffs, 10);
    EXPECT_EQ(seen.multiplier, 1);
    EXPECT_EQ(solutions, 2) << "the sample busway and cable solutions";
    EXPECT_EQ(dlg.Model().m_params.m_nCompMO, 5200);
    EXPECT_TRUE(dlg.IsBoardShown()) << "the header is accepted after the comparison";
    EXPECT_TRUE(frame->LeaveRefMode());
}

TEST_F(RefLinePageTest, ANewJdpLineAsksForItsVariantOnlyWhenTwoAreOffered)
{
    Answer(IDOK);
    CRefDlg& dlg = Form();
    CRefFormModel& model = dlg.Model();
    // The kind, its arrangements, ratings and options are set before the tree is rebuilt, so that
    // the kind can be started from it.
    model.m_bKindShown[3][kRefKindJDP] = true;
    model.m_config.m_nArrangements[kRefKindJDP] = {1, 0, 0, 0, 0, 0, 0, 0, 20};
    model.m_config.m_nRatings[kRefKindJDP] = {20};
    auto& options = model.m_config.m_nOptions[kRefKindJDP];
    options[3] = options[9] = 1;
    // Options 45, 46 and 47 switch the first, second and third variant. With only 46 set the line
    // takes variant 10 without asking.
    options[45] = 0, options[46] = 1, options[47] = 0;
    dlg.BuildTree(true);
    StartLine(3, kRefKindJDP);
    EXPECT_EQ(dlg.CurLine().m_nVariant, 10) << "only the second variant: no choice to make";
    CHeadlessUser::ClickDlgItem(dlg, CRefDlg::IDC_PREVIOUS);
    ASSERT_EQ(model.PanelState(), CRefFormModel::kPanelNone);

    // Now two variants are on offer. The tree is not rebuilt: the options are looked at when the
    // kind is chosen.
    options[45] = 1;
    // Called directly because StartLine expects the line page, while this choice stops at the
    // variant panel first.
    ASSERT_TRUE(dlg.TreeAction(CRefFormModel::KindNode(3, kRefKindJDP)));
    EXPECT_EQ(model.PanelState(), CRefFormModel::kPanelVariant);
    CRefVariantPanel& panel = dlg.VariantPanel();
    ASSERT_TRUE(panel.HasWindow());
    EXPECT_FALSE(panel.GetDlgItem(1159)->GetPeer()->IsVisible()) << "the third variant is not offered";
    // One click picks the variant, closes the panel and opens the line page. It ends with the same
    // variant 10 as the automatic choice above.
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(panel, 1156)); // the second variant
    EXPECT_FALSE(panel.HasWindow());
    EXPECT_EQ(model.PanelState(), CRefFormModel::kPanelLinePage);
    EXPECT_EQ(dlg.CurLine().m_nVariant, 10);
}

// --- the header's lists, without a window -------------------------------------------------

TEST(RefHeaderListsTest, ArrangementsFollowKindRatingAndConductorCode)
{
    // Turns a string id into its own digits, so the expected texts show which strings were used
    // and how they were joined.
    const auto text = [](unsigned id) { return std::to_wstring(id); };
    // One value for each arrangement. Arrangement 2, with the 3, is the default while it is
    // offered; when it is dropped, arrangement 1, with the 2, takes its place.
    const int all[8] = {1, 2, 3, 1, 1, 1, 1, 1};
    struct Case {
        const char* name;
        // The conductors are a code and not a count: 3 means 4+2 and 4 means 4+4.
        int kind, special, conductors, rating;
        std::vector<int> offered;
        int defaultArrangement;
    };
    const Case cases[] = {
        {"JNA 100 A offers all", kRefKindJNA, 0, 1, 100, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {"JNA 160 A drops arrangement 2", kRefKindJNA, 0, 1, 160, {0, 1, 3, 4, 5, 6, 7}, 1},
        {"JBB with 4+2 drops 2, 3 and 4", kRefKindJBB, 0, 3, 40, {0, 1, 5, 6, 7}, 1},
        {"JBB in Special mode 2 keeps them", kRefKindJBB, 2, 3, 40, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -2, so a default that was never written would show.
        int chosen = -2;
        const auto entries = RefArrangementEntries(c.kind, c.special, c.conductors, c.rating, all, text, chosen);
        std::vector<int> offered;
        for (const auto& entry : entries)
            offered.push_back(entry.data);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(chosen, c.defaultArrangement);
    }
    int chosen = 0;
    const auto jsa = RefArrangementEntries(kRefKindJSA, 0, 1, 100, all, text, chosen);
    EXPECT_EQ(jsa[5].text, L"32412");
    EXPECT_EQ(jsa[3].text, L"32005 + 32006");
    const auto wires = RefArrangementEntries(kRefKindJBA, 2, 4, 25, all, text, chosen);
    EXPECT_EQ(wires[0].text, L"3 x (L+N+PE)");
    const auto single = RefArrangementEntries(kRefKindJBA, 2, 1, 25, all, text, chosen);
    EXPECT_EQ(single[1].text, L"2 x (32007+PE)");
}

TEST(RefHeaderListsTest, RatingTextsFollowTheFourPlusFourCode)
{
    // The elements not listed are 0 as well. The 100 after the gap is left out, because reading
    // stops at the first 0.
    const int ratings[10] = {25, 40, 63, 0, 100};
    std::vector<CRefListEntry> entries = RefRatingEntries(ratings);
    ASSERT_EQ(entries.size(), 3u) << "the list ends at the first 0";
    // Under code 4 the text of 25 becomes 23 A and that of 40 becomes 38 A, while 63 stays. The
    // data keeps the nominal rating, so a chosen entry still means 25 or 40. The result tells
    // whether a text changed, so the same call again gives false, and code 1 restores the texts.
    EXPECT_TRUE(RefAdjustRatingTexts(entries, 4));
    EXPECT_EQ(entries, (std::vector<CRefListEntry>{{L"23 A", 25}, {L"38 A", 40}, {L"63 A", 63}}));
    EXPECT_FALSE(RefAdjustRatingTexts(entries, 4));
    EXPECT_TRUE(RefAdjustRatingTexts(entries, 1));
    EXPECT_EQ(entries, (std::vector<CRefListEntry>{{L"25 A", 25}, {L"40 A", 40}, {L"63 A", 63}}));

    // The position is the conductor code and a 1 offers it: codes 0, 1 and 4 are in the list.
    const int conductors[5] = {1, 1, 0, 0, 1};
    EXPECT_EQ(RefConductorEntries(conductors, true),
              (std::vector<CRefListEntry>{{L"2", 0}, {L"3", 1}, {L"3+3", 4}}));
    bool inconsistent = false;
    std::vector<CRefListEntry> list = RefConductorEntries(conductors, false);
    // The result is a position and not a code: code 4 is the third entry, so 2.
    EXPECT_EQ(RefSelectEntry(list, 4, inconsistent), 2);
    EXPECT_FALSE(inconsistent);
    EXPECT_EQ(RefSelectEntry(list, 3, inconsistent), 3);
    EXPECT_TRUE(inconsistent);
    EXPECT_EQ(list.back(), (CRefListEntry{L"???", 3}));
}

} // namespace
} // namespace qlm::test

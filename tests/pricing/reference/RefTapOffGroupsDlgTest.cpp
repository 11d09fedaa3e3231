// The reference tap-off groups dialog on the headless host: a tap-off
// category lists REF_COFF's units by kind with their two protection
// variants and writes slot words (0 for no unit); the group modes choose
// an option of the form or a value of the line, ending with OK only on a
// change; the spacing is typed in metres.

#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CRefTapOffGroupsDlg.h"
#include "RefWndFixture.h"

#include <gtest/gtest.h>

namespace qlm::test {
namespace {

// Runs the dialog on the model of an open reference window. Start() must come before Run(),
// because it sets the model pointer that Run() dereferences.
class RefTapOffGroupsDlgTest : public RefWndFixture {
protected:
    // The scratch line of a new line of a kind, with its selections.
    CRefLine& Start(int family, int kind, int rating)
    {
        model = &Reference().Form().Model();
        // The index equal to the line count lies just past the stored lines; it is the scratch
        // line that the dialog edits before it is appended.
        model->m_nCurLine = model->LineCount();
        CRefLine& line = model->Line(model->m_nCurLine);
        line.Assign(nullptr);
        line.m_nFamily = family;
        line.m_nKind = kind;
        line.m_nRating = rating;
        line.m_nConductors = 1;
        line.m_nArrangement = 0;
        line.m_nLength = 30;
        // Comes after the fields are filled, since the selections are derived from the kind,
        // rating and the other values set above.
        model->DeriveSelections(true);
        return line;
    }
    int Run(int mode, const std::function<void(CDialog&)>& user)
    {
        CRefTapOffGroupsDlg dialog(*model, mode);
        dialog.m_chDecimal = L',';
        // The caption shows its own arguments, so "4/1/0" proves that group 4, option 1 and no
        // flags were asked for, whatever the language file says.
        dialog.m_optionText = [](int group, int option, int flags) {
            return std::to_wstring(group) + L"/" + std::to_wstring(option) + L"/" + std::to_wstring(flags);
        };
        dialog.m_rules = LoadRefTapOffRows(app.m_code4, app.m_strDbfDir);
        // The user's actions must be queued before DoModal(), which does not return until they
        // have ended the dialog. The dialog lives within this call, so a test has to copy the
        // texts it wants to check later.
        host.OnNextModal(user);
        return dialog.DoModal();
    }
    CRefFormModel* model = nullptr;
};

TEST_F(RefTapOffGroupsDlgTest, ACategoryListsUnitsByKindAndWritesTheirSlotWords)
{
    CRefLine& line = Start(2, kRefKindJNA, 160);
    // The word is 7 + 54 x 65536: quantity in the low 16 bits, protection above. The dialog must
    // show it again as 7 and IP54 when the third kind is selected.
    line.m_aSlots[2] = 7 | (54 << 16); // a 63 A unit chosen before, second variant
    std::vector<std::wstring> kinds;
    std::wstring ipShown;
    const int result = Run(20, [&](CDialog& d) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CRefTapOffGroupsDlg::IDC_KIND));
        for (int i = 0; i < combo->GetCount(); ++i)
            kinds.push_back(combo->GetLBText(i));
        // One row of controls serves the three kinds in turn. Changing the kind stores what the
        // row shows and loads the next unit, so row stays valid while its contents change.
        const auto& row = CRefTapOffGroupsDlg::Rows()[0];
        EXPECT_EQ(d.GetDlgItemText(row.rating), L"16 A");
        ipShown = d.GetDlgItemText(row.variant);
        CHeadlessUser::TypeDlgItem(d, row.quantity, L"2");
        CHeadlessUser::ClickDlgItem(d, row.variant); // IP54
        EXPECT_EQ(d.GetDlgItemText(row.variant), L"IP54");
        CHeadlessUser::SelectItem(*combo, 1); // 32 A: the 16 A quantity is kept
        CHeadlessUser::TypeDlgItem(d, row.quantity, L"3");
        CHeadlessUser::SelectItem(*combo, 2);
        EXPECT_EQ(d.GetDlgItemInt(row.quantity), 7u);
        EXPECT_EQ(d.GetDlgItemText(row.variant), L"IP54");
        CHeadlessUser::TypeDlgItem(d, row.quantity, L"0");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(ipShown, L"IP55");
    // The 16 A unit was switched to IP54 with a quantity of 2, and the 32 A unit kept its first
    // variant, IP55, with 3. The third was set to zero, which clears the protection bits as well
    // as the 7.
    EXPECT_EQ(line.m_aSlots[0], 2 | (54 << 16));
    EXPECT_EQ(line.m_aSlots[1], 3 | (55 << 16));
    EXPECT_EQ(line.m_aSlots[2], 0) << "no unit: the slot word 0";
}

TEST_F(RefTapOffGroupsDlgTest, AQuantityOutOfRangeKeepsTheDialogOpen)
{
    Start(2, kRefKindJNA, 160);
    int opened = 0;
    const int result = Run(20, [&](CDialog& d) {
        const auto& row = CRefTapOffGroupsDlg::Rows()[0];
        // The answer is scripted before the click that opens the message box. After it the dialog
        // must be closed with Cancel, or the modal run would have no end.
        host.Prompts().AnswerMessageBox(IDOK);
        CHeadlessUser::TypeDlgItem(d, row.quantity, L"10000");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        opened = d.HasWindow() ? 1 : 0;
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(opened, 1);
    // The rejected 10000 has not reached the line: its slot is still zero.
    EXPECT_EQ(model->Line(model->m_nCurLine).m_aSlots[0], 0);
}

TEST_F(RefTapOffGroupsDlgTest, GroupModesWriteTheirChoiceAndEndWithOkOnlyOnAChange)
{
    Start(2, kRefKindJNA, 160);
    // Fixings of JNA: the radios and the read-only spacing.
    std::vector<std::wstring> texts;
    int result = Run(4, [&](CDialog& d) {
        // Hidden radios are passed over, so the first text collected belongs to the first option
        // that this kind offers.
        for (int id : CRefTapOffGroupsDlg::kRadios)
            if (d.GetDlgItem(id)->GetPeer()->IsVisible())
                texts.push_back(d.GetDlgItemText(id));
        EXPECT_FALSE(d.GetDlgItem(CRefTapOffGroupsDlg::IDC_SPACING)->IsWindowEnabled());
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDCANCEL) << "nothing changed";
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], L"4/1/0");

    // The spacing in metres with the user's separator: 2,5 m is 250 cm.
    CRefLine& line = model->Line(model->m_nCurLine);
    std::wstring shown;
    // Mode 3 edits the spacing that mode 4 shows read-only. The line starts at 300 cm, shown as
    // "3", so typing 2,5 is a real change and ends with OK.
    result = Run(3, [&](CDialog& d) {
        shown = d.GetDlgItemText(CRefTapOffGroupsDlg::IDC_SPACING);
        CHeadlessUser::TypeDlgItem(d, CRefTapOffGroupsDlg::IDC_SPACING, L"2,5");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(shown, L"3");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(line.m_nSpacing, 250);

    // Beyond the range: the dialog stays with the user's text.
    std::wstring kept;
    result = Run(3, [&](CDialog& d) {
        host.Prompts().AnswerMessageBox(IDOK);
        // 3,5 m would be 350 cm. The text is refused but left as typed, and the line keeps the 250
        // cm of the run before.
        CHeadlessUser::TypeDlgItem(d, CRefTapOffGroupsDlg::IDC_SPACING, L"3,5");
        CHeadlessUser::ClickDlgItem(d, IDOK);
        kept = d.GetDlgItemText(CRefTapOffGroupsDlg::IDC_SPACING);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(kept, L"3,5");
    EXPECT_EQ(line.m_nSpacing, 250);
}

TEST(RefGroupChoicesTest, TheSecondFixingWithAndWithoutItsFlagChangesOnlyBitZero)
{
    CRefFormModel model;
    // Options 9 and 10 are the two fixings of this kind; option 42 adds the flagged variant of the
    // second, which makes three radios.
    model.m_config.m_nOptions[kRefKindJBA][9] = 1;
    model.m_config.m_nOptions[kRefKindJBA][10] = 1;
    model.m_config.m_nOptions[kRefKindJBA][42] = 1;
    model.m_config.m_nArrangements[kRefKindJBA] = {1, 0, 0, 0, 0, 0, 0, 0, 40};
    CRefLine& line = model.Line(0);
    line.m_nKind = kRefKindJBA;
    line.m_nRating = 25;
    line.m_nArrangement = 0;
    // 6 has bit 0 clear, so the plain second fixing is the one shown as selected. The bits above
    // must come through the changes below untouched.
    line.m_aCounters[42] = 6;
    model.m_nCurLine = 0;
    model.m_nFixingSel = 10;
    const CRefGroupChoice choice = RefGroupChoices(4, model);
    ASSERT_EQ(choice.radios.size(), 3u);
    EXPECT_EQ(choice.radios[2].id, 1338);
    EXPECT_EQ(choice.radios[2].flags, 1);
    EXPECT_TRUE(choice.radios[1].on);
    // The second argument is not a position in choice.radios: 1338 is the third entry there and is
    // chosen with 5. Setting bit 0 turns 6 into 7, and choosing 1 clears it again.
    EXPECT_TRUE(ApplyRefGroupChoice(4, 5, model, std::nullopt, 0, false)); // 1338: the flagged caption
    EXPECT_EQ(model.m_nFixingSel, 10);
    EXPECT_EQ(line.m_aCounters[42], 7);
    EXPECT_TRUE(ApplyRefGroupChoice(4, 1, model, std::nullopt, 0, false));
    EXPECT_EQ(line.m_aCounters[42], 6);
    // The same choice a second time changes nothing and returns false, the result that lets the
    // dialog end without OK.
    EXPECT_FALSE(ApplyRefGroupChoice(4, 1, model, std::nullopt, 0, false));
    // Whole metres are written without decimals and other lengths with two, so 300 gives "3" and
    // 250 gives "2,50".
    EXPECT_EQ(RefSpacingText(250, L','), L"2,50");
    EXPECT_EQ(RefSpacingText(300, L','), L"3");
}

} // namespace
} // namespace qlm::test

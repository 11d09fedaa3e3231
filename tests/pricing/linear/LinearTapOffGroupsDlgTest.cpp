// The tap-off groups dialog of the linear line page on the headless host,
// over the built sample catalogue: a group lists REF_COFF's units of the
// line's range by kind with their two protection variants and writes the
// packed slots (2 units of the 63 A JT unit price slot 30); the option
// modes write their checks, count, heights and transformer kind; a bad
// quantity keeps the dialog open; Cancel and a missing REF_COFF change
// nothing.

#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/linear/CTapOffGroupsDlg.h"
#include "LinearFormFixture.h"

#include <gtest/gtest.h>

namespace {

class LinearTapOffGroupsDlgTest : public LinearFormFixture {
protected:
    LinearTapOffGroupsDlgTest() { wnd = Window(); }
    // The working line of a new line: 100 m of JTA in a family.
    CLinearLine& Start(int family, int rating = 1600, int ip = 55)
    {
        Model().m_nCurLine = Model().LineCount();
        CLinearLine& line = Model().Line(Model().m_nCurLine);
        line.Assign(nullptr);
        line.m_nFamily = family;
        line.m_nRange = kRangeJTA;
        line.m_nRating = rating;
        line.m_nConductors = 13;
        line.m_nIP = ip;
        line.m_aSlots.fill(-1);
        line.m_aSlots[CLinearLine::kSlotLength] = 10000;
        return line;
    }
    // Runs the line page's option dialog in a mode with a scripted user.
    void Edit(int mode, const std::function<void(CDialog&)>& user)
    {
        host.OnNextModal(user);
        Form().EditTapOffGroup(mode);
    }
    static bool Shown(CDialog& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowVisible(); }
    static std::vector<std::wstring> Kinds(CDialog& d)
    {
        std::vector<std::wstring> texts;
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CTapOffGroupsDlg::IDC_KIND));
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            texts.push_back(combo->GetItemText(i));
        return texts;
    }
    static const CTapOffGroupsDlg::RowIds& Row(int i) { return CTapOffGroupsDlg::Rows()[static_cast<std::size_t>(i)]; }
};

TEST_F(LinearTapOffGroupsDlgTest, TwoUnitsOfTheSixtyThreeAmpUnitPriceSlotThirty)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine& line = Start(2);
    std::wstring title;
    std::vector<std::wstring> kinds;
    std::vector<std::wstring> firstRow;
    Edit(20, [&](CDialog& d) {
        title = d.GetWindowText();
        kinds = Kinds(d);
        firstRow = {d.GetDlgItemText(Row(0).rating), d.GetDlgItemText(Row(0).variant), d.GetDlgItemText(Row(1).rating)};
        EXPECT_TRUE(Shown(d, Row(1).quantity));
        EXPECT_FALSE(Shown(d, Row(2).quantity)) << "two fused units in the sample";
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"2"));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(title, AfxLoadString(31008) + L": " + AfxLoadString(32024));
    EXPECT_EQ(kinds, (std::vector<std::wstring>{AfxLoadString(31056), AfxLoadString(31057), AfxLoadString(31058)}));
    EXPECT_EQ(firstRow, (std::vector<std::wstring>{L"63 A", L"IP55", L"160 A"}));
    EXPECT_EQ(line.Slot(30), CLinearTapOffUnits::Pack(1, 1, 2, 55, 63));
    EXPECT_EQ(line.Slot(32), -1) << "quantity 0: not in use";
    EXPECT_EQ(line.Slot(33), -1) << "every unit of the group is written, of every kind";
    // Priced: two units of 410.00.
    ASSERT_TRUE(Form().ComputeLines(Model().m_nCurLine));
    EXPECT_EQ(line.Value(1, 30), 2);
    EXPECT_EQ(line.Value(2, 30), 820);
}

TEST_F(LinearTapOffGroupsDlgTest, AnIp54LineStartsOnTheSecondVariantAndStoredUnitsReadBack)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine& line = Start(0, 1600, 54);
    line.m_aSlots[31] = CLinearTapOffUnits::Pack(1, 2, 4, 55, 125); // 4 breaker units, IP55, chosen before
    std::vector<std::wstring> shown;
    Edit(20, [&](CDialog& d) {
        // Fused units: quantity 0 on an IP54 line starts on IP54.
        shown.push_back(d.GetDlgItemText(Row(0).variant));
        shown.push_back(d.GetDlgItemText(Row(0).type));
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CTapOffGroupsDlg::IDC_KIND));
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"1"));
        ASSERT_TRUE(CHeadlessUser::SelectItem(*combo, 1));
        // Breaker units: the stored unit keeps its quantity and IP55.
        shown.push_back(d.GetDlgItemText(Row(0).rating));
        shown.push_back(d.GetDlgItemText(Row(0).quantity));
        shown.push_back(d.GetDlgItemText(Row(0).variant));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, Row(0).variant)); // to IP54
        shown.push_back(d.GetDlgItemText(Row(0).variant));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"IP54", L"IP54", L"125 A", L"4", L"IP55", L"IP54"}));
    EXPECT_EQ(line.Slot(30), CLinearTapOffUnits::Pack(1, 1, 1, 54, 63)) << "typed before the kind changed";
    EXPECT_EQ(line.Slot(31), CLinearTapOffUnits::Pack(1, 2, 4, 54, 125));
}

TEST_F(LinearTapOffGroupsDlgTest, GroupsTwoAndThreeUseTheirSubLists)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine& line = Start(0);
    std::vector<std::wstring> kinds;
    std::wstring type;
    Edit(22, [&](CDialog& d) {
        kinds = Kinds(d);
        ASSERT_TRUE(CHeadlessUser::SelectItem(*d.GetDlgItem(CTapOffGroupsDlg::IDC_KIND), 1));
        type = d.GetDlgItemText(Row(0).type);
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"3"));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(kinds, (std::vector<std::wstring>{AfxLoadString(31153), AfxLoadString(31154)}));
    EXPECT_EQ(type, AfxLoadString(31154) + L" 630 A") << "\"MSG\" and a number stand for that message";
    EXPECT_EQ(line.Slot(36), CLinearTapOffUnits::Pack(3, 2, 3, 55, 630));
    EXPECT_EQ(line.Slot(35), -1);
    // Group 2: one variant only, so no check, and no kind list.
    bool check = true;
    bool combo = true;
    std::wstring ip;
    Edit(21, [&](CDialog& d) {
        check = Shown(d, Row(0).variant);
        combo = Shown(d, CTapOffGroupsDlg::IDC_KIND);
        ip = d.GetDlgItemText(Row(0).ip54);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(check);
    EXPECT_FALSE(combo);
    EXPECT_EQ(ip, L"IP55");
}

TEST_F(LinearTapOffGroupsDlgTest, AQuantityOutOfRangeKeepsTheDialogOpenAndCancelChangesNothing)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine& line = Start(0);
    const auto before = line.m_aSlots;
    bool open = false;
    Edit(20, [&](CDialog& d) {
        host.Prompts().AnswerMessageBox(IDOK);
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"1001"));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
        open = d.HasWindow();
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"5"));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDCANCEL));
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(host.Prompts().MessageBoxes().size() >= 1);
    EXPECT_EQ(line.m_aSlots, before);
}

TEST_F(LinearTapOffGroupsDlgTest, WithoutRefCoffAGroupEndsWithCancel)
{
    ASSERT_NE(wnd, nullptr);
    app.m_strDbfDir = dir.Folder();
    CLinearLine& line = Start(0);
    line.m_aSlots[30] = CLinearTapOffUnits::Pack(1, 1, 5, 55, 63);
    host.Prompts().SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    // Were the dialog to stay, this user would change the unit.
    host.OnNextModal([](CDialog& d) {
        if (d.HasWindow() && CHeadlessUser::TypeDlgItem(d, Row(0).quantity, L"7"))
            CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    Form().EditTapOffGroup(20);
    EXPECT_EQ(line.Slot(30), CLinearTapOffUnits::Pack(1, 1, 5, 55, 63));
}

TEST_F(LinearTapOffGroupsDlgTest, OptionModesWriteTheirChoices)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine& line = Start(0);
    line.m_aSlots[19] = 1; // flanges
    line.m_aSlots[20] = 0;
    line.m_aSlots[18] = 0;
    // Connection options: lugs, flanges and the busbar connection exclude one another.
    std::wstring title;
    Edit(1, [&](CDialog& d) {
        title = d.GetWindowText();
        EXPECT_EQ(d.IsDlgButtonChecked(1292), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(Shown(d, 1294)) << "the busbar connection is offered on JHF only";
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, 1291));
        EXPECT_EQ(d.IsDlgButtonChecked(1292), static_cast<UINT>(BST_UNCHECKED));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(title, AfxLoadString(31046));
    EXPECT_EQ(line.Slot(20), 1);
    EXPECT_EQ(line.Slot(19), 0);
    // The count of slot 13.
    Edit(3, [&](CDialog& d) {
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(d, CTapOffGroupsDlg::IDC_COUNT, L"12"));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(line.Slot(13), 12);
    // Mounting heights in the user's separator; the choice goes into the low byte of slot 24.
    line.m_aSlots[24] = (7 << 8) | 15;
    std::vector<std::wstring> heights;
    Edit(6, [&](CDialog& d) {
        for (int id : CTapOffGroupsDlg::kRadios)
            heights.push_back(d.GetDlgItemText(id));
        EXPECT_EQ(d.IsDlgButtonChecked(1334), static_cast<UINT>(BST_CHECKED));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, 1337));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    ASSERT_EQ(heights.size(), 6u);
    const std::wstring sep(1, Form().DecimalSeparator());
    EXPECT_EQ(heights[0], AfxFormatStrings(AfxLoadString(32202), {L"1" + sep + L"20"}));
    EXPECT_EQ(line.Slot(24), (7 << 8) | 27);
    // The transformer kind of slot 4.
    line.m_aSlots[4] = 1;
    Edit(7, [&](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(1332), static_cast<UINT>(BST_CHECKED));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, 1333));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    EXPECT_EQ(line.Slot(4), 0);
}

} // namespace

// The sections editor of a JDP line: the list rules over the availability
// row and the slot table, the quantity that keeps the sections at their
// total, the count spins, the two-part slot type, values a list does not
// offer, and OK and Cancel.

#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CLineSectionsDlg.h"
#include "pricing/reference/RefSectionLists.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using Dlg = CLineSectionsDlg;

// --- The list rules ---

TEST(RefSectionLists, SlotTypesFollowTheTableAndTheRow)
{
    // In the table -1 means not offered, and type 1 is listed even then. Words 0 to 4 are the
    // first words of types 1 to 5, and row[48] at -1 rules them out. That is why the third case
    // lacks types 2 and 4 although words 1 and 3 are 0: types 3 and 5 come in through their second
    // words, 6 and 8.
    const struct {
        const char* name;
        int row48;
        std::array<int, 14> table;
        std::vector<int> types;
    } cases[] = {
        {"nothing offered", 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0}, {1}},
        {"first words", 0, {0, 0, -1, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0}, {1, 2, 4}},
        {"second words count without the row", -1, {0, 0, 0, 0, -1, -1, 0, -1, 0, 0, 0, 0, 0, 0}, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int, 56> row{};
        row[48] = c.row48;
        EXPECT_EQ(SectionSlotTypes(row.data(), c.table.data()), c.types);
    }
}

TEST(RefSectionLists, SubTypesExtraIndexesAndIndexEntries)
{
    std::array<int, 56> row{};
    // Word 2 and word 6 give type 3 both of its sub-types. Type 2 has neither of its words, so its
    // list is empty.
    std::array<int, 14> table{0, -1, 0, -1, -1, -1, 0, -1, -1, 0, 0, 0, 0, 0};
    EXPECT_EQ(SectionSubTypes(1, row.data(), table.data()), (std::vector<int>{1, 2}));
    EXPECT_EQ(SectionSubTypes(2, row.data(), table.data()), (std::vector<int>{}));
    EXPECT_EQ(SectionSubTypes(3, row.data(), table.data()), (std::vector<int>{1, 2}));
    // The row is built up from here on and earlier settings stay in force. With row[48] at -1 the
    // first sub-type goes and the second remains.
    row[48] = -1;
    EXPECT_EQ(SectionSubTypes(1, row.data(), table.data()), (std::vector<int>{2}));
    row[30] = 1;
    row[33] = 1;
    row[35] = 1;
    const std::vector<int> extras = SectionExtraIndexes(row.data());
    // The three flags produce 2, 5 and 9; index 0 heads the list without a flag.
    EXPECT_EQ(extras, (std::vector<int>{0, 2, 5, 9}));
    const std::vector<CSectionListEntry> one = SectionIndexEntries(1, 1, extras, row.data(), L'.');
    ASSERT_EQ(one.size(), 4u);
    // The text shown is not the value stored: value 2 reads 3 for sub-type 1, one more, and 2,5
    // for sub-type 2, half more.
    EXPECT_EQ(one[1].text, L"3");
    EXPECT_EQ(one[1].value, 2);
    const std::vector<CSectionListEntry> other = SectionIndexEntries(1, 2, extras, row.data(), L',');
    EXPECT_EQ(other[1].text, L"2,5");
    row[24] = 1;
    row[26] = 1;
    // Type 2 takes its entries from the flags at row[24] and row[26], so the four extra indexes
    // passed in do not lengthen the list.
    const std::vector<CSectionListEntry> two = SectionIndexEntries(2, 1, extras, row.data(), L'.');
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].value, 5);
    // The last entry not above the number shown before; the first when none.
    EXPECT_EQ(SectionIndexChoice(one, 1, 1, 4), 1);
    // The first entry already lies above 0, so the choice falls back to it. An empty list has
    // nothing to fall back to and gives -1.
    EXPECT_EQ(SectionIndexChoice(one, 1, 1, 0), 0);
    EXPECT_EQ(SectionIndexChoice(two, 2, 1, 4), 0);
    EXPECT_EQ(SectionIndexChoice(two, 2, 1, 9), 1);
    EXPECT_EQ(SectionIndexChoice({}, 1, 1, 3), -1);
}

// --- The dialog ---

class LineSectionsDlgTest : public ::testing::Test {
protected:
    LineSectionsDlgTest()
    {
        // With row[48] at 0 the first words of the table count. Flags 30 and 31 give the extra
        // lists entries beyond index 0.
        row[48] = 0;
        row[30] = 1;
        row[31] = 1;
        line.m_nKind = kRefKindJDP;
        line.m_nVariant = 10;
    }
    // Runs the dialog over the line with the given total; script acts on it.
    int Run(int total, const std::function<void(Dlg&)>& script)
    {
        // The cast is unchecked and relies on the next modal dialog being the one opened below.
        host.OnNextModal([&](CDialog& d) { script(static_cast<Dlg&>(d)); });
        Dlg dialog;
        // The dialog gets pointers to the fixture's own line, row and table. Tests therefore see
        // the outcome in line after Run returns, and must set its variant and sections before
        // calling it.
        dialog.m_pLine = &line;
        dialog.m_nTotal = total;
        dialog.m_pRow = row.data();
        dialog.m_pTable = table.data();
        dialog.m_nVariant = line.m_nVariant;
        return dialog.DoModal();
    }
    static int Tabs(Dlg& d) { return dynamic_cast<CTabCtrl*>(d.GetDlgItem(Dlg::IDC_TABS))->GetItemCount(); }
    static int Int(Dlg& d, int id) { return static_cast<int>(d.GetDlgItemInt(id)); }
    static void Spin(Dlg& d, int id, int delta) { CHeadlessUser::ClickSpin(*d.GetDlgItem(id), delta); }
    static bool Shown(Dlg& d, int id) { return d.GetDlgItem(id)->GetPeer()->IsVisible(); }
    static int Selection(Dlg& d, int id) { return dynamic_cast<CComboBox*>(d.GetDlgItem(id))->GetCurSel(); }
    static void Select(Dlg& d, int id, int index) { CHeadlessUser::SelectItem(*d.GetDlgItem(id), index); }

    // Members are built in this order and destroyed in reverse, so the host exists before app and
    // outlives it.
    CHeadlessHost host;
    CQuillmarApp app;
    std::array<int, 56> row{};
    std::array<int, 14> table{0, 0, 0, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0};
    CRefLine line;
};

TEST_F(LineSectionsDlgTest, TheQuantityStaysWithinTheTotalAndTabsFollowTheSections)
{
    // Three default sections of quantity 1 make up the total of 3. Raising the first to 2 leaves
    // room for one other, and raising it to 3 for none.
    line.m_sections.assign(3, CRefSection{});
    ASSERT_EQ(Run(3, [](Dlg& d) {
                  EXPECT_EQ(Tabs(d), 3);
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, 1);
                  EXPECT_EQ(Int(d, Dlg::IDC_QUANTITY), 2);
                  EXPECT_EQ(Tabs(d), 2);
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, 1);
                  EXPECT_EQ(Tabs(d), 1) << "the whole total removes every other section";
                  // A fourth unit would exceed the total, so the quantity stays at 3.
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, 1);
                  EXPECT_EQ(Int(d, Dlg::IDC_QUANTITY), 3);
                  // Three steps down from 3 reach 1 and stop there. The two units set free come
                  // back as sections of their own, which restores three tabs.
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, -1);
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, -1);
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, -1);
                  EXPECT_EQ(Int(d, Dlg::IDC_QUANTITY), 1);
                  EXPECT_EQ(Tabs(d), 3);
                  EXPECT_EQ(d.WorkingLine().m_sections.size(), 3u);
                  CHeadlessUser::ClickDlgItem(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(line.m_sections.size(), 3u);
}

TEST_F(LineSectionsDlgTest, CountSpinsStopAtTheVariantsLimitAndAtOne)
{
    // Variant 10 allows a count of 10 and variant 11 a count of 5. Twelve steps overshoot both
    // limits, and twelve back overshoot the lower end of 1.
    for (int variant : {10, 11}) {
        SCOPED_TRACE(variant);
        line.m_nVariant = variant;
        line.m_sections.assign(1, CRefSection{});
        Run(1, [variant](Dlg& d) {
            for (int i = 0; i < 12; ++i)
                Spin(d, Dlg::IDC_COUNT1_SPIN, 1);
            EXPECT_EQ(Int(d, Dlg::IDC_COUNT1), variant == 10 ? 10 : 5);
            for (int i = 0; i < 12; ++i)
                Spin(d, Dlg::IDC_COUNT1_SPIN, -1);
            EXPECT_EQ(Int(d, Dlg::IDC_COUNT1), 1);
            CHeadlessUser::ClickDlgItem(d, IDOK);
        });
    }
}

TEST_F(LineSectionsDlgTest, TheTwoPartTypeShowsTheSecondPartAndLeavingItClearsIt)
{
    line.m_nVariant = 11;
    line.m_sections.assign(1, CRefSection{});
    ASSERT_EQ(Run(1, [](Dlg& d) {
                  EXPECT_FALSE(Shown(d, Dlg::IDC_COUNT2));
                  // The list position is not the type number in general: this table does not offer
                  // type 4, so positions after the third are shifted.
                  Select(d, Dlg::IDC_SLOT_TYPE, 2); // types 1, 2, 3, ...: the third is type 3
                  EXPECT_TRUE(Shown(d, Dlg::IDC_COUNT2));
                  EXPECT_TRUE(Shown(d, Dlg::IDC_INDEX2));
                  EXPECT_TRUE(Shown(d, Dlg::IDC_PICTURE11_TWO));
                  EXPECT_FALSE(Shown(d, Dlg::IDC_PICTURE11));
                  EXPECT_EQ(Int(d, Dlg::IDC_COUNT2), 1);
                  // Element 1 holds the second count and element 9 an extra index of the second
                  // part; both are filled as soon as the type is chosen, before the user touches
                  // those controls.
                  EXPECT_EQ(d.WorkingLine().m_sections[0].m_n[1], 1);
                  EXPECT_EQ(d.WorkingLine().m_sections[0].m_n[9], 2) << "the second extra entry outside variant 10";
                  // Going back to type 1 must reset what the second part stored, or values of
                  // hidden controls would be saved with the line.
                  Select(d, Dlg::IDC_SLOT_TYPE, 0);
                  EXPECT_FALSE(Shown(d, Dlg::IDC_COUNT2));
                  const CRefSection& s = d.WorkingLine().m_sections[0];
                  EXPECT_EQ(s.m_n[1], 0);
                  EXPECT_EQ(s.m_n[8], 0);
                  EXPECT_EQ(s.m_n[9], 0);
                  CHeadlessUser::ClickDlgItem(d, IDOK);
              }),
              IDOK);
    // Element 3 holds the slot type. It was 3 for a while in the working line, and OK stores the
    // last selection.
    EXPECT_EQ(line.m_sections[0].m_n[3], 1);
}

TEST_F(LineSectionsDlgTest, AStoredValueThatNoListOffersIsKept)
{
    CRefSection odd;
    odd.m_n[3] = 4; // slot type 4 is not offered by this table
    odd.m_n[7] = 7; // nor the extra index 7 by this row
    // The odd section goes second, so the dialog opens on an ordinary one and the tab has to be
    // changed before the lists show it.
    line.m_sections = {CRefSection{}, odd};
    ASSERT_EQ(Run(2, [](Dlg& d) {
                  CHeadlessUser::SelectTab(*d.GetDlgItem(Dlg::IDC_TABS), 1);
                  // Words 3 and 7 of the table are both -1, so type 4 has no entry and the list
                  // shows no selection. OK must not read such a list back into the section, or the
                  // stored 4 would be lost.
                  EXPECT_EQ(Selection(d, Dlg::IDC_SLOT_TYPE), -1);
                  EXPECT_EQ(Selection(d, Dlg::IDC_EXTRA1), -1);
                  CHeadlessUser::ClickDlgItem(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(line.m_sections[1].m_n[3], 4);
    EXPECT_EQ(line.m_sections[1].m_n[7], 7);
}

TEST_F(LineSectionsDlgTest, CancelLeavesTheLineAsItWas)
{
    line.m_sections.assign(2, CRefSection{});
    // A copy taken before the run, since the dialog works with a pointer to line itself.
    const std::vector<CRefSection> before = line.m_sections;
    ASSERT_EQ(Run(2, [](Dlg& d) {
                  // With a total of 2 this step removes the second section from the working line,
                  // so Cancel has to undo a change in the number of sections as well as in their
                  // values.
                  Spin(d, Dlg::IDC_QUANTITY_SPIN, 1);
                  Spin(d, Dlg::IDC_COUNT1_SPIN, 1);
                  Select(d, Dlg::IDC_CLASS, 1);
                  CHeadlessUser::ClickDlgItem(d, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(line.m_sections, before);
}

} // namespace

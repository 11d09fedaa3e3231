// The bill-of-materials grid on top of its record: rows and the run's
// quantities, item marks, the texts of the cells, the weight column.

#include "bom/CBOMGrid.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "GridOwnerStandIn.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qlm::test;

// Calls the grid's row, column and layout methods without a window and compares cell texts, item
// marks and row quantities with what the run holds. The fixture's grid works on the run's own
// bill, so pieces added through the grid show up in the run as counts, and elements placed in the
// run get a row in the grid. Marks depend on the row order, on the group at the end of a reference
// and on a numbering switch, which tests that turn it off have to turn on again. Grouped builds
// such references from the suffix the bill itself uses.
std::wstring Grouped(const std::wstring& reference, const std::wstring& group)
{
    return reference + std::wstring(CBillOfMaterials::kGroupSuffix) + group;
}

// Its members are built in the order they are declared: the run needs the document, and the grid
// needs the run's bill.
struct BomGridFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    BomGridFixture()
    {
        // The constructor's body runs after all members are built, the grid further down included,
        // so that grid was made before these texts were set. The test of the titles therefore
        // makes a grid of its own.
        app.m_strings[31462] = L"Item";
        app.m_strings[31446] = L"Reference";
        app.m_strings[31456] = L"Qty";
        app.m_strings[61451] = L"Designation";
        app.m_strings[61453] = L"Unit weight";
        app.m_strings[30217] = L"(option)";
    }
    CBOMGrid grid{run.GetBill()};

    CBOMGrid& Grid() { return grid; }
    // The pieces the run holds for the reference only as counts.
    int RunCount(const std::wstring& reference) const
    {
        int count = 0;
        // Only elements of the quantity type count, each with its number of pieces in m_nBaseCode.
        for (const auto& dev : run.GetElements())
            if (dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference)
                count += static_cast<int>(dev->m_nBaseCode);
        return count;
    }
    // Marks (column 1) of every row from 1 on, the append row included.
    std::vector<std::wstring> Marks()
    {
        std::vector<std::wstring> marks;
        for (int row = 1; row < Grid().GetRowCount(); ++row)
            marks.push_back(Grid().GetCellString(row, 1));
        return marks;
    }
};

TEST_F(BomGridFixture, ANewGridShowsTitlesAndTheAppendRowMark)
{
    // Hides the fixture's grid and has no run behind it: a grid has to work alone too.
    CBOMGrid grid;
    // Title row and append row. The three columns hold the star, the item mark and the reference.
    ASSERT_EQ(grid.GetRowCount(), 2);
    ASSERT_EQ(grid.GetColCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColCount(), 2);
    EXPECT_EQ(grid.GetCellString(0, 1), L"Item");
    EXPECT_EQ(grid.GetCellString(0, 2), L"Reference");
    EXPECT_EQ(grid.GetCellString(1, 0), L"*");
    // A mark is the name, a dot and the number; with no name yet it begins with the dot.
    EXPECT_EQ(grid.GetCellString(1, 1), L".1");
    EXPECT_EQ(grid.GetItemCount(), 1);
    grid.SetName(L"R1");
    EXPECT_EQ(grid.GetCellString(1, 1), L"R1.1");
}

TEST_F(BomGridFixture, AddingTwiceMakesOneRowAndTellsTheRunEachTotal)
{
    Grid().SetName(L"R");
    EXPECT_EQ(Grid().AddReference(L"P", 2), 1);
    EXPECT_EQ(RunCount(L"P"), 2);
    // The second call finds the row of the first and adds to it, 2 + 2 = 4. The run gets the new
    // total in place of the old one, not on top of it, or RunCount would give 6.
    EXPECT_EQ(Grid().AddReference(L"P", 2), 1);
    EXPECT_EQ(RunCount(L"P"), 4);
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 4);
    EXPECT_EQ(Grid().GetCellString(1, 2), L"P");
    EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"R.1", L"R.2"}));
    EXPECT_EQ(Grid().GetCellString(1, 0), L"") << "only the append row shows the star";
    EXPECT_EQ(Grid().GetCellString(2, 0), L"*");

    // Zero and negative quantities return 0 and change nothing, for a reference that has a row
    // and, just below, for one that has none.
    for (int refused : {0, -3})
        EXPECT_EQ(Grid().AddReference(L"P", refused), 0) << refused;
    EXPECT_EQ(Grid().AddReference(L"Q", 0), 0);
    EXPECT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 4);
}

TEST_F(BomGridFixture, QuantitiesStopAtTheMostARowHolds)
{
    Grid().AddReference(L"P", 65000);
    // 65000 + 1000 is 66000, more than the 16 bits of a row's quantity can hold. It has to stop at
    // 65535; wrapping round would leave 464.
    Grid().AddReference(L"P", 1000);
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 65535);
}

TEST_F(BomGridFixture, RemovingTakesPiecesAndTheWholeRowAtZero)
{
    // Placing the element is enough to give DRAWN its row.
    AddStart(run, L"DRAWN");
    ASSERT_EQ(Grid().FindRow(L"DRAWN"), 1);
    // Set directly, so the row holds more pieces than the one that is drawn.
    Grid().GetRow(1)->m_nQuantity = 3;
    EXPECT_EQ(Grid().RemoveReference(L"DRAWN", 1), 1);
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 2);
    // A quantity of 0 takes nothing and reports 0.
    EXPECT_EQ(Grid().RemoveReference(L"DRAWN", 0), 0);
    // DeleteRow refuses while the reference is drawn. RemoveReference, used next, does not check
    // this and takes the row away once its quantity is used up.
    EXPECT_EQ(Grid().DeleteRow(1), 0) << "a drawn reference's row stays";
    EXPECT_EQ(Grid().FindRow(L"DRAWN"), 1);
    // The row holds 2 by now; asking for 5 stops at zero instead of going below it.
    EXPECT_EQ(Grid().RemoveReference(L"DRAWN", 5), 1) << "more than the row holds empties it";
    EXPECT_EQ(Grid().FindRow(L"DRAWN"), -1);
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(Grid().RemoveReference(L"DRAWN", 1), 0);

    // Only the title row and the append row are left, as rows 0 and 1, so no number here names an
    // item.
    for (int row : {0, 1, -1, 7})
        EXPECT_EQ(Grid().DeleteRow(row), 0) << "title, append row or outside: " << row;
}

TEST_F(BomGridFixture, ReplacingRenamesTheRowAndMarksTheDocument)
{
    Grid().AddReference(L"OLD", 1);
    // Adding marks the document too, so the flag is cleared to see the effect of the rename alone.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(Grid().ReplaceReference(L"OLD", L"NEW"), 1);
    EXPECT_EQ(Grid().GetCellString(1, 2), L"NEW");
    EXPECT_TRUE(doc.IsModified());
    // OLD lost its row to NEW, so there is nothing left to rename.
    EXPECT_EQ(Grid().ReplaceReference(L"OLD", L"X"), 0);
}

TEST_F(BomGridFixture, MarksNumberGroupsUnderOneTopNumber)
{
    Grid().SetName(L"G");
    // Turns numbering off, so that marks are not worked out again for each row added.
    Grid().NumberItems(-1); // as a calculation does around its additions
    for (const std::wstring& reference : {std::wstring(L"A"), Grouped(L"B", L"5"), Grouped(L"C", L"5"), std::wstring(L"D"),
                                          Grouped(L"E", L"5c"), Grouped(L"F", L"x"), Grouped(L"H", L"99999999999")})
        Grid().AddReference(reference, 1);
    // The question mark holds the place of a number until numbering is on again.
    EXPECT_EQ(Grid().GetCellString(2, 1), L"G.?") << "numbering off: no marks while adding";
    Grid().NumberItems(-1);
    // Turning numbering on writes all marks in one go. A is 1; B opens group 5 as 2.1 and C
    // follows as 2.2; D is 3; E with 5c repeats 2.2; F and H have no usable group and become 4 and
    // 5; the append row is 6.
    Grid().NumberItems(1);
    EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"G.1", L"G.2.1", L"G.2.2", L"G.3", L"G.2.2", L"G.4", L"G.5",
                                                  L"G.6"}))
        << "a lettered line shares the line before it; a group that is not a number or too large is a plain line";
    // Looks a value up by kind, not by column, so it works for kinds that have no column in this
    // grid.
    EXPECT_EQ(Grid().GetCellText(2, CBOMGrid::kindMark), L"G.2.1");
    EXPECT_EQ(Grid().GetCellText(5, CBOMGrid::kindGroupLetter), L"5c");
    // A line without a group has number 0 and a blank as its letter.
    EXPECT_EQ(Grid().GetCellText(1, CBOMGrid::kindGroupLetter), L"0 ");
    EXPECT_EQ(Grid().GetCellText(2, CBOMGrid::kindGroup), L"5");
    EXPECT_EQ(Grid().GetCellText(2, CBOMGrid::kindBareRef), L"B");
    EXPECT_EQ(Grid().GetCellString(2, 2), L"B") << "the group suffix is not shown";
}

TEST(BomGridReference, TheGroupIsTheNumberAfterTheFirstGroupSuffix)
{
    // The first suffix decides, so 5 followed by 6 gives 5. The letter is whatever character comes
    // right after the number, even an exclamation mark. With nothing before the suffix, or no
    // number after it, the group is 0. A minus sign is read as part of the number.
    struct Case {
        std::wstring reference;
        int group;
        wchar_t letter;
    } cases[] = {
        {Grouped(L"A", L"5"), 5, L' '},
        {Grouped(L"A", L"12b"), 12, L'b'},
        {Grouped(L"A", L"3!"), 3, L'!'},
        {Grouped(L"A\nB", L"7"), 7, L' '},
        {Grouped(L"A \n", L"3"), 3, L' '},
        {Grouped(Grouped(L"A", L"5"), L"6"), 5, L' '},
        {Grouped(L"", L"5"), 0, L' '},
        {Grouped(L"A", L"x"), 0, L' '},
        {Grouped(L"A", L"-2"), -2, L' '},
        {L"A\n\nGroup=2", 0, L' '},
        {L"A \nGroup", 0, L' '},
        {L"A\n", 0, L' '},
        {L"plain", 0, L' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBillOfMaterials::GroupOf(c.reference), c.group) << c.reference;
        EXPECT_EQ(CBillOfMaterials::SuffixLetterOf(c.reference), c.letter) << c.reference;
    }
}

TEST_F(BomGridFixture, AGroupPastItsNinetyNinthLineKeepsCounting)
{
    Grid().SetName(L"G");
    Grid().NumberItems(-1);
    // 101 lines of group 2. Group numbers are not shown: this is the first group met, so its top
    // number is 1 and the marks run from G.1.1 to G.1.101.
    for (int i = 0; i < 101; ++i)
        Grid().AddReference(Grouped(L"R" + std::to_wstring(i), L"2"), 1);
    Grid().AddReference(Grouped(L"S", L"3"), 1);
    Grid().NumberItems(-1);
    Grid().NumberItems(1);
    // A count limited to two digits would fail from here on.
    EXPECT_EQ(Grid().GetCellString(100, 1), L"G.1.100");
    EXPECT_EQ(Grid().GetCellString(101, 1), L"G.1.101");
    EXPECT_EQ(Grid().GetCellString(102, 1), L"G.2.1") << "the next group keeps its own number";
}

TEST_F(BomGridFixture, MarksFollowEveryAddRemoveAndMoveWhileNumbering)
{
    // The switch belongs to the class and not to one grid, so another test could have left it off.
    ASSERT_TRUE(CBillOfMaterials::IsItemNumbering());
    Grid().SetName(L"M");
    // B and C are plain lines of group 5; E, with its letter, depends on the line before it.
    const std::wstring b = Grouped(L"B", L"5"), c = Grouped(L"C", L"5"), e = Grouped(L"E", L"5c");
    // Each step starts from the rows the one before left, so their order matters. The marks
    // include the append row. Removing the last 2 pieces of B drops its row: C then opens the
    // group as M.3.1 and E shares that number. The rename of D into group 7 leaves its mark at M.2
    // until the next addition numbers the rows again and makes it M.2.1.
    struct Step {
        std::function<void()> change;
        std::vector<std::wstring> marks;
    } steps[] = {
        {[&] { Grid().AddReference(L"A", 1); }, {L"M.1", L"M.2"}},
        {[&] { Grid().AddReference(b, 2); }, {L"M.1", L"M.2.1", L"M.3"}},
        {[&] { Grid().AddReference(L"D", 1); }, {L"M.1", L"M.2.1", L"M.3", L"M.4"}},
        {[&] { Grid().AddReference(c, 1); }, {L"M.1", L"M.2.1", L"M.3", L"M.2.2", L"M.4"}},
        {[&] { Grid().AddReference(e, 1); }, {L"M.1", L"M.2.1", L"M.3", L"M.2.2", L"M.2.2", L"M.4"}},
        {[&] { Grid().AddReference(b, 1); }, {L"M.1", L"M.2.1", L"M.3", L"M.2.2", L"M.2.2", L"M.4"}},
        {[&] { Grid().RemoveReference(b, 1); }, {L"M.1", L"M.2.1", L"M.3", L"M.2.2", L"M.2.2", L"M.4"}},
        {[&] { Grid().RemoveReference(b, 2); }, {L"M.1", L"M.2", L"M.3.1", L"M.3.1", L"M.4"}},
        {[&] { Grid().RemoveReference(L"A", 1); }, {L"M.1", L"M.2.1", L"M.2.1", L"M.3"}},
        {[&] {
             // The rows are D, C, E before this and E, D, C after it. E now comes first in its
             // group and opens it as M.1.1, and C follows as M.1.2 although D stands between them.
             Grid().MoveRow(3, 1);
             // Asks for the new numbers after the move.
             Grid().NumberItems(2);
         },
         {L"M.1.1", L"M.2", L"M.1.2", L"M.3"}},
        {[&] { Grid().ReplaceReference(L"D", Grouped(L"D", L"7")); }, {L"M.1.1", L"M.2", L"M.1.2", L"M.3"}},
        {[&] { Grid().AddReference(L"F", 1); }, {L"M.1.1", L"M.2.1", L"M.1.2", L"M.3", L"M.4"}},
        {[&] { Grid().SetName(L"N"); }, {L"N.1.1", L"N.2.1", L"N.1.2", L"N.3", L"N.4"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        EXPECT_EQ(Marks(), steps[i].marks) << "after step " << i;
    }
}

TEST_F(BomGridFixture, AMarkCellChangedElsewhereIsWrittenAgain)
{
    Grid().SetName(L"R");
    Grid().AddReference(L"A", 1);
    Grid().AddReference(L"B", 1);
    const int align = Grid().GetColumn(1)->m_nAlign;
    // Three kinds of damage, one in each mark cell: another text, a picture instead of a text, and
    // another alignment.
    Grid().SetCellText(1, 1, L"typed", align, false);
    Grid().SetPictureCell(2, 1);
    Grid().SetCellAlignment(3, 1, align + 1);
    // No row comes or goes, so no number changes; the marks still have to be checked and repaired.
    Grid().AddReference(L"A", 1); // a row's quantity alone changes
    EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"R.1", L"R.2", L"R.3"}));
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NE(Grid().GetCell(row, 1), nullptr);
        // The right text is not enough: the picture cell must be a text cell again, with the
        // column's alignment.
        EXPECT_EQ(Grid().GetCell(row, 1)->GetKind(), CGridCell::kindText) << row;
        EXPECT_EQ(Grid().GetCell(row, 1)->GetAlignment(), align) << row;
    }
}

TEST_F(BomGridFixture, TheNameInAMarkEndsAtANulOrAGroupSuffix)
{
    Grid().AddReference(L"A", 1);
    // The length 3 is given because a plain literal would end at the NUL and lose the X. In the
    // second pair the cut falls on the finished mark, so the number behind the name goes with the
    // suffix.
    for (const auto& [name, mark] : {std::pair{std::wstring(L"R\0X", 3), std::wstring(L"R.1")},
                                     std::pair{Grouped(L"N", L"4"), std::wstring(L"N")}}) {
        Grid().SetName(name);
        EXPECT_EQ(Grid().GetCellString(1, 1), mark);
    }
}

TEST_F(BomGridFixture, FindingARowStaysExactThroughEveryChangeOfTheRows)
{
    // The first item row of each reference, searched row by row.
    auto expected = [this](const std::wstring& reference) {
        // Leaves out the title and append rows and stops at the first match, which is the rule
        // FindRow has to keep when two rows share a reference. as_const picks the const GetRow,
        // which cannot change the row.
        for (int row = 1; row < Grid().GetRowCount() - 1; ++row)
            if (std::as_const(Grid()).GetRow(row)->m_strRef == reference)
                return row;
        return -1;
    };
    const std::vector<std::wstring> names{L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"X", L"Y"};
    auto checkAll = [&](const char* step) {
        // The blanks around the name must not matter. Names without a row are checked too and have
        // to give -1.
        for (const std::wstring& name : names)
            EXPECT_EQ(Grid().FindRow(L" " + name + L" "), expected(name)) << step << " " << name;
    };
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F", L"G"})
        Grid().AddReference(name, 2);
    // One look-up before the first change, so whatever FindRow keeps from it has to survive the
    // changes or be dropped.
    Grid().FindRow(L"A");
    // The steps build on each other. Removing C, A and G leaves B, D, E, F, and the moves shuffle
    // those. Near the end a reference is written straight into a row, so two rows carry Y, and the
    // first one has to be found even after a delete or a move.
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"remove a middle row", [&] { Grid().RemoveReference(L"C", 2); }},
        {"remove the first row", [&] { Grid().RemoveReference(L"A", 5); }},
        {"remove the last item row", [&] { Grid().RemoveReference(L"G", 2); }},
        {"move down", [&] { Grid().MoveRow(1, 3); }},
        {"move up", [&] { Grid().MoveRow(4, 1); }},
        {"move to the neighbour", [&] { Grid().MoveRow(2, 3); }},
        {"rename", [&] { Grid().ReplaceReference(L"D", L"X"); }},
        {"add after moves", [&] { Grid().AddReference(L"Y", 1); }},
        {"delete by row", [&] { Grid().DeleteRow(2); }},
        {"move the append row", [&] { Grid().MoveRow(Grid().GetRowCount() - 1, 1); }},
        {"add into the moved rows", [&] { Grid().AddReference(L"A", 1); }},
        {"share a reference", [&] { Grid().GetRow(2)->m_strRef = L"Y"; }},
        {"delete while shared", [&] { Grid().DeleteRow(1); }},
        {"move while shared", [&] { Grid().MoveRow(1, Grid().GetRowCount() - 2); }},
    };
    // Every name is checked after every step, so a failure names the change that caused it.
    for (const Step& step : steps) {
        step.change();
        checkAll(step.name);
    }
}

TEST_F(BomGridFixture, ARowJustFoundIsFoundAgainRightAfterEachChange)
{
    // Each change comes right after a look-up of the reference it touches;
    // the look-ups after it must match a search row by row.
    auto expected = [this](const std::wstring& reference) {
        // Same rule as in the test above: item rows only, first match, -1 for none.
        for (int row = 1; row < Grid().GetRowCount() - 1; ++row)
            if (std::as_const(Grid()).GetRow(row)->m_strRef == reference)
                return row;
        return -1;
    };
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"L1"})
        Grid().AddReference(name, 2);
    // lookedUp is the reference found just before the change, so a remembered row number would be
    // wrong right after it. Moving row 3 to the top, for example, pushes B from row 1 to row 2
    // without naming B.
    struct Step {
        const char* name;
        const wchar_t* lookedUp;
        std::function<void()> change;
    } steps[] = {
        {"move the row down", L"B", [&] { Grid().MoveRow(2, 4); }},
        {"move the row up", L"B", [&] { Grid().MoveRow(4, 1); }},
        {"move another row over it", L"B", [&] { Grid().MoveRow(3, 1); }},
        {"rename", L"L1", [&] { Grid().ReplaceReference(L"L1", L"L2"); }},
        {"rename the renamed", L"L2", [&] { Grid().ReplaceReference(L"L2", L"L3"); }},
        {"rename back", L"L3", [&] { Grid().ReplaceReference(L"L3", L"L1"); }},
        {"remove a quantity", L"C", [&] { Grid().RemoveReference(L"C", 1); }},
        {"remove the row", L"C", [&] { Grid().RemoveReference(L"C", 1); }},
        {"add many rows", L"A",
         [&] {
             // Forty rows at once, enough to make the storage of the rows grow; N39 is the last
             // and is looked up afterwards.
             for (int i = 0; i < 40; ++i)
                 Grid().AddReference(L"N" + std::to_wstring(i), 1);
         }},
        {"delete a row above", L"D", [&] { Grid().DeleteRow(1); }},
        {"change the text in place", L"D", [&] { Grid().GetRow(Grid().FindRow(L"D"))->m_strRef = L"Q"; }},
        {"add the changed text again", L"Q", [&] { Grid().AddReference(L"D", 1); }},
    };
    for (const Step& step : steps) {
        // The result is not used; what counts is that the look-up took place.
        Grid().FindRow(step.lookedUp);
        step.change();
        // Several of these have no row at a given step. The two last steps matter most: D becomes
        // Q in place, so a new D has to get its own row and must not land in that of Q.
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"Q", L"L1", L"L2", L"L3", L"N39"})
            EXPECT_EQ(Grid().FindRow(name), expected(name)) << step.name << " " << name;
        // Twice: the second look-up takes what the first found.
        for (const wchar_t* name : {L"B", L"L1", L"D", L"Q"}) {
            EXPECT_EQ(Grid().FindRow(name), expected(name)) << step.name;
            EXPECT_EQ(Grid().FindRow(name), expected(name)) << step.name;
        }
    }
}

TEST_F(BomGridFixture, ASummedSpecialQuantityShowsThousandths)
{
    Grid().InsertColumn(2, CBOMGrid::kindQuantity, L"Qty");
    // A group with a letter, which is what the special quantity is read for here.
    const std::wstring summed = Grouped(L"CABLE", L"4c");
    // Two elements share the reference, and their values are added: 1500 + 250 = 1750, shown in
    // thousandths as 1.750.
    for (const wchar_t* value : {L"1500", L"250"}) {
        CDev& dev = AddSide(run, CDev::typeStart, summed);
        dev.SetProp(L"SPECIALQTY", value);
    }
    // The same kind of line without the property: its cell stays blank although the row has a
    // quantity of 1.
    Grid().AddReference(Grouped(L"EMPTY", L"4c"), 1);
    const int row = Grid().FindRow(summed);
    ASSERT_GT(row, 0);
    // The properties were set after the row was made, so it has to be written again.
    Grid().UpdateRow(row);
    EXPECT_EQ(Grid().GetCellString(row, 3), L"1.750");
    EXPECT_EQ(Grid().GetCellText(row, CBOMGrid::kindQuantity), L"1.750");
    const int empty = Grid().FindRow(Grouped(L"EMPTY", L"4c"));
    EXPECT_EQ(Grid().GetCellString(empty, 3), L"");
}

TEST_F(BomGridFixture, ADependentLineIsIndentedAndHasNoDiscounts)
{
    const std::wstring dependent = Grouped(L"PART", L"2b");
    CDev& dev = AddSide(run, CDev::typeStart, dependent);
    // All five values are there and equal, so a blank cell below comes from the rule for dependent
    // lines and not from missing data.
    for (const wchar_t* key : {L"Remise", L"CoefVente", L"RemiseGlob", L"CoefGlob", L"PrixU"})
        dev.SetProp(key, L"7");
    // Each column goes after the last one, so the kinds land in columns 3 to 7 in this order.
    for (int kind : {4, 5, 8, 9, 2})
        Grid().InsertColumn(Grid().GetColumnCount() - 1, kind, L"k");
    const int row = Grid().FindRow(dependent);
    Grid().UpdateRow(row);
    EXPECT_EQ(Grid().GetCellString(row, 2), std::wstring(10, L' ') + L"PART");
    // Columns 3 to 6 hold the kinds 4, 5, 8 and 9; kind 2, in column 7, still shows its 7.
    for (int column = 3; column <= 6; ++column)
        EXPECT_EQ(Grid().GetCellString(row, column), L"") << column;
    EXPECT_EQ(Grid().GetCellString(row, 7), L"7") << "other values stay";
}

TEST_F(BomGridFixture, TheReferenceCellShowsTheReferenceUpToItsFirstGroupSuffix)
{
    const std::wstring suffix(CBillOfMaterials::kGroupSuffix);
    // Only a real suffix is cut: line breaks and an unfinished one stay, and so do trailing
    // blanks. Of two suffixes the first ends the text. A reference that is nothing but a suffix is
    // shown whole, while one blank before it is enough to make it count.
    struct Case {
        std::wstring reference, shown;
    } cases[] = {
        {L"A B  C   ", L"A B  C   "},
        {Grouped(L"D", L"5"), L"D"},
        {L"E\nF", L"E\nF"},
        {L"G \nGroup", L"G \nGroup"},
        {Grouped(L"H \n", L"3"), L"H \n"},
        {Grouped(Grouped(L"I", L"2"), L"3"), L"I"},
        {suffix + L"4", suffix + L"4"},
        {L" " + suffix + L"5", L" "},
    };
    for (const Case& c : cases) {
        Grid().AddReference(c.reference, 1);
        // The lookup is by the full reference, suffix included, not by the text shown.
        const int row = Grid().FindRow(c.reference);
        ASSERT_GT(row, 0);
        EXPECT_EQ(Grid().GetCellString(row, 2), c.shown);
        // A row is written when it is added and again on an update; both ways must give the same
        // text.
        Grid().UpdateRow(row);
        EXPECT_EQ(Grid().GetCellString(row, 2), c.shown) << "written again";
    }
}

TEST_F(BomGridFixture, AnAssemblyModuleOfAJsRunShowsTheOptionText)
{
    Grid().InsertColumn(2, CBOMGrid::kindDesignation, L"Designation");
    // The reference needs both the JS beginning and the ending AM or FM, with a group allowed
    // behind it. Such a line is indented by ten blanks and gets the option text on a line of its
    // own. Without a designation that text comes alone, with no empty line above it. JSZ lacks the
    // ending and JTA-AM the beginning.
    struct Case {
        std::wstring reference, designation, reference_shown, designation_shown;
    } cases[] = {
        {L"JSX-AM", L"Module", std::wstring(10, L' ') + L"JSX-AM",
         std::wstring(10, L' ') + L"Module\n" + std::wstring(10, L' ') + L"(option)"},
        {Grouped(L"JSY-FM", L"1"), L"", std::wstring(10, L' ') + L"JSY-FM", std::wstring(10, L' ') + L"(option)"},
        {L"JSZ", L"Plain", L"JSZ", L"Plain"},
        {L"JTA-AM", L"Other range", L"JTA-AM", L"Other range"},
    };
    for (const Case& c : cases) {
        CDev& dev = AddSide(run, CDev::typeStart, c.reference);
        dev.SetProp(L"Designation", c.designation);
        const int row = Grid().FindRow(c.reference);
        ASSERT_GT(row, 0);
        // The designation is set after the element has made the row, so the cells need a second
        // writing.
        Grid().UpdateRow(row);
        EXPECT_EQ(Grid().GetCellString(row, 2), c.reference_shown);
        EXPECT_EQ(Grid().GetCellString(row, 3), c.designation_shown);
    }
}

TEST_F(BomGridFixture, ColumnsZeroAndOneCannotBeInsertedOrDeleted)
{
    // The number names the column to insert after: 0 is refused because the new one would fall
    // among the fixed columns, 3 because the last column is 2.
    EXPECT_EQ(Grid().InsertColumn(0, 2, L"X"), 0);
    EXPECT_EQ(Grid().InsertColumn(3, 2, L"X"), 0);
    EXPECT_EQ(Grid().DeleteColumn(1), 0);
    EXPECT_EQ(Grid().DeleteColumn(3), 0);
    // The bill's count and the control's count are kept apart and have to stay equal.
    EXPECT_EQ(Grid().GetColumnCount(), 3);
    EXPECT_EQ(Grid().GetColCount(), 3);
}

TEST_F(BomGridFixture, AnInsertedColumnIsFilledFromTheRowsAndTheRun)
{
    // P gets its price from the run, where Q has none; the quantity of Q comes from its row.
    AddSide(run, CDev::typeStart, L"P").SetProp(L"PrixU", L"12.50");
    Grid().AddReference(L"Q", 3);
    ASSERT_EQ(Grid().InsertColumn(2, 2, L"Price"), 1);
    // The price column is number 3 by now, so this one becomes 4.
    ASSERT_EQ(Grid().InsertColumn(3, CBOMGrid::kindQuantity, L"Qty"), 1);
    EXPECT_EQ(Grid().GetCellString(0, 3), L"Price");
    EXPECT_EQ(Grid().GetCellString(1, 3), L"12.50");
    EXPECT_EQ(Grid().GetCellString(2, 3), L"");
    EXPECT_EQ(Grid().GetCellString(2, 4), L"3");
    EXPECT_EQ(Grid().GetColumn(4)->m_nNumber, 4);
    EXPECT_EQ(Grid().GetColumn(4)->m_nExportWidth, 200);
    EXPECT_EQ(Grid().DeleteColumn(3), 1);
    // The quantity moved one column to the left, and its m_nNumber has to follow, as checked next.
    EXPECT_EQ(Grid().GetCellString(2, 3), L"3");
    EXPECT_EQ(Grid().GetColumn(3)->m_nNumber, 3);
}

TEST_F(BomGridFixture, TheWeightColumnBelongsToJtAndJrRunGrids)
{
    // With a JT or JR catalogue the column is wanted when the setting is missing, 2 or plain text,
    // but not when it is 1. A JS catalogue and a project grid go without it whatever the setting.
    struct Case {
        const wchar_t* catalog;
        const wchar_t* support; // null: the setting is not there
        bool project;
        bool wanted;
    } cases[] = {
        {L"JTA", nullptr, false, true},  {L"JRC", L"2", false, true}, {L"JSA", L"3", false, false},
        {L"JTA", L"1", false, false},    {L"JTA", L"any text", false, true},
        {L"JTA", L"2", true, false},
    };
    for (const Case& c : cases) {
        // The settings are shared by all cases; without this the second case of a missing value
        // would read an old one.
        app.m_settings.clear();
        if (c.support)
            app.m_settings[{L"Design", L"Support"}] = c.support;
        CTestRangeRun other(&doc, c.catalog);
        CBOMGrid grid(other.GetBill());
        grid.SetTotalGrid(c.project);
        grid.UpdateWeightColumn();
        // The second call must see that the column is there already and add no other.
        grid.UpdateWeightColumn();
        const int last = grid.GetColumnCount() - 1;
        const bool has = grid.GetColumn(last)->m_nKind == CBOMGrid::kindUnitWeight;
        EXPECT_EQ(has, c.wanted) << c.catalog;
        // The three basic columns, plus the weight column where it is wanted.
        EXPECT_EQ(grid.GetColumnCount(), c.wanted ? 4 : 3) << c.catalog << ": added once";
        if (has) {
            // The value -1 is what marks the column as added by the grid; the layout copy test
            // relies on the same mark.
            EXPECT_EQ(grid.GetColumn(last)->m_nSheet, -1);
            EXPECT_EQ(grid.GetColumn(last)->m_nCsv, 0);
            EXPECT_EQ(grid.GetCellString(0, last), L"Unit weight");
        }
    }
}

TEST_F(BomGridFixture, AnAutomaticWeightColumnGoesWhenNoLongerWantedAndAUserOneStays)
{
    run.SetCatalog(L"JTA");
    Grid().UpdateWeightColumn();
    ASSERT_EQ(Grid().GetColumnCount(), 4);
    // The JS catalogue has no use for the column, so the next update takes away what the last one
    // added.
    run.SetCatalog(L"JSA");
    Grid().UpdateWeightColumn();
    EXPECT_EQ(Grid().GetColumnCount(), 3);
    // Same kind, but inserted through InsertColumn and so without the automatic mark: the update
    // must leave it alone even for this catalogue.
    Grid().InsertColumn(2, CBOMGrid::kindUnitWeight, L"Mine");
    Grid().UpdateWeightColumn();
    EXPECT_EQ(Grid().GetColumnCount(), 4);
    EXPECT_EQ(Grid().GetColumn(3)->m_strTitle, L"Mine");
}

TEST_F(BomGridFixture, CopyLayoutTakesColumnsFontsAndCellFormats)
{
    // The model has no run, so what is copied can only come from the grid itself.
    CBOMGrid model;
    model.AddReference(L"A", 1);
    model.InsertColumn(2, 2, L"Price");
    model.InsertColumn(3, CBOMGrid::kindUnitWeight, L"Auto");
    // Makes the column look like one the grid added itself, which the copy skips.
    model.GetColumn(4)->m_nSheet = -1;
    model.SetColWidth(3, 77);
    model.SetRowHeight(1, 33);
    model.SetCellTextColor(1, 3, 0x00FF00);
    LOGFONT font;
    font.lfHeight = -20;
    font.SetFaceName(L"Serif");
    model.SetCellLogFont(0, 2, font);
    // Applies to cells without a colour of their own: after the copy cell (1, 2) shows it, while
    // (1, 3) keeps its green.
    model.SetGridTextColor(0x123456);

    Grid().AddReference(L"X", 1);
    Grid().CopyLayout(model);
    // The three basic columns and Price; the model's own five less the automatic one.
    ASSERT_EQ(Grid().GetColumnCount(), 4) << "the automatic column is not copied";
    EXPECT_EQ(Grid().GetColumn(3)->m_strTitle, L"Price");
    EXPECT_EQ(Grid().GetColWidth(3), 77);
    EXPECT_EQ(Grid().GetRowHeight(1), 33);
    EXPECT_EQ(Grid().GetCellTextColor(1, 3), 0x00FF00u);
    EXPECT_EQ(Grid().GetCellTextColor(1, 2), 0x123456u);
    LOGFONT copied;
    Grid().GetCellLogFont(0, 2, &copied);
    EXPECT_EQ(copied.FaceName(), L"Serif");
    // The model has A in this row. Only its looks are taken over, not its content.
    EXPECT_EQ(Grid().GetCellString(1, 2), L"X") << "rows stay the grid's own";
}

// A view that records the totals it is asked for, with a project grid.
TEST_F(BomGridFixture, RowChangesRefreshTheTotalsFirst)
{
    CGridOwnerStandIn view;
    view.m_project.SetTotalGrid(true);
    // Done before a view is set, so this addition must not be among those recorded.
    Grid().AddReference(L"A", 1);
    EXPECT_TRUE(view.m_asked.empty()) << "without a view nothing is asked";
    Grid().SetView(&view);
    view.m_project.SetView(&view);
    Grid().AddReference(L"A", 1);
    Grid().RemoveReference(L"A", 1);
    Grid().ReplaceReference(L"A", L"B");
    // One request for each of the three changes, all with the same two flags.
    EXPECT_EQ(view.m_asked, (std::vector<std::pair<bool, bool>>(3, {false, true})));
    // Changing the project grid must not ask for the totals it shows itself, even though it has
    // the same view.
    view.m_project.AddReference(L"A", 1);
    EXPECT_EQ(view.m_asked.size(), 3u) << "the project grid does not ask";
    EXPECT_EQ(Grid().GetTotalGrid(), &view.m_project);
    Grid().SetView(nullptr); // the view goes first; the run's grid outlives it
}

} // namespace

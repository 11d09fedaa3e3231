// The bill of materials as data: its rows found by reference through the
// bill's own changes, without a grid to show it, and the bill a run keeps
// when another run takes its place.

#include "bomdata/CBillOfMaterials.h"

#include "runs/CRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A bill with item rows A, B, C (numbered 1 to 3) before the append row.
void AddRows(CBillOfMaterials& bill)
{
    // Inserts straight into the rows, past AddReference, so the row numbers and the index have to
    // be kept up by hand here.
    auto& rows = bill.Rows();
    for (const wchar_t* reference : {L"A", L"B", L"C"}) {
        // The append row's position, which the new row takes over. In a new bill of two rows A
        // goes to 1 and the append row moves to 2.
        const int at = bill.RowCount() - 1;
        rows.insert(rows.end() - 1, CBOMRow{reference, 1, static_cast<std::uint16_t>(at), 1});
        // The insertion pushed the append row down, so its number is renewed to match its
        // position.
        rows.back().m_nNumber = static_cast<std::uint16_t>(bill.RowCount() - 1);
        bill.AddToIndex(reference, at);
    }
}

TEST(CBillOfMaterials, ANewBillHasTheTitleAndAppendRowsAndThreeColumns)
{
    const CBillOfMaterials bill;
    EXPECT_EQ(bill.RowCount(), 2);
    EXPECT_EQ(bill.GetItemCount(), 1);
    ASSERT_EQ(bill.GetColumnCount(), 3);
    EXPECT_EQ(bill.GetColumn(2)->m_nKind, CBillOfMaterials::kindRef);
    EXPECT_EQ(bill.GetColumn(3), nullptr);
    EXPECT_EQ(bill.GetRow(2), nullptr);
    // In a new bill row 1 is the append row, which does not count as an item.
    EXPECT_FALSE(bill.IsItemRow(1));
}

TEST(CBillOfMaterials, RowsAreFoundThroughTheBillsOwnChanges)
{
    struct Case {
        const char* what;
        std::function<void(CBillOfMaterials&)> change;
        // The references to look up after the change and the row each must give; -1 means not
        // found. Blanks and tabs around a reference are ignored, and an empty reference finds
        // nothing.
        std::vector<std::pair<std::wstring, int>> found;
    } cases[] = {
        {"added", [](CBillOfMaterials&) {}, {{L"A", 1}, {L"B", 2}, {L"C", 3}, {L" C\t", 3}, {L"", -1}}},
        {"erased", [](CBillOfMaterials& b) { b.EraseRow(1); }, {{L"A", -1}, {L"B", 1}, {L"C", 2}}},
        {"moved down", [](CBillOfMaterials& b) { b.MoveRow(1, 3); }, {{L"B", 1}, {L"C", 2}, {L"A", 3}}},
        {"moved to the title row: refused", [](CBillOfMaterials& b) { EXPECT_EQ(b.MoveRow(2, 0), 0); },
         {{L"A", 1}, {L"B", 2}}},
        {"swapped", [](CBillOfMaterials& b) { b.SwapRows(1, 3); }, {{L"C", 1}, {L"B", 2}, {L"A", 3}}},
        {"renamed",
         [](CBillOfMaterials& b) {
             b.Rows()[2].m_strRef = L"D";
             // The index is given the old name after the row already holds the new one, so that
             // the old entry can go.
             b.RenameInIndex(2, L"B");
         },
         {{L"B", -1}, {L"D", 2}}},
        {"changed through GetRow", [](CBillOfMaterials& b) { b.GetRow(3)->m_strRef = L"E"; }, {{L"C", -1}, {L"E", 3}}},
    };
    for (const Case& c : cases) {
        CBillOfMaterials bill;
        AddRows(bill);
        // A look-up first built after the change would be right even if the change failed to keep
        // it up.
        ASSERT_EQ(bill.FindRow(L"A"), 1); // the look-up is built before the change
        c.change(bill);
        for (const auto& [reference, row] : c.found)
            EXPECT_EQ(bill.FindRow(reference), row) << c.what << ": " << std::string(reference.begin(), reference.end());
        for (int row = 0; row < bill.RowCount(); ++row)
            EXPECT_EQ(bill.Rows()[static_cast<std::size_t>(row)].m_nNumber, row) << c.what;
    }
}

TEST(CBillOfMaterials, AProjectBillFindsAReferenceWithoutItsGroup)
{
    const std::wstring grouped = L"B" + std::wstring(CBillOfMaterials::kGroupSuffix) + L"3";
    CBillOfMaterials bill;
    AddRows(bill);
    // An ordinary bill compares the whole reference, so B with a group is not the row B. As a
    // project bill it finds B in row 2.
    EXPECT_EQ(bill.FindRow(grouped), -1);
    bill.SetProject(true);
    EXPECT_EQ(bill.FindRow(grouped), 2);
}

TEST(CBillOfMaterials, ARunsGridShowsTheRunsBill)
{
    CRun run;
    run.SetProp(L"Name", L"R7");
    // The line added through the run must appear as row 1 of its bill, and the bill takes its name
    // from the run's Name property.
    run.AddGridLine(L"REF", 2);
    const CBillOfMaterials& bill = run.GetBill();
    ASSERT_EQ(bill.FindRow(L"REF"), 1);
    EXPECT_EQ(bill.Rows()[1].m_nQuantity, 2);
    EXPECT_EQ(bill.GetName(), L"R7");
}

} // namespace

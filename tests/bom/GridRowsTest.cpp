/*
 * Checks how a bill grid finds a row by its reference and how it writes the marks shown in cell
 * column 1. One test makes a look-up, changes the rows and then compares the rows found. Another
 * sets an ordinary grid beside one switched to total mode. The last fills two grids alike, one of
 * them with its marks deferred, and expects both to show the same marks in the end.
 */
#include "bom/CBOMGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Rows are found by their reference whatever moved, went or was renamed
// before.
TEST(CBOMGrid, FindRowFollowsEveryChangeOfTheRows)
{
    // Rows count from 1, and -1 means not found. With A, B and C in rows 1 to 3, moving row 3 to 1
    // gives C, A, B, so C answers 1, A 2 and B 3. Blanks and tabs around a reference are ignored,
    // but case counts: "c" does not find C.
    struct Case {
        const char* what;
        std::function<void(CBOMGrid&)> change;
        std::vector<std::pair<std::wstring, int>> found;
    } cases[] = {
        {"added", [](CBOMGrid&) {}, {{L"A", 1}, {L"B", 2}, {L"C", 3}, {L"  C\t", 3}, {L"c", -1}, {L"", -1}}},
        {"moved", [](CBOMGrid& g) { g.MoveRow(3, 1); }, {{L"C", 1}, {L"A", 2}, {L"B", 3}}},
        {"deleted", [](CBOMGrid& g) { g.DeleteRow(1); }, {{L"A", -1}, {L"B", 1}, {L"C", 2}}},
        {"renamed", [](CBOMGrid& g) { g.ReplaceReference(L"B", L" D "); }, {{L"B", -1}, {L"D", 2}}},
        {"changed in place", [](CBOMGrid& g) { g.GetRow(1)->m_strRef = L"E"; }, {{L"A", -1}, {L"E", 1}}},
        {"renamed to a twin: the first row answers",
         [](CBOMGrid& g) { g.ReplaceReference(L"C", L"A"); }, {{L"A", 1}, {L"C", -1}}},
        {"renamed to a later row's twin: the first row answers",
         [](CBOMGrid& g) { g.ReplaceReference(L"A", L"C"); }, {{L"C", 1}, {L"A", -1}, {L"B", 2}}},
        {"renamed and back", [](CBOMGrid& g) { g.ReplaceReference(L"B", L"D"); g.ReplaceReference(L"D", L" B"); },
         {{L"B", 2}, {L"D", -1}, {L"A", 1}, {L"C", 3}}},
        {"renamed after a twin was made",
         [](CBOMGrid& g) { g.ReplaceReference(L"C", L"A"); g.ReplaceReference(L"B", L"E"); },
         {{L"A", 1}, {L"E", 2}, {L"B", -1}}},
        {"removed whole", [](CBOMGrid& g) { g.RemoveReference(L"B", 5); }, {{L"B", -1}, {L"C", 2}}},
        {"added after a removal", [](CBOMGrid& g) { g.RemoveReference(L"A", 1); g.AddReference(L"A", 1); },
         {{L"B", 1}, {L"C", 2}, {L"A", 3}}},
    };
    for (const Case& c : cases) {
        CBOMGrid grid;
        for (const wchar_t* reference : {L"A", L"B", L"C"})
            grid.AddReference(reference, 1);
        ASSERT_EQ(grid.FindRow(L"A"), 1); // the look-up is built before the change
        c.change(grid);
        for (const auto& [reference, row] : c.found)
            EXPECT_EQ(grid.FindRow(reference), row) << c.what << ": " << std::string(reference.begin(), reference.end());
        EXPECT_EQ(grid.FindRow(L"*"), -1) << "the title and append rows are never found";
    }
}

TEST(CBOMGrid, TheProjectGridFindsAReferenceWithoutItsGroup)
{
    // With the suffix and a number behind it the reference is a different one to an ordinary grid;
    // only the grid in total mode takes it for the plain REF.
    const std::wstring grouped = std::wstring(L"REF") + std::wstring(CBillOfMaterials::kGroupSuffix) + L"3";
    CBOMGrid run;
    run.AddReference(L"REF", 1);
    EXPECT_EQ(run.FindRow(grouped), -1);
    CBOMGrid project;
    project.SetTotalGrid(true);
    project.AddReference(L"REF", 1);
    EXPECT_EQ(project.FindRow(grouped), 1);
    EXPECT_EQ(project.FindRow(L" REF "), 1);
}

// Rows added and deleted while the marks are deferred wait for theirs; the
// end of the deferral gives every row the mark it would have had.
TEST(CBOMGrid, DeferredMarksAreWrittenWhenTheDeferralEnds)
{
    auto marks = [](const CBOMGrid& grid) {
        std::vector<std::wstring> shown;
        for (int row = 1; row <= grid.GetItemCount(); ++row)
            shown.push_back(grid.GetCellString(row, 1));
        return shown;
    };
    const std::wstring grouped = std::wstring(L"G") + std::wstring(CBillOfMaterials::kGroupSuffix) + L"2";
    auto fill = [&](CBOMGrid& grid) {
        grid.SetName(L"R");
        for (const std::wstring& reference : {std::wstring(L"A"), grouped, grouped + L"a", std::wstring(L"B")})
            grid.AddReference(reference, 1);
        grid.RemoveReference(L"A", 1);
    };
    CBOMGrid direct;
    fill(direct);
    CBOMGrid deferred;
    // Must come before the fill, so that the rows are added and removed while the marks wait.
    deferred.DeferMarks(true);
    fill(deferred);
    EXPECT_EQ(marks(deferred), (std::vector<std::wstring>{L"R.?", L"R.?", L"R.?", L"R.?"}));
    deferred.DeferMarks(false);
    EXPECT_EQ(marks(deferred), marks(direct));
    // Comparing the two grids alone would also pass if both were wrong in the same way, so the
    // marks are spelled out as well.
    EXPECT_EQ(marks(direct), (std::vector<std::wstring>{L"R.1.1", L"R.1.1", L"R.2", L"R.3"}));
}

} // namespace

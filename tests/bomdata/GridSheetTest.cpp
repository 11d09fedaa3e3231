// A grid's sheet without a window: rows and columns inserted after a place
// and deleted move the cells and sizes beyond them (an inserted row or column
// keeps the size of the one that was at its place); the fixed header rows and
// columns stay; every place holds a cell.

#include "bomdata/CGridSheet.h"
#include "bomdata/CGridTextCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr CGridSheet::Defaults kDefaults{20, 80};

// A sheet of 4 rows and 3 columns, one fixed of each; each cell's text names
// its place ("r1c2"), row r is 10 + r high and column c is 100 + c wide.
CGridSheet NamedSheet()
{
    CGridSheet sheet(4, 3, 1, 1, kDefaults, LOGFONT{});
    for (int r = 0; r < 4; ++r) {
        sheet.SetRowHeight(r, 10 + r);
        for (int c = 0; c < 3; ++c)
            sheet.SetTextCell(r, c, L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c), 0);
    }
    for (int c = 0; c < 3; ++c)
        sheet.SetColWidth(c, 100 + c);
    return sheet;
}

std::wstring TextAt(const CGridSheet& sheet, int row, int column)
{
    const CGridCell* cell = sheet.GetCell(row, column);
    if (!cell)
        return L"(none)";
    if (cell->GetKind() != CGridCell::kindText)
        return L"-";
    return static_cast<const CGridTextCell*>(cell)->GetText();
}

// The texts of one column, top to bottom, with each row's height.
std::wstring RowsOf(const CGridSheet& sheet, int column)
{
    std::wstring rows;
    for (int r = 0; r < sheet.GetRowCount(); ++r)
        rows += TextAt(sheet, r, column) + L":" + std::to_wstring(sheet.GetRowHeight(r)) + L" ";
    return rows;
}

// The texts of one row, left to right, with each column's width.
std::wstring ColumnsOf(const CGridSheet& sheet, int row)
{
    std::wstring columns;
    for (int c = 0; c < sheet.GetColCount(); ++c)
        columns += TextAt(sheet, row, c) + L":" + std::to_wstring(sheet.GetColWidth(c)) + L" ";
    return columns;
}

struct ShapeCase {
    const char* name;
    std::function<bool(CGridSheet&)> change;
    bool done;
    const wchar_t* rowsOfColumn1;
    const wchar_t* columnsOfRow1;
};

const ShapeCase kShapeCases[] = {
    {"row after the fixed row", [](CGridSheet& s) { return s.InsertRowAfter(0); }, true,
     L"r0c1:10 -:11 r1c1:11 r2c1:12 r3c1:13 ", L"-:100 -:101 -:102 "},
    {"row after the last", [](CGridSheet& s) { return s.InsertRowAfter(3); }, true,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 -:20 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"row within the fixed rows", [](CGridSheet& s) { return s.InsertRowAfter(-1); }, false,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"row past the end", [](CGridSheet& s) { return s.InsertRowAfter(4); }, false,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"column after the fixed column", [](CGridSheet& s) { return s.InsertColAfter(0); }, true,
     L"-:10 -:11 -:12 -:13 ", L"r1c0:100 -:101 r1c1:101 r1c2:102 "},
    {"row deleted in the middle", [](CGridSheet& s) { return s.DeleteRow(2); }, true,
     L"r0c1:10 r1c1:11 r3c1:13 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"fixed row not deleted", [](CGridSheet& s) { return s.DeleteRow(0); }, false,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"column deleted", [](CGridSheet& s) { return s.DeleteCol(1); }, true,
     L"r0c2:10 r1c2:11 r2c2:12 r3c2:13 ", L"r1c0:100 r1c2:102 "},
    {"fixed column not deleted", [](CGridSheet& s) { return s.DeleteCol(0); }, false,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 ", L"r1c0:100 r1c1:101 r1c2:102 "},
    {"rows added by count", [](CGridSheet& s) { s.SetRowCount(5); return true; }, true,
     L"r0c1:10 r1c1:11 r2c1:12 r3c1:13 -:20 ", L"r1c0:100 r1c1:101 r1c2:102 "},
};

TEST(GridSheetTest, InsertingAndDeletingMovesTheCellsAndSizesBeyondThePlace)
{
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.name);
        CGridSheet sheet = NamedSheet();
        EXPECT_EQ(c.change(sheet), c.done);
        EXPECT_EQ(RowsOf(sheet, 1), c.rowsOfColumn1);
        EXPECT_EQ(ColumnsOf(sheet, 1), c.columnsOfRow1);
        for (int r = 0; r < sheet.GetRowCount(); ++r)
            for (int col = 0; col < sheet.GetColCount(); ++col)
                EXPECT_NE(sheet.GetCell(r, col), nullptr) << "every place holds a cell";
    }
}

TEST(GridSheetTest, TheFixedRowsAndColumnsShrinkWithTheCounts)
{
    CGridSheet sheet(3, 3, 2, 2, kDefaults, LOGFONT{});
    sheet.SetRowCount(1);
    sheet.SetColCount(0);
    EXPECT_EQ(sheet.GetFixedRowCount(), 1);
    EXPECT_EQ(sheet.GetFixedColCount(), 0);
    EXPECT_EQ(sheet.GetRowHeights().size(), 1u);
    EXPECT_TRUE(sheet.GetColWidths().empty());
}

TEST(GridSheetTest, RewritingACellsTextKeepsItsOwnColour)
{
    CGridSheet sheet(2, 2, 1, 1, kDefaults, LOGFONT{});
    sheet.SetTextCell(1, 1, L"old", 0);
    static_cast<CGridTextCell*>(sheet.GetCell(1, 1))->SetTextColor(0x0000FF);
    sheet.SetTextCell(1, 1, L"new", 2);
    const auto* cell = static_cast<const CGridTextCell*>(sheet.GetCell(1, 1));
    EXPECT_EQ(cell->GetText(), L"new");
    EXPECT_EQ(cell->GetAlignment(), 2);
    EXPECT_EQ(cell->GetTextColor(), 0x0000FFu);
}

} // namespace

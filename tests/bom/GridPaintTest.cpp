// Painting of the grid control on the headless host's recording, and its
// drawing for printing: only what shows is drawn, selected cells in the
// highlight-text colour (never the fixed ones), grey header cells with
// white lines when printed, and no selection on paper.
#include "GridFixture.h"

#include "bomdata/CGridBitmapCell.h"
#include "bomdata/CGridTextCell.h"

#include "platform/framework/SystemSettings.h"
#include "platform/headless/CRecordingDC.h"

#include <cwchar>
#include <set>
#include <string>

namespace {

using qlm::test::GridFixture;

// The text holds a cell's row and column, so a recorded text tells which cell it came from. The
// comma keeps them apart: without it (1, 11) and (11, 1) would both read 111.
std::wstring Name(int r, int c)
{
    return std::to_wstring(r) + L"," + std::to_wstring(c);
}

class GridPaintTest : public GridFixture {
protected:
    // Row 0 and columns 0 and 1 are fixed in the grids made here, so the first cell that scrolls
    // is (1, 2). The texts get no colour of their own, and the tests count on them drawing in the
    // grid's.
    CGridControl& MakeFilled(int rows, int columns, CSize window)
    {
        CGridControl& grid = Make(rows, columns, 1, 2, window);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                grid.SetTextCell(r, c, Name(r, c), 0, false);
        return grid;
    }
    // Earlier primitives are dropped first, so the result shows this one painting. It refers to
    // the window's own recording: a further call changes it, and pointers taken from it with Text
    // must not be used after that.
    const CRecordingBackend::Recording& Paint()
    {
        // There may be no recording yet, hence the test; void() gives both branches of the
        // conditional the same type.
        Peer().Recording() ? Peer().Recording()->ClearRecording() : void();
        Grid().SendMessage(WM_PAINT);
        return Peer().Recording()->Primitives();
    }
    static std::set<std::wstring> Texts(const CRecordingBackend::Recording& primitives)
    {
        std::set<std::wstring> texts;
        for (const CRecordedPrimitive& p : primitives)
            if (p.kind == CRecordedPrimitive::Kind::Text)
                texts.insert(p.text);
        return texts;
    }
    // Returns the first match in drawing order, or null when the text was not drawn. The pointer
    // leads into the recording passed in and lives no longer than it.
    static const CRecordedPrimitive* Text(const CRecordingBackend::Recording& primitives, const std::wstring& text)
    {
        for (const CRecordedPrimitive& p : primitives)
            if (p.kind == CRecordedPrimitive::Kind::Text && p.text == text)
                return &p;
        return nullptr;
    }
};

TEST_F(GridPaintTest, OnlyTheFixedAndVisibleCellsAreDrawn)
{
    // Client 283 x 183 once scrolled to row 101, column 3: rows 101-109
    // (109 in part) and columns 3-6 (6 in part) show.
    CGridControl& grid = MakeFilled(500, 12, CSize(300, 200));
    // Scroll positions count cells past the fixed ones: 100 makes row 1 + 100 = 101 the first
    // below the header, and 1 makes column 2 + 1 = 3 the first beside the fixed columns.
    grid.SetScrollPos(SB_VERT, 100);
    grid.SetScrollPos(SB_HORZ, 1);
    // Rows are 20 high and columns 50 wide. Below the fixed row 163 of 183 pixels remain, room for
    // eight rows and part of a ninth; beside the fixed columns 183 of 283 remain, three columns
    // and part of a fourth. Column 2 is scrolled away.
    std::set<std::wstring> expected;
    for (int c : {0, 1, 3, 4, 5, 6})
        for (int r : {0, 101, 102, 103, 104, 105, 106, 107, 108, 109})
            expected.insert(Name(r, c));
    const auto& primitives = Paint();
    EXPECT_EQ(Texts(primitives), expected);
    const CRecordedPrimitive* first = Text(primitives, Name(101, 3));
    ASSERT_NE(first, nullptr);
    // Cell (101, 3) starts at (100, 20), after two fixed columns and one fixed row; a margin of 2
    // each way gives (102, 22).
    EXPECT_EQ(first->points[0], CPoint(102, 22)) << "inside the margin, right below the fixed row";
}

TEST_F(GridPaintTest, SelectedCellsDrawInTheHighlightTextColourAndTheNextInItsOwn)
{
    CGridControl& grid = MakeFilled(10, 6, CSize(400, 300));
    CGridTextCell own(L"own");
    own.SetTextColor(RGB(200, 0, 0));
    grid.SetCell(2, 3, &own, false);
    grid.SetCell(3, 3, &own, false);
    grid.SetSelection(CGridRange{2, 3, 2, 3}, false);
    const auto& primitives = Paint();
    // A vector, not a set: it also shows that each of the two cells is drawn once, the upper one
    // first, and that the highlight colour does not carry over to the cell drawn next.
    std::vector<COLORREF> colours;
    for (const CRecordedPrimitive& p : primitives)
        if (p.kind == CRecordedPrimitive::Kind::Text && p.text == L"own")
            colours.push_back(p.state.textColour);
    EXPECT_EQ(colours, (std::vector<COLORREF>{GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(200, 0, 0)}));
    int highlights = 0;
    for (const CRecordedPrimitive& p : primitives)
        if (p.kind == CRecordedPrimitive::Kind::FillRect && p.state.brush.colour == GetSysColor(COLOR_HIGHLIGHT)) {
            ++highlights;
            EXPECT_EQ(p.rect, CRect(150, 40, 200, 60));
        }
    EXPECT_EQ(highlights, 1);
}

TEST_F(GridPaintTest, FixedCellsAreNeverHighlighted)
{
    CGridControl& grid = MakeFilled(10, 6, CSize(400, 300));
    // A press on the header of fixed column 1 selects it (kind 3).
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    // Checked with ASSERT because without a selection the checks below would pass and prove
    // nothing. The range reads top row, left column, bottom row, right column, and leaves out
    // header row 0.
    ASSERT_EQ(grid.GetSelection(), (CGridRange{1, 1, 9, 1}));
    const auto& primitives = Paint();
    for (const CRecordedPrimitive& p : primitives) {
        EXPECT_FALSE(p.kind == CRecordedPrimitive::Kind::FillRect &&
                     p.state.brush.colour == GetSysColor(COLOR_HIGHLIGHT));
        if (p.kind == CRecordedPrimitive::Kind::Text) {
            EXPECT_EQ(p.state.textColour, grid.GetGridTextColor()) << testing::PrintToString(p.text);
        }
    }
}

TEST_F(GridPaintTest, PrintingDrawsGreyHeadersBordersAndNoSelection)
{
    CGridControl& grid = MakeFilled(10, 6, CSize(400, 300));
    grid.SetSelection(CGridRange{2, 2, 3, 3}, false);
    CRecordingDC dc;
    // The region ends inside column 2 (100 to 150) and row 2 (40 to 60); the cells it cuts are
    // still printed, which gives nine texts. The selected cell (2, 2) is among them, so a
    // highlight would show.
    grid.PrintRegion(&dc, 0, 0, 120, 45); // columns 0-2, rows 0-2
    const auto& primitives = dc.Primitives();
    std::set<std::wstring> texts;
    int greyCells = 0;
    for (const CRecordedPrimitive& p : primitives) {
        if (p.kind == CRecordedPrimitive::Kind::Text) {
            texts.insert(p.text);
            EXPECT_EQ(p.state.textColour, grid.GetGridTextColor());
        }
        if (p.kind == CRecordedPrimitive::Kind::Rectangle) {
            EXPECT_EQ(p.state.brush.colour, RGB(192, 192, 192));
            EXPECT_EQ(p.state.pen.colour, RGB(255, 255, 255));
            ++greyCells;
        }
        EXPECT_FALSE(p.kind == CRecordedPrimitive::Kind::FillRect &&
                     p.state.brush.colour == GetSysColor(COLOR_HIGHLIGHT));
    }
    std::set<std::wstring> expected;
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c)
            expected.insert(Name(r, c));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(greyCells, 7) << "row 0 and columns 0-1 of rows 1-2";
    // The header of (0, 2): grey from (100, 0) to (151, 21), a border, then its text.
    bool foundBorder = false;
    for (const CRecordedPrimitive& p : primitives)
        if (p.kind == CRecordedPrimitive::Kind::Polyline && p.points.size() == 2 && p.points[0] == CPoint(100, 20) &&
            p.points[1] == CPoint(150, 20) && p.state.pen.colour == RGB(0, 0, 0))
            foundBorder = true;
    EXPECT_TRUE(foundBorder);
}

TEST_F(GridPaintTest, ShrinkingTheGridClampsTheSelectionAndDeletingRowsToo)
{
    CGridControl& grid = MakeFilled(10, 6, CSize(400, 300));
    // Row 9 is the last. Deleting row 4 leaves rows 0 to 8, so the selected row no longer exists
    // and the selection falls back to the first cell that is not fixed, (1, 2).
    grid.SetSelection(CGridRange{9, 5, 9, 5}, false);
    EXPECT_TRUE(grid.DeleteGridRow(4));
    EXPECT_EQ(grid.GetRowCount(), 9);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{1, 2, 1, 2})) << "the selected last row is gone";
    EXPECT_EQ(static_cast<CGridTextCell*>(grid.GetCell(4, 0))->GetText(), L"5,0") << "later rows move up";
    grid.SetSelection(CGridRange{3, 5, 8, 5}, false);
    EXPECT_TRUE(grid.DeleteGridCol(5));
    EXPECT_EQ(grid.GetSelection(), (CGridRange{1, 2, 1, 2})) << "nothing of it remains";
    // Part of this range outlives the cut to five rows: its bottom goes from 8 to the new last row
    // 4, the rest stays.
    grid.SetSelection(CGridRange{3, 2, 8, 4}, false);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{3, 2, 4, 4}));
    EXPECT_FALSE(grid.DeleteGridRow(0)) << "fixed rows stay";
    EXPECT_FALSE(grid.DeleteGridRow(5));
    EXPECT_FALSE(grid.DeleteGridCol(1));
}

TEST_F(GridPaintTest, DeletingARowMovesTheCellsBelowUpWithAllTheyHold)
{
    CGridControl& grid = MakeFilled(6, 3, CSize(400, 300));
    LOGFONT font{};
    font.lfHeight = -17;
    std::wcscpy(font.lfFaceName, L"Moved");
    auto* text = static_cast<CGridTextCell*>(grid.GetCell(4, 2));
    text->SetFont(font);
    text->SetTextColor(RGB(1, 2, 3));
    text->SetAlignment(2);
    grid.SetBitmapCell(5, 2, CGridBitmapDesc{}, false);
    grid.SetCell(3, 1, nullptr);
    grid.SetRowHeight(4, 44);
    // Rows 3, 4 and 5 become 2, 3 and 4, so what was set up in (3, 1), (4, 2) and (5, 2) is looked
    // for one row higher.
    ASSERT_TRUE(grid.DeleteGridRow(2));
    ASSERT_EQ(grid.GetRowCount(), 5);
    ASSERT_NE(grid.GetCell(2, 1), nullptr);
    EXPECT_EQ(grid.GetCell(2, 1)->GetKind(), CGridCell::kindEmpty) << "an empty cell moves up empty";
    // The kind of the moved cell is itself under test, hence dynamic_cast: a wrong kind gives null
    // here.
    const auto* moved = dynamic_cast<const CGridTextCell*>(grid.GetCell(3, 2));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetText(), Name(4, 2));
    EXPECT_EQ(moved->GetAlignment(), 2);
    EXPECT_TRUE(moved->HasTextColor());
    EXPECT_EQ(moved->GetTextColor(), RGB(1, 2, 3));
    LOGFONT kept{};
    ASSERT_TRUE(moved->GetLogFont(&kept));
    EXPECT_EQ(kept.lfHeight, -17);
    EXPECT_STREQ(kept.lfFaceName, L"Moved");
    ASSERT_NE(grid.GetCell(4, 2), nullptr);
    EXPECT_EQ(grid.GetCell(4, 2)->GetKind(), CGridCell::kindBitmap);
    EXPECT_EQ(grid.GetRowHeight(3), 44);
    EXPECT_EQ(static_cast<CGridTextCell*>(grid.GetCell(1, 0))->GetText(), Name(1, 0)) << "rows above stay";
}

TEST_F(GridPaintTest, InsertingARowCopiesTheRowsBelowDown)
{
    CGridControl& grid = MakeFilled(5, 3, CSize(400, 300));
    grid.SetRowHeight(3, 33);
    // The new row goes after the given one: 2 puts it at index 3, and the old rows 3 and 4 become
    // 4 and 5.
    EXPECT_TRUE(grid.InsertGridRow(2));
    ASSERT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.GetCell(3, 1)->GetKind(), CGridCell::kindEmpty);
    EXPECT_EQ(static_cast<CGridTextCell*>(grid.GetCell(4, 1))->GetText(), L"3,1");
    EXPECT_EQ(static_cast<CGridTextCell*>(grid.GetCell(5, 1))->GetText(), L"4,1");
    EXPECT_EQ(grid.GetRowHeight(4), 33);
    EXPECT_EQ(grid.GetRowHeight(3), 33) << "the new row keeps the height of its place";
    EXPECT_TRUE(grid.InsertGridRow(0)) << "after the last fixed row";
    EXPECT_FALSE(grid.InsertGridRow(-1));
    // Two insertions have made seven rows, so 6 is the last index there is.
    EXPECT_FALSE(grid.InsertGridRow(7));
    EXPECT_TRUE(grid.InsertGridCol(2));
    EXPECT_EQ(grid.GetColCount(), 4);
    EXPECT_EQ(grid.GetCell(1, 3)->GetKind(), CGridCell::kindEmpty);
}

} // namespace

// The grid control's geometry under scrolling, its hit test, visibility and
// scroll ranges, and its scrolling by message, on the headless host. The
// rows are 20 pixels high and the columns 50 wide; the headless scroll bars
// take 17 pixels.
#include "GridFixture.h"

#include "platform/framework/SystemSettings.h"

namespace {

using qlm::test::GridFixture;

// Checks where the grid places its cells and how far it scrolls. A test builds a grid of known row
// and column sizes, moves it with SetScrollPos or a scroll message, and compares edges, hit cells,
// visible ranges or the new position with figures worked out by hand. Scroll positions count whole
// rows or columns after the fixed ones, so position 2 behind two fixed columns makes column 4 the
// first one shown.
class GridGeometryTest : public GridFixture {};

TEST_F(GridGeometryTest, AColumnScrolledOutHasTheFixedWidthAsItsLeftEdge)
{
    // 20 x 6, one fixed row and two fixed columns, too narrow for them all.
    CGridControl& grid = Make(20, 6, 1, 2, CSize(200, 200));
    // The maximum is columns - fixed columns - 1, here 6 - 2 - 1 = 3, which leaves the last column
    // as the first one shown.
    ASSERT_EQ(grid.GetHScrollMax(), 3);
    grid.SetScrollPos(SB_HORZ, 2);
    EXPECT_EQ(grid.GetFixedWidth(), 100);
    EXPECT_EQ(grid.GetColLeft(1), 50);
    EXPECT_EQ(grid.GetColLeft(2), 100); // scrolled out
    EXPECT_EQ(grid.GetColLeft(3), 100); // scrolled out
    EXPECT_EQ(grid.GetColLeft(4), 100); // the first one shown
    EXPECT_EQ(grid.GetColLeft(5), 150);
    grid.SetScrollPos(SB_VERT, 3);
    EXPECT_EQ(grid.GetRowTop(0), 0);
    EXPECT_EQ(grid.GetRowTop(2), 20);
    EXPECT_EQ(grid.GetRowTop(4), 20);
    // Position 3 hides rows 1 to 3, so row 4 starts right below the fixed row at 20 and row 6 two
    // rows further down, at 60.
    EXPECT_EQ(grid.GetRowTop(6), 60);
    // The rectangle is not clipped: it runs to x = 200, although the vertical bar leaves the
    // client area 183 wide.
    const CRect rect = grid.GetRangeRect(CGridRange{4, 4, 5, 5});
    EXPECT_EQ(rect, CRect(100, 20, 200, 60));
}

TEST_F(GridGeometryTest, HitTestGivesTheCellUnderAPointAndAnEdgeBelongsToTheNextCell)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(200, 200));
    struct Case {
        const char* name;
        int hpos;
        CPoint point;
        int row;
        int col;
    } const cases[] = {
        {"top-left corner", 0, CPoint(0, 0), 0, 0},
        {"inside the first fixed column", 0, CPoint(49, 19), 0, 0},
        {"right edge of column 0", 0, CPoint(50, 20), 1, 1},
        {"right edge of the fixed columns", 0, CPoint(100, 5), 0, 2},
        {"right edge of column 2", 0, CPoint(150, 5), 0, 3},
        {"scrolled: the first shown column", 2, CPoint(100, 5), 0, 4},
        {"scrolled: the last column", 2, CPoint(199, 5), 0, 5},
        {"past the last column", 2, CPoint(200, 5), 0, -1},
        {"left of the window", 0, CPoint(-1, 5), 0, -1},
        {"above the window", 0, CPoint(5, -1), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPos(SB_HORZ, c.hpos);
        // Row and column are looked up separately, so a point left of the window still gives row 0
        // with column -1. A cell owns its left and top edge but not its right and bottom one: x =
        // 150 is column 3, not column 2.
        const CGridCellPos cell = grid.HitTest(c.point);
        EXPECT_EQ(cell.row, c.row);
        EXPECT_EQ(cell.col, c.col);
    }
}

TEST_F(GridGeometryTest, APartlyVisibleCellIsInTheVisibleRangeButNotVisible)
{
    // 260 wide with the vertical bar (17): client 243, so column 4 (200-250)
    // shows in part; 140 high with the horizontal bar: client 123, so row 6
    // (120-140) shows in part.
    CGridControl& grid = Make(20, 6, 1, 2, CSize(260, 140));
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 243, 123));
    const CGridRange visible = grid.GetVisibleRange();
    EXPECT_EQ(visible, (CGridRange{1, 2, 6, 4}));
    EXPECT_TRUE(grid.IsCellVisible(5, 3));
    // Being visible needs the whole cell inside the client area: column 4 ends at 250, past 243,
    // while column 3 ends at 200.
    EXPECT_FALSE(grid.IsCellVisible(5, 4));
    EXPECT_FALSE(grid.IsCellVisible(6, 3));
    EXPECT_FALSE(grid.IsCellVisible(0, 2)) << "fixed cells never count as visible";
    EXPECT_FALSE(grid.IsCellVisible(3, 1));
    grid.SetScrollPos(SB_VERT, 2);
    EXPECT_FALSE(grid.IsCellVisible(2, 3)) << "scrolled out above";
    EXPECT_TRUE(grid.IsCellVisible(3, 3));
}

TEST_F(GridGeometryTest, ScrollRangesFollowTheStrictFit)
{
    // A bar appears as soon as the sum reaches the client size, and one bar can force the other:
    // in a width of 310 the columns' 300 fit, but the vertical bar leaves 293, so the columns
    // scroll too. Three fixed rows would give 3 - 3 - 1 = -1, which is held at 0.
    struct Case {
        const char* name;
        int rows;
        int fixedRows;
        CSize window;
        int vmax;
        int hmax;
    } const cases[] = {
        // 6 columns of 50 = 300 wide.
        {"everything fits", 10, 1, CSize(301, 201), 0, 0},
        {"rows summing exactly to the height scroll", 10, 1, CSize(400, 200), 8, 0},
        {"columns summing exactly to the width scroll", 10, 1, CSize(300, 300), 0, 3},
        {"columns that fit until the vertical bar narrows them", 10, 1, CSize(310, 100), 8, 3},
        {"rows that fit until the horizontal bar lowers them", 10, 1, CSize(200, 210), 8, 3},
        {"neither fits", 20, 1, CSize(200, 100), 18, 3},
        {"only fixed rows, not fitting: no negative maximum", 3, 3, CSize(400, 50), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid goes first, then its parent's window, because Make creates the dialog again on
        // the same m_parent and attaches a new grid to it.
        m_grid.reset();
        m_parent.DestroyWindow();
        CGridControl& grid = Make(c.rows, 6, c.fixedRows, 2, c.window);
        EXPECT_EQ(grid.GetVScrollMax(), c.vmax);
        EXPECT_EQ(grid.GetHScrollMax(), c.hmax);
        int low = -1;
        int high = -1;
        grid.GetScrollRange(SB_VERT, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, c.vmax);
        EXPECT_EQ((grid.GetStyle() & WS_VSCROLL) != 0, c.vmax > 0);
        EXPECT_EQ((grid.GetStyle() & WS_HSCROLL) != 0, c.hmax > 0);
    }
}

TEST_F(GridGeometryTest, TheFittingRangeStopsBeforeTheRowThatReachesTheHeight)
{
    CGridControl& grid = Make(10, 6, 1, 2, CSize(400, 400));
    EXPECT_EQ(grid.GetFittingRange(CRect(0, 0, 301, 201)).bottom, 9) << "all fit";
    EXPECT_EQ(grid.GetFittingRange(CRect(0, 0, 300, 200)).bottom, 8) << "the last reaches the height";
    // Row 9 ends at 200. A height of 200 leaves out that row alone and gives 8; with 190 the row
    // ends beyond the height and the result is one less again, 7.
    EXPECT_EQ(grid.GetFittingRange(CRect(0, 0, 300, 190)).bottom, 7) << "the last passes the height";
    EXPECT_EQ(grid.GetFittingRange(CRect(0, 0, 300, 200)).right, 4);
}

TEST_F(GridGeometryTest, ScrollMessagesMoveByRowsAndPages)
{
    // 100 rows in a 200-pixel window with a horizontal bar: client 183; the
    // fixed row takes 20, so 8 rows show whole and one in part.
    struct Case {
        const char* name;
        int start;
        UINT code;
        UINT thumb;
        int expected;
    } const cases[] = {
        {"line down", 0, SB_LINEDOWN, 0, 1},
        {"line down at the maximum", 98, SB_LINEDOWN, 0, 98},
        {"line up", 5, SB_LINEUP, 0, 4},
        {"line up at the top", 0, SB_LINEUP, 0, 0},
        {"page down: last visible - first visible", 0, SB_PAGEDOWN, 0, 8},
        {"page down stops at the maximum", 95, SB_PAGEDOWN, 0, 98},
        {"page up shows the rows above", 20, SB_PAGEUP, 0, 12},
        {"page up near the top", 3, SB_PAGEUP, 0, 0},
        {"thumb track", 0, SB_THUMBTRACK, 40, 40},
        {"thumb position", 0, SB_THUMBPOSITION, 41, 41},
        {"top", 50, SB_TOP, 0, 0},
        {"bottom", 50, SB_BOTTOM, 0, 98},
        {"end of scrolling does nothing", 7, SB_ENDSCROLL, 0, 7},
    };
    CGridControl& grid = Make(100, 12, 1, 2, CSize(300, 200));
    ASSERT_EQ(grid.GetVScrollMax(), 98);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position is set afresh so that a case does not start from where the one before it
        // ended.
        grid.SetScrollPos(SB_VERT, c.start);
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.thumb));
        EXPECT_EQ(grid.GetScrollPos(SB_VERT), c.expected);
    }
}

TEST_F(GridGeometryTest, PagingRightMovesAtLeastOneColumnWhenOneFillsTheView)
{
    CGridControl& grid = Make(5, 8, 1, 1, CSize(120, 100));
    grid.SetColWidth(3, 500);
    grid.UpdateScrollRanges();
    grid.SetScrollPos(SB_HORZ, 2); // column 3 fills the view
    ASSERT_EQ(grid.GetVisibleRange().left, grid.GetVisibleRange().right);
    // With a single column in view, last minus first is 0, so the page has to be raised to one
    // column or the grid would stay at 2 for good.
    grid.SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 3);
    grid.SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 3) << "codes above SB_LEFT do nothing across";
    grid.SendMessage(WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 0);
}

TEST_F(GridGeometryTest, TheDefaultsComeFromTheDesktopFont)
{
    // The headless System font: 16 pixels high, 7 wide on average.
    CGridControl grid(3, 3, 1, 1);
    EXPECT_EQ(grid.GetDefaultRowHeight(), 16 + 2 * 2);
    EXPECT_EQ(grid.GetDefaultColWidth(), 12 * 7 + 4);
    EXPECT_EQ(grid.GetRowHeight(2), 20);
    LOGFONT font;
    grid.GetGridLogFont(&font);
    EXPECT_EQ(font.FaceName(), L"System");
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{1, 1, 1, 1}));
    EXPECT_EQ(grid.GetSelectionKind(), CGridControl::selCells);
}

} // namespace

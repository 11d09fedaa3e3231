// The grid control's mouse and keyboard on the headless host: selections by
// kind, header borders dragged to resize, the notification to the parent,
// the context menu by selection kind, keyboard moves and when editing may
// start. Rows are 20 pixels high, columns 50 wide.
#include "GridFixture.h"

#include "platform/framework/CMenu.h"
#include "platform/framework/Cursors.h"
#include "platform/headless/CHeadlessUser.h"

namespace {

using qlm::test::GridFixture;
using qlm::test::kGridId;

// A grid whose scrolled cells are all editable, and that counts the edits.
class CEditableGrid : public CGridControl {
public:
    using CGridControl::CGridControl;
    int CanEditCell(int row, int column) override { return GetCell(row, column) ? 1 : 0; }
    // Counting in place of the real editor keeps a modal dialog from opening, so a test sees just
    // whether the grid decided to start an edit.
    void BeginEdit() override { ++m_nEdits; }
    int m_nEdits = 0;
};

// The helpers send messages straight to the grid that Make stored in the fixture, so Make has to
// run first. Move reports the left button as held unless told otherwise, which makes it a drag;
// passing 0 makes it a plain hover, as the cursor tests need.
class GridInputTest : public GridFixture {
protected:
    void Press(CPoint point) { CHeadlessUser::MouseMessage(Grid(), WM_LBUTTONDOWN, point, MK_LBUTTON); }
    void Move(CPoint point, UINT flags = MK_LBUTTON) { CHeadlessUser::MouseMessage(Grid(), WM_MOUSEMOVE, point, flags); }
    void Release(CPoint point) { CHeadlessUser::MouseMessage(Grid(), WM_LBUTTONUP, point); }
    void Key(UINT key) { Grid().SendMessage(WM_KEYDOWN, key, 1); }
};

TEST_F(GridInputTest, APressSelectsByWhereItLands)
{
    struct Case {
        const char* name;
        CPoint point;
        CGridRange selection;
        int kind;
        int mode;
    } const cases[] = {
        {"the corner selects every scrolled cell", CPoint(10, 10), {1, 2, 19, 5}, CGridControl::selAll,
         CGridControl::modeAll},
        {"a header of a column selects the column", CPoint(160, 10), {1, 3, 19, 3}, CGridControl::selColumns,
         CGridControl::modeColumns},
        {"a header over a fixed column selects it too", CPoint(60, 10), {1, 1, 19, 1}, CGridControl::selColumns,
         CGridControl::modeColumns},
        {"a fixed column selects the row", CPoint(10, 90), {4, 2, 4, 5}, CGridControl::selRows,
         CGridControl::modeRows},
        {"a cell selects itself", CPoint(110, 30), {1, 2, 1, 2}, CGridControl::selCells, CGridControl::modeCells},
    };
    CGridControl& grid = Make(20, 6, 1, 2, CSize(400, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.point);
        EXPECT_EQ(grid.GetSelection(), c.selection);
        EXPECT_EQ(grid.GetSelectionKind(), c.kind);
        // The mode lasts only while the button is down, so it is read between press and release;
        // the release must bring it back to idle before the next case presses.
        EXPECT_EQ(grid.GetMouseMode(), c.mode);
        Release(c.point);
        EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeIdle);
    }
}

TEST_F(GridInputTest, DraggingSpansTheSelectionFromThePressedCell)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(400, 300));
    Press(CPoint(210, 110)); // row 5, column 4
    Move(CPoint(120, 50));   // row 2, column 2
    // The drag runs up and to the left, from (5, 4) to (2, 2), yet the range comes out ordered
    // with its top-left cell first.
    EXPECT_EQ(grid.GetSelection(), (CGridRange{2, 2, 5, 4}));
    Move(CPoint(60, 10)); // a fixed cell: the selection stays
    EXPECT_EQ(grid.GetSelection(), (CGridRange{2, 2, 5, 4}));
    Release(CPoint(60, 10));

    Press(CPoint(10, 50)); // rows from row 2
    Move(CPoint(10, 150));
    // A row drag follows only the pointer's row: y = 150 is row 7, and the columns stay the whole
    // scrolled span 2 to 5.
    EXPECT_EQ(grid.GetSelection(), (CGridRange{2, 2, 7, 5}));
    Move(CPoint(10, 10)); // into the fixed row: unchanged
    EXPECT_EQ(grid.GetSelection(), (CGridRange{2, 2, 7, 5}));
    Release(CPoint(10, 10));
}

TEST_F(GridInputTest, AReleaseAfterAPressOnACellNotifiesTheParent)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(400, 200));
    CHeadlessUser::LeftClick(grid, CPoint(110, 30));
    // The notification is posted, not sent, so the parent has nothing until the queue is pumped.
    m_host.PumpMessages();
    ASSERT_EQ(m_parent.m_commands.size(), 1u);
    EXPECT_EQ(m_parent.m_commands[0].first, MAKEWPARAM(kGridId, 0));
    // The second parameter carries the address of the grid object itself, not a window handle.
    EXPECT_EQ(m_parent.m_commands[0].second, reinterpret_cast<LPARAM>(&grid));
    EXPECT_EQ(grid.GetReleaseCell(), (CGridCellPos{1, 2}));

    CHeadlessUser::LeftClick(grid, CPoint(390, 30)); // beyond the last column
    m_host.PumpMessages();
    EXPECT_EQ(m_parent.m_commands.size(), 1u) << "a press outside the cells posts nothing";
}

TEST_F(GridInputTest, HeaderBordersSetTheResizeCursors)
{
    Make(20, 6, 1, 2, CSize(400, 300));
    // A border is caught within 3 pixels on either side: column 3 spans 150 to 200, so 152 and 197
    // both count, and 175 does not. The outer edges of row 0 and column 0 have nothing before them
    // to resize and keep the arrow.
    struct Case {
        const char* name;
        CPoint point;
        UINT cursor;
    } const cases[] = {
        {"near a column's left edge", CPoint(152, 10), CGridControl::kColumnSizeCursor},
        {"near a column's right edge", CPoint(197, 10), CGridControl::kColumnSizeCursor},
        {"the middle of a header", CPoint(175, 10), IDC_ARROW},
        {"the left edge of column 0", CPoint(1, 10), IDC_ARROW},
        {"near a row's top edge", CPoint(10, 62), CGridControl::kRowSizeCursor},
        {"the top edge of row 0", CPoint(10, 1), IDC_ARROW},
        {"a scrolled cell", CPoint(152, 62), IDC_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(c.point, 0);
        EXPECT_EQ(AfxGetCursor(), c.cursor);
        EXPECT_EQ(m_host.GetCursorWindow(), &Grid());
    }
}

TEST_F(GridInputTest, DraggingABorderResizesTheColumnBeforeItDownToZero)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(400, 300));
    Move(CPoint(152, 10), 0); // within 3 pixels of column 3's left edge
    Press(CPoint(152, 10));
    EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeColumnSize);
    // The border at 150 belongs to the column on its left, so column 2 is resized although the
    // pointer is over column 3.
    EXPECT_EQ(grid.GetPressCell().col, 2);
    Move(CPoint(40, 10)); // left of column 2: held at its left edge
    Release(CPoint(40, 10));
    // Column 2 starts at 100 and the pointer went to 40. Holding it at 100 gives a width of 0
    // instead of -60, and column 3 moves up to 100.
    EXPECT_EQ(grid.GetColWidth(2), 0);
    EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeIdle);
    EXPECT_EQ(grid.GetColLeft(3), 100);

    Move(CPoint(10, 118), 0); // row 5's bottom edge
    Press(CPoint(10, 118));
    EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeRowSize);
    // No move comes before this release, so its own position must set the height: row 5 starts at
    // 100, and 140 - 100 = 40.
    Release(CPoint(10, 140));
    EXPECT_EQ(grid.GetRowHeight(5), 40);

    // The tracking line is drawn twice at each place: inverted, then restored.
    const auto& primitives = Peer().Recording()->Primitives();
    int inverted = 0;
    for (const CRecordedPrimitive& p : primitives)
        if (p.kind == CRecordedPrimitive::Kind::Polyline && p.state.rop2 == R2_NOTXORPEN)
            ++inverted;
    // Drawing the same line again with R2_NOTXORPEN brings the old pixels back. The count must be
    // above zero first, since zero would pass the check for a multiple of four as well.
    EXPECT_GT(inverted, 0);
    EXPECT_EQ(inverted % 4, 0);
}

TEST_F(GridInputTest, TheRightButtonShowsTheSubMenuOfTheSelectionKind)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(400, 200));
    CMenu menu;
    menu.CreateMenu();
    // Each popup holds one item with its own id, 100 to 106, so the id that is shown tells which
    // submenu the grid picked.
    for (UINT i = 0; i < 7; ++i) {
        auto popup = std::make_unique<CMenu>();
        popup->CreatePopupMenu();
        popup->AppendMenu(MF_STRING, 100 + i, L"item");
        menu.AppendPopup(std::move(popup), L"kind");
    }
    // Cells, rows and columns have two submenus each, one for a single item and one for several,
    // and everything has the seventh. A row counts as one by its top and bottom alone, however
    // many columns it spans.
    struct Case {
        const char* name;
        CGridRange selection;
        int kind;
        UINT shown;
    } const cases[] = {
        {"one cell", {2, 2, 2, 2}, CGridControl::selCells, 100},
        {"cells", {2, 2, 3, 2}, CGridControl::selCells, 101},
        {"one row", {2, 2, 2, 5}, CGridControl::selRows, 102},
        {"rows", {2, 2, 4, 5}, CGridControl::selRows, 103},
        {"one column", {1, 3, 19, 3}, CGridControl::selColumns, 104},
        {"columns", {1, 3, 19, 4}, CGridControl::selColumns, 105},
        {"everything", {1, 2, 19, 5}, CGridControl::selAll, 106},
    };
    // Sent before SetContextMenu, to show that a right click without a menu is harmless.
    CHeadlessUser::MouseMessage(grid, WM_RBUTTONDOWN, CPoint(200, 100));
    EXPECT_TRUE(m_host.PopupMenus().empty()) << "no context menu, nothing shown";
    grid.SetContextMenu(&menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind comes from a press; the right button keeps the selection.
        const CPoint press = c.kind == CGridControl::selAll       ? CPoint(5, 5)
                             : c.kind == CGridControl::selColumns ? CPoint(160, 5)
                             : c.kind == CGridControl::selRows    ? CPoint(5, 50)
                                                                  : CPoint(110, 50);
        Press(press);
        Release(press);
        // This sets the exact range but leaves the kind from the press, which is what separates a
        // column range from cells that cover the same area.
        grid.SetSelection(c.selection, false);
        CHeadlessUser::MouseMessage(grid, WM_RBUTTONDOWN, CPoint(200, 100));
        ASSERT_FALSE(m_host.PopupMenus().empty());
        // The host keeps the menus of the earlier cases too, so the newest one is at the back.
        EXPECT_EQ(m_host.PopupMenus().back(), std::vector<UINT>{c.shown});
        // The right click lands on row 5, column 4, outside several of these selections, and must
        // not move them.
        EXPECT_EQ(grid.GetSelection(), c.selection);
    }
}

TEST_F(GridInputTest, KeysMoveAOneCellSelection)
{
    // 300 x 200: client 283 x 183, so 8 scrolled rows show whole and column
    // 5 only in part.
    CGridControl& grid = Make(20, 6, 1, 2, CSize(300, 200));
    struct Case {
        const char* name;
        CGridRange start;
        UINT key;
        CGridRange expected;
    } const cases[] = {
        {"left stops at the fixed columns", {3, 2, 3, 2}, VK_LEFT, {3, 2, 3, 2}},
        {"left", {3, 3, 3, 3}, VK_LEFT, {3, 2, 3, 2}},
        {"up stops at the fixed row", {1, 3, 1, 3}, VK_UP, {1, 3, 1, 3}},
        {"down", {3, 3, 3, 3}, VK_DOWN, {4, 3, 4, 3}},
        {"down stops at the last row", {19, 3, 19, 3}, VK_DOWN, {19, 3, 19, 3}},
        {"right stops at the last column", {3, 5, 3, 5}, VK_RIGHT, {3, 5, 3, 5}},
        {"a range collapses from its top-left", {2, 2, 6, 4}, VK_RIGHT, {2, 3, 2, 3}},
        {"enter is swallowed", {3, 3, 3, 3}, VK_RETURN, {3, 3, 3, 3}},
        {"escape is swallowed", {3, 3, 3, 3}, VK_ESCAPE, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetSelection(c.start, false);
        Key(c.key);
        EXPECT_EQ(grid.GetSelection(), c.expected);
        // A move onto a cell that is not fully shown posts a scroll; pumping delivers it before
        // the next case.
        m_host.PumpMessages();
    }
}

TEST_F(GridInputTest, MovingOntoAHiddenCellPostsOneLineScroll)
{
    CGridControl& grid = Make(20, 6, 1, 2, CSize(300, 200));
    // The queue is emptied first so that the counts below cover only what the keys post.
    m_host.PumpMessages();
    grid.SetSelection(CGridRange{8, 2, 8, 2}, false);
    // Row 8 ends at 180, inside the client height of 183, and row 9 would end at 200. One line of
    // scrolling brings row 9 to 160-180, which is enough to show it whole.
    Key(VK_DOWN); // row 9 shows only in part
    EXPECT_EQ(m_host.PendingMessages(), 1u);
    m_host.PumpMessages();
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 1);
    // At position 1, row 8 lies at 140-160, so moving back to it needs no scroll.
    Key(VK_UP);
    EXPECT_EQ(m_host.PendingMessages(), 0u) << "row 8 shows whole";

    grid.SetSelection(CGridRange{3, 4, 3, 4}, false);
    // Column 5 spans 250 to 300 while the client area ends at 283; one step to the right moves it
    // to 200-250.
    Key(VK_RIGHT); // column 5 is cut by the vertical bar
    EXPECT_EQ(m_host.PendingMessages(), 1u);
    m_host.PumpMessages();
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 1);
}

TEST_F(GridInputTest, HomeEndAndPagesSelectTheFirstRowShown)
{
    CGridControl& grid = Make(100, 6, 1, 2, CSize(300, 200));
    grid.SetScrollPos(SB_HORZ, 2);
    grid.SetSelection(CGridRange{5, 4, 5, 4}, false);
    Key(VK_NEXT);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 8);
    // The new row is the first one shown, 1 fixed row + position 8 = 9, and not the old row 5 plus
    // a page.
    EXPECT_EQ(grid.GetSelection(), (CGridRange{9, 4, 9, 4})) << "the column of the selection stays";
    Key(VK_PRIOR);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{1, 4, 1, 4}));
    Key(VK_END);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 98);
    // End and Home also scroll back to the left and choose the first scrolled column, unlike the
    // page keys, which keep column 4.
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{99, 2, 99, 2}));
    Key(VK_HOME);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(grid.GetSelection(), (CGridRange{1, 2, 1, 2}));
    EXPECT_EQ(grid.GetSelectionKind(), CGridControl::selCells);
}

TEST_F(GridInputTest, EditingStartsOnlyOnOneWholeVisibleScrolledCell)
{
    auto& grid = Make<CEditableGrid>(20, 6, 1, 2, CSize(300, 200));
    // CanEditCell refuses an empty place, so the case that may edit needs a cell here.
    grid.SetTextCell(3, 3, L"x");
    struct Case {
        const char* name;
        bool editable;
        CGridRange selection;
        bool edits;
    } const cases[] = {
        {"a whole visible cell", true, {3, 3, 3, 3}, true},
        {"not editable", false, {3, 3, 3, 3}, false},
        {"a range", true, {3, 3, 4, 3}, false},
        {"a partly visible cell", true, {9, 3, 9, 3}, false},
        {"a fixed cell", true, {0, 3, 0, 3}, false},
        {"no selection", true, {-1, -1, -1, -1}, false},
        {"a selection past the table", true, {25, 3, 25, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetEditable(c.editable);
        grid.SetSelection(c.selection, false);
        const int before = grid.m_nEdits;
        Key(VK_F2);
        // The double click lands on (3, 3) in each case, so the difference between the cases comes
        // from the selection and the editable flag.
        grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(160, 70));
        // F2 and the double click must agree: both start an edit, giving 2, or neither does. The
        // counter runs on through the cases, hence the difference.
        EXPECT_EQ(grid.m_nEdits - before, c.edits ? 2 : 0);
    }
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(295, 70)); // beyond the columns
    EXPECT_EQ(grid.m_nEdits, 2);
}

TEST_F(GridInputTest, TheGridAsksForArrowsAndCharacters)
{
    CGridControl& grid = Make(5, 5, 1, 1, CSize(300, 200));
    // Without these flags a dialog would use the arrow keys to move between its controls, and the
    // grid would not receive them. The comparison is exact, so the grid may not ask for further
    // keys either.
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

} // namespace

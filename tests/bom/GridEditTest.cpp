// In-place editing of text cells on the headless host: the editor's
// template bytes, its place over the cell, Enter, Ctrl+Enter and Escape,
// the text selected at the start, the colour of the edit, and what the grid
// is told afterwards.
#include "GridFixture.h"

#include "bom/CGridCellPainter.h"
#include "bom/CGridEditDlg.h"
#include "bomdata/CGridTextCell.h"

#include "platform/framework/CDC.h"
#include "platform/headless/CHeadlessEdit.h"
#include "platform/headless/CHeadlessUser.h"

#include <cstdio>

namespace {

using qlm::test::GridFixture;

// Checks in-place editing, from the bytes of the editor's template to the record the grid keeps
// once the editor has closed. MakeEditable builds a small grid and selects cell (2, 2). EditWith
// then queues a callback and sends a double click, and the callback plays the user while the modal
// editor is up. What the editor shows is checked in that callback; the cell's text and CEditGrid's
// list of edits are checked after EditWith returns.
std::string Hex(const CGridEditDlg::Template& bytes)
{
    std::string out;
    char digits[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

TEST(GridEditTemplateTest, TheTemplateHoldsThePopupAndOneEditByAlignment)
{
    const CRect rect(100, 200, 180, 222);
    // Words are stored low byte first: 6400 C800 is the corner (100, 200), and 5000 1600 is the
    // size 80 x 22, worked out from the rectangle's edges.
    const std::string head = "010000C6" "00000000" "0100" "6400" "C800" "5000" "1600" "000000000000";
    const std::string tail = "00000000" "00000000" "5000" "1600" "E803" "FFFF8100" "0000" "0000";
    EXPECT_EQ(Hex(CGridEditDlg::BuildTemplate(rect, 0)), head + "C4000150" + tail);
    // The alignment goes into the low bits of the edit's style, so C4 becomes C5 and C6 while the
    // rest of the template stays the same.
    EXPECT_EQ(Hex(CGridEditDlg::BuildTemplate(rect, 1)), head + "C5000150" + tail);
    EXPECT_EQ(Hex(CGridEditDlg::BuildTemplate(rect, 2)), head + "C6000150" + tail);
    const std::optional<CDialogSpec> spec = ParseDialogSpec(CGridEditDlg::BuildTemplate(rect, 2));
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->items.size(), 1u);
    EXPECT_EQ(spec->items[0].className, L"Edit");
    EXPECT_EQ(spec->items[0].id, 1000u);
    EXPECT_EQ(spec->items[0].rect, CRect(0, 0, 80, 22));
}

// Text cells are editable; every edit is recorded.
class CEditGrid : public CGridControl {
public:
    using CGridControl::CGridControl;
    int CanEditCell(int row, int column) override
    {
        const CGridCell* cell = GetCell(row, column);
        return cell && cell->GetKind() == CGridCell::kindText ? 1 : 0;
    }
    void OnCellEdited(int row, int column, int result) override { m_edits.push_back({row, column, result}); }
    struct Edit {
        int row;
        int column;
        int result;
        friend bool operator==(const Edit&, const Edit&) = default;
    };
    std::vector<Edit> m_edits;
};

class GridEditTest : public GridFixture {
protected:
    CEditGrid& MakeEditable()
    {
        // Ten rows of 20 and five columns of 50 fit in 400 x 300, so no scroll bar appears and no
        // cell is scrolled away.
        auto& grid = Make<CEditGrid>(10, 5, 1, 1, CSize(400, 300));
        grid.SetEditable(true);
        grid.SetTextCell(2, 2, L"old text");
        grid.SetSelection(CGridRange{2, 2, 2, 2}, false);
        return grid;
    }
    // Runs the editor by a double click on cell (2, 2); keys typed there.
    void EditWith(CEditGrid& grid, const std::function<void(CGridEditDlg&, CWnd&)>& keys)
    {
        // The callback has to be queued before the double click, because SendMessage does not
        // return until the modal editor has closed.
        m_host.OnNextModal([&](CDialog& dialog) {
            auto& editor = static_cast<CGridEditDlg&>(dialog);
            CWnd* edit = editor.GetDlgItem(static_cast<int>(CGridEditDlg::kEditId));
            ASSERT_NE(edit, nullptr);
            keys(editor, *edit);
        });
        // The point lies in row 2, column 1. The editor still opens on (2, 2), because the
        // selection chooses the cell and the double click just starts the edit.
        grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 50));
    }
    std::wstring CellText(int row, int column)
    {
        return static_cast<CGridTextCell*>(Grid().GetCell(row, column))->GetText();
    }
};

TEST_F(GridEditTest, EnterConfirmsTheTextTypedOverTheSelectedText)
{
    CEditGrid& grid = MakeEditable();
    CRect expected(101, 41, 150, 60); // inside the grid lines of (2, 2): x 100-150, y 40-60
    grid.ClientToScreen(&expected);
    EditWith(grid, [&](CGridEditDlg& editor, CWnd& edit) {
        int start = -1;
        int end = -1;
        static_cast<CEdit&>(edit).GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 8) << "the whole text is selected";
        EXPECT_EQ(CWnd::GetFocus(), &edit);
        CRect window;
        editor.GetWindowRect(&window);
        EXPECT_EQ(window, expected);
        edit.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), expected.Size());
        // Typing replaces the selected text. All 3004 characters, three of them outside ASCII,
        // must reach the cell uncut.
        CHeadlessUser::Type(edit, L"\u65b0\u3057\u3044 " + std::wstring(3000, L'x'));
        CHeadlessUser::PressKey(edit, VK_RETURN);
        EXPECT_TRUE(editor.IsEnded());
    });
    EXPECT_EQ(CellText(2, 2), L"\u65b0\u3057\u3044 " + std::wstring(3000, L'x'));
    EXPECT_EQ(grid.m_edits, (std::vector<CEditGrid::Edit>{{2, 2, 1}}));
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridEditTest, CtrlEnterInsertsALineBreak)
{
    CEditGrid& grid = MakeEditable();
    EditWith(grid, [&](CGridEditDlg&, CWnd& edit) {
        // An empty selection after "old" puts the break there; with the initial selection left in
        // place, the break would replace the whole text.
        static_cast<CEdit&>(edit).SetSel(3, 3);
        m_host.SetKeyDown(VK_CONTROL, true);
        CHeadlessUser::PressKey(edit, VK_RETURN);
        // Control is released so that the second Enter confirms instead of inserting another
        // break.
        m_host.SetKeyDown(VK_CONTROL, false);
        EXPECT_EQ(edit.GetWindowText(), L"old\r\n text");
        CHeadlessUser::PressKey(edit, VK_RETURN);
    });
    EXPECT_EQ(CellText(2, 2), L"old\r\n text");
}

TEST_F(GridEditTest, EscapeKeepsTheTextAndStillAnswersOne)
{
    CEditGrid& grid = MakeEditable();
    EditWith(grid, [&](CGridEditDlg&, CWnd& edit) {
        CHeadlessUser::Type(edit, L"thrown away");
        CHeadlessUser::PressKey(edit, VK_ESCAPE);
    });
    EXPECT_EQ(CellText(2, 2), L"old text");
    // The result is 1 as it is after Enter, so OnCellEdited cannot tell a cancelled edit from a
    // confirmed one by it.
    EXPECT_EQ(grid.m_edits, (std::vector<CEditGrid::Edit>{{2, 2, 1}}));
}

TEST_F(GridEditTest, TheEditShowsTheCellsOwnColourFontAndAlignment)
{
    CEditGrid& grid = MakeEditable();
    CGridTextCell cell(L"coloured");
    cell.SetTextColor(RGB(0, 0, 160));
    LOGFONT font;
    font.lfHeight = -15;
    font.SetFaceName(L"Courier New");
    cell.SetFont(font);
    cell.SetAlignment(1);
    grid.SetCell(2, 2, &cell);
    EditWith(grid, [&](CGridEditDlg&, CWnd& edit) {
        auto* peer = static_cast<CHeadlessEdit*>(edit.GetPeer());
        EXPECT_EQ(peer->GetTextColour(), RGB(0, 0, 160));
        ASSERT_TRUE(peer->GetFont().has_value());
        EXPECT_EQ(peer->GetFont()->FaceName(), L"Courier New");
        // The low two bits of an edit's style hold its alignment, so the cell's alignment 1 must
        // arrive as ES_CENTER.
        EXPECT_EQ(edit.GetStyle() & 3u, static_cast<DWORD>(ES_CENTER));
        EXPECT_EQ(edit.GetWindowText(), L"coloured");
    });
    // The callback pressed neither Enter nor Escape, yet the grid is still told once that the edit
    // is over.
    EXPECT_EQ(grid.m_edits.size(), 1u);
}

TEST_F(GridEditTest, AChildEditTakesTheSelectedCellsOwnColourElseTheGrids)
{
    CEditGrid& grid = MakeEditable();
    grid.SetGridTextColor(RGB(10, 20, 30));
    CDC colours;
    grid.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colours));
    EXPECT_EQ(colours.GetTextColor(), RGB(10, 20, 30));
    static_cast<CGridTextCell*>(grid.GetCell(2, 2))->SetTextColor(RGB(0, 0, 160));
    grid.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colours));
    EXPECT_EQ(colours.GetTextColor(), RGB(0, 0, 160));
}

TEST_F(GridEditTest, ACellThatCannotBeEditedShowsNoEditor)
{
    CEditGrid& grid = MakeEditable();
    // With no cell there, CanEditCell answers 0, so neither the dialog nor OnCellEdited may follow
    // the double click.
    grid.SetCell(2, 2, nullptr); // an empty cell
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 50));
    EXPECT_TRUE(m_host.Modals().empty());
    EXPECT_TRUE(grid.m_edits.empty());
    CGridCell empty;
    EXPECT_EQ(CGridCellPainter::Edit(empty, &grid, LOGFONT(), 0, 0, 0, 10, 10), 0);
}

} // namespace

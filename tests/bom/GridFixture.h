#pragma once
// A grid control attached to the "GridControl" placeholder of a modeless
// dialog on the headless host, with every row 20 pixels high and every
// column 50 pixels wide, in a window of the size asked for.

#include "bom/CGridControl.h"

#include "platform/framework/CDialog.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessWindow.h"

#include "support/TemplateItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qlm::test {

inline constexpr UINT kGridId = 1200;

// The parent: records the WM_COMMAND it gets.
class CGridParent : public CDialog {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_commands;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kGridId) {
            m_commands.emplace_back(wParam, lParam);
            return true;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

class GridFixture : public testing::Test {
protected:
    static constexpr int kRowHeight = 20;
    static constexpr int kColWidth = 50;

    template <class Grid = CGridControl>
    Grid& Make(int rows, int columns, int fixedRows, int fixedColumns, CSize window)
    {
        CGridControl::RegisterGridControlClass();
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.rect = CRect(0, 0, 600, 400);
        spec.items = {TemplateItem(CGridControl::kClassName, kGridId, WS_TABSTOP, CRect(0, 0, 100, 100))};
        m_parent.CreateIndirect(spec);
        auto grid = std::make_unique<Grid>(rows, columns, fixedRows, fixedColumns);
        Grid& made = *grid;
        m_grid = std::move(grid);
        EXPECT_TRUE(made.AttachToDlgItem(kGridId, &m_parent));
        for (int r = 0; r < rows; ++r)
            made.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < columns; ++c)
            made.SetColWidth(c, kColWidth);
        made.MoveWindow(0, 0, window.cx, window.cy);
        made.UpdateScrollRanges();
        return made;
    }

    CGridControl& Grid() { return *m_grid; }
    CHeadlessWindow& Peer() { return *static_cast<CHeadlessWindow*>(m_grid->GetPeer()); }

    CHeadlessHost m_host;
    CGridParent m_parent;
    std::unique_ptr<CGridControl> m_grid;
};

} // namespace qlm::test

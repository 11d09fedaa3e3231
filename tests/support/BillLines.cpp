#include "support/BillLines.h"

#include "bom/CBOMGrid.h"
#include "document/CPavinDoc.h"
#include "runs/CRun.h"

namespace qlm::test {

std::vector<std::wstring> Bill(CPavinDoc& doc)
{
    std::vector<std::wstring> rows;
    for (int r = 0; r < doc.GetRunCount(); ++r) {
        CRun* run = doc.GetRun(r);
        if (!run)
            continue;
        const CBOMGrid& grid = run->GetGrid();
        for (int row = 1; row <= grid.GetItemCount(); ++row) {
            std::wstring line;
            for (int col = 0; col < grid.GetColumnCount(); ++col)
                line += std::to_wstring(grid.GetColumn(col)->m_nKind) + L":" + grid.GetCellString(row, col) + L"|";
            rows.push_back(line);
        }
    }
    return rows;
}

std::wstring GridCells(const CBOMGrid& grid)
{
    std::wstring cells;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.GetColCount(); ++column)
            cells += grid.GetCellString(row, column) + L'|';
        cells += L'\n';
    }
    return cells;
}

} // namespace qlm::test

#pragma once
// The cells of a grid control: one place per row and column, kept column by
// column. A place is null until a cell is stored there. The table owns its
// cells: replacing or removing one deletes it. Indexes are not checked: the
// grid passes indexes within the counts.

#include "bomdata/CGridCell.h"

#include <memory>
#include <vector>

class CGridCellTable {
public:
    CGridCellTable(int rows, int columns);

    int GetRowCount() const { return m_nRows; }
    int GetColCount() const { return static_cast<int>(m_columns.size()); }

    CGridCell* GetCell(int row, int column) const { return m_columns[column][row].get(); }
    // Deletes the cell at that place and stores cell (may be null) there.
    void SetCell(int row, int column, std::unique_ptr<CGridCell> cell);

    void AddRow();
    void AddCol();
    // Deletes the row's (column's) cells and closes the gap.
    void RemoveRow(int row);
    void RemoveCol(int column);
    // Removes the last rows (columns) or appends empty ones to the count.
    void SetRowCount(int rows);
    void SetColCount(int columns);

private:
    using Column = std::vector<std::unique_ptr<CGridCell>>;

    int m_nRows = 0;
    std::vector<Column> m_columns;
};

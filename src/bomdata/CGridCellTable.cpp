/*
 * Stores the cells as one vector per column, each m_nRows long; the separate count keeps the
 * number of rows known even while there are no columns. A row change therefore touches each
 * column, a column change just one vector. The count setters work from the end through the
 * single-step methods.
 */
#include "bomdata/CGridCellTable.h"

#include <algorithm>

CGridCellTable::CGridCellTable(int rows, int columns) : m_nRows(std::max(rows, 0))
{
    m_columns.resize(static_cast<std::size_t>(std::max(columns, 0)));
    for (Column& column : m_columns)
        column.resize(static_cast<std::size_t>(m_nRows));
}

void CGridCellTable::SetCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    m_columns[column][row] = std::move(cell);
}

void CGridCellTable::AddRow()
{
    for (Column& column : m_columns)
        column.emplace_back();
    ++m_nRows;
}

void CGridCellTable::AddCol()
{
    m_columns.emplace_back(static_cast<std::size_t>(m_nRows));
}

void CGridCellTable::RemoveRow(int row)
{
    for (Column& column : m_columns)
        column.erase(column.begin() + row);
    --m_nRows;
}

void CGridCellTable::RemoveCol(int column)
{
    m_columns.erase(m_columns.begin() + column);
}

void CGridCellTable::SetRowCount(int rows)
{
    // The test against zero ends the loop when a negative count is asked for.
    while (m_nRows > rows && m_nRows > 0)
        RemoveRow(m_nRows - 1);
    while (m_nRows < rows)
        AddRow();
}

void CGridCellTable::SetColCount(int columns)
{
    while (GetColCount() > columns && GetColCount() > 0)
        RemoveCol(GetColCount() - 1);
    while (GetColCount() < columns)
        AddCol();
}

/*
 * Keeps cells, sizes and fixed counts in step while rows and columns come and go. The cell table
 * grows by null places, so the count setters fill each new place with an empty cell, resize the
 * size vector and cap the fixed count. Inserting grows the sheet first and then shifts; deleting
 * shifts first and then shrinks, so both leave the bookkeeping to the count setters.
 */
#include "bomdata/CGridSheet.h"

#include "bomdata/CGridTextCell.h"

#include "platform/core/CHostCore.h"

#include <algorithm>

CGridSheet::CGridSheet(int rows, int columns, int fixedRows, int fixedColumns, Defaults defaults, const LOGFONT& font)
    : m_cells(std::max(rows, 0), std::max(columns, 0)), m_nRows(std::max(rows, 0)), m_nCols(std::max(columns, 0)),
      m_defaults(defaults), m_font(font)
{
    // The upper bound is the count already raised to at least 0, as std::clamp needs a range that
    // is not reversed.
    m_nFixedRows = std::clamp(fixedRows, 0, m_nRows);
    m_nFixedCols = std::clamp(fixedColumns, 0, m_nCols);
    m_rowHeights.assign(static_cast<std::size_t>(m_nRows), static_cast<unsigned>(m_defaults.rowHeight));
    m_colWidths.assign(static_cast<std::size_t>(m_nCols), static_cast<unsigned>(m_defaults.colWidth));
}

CGridSheet CGridSheet::ForSystemFont(int rows, int columns, int fixedRows, int fixedColumns)
{
    CHostCore* host = CHostCore::Current();
    const CSize font = host ? host->SystemFontMetrics() : CHostCore::kNoScreenFontMetrics;
    LOGFONT grid;
    grid.lfHeight = font.cy;
    grid.SetFaceName(L"System");
    // With a font 16 high and 7 wide, rows are 16 + 4 = 20 high and columns 2 * (2 + 42) = 88
    // wide.
    return CGridSheet(rows, columns, fixedRows, fixedColumns,
                      Defaults{font.cy + 2 * kCellMargin, 2 * (kCellMargin + 6 * font.cx)}, grid);
}

void CGridSheet::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_nRows)
        return;
    const int old = m_nRows;
    m_rowHeights.resize(static_cast<std::size_t>(rows), static_cast<unsigned>(m_defaults.rowHeight));
    m_nRows = rows;
    m_nFixedRows = std::min(m_nFixedRows, rows);
    m_cells.SetRowCount(rows);
    // Runs just when rows were added: after a shrink, old is already past the new count.
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            m_cells.SetCell(r, c, std::make_unique<CGridCell>());
}

void CGridSheet::SetColCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_nCols)
        return;
    const int old = m_nCols;
    m_colWidths.resize(static_cast<std::size_t>(columns), static_cast<unsigned>(m_defaults.colWidth));
    m_nCols = columns;
    m_nFixedCols = std::min(m_nFixedCols, columns);
    m_cells.SetColCount(columns);
    for (int c = old; c < columns; ++c)
        for (int r = 0; r < m_nRows; ++r)
            m_cells.SetCell(r, c, std::make_unique<CGridCell>());
}

void CGridSheet::SetCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    m_cells.SetCell(row, column, cell ? std::move(cell) : std::make_unique<CGridCell>());
}

void CGridSheet::SetTextCell(int row, int column, const std::wstring& text, int alignment)
{
    CGridCell* cell = GetCell(row, column);
    // The kind is what makes the cast below valid, so a cell of another kind is replaced, and its
    // contents go with it.
    if (!cell || cell->GetKind() != CGridCell::kindText) {
        m_cells.SetCell(row, column, std::make_unique<CGridTextCell>());
        cell = GetCell(row, column);
    }
    // Most rewrites of a row bring the text it already shows: only a changed
    // text is copied.
    auto* textCell = static_cast<CGridTextCell*>(cell);
    if (textCell->GetText() != text)
        textCell->SetText(text);
    cell->SetAlignment(alignment);
}

bool CGridSheet::InsertRowAfter(int row)
{
    // The last fixed row is a valid anchor, which puts the new row first among the scrolling ones.
    // Without fixed rows that anchor is -1, and the row goes to the top, even of a sheet with no
    // rows.
    if (row < m_nFixedRows - 1 || row >= m_nRows)
        return false;
    SetRowCount(m_nRows + 1);
    // Works from the bottom up so that each row is copied before it is overwritten. Inserting
    // after row 1 of 5 gives 6 rows: rows 5, 4 and 3 take over 4, 3 and 2, and row 2 is then
    // emptied.
    for (int r = m_nRows - 1; r >= row + 2; --r) {
        for (int c = 0; c < m_nCols; ++c) {
            const CGridCell* above = GetCell(r - 1, c);
            m_cells.SetCell(r, c, above ? CGridCell::CopyOf(*above) : nullptr);
        }
        m_rowHeights[r] = m_rowHeights[r - 1];
    }
    for (int c = 0; c < m_nCols; ++c)
        m_cells.SetCell(row + 1, c, std::make_unique<CGridCell>());
    return true;
}

bool CGridSheet::InsertColAfter(int column)
{
    if (column < m_nFixedCols - 1 || column >= m_nCols)
        return false;
    SetColCount(m_nCols + 1);
    for (int c = m_nCols - 1; c >= column + 2; --c) {
        for (int r = 0; r < m_nRows; ++r) {
            const CGridCell* left = GetCell(r, c - 1);
            m_cells.SetCell(r, c, left ? CGridCell::CopyOf(*left) : nullptr);
        }
        m_colWidths[c] = m_colWidths[c - 1];
    }
    for (int r = 0; r < m_nRows; ++r)
        m_cells.SetCell(r, column + 1, std::make_unique<CGridCell>());
    return true;
}

bool CGridSheet::DeleteRow(int row)
{
    if (row < m_nFixedRows || row >= m_nRows)
        return false;
    // The cells below move up a row as they are; the table keeps the row
    // count until the count change below drops the last place.
    m_cells.RemoveRow(row);
    m_cells.AddRow();
    for (int r = row; r + 1 < m_nRows; ++r)
        m_rowHeights[r] = m_rowHeights[r + 1];
    // The table's own calls left m_nRows alone, so this still sees a change; it drops the spare
    // last place and the last height, which now stands twice.
    SetRowCount(m_nRows - 1);
    return true;
}

bool CGridSheet::DeleteCol(int column)
{
    if (column < m_nFixedCols || column >= m_nCols)
        return false;
    // Goes left to right so that each column is read before it is overwritten. The cells are
    // copied here, not moved as in DeleteRow, so pointers from GetCell to cells in the shifted
    // columns do not survive.
    for (int c = column; c + 1 < m_nCols; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            const CGridCell* right = GetCell(r, c + 1);
            m_cells.SetCell(r, c, right ? CGridCell::CopyOf(*right) : nullptr);
        }
        m_colWidths[c] = m_colWidths[c + 1];
    }
    SetColCount(m_nCols - 1);
    return true;
}

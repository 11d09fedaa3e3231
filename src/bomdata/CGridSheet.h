#pragma once
// What a grid shows, apart from how it shows it: a table of cells in rows
// and columns, the leading rows and columns that are headers and never
// scroll (the fixed ones), a height per row and a width per column, the
// sizes new rows and columns take, and the font (as a description) and text
// colour of cells that have none of their own.
//
// Every place holds a cell: new rows and columns come with empty cells.
// Invariants: one size per row and column; 0 <= fixed counts <= counts.
// Cell indexes are not checked: callers pass indexes within the counts.

#include "bomdata/CGridBitmapCell.h"
#include "bomdata/CGridCellTable.h"

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CGridSheet {
public:
    // The sizes new rows and columns take.
    struct Defaults {
        int rowHeight = 0;
        int colWidth = 0;
    };

    // The room a grid leaves round a cell's text on each side.
    static constexpr int kCellMargin = 2;

    CGridSheet(int rows, int columns, int fixedRows, int fixedColumns, Defaults defaults, const LOGFONT& font);
    // A new grid's sheet: rows as high as the system font with the margin
    // above and below, columns twelve average characters wide, the "System"
    // face.
    static CGridSheet ForSystemFont(int rows, int columns, int fixedRows, int fixedColumns);

    int GetRowCount() const { return m_nRows; }
    int GetColCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColCount() const { return m_nFixedCols; }
    // Rows (columns) past the count go; new ones come empty at the default
    // size. The fixed count shrinks with the count.
    void SetRowCount(int rows);
    void SetColCount(int columns);

    int GetRowHeight(int row) const { return static_cast<int>(m_rowHeights[row]); }
    int GetColWidth(int column) const { return static_cast<int>(m_colWidths[column]); }
    void SetRowHeight(int row, int height) { m_rowHeights[row] = static_cast<unsigned>(height); }
    void SetColWidth(int column, int width) { m_colWidths[column] = static_cast<unsigned>(width); }
    const std::vector<unsigned>& GetRowHeights() const { return m_rowHeights; }
    const std::vector<unsigned>& GetColWidths() const { return m_colWidths; }
    int GetDefaultRowHeight() const { return m_defaults.rowHeight; }
    int GetDefaultColWidth() const { return m_defaults.colWidth; }

    CGridCell* GetCell(int row, int column) const { return m_cells.GetCell(row, column); }
    // Stores cell at that place (an empty cell for null).
    void SetCell(int row, int column, std::unique_ptr<CGridCell> cell);
    // Makes the place a text cell (keeping a text cell's own colour and
    // font) with that text and alignment.
    void SetTextCell(int row, int column, const std::wstring& text, int alignment);

    // Inserts a row of empty cells after index row, from the last fixed row
    // on: the rows below move down with their heights, the new row keeps the
    // height of the row that was at its place. False out of bounds. Columns
    // likewise.
    bool InsertRowAfter(int row);
    bool InsertColAfter(int column);
    // Deletes a non-fixed row (column) with its size; false out of bounds.
    bool DeleteRow(int row);
    bool DeleteCol(int column);

    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTextColor(COLORREF colour) { m_clrText = colour; }

private:
    CGridCellTable m_cells;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<unsigned> m_rowHeights;
    std::vector<unsigned> m_colWidths;
    Defaults m_defaults;
    LOGFONT m_font;
    COLORREF m_clrText = 0;
};

// The cells of the bill-of-materials grid: the bill writes them (CBillCells);
// the grid sizes rows and columns to their texts, shows them and changes a
// cell's own font, colour and alignment as the user asks.

#include "bom/CBOMGrid.h"
#include "bom/CGridCellPainter.h"

#include "bomdata/CBillDecoration.h"
#include "bomdata/CGridTextCell.h"
#include "services/CLanguageUi.h"

int CBOMGrid::AlignmentAt(int row, int column) const
{
    return CBillDecoration(*m_pBill).AlignmentAt(row, column);
}

std::wstring CBOMGrid::GetCellString(int row, int column) const { return m_pBill->Cells().CellText(row, column); }

void CBOMGrid::MakeTextCell(int row, int column)
{
    m_pBill->Cells().MakeTextCell(row, column);
    RepaintAll();
}

void CBOMGrid::SetCellText(int row, int column, const std::wstring& text, int alignment, bool repaint)
{
    // A caller that writes several cells passes false for all but the last, so that the grid
    // repaints once.
    m_pBill->Cells().SetCellText(row, column, text, alignment);
    if (repaint)
        RepaintAll();
}

std::wstring CBOMGrid::Undecorated(int row, int column, const std::wstring& shown) const
{
    return CBillDecoration(*m_pBill).Undecorated(row, column, shown);
}

std::wstring CBOMGrid::Decorated(int row, int column, const std::wstring& text) const
{
    return CBillDecoration(*m_pBill).Decorated(row, column, text);
}

void CBOMGrid::SetPictureCell(int row, int column) { m_pBill->Cells().SetPictureCell(row, column); }

void CBOMGrid::SizeRow(int row)
{
    // While sizing is deferred nothing is measured; DeferAutoSize(false) makes up for it over the
    // whole grid. A row out of range is ignored, and then the columns are not measured either.
    if (m_bDeferAutoSize || row < 0 || row >= RowCount())
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (Columns()[static_cast<std::size_t>(c)].m_bAutoSize)
            AutoSizeColumn(c);
    if (Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
        AutoSizeRow(row);
}

void CBOMGrid::SizeQuantityCells(int row)
{
    // The title row holds no quantity, so rows start at 1 here. Only quantity columns are
    // measured, which spares the other columns when just a number has changed.
    if (m_bDeferAutoSize || row < 1 || row >= RowCount())
        return;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CBOMColumn& column = Columns()[static_cast<std::size_t>(c)];
        if (column.m_nKind == kindQuantity && column.m_bAutoSize)
            AutoSizeColumn(c);
    }
    if (Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
        AutoSizeRow(row);
}

int CBOMGrid::UpdateRow(int row)
{
    // The cells are written first because the sizes are taken from their new texts. No repaint is
    // asked for here; DeleteRowsAsked and FinishEdit invalidate the window after their calls.
    m_pBill->Cells().WriteRow(row);
    SizeRow(row);
    return 1;
}

void CBOMGrid::DeferAutoSize(bool defer)
{
    // The deferral is a flag, not a counter: after two calls with true, a single call with false
    // ends it. Nested users would therefore end each other's deferral.
    if (defer == m_bDeferAutoSize)
        return;
    m_bDeferAutoSize = defer;
    // Without a window the flag still changes, but nothing is measured.
    if (defer || !HasWindow())
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (Columns()[static_cast<std::size_t>(c)].m_bAutoSize)
            AutoSizeColumn(c);
    for (int row = 0; row < RowCount(); ++row)
        if (Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
            AutoSizeRow(row);
}

void CBOMGrid::DeferMarks(bool defer) { m_pBill->DeferMarks(defer); }

void CBOMGrid::NumberItems(int mode) { m_pBill->NumberItems(mode); }

void CBOMGrid::GetCellLogFont(int row, int column, LOGFONT* font) const
{
    // A place outside the grid, a cell that is not text and a text cell without a font of its own
    // all fall through to the grid font, so the caller's structure is filled in each case.
    const CGridCell* cell = row >= 0 && row < GetRowCount() && column >= 0 && column < GetColCount()
                                ? GetCell(row, column)
                                : nullptr;
    if (cell && cell->GetKind() == CGridCell::kindText &&
        static_cast<const CGridTextCell*>(cell)->GetLogFont(font))
        return;
    GetGridLogFont(font);
}

void CBOMGrid::SetCellLogFont(int row, int column, const LOGFONT& font)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return;
    // The cast below needs a text cell, so the place is turned into one first; a picture there
    // gives way to an empty text.
    MakeTextCell(row, column);
    static_cast<CGridTextCell*>(GetCell(row, column))->SetFont(font);
}

COLORREF CBOMGrid::GetCellTextColor(int row, int column) const
{
    const CGridCell* cell = row >= 0 && row < GetRowCount() && column >= 0 && column < GetColCount()
                                ? GetCell(row, column)
                                : nullptr;
    // The kind is tested before the cast, and a cell without its own colour takes the grid's.
    if (cell && cell->GetKind() == CGridCell::kindText && static_cast<const CGridTextCell*>(cell)->HasTextColor())
        return static_cast<const CGridTextCell*>(cell)->GetTextColor();
    return GetGridTextColor();
}

void CBOMGrid::SetCellTextColor(int row, int column, COLORREF colour)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return;
    MakeTextCell(row, column);
    static_cast<CGridTextCell*>(GetCell(row, column))->SetTextColor(colour);
}

void CBOMGrid::SetCellAlignment(int row, int column, int alignment)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return;
    // Unlike font and colour, the alignment applies to any kind of cell, so a picture stays a
    // picture. Only a missing cell is created, empty, so that the pointer used next is not null.
    if (!GetCell(row, column))
        SetCellText(row, column, L"", AlignmentAt(row, column), true);
    GetCell(row, column)->SetAlignment(alignment);
}

LOGFONT CBOMGrid::GetGridLogFont() const
{
    LOGFONT font;
    GetGridLogFont(&font);
    return font;
}

void CBOMGrid::ApplyLogFont(const LOGFONT& font, bool useLanguageFont)
{
    // The document keeps the font the user chose; under a language font the
    // grid shows the language's own, and the cells' own fonts give way.
    m_pBill->ApplyFont(font, useLanguageFont);
    // This is only ever switched on here, and it is set on the painter class, not on this one
    // grid.
    if (theLanguageUi.m_bActive)
        CGridCellPainter::SetIgnoreCellFonts(true);
}

void CBOMGrid::LookApplied()
{
    // The constructor also calls this method, so a grid opened under an active language ignores
    // cell fonts from the start.
    if (theLanguageUi.m_bActive)
        CGridCellPainter::SetIgnoreCellFonts(true);
    UpdateScrollRanges();
    RepaintAll();
}

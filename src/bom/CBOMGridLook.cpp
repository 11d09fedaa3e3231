// The grid's look as the run's record files it (CBillRecord): the grid's
// font and text colour, column widths, row heights and the formats of the
// cells.

#include "bom/CBOMGrid.h"

#include "services/CLanguageUi.h"
#include "bomdata/CGridTextCell.h"

// Takes a snapshot that ApplyLayout can put back. A cell's colour and font are filled in only
// where the cell has its own; otherwise they stay unset and the grid's apply.
CBillLayout CBOMGrid::GetLayout() const
{
    CBillLayout layout;
    // While the language interface is active the stored font is filed in place of the one in use,
    // as Store does too.
    layout.font = theLanguageUi.m_bActive ? m_lfStored : GetGridLogFont();
    layout.textColour = GetGridTextColor();
    for (int c = 0; c < GetColumnCount(); ++c)
        layout.widths.emplace_back(GetColWidth(c));
    layout.rows.resize(static_cast<std::size_t>(RowCount()));
    for (int r = 0; r < RowCount(); ++r) {
        CBillRowLook& row = layout.rows[static_cast<std::size_t>(r)];
        row.height = GetRowHeight(r);
        row.cells.resize(static_cast<std::size_t>(GetColumnCount()));
        for (int c = 0; c < GetColumnCount(); ++c) {
            const CGridCell* cell = GetCell(r, c);
            CBillCellLook& look = row.cells[static_cast<std::size_t>(c)];
            // The look stays as constructed, but keeps its place, so indexes in row.cells match
            // the grid's columns.
            if (!cell)
                continue;
            if (cell->GetKind() != CGridCell::kindText) {
                look.kind = CBillCellLook::kindOther;
                continue;
            }
            look.kind = CBillCellLook::kindText;
            const auto* text = static_cast<const CGridTextCell*>(cell);
            if (text->HasTextColor())
                look.colour = text->GetTextColor();
            LOGFONT font;
            if (text->GetLogFont(&font))
                look.font = font;
        }
    }
    return layout;
}

// Puts a snapshot back as far as it and the grid overlap: a layout of five columns on a grid of
// three sets the first three. Grid-wide font and colour go first, then sizes, then the cells' own
// settings, which must not be overridden by the general ones.
void CBOMGrid::ApplyLayout(const CBillLayout& layout)
{
    ApplyLogFont(layout.font, true);
    SetGridTextColor(layout.textColour);
    // A width without a value leaves the column as it is; row heights work the same way.
    for (int c = 0; c < GetColumnCount() && static_cast<std::size_t>(c) < layout.widths.size(); ++c)
        if (const std::optional<int>& width = layout.widths[static_cast<std::size_t>(c)])
            SetColWidth(c, *width);
    for (int r = 0; r < RowCount() && static_cast<std::size_t>(r) < layout.rows.size(); ++r) {
        const CBillRowLook& row = layout.rows[static_cast<std::size_t>(r)];
        if (row.height)
            SetRowHeight(r, *row.height);
        for (int c = 0; c < GetColumnCount() && static_cast<std::size_t>(c) < row.cells.size(); ++c) {
            const CBillCellLook& cell = row.cells[static_cast<std::size_t>(c)];
            if (cell.kind == CBillCellLook::kindNone)
                continue;
            // A filed cell that the grid lacks gets an empty text first, so that the colour and
            // font have a cell to go to.
            if (!GetCell(r, c))
                SetCellText(r, c, L"", AlignmentAt(r, c), false);
            if (cell.colour)
                SetCellTextColor(r, c, *cell.colour);
            if (cell.font)
                SetCellLogFont(r, c, *cell.font);
        }
    }
    UpdateScrollRanges();
}

/*
 * Carries the look between the bill's sheet and a CBillLayout, in both directions. GetLayout
 * records what the sheet has, leaving a colour or font empty where a cell has none of its own.
 * ApplyLayout sets the sheet-wide font and colour first, then widths, heights and the cells that
 * bring a colour or font, using MakeTextCell because it sets these on text cells only. Both stop
 * at the smaller of the bill's and the sheet's counts, so neither goes past what the two share.
 */
#include "bomdata/CBillSheetLook.h"

#include "bomdata/CBillDecoration.h"
#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CGridTextCell.h"
#include "services/CLanguageUi.h"

#include <algorithm>

CBillLayout CBillSheetLook::GetLayout() const
{
    const CGridSheet& sheet = m_bill.Sheet();
    CBillLayout layout;
    // While the language font is active the sheet's own font is not the one to file, so the bill's
    // stored font is taken.
    layout.font = theLanguageUi.m_bActive ? m_bill.GetStoredFont() : sheet.GetFont();
    layout.textColour = sheet.GetTextColor();
    const int columns = std::min(m_bill.GetColumnCount(), sheet.GetColCount());
    const int rows = std::min(m_bill.RowCount(), sheet.GetRowCount());
    for (int c = 0; c < columns; ++c)
        layout.widths.emplace_back(sheet.GetColWidth(c));
    layout.rows.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        CBillRowLook& row = layout.rows[static_cast<std::size_t>(r)];
        row.height = sheet.GetRowHeight(r);
        row.cells.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const CGridCell* cell = sheet.GetCell(r, c);
            CBillCellLook& look = row.cells[static_cast<std::size_t>(c)];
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

void CBillSheetLook::ApplyLayout(const CBillLayout& layout)
{
    CGridSheet& sheet = m_bill.Sheet();
    m_bill.ApplyFont(layout.font, true);
    sheet.SetTextColor(layout.textColour);
    const int columns = std::min(m_bill.GetColumnCount(), sheet.GetColCount());
    const int rows = std::min(m_bill.RowCount(), sheet.GetRowCount());
    for (int c = 0; c < columns && static_cast<std::size_t>(c) < layout.widths.size(); ++c)
        if (const std::optional<int>& width = layout.widths[static_cast<std::size_t>(c)])
            sheet.SetColWidth(c, *width);
    for (int r = 0; r < rows && static_cast<std::size_t>(r) < layout.rows.size(); ++r) {
        const CBillRowLook& row = layout.rows[static_cast<std::size_t>(r)];
        if (row.height)
            sheet.SetRowHeight(r, *row.height);
        for (int c = 0; c < columns && static_cast<std::size_t>(c) < row.cells.size(); ++c) {
            const CBillCellLook& cell = row.cells[static_cast<std::size_t>(c)];
            if (cell.kind == CBillCellLook::kindNone)
                continue;
            // A cell that brings neither colour nor font leaves the sheet's cell as it is. The
            // cast relies on MakeTextCell having just ensured a text cell, and the cell is fetched
            // afterwards since it may be a new one.
            if (cell.colour) {
                MakeTextCell(r, c);
                static_cast<CGridTextCell*>(sheet.GetCell(r, c))->SetTextColor(*cell.colour);
            }
            if (cell.font) {
                // Changes nothing after the colour branch, so the colour just set stays.
                MakeTextCell(r, c);
                static_cast<CGridTextCell*>(sheet.GetCell(r, c))->SetFont(*cell.font);
            }
        }
    }
    m_bill.LookApplied();
}

void CBillSheetLook::MakeTextCell(int row, int column)
{
    CGridSheet& sheet = m_bill.Sheet();
    const CGridCell* cell = sheet.GetCell(row, column);
    // An existing text cell keeps its text, colour and font.
    if (cell && cell->GetKind() == CGridCell::kindText)
        return;
    const CBillDecoration decoration(m_bill);
    sheet.SetTextCell(row, column, decoration.Shown(row, column, L""), decoration.AlignmentAt(row, column));
}

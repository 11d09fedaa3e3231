// The cells of the bill-of-materials grid: the texts rebuilt from the rows
// and the run, the item marks, and the cells' own fonts and colours.

#include "bom/CBOMGrid.h"
#include "bom/CGridCellPainter.h"

#include "services/CLanguageUi.h"
#include "bomdata/CBillDecoration.h"
#include "bomdata/CGridTextCell.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "runs/CRun.h"

#include <array>
#include <string_view>

namespace {

const std::wstring kNoText;

} // namespace

int CBOMGrid::AlignmentAt(int row, int column) const
{
    return CBillDecoration(*m_pBill).AlignmentAt(row, column);
}

std::wstring CBOMGrid::GetCellString(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return {};
    const CGridCell* cell = GetCell(row, column);
    if (!cell || cell->GetKind() != CGridCell::kindText)
        return {};
    return static_cast<const CGridTextCell*>(cell)->GetText();
}

void CBOMGrid::MakeTextCell(int row, int column)
{
    const CGridCell* cell = GetCell(row, column);
    if (!cell || cell->GetKind() != CGridCell::kindText)
        SetCellText(row, column, L"", AlignmentAt(row, column), true);
}

void CBOMGrid::SetCellText(int row, int column, const std::wstring& text, int alignment, bool repaint)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return;
    SetTextCell(row, column, CBillDecoration(*m_pBill).Shown(row, column, text), alignment, repaint);
}

bool CBOMGrid::DecoratesText(int row, int column, const std::wstring& text) const
{
    return CBillDecoration(*m_pBill).DecoratesText(row, column, text);
}

const std::wstring& CBOMGrid::CellTextOrEmpty(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColCount())
        return kNoText;
    const CGridCell* cell = GetCell(row, column);
    if (!cell || cell->GetKind() != CGridCell::kindText)
        return kNoText;
    return static_cast<const CGridTextCell*>(cell)->GetText();
}

std::wstring CBOMGrid::Undecorated(int row, int column, const std::wstring& shown) const
{
    return CBillDecoration(*m_pBill).Undecorated(row, column, shown);
}

std::wstring CBOMGrid::Decorated(int row, int column, const std::wstring& text) const
{
    return CBillDecoration(*m_pBill).Decorated(row, column, text);
}

void CBOMGrid::SetPictureCell(int row, int column)
{
    if (row == GetRowCount() - 1) {
        SetCellText(row, column, L"", Columns()[static_cast<std::size_t>(column)].m_nAlign, false);
        return;
    }
    // The run hands out element pictures as opaque handles without pixels
    // the grid could show: the cell shows an empty picture.
    SetBitmapCell(row, column, CGridBitmapDesc{}, false);
}

int CBOMGrid::UpdateRow(int row)
{
    if (row < 0 || row >= RowCount())
        return 1;
    const CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
    // Writes the cell's own text back, as SetCellText would: a text cell
    // whose text the row leaves as it is only takes the alignment.
    auto rewrite = [this, row](int c, int alignment) {
        const std::wstring& text = CellTextOrEmpty(row, c);
        if (row < GetRowCount() && c < GetColCount())
            if (CGridCell* cell = GetCell(row, c);
                cell && cell->GetKind() == CGridCell::kindText && !DecoratesText(row, c, text)) {
                cell->SetAlignment(alignment);
                return;
            }
        SetCellText(row, c, text, alignment, false);
    };
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CBOMColumn& column = Columns()[static_cast<std::size_t>(c)];
        const int kind = column.m_nKind;
        if (row == 0) {
            rewrite(c, 1);
        } else if (kind == kindRef) {
            SetCellText(row, c, line.m_strRef, column.m_nAlign, false);
        } else if (kind == kindQuantity) {
            SetCellText(row, c, QuantityText(line), column.m_nAlign, false);
        } else if (kind == kindPicture) {
            SetPictureCell(row, c);
        } else if (c >= 2 && !line.m_strRef.empty()) {
            std::wstring text;
            const bool blank = (kind == kindDiscount || kind == kindCoefficient || kind == kindGlobalDiscount ||
                                kind == kindGlobalCoefficient) &&
                               CBillOfMaterials::IsDependentLine(line.m_strRef);
            if (!blank && m_pRun)
                if (const std::wstring* value = m_pRun->GetElementProp(line.m_strRef, CBillOfMaterials::GetKindName(kind)))
                    text = *value;
            SetCellText(row, c, text, column.m_nAlign, false);
        } else {
            rewrite(c, column.m_nAlign);
        }
        if (column.m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeColumn(c);
    }
    if (line.m_bAutoSize && !m_bDeferAutoSize)
        AutoSizeRow(row);
    return 1;
}

void CBOMGrid::UpdateQuantityCells(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    const CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CBOMColumn& column = Columns()[static_cast<std::size_t>(c)];
        if (column.m_nKind != kindQuantity)
            continue;
        SetCellText(row, c, QuantityText(line), column.m_nAlign, false);
        if (column.m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeColumn(c);
    }
    if (line.m_bAutoSize && !m_bDeferAutoSize)
        AutoSizeRow(row);
}

std::wstring CBOMGrid::QuantityText(const CBOMRow& line) const { return m_pBill->QuantityText(line); }

void CBOMGrid::DeferAutoSize(bool defer)
{
    if (defer == m_bDeferAutoSize)
        return;
    m_bDeferAutoSize = defer;
    if (defer || !HasWindow())
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (Columns()[static_cast<std::size_t>(c)].m_bAutoSize)
            AutoSizeColumn(c);
    for (int row = 0; row < RowCount(); ++row)
        if (Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
            AutoSizeRow(row);
}

bool CBOMGrid::HoldsPlainText(int row, int column, const std::wstring& text, int alignment) const
{
    const CGridCell* cell = GetCell(row, column);
    return cell && cell->GetKind() == CGridCell::kindText && cell->GetAlignment() == alignment &&
           static_cast<const CGridTextCell*>(cell)->GetText() == text;
}

void CBOMGrid::MarksWritten(const std::vector<std::wstring>& marks)
{
    const int align = Columns()[1].m_nAlign;
    // A mark shows as it is written unless the mark column decorates its
    // texts or the name holds a group suffix: then every mark goes through
    // SetCellText.
    const std::wstring_view name(GetName().c_str());
    const int markKind = Columns()[1].m_nKind;
    const bool shownAsWritten =
        markKind != kindRef && markKind != kindDesignation && name.find(CBillOfMaterials::kGroupSuffix) == std::wstring_view::npos;
    for (int row = 1; row < RowCount() && row < static_cast<int>(marks.size()); ++row) {
        const std::wstring& mark = marks[static_cast<std::size_t>(row)];
        // Most marks stay as they were: only a changed one is written.
        if (shownAsWritten && row < GetRowCount() && 1 < GetColCount() && HoldsPlainText(row, 1, mark, align))
            continue;
        SetCellText(row, 1, mark, align, false);
    }
}

void CBOMGrid::DeferMarks(bool defer) { m_pBill->DeferMarks(defer); }

void CBOMGrid::NumberItems(int mode) { m_pBill->NumberItems(mode); }

void CBOMGrid::GetCellLogFont(int row, int column, LOGFONT* font) const
{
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
    MakeTextCell(row, column);
    static_cast<CGridTextCell*>(GetCell(row, column))->SetFont(font);
}

COLORREF CBOMGrid::GetCellTextColor(int row, int column) const
{
    const CGridCell* cell = row >= 0 && row < GetRowCount() && column >= 0 && column < GetColCount()
                                ? GetCell(row, column)
                                : nullptr;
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
    if (theLanguageUi.m_bActive)
        CGridCellPainter::SetIgnoreCellFonts(true);
}

void CBOMGrid::LookApplied()
{
    if (theLanguageUi.m_bActive)
        CGridCellPainter::SetIgnoreCellFonts(true);
    UpdateScrollRanges();
    if (HasWindow())
        Invalidate();
}

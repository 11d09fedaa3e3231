/*
 * Mirrors a bill's rows and columns into the cells of its sheet and reads cell texts back. The
 * bill's records must already hold the change when RowAdded or ColumnInserted runs, since both
 * take indexes and counts from them and then bring the sheet level. Text is written through
 * SetCellText, which applies the bill's decoration. Row 0 is the title row and the bill's last row
 * the append row; WriteRow refreshes a whole row, WriteMarks column 1 only.
 */
#include "bomdata/CBillCells.h"

#include "bomdata/CBillDecoration.h"
#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CGridTextCell.h"
#include "platform/base/TextFormat.h"

#include <algorithm>
#include <cstdint>

namespace {

// CellText returns a reference, so its empty answer has to outlive the call.
const std::wstring kNoText;

bool IsTextCell(const CGridCell* cell) { return cell && cell->GetKind() == CGridCell::kindText; }

} // namespace

CGridSheet& CBillCells::Sheet() { return m_bill.Sheet(); }

const CGridSheet& CBillCells::Sheet() const { return m_bill.Sheet(); }

bool CBillCells::InSheet(int row, int column) const
{
    return row >= 0 && row < Sheet().GetRowCount() && column >= 0 && column < Sheet().GetColCount();
}

void CBillCells::LayOutNew()
{
    // The new sheet comes first, because SetCellText ignores places outside the sheet and the
    // cells below need two rows and three columns. Assigning it drops whatever the sheet held.
    Sheet() = CGridSheet::ForSystemFont(2, 3, 1, 2);
    const auto& columns = m_bill.Columns();
    SetCellText(0, 0, L"", 1);
    SetCellText(0, 1, columns[1].m_strTitle, 1);
    SetCellText(0, 2, columns[2].m_strTitle, 1);
    SetCellText(1, 0, L"*", 1);
    SetCellText(1, 1, m_bill.GetName() + L".1", columns[1].m_nAlign);
    SetCellText(1, 2, L"", 0);
}

void CBillCells::SetCellText(int row, int column, const std::wstring& text, int alignment)
{
    if (!InSheet(row, column))
        return;
    // Shown returns a string of its own before the cell is replaced, so the text may be a
    // reference into that very cell, as WriteRow passes it.
    Sheet().SetTextCell(row, column, CBillDecoration(m_bill).Shown(row, column, text), alignment);
}

const std::wstring& CBillCells::CellText(int row, int column) const
{
    if (!InSheet(row, column))
        return kNoText;
    const CGridCell* cell = Sheet().GetCell(row, column);
    return IsTextCell(cell) ? static_cast<const CGridTextCell*>(cell)->GetText() : kNoText;
}

void CBillCells::MakeTextCell(int row, int column)
{
    // A text cell already there is left alone with its text and look. After this call a place
    // inside the sheet holds a text cell, which the cast in CopyLook relies on.
    if (!InSheet(row, column) || IsTextCell(Sheet().GetCell(row, column)))
        return;
    SetCellText(row, column, L"", CBillDecoration(m_bill).AlignmentAt(row, column));
}

void CBillCells::SetPictureCell(int row, int column)
{
    if (row == Sheet().GetRowCount() - 1) {
        SetCellText(row, column, L"", m_bill.Columns()[static_cast<std::size_t>(column)].m_nAlign);
        return;
    }
    // The run hands out element pictures as opaque handles without pixels
    // a sheet could hold: the cell shows an empty picture.
    Sheet().SetCell(row, column, std::make_unique<CGridBitmapCell>(CGridBitmapDesc{}));
}

void CBillCells::InsertRowAfter(int row)
{
    if (!Sheet().InsertRowAfter(row))
        return;
    // Columns 0 and 1 are left to the caller; RowAdded fills them for its new append row.
    for (int column = 2; column < m_bill.GetColumnCount(); ++column)
        SetCellText(row + 1, column, L"", m_bill.Columns()[static_cast<std::size_t>(column)].m_nAlign);
}

void CBillCells::RowAdded(int index)
{
    // The sheet's append row becomes the new item row; a new append row
    // follows it.
    InsertRowAfter(Sheet().GetRowCount() - 1);
    // The bill counted the new row before the sheet did. With a title, one item and the append
    // row, an added item has index 2: the sheet grows from three rows to four, row 3 becomes the
    // append row with "*", and row 2 loses its "*" before WriteRow fills it.
    const int last = m_bill.RowCount() - 1;
    SetCellText(last, 0, L"*", 1);
    SetCellText(last, 1, m_bill.GetName() + L".?", m_bill.Columns()[1].m_nAlign);
    SetCellText(index, 0, L"", 0);
    WriteRow(index);
}

void CBillCells::RowErased(int row) { Sheet().DeleteRow(row); }

std::wstring CBillCells::ElementValue(const CBOMRow& line, int kind) const
{
    const std::wstring* value = m_bill.GetElementValue(line.m_strRef, kind);
    return value ? *value : std::wstring();
}

void CBillCells::WriteRow(int row)
{
    if (row < 0 || row >= m_bill.RowCount())
        return;
    using Kind = CBillOfMaterials::Kind;
    const CBOMRow& line = m_bill.Rows()[static_cast<std::size_t>(row)];
    const CBillDecoration decoration(m_bill);
    // Writes the cell's own text back: a text cell whose text the row
    // leaves as it is only takes the alignment.
    auto rewrite = [&](int c, int alignment) {
        // Changing only the alignment keeps the cell object, and with it a font or colour of its
        // own. A picture or missing cell reads as empty and becomes an empty text cell.
        const std::wstring& text = CellText(row, c);
        if (InSheet(row, c))
            if (CGridCell* cell = Sheet().GetCell(row, c); IsTextCell(cell) && !decoration.DecoratesText(row, c, text)) {
                cell->SetAlignment(alignment);
                return;
            }
        SetCellText(row, c, text, alignment);
    };
    for (int c = 0; c < m_bill.GetColumnCount(); ++c) {
        const CBOMColumn& column = m_bill.Columns()[static_cast<std::size_t>(c)];
        const int kind = column.m_nKind;
        // The order of the tests matters: the title row keeps its texts whatever the column's
        // kind, and element values go only to columns from 2 on in rows with a reference. What
        // falls through, such as a row without a reference, is written back from its own cells.
        if (row == 0) {
            rewrite(c, 1);
        } else if (kind == Kind::kindRef) {
            SetCellText(row, c, line.m_strRef, column.m_nAlign);
        } else if (kind == Kind::kindQuantity) {
            SetCellText(row, c, m_bill.QuantityText(line), column.m_nAlign);
        } else if (kind == Kind::kindPicture) {
            SetPictureCell(row, c);
        } else if (c >= 2 && !line.m_strRef.empty()) {
            // A dependent line shows no discount or coefficient, even where the run holds a value
            // for its reference.
            const bool blank = (kind == Kind::kindDiscount || kind == Kind::kindCoefficient ||
                                kind == Kind::kindGlobalDiscount || kind == Kind::kindGlobalCoefficient) &&
                               CBillOfMaterials::IsDependentLine(line.m_strRef);
            SetCellText(row, c, blank ? std::wstring() : ElementValue(line, kind), column.m_nAlign);
        } else {
            rewrite(c, column.m_nAlign);
        }
    }
}

void CBillCells::WriteAllRows()
{
    for (int row = 0; row < m_bill.RowCount(); ++row)
        WriteRow(row);
}

void CBillCells::WriteQuantityCells(int row)
{
    if (row < 1 || row >= m_bill.RowCount())
        return;
    const CBOMRow& line = m_bill.Rows()[static_cast<std::size_t>(row)];
    // The loop goes on after a match, so a second quantity column is updated too.
    for (int c = 0; c < m_bill.GetColumnCount(); ++c) {
        const CBOMColumn& column = m_bill.Columns()[static_cast<std::size_t>(c)];
        if (column.m_nKind == CBillOfMaterials::kindQuantity)
            SetCellText(row, c, m_bill.QuantityText(line), column.m_nAlign);
    }
}

void CBillCells::ColumnInserted(int c)
{
    // The bill has column c already; the sheet must gain it here before SetCellText can write to
    // it.
    Sheet().InsertColAfter(c - 1);
    const CBOMColumn& column = m_bill.Columns()[static_cast<std::size_t>(c)];
    const int kind = column.m_nKind;
    SetCellText(0, c, column.m_strTitle, 1);
    const int last = m_bill.RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        const CBOMRow& line = m_bill.Rows()[static_cast<std::size_t>(row)];
        if (kind == CBillOfMaterials::kindPicture) {
            SetPictureCell(row, c);
            continue;
        }
        std::wstring text;
        if (kind == CBillOfMaterials::kindRef) {
            text = line.m_strRef;
        } else if (row == last) {
            // The append row repeats what another column of the kind holds.
            for (int other = m_bill.GetColumnCount() - 1; other >= 2; --other)
                if (other != c && m_bill.Columns()[static_cast<std::size_t>(other)].m_nKind == kind) {
                    text = CellText(row, other);
                    break;
                }
        } else if (kind == CBillOfMaterials::kindQuantity) {
            text = qlm::FormatText(L"%d", line.m_nQuantity);
        } else {
            text = ElementValue(line, kind);
        }
        SetCellText(row, c, text, 0);
    }
}

void CBillCells::ColumnErased(int column) { Sheet().DeleteCol(column); }

bool CBillCells::HoldsPlainText(int row, int column, const std::wstring& text, int alignment) const
{
    const CGridCell* cell = Sheet().GetCell(row, column);
    return IsTextCell(cell) && cell->GetAlignment() == alignment &&
           static_cast<const CGridTextCell*>(cell)->GetText() == text;
}

void CBillCells::WriteMarks(const std::vector<std::wstring>& marks)
{
    const int align = m_bill.Columns()[1].m_nAlign;
    // A mark shows as it is written unless the mark column decorates its
    // texts or the name holds a group suffix: then every mark goes through
    // SetCellText.
    const std::wstring_view name(m_bill.GetName().c_str());
    const int markKind = m_bill.Columns()[1].m_nKind;
    const bool shownAsWritten = markKind != CBillOfMaterials::kindRef && markKind != CBillOfMaterials::kindDesignation &&
                                name.find(CBillOfMaterials::kGroupSuffix) == std::wstring_view::npos;
    // Entry 0 is not used, and a short list leaves the later rows alone: three marks fill rows 1
    // and 2 at most.
    for (int row = 1; row < m_bill.RowCount() && row < static_cast<int>(marks.size()); ++row) {
        const std::wstring& mark = marks[static_cast<std::size_t>(row)];
        // Most marks stay as they were: only a changed one is written.
        if (shownAsWritten && InSheet(row, 1) && HoldsPlainText(row, 1, mark, align))
            continue;
        SetCellText(row, 1, mark, align);
    }
}

void CBillCells::CopyColumnsFrom(const CBillOfMaterials& other)
{
    for (int i = 2; i < other.GetColumnCount(); ++i) {
        const CBOMColumn& source = other.Columns()[static_cast<std::size_t>(i)];
        if (source.m_nSheet < 0)
            continue;
        if (!m_bill.InsertColumn(m_bill.GetColumnCount() - 1, source.m_nKind, source.m_strTitle))
            continue;
        const int at = m_bill.GetColumnCount() - 1;
        // The copied record brings the other bill's number along, so it is set again to the
        // position here: in a bill of three columns the first one taken stands at 3, even if it
        // was 2 in the other bill.
        m_bill.Columns().back() = source;
        m_bill.Columns().back().m_nNumber = static_cast<std::uint16_t>(at);
        Sheet().SetColWidth(at, other.Sheet().GetColWidth(i));
    }
}

void CBillCells::CopyLook(const CBillOfMaterials& other)
{
    Sheet().SetFont(other.Sheet().GetFont());
    Sheet().SetTextColor(other.Sheet().GetTextColor());
    const int columns = std::min(m_bill.GetColumnCount(), other.GetColumnCount());
    for (int row = 0; row < std::min(m_bill.RowCount(), other.RowCount()); ++row) {
        Sheet().SetRowHeight(row, other.Sheet().GetRowHeight(row));
        m_bill.Rows()[static_cast<std::size_t>(row)].m_bAutoSize =
            other.Rows()[static_cast<std::size_t>(row)].m_bAutoSize;
        for (int c = 0; c < columns; ++c) {
            const CGridCell* source = other.Sheet().GetCell(row, c);
            if (!source)
                continue;
            // A missing cell is made before the kind test, so that a place filled in the other
            // bill is filled here even when no look is copied.
            if (!Sheet().GetCell(row, c))
                SetCellText(row, c, L"", CBillDecoration(m_bill).AlignmentAt(row, c));
            if (!IsTextCell(source))
                continue;
            const auto* text = static_cast<const CGridTextCell*>(source);
            LOGFONT font;
            const bool hasFont = text->GetLogFont(&font);
            // A source cell without its own colour or font changes nothing here: a picture cell
            // stays one, and a colour already set on this cell remains.
            if (!text->HasTextColor() && !hasFont)
                continue;
            MakeTextCell(row, c);
            auto* own = static_cast<CGridTextCell*>(Sheet().GetCell(row, c));
            if (text->HasTextColor())
                own->SetTextColor(text->GetTextColor());
            if (hasFont)
                own->SetFont(font);
        }
    }
}

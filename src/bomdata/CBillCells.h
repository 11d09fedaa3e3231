#pragma once
// Keeps a bill's sheet in step with its rows and columns: the title row,
// the item rows and the append row written as text cells (the references,
// quantities, item marks and the values of the run's elements, decorated as
// the bill shows them), picture columns as empty pictures, rows and columns
// inserted and deleted with the bill's. The bill calls it on each change,
// before it tells its view; measuring the texts and sizing rows and columns
// to them is the view's.

#include <string>
#include <vector>

class CBillOfMaterials;
class CGridSheet;
struct CBOMRow;

class CBillCells {
public:
    explicit CBillCells(CBillOfMaterials& bill) : m_bill(bill) {}

    // A new bill's sheet: the title row, the first append row and the first
    // three columns, in the system font's sizes.
    void LayOutNew();

    // Item row `row` was added before the append row.
    void RowAdded(int row);
    void RowErased(int row);
    // Every cell of the row written again from the row and the run.
    void WriteRow(int row);
    void WriteAllRows();
    // The quantity cells of an item row whose quantity alone changed.
    void WriteQuantityCells(int row);
    void ColumnInserted(int column);
    void ColumnErased(int column);
    // The marks of the bill (one for each row from 1), in column 1.
    void WriteMarks(const std::vector<std::wstring>& marks);
    // A new empty row after the index (a text cell with the column's
    // alignment in each column from 2 on).
    void InsertRowAfter(int row);

    // Stores the text as the place shows it (indentation, group suffix
    // cut); nothing outside the sheet.
    void SetCellText(int row, int column, const std::wstring& text, int alignment);
    // The picture of an element carrying the row's reference; a text cell
    // on the append row.
    void SetPictureCell(int row, int column);
    // A text cell at the place, made empty (with the place's alignment)
    // when the place holds another kind of cell or none.
    void MakeTextCell(int row, int column);
    // The text of a text cell; empty for any other place.
    const std::wstring& CellText(int row, int column) const;

    // Takes the other bill's columns from index 2 on with their widths
    // (columns the sheet export leaves out excepted).
    void CopyColumnsFrom(const CBillOfMaterials& other);
    // Takes the other bill's look: its font, text colour, row heights and
    // the cells' own fonts and colours.
    void CopyLook(const CBillOfMaterials& other);

private:
    CGridSheet& Sheet();
    const CGridSheet& Sheet() const;
    bool InSheet(int row, int column) const;
    // The value of a value kind for the row's reference, from the run.
    std::wstring ElementValue(const CBOMRow& line, int kind) const;
    // The place holds a text cell showing exactly the text, so aligned.
    bool HoldsPlainText(int row, int column, const std::wstring& text, int alignment) const;

    CBillOfMaterials& m_bill;
};

/*
 * Flattens bills into plain strings so that tests can compare them with ==. One function walks the
 * runs of a document and keeps item rows only, the other dumps the whole sheet of a single bill.
 */
#include "support/BillLines.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "runs/CRun.h"

namespace qlm::test {

std::vector<std::wstring> Bill(CPavinDoc& doc)
{
    std::vector<std::wstring> rows;
    for (int r = 0; r < doc.GetRunCount(); ++r) {
        CRun* run = doc.GetRun(r);
        if (!run)
            continue;
        const CBillOfMaterials& bill = run->GetBill();
        // Items occupy rows 1 to GetItemCount() inclusive; row 0 is left out here, though
        // GridCells includes it.
        for (int row = 1; row <= bill.GetItemCount(); ++row) {
            std::wstring line;
            for (int col = 0; col < bill.GetColumnCount(); ++col)
                line += std::to_wstring(bill.GetColumn(col)->m_nKind) + L":" + bill.Cells().CellText(row, col) + L"|";
            rows.push_back(line);
        }
    }
    return rows;
}

std::wstring GridCells(const CBillOfMaterials& bill)
{
    std::wstring cells;
    for (int row = 0; row < bill.Sheet().GetRowCount(); ++row) {
        for (int column = 0; column < bill.Sheet().GetColCount(); ++column)
            cells += bill.Cells().CellText(row, column) + L'|';
        cells += L'\n';
    }
    return cells;
}

} // namespace qlm::test

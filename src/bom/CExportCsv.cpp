// The bill of materials as a CSV file: one title line (the first bill's),
// then the item rows of every exported bill; ";" between fields, the
// reference split before its parameters into a field of its own, numbers
// with the user's decimal separator.

#include "bom/CExport.h"

#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CBomColumnKinds.h"
#include "bom/SheetValueLines.h"
#include "platform/base/TextUtil.h"
#include "platform/core/FrameworkText.h"

namespace {

constexpr UINT kParametersTitle = 31485;

// The kinds whose cells hold numbers: only they get the user's separator.
bool IsNumericKind(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row && row->csvNumber;
}

void AppendCsvLine(std::wstring& out, const CBillOfMaterials& bill, int row, const std::wstring& parametersTitle,
                   const std::wstring& decimal)
{
    std::wstring line;
    for (int c = 1; c < bill.GetColumnCount(); ++c) {
        const std::wstring cell = CleanCellText(bill.Cells().CellText(row, c), L';');
        if (c == 1) {
            line += CsvField(cell);
            continue;
        }
        const CBOMColumn* column = bill.GetColumn(c);
        if (!column || column->m_nCsv <= 0)
            continue;
        const bool reference = column->m_nKind == CBillOfMaterials::kindRef;
        CRefSplit split;
        split.m_strHead = cell;
        if (reference && row >= 1)
            split = SplitAtParameters(cell);
        std::wstring text = qlm::TrimRight(split.m_strHead);
        if (IsNumericKind(column->m_nKind))
            text = LocaliseDecimal(text, decimal);
        line += L";" + CsvField(text);
        if (reference)
            line += L";" + CsvField(row == 0 ? parametersTitle : qlm::Trim(split.m_strTail));
    }
    out += line + L"\r\n";
}

} // namespace

std::wstring CExport::WriteBomCsv(int allRuns)
{
    std::wstring out;
    const std::wstring parametersTitle = AfxLoadString(kParametersTitle);
    bool titleWritten = false;
    for (const CExportedGrid& exported : ExportedGrids(allRuns != 0)) {
        CBillOfMaterials& bill = *exported.m_pBill;
        bill.NumberItems(1);
        for (int row = 0; row < bill.GetItemCount(); ++row) {
            if (row == 0 && titleWritten)
                continue;
            AppendCsvLine(out, bill, row, parametersTitle, m_strDecimal);
            titleWritten = true;
        }
    }
    return out;
}

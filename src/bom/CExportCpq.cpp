// The CPQ file: per item row its quantity, its catalogue reference without
// parameters and "IND:" with the item mark, followed by the technical text
// of a made-to-measure part. UTF-8 without a byte-order mark, "," between
// fields.

#include "bom/CExport.h"

#include "bomdata/CBillOfMaterials.h"
#include "bom/SheetValueLines.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextUtil.h"
#include "ranges/RangeFamily.h"
#include "runs/CRun.h"

namespace {

// Writes one line of quantity, product and technical text for each item row of the exported bills.
// ExportCpq gets the path, has the totals computed and saves what WriteCpq returns; WriteCpq picks
// the grids and WriteCpqGrid appends their rows to the same text.
constexpr const wchar_t* kCpqTitle = L"Qty,Products,TechnicalText\r\n";

bool IsCpqRange(const CRun& run)
{
    const std::wstring* catalog = run.GetProp(L"Catalog");
    return catalog && ExportsOfCode(*catalog).cpq;
}

std::wstring CellText(const CBillOfMaterials& bill, int row, int kind)
{
    // A missing cell counts as empty, so the line keeps its three fields.
    return qlm::TrimRight(CleanCellText(bill.GetCellText(row, kind).value_or(L""), L','));
}

// Blanks as "_", commas as blanks, upper case.
std::wstring TechnicalText(std::wstring text)
{
    // Blanks must be replaced before commas; the other way round, the blanks made from commas
    // would become "_" too. "1200, 90a" ends as "1200 _90A".
    text = qlm::Trim(text);
    for (wchar_t& c : text)
        if (c == L' ')
            c = L'_';
    for (wchar_t& c : text)
        if (c == L',')
            c = L' ';
    return qlm::ToUpper(text);
}

} // namespace

void CExport::ExportCpq(int allRuns)
{
    if (!m_pDoc)
        return;
    const std::wstring path = AskSavePath(ProposedName(allRuns != 0) + L".CPQ.csv", L"CSV", kCsvFilter);
    if (path.empty())
        return;
    ComputeTotalsFirst();
    Save(path, WriteCpq(allRuns), true);
}

std::wstring CExport::WriteCpq(int allRuns)
{
    std::wstring out = kCpqTitle;
    // The range test applies only when all runs are exported; a single current run is written
    // whatever its catalogue.
    for (const CExportedGrid& exported : ExportedGrids(allRuns != 0))
        if (!allRuns || IsCpqRange(*exported.m_pRun) || exported.m_bTotal)
            WriteCpqGrid(out, exported);
    return out;
}

void CExport::WriteCpqGrid(std::wstring& out, const CExportedGrid& exported) const
{
    CBillOfMaterials& bill = *exported.m_pBill;
    bill.NumberItems(1);
    // Row 0 holds the column titles, which kCpqTitle replaces here.
    for (int row = 1; row < bill.GetItemCount(); ++row) {
        const std::wstring reference = bill.GetCellText(row, CBillOfMaterials::kindBareRef).value_or(L"");
        const CRefSplit split = SplitAtParameters(reference);
        const std::wstring product = qlm::TrimRight(CleanCellText(split.m_strHead, L','));
        // The lookup gets the whole reference, parameters included. Its text wins; the tail cut
        // from the reference is used only when it is empty.
        std::wstring technical = exported.m_pRun->GetMadeToMeasureParams(reference);
        if (technical.empty() && split.m_bSplit)
            technical = split.m_strTail;
        // Mark "7" with technical text "1200,90" gives "IND:7 / 1200 90"; without technical text
        // it is just "IND:7".
        std::wstring third = L"IND:" + CellText(bill, row, CBillOfMaterials::kindMark);
        if (!technical.empty())
            third += L" / " + TechnicalText(technical);
        out += PlainField(CellText(bill, row, CBillOfMaterials::kindQuantity)) + L"," + PlainField(product) + L"," +
               PlainField(third) + L"\r\n";
    }
}

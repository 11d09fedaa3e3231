// The values file of the spreadsheet helper: the document block (project
// and customer values, totals, flags), the sheet count, and per exported
// grid its sheet block (name, title, totals, remarks, figures) before the
// table.

#include "bom/CExport.h"

#include "services/CDimUnitEntry.h"
#include "bomdata/CBillOfMaterials.h"
#include "bom/ExportTexts.h"
#include "bom/SheetValueLines.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/core/FrameworkText.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"

namespace {

// String resource that takes the place of a run's name when the grid is the total; the sheet name
// and its Line value both load it and so agree.
constexpr UINT kSheetProjectName = 30043;
constexpr int kTotalsWithDetails = CBomViewLink::kTotalsWithDetails;

std::wstring SheetProp(const CPavinDoc& doc, std::wstring_view name)
{
    const std::wstring* value = doc.GetDocProp(name);
    return value ? *value : std::wstring();
}

// A null run and a missing property both read as an empty string, so callers can't tell the two
// apart.
std::wstring SheetRunProp(const CRun* run, std::wstring_view name)
{
    const std::wstring* value = run ? run->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

std::wstring Setting(const wchar_t* section, const wchar_t* key)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetSetting(section, key, L"") : std::wstring();
}

// The label of the document's unit system in the catalogue's unit list.
std::wstring UnitLabel(const CPavinDoc& doc)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return {};
    for (const CDimUnitEntry& entry : app->GetUnitEntries())
        if (qlm::ParseIntOrZero(entry.m_strIdd) == doc.GetUnitSystemId())
            return entry.m_strLabel;
    return {};
}

// The view of the first run speaks for the whole document. A document without runs, or a first run
// without a view, counts as state 0.
int TotalsState(const CPavinDoc& doc)
{
    if (doc.GetRunCount() == 0)
        return 0;
    const CBomViewLink* view = doc.GetRun(0)->GetBomView();
    return view ? view->GetTotalsState() : 0;
}

std::wstring Money(double value)
{
    return qlm::FormatText(L"%.2f", value);
}

} // namespace

std::wstring CExport::WriteBomSheet(int allRuns)
{
    std::wstring out;
    if (!m_pDoc)
        return out;
    // The grids are gathered once, so the document block and the sheet blocks work from the same
    // list.
    const std::vector<CExportedGrid> grids = ExportedGrids(allRuns != 0);
    WriteDocumentBlock(out, allRuns != 0, grids);
    for (const CExportedGrid& exported : grids) {
        // Items are numbered from 1 before WriteTable reads the cell texts.
        exported.m_pBill->NumberItems(1);
        WriteSheetBlock(out, exported);
        WriteTable(out, exported);
    }
    return out;
}

// Writes the named values in a fixed order, then the document's pictures, the separator line and
// the sheet count. The sheet blocks must follow directly after.
void CExport::WriteDocumentBlock(std::wstring& out, bool allRuns, const std::vector<CExportedGrid>& grids) const
{
    const CPavinDoc& doc = *m_pDoc;
    struct Named {
        const wchar_t* name;
        std::wstring value;
    };
    // Left are the names written to the file, right the sources they are read from. A missing
    // property or setting still gets its entry, with an empty value.
    const Named head[] = {
        {L"FolderNo", SheetProp(doc, L"NumAff")},       {L"FollowedBy", SheetProp(doc, L"Creator")},
        {L"UserName", Setting(L"User", L"Name")},  {L"UserDept", Setting(L"User", L"Dept")},
        {L"UserPhone", Setting(L"User", L"Phone")}, {L"UserFax", Setting(L"User", L"Fax")},
        {L"UserMail", Setting(L"User", L"Email")}, {L"CreationDate", SheetProp(doc, L"CreationDate")},
        {L"Title", SheetProp(doc, L"Name")},
    };
    for (const Named& entry : head)
        WriteNamedValue(out, entry.name, entry.value, L'@');
    const std::vector<std::wstring> comment = CommentLines(SheetProp(doc, L"Comment"), 3);
    // Names count from 1, so element 0 goes out as Comment1.
    for (std::size_t i = 0; i < comment.size(); ++i)
        WriteNamedValue(out, qlm::FormatText(L"Comment%d", static_cast<int>(i + 1)), comment[i], L'@');
    const Named customer[] = {
        {L"Modification", SheetProp(doc, L"ModificationDate")},
        {L"Unit", UnitLabel(doc)},
        {L"Name", SheetProp(doc, L"Client")},
        {L"Company", SheetProp(doc, L"Societe")},
        {L"Address", SheetProp(doc, L"Adresse")},
        {L"ZipCode", SheetProp(doc, L"CodePostal")},
        {L"City", SheetProp(doc, L"Ville")},
        {L"Phone", SheetProp(doc, L"Telephone")},
        {L"Fax", SheetProp(doc, L"Fax")},
        {L"QuoteIssueDate", SheetProp(doc, L"DevisDate")},
        {L"OrderDate", SheetProp(doc, L"Commande")},
        {L"Delivery", SheetProp(doc, L"Delai")},
        {L"DeliveryDate", SheetProp(doc, L"Livraison")},
        {L"PriceList", SheetProp(doc, L"BaseDate")},
        {L"PriceListMoney", SheetProp(doc, L"BaseMoney")},
        {L"ProductLine", L""},
    };
    for (const Named& entry : customer)
        WriteNamedValue(out, entry.name, entry.value, L'@');

    // The totals: the project's line, the current run's, or while the
    // totals hold details the sum over the runs.
    const bool total = !allRuns && !grids.empty() && grids.front().m_bTotal;
    const int state = TotalsState(doc);
    std::wstring price;
    std::wstring weight;
    if (allRuns && state == kTotalsWithDetails) {
        double sale = 0.0;
        double mass = 0.0;
        for (int i = 1; i <= doc.GetRunCount(); ++i)
            if (const CPriceLine* line = doc.GetPriceLine(i)) {
                sale += line->m_dSaleCoef;
                mass += line->m_dWeight;
            }
        price = Money(sale);
        // A summed weight of zero is written as "0", while a zero read from a single price line
        // below comes out as "0.00".
        weight = mass == 0.0 ? std::wstring(L"0") : Money(mass);
    } else {
        const int index = !allRuns && !total && !grids.empty() ? grids.front().m_nRunIndex + 1 : 0;
        if (const CPriceLine* line = doc.GetPriceLine(index)) {
            price = Money(line->m_dSaleCoef);
            weight = Money(line->m_dWeight);
        }
    }
    const std::wstring coefficient = qlm::FormatText(L"%.3f", static_cast<double>(doc.GetGlobalCoef()));
    const CDesignApp* app = CDesignApp::Get();
    // Needs all of these at once: a total grid in a single export, the application's packaging
    // setting, and totals that hold details.
    const bool packaging = total && app && app->GetPackaging() && state == kTotalsWithDetails;
    WriteNamedValue(out, L"TotalPrice", price, L'N');
    // The one global coefficient is written under two names, here and as SellingRate.
    WriteNamedValue(out, L"Discount", coefficient, L'N');
    WriteNamedValue(out, L"SellingRate", coefficient, L'N');
    WriteNamedValue(out, L"TotalLabourTime", L"0", L'N');
    WriteNamedValue(out, L"Compil", total ? L"#TRUE#" : L"#FALSE#", L'B');
    WriteNamedValue(out, L"Packaging", packaging ? L"#TRUE#" : L"#FALSE#", L'B');
    WriteNamedValue(out, L"TotalWeight", weight, L'N');
    // The pictures exported beside the document that show no run.
    m_pDoc->ListPictureFiles(0, -1);
    // Picture index 0 stands for the document itself; a run passes its own index plus one.
    WritePictures(out, 0, L'@');
    out += L"-,-,-\r\n";
    // With allRuns the sheet count comes from the document's runs and not from the grid list;
    // otherwise it is 1.
    out += qlm::FormatText(L"%d", allRuns ? doc.GetRunCount() : 1) + L"\r\n";
}

std::wstring CExport::SheetTitle(const CExportedGrid& exported) const
{
    if (exported.m_bTotal)
        return AfxLoadString(kSheetProjectName);
    const CRun* run = exported.m_pRun;
    const std::wstring catalog = SheetRunProp(run, L"Catalog");
    std::wstring title = SheetRunProp(run, L"Name") + L" - " + qlm::ToUpper(catalog) + L" " +
                         SheetRating(catalog, SheetRunProp(run, L"Calibre")) + L" A";
    const std::wstring neutral = SheetRunProp(run, L"Neutral");
    // The first entry whose key equals the run's Neutral adds its label, as in " - label". Without
    // tables or a match the title ends at the rating.
    if (const CRangeTables* tables = run->GetRangeTables())
        for (const auto& [key, label] : tables->m_arrNeutrals)
            if (key == neutral) {
                title += L" - " + label;
                break;
            }
    return title;
}

// Writes the quoted name on a line of its own, then the named values and pictures, and closes with
// "-,-". The run must be set even for a total grid, because its statistics are read in either
// case.
void CExport::WriteSheetBlock(std::wstring& out, const CExportedGrid& exported) const
{
    const CPavinDoc& doc = *m_pDoc;
    CRun* run = exported.m_pRun;
    const std::wstring name = exported.m_bTotal ? AfxLoadString(kSheetProjectName) : SheetRunProp(run, L"Name");
    out += QuotedValue(name) + L"\r\n";
    WriteNamedValue(out, L"Line", SheetTitle(exported), L'L');
    const CPriceLine* line = doc.GetPriceLine(exported.m_bTotal ? 0 : exported.m_nRunIndex + 1);
    WriteNamedValue(out, L"LineTotal", line ? Money(line->m_dSaleCoef) : std::wstring(), L'l');
    const std::vector<std::wstring> remarks = CommentLines(SheetRunProp(run, L"Comment"), 4);
    // Remark repeats the first line that also goes out as Remark1. front() relies on CommentLines
    // returning at least one line, even for an empty comment.
    WriteNamedValue(out, L"Remark", remarks.front(), L'L');
    for (std::size_t i = 0; i < remarks.size(); ++i)
        WriteNamedValue(out, qlm::FormatText(L"Remark%d", static_cast<int>(i + 1)), remarks[i], L'L');
    // The value is a sum of 1, 2 and 4. 1 is always there, 2 joins for a run in state 0 with a
    // positive price, 4 when total and sale are equal. With both conditions met the result is 3 +
    // 4 = 7; without a price line it stays 1.
    int flags = 1;
    if (line) {
        if (run->m_nState == 0 && line->m_dSaleCoef > 0.0)
            flags = 3;
        // The doubles are compared exactly, so even a tiny rounding difference leaves the 4 out.
        if (line->m_dTotal == line->m_dSale)
            flags += 4;
    }
    WriteNamedValue(out, L"flgs", qlm::FormatText(L"%d", flags), L'l');
    CRunStatistics figures;
    run->GetStatistics(figures, false);
    WriteNamedValue(out, L"Rising", figures.m_bWideVariant ? L"#TRUE#" : L"#FALSE#", L'l');
    // The length is divided by 1000, with decimals only when needed: 12000 gives "12", 12500 gives
    // "12.500".
    const int length = figures.m_nLength;
    WriteNamedValue(out, L"Length",
                    length % 1000 == 0 ? qlm::FormatText(L"%d", length / 1000)
                                       : qlm::FormatText(L"%.3f", length * 0.001),
                    L'l');
    WriteNamedValue(out, L"Elbow", qlm::FormatText(L"%d", figures.m_nBends), L'l');
    WriteNamedValue(out, L"Tapoff", qlm::FormatText(L"%d", figures.m_nTapOffs), L'l');
    // A zero weight is left empty here, unlike TotalWeight in the document block.
    WriteNamedValue(out, L"LineWeight", line && line->m_dWeight != 0.0 ? Money(line->m_dWeight) : std::wstring(),
                    L'l');
    WriteNamedValue(out, L"Support", qlm::FormatText(L"%d", qlm::ParseIntOrZero(SheetRunProp(run, L"SUPP"))), L'l');
    WritePictures(out, exported.m_bTotal ? 0 : exported.m_nRunIndex + 1, L'L');
    out += L"-,-\r\n";
}

// Writes IMG1, IMG2 and so on up to kMaxPictures, stopping at the first number without a path. A
// picture after a gap is therefore not written.
void CExport::WritePictures(std::wstring& out, int runIndex, wchar_t type) const
{
    for (int n = 1; n <= kMaxPictures; ++n) {
        const std::wstring path = m_pDoc->ListPictureFiles(n, runIndex);
        if (path.empty())
            break;
        WriteNamedValue(out, qlm::FormatText(L"IMG%d", n), path, type);
    }
}

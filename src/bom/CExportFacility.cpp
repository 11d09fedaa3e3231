// The facility-management export: the customer, the building, its
// electrical equipment, one busway line per calculated JT, JR or JS run and
// the line's components and junctions, as rows of a values file that the
// spreadsheet helper turns into the workbook the user named.

#include "bom/CExport.h"

#include "app/CSheetPrinter.h"
#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "services/CDbfField.h"
#include "bomdata/CBillOfMaterials.h"
#include "bom/CVxParamDlg.h"
#include "bom/ExportTexts.h"
#include "bom/SheetValueLines.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CWinApp.h"
#include "ranges/CRangeExportTraits.h"
#include "ranges/CRunJR.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <memory>

namespace {

// Builds a tree of rows, from customer and building down to busway lines with their junctions and
// components, and hands it to the spreadsheet helper. ExportFacility opens the sheet with mode 1,
// WriteFacilityRows adds rows with mode 0, and mode -1 saves the values file and starts the
// helper. The rows wait in s_sheet between these calls, so the order matters. One row array is
// passed down and reused: a field keeps its value until it is overwritten, which is how lower rows
// inherit customer, building and line.
constexpr int kNameColumn = 5;

// The values file of the export being written; it lives between the start
// (mode 1) and the end (mode -1) of WriteFacilitySheet.
struct CFacilitySheet {
    // True only from the choice of a workbook until mode -1; ExportFacility reads it to learn
    // whether the save dialog was cancelled.
    bool m_bOpen = false;
    std::wstring m_strRows;
    std::wstring m_strOutput;
    // Goes into the header. It starts at 2, and two quoted lines stand between the header's "@"
    // line and the rows; three rows make it 5.
    int m_nCount = 0;
};
// Shared by every CExport object, so only one facility export can be under way at a time.
CFacilitySheet s_sheet;

// The field is repeated unquoted; a caller that needs quotes puts them into the text, as with "@".
std::wstring Joined16(const wchar_t* field)
{
    std::wstring line;
    for (int i = 0; i < CExport::kFacilityColumns; ++i)
        line += (i ? L"," : L"") + std::wstring(field);
    return line + L"\r\n";
}

std::wstring QuotedLine(const std::vector<std::wstring>& fields)
{
    std::wstring line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? L"," : L"") + QuotedValue(fields[i]);
    return line + L"\r\n";
}

std::wstring HeaderLines(int count)
{
    std::wstring text = L"-,-,-\r\n1\r\n\"Export VX\"\r\n-,-\r\n";
    // A count of 5 gives "000005,16". The count is final only after the last row, so the header is
    // built at the end.
    text += qlm::FormatText(L"%06d,16", count) + L"\r\n";
    text += Joined16(L"c14");
    text += QuotedLine({L"Customer name", L"Building name", L"Line name", L"Reference", L"", L"Designation",
                        L"Site of electrical equipment", L"Type", L"Model", L"Address", L"", L"", L"", L"", L"",
                        L""});
    text += Joined16(L"l");
    text += Joined16(L"\"@\"");
    std::vector<std::wstring> fixed(CExport::kFacilityColumns);
    fixed[0] = L"Arborescence";
    text += QuotedLine(fixed);
    text += QuotedLine({L"Level-1", L"Level-2", L"Level-3", L"Level-4", L"Level-5 (Assets)", L"Name", L"Family",
                        L"Type", L"Model", L"Location (free)", L"gps", L"brand", L"reference", L"serial_number",
                        L"commissioning_date", L"apply_template"});
    return text;
}

std::wstring DataDir()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetDataDir() : std::wstring();
}

// The facility template: in the data folder's templates, else beside the
// program.
std::wstring FacilityTemplate()
{
    const std::wstring name = L"VX_model.xlsx";
    std::vector<std::wstring> folders{DataDir() + L"MODELS/", DataDir()};
    if (const CWinApp* app = AfxGetApp(); app && !app->GetProgramPath().empty()) {
        folders.push_back(qlm::FolderPart(app->GetProgramPath()) + L"MODELS/");
        folders.push_back(qlm::FolderPart(app->GetProgramPath()));
    }
    for (const std::wstring& folder : folders)
        if (qlm::FileExists(folder + name))
            return folder + name;
    // When no folder has the template, the first candidate's path is returned, so the caller gets
    // a full name in any case.
    return folders.front() + name;
}

} // namespace

// The designations of the article table ("DESIGN_2" by "TAG_REF"); every
// designation is empty when the table cannot be opened.
class CExport::CDesignations {
public:
    CDesignations()
    {
        CDesignApp* app = CDesignApp::Get();
        m_pContext = app ? app->GetDbfContext() : nullptr;
        // A null m_pTable is the one sign that there are no designations; Of() tests nothing else
        // about the opening.
        if (!m_pContext)
            return;
        const std::wstring folder = app->GetArticleDir();
        m_pTable = OpenTableChecked(*m_pContext, qlm::JoinPath(folder, L"ARTICLE.DBU"));
        if (!m_pTable)
            return;
        m_pTable->OpenIndex(qlm::JoinPath(folder, L"ARTICLE.CDX"));
        m_pTable->TagSelect(m_pTable->Tag("TAG_REF"));
        m_pReference = std::make_unique<CDbfField>(m_pTable, "REFERENCE");
        m_pDesignation = std::make_unique<CDbfField>(m_pTable, "DESIGN_2");
        // Errors from the index, the tag or the fields show up here together. The code is set back
        // to 0 because the context belongs to the application and is used beyond this object.
        if (m_pContext->ErrorCode() < 0) {
            m_pContext->SetErrorCode(0);
            Close();
        }
    }
    ~CDesignations() { Close(); }
    // The destructor closes the table, so a copy would close it a second time.
    CDesignations(const CDesignations&) = delete;
    CDesignations& operator=(const CDesignations&) = delete;

    std::wstring Of(const std::wstring& reference)
    {
        if (!m_pTable || reference.empty())
            return {};
        const char* key = WideToAnsi(reference.c_str());
        if (!key || !*key || m_pTable->Seek(key) != qlm::dbf::kSuccess)
            return {};
        // A successful seek is not enough: the record's reference must equal the whole one asked
        // for, otherwise the designation stays empty.
        if (reference != FieldText(*m_pReference))
            return {};
        return FieldText(*m_pDesignation);
    }

private:
    void Close()
    {
        // The fields are bound to the table, so they go before it is closed. Clearing the pointer
        // afterwards makes a second Close harmless.
        m_pReference.reset();
        m_pDesignation.reset();
        if (m_pTable && m_pContext)
            m_pContext->Close(m_pTable);
        m_pTable = nullptr;
    }

    qlm::CDbfContext* m_pContext = nullptr;
    qlm::CDbfTable* m_pTable = nullptr;
    std::unique_ptr<CDbfField> m_pReference;
    std::unique_ptr<CDbfField> m_pDesignation;
};

namespace {

std::wstring DocProp(const CPavinDoc& doc, std::wstring_view name)
{
    const std::wstring* value = doc.GetDocProp(name);
    return value ? *value : std::wstring();
}

std::wstring FacilityRunProp(const CRun& run, std::wstring_view name)
{
    const std::wstring* value = run.GetProp(name);
    return value ? *value : std::wstring();
}

std::wstring BeforeFirstBlank(const std::wstring& text)
{
    // Without a blank, find returns npos and the whole text is kept.
    return text.substr(0, text.find(L' '));
}

// The reference of an element as the export counts it: without its group
// suffix, trimmed.
std::wstring CountedReference(const CDev& element)
{
    std::wstring reference = element.m_strRef;
    if (const std::size_t group = reference.find(CBillOfMaterials::kGroupSuffix); group != std::wstring::npos)
        reference.erase(group);
    return qlm::Trim(reference);
}

// The first placed joint from the element forward along the run (the
// element itself first); null when there is none.
CDev* NextPlacedJoint(CDev& element, std::size_t limit)
{
    CDev* at = &element;
    // The step limit ends the walk even if the chain leads back into itself; the caller passes the
    // run's element count.
    for (std::size_t step = 0; at && step <= limit; ++step, at = at->GetChildInLine())
        if (at->m_nType == CDev::typeJoint && at->IsPlaced())
            return at;
    return nullptr;
}

} // namespace

void CExport::ExportFacility(int flags)
{
    if (!m_pDoc || !HelperCanStart(false))
        return;
    CVxParamDlg dialog;
    dialog.m_pDoc = m_pDoc;
    if (dialog.DoModal() != IDOK)
        return;
    CFacilityRow row;
    // Modes 1 and -1 do not read the row, so an empty one serves for both.
    WriteFacilitySheet(row, 1);
    if (!s_sheet.m_bOpen)
        return;
    WriteFacilityRows(flags);
    WriteFacilitySheet(row, -1);
}

void CExport::WriteFacilityRows(int flags)
{
    if (!m_pDoc)
        return;
    const CPavinDoc& doc = *m_pDoc;
    CDesignations designations;
    CFacilityRow row;
    const std::wstring customer = DocProp(doc, L"VX_CustomerName");
    // The customer is both the first level of the tree and the name shown for this row; the
    // building and line rows follow the same pattern.
    row[0] = customer;
    row[kNameColumn] = customer;
    row[6] = L"Building";
    row[7] = DocProp(doc, L"VX_BuildingType");
    WriteFacilitySheet(row, 0);

    const std::wstring building = DocProp(doc, L"VX_BuildingName");
    row[1] = building;
    row[kNameColumn] = building;
    row[6] = L"Electrical Equipment";
    row[7] = L"Busway";
    row[8] = L"Strevon";
    row[9] = DocProp(doc, L"VX_BuildingAddress") + L", " + DocProp(doc, L"VX_BuildingZipCode") + L" " +
             DocProp(doc, L"VX_BuildingCity");
    if (const std::wstring country = DocProp(doc, L"VX_BuildingCountry"); !country.empty())
        row[9] += L", " + country;
    WriteFacilitySheet(row, 0);

    // The position marks live only during the export: the document stays as
    // modified as it was.
    const bool modified = m_pDoc->IsModified();
    for (int i = 0; i < doc.GetRunCount(); ++i)
        if (CRun* run = doc.GetRun(i); run && run->m_nState == 2)
            WriteFacilityRun(*run, flags, row, designations);
    // Marking and clearing both go through SetProp, so the flag is put back only after the last
    // run.
    m_pDoc->SetModifiedFlag(modified);
}

void CExport::WriteFacilityRun(CRun& run, int flags, CFacilityRow& row, CDesignations& designations)
{
    const std::wstring catalog = FacilityRunProp(run, L"Catalog");
    const std::wstring c2 = catalog.substr(0, 2);
    if (!ExportsOfCode(catalog).facility)
        return;
    const CRangeExportTraits traits = ExportTraitsOf(catalog);
    const std::wstring runReference = BeforeFirstBlank(run.GetPartReference(10));
    // A run without this reference gets no rows at all, not even its line.
    if (runReference.empty())
        return;
    const std::wstring runDesignation = designations.Of(runReference);

    const std::wstring line = L"Busway " + qlm::Trim(FacilityRunProp(run, L"Name")) + L" - " + catalog +
                              FacilityRating(catalog, FacilityRunProp(run, L"Calibre")) + L" - " +
                              ConductorText(qlm::Trim(FacilityRunProp(run, L"Neutral")), catalog);
    row[2] = line;
    // The shared row still holds the level, brand, reference and template fields of the previous
    // run's last row; the line row must not show them.
    row[3].clear();
    row[kNameColumn] = line;
    row[6] = L"Electrical Equipment";
    row[7] = L"Busway Line";
    row[8] = L"Strevon " + c2;
    row[11].clear();
    row[12].clear();
    row[15].clear();
    WriteFacilitySheet(row, 0);
    // Set only after the line's own row is written, so the brand appears on junctions and
    // components but not on the line.
    row[11] = L"Korvath";

    const CBillOfMaterials& bill = run.GetBill();
    const std::size_t limit = run.GetElements().size();
    // position numbers the counted elements, counter the rows written below the line, and previous
    // is the position the path comes from. While previous is 0 no junction is written, so the
    // first element has none before it.
    int position = 0;
    int counter = 0;
    int previous = 0;
    // The run itself keeps the place of this walk, so starting another path walk on it inside the
    // loop would upset this one.
    for (CDev* element = run.NextPathElement(true, false); element; element = run.NextPathElement(false, false)) {
        std::wstring reference = CountedReference(*element);
        // The length test comes first, so that reading the third letter stays within the text.
        if (reference.size() < 5 || !reference.starts_with(c2) || (reference[2] != L'A' && reference[2] != L'C'))
            continue;
        // An element with a mark has been counted before: the path has come back to a branch. It
        // gets no second row, but the next junction starts from it. If the branch is 3 and its
        // first arm ends at 5, the next element is 6 and its junction reads "3-6".
        if (const std::wstring* mark = element->GetProp(L"VX_POS"); mark && qlm::ParseIntOrZero(*mark) > 0) {
            previous = qlm::ParseIntOrZero(*mark);
            continue;
        }
        ++position;
        // Only branches are marked, as the path can go on from them more than once.
        if (element->m_nType == CDev::typeBranch2 || element->m_nType == CDev::typeBranch3)
            element->SetProp(L"VX_POS", qlm::FormatText(L"%d", position));
        // The junction row precedes the component it leads to, so it takes the lower counter.
        if ((flags & 2) && previous != 0) {
            // The run's own junction reference is the default; a special part for the next placed
            // joint replaces it, together with its designation.
            std::wstring junction = runReference;
            std::wstring designation = runDesignation;
            if (CDev* joint = NextPlacedJoint(*element, limit)) {
                std::wstring part;
                if (traits.facilityJunction == JunctionPart::kJointAccessory && (CRunJR::GetJointKind(joint) & 2))
                    part = BeforeFirstBlank(run.GetPartReference(12));
                else if (traits.facilityJunction == JunctionPart::kFeedJoint &&
                         run.ElementOption(L"ETFT", *joint, -1) > 0)
                    part = run.GetPartReference(11);
                if (!part.empty()) {
                    junction = part;
                    designation = designations.Of(part);
                }
            }
            ++counter;
            // Counter 7 between positions 3 and 6 gives "007 / JCT: 3-6 : " and the reference.
            row[3] = qlm::FormatText(L"%03d / JCT: %d-%d : ", counter, previous, position) + junction;
            row[kNameColumn] = designation;
            row[7] = L"Busway Junction";
            row[8] = L"Strevon " + ReferenceStem(junction);
            row[12] = junction;
            row[15] = L"Yes";
            WriteFacilitySheet(row, 0);
        }
        if (flags & 1) {
            ++counter;
            const CRefSplit split = SplitAtParameters(reference);
            const std::wstring parameters = split.m_bSplit ? qlm::ToUpper(split.m_strTail) : std::wstring();
            const std::wstring cut = split.m_bSplit ? qlm::Trim(split.m_strHead) : reference;
            // The bill is searched with the element's full reference, group suffix included, not
            // with the shortened one. Without a matching row the mark stays empty.
            const int gridRow = bill.FindRow(element->m_strRef);
            const std::wstring mark = gridRow >= 0 ? bill.GetCellText(gridRow, CBillOfMaterials::kindMark).value_or(L"")
                                                   : std::wstring();
            // The part is characters 14 to 19 of a joined reference; the length test makes sure
            // all six are there.
            const bool joined = CRun::IsJoinedReference(cut) != 0 && cut.size() >= 19;
            const std::wstring part = joined ? cut.substr(13, 6) : cut;
            row[3] = qlm::FormatText(L"%03d / POS: %d / IND: ", counter, position) + mark + L" / " + cut + L" /" +
                     parameters;
            row[kNameColumn] = designations.Of(joined ? part : BeforeFirstBlank(cut));
            row[7] = L"Busway Component";
            row[8] = L"Strevon " + ReferenceStem(cut);
            row[12] = part;
            row[15] = L"Yes";
            WriteFacilitySheet(row, 0);
        }
        // Positions advance even when the flags leave out a kind of row, so an element has the
        // same number in each kind of export.
        previous = position;
    }
    // The marks are emptied, not removed. An empty mark reads as 0 above, so the next export
    // counts the element afresh.
    for (const auto& element : run.GetElements())
        if (element->GetProp(L"VX_POS"))
            element->SetProp(L"VX_POS", L"");
}

void CExport::WriteFacilitySheet(const CFacilityRow& row, int mode)
{
    if (mode == 1) {
        // Drops the rows of an earlier export; after a cancelled dialog the sheet simply stays
        // closed.
        s_sheet = CFacilitySheet();
        std::wstring name = m_pDoc ? m_pDoc->GetTitle() : std::wstring();
        const std::size_t dot = name.rfind(L'.');
        const std::size_t slash = name.find_last_of(L"/\\");
        // Only a dot after the last separator starts an extension: "Plant.run" proposes "Plant -
        // VX.xlsx", while "a.b/Plant" keeps its dot.
        if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
            name.erase(dot);
        const std::wstring output = AskSavePath(name + L" - VX.xlsx", L"xlsx", kWorkbookFilter);
        if (output.empty())
            return;
        s_sheet.m_bOpen = true;
        s_sheet.m_strOutput = output;
        s_sheet.m_nCount = 2;
        return;
    }
    if (!s_sheet.m_bOpen)
        return;
    if (mode == 0) {
        // Rows are only gathered in memory here; the values file is first touched by mode -1.
        s_sheet.m_strRows += QuotedLine(std::vector<std::wstring>(row.begin(), row.end()));
        ++s_sheet.m_nCount;
        return;
    }
    // Closed before anything can fail, so each return below leaves the sheet ready for a new
    // start.
    s_sheet.m_bOpen = false;
    if (!HelperCanStart(false))
        return;
    const std::wstring values = DataDir() + kValuesFileName;
    // The helper starts only after the values file is saved; Save reports a failure itself.
    if (!Save(values, HeaderLines(s_sheet.m_nCount) + s_sheet.m_strRows + Joined16(L"#FALSE#"), false))
        return;
    RunSheetPrinter(nullptr, FacilityTemplate(), values, kMacroName, L"", 12, s_sheet.m_strOutput);
}

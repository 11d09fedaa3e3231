/*
 * Binds the menu command ids of the bill-of-materials exports to work on the current document. The
 * constructor registers one handler per id through MapExport, which looks the document up when the
 * command fires and hands it on. Most handlers go straight to a short-lived CExport. The four
 * workbook commands first pass through PrepareSheet, which writes the values file and asks for a
 * template, and then start the sheet helper with both paths.
 */
#include "bom/CBomExportCommands.h"

#include "app/CSheetPrinter.h"
#include "bom/CExport.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/ViewExportNames.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"

#include <iterator>

namespace {

struct FacilityCommand {
    UINT id;
    int flags;
};

constexpr UINT kCsvAllRuns = 32882;
constexpr UINT kCsvCurrentRun = 32881;
constexpr UINT kPrintSheetAllRuns = 32974;
constexpr UINT kPrintSheetCurrentRun = 32973;
constexpr UINT kSaveSheetAllRuns = 32976;
constexpr UINT kSaveSheetCurrentRun = 32975;
// These three commands differ only in the flags passed to ExportFacility, so they are registered
// in a loop.
constexpr FacilityCommand kFacilityExports[] = {{33067, 3}, {33068, 2}, {33069, 1}};
constexpr UINT kCpqAllRuns = 33072;
constexpr UINT kCpqCurrentRun = 33073;
constexpr UINT kCadExchange = 32985;
constexpr UINT kBimExchange = 33065;
constexpr UINT kSheetTemplateName = 801;
constexpr UINT kSheetTemplateTitle = 61998;

// Empty when there is no application object, which makes the paths built from it relative. Callers
// append names directly, so the directory has to end with its separator.
std::wstring HelperDataDir()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetDataDir() : std::wstring();
}

} // namespace

CBomExportCommands::CBomExportCommands(std::function<CPavinDoc*()> document) : m_document(std::move(document))
{
    MapExport(kCsvAllRuns, [](CPavinDoc& doc) { CExport(&doc).ExportBom(1, L""); });
    MapExport(kCsvCurrentRun, [](CPavinDoc& doc) { CExport(&doc).ExportBom(0, L""); });
    MapExport(kPrintSheetAllRuns, [](CPavinDoc& doc) { PrintSheet(doc, true); });
    MapExport(kPrintSheetCurrentRun, [](CPavinDoc& doc) { PrintSheet(doc, false); });
    MapExport(kSaveSheetAllRuns, [](CPavinDoc& doc) { SaveSheetAs(doc, true); });
    MapExport(kSaveSheetCurrentRun, [](CPavinDoc& doc) { SaveSheetAs(doc, false); });
    for (const FacilityCommand& command : kFacilityExports) {
        // Captured by value, so the stored handler carries its own number after the loop has
        // ended.
        const int flags = command.flags;
        MapExport(command.id, [flags](CPavinDoc& doc) { CExport(&doc).ExportFacility(flags); });
    }
    MapExport(kCpqAllRuns, [](CPavinDoc& doc) { CExport(&doc).ExportCpq(1); });
    MapExport(kCpqCurrentRun, [](CPavinDoc& doc) { CExport(&doc).ExportCpq(0); });
    MapExport(kCadExchange, [](CPavinDoc& doc) { CExport(&doc).ExportExchange(0); });
    MapExport(kBimExchange, [](CPavinDoc& doc) { CExport(&doc).ExportBim(); });
}

// The stored handler keeps `this` to reach m_document, so it may run only while this object lives.
// The command itself is moved into the handler, which owns it from then on.
void CBomExportCommands::MapExport(UINT id, std::function<void(CPavinDoc&)> command)
{
    MapCommand(id, [this, command = std::move(command)] {
        if (CPavinDoc* doc = m_document())
            command(*doc);
    });
}

std::wstring CBomExportCommands::AskSheetTemplate()
{
    CFileDialog dialog(true, L"xlsx", AfxLoadString(kSheetTemplateName),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, CExport::kWorkbookFilter);
    dialog.m_ofn.title = AfxLoadString(kSheetTemplateTitle);
    // The dialog opens in the MODELS folder under the data directory, but the user may pick a
    // workbook elsewhere.
    dialog.m_ofn.initialDir = HelperDataDir() + L"MODELS/";
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathName();
}

// The steps run from the cheapest refusal to the user's choice, and any failure ends the command
// with no result. Both workbook commands rely on this before they start the helper.
std::optional<CBomExportCommands::CSheetSources> CBomExportCommands::PrepareSheet(CPavinDoc& doc, bool allRuns,
                                                                                bool printing)
{
    // Must come before the export: the values file has one fixed name, so writing it now could
    // replace the data a running helper is still reading.
    if (!CExport::HelperCanStart(printing))
        return std::nullopt;
    CSheetSources sources;
    sources.values = HelperDataDir() + CExport::kValuesFileName;
    if (!CExport(&doc).ExportBom(allRuns ? 1 : 0, sources.values))
        return std::nullopt;
    // The values are already on disk here, so cancelling the dialog leaves that file behind; the
    // next export writes to the same path.
    sources.workbook = AskSheetTemplate();
    if (sources.workbook.empty())
        return std::nullopt;
    return sources;
}

void CBomExportCommands::PrintSheet(CPavinDoc& doc, bool allRuns)
{
    const std::optional<CSheetSources> sources = PrepareSheet(doc, allRuns, true);
    if (!sources)
        return;
    const CDesignApp* app = CDesignApp::Get();
    // Upper-cased so that "Save", "save" and "SAVE" all match below. Any other value, or no
    // application object, prints without an output path.
    const std::wstring mode = qlm::ToUpper(app ? app->GetSetting(L"Parameter", L"ExcelSheet", L"NoSave") : L"NoSave");
    std::wstring output;
    int printMode = 18;
    if (mode == L"SAVE") {
        // A document without a path yet has no folder to save beside, so its title in the data
        // directory is used instead. The extension is then replaced by .xlsx.
        const std::wstring base = doc.GetPathName().empty() ? HelperDataDir() + doc.GetTitle() : doc.GetPathName();
        output = view_export::WithoutExtension(base) + L".xlsx";
        printMode = 22;
    }
    RunSheetPrinter(nullptr, sources->workbook, sources->values, CExport::kMacroName, L"", printMode, output);
}

void CBomExportCommands::SaveSheetAs(CPavinDoc& doc, bool allRuns)
{
    const std::optional<CSheetSources> sources = PrepareSheet(doc, allRuns, false);
    if (!sources)
        return;
    // The target is asked for last, once the values and the template are known to be there.
    // Cancelling here starts no helper.
    const std::wstring target = CExport(&doc).AskSavePath(
        view_export::WithoutExtension(doc.GetTitle()) + L".xlsx", L"xlsx", CExport::kWorkbookFilter);
    if (target.empty())
        return;
    RunSheetPrinter(nullptr, sources->workbook, sources->values, CExport::kMacroName, L"", 12, target);
}

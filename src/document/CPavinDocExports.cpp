// The design document's export commands: the bill of materials as CSV, as a
// printed or saved workbook, the CPQ file and the facility-management
// export, with the states in which the menu offers them.

#include "document/CPavinDoc.h"

#include "app/CSheetPrinter.h"
#include "bom/CBOMGrid.h"
#include "bom/CExport.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/ViewExportNames.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CommonDialogFlags.h"
#include "platform/framework/FrameworkText.h"
#include "runs/CRun.h"

namespace {

constexpr unsigned kCsvAllCommand = 32882;
constexpr unsigned kCsvCurrentCommand = 32881;
constexpr unsigned kPrintSheetAllCommand = 32974;
constexpr unsigned kPrintSheetCurrentCommand = 32973;
constexpr unsigned kSaveSheetAllCommand = 32976;
constexpr unsigned kSaveSheetCurrentCommand = 32975;
constexpr unsigned kFacilityCommands[] = {33067, 33068, 33069};
constexpr int kFacilityFlags[] = {3, 2, 1};
constexpr unsigned kCpqAllCommand = 33072;
constexpr unsigned kCpqCurrentCommand = 33073;
constexpr unsigned kPictureCommand = 32953;
constexpr unsigned kDrawingCommand = 33004;
constexpr UINT kTemplateName = 801;
constexpr UINT kTemplateTitle = 61998;
constexpr UINT kSaveTitle = 61454;

std::wstring DataDir()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetDataDir() : std::wstring();
}

std::wstring RangeOf(const CRun& run)
{
    const std::wstring* catalog = run.GetProp(L"Catalog");
    return catalog ? catalog->substr(0, 2) : std::wstring();
}

} // namespace

void CPavinDoc::MapExportCommands()
{
    MapCommand(kCsvAllCommand, [this] { CExport(this).ExportBom(1, L""); });
    MapCommand(kCsvCurrentCommand, [this] { CExport(this).ExportBom(0, L""); });
    MapCommand(kPrintSheetAllCommand, [this] { ExportBomSheet(true); });
    MapCommand(kPrintSheetCurrentCommand, [this] { ExportBomSheet(false); });
    MapCommand(kSaveSheetAllCommand, [this] { ExportBomSheetAs(true); });
    MapCommand(kSaveSheetCurrentCommand, [this] { ExportBomSheetAs(false); });
    for (std::size_t i = 0; i < std::size(kFacilityCommands); ++i) {
        const int flags = kFacilityFlags[i];
        MapCommand(kFacilityCommands[i], [this, flags] { CExport(this).ExportFacility(flags); });
    }
    MapCommand(kPictureCommand, [this] { ExportView(CRect(), 0); });
    MapCommand(kDrawingCommand, [this] { ExportView(CRect(), 1); });
    MapCommand(kCpqAllCommand, [this] { CExport(this).ExportCpq(1); });
    MapCommand(kCpqCurrentCommand, [this] { CExport(this).ExportCpq(0); });
}

bool CPavinDoc::IsCurrentGridShown() const
{
    if (!m_pCurrentRun)
        return false;
    const CBOMGrid* grid = &m_pCurrentRun->GetGrid();
    if (CBomViewLink* view = grid->GetView(); view && view->FindGrid(nullptr) == 0)
        grid = view->GetProjectGrid();
    return grid && grid->HasWindow() && grid->IsWindowVisible();
}

bool CPavinDoc::CanExportFacility() const
{
    for (const auto& run : m_runs) {
        const std::wstring range = RangeOf(*run);
        if (run->m_nState == 2 && (range == L"JT" || range == L"JR" || range == L"JS"))
            return true;
    }
    return false;
}

bool CPavinDoc::CanExportCpq(bool allRuns) const
{
    bool strict = false;
    if (m_pCurrentRun && !allRuns) {
        CBomViewLink* view = m_pCurrentRun->GetGrid().GetView();
        if (view && view->FindGrid(nullptr) == 0) {
            const CBOMGrid* total = view->GetProjectGrid();
            if (!total || !total->HasWindow() || !total->IsWindowVisible())
                return false;
            allRuns = true;
            strict = true;
        }
    }
    int count = 0;
    for (const auto& run : m_runs) {
        if (run->m_nState != 2 || (!allRuns && run.get() != m_pCurrentRun))
            continue;
        const std::wstring range = RangeOf(*run);
        if (range == L"JT" || range == L"JR" || range == L"JS" || range == L"JN" || range == L"OZ")
            ++count;
        else if (strict)
            return false;
    }
    return count > 0;
}

std::wstring CPavinDoc::AskSheetTemplate() const
{
    CFileDialog dialog(true, L"xlsx", AfxLoadString(kTemplateName),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, CExport::kWorkbookFilter);
    dialog.m_ofn.title = AfxLoadString(kTemplateTitle);
    dialog.m_ofn.initialDir = DataDir() + L"MODELS/";
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathName();
}

void CPavinDoc::ExportBomSheet(bool allRuns)
{
    if (!CExport::HelperCanStart(true))
        return;
    const std::wstring values = DataDir() + CExport::kValuesFileName;
    if (!CExport(this).ExportBom(allRuns ? 1 : 0, values))
        return;
    const std::wstring workbook = AskSheetTemplate();
    if (workbook.empty())
        return;
    const CDesignApp* app = CDesignApp::Get();
    const std::wstring mode = qlm::ToUpper(app ? app->GetSetting(L"Parameter", L"ExcelSheet", L"NoSave") : L"NoSave");
    std::wstring output;
    int printMode = 18;
    if (mode == L"SAVE") {
        const std::wstring base = GetPathName().empty() ? DataDir() + GetTitle() : GetPathName();
        output = view_export::WithoutExtension(base) + L".xlsx";
        printMode = 22;
    }
    RunSheetPrinter(nullptr, workbook, values, CExport::kMacroName, L"", printMode, output);
}

void CPavinDoc::ExportBomSheetAs(bool allRuns)
{
    if (!CExport::HelperCanStart(false))
        return;
    const std::wstring values = DataDir() + CExport::kValuesFileName;
    if (!CExport(this).ExportBom(allRuns ? 1 : 0, values))
        return;
    const std::wstring workbook = AskSheetTemplate();
    if (workbook.empty())
        return;
    CFileDialog dialog(false, L"xlsx", view_export::WithoutExtension(GetTitle()) + L".xlsx",
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN, CExport::kWorkbookFilter);
    dialog.m_ofn.title = AfxLoadString(kSaveTitle);
    const std::wstring path = GetPathName();
    const std::size_t slash = path.find_last_of(L"/\\");
    const CDesignApp* app = CDesignApp::Get();
    dialog.m_ofn.initialDir = slash != std::wstring::npos && slash > 0 ? path.substr(0, slash + 1)
                              : app                                     ? app->GetDocumentsDir()
                                                                        : std::wstring();
    if (dialog.DoModal() != IDOK)
        return;
    RunSheetPrinter(nullptr, workbook, values, CExport::kMacroName, L"", 12, dialog.GetPathName());
}

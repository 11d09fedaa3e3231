// The export object: the grids an export covers, the proposed file names,
// the file dialogs, and the bill of materials written as CSV or as the
// values file.

#include "bom/CExport.h"

#include "app/CSheetPrinter.h"
#include "bomdata/CBillOfMaterials.h"
#include "bom/SheetValueLines.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CException.h"
#include "platform/base/TextUtil.h"
#include "platform/base/UserLocale.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

namespace {

// Settles which bills an export covers, what its file is called and where it goes, and saves the
// text that WriteBomCsv or WriteBomSheet builds. ExportBom asks for a path when it gets none,
// makes sure the totals exist, has the text built and passes it to Save. ExportedGrids also serves
// ProposedName, so a file for the current run is named after the bill it holds. A cancelled dialog
// comes back as an empty path and ends the export before totals are computed.
constexpr UINT kSaveTitle = 61454;
constexpr UINT kProjectName = 30043;

std::wstring SafeExportName(std::wstring name)
{
    for (wchar_t& c : name)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            c = L'_';
    return name;
}

} // namespace

CExport::CExport(CPavinDoc* document) : m_pDoc(document), m_strDecimal(qlm::UserDecimalSeparator()) {}

std::vector<CExport::CExportedGrid> CExport::ExportedGrids(bool allRuns) const
{
    std::vector<CExportedGrid> grids;
    if (!m_pDoc)
        return grids;
    if (allRuns) {
        // The index stored is the run's place in the document, so it stays right even when an
        // empty place before it is skipped.
        for (int i = 0; i < m_pDoc->GetRunCount(); ++i)
            if (CRun* run = m_pDoc->GetRun(i))
                grids.push_back({&run->GetBill(), run, i, false});
        return grids;
    }
    CRun* run = m_pDoc->GetCurrentRun();
    if (!run)
        return grids;
    // A run that FindRun reports with a negative index is given 0.
    CExportedGrid exported{&run->GetBill(), run, std::max(m_pDoc->FindRun(run), 0), false};
    // Only the bill and the flag change for the project total; m_pRun stays the current run, so
    // callers can still read its properties.
    if (CBomViewLink* view = run->GetBomView(); view && view->FindGrid(nullptr) == 0 && view->HasProjectGrid()) {
        exported.m_pBill = &view->GetProjectBill();
        exported.m_bTotal = true;
    }
    grids.push_back(exported);
    return grids;
}

std::wstring CExport::ProposedName(bool allRuns) const
{
    std::wstring name = m_pDoc ? m_pDoc->GetTitle() : std::wstring();
    // The title "Plant.run" with the current run "A/B" gives "Plant - A_B"; for all runs it stays
    // "Plant".
    if (qlm::EndsWithNoCase(name, L".run"))
        name.erase(name.size() - 4);
    if (!allRuns) {
        const std::vector<CExportedGrid> grids = ExportedGrids(false);
        if (!grids.empty()) {
            std::wstring runName;
            if (grids.front().m_bTotal)
                runName = AfxLoadString(kProjectName);
            else if (const std::wstring* value = grids.front().m_pRun->GetProp(L"Name"))
                runName = *value;
            name += L" - " + SafeExportName(runName);
        }
    }
    return name;
}

std::wstring CExport::FolderOfDocument() const
{
    const std::wstring path = m_pDoc ? m_pDoc->GetPathName() : std::wstring();
    // The separator is kept: "C:\jobs\a.run" gives "C:\jobs\". A document without a path falls
    // through to the documents folder.
    const std::size_t slash = path.find_last_of(L"/\\");
    if (slash != std::wstring::npos && slash > 0)
        return path.substr(0, slash + 1);
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetDocumentsDir() : std::wstring();
}

std::wstring CExport::AskSavePath(const std::wstring& name, const wchar_t* extension, const wchar_t* filter) const
{
    CFileDialog dialog(false, extension, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN, filter);
    dialog.m_ofn.title = AfxLoadString(kSaveTitle);
    dialog.m_ofn.initialDir = FolderOfDocument();
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathName();
}

void CExport::ComputeTotalsFirst()
{
    if (!m_pDoc || m_pDoc->GetRunCount() == 0)
        return;
    // The first run's view stands for all of them: without a view, or with totals state 0, the
    // totals are computed.
    const CBomViewLink* view = m_pDoc->GetRun(0)->GetBomView();
    if (!view || view->GetTotalsState() == 0)
        m_pDoc->ComputeTotals(false);
}

bool CExport::Save(const std::wstring& path, const std::wstring& text, bool utf8) const
{
    try {
        if (utf8)
            SaveUtf8File(path, text);
        else
            SaveUtf16File(path, text);
    } catch (const CFileException& e) {
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        AfxMessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CExport::ExportBom(int allRuns, const std::wstring& path)
{
    if (!m_pDoc)
        return false;
    std::wstring target = path;
    if (target.empty()) {
        target = AskSavePath(ProposedName(allRuns != 0) + L".csv", L"CSV", kCsvFilter);
        if (target.empty())
            return false;
    }
    ComputeTotalsFirst();
    // The format follows the caller's path, not the target: a file picked in the dialog gets CSV,
    // a path passed in gets the values file. Both are saved as UTF-16.
    return Save(target, path.empty() ? WriteBomCsv(allRuns) : WriteBomSheet(allRuns), false);
}

bool CExport::HelperCanStart(bool printing)
{
    return SheetPrinterCanStart(printing);
}

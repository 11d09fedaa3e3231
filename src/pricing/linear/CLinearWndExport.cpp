// The linear window's spreadsheet export: the values file of the lines
// under the selected node, the template and workbook chosen, and the
// spreadsheet helper started on them.
#include "pricing/linear/CLinearWnd.h"

#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "bom/CExport.h"
#include "bom/SheetValueLines.h"
#include "platform/archive/CException.h"
#include "platform/framework/AfxMessageBox.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/FrameworkText.h"
#include "platform/framework/MessageBoxFlags.h"
#include "pricing/linear/CLinearExportWriter.h"

namespace {

constexpr UINT kTemplateName = 801;
constexpr UINT kTemplateTitle = 61998;
constexpr UINT kSaveTitle = 61454;
constexpr UINT kHelperNotStarted = 31172;
constexpr int kPrintMode = 18;
constexpr int kSaveMode = 12;

} // namespace

double CLinearWnd::GetTotalWeight()
{
    return m_dlgLinear.ComputeWeights();
}

bool CLinearWnd::WriteExportData(const std::wstring& path, bool shortVariant)
{
    CLinearExportProject project;
    auto prop = [this](const wchar_t* key) {
        const std::wstring* value = m_props.GetProp(key);
        return value ? *value : std::wstring();
    };
    project.numAff = prop(L"NumAff");
    project.creator = prop(L"Creator");
    project.creationDate = prop(L"CreationDate");
    project.name = prop(L"Name");
    project.comment = prop(L"Comment");
    project.modificationDate = prop(L"ModificationDate");
    project.client = prop(L"Client");
    project.societe = prop(L"Societe");
    project.adresse = prop(L"Adresse");
    project.codePostal = prop(L"CodePostal");
    project.ville = prop(L"Ville");
    project.telephone = prop(L"Telephone");
    project.fax = prop(L"Fax");
    project.devisDate = prop(L"DevisDate");
    project.commande = prop(L"Commande");
    project.delai = prop(L"Delai");
    project.livraison = prop(L"Livraison");
    if (const CQuillmarApp* app = CQuillmarApp::Get()) {
        project.userName = app->GetSetting(L"User", L"Name", L"");
        project.userDept = app->GetSetting(L"User", L"Dept", L"");
        project.userPhone = app->GetSetting(L"User", L"Phone", L"");
        project.userFax = app->GetSetting(L"User", L"Fax", L"");
        project.userMail = app->GetSetting(L"User", L"Email", L"");
    }
    const double weight = GetTotalWeight();
    const std::wstring text =
        CLinearExportWriter(m_dlgLinear.Model(), m_dlgLinear.GetSelectedNode(), shortVariant).Write(project, weight);
    try {
        SaveUtf16File(path, text);
    } catch (const CFileException& e) {
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        AfxMessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

std::wstring CLinearWnd::ProposedWorkbookName(const std::wstring& fileTitle)
{
    return fileTitle.substr(0, fileTitle.find(L'.')) + L".xlsx";
}

bool CLinearWnd::HelperCanStart()
{
    return CExport::HelperCanStart(m_bExportPrints);
}

int CLinearWnd::StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                                 const std::wstring& output)
{
    return RunSheetPrinter(this, workbook, values, CExport::kMacroName, L"", mode, output);
}

void CLinearWnd::ExportSheet(bool saveAs, bool shortVariant)
{
    // While a helper still works on the values file nothing is written; a
    // printout also needs the printing tools.
    m_bExportPrints = !saveAs;
    if (!HelperCanStart())
        return;
    CQuillmarApp* app = CQuillmarApp::Get();
    const std::wstring dataDir = app ? app->m_strDataDir : std::wstring();
    const std::wstring values = dataDir + CExport::kValuesFileName;
    if (!WriteExportData(values, shortVariant))
        return;
    CFileDialog choice(true, L"xlsx", AfxLoadString(kTemplateName),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, CExport::kWorkbookFilter);
    choice.m_ofn.title = AfxLoadString(kTemplateTitle);
    choice.m_ofn.initialDir = dataDir + L"MODELS/";
    if (choice.DoModal() != IDOK)
        return;
    const std::wstring workbook = choice.GetPathName();
    int mode = kPrintMode;
    std::wstring output;
    if (saveAs) {
        CFileDialog save(false, L"xlsx", ProposedWorkbookName(m_strFileTitle),
                         OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CExport::kWorkbookFilter);
        save.m_ofn.title = AfxLoadString(kSaveTitle);
        save.m_ofn.initialDir = app ? app->m_strMyDocuments : std::wstring();
        if (save.DoModal() != IDOK)
            return;
        // The helper replaces the workbook: nothing is deleted before it runs.
        output = save.GetPathName();
        mode = kSaveMode;
    }
    if (StartSheetHelper(workbook, values, mode, output) == 0)
        AfxMessageBox(AfxLoadString(kHelperNotStarted), MB_OK | MB_ICONEXCLAMATION);
}

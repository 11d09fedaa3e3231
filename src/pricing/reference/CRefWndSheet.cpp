// The reference window's spreadsheet export: the values file of the lines
// under the selected node (or of their summary line), the template and the
// workbook chosen, and the spreadsheet helper started on them.

#include "pricing/reference/CRefWnd.h"

#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "bom/CExport.h"
#include "document/CProjectInfoDlg.h"
#include "platform/framework/AfxMessageBox.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/FrameworkText.h"
#include "platform/framework/MessageBoxFlags.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefSheetValues.h"

namespace {

constexpr UINT kTemplateName = 801;
constexpr UINT kTemplateTitle = 61998;
constexpr UINT kSaveTitle = 61454;
constexpr UINT kHelperNotStarted = 31172;
constexpr int kPrintMode = 18;
constexpr int kSaveMode = 12;

// The window's title without its extension (a '.' after the last folder
// separator), followed by ".xlsx".
std::wstring WorkbookName(const std::wstring& title)
{
    const std::size_t dot = title.rfind(L'.');
    const std::size_t folder = title.find_last_of(L"\\/");
    const bool cut = dot != std::wstring::npos && (folder == std::wstring::npos || dot > folder);
    return (cut ? title.substr(0, dot) : title) + L".xlsx";
}

} // namespace

bool CRefWnd::HelperCanStart(bool printing)
{
    return CExport::HelperCanStart(printing);
}

int CRefWnd::StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                              const std::wstring& output)
{
    return RunSheetPrinter(this, workbook, values, CExport::kMacroName, L"", mode, output);
}

double CRefWnd::GetTotalWeight(bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    std::unique_ptr<CRefTables> tables = MakeTables();
    return RefSheetWeights(model, compiled, tables.get());
}

bool CRefWnd::WriteExportData(const std::wstring& path, bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    if (compiled)
        PrepareCompiled();
    const double weight = GetTotalWeight(compiled);

    CLinearExportProject project;
    CProjectInfoDlg info;
    info.m_pProps = &m_props;
    if (info.Create(CProjectInfoDlg::IDD, nullptr)) {
        project.numAff = info.m_strNumAff;
        project.creator = info.m_strCreator;
        project.creationDate = info.m_strCreationDate;
        project.name = info.m_strName;
        project.comment = info.m_strComment;
        project.modificationDate = info.m_strModificationDate;
        project.client = info.m_strClient;
        project.societe = info.m_strSociete;
        project.adresse = info.m_strAdresse;
        project.codePostal = info.m_strCodePostal;
        project.ville = info.m_strVille;
        project.telephone = info.m_strTelephone;
        project.fax = info.m_strFax;
        project.devisDate = info.m_strDevisDate;
        project.commande = info.m_strCommande;
        project.delai = info.m_strDelai;
        project.livraison = info.m_strLivraison;
        info.DestroyWindow();
    }
    if (const CQuillmarApp* app = CQuillmarApp::Get()) {
        project.userName = app->GetSetting(L"User", L"Name", L"");
        project.userDept = app->GetSetting(L"User", L"Dept", L"");
        project.userPhone = app->GetSetting(L"User", L"Phone", L"");
        project.userFax = app->GetSetting(L"User", L"Fax", L"");
        project.userMail = app->GetSetting(L"User", L"Email", L"");
    }
    return WriteExportText(path, RefSheetText(model, compiled, project, weight));
}

void CRefWnd::ExportSheet(bool save, bool compiled)
{
    // While a helper still works on the values file nothing is written; a
    // printout also needs the printing tools.
    if (!HelperCanStart(!save))
        return;
    CQuillmarApp* app = CQuillmarApp::Get();
    const std::wstring dataDir = app ? app->m_strDataDir : std::wstring();
    const std::wstring values = dataDir + CExport::kValuesFileName;
    if (!WriteExportData(values, compiled))
        return;
    CFileDialog choice(true, L"xlsx", AfxLoadString(kTemplateName), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       CExport::kWorkbookFilter, this);
    choice.m_ofn.title = AfxLoadString(kTemplateTitle);
    choice.m_ofn.initialDir = dataDir + L"MODELS/";
    if (choice.DoModal() != IDOK)
        return;
    const std::wstring workbook = choice.GetPathName();
    int mode = kPrintMode;
    std::wstring output;
    if (save) {
        CFileDialog target(false, L"xlsx", WorkbookName(m_strTitle),
                           OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CExport::kWorkbookFilter, this);
        target.m_ofn.title = AfxLoadString(kSaveTitle);
        target.m_ofn.initialDir = app ? app->m_strMyDocuments : std::wstring();
        if (target.DoModal() != IDOK)
            return;
        // The helper replaces the workbook when it has made the new one:
        // nothing is deleted before it runs.
        output = target.GetPathName();
        mode = kSaveMode;
    }
    if (StartSheetHelper(workbook, values, mode, output) == 0)
        AfxMessageBox(AfxLoadString(kHelperNotStarted), MB_OK | MB_ICONEXCLAMATION);
}

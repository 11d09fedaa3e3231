// The CSV and XML exports of the reference window: the destination, the
// compiled bill, and the text written as UTF-16LE through a safe save.

#include "pricing/reference/CRefWnd.h"

#include "app/CQuillmarApp.h"
#include "platform/archive/CFile.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CSafeSave.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefExports.h"

#include <cwctype>

namespace {

constexpr UINT kSaveTitle = 61454;
constexpr UINT kConfiguratorName = 128;

} // namespace

std::wstring CRefWnd::ExportName(const wchar_t* extension) const
{
    return RefExportFileName(m_wndForm.Model(), m_strFileTitle, extension);
}

// An empty string means the dialog was left without OK, and both exports then stop before anything
// is compiled or written.
std::wstring CRefWnd::AskExportPath(const wchar_t* extension, const wchar_t* filter)
{
    std::wstring upper = extension;
    // Only the default extension handed to the dialog is upper-cased; ExportName gets the
    // extension as the caller spelled it.
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    CFileDialog dialog(false, upper, ExportName(extension), OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter, this);
    dialog.m_ofn.title = AfxLoadString(kSaveTitle);
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        dialog.m_ofn.initialDir = app->m_strMyDocuments;
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathName();
}

// The caller owns the tables. Without an application object the result is null, and callers pass
// that null on through get().
std::unique_ptr<CRefTables> CRefWnd::MakeTables() const
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return nullptr;
    return std::make_unique<CRefTables>(app->m_code4, app->m_strDbfDir, app->m_strPartnumDir,
                                        app->GetSetting(L"Database", L"LANG_DESIGN", L"1"),
                                        app->GetSettingInt(L"Database", L"UseTC", 0));
}

// Brings the model's total row up to date for a compiled export. The selected node is copied in
// first because BuildTotalRow works on the model, not on the tree control. The tables are made
// only for a packaging model and live until BuildTotalRow has returned.
void CRefWnd::PrepareCompiled()
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    std::unique_ptr<CRefTables> tables;
    if (model.m_bPackaging)
        tables = MakeTables();
    model.BuildTotalRow(tables.get());
}

// Writes to the temporary path of the safe save and commits at the end, so a failed write does not
// reach Commit. A CFileException is reported here, which is why the exports can ignore the result.
bool CRefWnd::WriteExportText(const std::wstring& path, const std::wstring& text)
{
    const std::string bytes = qlm::EncodeUtf16LE(text, true);
    try {
        CSafeSave target(path);
        std::unique_ptr<CFile> file = MakeFile();
        CFileException error;
        if (!file->Open(target.GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
            throw error;
        // Only a file that did open needs Abort, so a failed Open goes straight to the outer
        // handler. The rethrow lets that same handler report write errors.
        try {
            file->Write(bytes.data(), bytes.size());
            file->Sync();
            file->Close();
        } catch (const CFileException&) {
            file->Abort();
            throw;
        }
        // Must stay after Close: the temporary file has to be complete and released before it
        // takes the place of the target.
        target.Commit();
    } catch (const CFileException& e) {
        ReportFileError(e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC,
                        path);
        return false;
    }
    return true;
}

void CRefWnd::ExportCsv(bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    const std::wstring path = AskExportPath(L"csv", L"CSV (*.CSV) |*.CSV;*.csv||");
    if (path.empty())
        return;
    // Compiling waits until a path is chosen, so a cancelled dialog leaves the total row as it
    // was.
    if (compiled)
        PrepareCompiled();
    WriteExportText(path, RefCsvText(model, compiled));
}

void CRefWnd::ExportXml(bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    const std::wstring path = AskExportPath(L"xml", L"XML (*.XML) |*.XML;*.xml||");
    if (path.empty())
        return;
    if (compiled)
        PrepareCompiled();
    WriteExportText(path, RefXmlText(model, compiled, AfxLoadString(kConfiguratorName)));
}

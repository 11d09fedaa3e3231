// The file commands of the reference pricing window: opening, saving and
// saving as a ".ref" file. A file is read whole into a fresh project that
// the window takes over only when every byte of it was read; a save writes a
// temporary file beside the target and puts it in the target's place only
// when it was written completely, so a failed save leaves the old file as
// it was.

#include "pricing/reference/CRefWnd.h"

#include "app/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/archive/CFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CSafeSave.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FrameworkText.h"
#include "pricing/reference/CRefFile.h"

#include <filesystem>

namespace {

// A ".ref" file is far smaller; anything larger is not one.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;
constexpr UINT IDS_DOC_TYPE = 129;

UINT OpenPrompt(const CFileException& e, bool writing)
{
    if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath)
        return AFX_IDP_FAILED_INVALID_PATH;
    if (writing && e.m_cause == CFileException::diskFull)
        return AFX_IDP_FAILED_DISK_FULL;
    return writing ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC;
}

UINT WritePrompt(const CFileException& e)
{
    return e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_IO_ERROR_WRITE;
}

std::wstring FullPath(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(qlm::ToFsPath(path), error);
    return error ? path : qlm::FromFsPath(full.lexically_normal());
}

// Thrown inside a save to carry the message it ends with.
struct SaveFailure {
    UINT prompt;
};

} // namespace

std::unique_ptr<CFile> CRefWnd::MakeFile()
{
    return std::make_unique<CFile>();
}

void CRefWnd::ReportFileError(UINT prompt)
{
    std::wstring text = AfxLoadString(prompt);
    CLanguageUi::FormatMessageS(text, m_strTitle);
    const CQuillmarApp* app = CQuillmarApp::Get();
    theLanguageUi.WndMessageBox(this, text, app ? app->m_strAppName : std::wstring(), MB_OK | MB_ICONEXCLAMATION);
}

bool CRefWnd::OpenFile(const std::wstring& path)
{
    if (path.empty() || !m_strPath.empty())
        return false;
    std::unique_ptr<CFile> file = MakeFile();
    CFileException openError;
    if (!file->Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &openError)) {
        m_strTitle = qlm::FileNamePart(path);
        ReportFileError(OpenPrompt(openError, false));
        NewProject();
        return false;
    }
    m_strPath = FullPath(path);
    m_strTitle = qlm::FileNamePart(m_strPath);
    CRefProject project;
    project.m_params = m_wndForm.Model().m_params;
    try {
        const std::uint64_t length = file->GetLength();
        if (length > kMaxFileBytes)
            ThrowArchiveException(CArchiveException::badFormat);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (file->Read(bytes.data(), bytes.size()) != bytes.size())
            ThrowArchiveException(CArchiveException::endOfFile);
        CRefFile::Read(bytes, project);
        file->Close();
    } catch (const CArchiveException&) {
        file->Abort();
        ReportFileError(AFX_IDP_FAILED_INVALID_FORMAT);
        NewProject();
        return false;
    } catch (const CFileException&) {
        file->Abort();
        ReportFileError(AFX_IDP_FAILED_IO_ERROR_READ);
        NewProject();
        return false;
    }
    TakeOver(project);
    return true;
}

void CRefWnd::TakeOver(CRefProject& project)
{
    for (std::size_t i = 0; i < CRefProject::kPropCount; ++i)
        if (project.m_props[i])
            m_props.SetProp(CRefProject::kPropNames[i], *project.m_props[i]);
    CRefFormModel& model = m_wndForm.Model();
    CRefParams& params = model.m_params;
    params.m_strPriceListName2 = project.m_params.m_strPriceListName2;
    params.m_nPriceList = project.m_params.m_nPriceList;
    params.m_strPriceListName = project.m_params.m_strPriceListName;
    params.m_nCompMO = project.m_params.m_nCompMO;
    params.m_dKindCoef = project.m_params.m_dKindCoef;
    CQuillmarApp* app = CQuillmarApp::Get();
    const int full = project.m_nFullPriceList;
    if (full >= 4 && full < kRefPriceLists && app && !app->GetCatalogueName(full + 1, false).empty())
        params.m_nPriceList = full;
    m_bWideStrings = project.m_bWideStrings;
    model.ClearLines();
    for (const CRefLine& line : project.m_lines)
        model.AppendLine(line);

    if (app)
        app->SetCurrentCatalogue(params.m_nPriceList + 1);
    if (CWinApp* winApp = AfxGetApp())
        winApp->AddToRecentFileList(m_strPath);
    SetModified(false);
    if (m_wndForm.HasWindow()) {
        m_wndForm.BuildTree(true);
        m_wndForm.SelectTab(-1);
    }
}

CRefProject CRefWnd::MakeProject()
{
    CRefProject project;
    for (std::size_t i = 0; i < CRefProject::kPropCount; ++i)
        if (const std::wstring* value = m_props.GetProp(CRefProject::kPropNames[i]))
            project.m_props[i] = *value;
    const CRefFormModel& model = m_wndForm.Model();
    project.m_params = model.m_params;
    CQuillmarApp* app = CQuillmarApp::Get();
    project.m_strPriceListName = app ? app->GetCatalogueName(model.m_params.PriceList() + 1, false)
                                     : model.m_params.m_strPriceListName;
    for (int i = 0; i < model.LineCount(); ++i)
        project.m_lines.push_back(model.Line(i));
    return project;
}

bool CRefWnd::SaveFile()
{
    if (m_strPath.empty())
        return SaveFileAs();
    const std::wstring* date = m_props.GetProp(L"ModificationDate");
    const std::wstring previousDate = date ? *date : std::wstring();
    CQuillmarApp* app = CQuillmarApp::Get();
    if (app)
        m_props.SetProp(L"ModificationDate", app->GetShortDate());
    try {
        const std::string bytes = CRefFile::Write(MakeProject());
        std::unique_ptr<CSafeSave> target;
        std::unique_ptr<CFile> file = MakeFile();
        try {
            target = std::make_unique<CSafeSave>(m_strPath);
            CFileException openError;
            if (!file->Open(target->GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
                            &openError))
                throw SaveFailure{OpenPrompt(openError, true)};
        } catch (const CFileException& e) {
            throw SaveFailure{OpenPrompt(e, true)};
        }
        try {
            file->Write(bytes.data(), bytes.size());
            file->Sync();
            file->Close();
            target->Commit();
        } catch (const CFileException& e) {
            file->Abort();
            throw SaveFailure{WritePrompt(e)};
        }
    } catch (const SaveFailure& failure) {
        m_props.SetProp(L"ModificationDate", previousDate);
        ReportFileError(failure.prompt);
        return false;
    }
    m_bWideStrings = true;
    if (app) {
        const std::wstring* number = m_props.GetProp(L"NumAff");
        if (number && !number->empty() &&
            qlm::ParseIntOrZero(app->GetSetting(L"User", L"NumAff", L"0")) < qlm::ParseIntOrZero(*number))
            app->WriteSetting(L"User", L"NumAff", *number);
    }
    if (CWinApp* winApp = AfxGetApp())
        winApp->AddToRecentFileList(m_strPath);
    SetModified(false);
    return true;
}

std::wstring CRefWnd::SaveFilter()
{
    const std::wstring docType = AfxLoadString(IDS_DOC_TYPE);
    std::wstring filter;
    std::size_t start = 0;
    for (int field = 0; field < 3 && start != std::wstring::npos; ++field) {
        start = docType.find(L'\n', start);
        if (start != std::wstring::npos)
            ++start;
    }
    if (start != std::wstring::npos)
        filter = docType.substr(start, docType.find(L'\n', start) - start);
    filter += L"|*.run|";
    qlm::ReplaceAll(filter, L"*.run", L"*.ref");
    return filter + AfxLoadString(AFX_IDS_ALLFILTER) + L"|*.*||";
}

bool CRefWnd::SaveFileAs()
{
    CFileDialog dialog(false, L"ref", m_strTitle,
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST, SaveFilter(), this);
    dialog.m_ofn.title = AfxLoadString(AFX_IDS_SAVEFILE);
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        dialog.m_ofn.initialDir = app->m_strMyDocuments;
    if (dialog.DoModal() != IDOK)
        return false;
    const std::wstring path = dialog.GetPathName();
    if (path.empty())
        return false;
    m_strPath = path;
    m_strTitle = qlm::FileNamePart(path);
    return SaveFile();
}

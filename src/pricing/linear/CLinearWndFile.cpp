// Reading and writing the ".lin" file of the linear pricing window.
#include "pricing/linear/CLinearWnd.h"

#include "app/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CSafeSave.h"
#include "platform/framework/CommonDialogFlags.h"
#include "platform/framework/FrameworkText.h"
#include "pricing/linear/CLinearFileCodec.h"

#include <cerrno>

namespace {

std::wstring AppName()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? app->m_strAppName : std::wstring();
}

int ReadErrorOf(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? AFX_IDP_FAILED_INVALID_PATH
                                                                        : AFX_IDP_FAILED_TO_OPEN_DOC;
}

int WriteErrorOf(const CFileException& e, bool creating)
{
    if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath)
        return AFX_IDP_FAILED_INVALID_PATH;
    if (creating)
        return AFX_IDP_FAILED_TO_SAVE_DOC;
    return e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_IO_ERROR_WRITE;
}

} // namespace

void CLinearWnd::ShowFileError(int code)
{
    std::wstring text = AfxLoadString(static_cast<UINT>(code));
    CLanguageUi::FormatMessageS(text, m_strFileTitle);
    theLanguageUi.WndMessageBox(this, text, AppName(), MB_OK | MB_ICONEXCLAMATION);
}

bool CLinearWnd::OpenFile(const std::wstring& path)
{
    if (!m_strPathName.empty() || path.empty())
        return false;
    CLinearFormModel& model = m_dlgLinear.Model();
    m_strPathName = path;
    m_strFileTitle = qlm::FileNamePart(path);
    int error = 0;
    const std::optional<std::string> bytes = qlm::ReadFileBytes(path, &error);
    CQuillmarApp* app = CQuillmarApp::Get();
    int failure = 0;
    CLinearProject project;
    if (!bytes) {
        failure = ReadErrorOf(error);
    } else {
        CLinearFileCodec::ReadContext context;
        context.params = model.m_params;
        context.familyAvailable = model.m_bFamilyAvailable;
        context.priceListNamed = [app](int n) { return app && !app->GetCatalogueName(n, false).empty(); };
        try {
            project = CLinearFileCodec::Read(*bytes, context);
        } catch (const CLinFileError& e) {
            failure = e.code;
        }
    }
    if (failure != 0) {
        ShowFileError(failure);
        NewProject();
        return false;
    }
    // The whole file was read: the project takes the place of the form's.
    m_bUnicode = project.unicode;
    for (std::size_t i = 0; i < project.props.size(); ++i) {
        const bool older = project.version <= 400 && i >= 7 && i <= 9;
        if (!older)
            m_props.SetProp(kLinPropertyNames[i], project.props[i]);
    }
    model.m_params = project.params;
    model.m_bFamilyShown = project.familyShown;
    model.ClearLines();
    for (const CLinearLine& line : project.lines)
        model.AppendLine(line);
    if (app) {
        app->SetCurrentCatalogue(model.m_params.PriceList() + 1);
        app->AddToRecentFileList(path);
    }
    SetModified(false);
    m_dlgLinear.BuildTree(true);
    m_dlgLinear.SelectTab(-1);
    return true;
}

void CLinearWnd::WriteProjectBytes(const std::wstring& tempPath, const std::string& bytes)
{
    CFile file;
    CFileException error;
    if (!file.Open(tempPath, CFile::modeCreate | CFile::modeWrite, &error))
        throw error;
    try {
        file.Write(bytes.data(), bytes.size());
        file.Sync();
        file.Close();
    } catch (...) {
        file.Abort();
        throw;
    }
}

bool CLinearWnd::SaveFile()
{
    if (m_strPathName.empty())
        return SaveFileAs();
    const std::wstring* was = m_props.GetProp(L"ModificationDate");
    const std::wstring remembered = was ? *was : std::wstring();
    CQuillmarApp* app = CQuillmarApp::Get();
    if (app)
        m_props.SetProp(L"ModificationDate", app->GetShortDate());

    const CLinearFormModel& model = m_dlgLinear.Model();
    CLinearProject project;
    for (std::size_t i = 0; i < project.props.size(); ++i)
        if (const std::wstring* value = m_props.GetProp(kLinPropertyNames[i]))
            project.props[i] = *value;
    project.params = model.m_params;
    project.familyShown = model.m_bFamilyShown;
    for (int i = 0; i < model.LineCount(); ++i)
        project.lines.push_back(model.Line(i));
    const std::string bytes = CLinearFileCodec::Write(project, model.PriceListName(model.m_params.PriceList()));

    int failure = 0;
    bool creating = true;
    try {
        CSafeSave target(m_strPathName);
        creating = false;
        WriteProjectBytes(target.GetTempPath(), bytes);
        target.Commit();
    } catch (const CFileException& e) {
        failure = WriteErrorOf(e, creating);
    } catch (const CException&) {
        failure = AFX_IDP_FAILED_IO_ERROR_WRITE;
    }
    if (failure != 0) {
        m_props.SetProp(L"ModificationDate", remembered);
        ShowFileError(failure);
        return false;
    }
    m_bUnicode = true;
    if (app) {
        const std::wstring* number = m_props.GetProp(L"NumAff");
        if (number && !number->empty() &&
            qlm::ParseIntOrZero(*number) > qlm::ParseIntOrZero(app->GetSetting(L"User", L"NumAff", L"0")))
            app->WriteSetting(L"User", L"NumAff", *number);
        app->AddToRecentFileList(m_strPathName);
    }
    SetModified(false);
    return true;
}

std::wstring CLinearWnd::SaveFilter(const std::wstring& type, const std::wstring& allFiles)
{
    std::size_t at = 0;
    for (int n = 0; n < 3 && at != std::wstring::npos; ++n) {
        at = type.find(L'\n', at);
        if (at != std::wstring::npos)
            ++at;
    }
    std::wstring filter;
    if (at != std::wstring::npos) {
        const std::wstring name = type.substr(at, type.find(L'\n', at) - at);
        if (!name.empty())
            filter = name + L"|*.run|";
    }
    for (std::size_t pos = filter.find(L"*.run"); pos != std::wstring::npos; pos = filter.find(L"*.run", pos + 5))
        filter.replace(pos, 5, L"*.lin");
    return filter + allFiles + L"|*.*||";
}

bool CLinearWnd::SaveFileAs()
{
    CFileDialog dialog(false, L"lin", m_strFileTitle,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST,
                       SaveFilter(AfxLoadString(129), AfxLoadString(61442)), this);
    dialog.m_ofn.title = AfxLoadString(AFX_IDS_SAVEFILE);
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        dialog.m_ofn.initialDir = app->m_strMyDocuments;
    if (dialog.DoModal() != IDOK)
        return false;
    const std::wstring path = dialog.GetPathName();
    if (path.empty())
        return false;
    m_strPathName = path;
    m_strFileTitle = dialog.GetFileName();
    return SaveFile();
}

// Reading the ".ref" file of the reference pricing window, and the bytes a
// save writes. A file is read whole into a fresh project that the window
// takes over only when every byte of it was read.

#include "pricing/reference/CRefWnd.h"

#include "app/CQuillmarApp.h"
#include "platform/archive/CFile.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CRefFile.h"

#include <filesystem>

namespace {

// A ".ref" file is far smaller; anything larger is not one.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;

// A missing file and a bad path share the invalid path message; every other cause gives the
// general open failure.
UINT OpenPrompt(const CFileException& e)
{
    if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath)
        return AFX_IDP_FAILED_INVALID_PATH;
    return AFX_IDP_FAILED_TO_OPEN_DOC;
}

// Makes the path absolute and resolves "." and ".." by text alone, so "C:\a\..\b.ref" becomes
// "C:\b.ref". If the absolute path cannot be formed, the path is returned as given.
std::wstring FullPath(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(qlm::ToFsPath(path), error);
    return error ? path : qlm::FromFsPath(full.lexically_normal());
}

} // namespace

// Works only on a window that has no path yet; a second call returns false and changes nothing.
// After the guard, each handled failure is reported and followed by NewProject.
bool CRefWnd::OpenFile(const std::wstring& path)
{
    if (path.empty() || !m_strPathName.empty())
        return false;
    std::unique_ptr<CFile> file = MakeFile();
    CFileException openError;
    if (!file->Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &openError)) {
        m_strFileTitle = qlm::FileNamePart(path);
        ReportFileError(OpenPrompt(openError));
        NewProject();
        return false;
    }
    m_strPathName = FullPath(path);
    m_strFileTitle = qlm::FileNamePart(m_strPathName);
    CRefProject project;
    // The fresh project starts from the form's present parameters, so one that the reader leaves
    // alone comes back unchanged in TakeOver.
    project.m_params = m_wndForm.Model().m_params;
    try {
        const std::uint64_t length = file->GetLength();
        // Checked before the buffer is allocated, so a huge file costs no memory. Exactly 67108864
        // bytes still passes; one byte more is a bad format.
        if (length > kMaxFileBytes)
            ThrowArchiveException(CArchiveException::badFormat);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        // A short read counts as a damaged file and ends in the CArchiveException handler, not in
        // the read error one.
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
    // Reached only after reading, parsing and closing have all succeeded, so the window never
    // takes over half a project.
    TakeOver(project);
    return true;
}

void CRefWnd::TakeOver(CRefProject& project)
{
    // Properties absent from the file keep their present value in m_props.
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
    // A full price list overrides the one copied above only if it lies from 4 to kRefPriceLists -
    // 1 and its catalogue has a name. Lists count from 0 and catalogues from 1, so list 4 asks for
    // the name of catalogue 5.
    const int full = project.m_nFullPriceList;
    if (full >= 4 && full < kRefPriceLists && app && !app->GetCatalogueName(full + 1, false).empty())
        params.m_nPriceList = full;
    m_bWideStrings = project.m_bWideStrings;
    model.ClearLines();
    for (const CRefLine& line : project.m_lines)
        model.AppendLine(line);

    // Has to follow the choice above, so that the catalogue matches the list finally kept.
    if (app)
        app->SetCurrentCatalogue(params.m_nPriceList + 1);
    if (CWinApp* winApp = AfxGetApp())
        winApp->AddToRecentFileList(m_strPathName);
    // Comes after the model is filled, so that a freshly loaded project counts as unmodified.
    SetModified(false);
    // Without a window there are no controls to refresh; the model alone is filled.
    if (m_wndForm.HasWindow()) {
        m_wndForm.BuildTree(true);
        m_wndForm.SelectTab(-1);
    }
}

// The counterpart of TakeOver: copies properties, parameters and lines into a separate project, so
// that writing it does not touch the window's model. Properties that are not set stay empty in it.
CRefProject CRefWnd::MakeProject()
{
    CRefProject project;
    for (std::size_t i = 0; i < CRefProject::kPropCount; ++i)
        if (const std::wstring* value = m_props.GetProp(CRefProject::kPropNames[i]))
            project.m_props[i] = *value;
    const CRefFormModel& model = m_wndForm.Model();
    project.m_params = model.m_params;
    CQuillmarApp* app = CQuillmarApp::Get();
    // The catalogue's current name is preferred; the name kept in the parameters serves only when
    // there is no application object.
    project.m_strPriceListName = app ? app->GetCatalogueName(model.m_params.PriceList() + 1, false)
                                     : model.m_params.m_strPriceListName;
    for (int i = 0; i < model.LineCount(); ++i)
        project.m_lines.push_back(model.Line(i));
    return project;
}

std::string CRefWnd::ProjectBytes()
{
    return CRefFile::Write(MakeProject());
}

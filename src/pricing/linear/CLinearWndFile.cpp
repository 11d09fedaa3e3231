// Reading the ".lin" file of the linear pricing window, and the bytes a
// save writes.
#include "pricing/linear/CLinearWnd.h"

#include "app/CQuillmarApp.h"
#include "platform/base/PathUtil.h"
#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFileCodec.h"

#include <cerrno>

namespace {

// Separates a path that cannot exist from a file that exists but cannot be opened, so the user
// gets the fitting message.
int ReadErrorOf(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? AFX_IDP_FAILED_INVALID_PATH
                                                                        : AFX_IDP_FAILED_TO_OPEN_DOC;
}

} // namespace

bool CLinearWnd::OpenFile(const std::wstring& path)
{
    // A window that already has a path refuses another file and changes nothing.
    if (!m_strPathName.empty() || path.empty())
        return false;
    CLinearFormModel& model = m_dlgLinear.Model();
    m_strPathName = path;
    m_strFileTitle = qlm::FileNamePart(path);
    int error = 0;
    const std::optional<std::string> bytes = qlm::ReadFileBytes(path, &error);
    CQuillmarApp* app = CQuillmarApp::Get();
    int failure = 0;
    // The file is decoded into this local project, so a read that fails halfway has not yet
    // touched the form's lines or parameters.
    CLinearProject project;
    if (!bytes) {
        failure = ReadErrorOf(error);
    } else {
        CLinearFileCodec::ReadContext context;
        context.params = model.m_params;
        context.familyAvailable = model.m_bFamilyAvailable;
        // Without an application object no price list counts as named.
        context.priceListNamed = [app](int n) { return app && !app->GetCatalogueName(n, false).empty(); };
        try {
            project = CLinearFileCodec::Read(*bytes, context);
        } catch (const CLinFileError& e) {
            failure = e.code;
        }
    }
    if (failure != 0) {
        ReportFileError(static_cast<UINT>(failure));
        NewProject();
        return false;
    }
    // The whole file was read: the project takes the place of the form's.
    m_bUnicode = project.unicode;
    for (std::size_t i = 0; i < project.props.size(); ++i) {
        // For files up to version 400 properties 7 to 9 are not taken over, and the window keeps
        // the values it has.
        const bool older = project.version <= 400 && i >= 7 && i <= 9;
        if (!older)
            m_props.SetProp(kLinPropertyNames[i], project.props[i]);
    }
    model.m_params = project.params;
    model.m_bFamilyShown = project.familyShown;
    // AppendLine adds to what is there, so the old lines must go first.
    model.ClearLines();
    for (const CLinearLine& line : project.lines)
        model.AppendLine(line);
    if (app) {
        // Catalogues count from one and price lists from zero: list 0 selects catalogue 1.
        app->SetCurrentCatalogue(model.m_params.PriceList() + 1);
        app->AddToRecentFileList(path);
    }
    SetModified(false);
    m_dlgLinear.BuildTree(true);
    m_dlgLinear.SelectTab(-1);
    return true;
}

std::string CLinearWnd::ProjectBytes()
{
    const CLinearFormModel& model = m_dlgLinear.Model();
    CLinearProject project;
    // A property that is not set stays an empty string, which keeps the others at their index in
    // kLinPropertyNames.
    for (std::size_t i = 0; i < project.props.size(); ++i)
        if (const std::wstring* value = m_props.GetProp(kLinPropertyNames[i]))
            project.props[i] = *value;
    project.params = model.m_params;
    project.familyShown = model.m_bFamilyShown;
    for (int i = 0; i < model.LineCount(); ++i)
        project.lines.push_back(model.Line(i));
    return CLinearFileCodec::Write(project, model.PriceListName(model.m_params.PriceList()));
}

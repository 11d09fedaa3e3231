#include "pricing/linear/CLinearWnd.h"

#include "app/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FrameworkText.h"
#include "pricing/linear/LinearNumbers.h"

namespace {

// The caption of every message box of the window.
std::wstring AppName()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? app->m_strAppName : std::wstring();
}

} // namespace

CLinearWnd::CLinearWnd()
{
    MapCommand(ID_FILE_CLOSE, [this] { CanClose(); });
    MapCommand(ID_FILE_SAVE, [this] { SaveFile(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { SaveFileAs(); });
    MapCommand(ID_EXPORT_PRINT, [this] { ExportSheet(false, false); });
    MapCommand(ID_EXPORT_PRINT_SHORT, [this] { ExportSheet(false, true); });
    MapCommand(ID_EXPORT_SAVE, [this] { ExportSheet(true, false); });
    MapCommand(ID_EXPORT_SAVE_SHORT, [this] { ExportSheet(true, true); });
    for (UINT id : {ID_EXPORT_PRINT, ID_EXPORT_PRINT_SHORT, ID_EXPORT_SAVE, ID_EXPORT_SAVE_SHORT})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateExport(ui); });
    // The options sheet and the project information dialog are not part of
    // this version: their commands stay disabled.
    for (UINT id : {ID_OPTIONS, ID_PROJECT_INFO})
        MapUpdate(id, [](CCmdUI* ui) { ui->Enable(false); });
    MapMessage(WM_REFRESH_TITLES, [this](WPARAM, LPARAM) -> LRESULT {
        SetModified(m_bModified);
        return 0;
    });
}

void CLinearWnd::OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CPricingWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    if (activate)
        PostMessage(WM_REFRESH_TITLES);
}

CLinearWnd::~CLinearWnd() = default;

int CLinearWnd::OnCreate()
{
    if (CMDIChildWnd::OnCreate() == -1)
        return -1;
    SetIcon(IDI_LINEAR);
    theLanguageUi.ApplyToWindow(this);
    if (!m_dlgLinear.Create(CLinearDlg::IDD, this))
        return -1;
    m_strCaption = m_dlgLinear.GetWindowText();
    CRect form;
    m_dlgLinear.GetWindowRect(&form);
    SetWindowPos(nullptr, 0, 0, form.Width(), form.Height(), SWP_NOZORDER);
    m_dlgLinear.ModifyStyle(WS_CAPTION, 0);
    m_dlgLinear.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOSIZE);
    NewProject();
    return 0;
}

bool CLinearWnd::LoadConfig()
{
    if (m_dlgLinear.LoadConfig())
        return true;
    theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_CONFIG_FAILED), AppName(), MB_OK | MB_ICONERROR);
    return false;
}

void CLinearWnd::OnUpdateExport(CCmdUI* ui)
{
    ui->Enable(m_dlgLinear.HasWindow() && m_dlgLinear.HasRows());
}

std::optional<std::wstring> CLinearWnd::NextProjectNumber(const std::wstring& setting)
{
    const long n = qlm::ParseLongPrefix(std::wstring_view(setting));
    if (n == 0 && setting != L"0")
        return std::nullopt;
    // Project numbers are whole numbers of the 32-bit range.
    return qlm::FormatInt(static_cast<long long>(ClampToInt32(static_cast<std::int64_t>(n))) + 1);
}

void CLinearWnd::NewProject()
{
    m_strFileTitle = AfxLoadString(IDS_NEW_PROJECT);
    m_strPathName.clear();
    if (CQuillmarApp* app = CQuillmarApp::Get()) {
        m_props.SetProp(L"Creator", app->GetUserName());
        m_props.SetProp(L"CreationDate", app->GetShortDate());
        if (const auto number = NextProjectNumber(app->GetSetting(L"User", L"NumAff", L"0")))
            m_props.SetProp(L"NumAff", *number);
    }
    SetModified(false);
}

std::wstring CLinearWnd::MainTitle(const std::wstring& current, const std::wstring& title)
{
    std::wstring text = current;
    const std::size_t suffix = text.find(L" - (");
    if (suffix != std::wstring::npos && suffix > 0)
        text.erase(suffix);
    if (!title.empty())
        text += L" - (" + title + L")";
    return text;
}

void CLinearWnd::SetModified(bool modified)
{
    m_bModified = modified;
    const std::wstring title = m_strFileTitle + (modified ? L" *" : L"");
    SetWindowText(m_strCaption + L"  " + title);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->SetWindowText(MainTitle(app->m_pMainWnd->GetWindowText(), title));
}

bool CLinearWnd::CanClose()
{
    if (m_dlgLinear.Model().PanelState() == CLinearFormModel::kPanelLinePage &&
        theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_LINE_OPEN), AppName(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    if (m_bModified) {
        std::wstring question = AfxLoadString(IDS_SAVE_CHANGES);
        CLanguageUi::FormatMessageS(question, m_strFileTitle);
        const int answer = theLanguageUi.WndMessageBox(this, question, AppName(), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES && !SaveFile())
            return false;
    }
    DestroyWindow();
    return true;
}

void CLinearWnd::OnClose()
{
    CanClose();
}

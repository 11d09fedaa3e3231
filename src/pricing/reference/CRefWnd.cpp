#include "pricing/reference/CRefWnd.h"

#include "app/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FrameworkText.h"
#include "pricing/linear/CLinearWnd.h"

namespace {

std::wstring AppName()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? app->m_strAppName : std::wstring();
}

} // namespace

CRefWnd::CRefWnd() : m_wndForm(this)
{
    MapCommand(ID_FILE_CLOSE, [this] { CanClose(); });
    MapCommand(ID_FILE_SAVE, [this] { SaveFile(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { SaveFileAs(); });
    MapCommand(ID_PRINT_LINES, [this] { ExportSheet(false, false); });
    MapCommand(ID_PRINT_COMPILED, [this] { ExportSheet(false, true); });
    MapCommand(ID_PRINT_BUTTON, [this] { ExportSheet(false, m_wndForm.Model().m_nRefGrp != 0); });
    MapCommand(ID_SAVE_LINES, [this] { ExportSheet(true, false); });
    MapCommand(ID_SAVE_COMPILED, [this] { ExportSheet(true, true); });
    MapCommand(ID_CSV_LINES, [this] { ExportCsv(false); });
    MapCommand(ID_CSV_COMPILED, [this] { ExportCsv(true); });
    MapCommand(ID_XML_LINES, [this] { ExportXml(false); });
    MapCommand(ID_XML_COMPILED, [this] { ExportXml(true); });
    MapCommand(ID_LIGHTING_CALC, [this] { m_wndForm.OpenLightingCalc(); });
    MapCommand(ID_LIGHTING_GUIDE, [this] { m_wndForm.OpenLightingGuide(); });
    for (UINT id : {ID_PRINT_LINES, ID_PRINT_BUTTON, ID_PRINT_COMPILED, ID_SAVE_LINES, ID_SAVE_COMPILED, ID_CSV_LINES,
                    ID_CSV_COMPILED, ID_XML_LINES, ID_XML_COMPILED})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateExport(ui); });
    for (UINT id : {ID_LIGHTING_CALC, ID_LIGHTING_GUIDE})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateLighting(ui); });
    // The options sheet and the project information dialog of the pricing
    // windows are not part of this version: their commands stay disabled.
    for (UINT id : {ID_OPTIONS, ID_PROJECT_INFO})
        MapUpdate(id, [](CCmdUI* ui) { ui->Enable(false); });
    MapMessage(WM_REFRESH_TITLES, [this](WPARAM, LPARAM) -> LRESULT {
        SetModified(m_bModified);
        return 0;
    });
}

CRefWnd::~CRefWnd() = default;

void CRefWnd::OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CPricingWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    if (activate)
        PostMessage(WM_REFRESH_TITLES);
}

int CRefWnd::OnCreate()
{
    if (CMDIChildWnd::OnCreate() == -1)
        return -1;
    SetIcon(IDI_PRICING);
    theLanguageUi.ApplyToWindow(this);
    if (!LoadConfig())
        return -1;
    if (!m_wndForm.Create(CRefDlg::IDD, this))
        return -1;
    m_strFormCaption = m_wndForm.GetWindowText();
    CRect form;
    m_wndForm.GetWindowRect(&form);
    SetWindowPos(nullptr, 0, 0, form.Width(), form.Height(), SWP_NOZORDER);
    m_wndForm.ModifyStyle(WS_CAPTION, 0);
    m_wndForm.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOSIZE);
    NewProject();
    return 0;
}

bool CRefWnd::LoadConfig()
{
    if (m_wndForm.LoadConfig())
        return true;
    theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_CONFIG_FAILED), AppName(), MB_OK | MB_ICONERROR);
    return false;
}

void CRefWnd::Refuse()
{
    theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_NOT_AVAILABLE), AppName(), MB_OK | MB_ICONEXCLAMATION);
}

void CRefWnd::OnUpdateExport(CCmdUI* ui)
{
    ui->Enable(m_wndForm.HasWindow() && m_wndForm.HasRows());
}

void CRefWnd::OnUpdateLighting(CCmdUI* ui)
{
    ui->Enable(m_wndForm.HasWindow() && m_wndForm.FamilyNodeExists(CRefFormModel::kLightingFamily) &&
               m_wndForm.Model().PanelState() == CRefFormModel::kPanelNone);
}

void CRefWnd::NewProject()
{
    m_strTitle = AfxLoadString(IDS_NEW_PROJECT);
    m_strPath.clear();
    if (CQuillmarApp* app = CQuillmarApp::Get()) {
        m_props.SetProp(L"Creator", app->GetUserName());
        m_props.SetProp(L"CreationDate", app->GetShortDate());
        if (const auto number = CLinearWnd::NextProjectNumber(app->GetSetting(L"User", L"NumAff", L"0")))
            m_props.SetProp(L"NumAff", *number);
    }
    SetModified(false);
}

void CRefWnd::SetModified(bool modified)
{
    m_bModified = modified;
    const std::wstring title = m_strTitle + (modified ? L" *" : L"");
    SetWindowText(m_strFormCaption + L"  " + title);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->SetWindowText(CLinearWnd::MainTitle(app->m_pMainWnd->GetWindowText(), title));
}

bool CRefWnd::CanClose()
{
    if (m_wndForm.Model().PanelState() == CRefFormModel::kPanelLinePage &&
        theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_LINE_OPEN), AppName(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    if (m_bModified) {
        std::wstring question = AfxLoadString(IDS_SAVE_CHANGES);
        CLanguageUi::FormatMessageS(question, m_strTitle);
        const int answer = theLanguageUi.WndMessageBox(this, question, AppName(), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES && !SaveFile())
            return false;
    }
    DestroyWindow();
    return true;
}

void CRefWnd::OnClose()
{
    CanClose();
}

#include "platform/framework/CWinApp.h"

#include "platform/framework/CDialogServices.h"
#include "platform/framework/CHost.h"

namespace {

CWinApp* g_pCurrentApp = nullptr;

} // namespace

CWinApp::CWinApp(std::wstring appName) : m_strAppName(std::move(appName)), m_pPrevious(g_pCurrentApp)
{
    g_pCurrentApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pCurrentApp == this)
        g_pCurrentApp = m_pPrevious;
}

int CWinApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId)
{
    CMessageBoxRequest request;
    request.text = prompt;
    request.caption = m_strAppName;
    request.type = type;
    request.helpId = helpId;
    request.owner = m_pMainWnd;
    return AfxGetHost().Dialogs().MessageBox(request);
}

std::wstring CWinApp::LoadResourceString(UINT) const
{
    return {};
}

CWinApp* AfxGetApp()
{
    return g_pCurrentApp;
}

/*
 * Starts wx around the program's application object. AfxWxMain installs the wx application, OnInit
 * makes the host and hands over path and arguments, OnRun runs the object, and OnExit drops the
 * host before wx's own exit work.
 */
#include "platform/wx/CWxApplication.h"

#include "platform/base/Utf16.h"
#include "platform/framework/CWinApp.h"
#include "platform/wx/CWxHost.h"

#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>
#include <system_error>

CWxApplication::CWxApplication() = default;

CWxApplication::~CWxApplication() = default;

bool CWxApplication::OnInit()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    wxInitAllImageHandlers();
    m_pHost = std::make_unique<CWxHost>();
    std::error_code error;
    // On Linux this link names the running executable; if it cannot be read, argv[0] serves
    // instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    app->SetProgramPath(error ? argv[0].ToStdWstring() : qlm::FromUtf8(self.string()));
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].ToStdWstring());
    app->SetCommandLine(arguments);
    Bind(wxEVT_IDLE, &CWxApplication::OnIdleTime, this);
    return true;
}

int CWxApplication::OnRun()
{
    CWinApp* app = AfxGetApp();
    return app ? AfxRunApplication(*app) : 1;
}

int CWxApplication::OnExit()
{
    m_pHost.reset();
    return wxApp::OnExit();
}

void CWxApplication::OnIdleTime(wxIdleEvent& event)
{
    event.Skip();
    CWinApp* app = AfxGetApp();
    // OnIdle gets 0, 1, 2 and so on while it returns true; false restarts the count at 0.
    if (app && app->OnIdle(m_nIdleCount++))
        event.RequestMore();
    else
        m_nIdleCount = 0;
}

int AfxWxMain(int argc, char** argv)
{
    wxApp::SetInstance(new CWxApplication);
    return wxEntry(argc, argv);
}

#pragma once
// The wx application that runs the program's application object (the
// current CWinApp): it makes the wx host, runs InitInstance, the message
// loop and ExitInstance, and gives the program its idle time.

#include <wx/app.h>

#include <memory>

class CWxHost;

class CWxApplication : public wxApp {
public:
    CWxApplication();
    ~CWxApplication() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    void OnIdleTime(wxIdleEvent& event);

    std::unique_ptr<CWxHost> m_pHost;
    long m_nIdleCount = 0;
};

// main() of the program: wx starts, then the application object runs.
// Returns the program's exit code.
int AfxWxMain(int argc, char** argv);

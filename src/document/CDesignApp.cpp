#include "document/CDesignApp.h"

#include "services/CLanguageUi.h"
#include "document/CPriceCoefWindow.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CmdTargets.h"
#include "platform/core/MessageBoxFlags.h"

namespace {

// The last application Get() found design services in, and those services.
// The cross cast from the framework's application is dear (several hundred
// instructions) and a calculation asks for every element, while the
// application is one process-wide object that changes only when one is made
// or destroyed. This is no state of its own, only a faster way to the
// current application: it is read and written on the thread that owns the
// application, as the framework's current application is, and it remembers
// only a successful cast, made of a live, complete object. Its end is the
// one thing the cast cannot see: CDesignApp's destructor forgets it (and its
// constructor does too), so an application made later at the same address
// is cast afresh.
struct DesignAppMemo {
    const CCmdTarget* app = nullptr;
    CDesignApp* design = nullptr;
};

DesignAppMemo g_designAppMemo;

void ForgetDesignApp() { g_designAppMemo = DesignAppMemo(); }

} // namespace

CDesignApp::CDesignApp() { ForgetDesignApp(); }

CDesignApp::~CDesignApp() { ForgetDesignApp(); }

CDesignApp* CDesignApp::Get()
{
    CCmdTarget* app = AfxGetAppTarget();
    if (!app)
        return nullptr;
    if (app == g_designAppMemo.app)
        return g_designAppMemo.design;
    CDesignApp* design = dynamic_cast<CDesignApp*>(app);
    if (design)
        g_designAppMemo = {app, design};
    return design;
}

int CDesignApp::AskToSaveChanges(const std::wstring& prompt)
{
    return theLanguageUi.WndMessageBox(nullptr, prompt, std::wstring(), MB_YESNOCANCEL | MB_ICONWARNING);
}

std::unique_ptr<CPriceCoefWindow> CDesignApp::MakePriceCoefWindow(CPavinDoc& /*doc*/) { return nullptr; }

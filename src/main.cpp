// Entry point of the desktop program: the application object runs on the wx
// host. Until the program's own application object takes its place, the
// program opens an empty main window and ends when it is closed.
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/wx/CWxApplication.h"

namespace {

class CEmptyMainWnd : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

class CStartApp : public CWinApp {
public:
    CStartApp() : CWinApp(L"Quillmar") {}

    bool InitInstance() override
    {
        auto* frame = new CEmptyMainWnd;
        if (!frame->CreateEx(0, L"QLM77Class", GetAppName(), WS_OVERLAPPEDWINDOW, CRect(80, 60, 980, 700), nullptr,
                             0)) {
            delete frame;
            return false;
        }
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        return true;
    }
};

CStartApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return AfxWxMain(argc, argv);
}

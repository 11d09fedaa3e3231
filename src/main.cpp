// Entry point of the desktop program: the application object runs on the wx
// host.
#include "app/CQuillmarApp.h"
#include "platform/wx/CWxApplication.h"

CQuillmarApp theApp;

int main(int argc, char** argv)
{
    return AfxWxMain(argc, argv);
}

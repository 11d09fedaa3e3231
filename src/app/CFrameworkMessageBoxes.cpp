/*
 * Looks up the current application's name at each call and passes message boxes on to
 * AfxMessageBox, keeping no state.
 */
#include "app/CFrameworkMessageBoxes.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CWinApp.h"

std::wstring CFrameworkMessageBoxes::AppName() const
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetAppName() : std::wstring();
}

int CFrameworkMessageBoxes::MessageBox(const std::wstring& text, UINT type, UINT helpId)
{
    return AfxMessageBox(text, type, helpId);
}

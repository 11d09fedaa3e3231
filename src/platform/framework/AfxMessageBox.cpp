/*
 * Shows a message box through the application object when there is one, so that its DoMessageBox
 * decides, and otherwise passes the same request to the host's dialogs.
 */
#include "platform/framework/AfxMessageBox.h"

#include "platform/framework/CDialogServices.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FrameworkText.h"

int AfxMessageBox(const std::wstring& text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    CMessageBoxRequest request;
    request.text = text;
    request.type = type;
    request.helpId = helpId;
    return AfxGetHost().Dialogs().MessageBox(request);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId)
{
    // -1 stands for no help topic given; the prompt's own id then serves.
    if (helpId == static_cast<UINT>(-1))
        helpId = idPrompt;
    return AfxMessageBox(AfxLoadString(idPrompt), type, helpId);
}

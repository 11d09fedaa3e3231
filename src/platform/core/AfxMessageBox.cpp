/*
 * Loads or takes the text of a message box and hands it to the current application or, without
 * one, to the host's dialogs.
 */
#include "platform/core/AfxMessageBox.h"

#include "platform/core/CApplicationCore.h"
#include "platform/core/CDialogServices.h"
#include "platform/core/CHostCore.h"
#include "platform/core/FrameworkText.h"

int AfxMessageBox(const std::wstring& text, UINT type, UINT helpId)
{
    if (CApplicationCore* app = CApplicationCore::Current())
        return app->DoMessageBox(text, type, helpId);
    // The caption and owner keep their empty defaults here.
    CMessageBoxRequest request;
    request.text = text;
    request.type = type;
    request.helpId = helpId;
    return AfxGetHostDialogs().MessageBox(request);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId)
{
    // Only the default -1 is replaced; an explicit 0 stays.
    if (helpId == static_cast<UINT>(-1))
        helpId = idPrompt;
    return AfxMessageBox(AfxLoadString(idPrompt), type, helpId);
}

/*
 * Shows the requested box modally and hands its input text back through the request, whichever
 * button ended it.
 */
#include "app/CMessageBoxRunner.h"

#include "app/CMessageBoxDlg.h"
#include "app/CMessageBoxWnd.h"

int CMessageBoxRunner::Run(CMessageDialogRequest& request)
{
    CMessageBoxDlg dialog(request.text, request.caption, request.edit, request.type);
    CMessageBoxWnd window(dialog);
    const int result = window.DoModal();
    request.edit = dialog.m_strEdit;
    return result;
}

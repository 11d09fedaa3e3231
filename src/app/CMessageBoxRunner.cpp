#include "app/CMessageBoxRunner.h"

#include "app/CMessageBoxWnd.h"

int CMessageBoxRunner::Run(CMessageBoxDlg& dialog)
{
    CMessageBoxWnd window(dialog);
    return window.DoModal();
}

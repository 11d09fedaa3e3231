#include "document/CDesignApp.h"

#include "document/CDesignViewLink.h"
#include "runs/CCalcErrorDlg.h"
#include "runs/CCalcRemarkList.h"
#include "platform/framework/CView.h"

#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CWinApp.h"

CDesignApp* CDesignApp::Get() { return dynamic_cast<CDesignApp*>(AfxGetApp()); }

void CDesignApp::ShowStatusString(unsigned id)
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !frame->HasWindow())
        return;
    frame->SetMessageText(id);
    if (CStatusBar* bar = frame->GetMessageBar())
        bar->UpdateWindow();
}

void CDesignApp::SetWaitCursor(bool on)
{
    // Without a window host (a calculation in a tool or a test) there is no
    // cursor to show.
    CWinApp* app = AfxGetApp();
    if (!app || !CHost::Current())
        return;
    if (on)
        app->BeginWaitCursor();
    else
        app->EndWaitCursor();
}

int CDesignApp::ShowCalcErrorsDialog(const CCalcRemarkList& remarks, int index, CView* view)
{
    CCalcErrorDlg dialog;
    dialog.m_pRemarks = &remarks.GetRemarks();
    dialog.m_nIndex = index;
    dialog.m_pView = dynamic_cast<CDesignViewLink*>(view);
    dialog.DoModal();
    return dialog.m_nResult;
}

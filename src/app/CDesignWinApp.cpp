/*
 * Answers the design code's requests through whatever window host, document manager and main
 * window exist at the call. Without a host the cursor and beep requests do nothing, and without a
 * manager the document count is 0.
 */
#include "app/CDesignWinApp.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"

#include <utility>

CDesignWinApp::CDesignWinApp(std::wstring appName) : CWinApp(std::move(appName)) {}

void CDesignWinApp::SetWaitCursor(bool on)
{
    if (!CHost::Current())
        return;
    if (on)
        BeginWaitCursor();
    else
        EndWaitCursor();
}

void CDesignWinApp::Beep()
{
    if (CHost* host = CHost::Current())
        host->Beep();
}

int CDesignWinApp::GetOpenDocumentCount()
{
    CDocManager* manager = GetDocManager();
    // The template count is checked before template 0 is fetched, so a manager with no template
    // also gives 0.
    CDocTemplate* docTemplate = manager && manager->GetTemplateCount() > 0 ? manager->GetTemplate(0) : nullptr;
    return docTemplate ? docTemplate->GetDocumentCount() : 0;
}

int CDesignWinApp::AskToSaveChanges(const std::wstring& prompt)
{
    return theLanguageUi.WndMessageBox(m_pMainWnd, prompt, GetAppName(), MB_YESNOCANCEL | MB_ICONWARNING);
}

/*
 * Takes the start folder from the running application at each prompt, before the framework's
 * dialog reads it; without an application the folder stays unchanged.
 */
#include "app/CQuillmarDocManager.h"

#include "app/CQuillmarApp.h"

bool CQuillmarDocManager::DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                                           CDocTemplate* docTemplate)
{
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        m_strInitialFolder = app->m_strMyDocuments;
    return CDocManager::DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
}

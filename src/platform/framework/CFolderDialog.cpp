/*
 * Passes m_request to the host's folder dialog and stores the path it answers.
 */
#include "platform/framework/CFolderDialog.h"

#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"

CFolderDialog::CFolderDialog(std::wstring title, std::wstring initialPath, CWnd* parent)
{
    m_request.title = std::move(title);
    m_request.initialPath = std::move(initialPath);
    m_request.owner = parent;
}

int CFolderDialog::DoModal()
{
    const auto answer = AfxGetHost().Dialogs().BrowseForFolder(m_request);
    if (!answer)
        return IDCANCEL;
    // Reached only after a choice, so cancelling keeps the path of an earlier run.
    m_strPath = *answer;
    return IDOK;
}

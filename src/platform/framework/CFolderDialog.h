#pragma once
// The folder browser: offers the file-system folders and gives the chosen
// folder's path.

#include "platform/core/CDialogServices.h"

#include <string>

class CFolderDialog {
public:
    explicit CFolderDialog(std::wstring title = {}, std::wstring initialPath = {}, CWnd* parent = nullptr);
    virtual ~CFolderDialog() = default;

    // IDOK when a folder was chosen, else IDCANCEL.
    virtual int DoModal();
    const std::wstring& GetFolderPath() const { return m_strPath; }

    CFolderDialogRequest m_request;

private:
    std::wstring m_strPath;
};

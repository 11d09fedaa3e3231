#pragma once
// The open and save file dialog. Set m_ofn (title, initial folder, filter
// index) before DoModal; read the chosen file afterwards.

#include "platform/core/CDialogServices.h"
#include "platform/core/CommonDialogFlags.h"

#include <string>

class CFileDialog {
public:
    // filter: "Description|*.ext|...||" (the trailing "|" pairs are optional).
    explicit CFileDialog(bool openFileDialog, std::wstring defaultExt = {}, std::wstring fileName = {},
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::wstring filter = {},
                         CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK when a file was chosen, else IDCANCEL.
    virtual int DoModal();

    std::wstring GetPathName() const { return m_strPath; }
    std::wstring GetFileName() const;  // name with extension
    std::wstring GetFileExt() const;   // extension without the dot
    std::wstring GetFileTitle() const; // name without extension
    std::wstring GetFolderPath() const;

    // Adds "." + ext to a path whose file name has no extension (and no
    // wildcard); other paths come back unchanged.
    static std::wstring AddDefaultExtension(const std::wstring& path, const std::wstring& ext);

    CFileDialogRequest m_ofn;

private:
    std::wstring m_strPath;
};

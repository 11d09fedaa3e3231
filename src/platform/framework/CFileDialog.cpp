/*
 * Runs the host's file dialog on m_ofn and keeps the chosen path, from which the name, extension,
 * title and folder are cut on demand.
 */
#include "platform/framework/CFileDialog.h"

#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"

namespace {

std::size_t NameStart(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    // Both separators count; without one the whole path is the name.
    return slash == std::wstring::npos ? 0 : slash + 1;
}

std::size_t ExtensionDot(const std::wstring& path)
{
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.rfind(L'.');
    // A dot before the name belongs to a folder: "a.b/c" has no extension.
    return dot == std::wstring::npos || dot < start ? std::wstring::npos : dot;
}

} // namespace

CFileDialog::CFileDialog(bool openFileDialog, std::wstring defaultExt, std::wstring fileName, DWORD flags,
                         std::wstring filter, CWnd* parent)
{
    m_ofn.open = openFileDialog;
    m_ofn.defaultExt = std::move(defaultExt);
    m_ofn.fileName = std::move(fileName);
    m_ofn.flags = flags;
    m_ofn.filter = std::move(filter);
    m_ofn.owner = parent;
}

int CFileDialog::DoModal()
{
    const auto answer = AfxGetHost().Dialogs().GetFileName(m_ofn);
    if (!answer)
        return IDCANCEL;
    // The completed path also goes back into m_ofn, so a second DoModal starts from this choice.
    // Cancelling leaves the path and the request as they were.
    m_strPath = AddDefaultExtension(answer->path, m_ofn.defaultExt);
    m_ofn.filterIndex = answer->filterIndex;
    m_ofn.fileName = m_strPath;
    return IDOK;
}

std::wstring CFileDialog::GetFileName() const
{
    return m_strPath.substr(NameStart(m_strPath));
}

std::wstring CFileDialog::GetFileExt() const
{
    const std::size_t dot = ExtensionDot(m_strPath);
    return dot == std::wstring::npos ? std::wstring() : m_strPath.substr(dot + 1);
}

std::wstring CFileDialog::GetFileTitle() const
{
    const std::size_t start = NameStart(m_strPath);
    const std::size_t dot = ExtensionDot(m_strPath);
    return m_strPath.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
}

std::wstring CFileDialog::GetFolderPath() const
{
    const std::size_t start = NameStart(m_strPath);
    // The separator is dropped, so "/a.txt" gives an empty folder, as a bare name does.
    return start == 0 ? std::wstring() : m_strPath.substr(0, start - 1);
}

std::wstring CFileDialog::AddDefaultExtension(const std::wstring& path, const std::wstring& ext)
{
    // A trailing dot counts as an extension: "name." stays as it is.
    if (ext.empty() || path.empty() || ExtensionDot(path) != std::wstring::npos)
        return path;
    const std::wstring name = path.substr(NameStart(path));
    // A path ending in a separator has no name to extend.
    if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos)
        return path;
    return path + L"." + ext;
}

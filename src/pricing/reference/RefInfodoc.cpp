/*
 * Joins a bare file name to the program folder and returns the path if a regular file exists
 * there.
 */
#include "pricing/reference/RefInfodoc.h"

#include "platform/base/PathUtil.h"

#include <filesystem>

std::optional<std::wstring> RefInfodocPath(const std::wstring& appDir, const std::wstring& name)
{
    if (appDir.empty() || name.empty() || name == L"." || name == L".." ||
        name.find_first_of(L"/\\:") != std::wstring::npos || name.find(L'\0') != std::wstring::npos)
        return std::nullopt;
    const std::wstring path = qlm::JoinPath(appDir, name);
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(qlm::ToFsPath(path), error))
        return std::nullopt;
    return path;
}

/*
 * Turns a document path into one absolute argument for the desktop's opener, started through the
 * given CProgramStarter or, by default, the system one.
 */
#include "services/AssociatedProgram.h"

#include "platform/base/PathUtil.h"
#include "platform/core/CProgramStarter.h"

#include <filesystem>
#include <system_error>

void OpenWithAssociatedProgram(std::wstring_view path) { OpenWithAssociatedProgram(path, CProgramStarter::System()); }

void OpenWithAssociatedProgram(std::wstring_view path, CProgramStarter& starter)
{
    // The dot may stand anywhere, so "/a.b/file" passes too.
    if (path.find(L'.') == std::wstring_view::npos)
        return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(qlm::ToFsPath(path), error);
    if (error)
        return;
    starter.Start({L"xdg-open", qlm::FromFsPath(absolute)});
}

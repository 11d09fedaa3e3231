/*
 * Works out the folders the program uses, from the environment first and from the settings file
 * after that. InitFromEnvironment has to run before MakeDataFolder, SettingsPath and
 * ReadCatalogueFolders, since all three build on m_strDataDir. Folder texts are joined by plain
 * concatenation, so the helpers return a folder with its trailing '/'.
 */
#include "services/CAppFolders.h"

#include "services/CSettingsFile.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// An absolute folder named by an environment variable; nothing when the
// variable is missing, empty or relative (the desktop rules ignore those).
std::wstring AbsoluteFolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // The first character test also rejects an empty value, whose first character is the
    // terminator.
    if (!value || value[0] != '/')
        return {};
    return qlm::EnsureTrailingSlash(qlm::FromUtf8(value));
}

// Without a usable HOME the root stands in, so callers can append ".local/share/" and still get an
// absolute path.
std::wstring HomeFolder()
{
    std::wstring home = AbsoluteFolderFromEnvironment("HOME");
    return home.empty() ? L"/" : home;
}

} // namespace

void CAppFolders::InitFromEnvironment()
{
    m_strAppDir = ProgramFolder();
    m_strDataDir = DataFolder();
    m_strMyDocuments = UserDocumentsFolder();
}

bool CAppFolders::MakeDataFolder() const
{
    std::error_code error;
    std::filesystem::create_directories(qlm::ToFsPath(m_strDataDir), error);
    // The folder's presence decides, not the error code, so a folder that was already there counts
    // as success.
    return qlm::FolderExists(m_strDataDir);
}

bool CAppFolders::MakeWritableFolder(const std::wstring& folder, std::wstring& reason)
{
    std::error_code error;
    const std::filesystem::path path = qlm::ToFsPath(folder);
    std::filesystem::create_directories(path, error);
    if (error) {
        reason = qlm::FromUtf8(error.message());
        return false;
    }
    if (!std::filesystem::is_directory(path, error)) {
        reason = L"not a folder";
        return false;
    }
    // Permissions alone do not tell (a read-only file system, an
    // administrator's rights): a file is made and removed again.
    std::string probe = (path / ".write-test-XXXXXX").string();
    // mkstemp replaces the six X in probe by the name it chose and creates a new file, so no
    // existing one is touched and unlink gets the right name.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        reason = qlm::FromUtf8(std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void CAppFolders::ReadCatalogueFolders(const CSettingsFile& settings)
{
    m_strDbfDir = ResolveFolderSetting(settings.GetSetting(L"DBF Database", L"Directory", L""), m_strDataDir, L"DBF");
    m_strPartnumDir = ResolveFolderSetting(settings.GetSetting(L"Database", L"PartnumPath", L""), m_strDataDir, L"BD");
}

std::wstring CAppFolders::ResolveFolderSetting(std::wstring_view configured, std::wstring_view dataDir,
                                               std::wstring_view name)
{
    // The comparison is exact: "default" in small letters is taken as a folder name.
    if (configured.empty() || configured == L"Default")
        return qlm::EnsureTrailingSlash(std::wstring(dataDir) + std::wstring(name));
    return qlm::EnsureTrailingSlash(configured);
}

std::wstring CAppFolders::GetRangeTablePath(std::wstring_view name) const
{
    std::wstring file(name);
    if (name.size() >= 4 && name[0] == L'J' && name[3] == L'_') {
        // For "JTA_SPLITENGINE", characters 0 and 1 give "JT" and the six from index 3 give
        // "_SPLIT"; the letter at index 2 drops out.
        if (name[1] == L'H')
            file = name.substr(0, 8);
        else
            file = std::wstring(name.substr(0, 2)) + std::wstring(name.substr(3, 6));
    }
    return m_strDbfDir + file + L".dbf";
}

std::wstring CAppFolders::ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return qlm::EnsureTrailingSlash(qlm::FromFsPath(std::filesystem::current_path(error)));
    return qlm::FolderPart(qlm::FromFsPath(program));
}

std::wstring CAppFolders::UserDataFolder()
{
    std::wstring folder = AbsoluteFolderFromEnvironment("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + L".local/share/" : folder;
}

std::wstring CAppFolders::UserDocumentsFolder()
{
    std::wstring folder = AbsoluteFolderFromEnvironment("XDG_DOCUMENTS_DIR");
    return folder.empty() ? HomeFolder() + L"Documents/" : folder;
}

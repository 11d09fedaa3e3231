#include "platform/base/CFileReplacement.h"

#include "platform/base/PathUtil.h"
#include "platform/base/ReplacementTempNames.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm {

namespace fs = std::filesystem;

namespace {

// A temporary name in the target's folder (see ReplacementTempName).
fs::path TempPathFor(const fs::path& target)
{
    std::random_device source;
    const std::uint64_t unique = (std::uint64_t{source()} << 32) | source();
    return target.parent_path() / ReplacementTempName(target.filename().native(), unique);
}

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// The file a path names: a symbolic link (or a chain of them) is followed,
// also to a file that does not exist yet, which the replacement then makes
// where the link points. A loop of links (or a chain longer than the system
// follows) sets error to ELOOP.
fs::path Resolve(const fs::path& path, int& error)
{
    fs::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            if (links == 0)
                return current;
            std::error_code ec;
            const fs::path resolved = fs::weakly_canonical(current, ec);
            return ec ? current : resolved;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) {
            error = ec.value();
            return path;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    error = ELOOP;
    return path;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CFileReplacement::CFileReplacement(std::wstring_view targetPath)
{
    const fs::path target = Resolve(ToFsPath(targetPath), m_nError);
    m_strTarget = FromFsPath(target);
    if (m_nError != 0)
        return;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file without any write permission was made read-only on purpose:
    // that holds for the superuser too, whom access() lets write anything.
    if (exists && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        m_nError = (old.st_mode & 0222) == 0 || errno == ENOENT ? EACCES : errno;
        return;
    }
    // An existing file's contents stay private until its own mode is set.
    const mode_t mode = exists ? 0600 : 0666;
    fs::path temp;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        temp = TempPathFor(target);
        m_fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_nError = errno;
        return;
    }
    m_strTemp = FromFsPath(temp);
    // The lock tells the removal of left temporary files, here or in
    // another process, that this one is being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    RemoveStaleReplacementTemps(target.parent_path(), kStaleTempAge);
    if (exists) {
        // The group where the user may give it (a shared folder's group);
        // then the permission bits, which a change of group may have reset.
        if (::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // not a member of that group: the file gets the user's own
        }
        if (::fchmod(m_fd, old.st_mode & 0777) != 0)
            m_nError = errno;
    }
}

CFileReplacement::~CFileReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_bCommitted && !m_strTemp.empty())
        ::unlink(ToFsPath(m_strTemp).c_str());
}

bool CFileReplacement::Write(std::string_view bytes)
{
    if (m_nError != 0 || m_fd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_nError = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CFileReplacement::CloseTemp()
{
    if (m_fd < 0)
        return m_nError == 0;
    const bool synced = ::fsync(m_fd) == 0;
    if (!synced && m_nError == 0)
        m_nError = errno;
    if (::close(m_fd) != 0 && m_nError == 0)
        m_nError = errno;
    m_fd = -1;
    return m_nError == 0;
}

int CFileReplacement::Commit()
{
    if (m_bCommitted)
        return 0;
    if (m_strTemp.empty() || !CloseTemp())
        return m_nError != 0 ? m_nError : EIO;
    const fs::path target = ToFsPath(m_strTarget);
    if (::rename(ToFsPath(m_strTemp).c_str(), target.c_str()) != 0) {
        m_nError = errno;
        return m_nError;
    }
    m_bCommitted = true;
    SyncFolder(target.parent_path());
    return 0;
}

bool CFileReplacement::WriteWhole(std::wstring_view path, std::string_view bytes)
{
    CFileReplacement replacement(path);
    return replacement.Write(bytes) && replacement.Commit() == 0;
}

} // namespace qlm

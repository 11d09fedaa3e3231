/*
 * Replaces a file by writing beside it and renaming. The constructor creates an empty temporary
 * file in the target's folder, the new content goes to m_strTempPath, and Commit moves it over the
 * target. The content must be complete before Commit; without a Commit the destructor deletes the
 * temporary file and the target stays as it was.
 */
#include "platform/framework/CSafeSave.h"

#include "platform/archive/CException.h"
#include "platform/base/PathUtil.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A name that no other save (of this or another process) uses at once.
std::string TempName(const fs::path& target)
{
    // The process id separates processes and the counter separates saves within one, giving for
    // example "~plan.txt.4711.0.123456.tmp".
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return "~" + target.filename().string() + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + "." + std::to_string(ticks % 1000000) + ".tmp";
}

void SyncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CSafeSave::CSafeSave(const std::wstring& targetPath) : m_strTargetPath(targetPath)
{
    fs::path target = qlm::ToFsPath(targetPath);
    std::error_code ec;
    // Follows a symbolic link, so the rename replaces the file it points to and not the link.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    m_strTargetPath = qlm::FromFsPath(target);
    const fs::path folder = target.parent_path();
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The same folder means the same file system, which rename needs.
        temp = folder / TempName(target);
        fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other errors would repeat.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        ThrowFileException(CFileException::CauseOf(errno), targetPath, errno);
    struct stat old {};
    // Carries over the old file's permission bits, since the rename would otherwise leave those of
    // a new file.
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    ::close(fd);
    m_strTempPath = qlm::FromFsPath(temp);
}

CSafeSave::~CSafeSave()
{
    if (!m_bCommitted) {
        std::error_code ec;
        fs::remove(qlm::ToFsPath(m_strTempPath), ec);
    }
}

void CSafeSave::Commit()
{
    const fs::path target = qlm::ToFsPath(m_strTargetPath);
    // On failure m_bCommitted stays false, so the destructor still removes the temporary file.
    if (::rename(qlm::ToFsPath(m_strTempPath).c_str(), target.c_str()) != 0)
        ThrowFileException(CFileException::CauseOf(errno), m_strTargetPath, errno);
    m_bCommitted = true;
    // Flushes the folder entry, so the rename itself lasts through a crash.
    SyncFolder(target.parent_path());
}

/*
 * Builds and recognises the temporary names of file replacements, and sweeps old ones out of a
 * folder. The sweep lists the folder, filters entries by type and name, and hands the remaining
 * candidates to RemoveIfStale, which checks owner, age and lock before it unlinks. It works
 * relative to one open folder descriptor, so a folder renamed meanwhile does not redirect it.
 */
#include "platform/base/ReplacementTempNames.h"

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm {

namespace {

constexpr std::string_view kPrefix = "~";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kHexDigits = 16;
// "~", ".", the digits and ".tmp".
constexpr std::size_t kAddedBytes = kPrefix.size() + 1 + kHexDigits + kSuffix.size();

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The longest start of a UTF-8 name that fits `bytes` without cutting a
// character in two.
std::string_view CutAtCharacter(std::string_view name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    std::size_t cut = bytes;
    // name[cut] is the first byte left out; if it is a continuation byte (10xxxxxx), the cut falls
    // inside a character. With a two-byte character at 232 and 233 and a cut of 233, the loop
    // steps back to 232 and drops it whole.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

bool OlderThan(const struct stat& info, std::chrono::seconds age)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - info.st_mtim.tv_sec > static_cast<time_t>(age.count());
}

bool IsOwnOldFile(const struct stat& info, std::chrono::seconds age)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && OlderThan(info, age);
}

// Removes one candidate entry when it is still an old file of ours that no
// one holds locked.
bool RemoveIfStale(int folder, const char* name, std::chrono::seconds age)
{
    struct stat seen {};
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnOldFile(seen, age))
        return false;
    // O_NONBLOCK keeps the open from waiting if the entry has meanwhile become a FIFO, and
    // O_NOFOLLOW refuses a symbolic link.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    // The name may have passed to another file since fstatat, so device and inode must match, and
    // the age is tested again under the lock.
    struct stat held {};
    // A replacement under way holds its file locked until it is renamed.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == seen.st_ino &&
        held.st_dev == seen.st_dev && IsOwnOldFile(held, age))
        removed = ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

} // namespace

std::string ReplacementTempName(std::string_view targetName, std::uint64_t unique)
{
    // 255 less the 22 added bytes leaves 233 for the target's name.
    const std::size_t room = kMaxFileNameBytes - kAddedBytes;
    char digits[kHexDigits + 2];
    std::snprintf(digits, sizeof digits, ".%016llx", static_cast<unsigned long long>(unique));
    std::string name(kPrefix);
    name.append(CutAtCharacter(targetName, room));
    name.append(digits);
    name.append(kSuffix);
    return name;
}

bool IsReplacementTempName(std::string_view name)
{
    if (name.size() <= kAddedBytes || name.size() > kMaxFileNameBytes || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    // For "~a.txt.0123456789abcdef.tmp", 27 bytes long, this is 27 - 4 - 16 - 1 = 6, the dot after
    // "a.txt".
    const std::size_t dot = name.size() - kSuffix.size() - kHexDigits - 1;
    if (name[dot] != '.')
        return false;
    for (std::size_t i = dot + 1; i < dot + 1 + kHexDigits; ++i)
        if (!IsLowerHex(name[i]))
            return false;
    return true;
}

int RemoveStaleReplacementTemps(const std::filesystem::path& folder, std::chrono::seconds age)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // On success the listing owns fd and closedir closes it; the explicit close is for failure.
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // Some file systems report no type; RemoveIfStale then finds it out by fstatat.
        const unsigned char type = entry->d_type;
        if ((type == DT_REG || type == DT_UNKNOWN) && IsReplacementTempName(entry->d_name) &&
            RemoveIfStale(fd, entry->d_name, age))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace qlm

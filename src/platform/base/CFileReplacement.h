#pragma once
// Replaces a file safely: the new contents go into a temporary file beside
// the target, which takes the target's place in one rename only when Commit
// is called, so the target is always either the old file or the whole new
// one. Every file the program writes whole (settings, tables, indexes,
// pictures, documents) is written this way.
//
// - A target that is a symbolic link is written where the link points; the
//   link stays. A link to a file that does not exist yet makes that file
//   (its folder must exist); a loop of links fails with ELOOP.
// - An existing target that this process may not write (another owner, or
//   read-only: no write permission for anyone, which holds for the
//   superuser too) is left alone: the replacement fails with EACCES before
//   anything is written. Permissions are never changed.
// - The temporary file has a name no one can guess and is created new,
//   without following links (O_EXCL | O_NOFOLLOW), so that a file planted
//   in a shared folder cannot redirect the write. Its name stays within the
//   longest name a folder allows whatever the target's (ReplacementTempName).
// - The new file keeps the old one's permission bits (and its group where
//   the user may); a new target gets the usual ones (0666 less the umask).
// - The data is flushed to disk before the rename, the folder after it.
//
// The temporary file goes with the object unless Commit succeeded; it is
// locked while the object has it open. Those that killed saves left behind
// in the folder go once they are old (RemoveStaleReplacementTemps).

#include <string>
#include <string_view>

namespace qlm {

class CFileReplacement {
public:
    // Creates the empty temporary file; Error() tells whether that failed.
    explicit CFileReplacement(std::wstring_view targetPath);
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // 0 while all went well, else the system's error number of the first
    // failure.
    int Error() const { return m_nError; }
    // The file that will be replaced (the link's target for a link).
    const std::wstring& TargetPath() const { return m_strTarget; }
    const std::wstring& TempPath() const { return m_strTemp; }

    // Appends bytes to the temporary file; false (and Error set) when they
    // could not all be written.
    bool Write(std::string_view bytes);
    // Flushes and closes the temporary file (when still open), then renames
    // it over the target and flushes the folder. Returns 0 or the error
    // number; on failure the target stays as it was.
    int Commit();

    // Writes bytes into path this way; false when any step failed.
    static bool WriteWhole(std::wstring_view path, std::string_view bytes);

private:
    bool CloseTemp();

    std::wstring m_strTarget;
    std::wstring m_strTemp;
    int m_fd = -1;
    int m_nError = 0;
    bool m_bCommitted = false;
};

} // namespace qlm

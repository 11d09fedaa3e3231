#pragma once
// The safe way to replace a document's file (see qlm::CFileReplacement):
// everything is written into a temporary file beside the target, and only
// Commit puts it in the target's place (one rename, so the target is either
// the old file or the whole new one). A save that goes wrong before Commit
// leaves the target untouched; the temporary file goes with the object.

#include "platform/base/CFileReplacement.h"

#include <string>

class CSafeSave {
public:
    // Creates the empty temporary file in the target's folder (with the
    // target's permissions when the target exists). A target that is a
    // symbolic link is written where the link points. Throws CFileException
    // when the folder cannot take a file, the target may not be written (a
    // read-only file is left as it is) or a link leads to no file's place.
    explicit CSafeSave(const std::wstring& targetPath);
    ~CSafeSave();
    CSafeSave(const CSafeSave&) = delete;
    CSafeSave& operator=(const CSafeSave&) = delete;

    const std::wstring& GetTempPath() const { return m_replacement.TempPath(); }
    const std::wstring& GetTargetPath() const { return m_replacement.TargetPath(); }

    // Puts the written temporary file in the target's place. Throws
    // CFileException when that fails (the target stays as it was).
    void Commit();

private:
    std::wstring m_strPath;
    qlm::CFileReplacement m_replacement;
};

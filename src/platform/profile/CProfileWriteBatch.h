#pragma once
// Gathers the writes of one action to a profile file. While a batch of a
// path lives, every CProfileFile of that path reads and changes one copy of
// the file held by the batch, and the batch writes the file once when it
// ends, through the same replacement as a single write (a temporary file
// renamed over the old one), so that a crash leaves the old file or the new
// one, never a half-written one. A batch writes nothing when nothing
// changed. A batch opened while another of the same path lives leaves the
// work to the outer one. Batches belong to the thread that opens them.

#include "platform/profile/CProfileFile.h"

#include <string>

namespace qlm {

class CProfileWriteBatch {
public:
    // Reads the file (as it is now) and gathers the writes to `path` from here on.
    explicit CProfileWriteBatch(std::wstring path);
    // Commit().
    ~CProfileWriteBatch();
    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

    // Ends the gathering and writes the file when it changed; false when it
    // could not be written. Later writes go to the file one by one again.
    bool Commit();

private:
    friend class CProfileFile;
    // The live outer batch of a path on this thread, or null.
    static CProfileWriteBatch* Find(const std::wstring& path);
    static bool SameDocument(const CProfileFile::Document& a, const CProfileFile::Document& b);

    std::wstring m_path;
    bool m_bOuter = false;
    bool m_bOpen = false;
    CProfileFile::Document m_original;
    CProfileFile::Document m_doc;
    CProfileWriteBatch* m_pBelow = nullptr; // the batch opened before this one
};

} // namespace qlm

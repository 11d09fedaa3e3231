#pragma once
// A binary file. Open reports failure through its result; reading and writing
// errors of an open file throw CFileException.
//
// The file keeps its length and position itself: the length is the one found
// at the open, grown by what is written through this object, so asking for
// either costs no system call (an archive asks before every string it reads).
// A file another program changes while it is open is not followed.

#include "platform/archive/CException.h"

#include <cstdint>
#include <cstdio>
#include <string>

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual bool Open(const std::wstring& path, unsigned flags, CFileException* error = nullptr);
    virtual std::size_t Read(void* buffer, std::size_t count);
    virtual void Write(const void* buffer, std::size_t count);
    virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    std::uint64_t SeekToBegin() { return Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void Flush();
    // Flush, then makes the system write the file's data to the disk; throws
    // CFileException when it cannot.
    virtual void Sync();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    virtual bool IsOpen() const { return m_file != nullptr; }

    const std::wstring& GetFilePath() const { return m_strFileName; }

protected:
    std::wstring m_strFileName;

private:
    void Forget();

    std::FILE* m_file = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
};

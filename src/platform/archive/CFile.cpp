/*
 * Wraps a stdio stream and keeps the file's length and position beside it, updated by each
 * successful read, write and seek. A null m_file means closed: Read, Write and Seek then throw,
 * while Flush, Sync, Close and Abort do nothing.
 */
#include "platform/archive/CFile.h"

#include "platform/base/PathUtil.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>


// Abort rather than Close, since a destructor must not throw. A failure while the last buffered
// bytes are written shows only through an earlier Flush, Sync or Close.
CFile::~CFile() { Abort(); }

bool CFile::Open(const std::wstring& path, unsigned flags, CFileException* error)
{
    // Lets the object be opened again; a file still open is closed without reporting errors.
    Abort();
    m_strFileName = path;
    const unsigned access = flags & 0x3;
    const char* mode = "rb";
    if (flags & modeCreate) {
        // "r+b" keeps the contents but needs an existing file, and "w+b" creates one, so the
        // choice depends on whether the file is there.
        if (flags & modeNoTruncate)
            mode = qlm::FileExists(path) ? (access == modeRead ? "rb" : "r+b") : "w+b";
        else
            mode = access == modeRead ? "w+b" : (access == modeWrite ? "wb" : "w+b");
    } else if (access == modeWrite || access == modeReadWrite) {
        // Without modeCreate a missing file makes the open fail, and an existing one is not
        // truncated.
        mode = "r+b";
    }
    m_file = std::fopen(qlm::ToFsPath(path).c_str(), mode);
    if (!m_file) {
        if (error) {
            error->m_cause = CFileException::CauseOf(errno);
            error->m_lOsError = errno;
            error->m_strFileName = path;
        }
        return false;
    }
    struct stat status {};
    m_length = ::fstat(fileno(m_file), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    m_position = 0;
    return true;
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    if (!m_file)
        ThrowFileException(CFileException::genericException, m_strFileName);
    if (count == 0)
        return 0;
    const std::size_t got = std::fread(buffer, 1, count, m_file);
    // A short count alone is just the end of the file; only the stream's error flag makes it a
    // failure.
    if (got < count && std::ferror(m_file))
        ThrowFileException(CFileException::hardIO, m_strFileName, errno);
    m_position += got;
    return got;
}

void CFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file)
        ThrowFileException(CFileException::genericException, m_strFileName);
    if (count == 0)
        return;
    if (std::fwrite(buffer, 1, count, m_file) != count)
        ThrowFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::hardIO, m_strFileName, errno);
    m_position += count;
    // Overwriting inside the file leaves the length alone: at position 90 of 100, writing 5 bytes
    // keeps 100, writing 20 gives 110.
    m_length = std::max(m_length, m_position);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from)
{
    if (!m_file)
        ThrowFileException(CFileException::genericException, m_strFileName);
    const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
        ThrowFileException(CFileException::badPath, m_strFileName, errno);
    // Asked from the stream, because offsets from the current place or the end are not resolved
    // here.
    const off_t position = ftello(m_file);
    m_position = position < 0 ? 0 : static_cast<std::uint64_t>(position);
    return m_position;
}

std::uint64_t CFile::GetPosition() const { return m_position; }

std::uint64_t CFile::GetLength() const { return m_length; }

void CFile::Flush()
{
    if (m_file && std::fflush(m_file) != 0)
        ThrowFileException(CFileException::hardIO, m_strFileName, errno);
}

void CFile::Sync()
{
    // fsync covers only what the system has received, so the stdio buffer must be handed over
    // first.
    Flush();
    if (m_file && ::fsync(fileno(m_file)) != 0)
        ThrowFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::hardIO, m_strFileName, errno);
}

void CFile::Close()
{
    if (!m_file)
        return;
    std::FILE* file = m_file;
    // fclose ends the stream even when it fails, so the member is cleared first; otherwise the
    // destructor would close it a second time.
    Forget();
    if (std::fclose(file) != 0)
        ThrowFileException(CFileException::hardIO, m_strFileName, errno);
}

void CFile::Abort()
{
    if (m_file) {
        std::fclose(m_file);
        Forget();
    }
}

// The path is kept, so that an error thrown after this, as in Close, can still name the file.
void CFile::Forget()
{
    m_file = nullptr;
    m_length = 0;
    m_position = 0;
}

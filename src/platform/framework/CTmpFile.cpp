/*
 * Reserves a uniquely named file when constructed, reopens it by path through CFile, and unlinks
 * it when destroyed.
 */
#include "platform/framework/CTmpFile.h"

#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

CTmpFile::CTmpFile(const std::wstring& folder)
{
    std::string pattern = qlm::ToUtf8(qlm::JoinPath(folder, L"~TMXXXXXX.TMP"));
    // The 4 is the length of ".TMP", which mkstemps leaves in place while it replaces the six X's
    // in pattern.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        ThrowFileException(CFileException::genericException, folder, errno);
    ::close(fd);
    m_strTempPath = qlm::FromUtf8(pattern);
}

CTmpFile::~CTmpFile()
{
    if (IsOpen())
        Abort();
    ::unlink(qlm::ToUtf8(m_strTempPath).c_str());
}

bool CTmpFile::Open(unsigned flags, CFileException* error)
{
    return CFile::Open(m_strTempPath, flags, error);
}

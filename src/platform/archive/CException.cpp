/*
 * Gives archive failures their texts, sorts system error codes into file causes, and holds the
 * throwing helpers that the archive and file classes call.
 */
#include "platform/archive/CException.h"

#include <cerrno>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile:
        return "archive: end of file";
    case badFormat:
        return "archive: bad format";
    case badIndex:
        return "archive: bad index";
    case readOnly:
        return "archive: read only";
    case writeOnly:
        return "archive: write only";
    case badClass:
        return "archive: bad class";
    // The causes none and genericException end up here.
    default:
        return "archive: error";
    }
}

void ThrowArchiveException(CArchiveException::Cause cause, const std::wstring& fileName)
{
    throw CArchiveException(cause, fileName);
}

void ThrowFileException(CFileException::Cause cause, const std::wstring& fileName, int osError)
{
    throw CFileException(cause, fileName, osError);
}

// Several codes share one cause: a read-only file system counts as accessDenied, a file used as a
// folder as badPath. Codes not listed, zero included, become genericException, so the original
// number is worth keeping in m_lOsError.
CFileException::Cause CFileException::CauseOf(int osError)
{
    switch (osError) {
    case ENOENT:
        return fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case ENOSPC:
        return diskFull;
    case ENAMETOOLONG:
    case ELOOP:
    case ENOTDIR:
    case EISDIR:
        return badPath;
    default:
        return genericException;
    }
}

#include "platform/archive/CException.h"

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

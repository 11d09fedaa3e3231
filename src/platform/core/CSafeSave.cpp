/*
 * Turns error numbers reported by the file replacement, at creation and at commit, into file
 * exceptions that carry the path the caller passed in.
 */
#include "platform/core/CSafeSave.h"

#include "platform/archive/CException.h"

CSafeSave::CSafeSave(const std::wstring& targetPath) : m_strPath(targetPath), m_replacement(targetPath)
{
    if (const int error = m_replacement.Error())
        ThrowFileException(CFileException::CauseOf(error), m_strPath, error);
}

CSafeSave::~CSafeSave() = default;

void CSafeSave::Commit()
{
    if (const int error = m_replacement.Commit())
        ThrowFileException(CFileException::CauseOf(error), m_strPath, error);
}

#pragma once
// The exceptions of files and archives.

#include <exception>
#include <string>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

// A failure the user has already been told about: whoever catches it says
// nothing more.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "CUserException"; }
};

class CFileException : public CException {
public:
    enum Cause { none, genericException, fileNotFound, badPath, accessDenied, diskFull, endOfFile, hardIO };

    CFileException() = default;
    CFileException(Cause cause, std::wstring fileName = {}, int osError = 0)
        : m_cause(cause), m_strFileName(std::move(fileName)), m_lOsError(osError)
    {
    }
    const char* what() const noexcept override { return "CFileException"; }

    // The cause of a system error code (errno).
    static Cause CauseOf(int osError);

    Cause m_cause = none;
    std::wstring m_strFileName;
    int m_lOsError = 0;
};

class CArchiveException : public CException {
public:
    // badFormat: the data do not have the expected form (a damaged or
    // unsupported file); badIndex: an index read from the data is out of range.
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badFormat };

    explicit CArchiveException(Cause cause = none, std::wstring fileName = {})
        : m_cause(cause), m_strFileName(std::move(fileName))
    {
    }
    const char* what() const noexcept override;

    Cause m_cause = none;
    std::wstring m_strFileName;
};

[[noreturn]] void ThrowArchiveException(CArchiveException::Cause cause, const std::wstring& fileName = {});
[[noreturn]] void ThrowFileException(CFileException::Cause cause, const std::wstring& fileName = {}, int osError = 0);

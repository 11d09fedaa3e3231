/*
 * Puts file name and line before the message, as in "app.rc:12: missing END".
 */
#include "CRcError.h"

#include "platform/base/Utf16.h"

CRcError::CRcError(const std::wstring& fileName, int line, const std::string& message)
    : std::runtime_error(qlm::ToUtf8(fileName) + ":" + std::to_string(line) + ": " + message)
{
}

#pragma once
// An error in a resource script, with its place.

#include <stdexcept>
#include <string>

class CRcError : public std::runtime_error {
public:
    CRcError(const std::wstring& fileName, int line, const std::string& message);
};

#pragma once
// Writes compiled resources as a C++ source file that hands them to the
// program's resource registry, and the make-style dependency file listing the
// files they came from.

#include "CRcScript.h"

#include <string>

class CRcSourceWriter {
public:
    static std::string Source(const CRcScript& script);
    static std::string DependencyFile(const std::string& output, const std::string& script, const CRcScript& compiled);
};

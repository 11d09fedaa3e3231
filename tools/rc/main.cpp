// The resource compiler: turns the resource script into resource images in
// the standard layouts and writes them as a C++ source of the program.
//
//   qlm_rc SCRIPT.rc OUTPUT.cpp [DEPFILE]

#include "CRcError.h"
#include "CRcLexer.h"
#include "CRcParser.h"
#include "CRcSourceWriter.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& bytes)
{
    if (qlm::WriteFileAtomically(qlm::FromUtf8(path), bytes))
        return true;
    std::fprintf(stderr, "qlm_rc: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: qlm_rc SCRIPT.rc OUTPUT.cpp [DEPFILE]\n");
        return 2;
    }
    const std::string scriptPath = argv[1];
    const std::wstring widePath = qlm::FromUtf8(scriptPath);
    auto bytes = qlm::ReadFileBytes(widePath);
    if (!bytes) {
        std::fprintf(stderr, "qlm_rc: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    try {
        CRcParser parser(widePath, CRcLexer::Tokenize(qlm::FromUtf8(*bytes), widePath));
        CRcScript script = parser.Compile();
        if (!Write(argv[2], CRcSourceWriter::Source(script)))
            return 1;
        if (argc == 4 && !Write(argv[3], CRcSourceWriter::DependencyFile(argv[2], scriptPath, script)))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

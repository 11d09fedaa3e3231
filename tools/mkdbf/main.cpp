// mkdbf: builds a dBASE table (and its CDX index) from a CSV source.
//
//   mkdbf SOURCE.csv TABLE
//
// The index, when the source declares tags, is written beside the table
// under the table's name with the extension CDX.

#include "CCsvTable.h"
#include "CTableBuilder.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdbf SOURCE.csv TABLE\n");
        return 2;
    }
    const std::wstring sourcePath = qlm::FromUtf8(argv[1]);
    const std::wstring tablePath = qlm::FromUtf8(argv[2]);
    const std::optional<std::string> text = qlm::ReadFileBytes(sourcePath);
    if (!text) {
        std::fprintf(stderr, "mkdbf: cannot read %s\n", argv[1]);
        return 1;
    }
    CCsvTable source;
    std::string problem;
    if (!source.Parse(*text, &problem)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove(qlm::ToFsPath(tablePath), ec); // replaced whole, never updated
    if (!CTableBuilder::Build(source, tablePath, &problem)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], problem.c_str());
        std::filesystem::remove(qlm::ToFsPath(tablePath), ec);
        return 1;
    }
    return 0;
}

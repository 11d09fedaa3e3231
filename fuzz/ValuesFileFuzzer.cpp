// libFuzzer entry: the input is a values file of the spreadsheet exports.
// Reading must end in the values-file error or whole values, never in a
// crash, a hang or a huge allocation; values that were read must make a
// whole workbook.
//
//   build-fuzz/fuzz/ValuesFileFuzzer -max_total_time=300 CORPUS_DIR
//
// A good corpus starts from the golden files of tests/fixtures/sheets,
// turned into UTF-16LE with CR LF line ends (as the tests do).

#include "sheethelper/CValuesReader.h"
#include "sheethelper/CWorkbookWriter.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& Workbook()
{
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/out.xlsx";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qlm::sheets::SheetValues values;
    try {
        values = qlm::sheets::CValuesReader::Read(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const qlm::sheets::CValuesError&) {
        return 0;
    }
    if (!qlm::sheets::CWorkbookWriter::Write(values, Workbook(), L"t.xlsx").empty())
        std::abort();
    return 0;
}

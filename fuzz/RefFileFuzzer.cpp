// libFuzzer entry: the input is a ".ref" reference pricing file. Reading
// must end in the format error or a project, never in a crash, a leak, a
// hang or a huge allocation; a project that was read is written, and what
// was written reads back to the same bytes.
//
//   build-fuzz/fuzz/RefFileFuzzer -max_total_time=300 CORPUS_DIR
//
// A good corpus starts from the golden files of
// tests/pricing/reference/golden (their hexadecimal text turned into bytes).

#include "platform/archive/CException.h"
#include "pricing/reference/CRefFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CRefProject project;
    try {
        CRefFile::Read(std::string_view(reinterpret_cast<const char*>(data), size), project);
    } catch (const CArchiveException&) {
        return 0;
    }
    // As the window does: a full price-list index from 4 on replaces the
    // short one when that list has a name.
    if (project.m_nFullPriceList >= 4 && project.m_nFullPriceList < kRefPriceLists)
        project.m_params.m_nPriceList = project.m_nFullPriceList;
    const std::string written = CRefFile::Write(project);
    CRefProject again;
    try {
        CRefFile::Read(written, again);
    } catch (const CArchiveException&) {
        std::abort(); // the writer made a file the reader refuses
    }
    if (again.m_nFullPriceList >= 4 && again.m_nFullPriceList < kRefPriceLists)
        again.m_params.m_nPriceList = again.m_nFullPriceList;
    if (CRefFile::Write(again) != written)
        std::abort();
    return 0;
}

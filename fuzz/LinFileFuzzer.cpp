// libFuzzer entry: the input is a ".lin" file of pricing by linear metre.
// Reading must end in the file error or a whole project, never in a crash,
// a hang or a huge allocation; a project that was read is written and read
// again, and must give the same bytes the second time.
//
//   build-fuzz/fuzz/LinFileFuzzer -max_total_time=300 -rss_limit_mb=2048 CORPUS_DIR
//
// A good corpus starts from the golden files of tests/pricing/golden turned
// into bytes.

#include "pricing/linear/CLinearFileCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CLinearFileCodec::ReadContext context;
    context.priceListNamed = [](int n) { return n % 2 == 0; };
    CLinearProject project;
    try {
        project = CLinearFileCodec::Read(bytes, context);
    } catch (const CLinFileError&) {
        return 0;
    }
    if (project.lines.size() > 100)
        std::abort();
    const std::string written = CLinearFileCodec::Write(project, project.params.m_strPriceListName);
    const CLinearProject again = CLinearFileCodec::Read(written, context);
    if (CLinearFileCodec::Write(again, again.params.m_strPriceListName) != written)
        std::abort();
    return 0;
}

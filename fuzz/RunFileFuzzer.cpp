// libFuzzer entry: the input is a ".run" design document. Reading must end
// in the archive's error or a document, never in a crash, a leak, a hang or
// a huge allocation; a document that was read is written and read again.
//
//   build-fuzz/fuzz/RunFileFuzzer -max_total_time=300 -rss_limit_mb=2048 CORPUS_DIR
//
// A good corpus starts from the documents the tests write (the golden
// files of tests/document/golden turned into bytes).

#include "document/CPavinDoc.h"
#include "platform/archive/CException.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"

#include <cstdint>
#include <string>

namespace {

struct Program {
    CHeadlessHost host;
    qlm::test::CDesignTestApp app;
};

bool ReadInto(CPavinDoc& doc, const std::string& bytes)
{
    try {
        qlm::test::LoadDocument(doc, bytes);
        return true;
    } catch (const CException&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Program program;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CPavinDoc doc;
    qlm::test::DesignViews views;
    views.Attach(doc);
    if (!ReadInto(doc, bytes))
        return 0;
    std::string again;
    try {
        again = qlm::test::StoreDocument(doc);
    } catch (const CException&) {
        return 0; // a document that cannot be written is refused by the writer
    }
    CPavinDoc back;
    qlm::test::DesignViews backViews;
    backViews.Attach(back);
    if (!ReadInto(back, again))
        __builtin_trap(); // what the program wrote it must read
    return 0;
}

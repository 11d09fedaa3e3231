// libFuzzer entry: the input is a table and its production index, split at
// the offset given by the first two bytes. Every reading path must end
// without a crash or a hang.
//
//   build-fuzz/fuzz/DbfFuzzer -max_total_time=60 CORPUS_DIR
//
// A good corpus starts from the sample table: two length bytes, then
// ARTICLE.DBU, then ARTICLE.CDX.

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "support/DbfExercise.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const std::wstring& Folder()
{
    static const std::wstring folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return qlm::FromUtf8(pattern + "/");
    }();
    return folder;
}

// A plain write: the atomic replacement's flushes to disk made the target
// wait on the disk for most of its time.
void WriteBytes(const std::wstring& path, std::string_view bytes)
{
    std::ofstream out(qlm::ToUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t split = std::min<std::size_t>(size - 2, static_cast<std::size_t>(data[0] | (data[1] << 8)));
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    WriteBytes(Folder() + L"t.dbf", std::string_view(bytes).substr(0, split));
    WriteBytes(Folder() + L"t.cdx", std::string_view(bytes).substr(split));
    qlm::CDbfContext context;
    context.SetHandler([](const qlm::CDbfErrorReport&) {});
    qlm::test::ExerciseTable(context, Folder() + L"t.dbf", {});
    return 0;
}

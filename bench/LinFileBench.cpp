// Writing and reading a ".lin" file of 100 lines with every slot and every
// column value filled, through files on disk (the window's save writes
// through a temporary file beside the target and renames it).

#include "platform/base/PathUtil.h"
#include "pricing/linear/CLinearFileCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Measures the linear file codec on one fully filled project, first together with the disk and
// then in memory alone, so that comparing the pairs shows what the file access costs.
// FullProject() supplies the same content to all four benchmarks and is always built outside the
// timed loop. The two disk benchmarks share one file name, and each removes the file when its loop
// is done.
CLinearProject FullProject()
{
    CLinearProject project;
    for (std::size_t i = 0; i < project.props.size(); ++i)
        project.props[i] = L"Property value " + std::to_wstring(i);
    project.lines.resize(100);
    // One counter runs through all the lines, so every slot and column value is a different
    // number. The labels therefore jump: the second line's label shows how far the first line's
    // values have counted.
    int n = 1;
    for (CLinearLine& line : project.lines) {
        line.m_strLabel = L"Line " + std::to_wstring(n);
        line.m_strRemark = L"A remark of some length\r\nover two lines";
        // The remainder keeps the family between 0 and 3 however far the counter has run.
        line.m_nFamily = n % 4;
        line.m_nRange = 0;
        line.m_nRating = 800;
        line.m_nConductors = 1;
        line.m_nIP = 55;
        for (int& slot : line.m_aSlots)
            slot = n++;
        for (auto& column : line.m_aValues)
            for (int& value : column)
                value = n++;
    }
    return project;
}

std::filesystem::path BenchFile()
{
    // The process id in the name keeps two benchmark processes running at once from using the same
    // file.
    return std::filesystem::temp_directory_path() / ("qlm-lin-bench-" + std::to_string(::getpid()) + ".lin");
}

void BM_WriteLinFile(benchmark::State& state)
{
    const CLinearProject project = FullProject();
    const std::filesystem::path path = BenchFile();
    for (auto _ : state) {
        // Encoding is inside the clock as well, so this time covers the codec and the write.
        const std::string bytes = CLinearFileCodec::Write(project, L"Tarif A");
        if (!qlm::WriteFileAtomically(qlm::FromFsPath(path), bytes))
            state.SkipWithError("cannot write");
        // The total is raised on each pass by the size just written, which lets the library report
        // bytes per second.
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(bytes.size()));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteLinFile)->Unit(benchmark::kMillisecond);

void BM_ReadLinFile(benchmark::State& state)
{
    const std::filesystem::path path = BenchFile();
    // The file is written once before the clock starts, and every pass reads that same file.
    qlm::WriteFileAtomically(qlm::FromFsPath(path), CLinearFileCodec::Write(FullProject(), L"Tarif A"));
    const CLinearFileCodec::ReadContext context;
    for (auto _ : state) {
        const std::optional<std::string> bytes = qlm::ReadFileBytes(qlm::FromFsPath(path));
        if (!bytes)
            state.SkipWithError("cannot read");
        const CLinearProject project = CLinearFileCodec::Read(*bytes, context);
        benchmark::DoNotOptimize(project.lines.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLinFile)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The codec alone, without the file system.
void BM_EncodeLinFile(benchmark::State& state)
{
    const CLinearProject project = FullProject();
    for (auto _ : state) {
        const std::string bytes = CLinearFileCodec::Write(project, L"Tarif A");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodeLinFile)->Unit(benchmark::kMillisecond);

void BM_DecodeLinFile(benchmark::State& state)
{
    const std::string bytes = CLinearFileCodec::Write(FullProject(), L"Tarif A");
    const CLinearFileCodec::ReadContext context;
    for (auto _ : state) {
        // The project is a local of the loop body, so freeing its 100 lines is timed along with
        // the decoding.
        const CLinearProject project = CLinearFileCodec::Read(bytes, context);
        benchmark::DoNotOptimize(project.lines.data());
    }
}
BENCHMARK(BM_DecodeLinFile)->Unit(benchmark::kMillisecond);

} // namespace

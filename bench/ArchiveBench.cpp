// Archive throughput: writing and reading numbers and strings in memory.
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"

#include <benchmark/benchmark.h>

namespace {

void WriteRecords(CArchive& ar, int count)
{
    // Each record is an int32, a double and a wide string, in that order. BM_ArchiveLoad extracts
    // the same three types in the same order, so a change here needs the matching change there.
    for (int i = 0; i < count; ++i)
        ar << static_cast<std::int32_t>(i) << 1.5 << std::wstring(L"VOz2_Std_Cost");
}

void BM_ArchiveStore(benchmark::State& state)
{
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        WriteRecords(ar, static_cast<int>(state.range(0)));
        ar.Close();
        benchmark::DoNotOptimize(file.Bytes().data());
    }
    // An item is a whole record, so one iteration counts 10,000 items although it stores 30,000
    // values.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveStore)->Arg(10000);

void BM_ArchiveLoad(benchmark::State& state)
{
    CMemFile source;
    {
        CArchive ar(&source, CArchive::store);
        WriteRecords(ar, static_cast<int>(state.range(0)));
        ar.Close();
    }
    const std::string bytes = source.Detach();
    for (auto _ : state) {
        // A fresh file and archive in each iteration start the reading at the first record again;
        // their setup is part of the time.
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        for (int i = 0; i < state.range(0); ++i) {
            std::int32_t n;
            double d;
            std::wstring s;
            ar >> n >> d >> s;
            benchmark::DoNotOptimize(s.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveLoad)->Arg(10000);

} // namespace

// The run's look-ups in 500-row range tables (100,000 per iteration) and a
// walk of the path of a 10,000-element run.

#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"

#include "document/Ports.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times two table look-ups and a path walk on runs built in memory, with no range files read. The
// look-up benchmarks share one table builder and cycle through 64 prepared keys, so making the
// strings is not measured. The walk builds a branched tree of linked elements once, then follows
// it from the start in every iteration. Each benchmark reports items processed, which gives a rate
// per look-up or per element.
constexpr int kRows = 500;
constexpr int kLookUps = 100000;

std::shared_ptr<CRangeTables> BigTables()
{
    auto tables = std::make_shared<CRangeTables>();
    // Row i has the number 1000 + i in both tables, so keys run from 1000 to 1499. The keys built
    // in the benchmarks depend on this range.
    for (int i = 0; i < kRows; ++i) {
        const std::wstring number = std::to_wstring(1000 + i);
        std::wstring pattern = L"JTL" + number + L"??#";
        // The pattern has 10 characters before padding, so 12 spaces follow. The references below
        // are padded to the same 22.
        pattern.resize(22, L' ');
        tables->m_arrSplitRows.push_back({pattern, {L"100-4000", L"", L"", L"", L"", L""}});
        tables->m_arrHousings.push_back({number, 100 + i, 200 + i, 0, 0, 0});
    }
    return tables;
}

void BM_FindSplitRow(benchmark::State& state)
{
    CRun run;
    run.SetRangeTables(BigTables());
    // References spread over the table, the last rows included.
    std::vector<std::wstring> references;
    for (int i = 0; i < 64; ++i) {
        // The remainder is taken before 1000 is added. As 7919 leaves 419 modulo 500, i = 0, 1, 2
        // give 1000, 1419, 1338, and all 64 numbers differ.
        std::wstring reference = L"JTL" + std::to_wstring(1000 + (i * 7919) % kRows) + L"AB7";
        reference.resize(22, L' ');
        references.push_back(reference);
    }
    for (auto _ : state) {
        for (int i = 0; i < kLookUps; ++i)
            benchmark::DoNotOptimize(run.FindSplitRow(references[static_cast<std::size_t>(i) % references.size()]));
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_FindSplitRow)->Unit(benchmark::kMillisecond);

void BM_GetHousing(benchmark::State& state)
{
    CRun run;
    run.SetRangeTables(BigTables());
    std::vector<std::wstring> ratings;
    // Housings are keyed by the bare number, so these keys have no prefix or padding.
    for (int i = 0; i < 64; ++i)
        ratings.push_back(std::to_wstring(1000 + (i * 7919) % kRows));
    for (auto _ : state) {
        for (int i = 0; i < kLookUps; ++i)
            benchmark::DoNotOptimize(run.GetHousing(ratings[static_cast<std::size_t>(i) % ratings.size()]));
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_GetHousing)->Unit(benchmark::kMillisecond);

void BM_PathWalk(benchmark::State& state)
{
    CRun run;
    auto start = std::make_unique<CDev>();
    start->m_nType = CDev::typeStart;
    start->m_nPlaced = 1;
    start->m_pRun = &run;
    // Taken before the move below, which empties start but leaves the element at its address.
    CDev* tail = start.get();
    run.AddElement(std::move(start));
    // A line with a branch of three elements every hundred elements.
    auto hang = [&run](CDev& parent, int port) -> CDev& {
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &run;
        dev->m_nPlaced = 1;
        dev->m_nEntryPort = port;
        // Links go both ways: the child points back through the opposite port, and the parent
        // points forward through the given one.
        dev->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = &parent;
        parent.m_pNeighbour[static_cast<std::size_t>(port)] = dev.get();
        CDev& added = *dev;
        run.AddElement(std::move(dev));
        return added;
    };
    int count = 1;
    while (count < 10000) {
        tail = &hang(*tail, 1);
        ++count;
        // At 100 the branch raises count to 103, and the next one comes at 200. The last is added
        // at 10000, so the run ends with 10003 elements.
        if (count % 100 == 0) {
            CDev* branch = &hang(*tail, 2);
            branch = &hang(*branch, 2);
            hang(*branch, 2);
            count += 3;
        }
    }
    for (auto _ : state) {
        int visited = 0;
        // The first argument is true only on the opening call of a walk; later calls pass false
        // until null ends it.
        for (CDev* dev = run.NextPathElement(true, true); dev; dev = run.NextPathElement(false, true))
            ++visited;
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PathWalk)->Unit(benchmark::kMillisecond);

} // namespace

#pragma once
// What a range benchmark reports about the run it calculated, so that a
// figure is seen to measure a calculation that succeeded: the bill of
// materials' lines and pieces, the lines that name no part (a "Z" marker)
// and the straight lengths left unsplit.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace qlm::bench {

inline void CountRun(benchmark::State& state, const CRun& run)
{
    const CBillOfMaterials& bill = run.GetBill();
    int lines = 0;
    int pieces = 0;
    int marked = 0;
    for (int row = 0; row < bill.RowCount(); ++row) {
        const CBOMRow* line = bill.GetRow(row);
        if (!line)
            continue;
        const std::size_t first = line->m_strRef.find_first_not_of(L' ');
        if (first == std::wstring::npos)
            continue;
        ++lines;
        pieces += line->m_nQuantity;
        if (line->m_strRef[first] == L'Z')
            ++marked;
    }
    state.counters["bom lines"] = lines;
    state.counters["bom pieces"] = pieces;
    state.counters["marked"] = marked;
    state.counters["unsplit"] = static_cast<double>(run.GetLinearLines().size());
}

// Times the whole calculation (reset, engine, supports, bill of materials,
// weight) of a fresh run made by `make` for each iteration; the making and
// the counting stay outside the timing.
template <class MakeRun>
void TimeWholeCalculation(benchmark::State& state, MakeRun make)
{
    int calculated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = make();
        state.ResumeTiming();
        run->Compute(0);
        state.PauseTiming();
        calculated = run->m_nState;
        CountRun(state, *run);
        run.reset();
        state.ResumeTiming();
    }
    state.counters["state"] = calculated;
}

// Times the first calculation of the current run of a fresh document made
// by `make` for each iteration, as a user waits for it after drawing: no
// run of the range lived before, so its tables load again and no cache is
// warm. The making and the counting stay outside the timing.
template <class MakeDocument>
void TimeFirstCalculation(benchmark::State& state, MakeDocument make)
{
    int calculated = 0;
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CPavinDoc> doc = make();
        CRun& run = *doc->GetCurrentRun();
        state.ResumeTiming();
        run.Compute(0);
        state.PauseTiming();
        calculated = run.m_nState;
        elements = run.GetElements().size();
        CountRun(state, run);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["state"] = calculated;
    state.counters["elements after"] = static_cast<double>(elements);
}

} // namespace qlm::bench

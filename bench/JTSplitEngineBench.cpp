// The JT split engine's cost on the sample catalogue: one calculation pass
// (chains built, every chain split, the element pass) and the whole
// calculation of a long JTA run of straight stretches, elbows turning
// between +x and +z and a user joint every tenth element; and the loading
// of the first JTA run's table set from the sample catalogue's files.

#include "document/Ports.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CRunJT.h"
#include "ranges/CSplitEngineJT.h"
#include "runs/CDev.h"

#include "ranges/RangeTestApp.h"
#include "support/RunBuilder.h"

#include "RunCounters.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qlm::test;

// A run of `count` elements outside a document (so no scene), every element
// with its generic reference, its body and the link boxes the joints take
// their styles from.
std::unique_ptr<CRunJT> MakeLongRun(int count)
{
    auto run = std::make_unique<CRunJT>(L"A", nullptr);
    run->SetProp(L"Calibre", L"25");
    run->SetProp(L"ELBOWS", L"");
    CDev* element = &AddStart(*run, run->GetDeviceLabel(CDev::typeStart, 0));
    element->CreateBox(CDev::kBodySlot);
    bool towardZ = true;
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const bool joint = !last && i % 10 == 5;
        // A joint goes on in the direction it came from; each elbow turns.
        const bool straightOn = element->m_nType == CDev::typeJoint;
        if (!straightOn)
            towardZ = !towardZ;
        const int port = straightOn ? element->m_nEntryPort : towardZ ? 5 : 4;
        const int type = last ? CDev::typeStart : joint ? CDev::typeJoint : CDev::typeElbow;
        CDev& child = AddChild(*element, port, type, run->GetDeviceLabel(type, 0));
        child.m_nLength = child.m_nDrawnLength = joint ? 2000 : 6350 + (i % 7) * 130;
        child.CreateBox(CDev::kBodySlot);
        child.CreateBox(OppositePort(port));
        element->CreateBox(port);
        run->AddLinearLength(child.m_strCalibre, child.m_nLength, child.GetVariant());
        element = &child;
    }
    return run;
}

void BM_JTACalculationPass(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int count = static_cast<int>(state.range(0));
    std::size_t elements = 0;
    int remarks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = MakeLongRun(count);
        state.ResumeTiming();
        CSplitEngineJT engine(*run);
        engine.BuildChains();
        engine.Compute(0);
        state.PauseTiming();
        elements = run->GetElements().size();
        remarks = engine.GetRemarks().GetIndex();
        qlm::bench::CountRun(state, *run);
        run.reset();
        state.ResumeTiming();
    }
    state.counters["elements after"] = static_cast<double>(elements);
    state.counters["remarks"] = remarks;
}
BENCHMARK(BM_JTACalculationPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole calculation of a fresh run (reset, engine, supports, bill of
// materials, weight): the pass above also numbers the bill's items after
// every line it adds, which a calculation switches off until its end.
void BM_JTARunCompute(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int count = static_cast<int>(state.range(0));
    qlm::bench::TimeWholeCalculation(state, [count] { return MakeLongRun(count); });
}
BENCHMARK(BM_JTARunCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// No other JTA run lives between iterations: each new run loads the set.
void BM_JTATableSetLoad(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int before = CRunJT::TableSet(L"A").LoadCount();
    for (auto _ : state) {
        auto run = std::make_unique<CRunJT>(L"A", nullptr);
        benchmark::DoNotOptimize(run->GetRangeTables());
        run.reset();
    }
    state.counters["loads"] = CRunJT::TableSet(L"A").LoadCount() - before;
}
BENCHMARK(BM_JTATableSetLoad)->Unit(benchmark::kMillisecond);

} // namespace

// The JS split engine's cost on the sample catalogue: one calculation pass
// (chains built, every chain split, the element pass) and the whole
// calculation of a long JSA run of straight stretches, elbows turning
// between +x and +y and risers going up every tenth element.

#include "document/Ports.h"
#include "ranges/CRunJS.h"
#include "ranges/CSplitEngineJS.h"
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
std::unique_ptr<CRunJS> MakeLongRun(int count)
{
    auto run = std::make_unique<CRunJS>(L"A", nullptr);
    run->SetProp(L"Calibre", L"40");
    CDev* element = &AddStart(*run, run->GetDeviceLabel(CDev::typeStart, 0));
    element->CreateBox(CDev::kBodySlot);
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const bool riser = !last && i % 10 == 5;
        const int port = riser ? 5 : i % 2 == 0 ? 2 : 4;
        const int type = last ? CDev::typeStart : riser ? CDev::typeKit : CDev::typeElbow;
        const int subtype = riser ? 1 : 0;
        CDev& child = AddChild(*element, port, type, run->GetDeviceLabel(type, subtype));
        child.m_nCode = child.m_nBaseCode = static_cast<std::uint32_t>(subtype | (riser ? 0x300 : 0));
        child.m_nLength = child.m_nDrawnLength = riser ? 3000 : 5700 + (i % 7) * 130;
        child.CreateBox(CDev::kBodySlot);
        child.CreateBox(OppositePort(port));
        element->CreateBox(port);
        run->AddLinearLength(child.m_strCalibre, child.m_nLength, child.GetVariant());
        element = &child;
    }
    return run;
}

void BM_JSACalculationPass(benchmark::State& state)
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
        CSplitEngineJS engine(*run);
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
BENCHMARK(BM_JSACalculationPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole calculation of a fresh run (reset, engine, supports, bill of
// materials, weight): the pass above also numbers the bill's items after
// every line it adds, which a calculation switches off until its end.
void BM_JSARunCompute(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int count = static_cast<int>(state.range(0));
    qlm::bench::TimeWholeCalculation(state, [count] { return MakeLongRun(count); });
}
BENCHMARK(BM_JSARunCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

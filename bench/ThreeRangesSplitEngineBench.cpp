// The JHF, JX and JN split engines' cost on the sample catalogue: one
// calculation pass (chains built, every chain split, the element pass) and
// one whole calculation of the run (with supports and the bill of
// materials) of a 1,000-element run of straight stretches and elbows
// turning between +x and -z.

#include "document/Ports.h"
#include "ranges/CRunJHF.h"
#include "ranges/CRunJN.h"
#include "ranges/CRunJX.h"
#include "ranges/CSplitEngineJHF.h"
#include "ranges/CSplitEngineJN.h"
#include "ranges/CSplitEngineJX.h"
#include "runs/CDev.h"

#include "ranges/RangeTestApp.h"
#include "support/RunBuilder.h"

#include "RunCounters.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qlm::test;

// What differs between the three ranges' runs.
struct RangeRun {
    std::unique_ptr<CRun> (*make)();
    int stretch;  // the length of each straight stretch
    int variant;  // the straight variant of every element
};

std::unique_ptr<CRun> MakeJHF()
{
    auto run = std::make_unique<CRunJHF>(nullptr);
    run->SetProp(L"Calibre", L"16");
    return run;
}

std::unique_ptr<CRun> MakeJX()
{
    auto run = std::make_unique<CRunJX>(L"OZC", nullptr);
    run->SetProp(L"Calibre", L"25");
    run->SetProp(L"IP", L"42");
    return run;
}

std::unique_ptr<CRun> MakeJN()
{
    auto run = std::make_unique<CRunJN>(L"A", nullptr);
    run->SetProp(L"Calibre", L"10");
    run->SetProp(L"DroitParDefaut", L"0");
    return run;
}

const RangeRun kRanges[] = {{MakeJHF, 8000, 0}, {MakeJX, 6000, 4}, {MakeJN, 5000, 0}};

// A run of `count` elements outside a document (so no scene), every element
// with its generic reference, its body and the link boxes the joints take
// their styles from.
std::unique_ptr<CRun> MakeLongRun(const RangeRun& range, int count)
{
    std::unique_ptr<CRun> run = range.make();
    const std::uint32_t variant = static_cast<std::uint32_t>(range.variant) << 8;
    CDev* element = &AddStart(*run, run->GetDeviceLabel(CDev::typeStart, 0));
    element->m_nCode = element->m_nBaseCode = variant;
    element->CreateBox(CDev::kBodySlot);
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const int port = i % 2 == 0 ? 1 : 4;
        const int type = last ? CDev::typeStart : CDev::typeElbow;
        CDev& child = AddChild(*element, port, type, run->GetDeviceLabel(type, 0));
        child.m_nCode = child.m_nBaseCode = variant;
        child.m_nLength = child.m_nDrawnLength = range.stretch + 300 + 300;
        child.CreateBox(CDev::kBodySlot);
        child.CreateBox(OppositePort(port));
        element->CreateBox(port);
        run->AddLinearLength(child.m_strCalibre, child.m_nLength, child.GetVariant());
        element = &child;
    }
    return run;
}

template <typename Engine, typename Run>
void EnginePass(benchmark::State& state, const RangeRun& range)
{
    CHeadlessHost host;
    CRangeTestApp app;
    std::size_t elements = 0;
    int remarks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = MakeLongRun(range, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        Engine engine(static_cast<Run&>(*run));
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

void WholeCalculation(benchmark::State& state, const RangeRun& range)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int count = static_cast<int>(state.range(0));
    qlm::bench::TimeWholeCalculation(state, [&range, count] { return MakeLongRun(range, count); });
}

void BM_JHFCalculationPass(benchmark::State& state) { EnginePass<CSplitEngineJHF, CRunJHF>(state, kRanges[0]); }
void BM_JXCalculationPass(benchmark::State& state) { EnginePass<CSplitEngineJX, CRunJX>(state, kRanges[1]); }
void BM_JNCalculationPass(benchmark::State& state) { EnginePass<CSplitEngineJN, CRunJN>(state, kRanges[2]); }
void BM_JHFRunCompute(benchmark::State& state) { WholeCalculation(state, kRanges[0]); }
void BM_JXRunCompute(benchmark::State& state) { WholeCalculation(state, kRanges[1]); }
void BM_JNRunCompute(benchmark::State& state) { WholeCalculation(state, kRanges[2]); }

BENCHMARK(BM_JHFCalculationPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JXCalculationPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JNCalculationPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JHFRunCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JXRunCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JNRunCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

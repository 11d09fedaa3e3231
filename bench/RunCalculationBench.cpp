// A run's whole calculation with the test range, in a document: the reset,
// the engine, the supports, the order of the bill of materials, the scene's
// rebuild and the weight from the sample article table. Beside it the
// parts on their own, to give their shares: the engine's pass, the scene's
// rebuild and the weight look-up.

#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/CSceneHold.h"
#include "document/Ports.h"
#include "platform/base/Utf16.h"
#include "runs/CDev.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DrawnRun.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"
#include "support/TestSplitEngine.h"

#include "RunCounters.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qlm::test;

// The application with the sample article table.
struct BenchApp {
    CDesignTestApp app;
    RecordingContext engine;
    BenchApp()
    {
        app.m_pDbfContext = &engine.Context();
        app.m_strArticleDir = qlm::FromUtf8(QLM_SHARE_DIR "/BD/");
    }
};

// A document holding one run of `count` elements, drawn as the design view
// draws them: elbows every 5.7 to 6.5 m turning between +x and +y, and an
// end piece, each placed beyond its parent with its section, its boxes and
// its link boxes in the scene.
CTestRangeRun& AddLongRun(CPavinDoc& doc, int count)
{
    return AddDrawnRun(
        doc, count, [](int i) { return i % 2 == 0 ? 2 : 4; }, [](int i) { return 5700 + (i % 7) * 130; });
}

void BM_ComputeRun(benchmark::State& state)
{
    BenchApp bench;
    CPavinDoc doc;
    CTestRangeRun& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(run.Compute(0));
    state.counters["elements after"] = static_cast<double>(run.GetElements().size());
}
BENCHMARK(BM_ComputeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first calculation in a fresh document: what the user waits for after
// drawing the run, no cache warm from an earlier one.
void BM_FirstComputeRun(benchmark::State& state)
{
    BenchApp bench;
    const int count = static_cast<int>(state.range(0));
    qlm::bench::TimeFirstCalculation(state, [count] {
        auto doc = std::make_unique<CPavinDoc>();
        AddLongRun(*doc, count);
        return doc;
    });
}
BENCHMARK(BM_FirstComputeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The engine's share: chains and parts of a run just reset, with the
// scene held as the calculation holds it.
void BM_EnginePass(benchmark::State& state)
{
    BenchApp bench;
    CPavinDoc doc;
    CTestRangeRun& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.ResetRun(0);
        CTestSplitEngine engine(run);
        CSceneHold hold(&doc);
        state.ResumeTiming();
        engine.BuildChains();
        engine.Compute(0);
    }
}
BENCHMARK(BM_EnginePass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reset's share.
void BM_Reset(benchmark::State& state)
{
    BenchApp bench;
    CPavinDoc doc;
    CTestRangeRun& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.Compute(0);
        state.ResumeTiming();
        run.ResetRun(0);
    }
}
BENCHMARK(BM_Reset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The scene's share: one rebuild of a calculated run.
void BM_RebuildScene(benchmark::State& state)
{
    BenchApp bench;
    CPavinDoc doc;
    CTestRangeRun& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    run.Compute(0);
    for (auto _ : state)
        doc.RebuildRuns();
}
BENCHMARK(BM_RebuildScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The weight look-up's share, on a calculated run.
void BM_ComputeWeight(benchmark::State& state)
{
    BenchApp bench;
    CPavinDoc doc;
    CTestRangeRun& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    run.Compute(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(run.ComputeWeight());
    state.counters["grid rows"] = static_cast<double>(run.GetBill().GetItemCount());
}
BENCHMARK(BM_ComputeWeight)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// The split engine's cost: building the chains of a long run and computing
// it with the test range's engine, and the length splitter's worst case of
// many close standard lengths over a long stretch.

#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CLengthSplitter.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"
#include "support/TestSplitEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace qlm::test;

// A run of `count` elements outside a document (so no scene): elbows every
// 5.7 to 6.5 m turning between +x and +y, and an end piece, each with the
// link boxes the joints take their styles from.
std::unique_ptr<CTestRangeRun> MakeLongRun(int count)
{
    auto run = std::make_unique<CTestRangeRun>(nullptr);
    CDev* element = &AddStart(*run);
    element->CreateBox(CDev::kBodySlot);
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const int port = i % 2 == 0 ? 2 : 4;
        CDev& child = AddChild(*element, port, last ? CDev::typeStart : CDev::typeElbow, L"X");
        if (last)
            child.m_nCode = child.m_nBaseCode = 1;
        child.m_nLength = child.m_nDrawnLength = 5700 + (i % 7) * 130;
        child.CreateBox(CDev::kBodySlot);
        child.CreateBox(OppositePort(port));
        element->CreateBox(port);
        run->AddLinearLength(child.m_strCalibre, child.m_nLength, child.GetVariant());
        element = &child;
    }
    return run;
}

void BM_BuildChainsAndCompute(benchmark::State& state)
{
    CDesignTestApp app;
    const int count = static_cast<int>(state.range(0));
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = MakeLongRun(count);
        CTestSplitEngine engine(*run);
        state.ResumeTiming();
        engine.BuildChains();
        engine.Compute(0);
        state.PauseTiming();
        elements = run->GetElements().size();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["elements after"] = static_cast<double>(elements);
}
BENCHMARK(BM_BuildChainsAndCompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LengthSplitterWorstCase(benchmark::State& state)
{
    const std::vector<std::int32_t> lengths{3001, 2999, 1999, 1001, 997, 0};
    const auto total = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        std::wstring out;
        CLengthSplitter splitter;
        benchmark::DoNotOptimize(splitter.Split(total, lengths, 1, 1, out));
    }
}
BENCHMARK(BM_LengthSplitterWorstCase)->Arg(60011)->Arg(200003)->Unit(benchmark::kMillisecond);

} // namespace

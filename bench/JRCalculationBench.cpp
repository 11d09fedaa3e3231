// A JR run's calculation on the sample catalogue: a JRA run of Calibre 16 in
// a document, drawn as the design view draws it (every element placed
// beyond its parent with its section and boxes in the scene): straight
// stretches of 5.7 to 6.5 m, each with a joint the user placed 3 m in,
// between right-angled elbows turning between +x and +y, and plain end
// pieces. The whole calculation through the run (reset, engine, supports,
// bill of materials, scene), and the engine's pass alone on a run just
// reset.
//
// Two elbows joined by a stretch alone would be tried as one combined part,
// which the stretch is too long for: each such pair raises a remark. The
// joint between them makes every elbow a part of its own.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "ranges/CRunJR.h"
#include "ranges/CSplitEngineJR.h"
#include "runs/CDev.h"

#include "ranges/RangeTestApp.h"
#include "support/RunBuilder.h"

#include "RunCounters.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qlm::test;

CDev& Draw(CPavinDoc& doc, CDev& parent, int port, int type, int length)
{
    CDev& dev = AddChild(parent, port, type, parent.m_pRun->GetDeviceLabel(type, 0));
    dev.m_nLength = dev.m_nDrawnLength = length;
    dev.m_nCode = dev.m_nBaseCode = 0;
    // A joint the user places: the calculation keeps it.
    if (type == CDev::typeJoint)
        dev.m_nPlaced = 0;
    dev.m_ptPos = parent.m_ptPos;
    dev.DeriveSection();
    for (int p = 0; p < CDev::kPorts; ++p)
        dev.m_bPortOpen[static_cast<std::size_t>(p)] = p == OppositePort(port) ? 0 : 1;
    dev.CreateBox(CDev::kBodySlot).m_nStyle = 0x100;
    dev.CreateBox(OppositePort(port)).m_nStyle = 0x100;
    if (!parent.GetBox(port))
        parent.CreateBox(port).m_nStyle = 0x100;
    dev.PlaceAfterParent(length);
    dev.UpdateBoxes(1);
    if (!dev.GetBox(CDev::kBodySlot)->IsInList())
        doc.AddToScene(dev.GetBox(CDev::kBodySlot));
    CDev::ComputeConnection(parent, dev);
    dev.m_pRun->AddLinearLength(dev.m_strCalibre, length, dev.GetVariant());
    return dev;
}

CRunJR& AddLongRun(CPavinDoc& doc, int count)
{
    auto owned = std::make_unique<CRunJR>(L"A", &doc);
    CRunJR& run = *owned;
    doc.AddRun(std::move(owned));
    run.SetProp(L"Calibre", L"16");
    run.SetProp(L"Neutral", L"4");
    CDev& start = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
    start.m_nEntryPort = 4;
    start.m_nOrientation = 16;
    start.m_bPortOpen = {0, 0, 0, 0, 1, 0};
    start.m_nSection = {0, 190, 100};
    start.m_nSectionOut = start.m_nSection;
    start.CreateBox(CDev::kBodySlot).Set(start.m_ptPos, 100, 104, 194);
    doc.AddToScene(start.GetBox(CDev::kBodySlot));
    CDev* element = &start;
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const bool joint = !last && i % 2 == 0;
        // Straight on from the start piece and through a joint; each elbow turns.
        const int port = element->m_nType != CDev::typeElbow ? element->m_nEntryPort
                         : element->m_nEntryPort == 4                ? 2
                                                                     : 4;
        const int type = last ? CDev::typeStart : joint ? CDev::typeJoint : CDev::typeElbow;
        element = &Draw(doc, *element, port, type, joint ? 3000 : 2700 + (i % 7) * 130);
    }
    doc.SetCurrentRun(&run);
    return run;
}

void BM_JRComputeRun(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    CPavinDoc doc;
    CRunJR& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(run.Compute(0));
    state.counters["elements after"] = static_cast<double>(run.GetElements().size());
    state.counters["state"] = run.m_nState;
    qlm::bench::CountRun(state, run);
}
BENCHMARK(BM_JRComputeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first calculation in a fresh document, the range's tables loaded
// again: what the user waits for after drawing the run.
void BM_JRFirstComputeRun(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    const int count = static_cast<int>(state.range(0));
    qlm::bench::TimeFirstCalculation(state, [count] {
        auto doc = std::make_unique<CPavinDoc>();
        AddLongRun(*doc, count);
        return doc;
    });
}
BENCHMARK(BM_JRFirstComputeRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_JREnginePass(benchmark::State& state)
{
    CHeadlessHost host;
    CRangeTestApp app;
    CPavinDoc doc;
    CRunJR& run = AddLongRun(doc, static_cast<int>(state.range(0)));
    int remarks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.ResetRun(0);
        CSplitEngineJR engine(run);
        state.ResumeTiming();
        engine.BuildChains();
        engine.Compute(0);
        state.PauseTiming();
        remarks = engine.GetRemarks().GetIndex();
        state.ResumeTiming();
    }
    state.counters["remarks"] = remarks;
    qlm::bench::CountRun(state, run);
}
BENCHMARK(BM_JREnginePass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

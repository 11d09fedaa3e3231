// Rebuilding the scene from the runs of a document, as after every rotation
// and reset: each run lays its tree out again from its start element (bodies,
// part boxes, link boxes) and the boxes go back into the depth-sorted
// display list. The second figure is the display list's part alone.
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A run of `elements` elements: a feed and lines of straights of 20 that
// turn up and go on, each with its body and the link boxes to its parent.
void Build(CPavinDoc& doc, int elements)
{
    auto owned = std::make_unique<CRun>(&doc);
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    auto make = [&](CDev* parent, int port, int type) -> CDev& {
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &run;
        dev->m_nType = type;
        dev->m_nPlaced = 1;
        dev->m_nEntryPort = port;
        dev->m_nOrientation = 16;
        dev->m_nSection = {0, 120, 80};
        if (parent) {
            dev->m_ptPos = parent->m_ptPos;
            dev->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = parent;
            parent->m_pNeighbour[static_cast<std::size_t>(port)] = dev.get();
            dev->PlaceAfterParent(port == 4 ? 3000 : 500);
        }
        CDev& raw = *dev;
        raw.CreateBox(CDev::kBodySlot).Set(raw.m_ptPos, 100, 100, 100);
        if (parent) {
            parent->CreateBox(port);
            raw.CreateBox(OppositePort(port));
        }
        run.AddElement(std::move(dev));
        return raw;
    };
    CDev* last = &make(nullptr, 4, CDev::typeStart);
    for (int i = 1; i < elements; ++i)
        last = &make(last, i % 20 == 0 ? 2 : 4, i % 20 == 0 ? CDev::typeElbow : CDev::typeStraight);
    doc.RebuildRuns();
}

void RebuildRuns(benchmark::State& state)
{
    CPavinDoc doc;
    Build(doc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        doc.RebuildRuns();
        benchmark::DoNotOptimize(doc.GetScene().GetDisplayList().Size());
    }
    state.counters["boxes"] = doc.GetScene().GetDisplayList().Size();
}
BENCHMARK(RebuildRuns)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same boxes cleared from and inserted into the display list only.
void SceneShareOfRebuild(benchmark::State& state)
{
    CPavinDoc doc;
    Build(doc, static_cast<int>(state.range(0)));
    const std::vector<CBox*> boxes = doc.GetScene().GetDisplayList().Boxes();
    for (auto _ : state) {
        doc.GetScene().Clear();
        for (CBox* box : boxes)
            doc.AddToScene(box);
        benchmark::DoNotOptimize(doc.GetScene().GetDisplayList().Size());
    }
}
BENCHMARK(SceneShareOfRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

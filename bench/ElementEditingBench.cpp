// The element tools at the far end of a long run: extending it by a
// straight and inserting a user joint into its last link, each without the
// undo snapshot that the design view takes around them.
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CDevPick.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A document seen straight down the z axis with one started run of
// `elements` elements along +x, grown by the extension tool itself.
class CLongRun {
public:
    explicit CLongRun(int elements)
    {
        m_doc.GetScene().SetRotation(0, 0, 0, false, false);
        auto owned = std::make_unique<CRun>(&m_doc);
        m_run = owned.get();
        m_doc.AddRun(std::move(owned));
        auto start = std::make_unique<CDev>();
        CDev& dev = *start;
        dev.m_pRun = m_run;
        dev.m_nType = CDev::typeStart;
        dev.m_nPlaced = 1;
        dev.m_nEntryPort = 4;
        dev.m_bPortOpen = {0, 0, 0, 0, 1, 0};
        dev.m_nSection = dev.m_nSectionOut = {0, 150, 150};
        dev.CreateBox(CDev::kBodySlot).Set(dev.m_ptPos, 100, 154, 154);
        m_doc.AddToScene(dev.GetBox(CDev::kBodySlot));
        m_run->AddElement(std::move(start));
        m_run->m_nFlags = CRun::kFlagStarted;
        m_run->SetCurrentElement(&dev);
        m_doc.SetCurrentRun(m_run);
        m_doc.SetEditMode(1);
        while (static_cast<int>(m_run->GetElements().size()) < elements)
            Extend();
    }

    // One more straight of 1000 mm straight ahead of the head.
    int Extend()
    {
        CDev& head = *m_run->GetCurrentElement();
        m_doc.MoveHeadTo(head.m_ptPos, static_cast<std::uint32_t>(head.GetPortMask()));
        CDevPick pick{m_doc.GetScene().Project(head.m_ptPos + C3DPoint(1000, 0, 0))};
        return head.ExtendAt(pick);
    }
    // A user joint 200 mm into the link before the head; the joint.
    CDev* InsertJoint()
    {
        CDev& head = *m_run->GetCurrentElement();
        CDev& parent = *head.GetParent();
        CDevPick pick{m_doc.GetScene().Project(parent.m_ptPos + C3DPoint(200, 0, 0)), parent.GetBox(4)};
        return parent.InsertJointAt(pick) ? parent.m_pNeighbour[4] : nullptr;
    }
    CRun& Run() { return *m_run; }

private:
    CPavinDoc m_doc;
    CRun* m_run = nullptr;
};

void ExtendAtTheFarEnd(benchmark::State& state)
{
    CLongRun run(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!run.Extend())
            state.SkipWithError("the extension was refused");
    state.counters["elements"] = static_cast<double>(run.Run().GetElements().size());
}
BENCHMARK(ExtendAtTheFarEnd)->Arg(10000)->Unit(benchmark::kMicrosecond);

void InsertJointAtTheFarEnd(benchmark::State& state)
{
    CLongRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CDev* joint = run.InsertJoint();
        state.PauseTiming();
        if (!joint)
            state.SkipWithError("the joint was refused");
        else
            joint->Remove(CDev::kBodySlot);
        state.ResumeTiming();
    }
}
BENCHMARK(InsertJointAtTheFarEnd)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// The labels of a calculated run of 1,000 elements (about 3,000 labels:
// branch and element dimensions and position marks, with the run's
// information, section and title block): the refresh before a paint alone,
// and the refresh with the painting of every label into a wx memory bitmap,
// as the design view does at each paint; beside it the painting of each
// element kind alone, to give their shares.
// Needs a display: xvfb-run -a build/bench/WxLabelsBench

#include "bom/CBOMGrid.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "view/LabelDrawing.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "runs/CDev.h"
#include "view/CDrawingState.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qlm::test;

constexpr int kElements = 1000;

struct LabelledRun {
    CDesignTestApp app;
    CEditingDoc editing;

    LabelledRun()
    {
        for (int kind = 0; kind < CLabel::kKindCount; ++kind)
            CDrawingState::Get().SetLabelVisible(kind, true);
        // Straights along x with a bend every 50 elements, so that the
        // branches stay short.
        CDev* at = editing.start;
        int port = 4;
        for (int i = 1; i < kElements; ++i) {
            const bool bend = i % 50 == 0;
            at = &editing.Hang(*at, port, bend ? 2 : CDev::typeStraight, bend ? 500 : 1000);
            if (bend)
                port = port == 4 ? 2 : 4;
            editing.run->GetBill().AddReference(at->m_strRef, 1);
        }
        editing.run->m_nState = 2;
        editing.doc.GetScene().SetRotation(-30, -45, 0, true, false);
        UpdateLabelTexts(editing.doc);
    }

    std::size_t Labels() const { return editing.doc.GetLabels().size(); }
};

void Prepare(CDC& dc)
{
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(120000, 96000);
    dc.SetViewportExt(1280, -1024);
    dc.SetViewportOrg(640, 512);
}

void RefreshLabels(benchmark::State& state)
{
    LabelledRun design;
    for (auto _ : state)
        UpdateLabelTexts(design.editing.doc);
    state.counters["labels"] = static_cast<double>(design.Labels());
}
BENCHMARK(RefreshLabels)->Unit(benchmark::kMillisecond);

// Argument -1: every kind; 0, 1 or 2: that kind alone (its share).
void RefreshAndPaintLabels(benchmark::State& state)
{
    LabelledRun design;
    const int only = static_cast<int>(state.range(0));
    for (int kind = 0; kind < CLabel::kKindCount; ++kind)
        CDrawingState::Get().SetLabelVisible(kind, only < 0 || kind == only);
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, 1280, 1024);
    dc.SelectObject(&buffer);
    Prepare(dc);
    for (auto _ : state) {
        UpdateLabelTexts(design.editing.doc);
        DrawLabels(design.editing.doc, dc);
    }
    benchmark::DoNotOptimize(dc.GetPixel(0, 0));
    state.counters["labels"] = static_cast<double>(design.Labels());
}
BENCHMARK(RefreshAndPaintLabels)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}

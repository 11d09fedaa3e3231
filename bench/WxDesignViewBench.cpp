// Redrawing the design into the design view's back buffer (a wx memory
// bitmap of 1000 x 750) through the box drawing, for 1,000 and 10,000 boxes.
// Needs a display: xvfb-run -a build/bench/WxDesignViewBench
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "view/CBoxPainter.h"

#include "BoxBenchScene.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

void RedrawBackBuffer(benchmark::State& state)
{
    const CBenchScene scene(static_cast<int>(state.range(0)));
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, 1000, 750);
    dc.SelectObject(&buffer);
    // The design view's mapping: the whole scene in view, y up, centred.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(130000, 97500);
    dc.SetViewportExt(1000, -750);
    dc.SetViewportOrg(100, 600);
    for (auto _ : state) {
        dc.FillSolidRect(CRect(-20000, -80000, 130000, 20000), RGB(255, 255, 255));
        for (CBox* box : scene.Boxes())
            CBoxPainter(*box, dc).Draw();
    }
    benchmark::DoNotOptimize(dc.GetPixel(0, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RedrawBackBuffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}

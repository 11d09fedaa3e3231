// The cost of drawing one element box through the recording backend: what
// the box drawing itself costs, without a real device.
#include "platform/headless/CRecordingDC.h"
#include "view/CBoxPainter.h"

#include "BoxBenchScene.h"

#include <benchmark/benchmark.h>

namespace {

void PaintBoxesRecorded(benchmark::State& state)
{
    const CBenchScene scene(static_cast<int>(state.range(0)));
    CRecordingDC dc(CSize(1000, 750));
    for (auto _ : state) {
        dc.ClearRecording();
        for (CBox* box : scene.Boxes())
            CBoxPainter(*box, dc).Draw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PaintBoxesRecorded)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

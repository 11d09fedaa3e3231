// Drawing into a wx memory bitmap through the drawing context: filled
// polygons with outlines, as the design view draws the faces of its boxes.
// Needs a display: xvfb-run -a build/bench/WxDrawingBench
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/wx/CWxDrawingBackend.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

#include <array>
#include <vector>

namespace {

constexpr int kPolygons = 10000;

// Quadrilaterals spread over the drawing, in drawing units, like projected
// box faces.
std::vector<std::array<CPoint, 4>> Faces()
{
    std::vector<std::array<CPoint, 4>> faces;
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < kPolygons; ++i) {
        const int x = next(19000) - 9500;
        const int y = next(14000) - 7000;
        const int w = 100 + next(900);
        const int h = 100 + next(600);
        const int slant = next(300);
        faces.push_back({CPoint(x, y), CPoint(x + w, y + slant), CPoint(x + w, y + h + slant), CPoint(x, y + h)});
    }
    return faces;
}

void FilledPolygons(benchmark::State& state)
{
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, 1000, 750);
    dc.SelectObject(&buffer);
    // The design view's mapping: drawing units, y up, centred.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(20000, 15000);
    dc.SetViewportExt(1000, -750);
    dc.SetViewportOrg(500, 375);

    const auto faces = Faces();
    CPen outline(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush shades[3] = {CBrush(RGB(200, 120, 40)), CBrush(RGB(101, 61, 21)), CBrush(RGB(151, 91, 31))};
    dc.SelectObject(&outline);
    for (auto _ : state) {
        for (int i = 0; i < kPolygons; ++i) {
            dc.SelectObject(&shades[i % 3]);
            dc.Polygon(faces[i].data(), 4);
        }
    }
    benchmark::DoNotOptimize(dc.GetPixel(0, 0));
    state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(FilledPolygons)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}

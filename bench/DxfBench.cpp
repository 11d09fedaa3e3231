// The DXF export of a large drawing: 1,000 elements drawn back to front as
// six opaque outlined faces each (6,000 filled faces, each hiding what it
// covers of the drawing so far) and 200 texts, recorded by the recorder and
// written to a file.
#include "bom/CDxfRecorder.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/GdiConstants.h"
#include "platform/headless/CRecordingDC.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr CSize kClient(1280, 1024);
constexpr int kTexts = 200;

// The six faces of an element's box as seen from above and the front right:
// the hidden faces first, the top last. Elements lie in rows of 40, each
// overlapping its neighbours.
void DrawElement(CDC& dc, int index)
{
    const int x = 20 + (index % 40) * 30 + (index / 40 % 2) * 15;
    const int y = 980 - (index / 40) * 38;
    const int w = 40, h = 20, d = 12;
    const std::array<std::array<CPoint, 4>, 6> faces = {{
        {CPoint(x + d, y - d), CPoint(x + w + d, y - d), CPoint(x + w + d, y - h - d), CPoint(x + d, y - h - d)},
        {CPoint(x, y), CPoint(x + d, y - d), CPoint(x + d, y - h - d), CPoint(x, y - h)},
        {CPoint(x, y), CPoint(x + w, y), CPoint(x + w + d, y - d), CPoint(x + d, y - d)},
        {CPoint(x, y), CPoint(x + w, y), CPoint(x + w, y - h), CPoint(x, y - h)},
        {CPoint(x + w, y), CPoint(x + w + d, y - d), CPoint(x + w + d, y - h - d), CPoint(x + w, y - h)},
        {CPoint(x, y - h), CPoint(x + w, y - h), CPoint(x + w + d, y - h - d), CPoint(x + d, y - h - d)},
    }};
    for (const auto& face : faces)
        dc.Polygon(face.data(), 4);
}

void RecordAndWriteDrawing(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillmar-dxf-bench-" + std::to_string(getpid()) + ".dxf");
    CDxfRecorder& recorder = CDxfRecorder::Get();
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush brush;
    brush.CreateSolidBrush(RGB(200, 100, 40));
    LOGFONT description;
    description.lfHeight = -12;
    description.SetFaceName(L"Arial");
    CFont font;
    font.CreateFontIndirect(&description);
    std::size_t entities = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        CRecordingDC dc(kClient);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.SelectObject(&font);
        recorder.Open(path.wstring());
        dc.SetObserver(&recorder);
        for (int i = 0; i < elements; ++i)
            DrawElement(dc, i);
        for (int i = 0; i < kTexts; ++i) {
            CRect rect((i % 20) * 62, 10 + (i / 20) * 96, (i % 20) * 62 + 60, 30 + (i / 20) * 96);
            dc.DrawText(L"JTA25E " + std::to_wstring(i), rect, DT_CENTER);
        }
        dc.SetObserver(nullptr);
        entities = recorder.GetDrawing().m_entities.size();
        recorder.Close();
        bytes = std::filesystem::file_size(path);
    }
    if (!std::getenv("QLM_KEEP_DXF"))
        std::filesystem::remove(path);
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(RecordAndWriteDrawing)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

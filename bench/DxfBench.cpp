// The DXF export of a large drawing: 2,000 element boxes (about 6,000
// filled faces, each hiding what it covers) and 200 texts recorded through
// the recorder from the box drawing, then written to a file.
#include "bom/CDxfRecorder.h"
#include "platform/framework/CFont.h"
#include "platform/framework/GdiConstants.h"
#include "platform/headless/CRecordingDC.h"
#include "view/CBoxPainter.h"

#include "BoxBenchScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr CSize kClient(1280, 1024);

// Counts the faces (polygons) and texts on their way to the recorder.
class CCountingObserver : public CDCObserver {
public:
    bool OnDrawCall(CDC& dc, const CDrawCall& call) override
    {
        faces += call.kind == CDrawCall::Kind::Polygon;
        texts += call.kind == CDrawCall::Kind::DrawText;
        return CDxfRecorder::Get().OnDrawCall(dc, call);
    }
    std::size_t faces = 0;
    std::size_t texts = 0;
};

// Fits the boxes' projections into the client, y upwards.
void Frame(CDC& dc, const std::vector<CBox*>& boxes)
{
    double left = boxes.front()->m_ProjMin.m_x, right = boxes.front()->m_ProjMax.m_x;
    double bottom = boxes.front()->m_ProjMin.m_y, top = boxes.front()->m_ProjMax.m_y;
    for (const CBox* box : boxes) {
        left = std::min(left, box->m_ProjMin.m_x);
        right = std::max(right, box->m_ProjMax.m_x);
        bottom = std::min(bottom, box->m_ProjMin.m_y);
        top = std::max(top, box->m_ProjMax.m_y);
    }
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(static_cast<int>(right - left) + 200, static_cast<int>(top - bottom) + 200);
    dc.SetViewportExt(kClient.cx, -kClient.cy);
    dc.SetWindowOrg(static_cast<int>((left + right) / 2), static_cast<int>((bottom + top) / 2));
    dc.SetViewportOrg(kClient.cx / 2, kClient.cy / 2);
}

void RecordAndWriteDrawing(benchmark::State& state)
{
    const CBenchScene scene(static_cast<int>(state.range(0)));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillmar-dxf-bench-" + std::to_string(getpid()) + ".dxf");
    CDxfRecorder& recorder = CDxfRecorder::Get();
    LOGFONT description;
    description.lfHeight = -12;
    description.SetFaceName(L"Arial");
    CFont font;
    font.CreateFontIndirect(&description);
    CCountingObserver counter;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        CRecordingDC dc(kClient);
        Frame(dc, scene.Boxes());
        recorder.Open(path.wstring());
        counter = CCountingObserver();
        dc.SetObserver(&counter);
        for (CBox* box : scene.Boxes())
            CBoxPainter(*box, dc).Draw();
        dc.SetMapMode(MM_TEXT);
        dc.SelectObject(&font);
        for (int i = 0; i < 200; ++i) {
            CRect rect((i % 20) * 60, (i / 20) * 90, (i % 20) * 60 + 60, (i / 20) * 90 + 20);
            dc.DrawText(L"JTA25E " + std::to_wstring(i), rect, DT_CENTER);
        }
        dc.SetObserver(nullptr);
        recorder.Close();
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["faces"] = static_cast<double>(counter.faces);
    state.counters["texts"] = static_cast<double>(counter.texts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RecordAndWriteDrawing)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

// The DXF export of a large drawing: 1,000 elements drawn back to front as
// six opaque outlined faces each (6,000 filled faces, each hiding what it
// covers of the drawing so far) and 200 texts, recorded by the recorder and
// written to a file.
//
// ExportRealDesign: the drawing command of the program on a data folder
// seeded from the sample catalogue, on a calculated JT run of about 1,000
// and 2,000 elements drawn with clicks and seen whole, with its labels: what
// a user waits for after choosing the file.
//
// With QLM_KEEP_DXF set, the files are left in the temporary folder.
#include "CHeadlessDesignUser.h"
#include "bom/CDxfRecorder.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "platform/core/Messages.h"
#include "runs/CRun.h"
#include "view/CPavinView.h"

#include "support/DataHome.h"
#include "support/TempDir.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CRecordingDC.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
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

constexpr UINT kDrawingCommand = 33004;

// The program started on a seeded data folder with a new design whose JT
// run is drawn back and forth in rows and calculated.
class CCalculatedDesign {
public:
    explicit CCalculatedDesign(int rowMetres)
    {
        m_user.StartUp();
        Draw(rowMetres * 1000);
        CPavinView& view = m_user.View();
        view.SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
        m_user.Host().PumpMessages();
        if (m_user.Doc().GetCurrentRun()->m_nState != 2)
            throw std::runtime_error("the run calculated with remarks");
        view.SendMessage(WM_COMMAND, CPavinView::ID_ZOOM_ALL, 0);
        m_user.Host().PumpMessages();
    }

    std::size_t Elements() { return m_user.Doc().GetCurrentRun()->GetElements().size(); }
    void ExportDrawing(const std::wstring& path)
    {
        CHeadlessHost& host = m_user.Host();
        host.Prompts().AnswerFileDialog(path);
        host.Prompts().AnswerMessageBox(IDOK); // a name outside the design's pattern
        m_user.Doc().OnCmdMsg(kDrawingCommand, CN_COMMAND, nullptr, false);
        host.Prompts().Clear();
    }

private:
    // A 2500 A run: 80 rows of the length joined by 1.5 m steps, the far
    // end a feed unit.
    void Draw(int row)
    {
        m_user.StartJta2500Run();
        CPavinDoc& doc = m_user.Doc();
        for (int i = 0; i < 80; ++i) {
            m_user.ClickAt(doc.GetFocus() + C3DPoint(0, i % 2 == 0 ? -row : row, 0));
            m_user.ClickAt(doc.GetFocus() + C3DPoint(1500, 0, 0));
        }
        m_user.View().SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        m_user.ClickAt(doc.GetFocus() - C3DPoint(450, 0, 0));
    }

    CHeadlessDesignUser m_user;
};

// Argument: the length of the run's rows in metres (30: about 1,000
// elements, 75: about 2,000).
void ExportRealDesign(benchmark::State& state)
{
    qlm::test::CDataHome home;
    qlm::test::TempDir out;
    CCalculatedDesign design(static_cast<int>(state.range(0)));
    const std::wstring path = out.File(L"drawing.dxf");
    for (auto _ : state)
        design.ExportDrawing(path);
    state.counters["elements"] = static_cast<double>(design.Elements());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out.Path() / "drawing.dxf"));
    if (std::getenv("QLM_KEEP_DXF"))
        std::filesystem::copy_file(out.Path() / "drawing.dxf",
                                   std::filesystem::temp_directory_path() /
                                       ("quillmar-dxf-design-" + std::to_string(state.range(0)) + ".dxf"),
                                   std::filesystem::copy_options::overwrite_existing);
}
BENCHMARK(ExportRealDesign)->ArgName("row_m")->Arg(30)->Arg(75)->Unit(benchmark::kMillisecond);

} // namespace

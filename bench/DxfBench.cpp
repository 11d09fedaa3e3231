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
#include "app/CNewDocKindDlg.h"
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "bom/CDxfRecorder.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "view/CCalcErrorDlg.h"
#include "runs/CRun.h"
#include "view/CPavinView.h"

#include "support/DataHome.h"
#include "support/TempDir.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/GdiConstants.h"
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
        m_app.SetProgramPath(qlm::test::CDataHome::ProgramPath());
        m_host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
        m_host.OnModal(CCalcErrorDlg::IDD, [](CDialog& d) { d.EndDialog(IDCANCEL); });
        if (!m_app.InitInstance())
            throw std::runtime_error("the program did not start");
        CMDIChildWnd* child = m_app.GetMainFrame()->MDIGetActive();
        m_doc = child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
        for (int i = 0; m_doc && !m_view && m_doc->GetView(i); ++i)
            m_view = dynamic_cast<CPavinView*>(m_doc->GetView(i));
        if (!m_view)
            throw std::runtime_error("no design view");
        Draw(rowMetres * 1000);
        m_view->SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
        m_host.PumpMessages();
        if (m_doc->GetCurrentRun()->m_nState != 2)
            throw std::runtime_error("the run calculated with remarks");
        m_view->SendMessage(WM_COMMAND, CPavinView::ID_ZOOM_ALL, 0);
        m_host.PumpMessages();
    }
    ~CCalculatedDesign()
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        if (m_app.m_pMainWnd && m_app.m_pMainWnd->HasWindow())
            m_app.m_pMainWnd->DestroyWindow();
        m_app.ExitInstance();
    }
    CCalculatedDesign(const CCalculatedDesign&) = delete;
    CCalculatedDesign& operator=(const CCalculatedDesign&) = delete;

    std::size_t Elements() const { return m_doc->GetCurrentRun()->GetElements().size(); }
    void ExportDrawing(const std::wstring& path)
    {
        m_host.Prompts().AnswerFileDialog(path);
        m_host.Prompts().AnswerMessageBox(IDOK); // a name outside the design's pattern
        m_doc->OnCmdMsg(kDrawingCommand, CN_COMMAND, nullptr, false);
        m_host.Prompts().Clear();
    }

private:
    // A 2500 A run: 80 rows of the length joined by 1.5 m steps, the far
    // end a feed unit.
    void Draw(int row)
    {
        CPropDialog::Show();
        m_doc->GetCurrentRun()->NotifyPropWindow(CPropWindowLink::msgShow);
        Choose(CRunCatalogPage::kCatalog, L"JTA : JT busway");
        Choose(CRunCatalogPage::kRating, L"2500 A");
        const CPoint focus = At(m_doc->m_ptFocus);
        Click(CPoint(focus.x, focus.y + 120));
        CHeadlessUser::PressKey(*m_view, VK_RETURN);
        for (int i = 0; i < 80; ++i) {
            Click(At(m_doc->m_ptFocus + C3DPoint(0, i % 2 == 0 ? -row : row, 0)));
            Click(At(m_doc->m_ptFocus + C3DPoint(1500, 0, 0)));
        }
        m_view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        Click(At(m_doc->m_ptFocus - C3DPoint(450, 0, 0)));
    }
    CPoint At(const C3DPoint& point) const { return m_view->ToDevice(m_doc->GetScene().Project(point)); }
    void Click(CPoint point)
    {
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONDOWN, point, MK_LBUTTON);
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONUP, point, 0);
    }
    void Choose(int control, const std::wstring& text)
    {
        CPropPage* page = CPropDialog::Get() ? CPropDialog::Get()->GetCurrentPage() : nullptr;
        auto* list = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(control)) : nullptr;
        int index = -1;
        for (int i = 0; list && index < 0 && i < list->GetCount(); ++i)
            if (list->GetLBText(i).starts_with(text))
                index = i;
        if (index < 0 || !CHeadlessUser::SelectItem(*list, index))
            throw std::runtime_error("no such run page entry");
        m_host.PumpMessages();
    }

    CHeadlessHost m_host;
    CQuillmarApp m_app;
    CPavinDoc* m_doc = nullptr;
    CPavinView* m_view = nullptr;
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

// The whole design flow on the headless host, as a user goes through it on
// a data folder seeded from the sample catalogue: start-up with a new
// design, a JT run's catalogue and rating chosen on its page, the run drawn
// with clicks, calculated, the article data looked up, the view drawn, the
// design saved and its bill of materials and drawing exported.
//
// BM_DesignFlow times the whole flow and reports, as counters, the time of
// each of its parts (milliseconds per flow): start-up, editing,
// calculation, bill of materials (article look-up), drawing (the view
// painted), file writing (".run", CSV, DXF). The slowest parts have their
// own benchmarks on a design made once: the file writing, and the
// calculation (its first run in a flow also loads the range's tables).

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "runs/CRun.h"
#include "view/CCalcErrorDlg.h"
#include "view/CPavinView.h"

#include "support/DataHome.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kCsvCommand = 32882;
constexpr UINT kDrawingCommand = 33004;

enum Part { kStartUp, kEditing, kCalculation, kBill, kDrawing, kFiles, kParts };
constexpr std::array<const char*, kParts> kPartNames = {"startup_ms", "editing_ms", "calculation_ms",
                                                       "bill_ms",    "drawing_ms", "files_ms"};

// One user's session: the program on its own data folder and host.
class CSession {
public:
    CSession()
    {
        m_app.SetProgramPath(qlm::test::CDataHome::ProgramPath());
        m_host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
        m_host.OnModal(CCalcErrorDlg::IDD, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    }
    ~CSession()
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        if (m_app.m_pMainWnd && m_app.m_pMainWnd->HasWindow())
            m_app.m_pMainWnd->DestroyWindow();
        m_app.ExitInstance();
    }

    void StartUp()
    {
        if (!m_app.InitInstance())
            throw std::runtime_error("the program did not start");
        CMDIChildWnd* child = m_app.GetMainFrame()->MDIGetActive();
        m_doc = child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
        for (int i = 0; m_doc && !m_view && m_doc->GetView(i); ++i)
            m_view = dynamic_cast<CPavinView*>(m_doc->GetView(i));
        if (!m_view)
            throw std::runtime_error("no design view");
    }
    // The run's catalogue and rating on its page, then the run drawn: a
    // start, two stretches ahead and one to the side, the far end made a
    // feed unit.
    void Edit()
    {
        CPropDialog::Show();
        m_doc->GetCurrentRun()->NotifyPropWindow(CPropWindowLink::msgShow);
        Choose(CRunCatalogPage::kCatalog, L"JTA : JT busway");
        Choose(CRunCatalogPage::kRating, L"2500 A");
        const CPoint focus = At(m_doc->m_ptFocus);
        Click(CPoint(focus.x, focus.y + 120));
        CHeadlessUser::PressKey(*m_view, VK_RETURN);
        for (const C3DPoint& by : {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)})
            Click(At(m_doc->m_ptFocus + by));
        m_view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        Click(At(m_doc->m_ptFocus - C3DPoint(750, 0, 0)));
    }
    void Calculate()
    {
        m_view->SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
        m_host.PumpMessages();
        if (m_doc->GetCurrentRun()->m_nState != 2)
            throw std::runtime_error("the run calculated with remarks");
    }
    void LookUpArticles()
    {
        m_doc->OnCmdMsg(CPavinDoc::kRefreshArticlesCommand, CN_COMMAND, nullptr, false);
        m_host.PumpMessages();
    }
    void Paint() { m_view->SendMessage(WM_PAINT, 0, 0); }
    void WriteFiles(const qlm::test::TempDir& dir)
    {
        if (!m_doc->OnSaveDocument(dir.File(L"design.run")))
            throw std::runtime_error("the design was not saved");
        m_host.Prompts().AnswerFileDialog(dir.File(L"bom.csv"));
        m_doc->OnCmdMsg(kCsvCommand, CN_COMMAND, nullptr, false);
        m_host.Prompts().AnswerFileDialog(dir.File(L"design - drawing.dxf"));
        m_host.Prompts().AnswerMessageBox(IDOK);
        m_doc->OnCmdMsg(kDrawingCommand, CN_COMMAND, nullptr, false);
        m_host.Prompts().Clear();
    }

private:
    CPoint At(const C3DPoint& point) const { return m_view->ToDevice(m_doc->GetScene().Project(point)); }
    void Click(CPoint point)
    {
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONDOWN, point, MK_LBUTTON);
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONUP, point, 0);
    }
    // Selects the entry that starts with `text` (empty: the third entry) in
    // the shown run page's list.
    void Choose(int control, const std::wstring& text)
    {
        CPropPage* page = CPropDialog::Get() ? CPropDialog::Get()->GetCurrentPage() : nullptr;
        auto* list = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(control)) : nullptr;
        if (!list)
            throw std::runtime_error("no run page list");
        int index = -1;
        for (int i = 0; index < 0 && i < list->GetCount(); ++i)
            if (list->GetLBText(i).starts_with(text))
                index = i;
        if (index < 0 || !CHeadlessUser::SelectItem(*list, index))
            throw std::runtime_error("no such list entry");
        m_host.PumpMessages();
    }

    CHeadlessHost m_host;
    CQuillmarApp m_app;
    CPavinDoc* m_doc = nullptr;
    CPavinView* m_view = nullptr;
};

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_DesignFlow(benchmark::State& state)
{
    qlm::test::CDataHome home;
    qlm::test::TempDir out;
    std::array<double, kParts> total{};
    for (auto _ : state) {
        CSession session;
        auto time = [&](Part part, auto&& step) {
            const Clock::time_point start = Clock::now();
            step();
            total[part] += Since(start);
        };
        time(kStartUp, [&] { session.StartUp(); });
        time(kEditing, [&] { session.Edit(); });
        time(kCalculation, [&] { session.Calculate(); });
        time(kBill, [&] { session.LookUpArticles(); });
        time(kDrawing, [&] { session.Paint(); });
        time(kFiles, [&] { session.WriteFiles(out); });
    }
    for (int part = 0; part < kParts; ++part)
        state.counters[kPartNames[static_cast<std::size_t>(part)]] =
            benchmark::Counter(total[static_cast<std::size_t>(part)] / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DesignFlow)->Unit(benchmark::kMillisecond);

void BM_DesignFlowCalculation(benchmark::State& state)
{
    qlm::test::CDataHome home;
    CSession session;
    session.StartUp();
    session.Edit();
    for (auto _ : state)
        session.Calculate();
}
BENCHMARK(BM_DesignFlowCalculation)->Unit(benchmark::kMillisecond);

void BM_DesignFlowFileWriting(benchmark::State& state)
{
    qlm::test::CDataHome home;
    qlm::test::TempDir out;
    CSession session;
    session.StartUp();
    session.Edit();
    session.Calculate();
    session.LookUpArticles();
    for (auto _ : state)
        session.WriteFiles(out);
}
BENCHMARK(BM_DesignFlowFileWriting)->Unit(benchmark::kMillisecond);

} // namespace

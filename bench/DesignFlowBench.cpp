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

#include "CHeadlessDesignUser.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/Messages.h"
#include "runs/CRun.h"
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
    void StartUp() { m_user.StartUp(); }
    // The run's catalogue and rating on its page, then the run drawn: a
    // start, two stretches ahead and one to the side, the far end made a
    // feed unit.
    void Edit()
    {
        m_user.StartJta2500Run();
        CPavinDoc& doc = m_user.Doc();
        for (const C3DPoint& by : {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)})
            m_user.ClickAt(doc.GetFocus() + by);
        m_user.View().SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        m_user.ClickAt(doc.GetFocus() - C3DPoint(750, 0, 0));
    }
    void Calculate()
    {
        m_user.View().SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
        m_user.Host().PumpMessages();
        if (m_user.Doc().GetCurrentRun()->m_nState != 2)
            throw std::runtime_error("the run calculated with remarks");
    }
    void LookUpArticles()
    {
        m_user.View().GetParentFrame()->SendMessage(WM_COMMAND, CPavinDoc::kRefreshArticlesCommand, 0);
        m_user.Host().PumpMessages();
    }
    void Paint() { m_user.View().SendMessage(WM_PAINT, 0, 0); }
    void WriteFiles(const qlm::test::TempDir& dir)
    {
        CPavinDoc& doc = m_user.Doc();
        CHeadlessHost& host = m_user.Host();
        if (!doc.OnSaveDocument(dir.File(L"design.run")))
            throw std::runtime_error("the design was not saved");
        host.Prompts().AnswerFileDialog(dir.File(L"bom.csv"));
        doc.OnCmdMsg(kCsvCommand, CN_COMMAND, nullptr, false);
        host.Prompts().AnswerFileDialog(dir.File(L"design - drawing.dxf"));
        host.Prompts().AnswerMessageBox(IDOK);
        doc.OnCmdMsg(kDrawingCommand, CN_COMMAND, nullptr, false);
        host.Prompts().Clear();
    }

private:
    CHeadlessDesignUser m_user;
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

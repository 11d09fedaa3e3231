// The part-number tool's wait on the toolkit: while a stub tool (a shell
// script that sleeps, then answers) runs, a shown window still repaints
// when asked and the document refuses to close; after the tool the answer
// is imported into the run that is current then.

#include "bom/CBOMGrid.h"
#include "bom/CArticleCommands.h"
#include "document/CPavinDoc.h"
#include "platform/wx/CWxHost.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/TempDir.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace qlm::test;

// A window that counts its paint events.
class CPaintCounter : public wxWindow {
public:
    explicit CPaintCounter(wxWindow* parent) : wxWindow(parent, wxID_ANY)
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler has to create a wxPaintDC even if it draws little; on some platforms
            // the area otherwise stays invalid and paint events keep coming, which would spoil the
            // count.
            wxPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            ++m_nPaints;
        });
    }
    int m_nPaints = 0;
};

// Returns nothing on a timeout, so the caller has to check the condition again afterwards.
void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(PartNumWaitUi, TheWindowRepaintsAndTheDocumentStaysOpenDuringTheWait)
{
    CWxHost host;
    CDesignTestApp app;
    TempDir dir;
    app.m_strDataDir = dir.Folder();
    app.m_strings[31525] = L"Cat";
    app.m_settings[{L"Database", L"CurrentCat"}] = L"2";
    const std::filesystem::path toolDir = dir.Path() / "tool";
    std::filesystem::create_directories(toolDir);
    std::ofstream(toolDir / "answer.src", std::ios::binary) << "$1;JTA25EK01;4;x;y\n";
    const std::filesystem::path script = toolDir / "partnum";
    {
        // The block closes the file before the script is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream out(script, std::ios::binary);
        // The script copies answer.src by a relative name, so it works only when started in its
        // own folder. Its fourth argument is the file to write the answer to.
        out << "#!/bin/sh\nsleep 2\ncat answer.src > \"$4\"\nexit 0\n";
    }
    ::chmod(script.c_str(), 0755);
    app.m_settings[{L"Database", L"PARTNUM"}] = script.wstring();

    CPavinDoc doc;
    auto first = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    // The reference stays good after the move below, which hands over the ownership and leaves the
    // object where it is.
    CRun& run = *first;
    doc.AddRun(std::move(first));
    auto second = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    CRun& other = *second;
    doc.AddRun(std::move(second));
    doc.SetCurrentRun(&run);
    // Adding runs may mark the document as changed. Clearing the flag leaves the wait as the
    // reason for a refusal to close.
    doc.SetModifiedFlag(false);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "part numbers", wxDefaultPosition, wxSize(300, 200));
    auto* canvas = new CPaintCounter(frame);
    frame->Show();
    PumpUntil([&] { return canvas->m_nPaints > 0; }, std::chrono::seconds(5));
    ASSERT_GT(canvas->m_nPaints, 0) << "the window was never painted";

    // Every 100 ms during the wait: ask for a repaint, and try to close.
    int paintsBefore = -1;
    int paintsDuring = 0;
    int waitingTicks = 0;
    int closesRefused = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!doc.IsWaitingForTool())
            return;
        ++waitingTicks;
        // The first tick within the wait records the paint count and makes the second run current,
        // so the answer arrives under another run than the one the import started with.
        if (paintsBefore < 0) {
            paintsBefore = canvas->m_nPaints;
            doc.SetCurrentRun(&other);
        }
        // Read before the new Refresh, so it counts the repaints that earlier ticks asked for.
        paintsDuring = canvas->m_nPaints - paintsBefore;
        closesRefused += doc.SaveModified() ? 0 : 1;
        canvas->Refresh();
    });
    timer.Start(100);
    const auto started = std::chrono::steady_clock::now();
    // Returns only after the tool has ended; the timer above fires from inside this call.
    CArticleCommands::ImportPartNumbers(doc);
    const auto waited = std::chrono::steady_clock::now() - started;
    timer.Stop();

    // The script sleeps 2 s; the limit sits slightly lower to allow for clock rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the tool's run was not waited for";
    EXPECT_GE(waitingTicks, 5) << "the timer did not run during the wait";
    EXPECT_GE(paintsDuring, 3) << "the window did not repaint during the wait";
    EXPECT_EQ(closesRefused, waitingTicks) << "closing was allowed during the wait";
    EXPECT_FALSE(doc.IsWaitingForTool());
    EXPECT_TRUE(doc.SaveModified()) << "after the wait the document closes again";
    EXPECT_GE(other.GetBill().FindRow(L"JTA25EK01"), 0) << "the run current after the wait takes the parts";
    EXPECT_LT(run.GetBill().FindRow(L"JTA25EK01"), 0);
    frame->Destroy();
    // The condition is never true, so this pumps for the full 100 ms and lets the frame's delayed
    // deletion happen before the host goes.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

} // namespace

// The opening hint of the linear window when the user asks for new work
// while a linear project is open: the window is replaced and the new one
// shows its hint, with no hint of the former window left on screen.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/shared/CHintPanel.h"
#include "support/DataHome.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;

class PricingHintWindowTest : public ::testing::Test {
protected:
    PricingHintWindowTest() { app.SetProgramPath(CDataHome::ProgramPath()); }
    ~PricingHintWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        input.MouseMove(0, 0);
        Pump(50ms);
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CLinearWnd* Linear() const { return dynamic_cast<CLinearWnd*>(app.GetMainFrame()->m_pLinearWnd); }

    // The hint windows on screen.
    static std::vector<wxWindow*> ShownHints()
    {
        std::vector<wxWindow*> hints;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown() && !window->IsBeingDeleted() && window->GetLabel() == CHintPanel::Title(1))
                hints.push_back(window);
        return hints;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    wxUIActionSimulator input;
};

TEST_F(PricingHintWindowTest, NewWorkReplacesTheLinearWindowAndItsHint)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
    ASSERT_TRUE(app.InitInstance());
    Pump(2500ms); // the splash goes
    ASSERT_NE(Linear(), nullptr);
    const wxWeakRef<wxWindow> first = CWxWindowPeer::WindowOf(&Linear()->Form());
    ASSERT_TRUE(first);
    std::vector<wxWindow*> hints = ShownHints();
    ASSERT_EQ(hints.size(), 1u) << "the opening hint";
    EXPECT_EQ(wxGetTopLevelParent(hints[0]->GetParent()), Frame());

    // Back to the main window (a click on its status bar), then Ctrl+N.
    wxWindow* status = Frame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    input.MouseMove(status->ClientToScreen(wxPoint(20, status->GetSize().y / 2)));
    Pump(30ms);
    input.MouseClick();
    wxTimer ticks; // wakes the loop while it waits
    ticks.Start(20);
    const auto active = std::chrono::steady_clock::now() + 10s;
    host.PumpUntil([&] { return Frame()->IsActive() || std::chrono::steady_clock::now() > active; });
    Pump(200ms);
    input.Char('n', wxMOD_CONTROL); // Ctrl+N, without the Shift a capital would add
    const auto replaced = std::chrono::steady_clock::now() + 10s;
    host.PumpUntil([&] { return !first || std::chrono::steady_clock::now() > replaced; });
    Pump(300ms);

    EXPECT_FALSE(first) << "the former window is gone";
    CLinearWnd* second = Linear();
    ASSERT_NE(second, nullptr);
    hints = ShownHints();
    ASSERT_EQ(hints.size(), 1u) << "the new window's hint alone";
    EXPECT_EQ(hints[0]->GetParent(), CWxWindowPeer::WindowOf(&second->Form()));
}

} // namespace

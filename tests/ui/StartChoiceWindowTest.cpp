// The program started with no file, under a window manager: the start-up's
// choice of new work comes up above the main frame, active, and takes the
// user's click on its design button.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "support/DataHome.h"
#include "ui/support/WindowManagerState.h"

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;

class StartChoiceWindowTest : public ::testing::Test {
protected:
    StartChoiceWindowTest() { app.SetProgramPath(CDataHome::ProgramPath()); }
    ~StartChoiceWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        input.MouseMove(0, 0);
        PumpUntil([] { return false; }, 50ms);
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    wxUIActionSimulator input;
};

TEST_F(StartChoiceWindowTest, TheStartUpChoiceIsTheTopWindowAndTakesTheClick)
{
    std::vector<std::string> stack;
    std::string active;
    std::string caption;
    bool answered = false;
    host.OnNextModal([&](CDialog& choice) {
        caption = qlm::ToUtf8(choice.GetWindowText());
        // The window manager has taken both windows over and settled: the
        // choice above the frame and active (asked of the X server every
        // 50 ms, not at each event).
        auto next = std::chrono::steady_clock::now();
        const auto settled = [&] {
            if (std::chrono::steady_clock::now() < next)
                return false;
            next = std::chrono::steady_clock::now() + 50ms;
            stack = qlm::test::StackedTitles();
            active = qlm::test::ActiveTitle();
            return std::count(stack.begin(), stack.end(), caption) == 1 &&
                   std::count(stack.begin(), stack.end(), "Quillmar") == 1 && stack.back() == caption &&
                   active == caption;
        };
        PumpUntil(settled, 15s);
        // The user clicks the design button where the screen shows it, once
        // the pointer is there.
        wxWindow* button = CWxWindowPeer::WindowOf(choice.GetDlgItem(CNewDocKindDlg::IDC_DESIGN));
        ASSERT_NE(button, nullptr);
        input.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        PumpUntil([&] { return button->GetScreenRect().Contains(wxGetMousePosition()); }, 5s);
        input.MouseClick();
        answered = PumpUntil([&] { return choice.IsEnded(); }, 5s);
        if (!answered)
            choice.EndDialog(IDCANCEL); // the click went to another window
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_FALSE(caption.empty());
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), caption) << "the choice is above the frame";
    EXPECT_EQ(active, caption) << "the choice is the active window";
    EXPECT_TRUE(answered) << "the click on the design button reached the choice";
    EXPECT_EQ(app.GetMainFrame()->GetMode(), CMainFrame::kModeDesign);
}

} // namespace

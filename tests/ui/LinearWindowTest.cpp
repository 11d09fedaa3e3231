// Pricing by linear metre on the toolkit: the start-up's choice of new work
// offers it, the frame makes the linear window with the form's tree of
// families and its three tabs, and closing the window takes the frame back
// to its idle mode. A picture of the window is left in the build folder:
// test-artifacts/linear-window.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/linear/CLinearWnd.h"
#include "support/DataHome.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

using qlm::test::CDataHome;

class LinearWindowTest : public ::testing::Test {
protected:
    LinearWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~LinearWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    // Pumps until the condition holds or the time is up (a loaded machine can be slow to end the splash).
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    const wxRect area = window->GetScreenRect();
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

std::vector<std::wstring> ChildTexts(const wxTreeCtrl& tree, const wxTreeItemId& parent)
{
    std::vector<std::wstring> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie))
        texts.push_back(tree.GetItemText(item).ToStdWstring());
    return texts;
}

TEST_F(LinearWindowTest, TheStartUpChoiceOpensLinearPricingWithItsTreeAndTabs)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    CMainFrame& main = *app.GetMainFrame();
    ASSERT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    auto* wnd = dynamic_cast<CLinearWnd*>(main.m_pLinearWnd);
    ASSERT_NE(wnd, nullptr);
    auto* tree = dynamic_cast<wxTreeCtrl*>(CWxWindowPeer::WindowOf(&wnd->Form().m_tree));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsShownOnScreen());
    wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    if (tree->HasFlag(wxTR_HIDE_ROOT)) { // the toolkit's own hidden root
        wxTreeItemIdValue cookie;
        root = tree->GetFirstChild(root, cookie);
        ASSERT_TRUE(root.IsOk());
    }
    EXPECT_EQ(tree->GetItemText(root).ToStdWstring(), L"Project");
    EXPECT_EQ(ChildTexts(*tree, root),
              (std::vector<std::wstring>{L"Transport", L"Rising mains", L"Distribution", L"Lighting"}));
    EXPECT_EQ(wnd->Form().m_tabs.GetItemCount(), 3);
    EXPECT_EQ(wnd->Form().m_tabs.GetItemText(2), L"Results");
    EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                          std::chrono::seconds(30)))
        << Frame()->GetTitle().ToStdString();
    Pump(std::chrono::milliseconds(300));
    SaveScreenshot(Frame(), std::filesystem::path(QLM_BINARY_DIR) / "test-artifacts" / "linear-window.png");

    EXPECT_TRUE(main.LeaveLinearMode());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pLinearWnd, nullptr);
    EXPECT_EQ(Frame()->GetTitle(), "Quillmar");
}

} // namespace

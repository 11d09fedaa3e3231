// The reference form's options panel and the sections editor of a JDP line
// on the toolkit. Pictures are left in the build folder:
// test-artifacts/reference/ref-options.png and ref-sections.png. Each test
// grabs the screen once: a second grab in one process keeps the first one's
// pixels under Xvfb.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CLineSectionsDlg.h"
#include "pricing/reference/CRefOptionsPanel.h"
#include "pricing/reference/CRefWnd.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <array>
#include <chrono>
#include <filesystem>

namespace {

using qlm::test::CDataHome;

// Drives the real application object through its start-up, lets a queued handler answer the modal
// choice with reference pricing, and works on the form that results. StartReference must run
// before a test touches the frame or the form, because CRefWnd exists only after InitInstance.
// Modal dialogs are handled by a callback queued on the host beforehand, since the call that opens
// them does not return until they end. Pump runs the event loop for a fixed time, so that windows
// are laid out and painted before the screen is grabbed.
class RefPanelsUiTest : public ::testing::Test {
protected:
    RefPanelsUiTest()
    {
        // The handler list is global to the process, so the lookup keeps a second test in the same
        // process from adding another PNG handler. wxImage owns the added handler and deletes it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~RefPanelsUiTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        // The ticks bring an event every 20 ms even when the windows are idle, so the deadline is
        // looked at again.
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CRefDlg& StartReference()
    {
        // Queued before InitInstance, which shows the choice and would otherwise wait for an
        // answer.
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500));
        auto* wnd = dynamic_cast<CRefWnd*>(app.GetMainFrame()->m_pRefWnd);
        EXPECT_NE(wnd, nullptr);
        Frame()->SetSize(wxSize(1280, 1024));
        return wnd->Form();
    }
    static std::filesystem::path Picture(const char* name)
    {
        return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / name;
    }

    // Members are destroyed in reverse order: the application goes first, then the host, then the
    // data folder they worked in.
    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    // An old picture is deleted first, so the existence check in a test proves that this run wrote
    // one.
    std::filesystem::remove(path);
    const wxRect area = window->GetScreenRect();
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

TEST_F(RefPanelsUiTest, TheOptionsPanelOpensOverTheResultsArea)
{
    CRefDlg& form = StartReference();
    ASSERT_TRUE(form.SelectNode(CRefFormModel::kNodeRoot));
    form.ShowEditPanel(true, 0);
    CRefOptionsPanel& panel = form.OptionsPanel();
    ASSERT_TRUE(panel.HasWindow());
    Pump(std::chrono::milliseconds(300));
    EXPECT_TRUE(CWxWindowPeer::WindowOf(&panel)->IsShownOnScreen());
    const CRefOptionsRow& jna = CRefOptionsPanel::Rows()[2];
    // The percent field follows the coefficient as the reduction from 1: 0.85 gives (1 - 0.85) *
    // 100 = 15.
    panel.SetDlgItemText(jna.coefId, L"0.85");
    EXPECT_EQ(panel.GetDlgItemText(jna.percentId), L"15");
    Frame()->Raise();
    Frame()->Refresh();
    Frame()->Update();
    Pump(std::chrono::milliseconds(400));
    SaveScreenshot(Frame(), Picture("ref-options.png"));
    EXPECT_TRUE(std::filesystem::exists(Picture("ref-options.png")));
    // Apply both closes the panel and stores the coefficient, so the value is read back from the
    // form's model and not from the panel.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CRefOptionsPanel::IDC_APPLY, BN_CLICKED), 0);
    EXPECT_FALSE(panel.HasWindow());
    EXPECT_DOUBLE_EQ(form.Model().m_params.KindCoef(kRefKindJNA), 0.85);
}

TEST_F(RefPanelsUiTest, TheSectionsEditorShowsATabPerSection)
{
    StartReference();
    CRefLine line;
    line.m_nKind = kRefKindJDP;
    line.m_nVariant = 10;
    line.m_sections.assign(3, CRefSection{});
    line.m_sections[1].m_n[3] = 3; // a section of two parts
    std::array<int, 56> row{};
    row[30] = 1;
    row[31] = 1;
    row[24] = 1;
    const std::array<int, 14> table{0, 0, 0, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0};
    int tabs = 0;
    // Runs inside DoModal below. The captured locals are still alive then, and tabs is filled by
    // the time DoModal returns.
    host.OnNextModal([&](CDialog& d) {
        auto* tabControl = dynamic_cast<CTabCtrl*>(d.GetDlgItem(CLineSectionsDlg::IDC_TABS));
        // -1 tells a missing tab control apart from one with no tabs, which would give 0.
        tabs = tabControl ? tabControl->GetItemCount() : -1;
        if (tabControl)
            tabControl->UserSelect(1);
        wxWindow* window = CWxWindowPeer::WindowOf(&d);
        window->Raise();
        window->Refresh();
        window->Update();
        Pump(std::chrono::milliseconds(400));
        SaveScreenshot(window, Picture("ref-sections.png"));
        d.EndDialog(IDCANCEL);
    });
    CLineSectionsDlg dialog(app.m_pMainWnd);
    // The dialog is given plain pointers to locals, so line, row and table have to outlive
    // DoModal.
    dialog.m_pLine = &line;
    dialog.m_nTotal = 3;
    dialog.m_pRow = row.data();
    dialog.m_pTable = table.data();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(tabs, 3);
    EXPECT_TRUE(std::filesystem::exists(Picture("ref-sections.png")));
}

} // namespace

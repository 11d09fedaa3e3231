// The property window on the toolkit: the program starts into a new design,
// its run becomes a run of a sample range and is shown on its catalogue
// tab; a rating change is one undo step; a name typed on the name tab is
// committed when the main frame takes the activation; pinned, closed and
// reopened, the window comes back in its place; its last tab can be
// reached. Pictures of the window are left in the build folder:
// test-artifacts/properties/property-window*.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/COwnerTabCtrl.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "document/RunFileKeys.h"
#include "platform/framework/CComboBox.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "properties/CRunNamePage.h"
#include "runs/CRun.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>

namespace {

using qlm::test::CDataHome;

class PropertyWindowUi : public ::testing::Test {
protected:
    PropertyWindowUi()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~PropertyWindowUi() override
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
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
    static wxWindow* Widget(const CWnd* wnd) { return CWxWindowPeer::WindowOf(wnd); }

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

TEST_F(PropertyWindowUi, ARunIsEditedOnItsPagesAndTheWindowComesBackInPlace)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    CMainFrame& main = *app.GetMainFrame();
    auto* doc = dynamic_cast<CPavinDoc*>(main.GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetCurrentRun(), nullptr);

    // The new design's run becomes a run of range JTA.
    std::unique_ptr<CRun> owner = CreateRunForCatalog(L"JTA", nullptr);
    CRun* run = owner.get();
    run->TakeOverRun(*doc->GetCurrentRun(), owner);
    owner.reset();
    run->SetProp(L"Calibre", L"25");
    run->SetProp(L"Neutral", L"4");
    ASSERT_EQ(run->RunsKnownCatalog(), 1);

    CPropDialog::Show();
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    run->NotifyPropWindow(CPropWindowLink::msgShow);
    Pump(std::chrono::milliseconds(300));
    ASSERT_EQ(window->GetShownObject(), run);
    EXPECT_EQ(window->GetCurrentIndex(), 1);
    ASSERT_TRUE(window->GetTabCtrl().IsWindowVisible());
    CPropPage* catalog = window->GetCurrentPage();
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(Widget(catalog)->IsShownOnScreen());

    // Every page fits the window (it grew for the tallest one).
    CRect area = window->PageArea();
    for (CPropPage* page : window->GetPages()) {
        CRect rect;
        page->GetWindowRect(&rect);
        EXPECT_LE(rect.Height(), area.Height()) << page->DialogId();
    }
    SaveScreenshot(Widget(window),
                   std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "properties" / "property-window.png");

    // Every tab can be reached: the last one, selected, shows whole inside
    // the strip, left of its scroll arrows when the strip is longer than
    // the window.
    COwnerTabCtrl& tabs = window->GetTabCtrl();
    CRect strip;
    tabs.GetClientRect(&strip);
    const int last = tabs.GetItemCount() - 1;
    ASSERT_GE(last, 1);
    ASSERT_EQ(window->SelectPage(last), 1);
    Pump(std::chrono::milliseconds(200));
    CRect lastTab;
    ASSERT_TRUE(tabs.GetItemRect(last, &lastTab));
    EXPECT_GE(lastTab.left, 0);
    EXPECT_LE(lastTab.right, strip.right);
    SaveScreenshot(Widget(window), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "properties" /
                                       "property-window-last-tab.png");
    ASSERT_EQ(window->SelectPage(1), 1);

    // Another rating: one undo step.
    auto* ratings = dynamic_cast<CComboBox*>(catalog->GetDlgItem(CRunCatalogPage::kRating));
    ASSERT_NE(ratings, nullptr);
    ASSERT_GE(ratings->GetCount(), 2);
    const int steps = doc->GetUndoManager().GetPosition();
    const int other = ratings->GetCurSel() == 0 ? 1 : 0;
    ratings->SetCurSel(other);
    catalog->SendMessage(WM_COMMAND, MAKEWPARAM(CRunCatalogPage::kRating, CBN_SELCHANGE), 0);
    EXPECT_EQ(doc->GetUndoManager().GetPosition(), steps + 1);
    EXPECT_NE(*run->GetProp(L"Calibre"), L"25");

    // The name tab; a typed name is committed when the main frame becomes
    // active.
    window->SetPinned(true);
    ASSERT_EQ(window->SelectPage(0), 1);
    CPropPage* name = window->GetCurrentPage();
    name->SetDlgItemText(CRunNamePage::kName, L"Feeder east");
    Pump(std::chrono::milliseconds(100));
    Widget(&main)->Raise();
    main.SetActiveWindow();
    main.SetFocus();
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(*run->GetProp(L"Name"), L"Feeder east");
    ASSERT_EQ(CPropDialog::Get(), window); // pinned: it stays

    // Closed and reopened, it comes back where it was.
    CRect before;
    window->GetWindowRect(&before);
    window->SendMessage(WM_CLOSE);
    Pump(std::chrono::milliseconds(100));
    ASSERT_EQ(CPropDialog::Get(), nullptr);
    CPropDialog::Show();
    ASSERT_NE(CPropDialog::Get(), nullptr);
    Pump(std::chrono::milliseconds(100));
    CRect after;
    CPropDialog::Get()->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_TRUE(CPropDialog::Get()->IsPinned());
}

} // namespace

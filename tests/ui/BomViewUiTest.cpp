// The bill-of-materials view on the toolkit: a design window of three runs
// shows form 136 with its price header, the shown grid and the sheet tab
// strip; clicking tabs changes the grid shown; a long grid prints to PDF
// over several pages. Left in the build folder to look at:
// test-artifacts/bom/bom-view.png and test-artifacts/bom/bom-print.pdf.
// Editing a run's grid on the toolkit: a quantity typed into the in-place
// editor, a label chosen in the reference editor, the format dialog of a
// column and the column properties; bom-edit.png (the grid as painted after
// the edits).

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMColumnDlg.h"
#include "bom/CBOMFormatDlg.h"
#include "bom/CBOMGrid.h"
#include "bom/CBOMListEditDlg.h"
#include "bom/CGridEditDlg.h"
#include "platform/framework/CComboBox.h"
#include "bom/CBOMView.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/framework/CPrintJob.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPdfPrinter.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"
#include "runs/CRun.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "support/TestFolders.h"
#include "view/CChildFrame.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/app.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

namespace {

using qlm::test::CDataHome;

std::filesystem::path Artifacts() { return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "bom"; }

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

int PdfPages(const std::filesystem::path& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

class BomViewUiTest : public ::testing::Test {
protected:
    BomViewUiTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~BomViewUiTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }
    void Pump(std::chrono::milliseconds time)
    {
        PumpUntil([] { return false; }, time);
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    // The design document the program opens with.
    CPavinDoc* StartDesign()
    {
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
        if (!app.InitInstance())
            return nullptr;
        PumpUntil([this] { return !app.m_splash.HasWindow(); }, std::chrono::seconds(5));
        auto* child = dynamic_cast<CChildFrame*>(app.GetMainFrame()->MDIGetActive());
        return child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

TEST_F(BomViewUiTest, ADesignOfThreeRunsShowsItsGridsAndPrintsALongOne)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); }, std::chrono::seconds(5)));
    CMainFrame& main = *app.GetMainFrame();
    auto* child = dynamic_cast<CChildFrame*>(main.MDIGetActive());
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CPavinDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CBOMView*>(doc->GetBomView());
    ASSERT_NE(view, nullptr) << "the lower pane is the bill-of-materials view";
    ASSERT_TRUE(view->GetDlgItem(static_cast<int>(CBOMView::kGridPlaceholder)));

    COngletControl& strip = view->GetStrip();
    const int first = strip.GetItemCount(); // the tab of the model's run comes first
    const wchar_t* names[] = {L"A", L"B", L"C"};
    for (int r = 0; r < 3; ++r) {
        std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", doc);
        CRun& run = *owned;
        run.SetProp(L"Name", names[r]);
        run.m_nState = 2;
        doc->AddRun(std::move(owned));
        doc->AddBomTab(run, names[r], 0);
        CBillOfMaterials& bill = run.GetBill();
        bill.InsertColumn(2, CBOMGrid::kindQuantity, L"Qty");
        const int rows = r == 2 ? 120 : 4 + r;
        for (int i = 1; i <= rows; ++i)
            bill.AddReference(std::wstring(L"JTA-") + names[r] + std::to_wstring(100 + i), i % 7 + 1);
    }
    Pump(std::chrono::milliseconds(100));
    ASSERT_EQ(strip.GetItemCount(), first + 3);

    // Clicks on the tabs, as the user makes them.
    auto click = [&](int tab) {
        strip.EnsureVisible(tab);
        CRect client;
        strip.GetClientRect(&client);
        const CPoint c = strip.GetItem(tab)->GetRect().CenterPoint();
        const LPARAM at = MAKELPARAM(c.x, client.bottom - 1 - c.y);
        strip.SendMessage(WM_LBUTTONDOWN, 0, at);
        strip.SendMessage(WM_LBUTTONUP, 0, at);
        Pump(std::chrono::milliseconds(100));
    };
    click(first);
    EXPECT_EQ(strip.GetCurSel(), first);
    EXPECT_TRUE(view->GetGrid(first)->HasWindow());
    EXPECT_TRUE(view->GetGrid(first)->IsWindowVisible());
    EXPECT_EQ(doc->GetCurrentRun(), view->GetGrid(first)->GetRun());
    click(0);
    EXPECT_TRUE(view->GetProjectGrid()->HasWindow());
    EXPECT_GE(view->GetProjectGrid()->GetItemCount() - 1, 4 + 5 + 120) << "every run's references";
    click(first + 1);
    EXPECT_EQ(doc->GetCurrentRun(), view->GetGrid(first + 1)->GetRun());
    SaveScreenshot(Frame(), Artifacts() / "bom-view.png");

    // The long grid of run C, printed to a PDF file.
    click(first + 2);
    const std::filesystem::path pdf = Artifacts() / "bom-print.pdf";
    std::filesystem::remove(pdf);
    CPrintInfo info;
    info.m_bDirect = true;
    CPrintJob job(*view, info);
    CPrintSettings settings;
    ASSERT_TRUE(CWxPdfPrinter::Print(settings, job, pdf.wstring()));
    EXPECT_GT(view->GetPagesDown(), 1) << "120 rows need more than one page";
    EXPECT_EQ(PdfPages(pdf), view->GetPagesDown() * view->GetPagesAcross());
}

TEST_F(BomViewUiTest, ARunsGridIsEditedThroughItsEditorsAndDialogs)
{
    CPavinDoc* doc = StartDesign();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CBOMView*>(doc->GetBomView());
    ASSERT_NE(view, nullptr);
    std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", doc);
    CRun& run = *owned;
    run.SetProp(L"Name", L"E");
    doc->AddRun(std::move(owned));
    doc->AddBomTab(run, L"E", 0);
    CBOMGrid& grid = *dynamic_cast<CBOMView&>(*run.GetBomView()).GetRunGrid(run);
    grid.InsertColumn(2, CBOMGrid::kindQuantity, L"Qty");
    grid.AddReference(L"JTA-100", 2);
    grid.AddReference(L"JTA-200", 5);
    // The cell is edited where the shown grid has it: once its tab is laid out.
    ASSERT_TRUE(PumpUntil([&] { return grid.HasWindow() && grid.IsCellVisible(1, 3); }, std::chrono::seconds(10)))
        << "the grid does not show the first row's quantity";

    // Double click on the first row's quantity, type 9, confirm.
    host.OnNextModal([&](CDialog& dialog) {
        Pump(std::chrono::milliseconds(100));
        ASSERT_NE(dynamic_cast<CGridEditDlg*>(&dialog), nullptr);
        dialog.GetDlgItem(static_cast<int>(CGridEditDlg::kEditId))->SetWindowText(L"9");
        Pump(std::chrono::milliseconds(50));
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    const CPoint cell(grid.GetColLeft(3) + 10, grid.GetRowTop(1) + 5);
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(cell.x, cell.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.x, cell.y));
    EXPECT_EQ(grid.GetRow(1)->m_nQuantity, 9);
    EXPECT_EQ(grid.GetCellString(1, 3), L"9");

    // The reference editor on the append row: dropped open, a label chosen.
    std::wstring chosen;
    host.OnNextModal([&](CDialog& dialog) {
        Pump(std::chrono::milliseconds(100));
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(CBOMListEditDlg::kComboId)));
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->GetCount(), 0);
        combo->ShowDropDown(true);
        Pump(std::chrono::milliseconds(200));
        combo->ShowDropDown(false);
        combo->SetCurSel(0);
        chosen = combo->GetLBText(0);
        combo->SetWindowText(chosen);
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    grid.SetSelection(CGridRange{3, 2, 3, 2}, true);
    grid.SendMessage(WM_KEYDOWN, VK_F2);
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(grid.GetRow(3)->m_strRef, chosen);
    EXPECT_EQ(grid.GetItemCount(), 4) << "a new append row";
    // What the grid painted (the screen of a second program start in one
    // process keeps the first one's pixels under Xvfb).
    grid.Invalidate();
    grid.UpdateWindow();
    Pump(std::chrono::milliseconds(100));
    auto* surface = dynamic_cast<CWxWindowSurface*>(grid.GetPeer()->GetSurface());
    ASSERT_NE(surface, nullptr);
    std::filesystem::create_directories(Artifacts());
    EXPECT_TRUE(surface->GetBuffer().ReadImage().SaveFile((Artifacts() / "bom-edit.png").string(), wxBITMAP_TYPE_PNG));

    // The format dialog of the quantity column, then its properties.
    host.OnNextModal([&](CDialog& dialog) {
        Pump(std::chrono::milliseconds(150));
        EXPECT_EQ(dialog.GetTemplateId(), CBOMFormatDlg::IDD);
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    grid.SetSelection(CGridRange{1, 3, grid.GetRowCount() - 1, 3}, true);
    grid.SendMessage(WM_COMMAND, 32827);
    host.OnNextModal([&](CDialog& dialog) {
        Pump(std::chrono::milliseconds(150));
        EXPECT_EQ(dialog.GetTemplateId(), CBOMColumnDlg::IDD);
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    grid.SendMessage(WM_COMMAND, 32874);
    EXPECT_EQ(grid.GetColumn(3)->m_nKind, CBOMGrid::kindQuantity) << "cancelled: unchanged";
}

// A run's grid of more rows than its pane holds shows a vertical scroll
// bar, and the grid ends above the sheet tabs; design-view/bom-scroll.png.
TEST_F(BomViewUiTest, AGridOfMoreRowsThanThePaneHoldsScrolls)
{
    CPavinDoc* doc = StartDesign();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CBOMView*>(doc->GetBomView());
    ASSERT_NE(view, nullptr);
    COngletControl& strip = view->GetStrip();
    const int tab = strip.GetItemCount();
    std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", doc);
    CRun& run = *owned;
    run.SetProp(L"Name", L"A");
    run.m_nState = 2;
    doc->AddRun(std::move(owned));
    doc->AddBomTab(run, L"A", 0);
    for (int i = 1; i <= 40; ++i)
        run.GetBill().AddReference(L"JTA-A" + std::to_wstring(100 + i), 1);
    Pump(std::chrono::milliseconds(100));
    // A click on the run's tab through the X server.
    strip.EnsureVisible(tab);
    Pump(std::chrono::milliseconds(50));
    CRect client;
    strip.GetClientRect(&client);
    const CPoint c = strip.GetItem(tab)->GetRect().CenterPoint();
    wxWindow* tabs = CWxWindowPeer::WindowOf(&strip);
    ASSERT_NE(tabs, nullptr);
    wxUIActionSimulator input;
    input.MouseMove(tabs->ClientToScreen(wxPoint(c.x, client.bottom - 1 - c.y)));
    Pump(std::chrono::milliseconds(30));
    input.MouseClick();
    CBOMGrid* grid = view->GetGrid(tab);
    ASSERT_NE(grid, nullptr);
    PumpUntil([grid] { return grid->IsWindowVisible(); }, std::chrono::seconds(5));
    ASSERT_TRUE(grid->IsWindowVisible());
    wxWindow* window = CWxWindowPeer::WindowOf(grid);
    ASSERT_NE(window, nullptr);
    Pump(std::chrono::milliseconds(300));
    if (window->GetSize().y < 100) {
        // The bill pane left small: its splitter bar is dragged up, as a
        // user makes room for the rows.
        const wxRect pane = CWxWindowPeer::WindowOf(view)->GetScreenRect();
        input.MouseMove(wxPoint(pane.x + pane.width / 2, pane.y - 3));
        Pump(std::chrono::milliseconds(30));
        input.MouseDown();
        for (int step = 1; step <= 10; ++step) {
            input.MouseMove(wxPoint(pane.x + pane.width / 2, pane.y - 3 - 25 * step));
            Pump(std::chrono::milliseconds(20));
        }
        input.MouseUp();
    }
    ASSERT_TRUE(PumpUntil([window] { return window->GetSize().y >= 100; }, std::chrono::seconds(5)))
        << "the bill pane has room for rows";
    EXPECT_GT(grid->GetVScrollMax(), 0) << "41 rows do not fit the pane";
    EXPECT_GT(window->GetScrollRange(wxVERTICAL), window->GetScrollThumb(wxVERTICAL));
    // A bar a user sees takes its room beside the rows; one that shows only
    // while the pointer moves over the grid leaves the rows a few pixels
    // short of the edge (6 here).
    EXPECT_GE(window->GetSize().x - window->GetClientSize().x, 12) << "the bar is shown";
    EXPECT_LE(window->GetScreenRect().GetBottom(), tabs->GetScreenRect().GetTop()) << "the grid ends above the tabs";
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "design-view" / "bom-scroll.png");
}

// The bill pane keeps its share of the design window when the window is
// squeezed to a strip by the window manager and grown again.
TEST_F(BomViewUiTest, TheBillPaneComesBackWhenTheWindowGrowsAgain)
{
    CPavinDoc* doc = StartDesign();
    ASSERT_NE(doc, nullptr);
    wxWindow* pane = CWxWindowPeer::WindowOf(dynamic_cast<CBOMView*>(doc->GetBomView()));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(PumpUntil([pane] { return pane->GetSize().y > 50; }, std::chrono::seconds(5)));
    const int before = pane->GetSize().y;
    const wxSize size = Frame()->GetSize();
    const auto resize = [](int width, int height) {
        const std::string command = "xdotool search --onlyvisible --name '^Quillmar' windowsize %@ " +
                                    std::to_string(width) + " " + std::to_string(height);
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(resize(size.x, 160));
    EXPECT_TRUE(PumpUntil([this] { return Frame()->GetSize().y < 300; }, std::chrono::seconds(5)));
    Pump(std::chrono::milliseconds(300));
    ASSERT_TRUE(resize(size.x, size.y));
    EXPECT_TRUE(PumpUntil([this, size] { return Frame()->GetSize().y >= size.y - 5; }, std::chrono::seconds(5)));
    PumpUntil([pane, before] { return pane->GetSize().y >= before - 15; }, std::chrono::seconds(3));
    EXPECT_NEAR(pane->GetSize().y, before, 15) << "the bill pane has its room again";
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "design-view" / "bill-pane-again.png");
}

} // namespace



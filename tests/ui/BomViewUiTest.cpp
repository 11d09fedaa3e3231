// The bill-of-materials view on the toolkit: a design window of three runs
// shows form 136 with its price header, the shown grid and the sheet tab
// strip; clicking tabs changes the grid shown; a long grid prints to PDF
// over several pages. Left in the build folder to look at:
// test-artifacts/bom/bom-view.png and test-artifacts/bom/bom-print.pdf.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMGrid.h"
#include "bom/CBOMView.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/framework/CPrintJob.h"
#include "platform/framework/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPdfPrinter.h"
#include "platform/wx/CWxWindowPeer.h"
#include "runs/CRun.h"
#include "support/DataHome.h"
#include "view/CChildFrame.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

using qlm::test::CDataHome;

std::filesystem::path Artifacts() { return std::filesystem::path(QLM_BINARY_DIR) / "test-artifacts" / "bom"; }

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
        doc->AddBomTab(&run.GetGrid(), names[r], 0);
        CBOMGrid& grid = run.GetGrid();
        grid.InsertColumn(2, CBOMGrid::kindQuantity, L"Qty");
        const int rows = r == 2 ? 120 : 4 + r;
        for (int i = 1; i <= rows; ++i)
            grid.AddReference(std::wstring(L"JTA-") + names[r] + std::to_wstring(100 + i), i % 7 + 1);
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

} // namespace

// The busway against cable comparison on the toolkit, in the started
// program over a seeded data folder: a 100 m JBA line with ten tap-off
// units is compared, its summary and the busway's detail are drawn on the
// canvas, and the comparison is printed into a PDF file of one landscape
// page. Left in the build folder under test-artifacts/reference/:
// comparison.png (the dialog with its summary), comparison-solution.png
// (with the busway's detail), comparison.pdf and
// comparison-solution.pdf (the printouts of the summary and of the busway's
// detail) and, when pdftoppm is there, their pictures
// comparison-print-1.png and comparison-solution-print-1.png; and
// comparison-items.png, the cost items dialog.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/CComparisonParamsDlg.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using qlm::test::CDataHome;

// Only builds the path. The folder itself is made by Screenshot and by the first test before it
// prints.
std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / name;
}

// What a command prints on its standard output (empty when it fails).
std::string Output(const std::string& command)
{
    std::string text;
    // popen runs the command through the shell, so callers may use quotes and redirections. The
    // exit status is not looked at: the caller gets whatever was printed, and an empty text when
    // the pipe cannot be opened.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        // fgets ends each chunk with a null, at most 255 characters at a time, so a longer line is
        // simply joined from several chunks.
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
            text += buffer.data();
        pclose(pipe);
    }
    return text;
}

class ComparisonUiTest : public ::testing::Test {
protected:
    ComparisonUiTest()
    {
        // Handlers are global to the process while the fixture is built anew for each test, so the
        // PNG handler is added only once. wxImage takes ownership of it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~ComparisonUiTest() override
    {
        // A test that stops early may leave no main window, hence both checks. The last pump lets
        // pending events run while host and app still exist.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        // The 20 ms ticks keep events coming, so the end time is looked at again even when nothing
        // else happens in the program.
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    void Screenshot(wxWindow* window, const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        // The window is painted and the events pumped before the copy, so that the picture does
        // not catch a half-drawn dialog.
        window->Raise();
        window->Refresh();
        window->Update();
        Pump(std::chrono::milliseconds(300));
        // From the window itself: without a window manager its place on
        // the screen is not known for sure.
        const wxSize size = window->GetSize();
        wxWindowDC source(window);
        wxBitmap shot(size.x, size.y);
        {
            // The inner block ends the memory DC before the bitmap is saved; a bitmap should not
            // be used elsewhere while a DC still holds it.
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
        }
        shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    }

    // The order matters: members are built from the top down and destroyed in reverse, so app goes
    // first, while host and home still exist.
    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

TEST_F(ComparisonUiTest, TheSummaryAndDetailAreDrawnAndPrintOnOneLandscapePage)
{
    // Queued before InitInstance, because the start-up choice opens inside that call and would
    // otherwise have no answer.
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    EXPECT_EQ(app.GetSettingInt(L"Comp", L"MO", 0), 4500) << "seeded as the installer does";

    CComparisonDlg dialog(app.m_pMainWnd);
    dialog.m_strProduct = L"JBA";
    dialog.m_strConductors = L"3L+N+PE";
    dialog.m_nLength = 100;
    dialog.m_nTapOffs = 10;
    dialog.m_nLamps = 10;
    dialog.m_nLabourRate = app.GetSettingInt(L"Comp", L"MO", 0);
    dialog.m_strPriceListLabel = app.GetCatalogueName(1, false);
    dialog.m_strCurrency = L"EUR";
    dialog.m_chDecimal = L',';
    const std::filesystem::path pdf = Artifact("comparison.pdf");
    std::filesystem::create_directories(pdf.parent_path());
    // A file left by an earlier run would satisfy the existence check below.
    std::filesystem::remove(pdf);
    bool printed = false;
    int busway = 0;
    // This runs inside DoModal, so the total is read and the page printed while the dialog is
    // open. The results go into the outer variables and are checked once it has closed.
    host.OnNextModal([&](CDialog& d) {
        Pump(std::chrono::milliseconds(200));
        wxWindow* window = CWxWindowPeer::WindowOf(&d);
        ASSERT_NE(window, nullptr);
        busway = dialog.Data().GetSolution(0).Total();
        Screenshot(window, Artifact("comparison.png"));
        // Only the output file is changed, so the page checks below judge the settings the dialog
        // itself offers.
        CPrintSettings settings = CComparisonDlg::OfferedPrintSettings();
        settings.outputFile = pdf.wstring();
        printed = dialog.Print(settings);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The busway's detail, chosen in the list, printed into a second file.
    const std::filesystem::path detailPdf = Artifact("comparison-solution.pdf");
    std::filesystem::remove(detailPdf);
    host.OnNextModal([&](CDialog& d) {
        Pump(std::chrono::milliseconds(200));
        auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(CComparisonDlg::IDC_VIEW));
        ASSERT_NE(list, nullptr);
        list->SetCurSel(1);
        // As in MFC, a selection set by code sends no notification, so the message a user's choice
        // would cause is sent by hand.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CComparisonDlg::IDC_VIEW, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        auto& shown = static_cast<CComparisonDlg&>(d);
        // List row 1 is view 0, the same index under which GetSolution gives the busway above.
        EXPECT_EQ(shown.View(), 0);
        Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("comparison-solution.png"));
        CPrintSettings settings = CComparisonDlg::OfferedPrintSettings();
        settings.outputFile = detailPdf.wstring();
        EXPECT_TRUE(shown.Print(settings));
        d.EndDialog(IDCANCEL);
    });
    CComparisonDlg detail(app.m_pMainWnd);
    detail.m_strProduct = dialog.m_strProduct;
    detail.m_strConductors = dialog.m_strConductors;
    detail.m_nLength = 100;
    detail.m_nTapOffs = 10;
    detail.m_nLamps = 10;
    detail.m_nLabourRate = dialog.m_nLabourRate;
    detail.m_chDecimal = L',';
    EXPECT_EQ(detail.DoModal(), IDCANCEL);
    // This total belongs to the inputs set above, the seeded labour rate of 4500 included;
    // changing them calls for working it out again.
    EXPECT_EQ(busway, 448515) << "the sample line's busway, worked by hand";
    EXPECT_TRUE(printed);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Without pdfinfo the shell's error is discarded and the output is empty, so the page checks
    // are skipped rather than failed.
    const std::string info = Output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    if (!info.empty()) {
        int pages = 0;
        const std::size_t count = info.find("Pages:");
        ASSERT_NE(count, std::string::npos) << info;
        // A space in the format matches any run of blanks, so pdfinfo's padded columns are read
        // too. A size of "842 x 595 pts" would give width 842 and height 595.
        ASSERT_EQ(std::sscanf(info.c_str() + count, "Pages: %d", &pages), 1) << info;
        EXPECT_EQ(pages, 1);
        double width = 0;
        double height = 0;
        const std::size_t size = info.find("Page size:");
        ASSERT_NE(size, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
        EXPECT_GT(width, height) << "landscape";
    }
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0)
        for (const char* name : {"comparison", "comparison-solution"}) {
            // pdftoppm adds the page number and extension to the name it is given:
            // "comparison-print" becomes comparison-print-1.png.
            const std::string command = "pdftoppm -png -r 60 '" + Artifact(std::string(name) + ".pdf").string() +
                                        "' '" + Artifact(std::string(name) + "-print").string() + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    EXPECT_TRUE(std::filesystem::exists(Artifact("comparison.png")));
}

TEST_F(ComparisonUiTest, TheCostItemsDialogShowsTwelveRowsAPage)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    // Never opened here; it only holds the items that the cost items dialog shows.
    CComparisonDlg comparison(app.m_pMainWnd);
    comparison.m_chDecimal = L',';
    // Fourteen items fill one page of twelve and put two on the next, hence the two pages expected
    // below. Item 14, for example, gets price 172830, time 70 and unit "m".
    for (int item = 1; item <= 14; ++item) {
        auto& entry = comparison.Data().GetItem(item);
        entry.presence = 1;
        entry.price = item * 12345;
        entry.time = item * 5;
        entry.unit = item % 2 == 0 ? L"m" : L"pc";
    }
    int pages = 0;
    host.OnNextModal([&](CDialog& d) {
        Pump(std::chrono::milliseconds(200));
        pages = static_cast<CComparisonParamsDlg&>(d).PageCount();
        Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("comparison-items.png"));
        d.EndDialog(IDCANCEL);
    });
    CComparisonParamsDlg dialog(app.m_pMainWnd);
    // Set before DoModal and pointing to a local declared earlier, which therefore outlives the
    // dialog.
    dialog.m_pComparison = &comparison;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(std::filesystem::exists(Artifact("comparison-items.png")));
}

} // namespace

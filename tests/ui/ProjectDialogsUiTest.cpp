// The project information dialog and the price coefficient popup on the
// toolkit, from their templates and with the English texts: the project
// dialog filled from a document and confirmed, the popup shown over a
// three-run project with its bitmap and its tied fields.
//
// Pictures are left in the build folder under
// test-artifacts/document/project-info.png and price-coefficient.png.

#include "services/CDimUnitEntry.h"
#include "services/CLanguageMapping.h"
#include "app/CPriceCoefDlg.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "runs/CRun.h"

#include "support/DesignViews.h"
#include "support/PriceCoefPopup.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace qlm::test;

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "document" / name;
}

// Runs for the whole time given, with no early end: each turn dispatches the waiting events, then
// sleeps 10 ms so the loop doesn't hold the processor. Yield(true) returns quietly when a yield is
// already under way, which matters because tests also pump from inside a modal dialog's callback.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The picture is copied from the screen, not drawn by the window, so the window is raised and
// repainted and gets 300 ms to appear first. The area is clipped to the display, so a window
// reaching past an edge gives a smaller picture.
void Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// A control whose widget is not a wxButton counts as having no bitmap, so the caller's check fails
// instead of the test crashing.
bool HasBitmap(CDialog& dialog, int id)
{
    auto* button = dynamic_cast<wxButton*>(CWxWindowPeer::WindowOf(dialog.GetDlgItem(id)));
    return button && button->GetBitmap().IsOk();
}

// Members are destroyed in reverse order: the views go before the document, the document before
// the application, and the host last.
struct ProjectDialogsUi : testing::Test {
    CWxHost host;
    TempDir dir;
    CQuillmarApp app;
    CPavinDoc doc;
    DesignViews views;

    ProjectDialogsUi()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetPath(dir.File(L"QLM.INI"));
        // copy_file throws when the source is missing, so set-up stops here rather than running on
        // without the English texts.
        std::filesystem::copy_file(qlm::test::ShareDir() + "/DBF/QLM_044.TXT", dir.Path() / "QLM_044.TXT");
        app.m_strDbfDir = dir.Folder();
        app.m_strLanguageId = L"044";
        app.WriteSetting(L"Language", L"ID", L"044");
        CLanguageMapping(app).Load(L"044");
        CDimUnitEntry metric;
        metric.m_strIdd = L"1";
        metric.m_strLabel = L"Metric (mm)";
        CDimUnitEntry imperial;
        imperial.m_strIdd = L"2";
        imperial.m_strLabel = L"Imperial (ft, in)";
        // The order counts: the project dialog's test expects unit system 2, set below, at list
        // position 1, the second entry.
        app.m_arrDimUnits = {metric, imperial};
        views.Attach(doc);
        doc.SetTitle(L"Hall 4");
        // The sales add up to 100 + 200 + 300 = 600, the total the popup test expects. The raw
        // pointer is taken before the move, which leaves the unique_ptr empty; the last run added
        // ends up current.
        for (double sale : {100.0, 200.0, 300.0}) {
            auto run = std::make_unique<CRun>(&doc);
            run->m_PriceLine.m_dSale = sale;
            run->m_PriceLine.m_dTotal = sale;
            CRun* raw = run.get();
            doc.AddRun(std::move(run));
            doc.SetCurrentRun(raw);
        }
        doc.SetUnitSystem(2);
        CDocProps& props = doc.GetDocProps();
        props.SetProp(L"Name", L"Hall 4 riser");
        props.SetProp(L"NumAff", L"F-118");
        props.SetProp(L"Creator", L"M. Weiss");
        props.SetProp(L"CreationDate", L"02/11/2026");
        props.SetProp(L"Client", L"Ardent Logistics");
        props.SetProp(L"Ville", L"Lyon");
        props.SetProp(L"BaseDate", L"01/2026");
        props.SetProp(L"BaseMoney", L"EUR");
        // Comes after all the set-up changes, so that a modified document in a test is the result
        // of the test's own edit.
        doc.SetModifiedFlag(false);
    }
    // The popup is closed here, while the document, views and host it works with still exist.
    ~ProjectDialogsUi() override { doc.ClosePriceCoefDlg(); }
};

TEST_F(ProjectDialogsUi, TheProjectDialogShowsTheDocumentAndStoresTheEdits)
{
    // Neither a list position nor the usual -1 for no selection, so a callback that never ran
    // shows up as -2.
    int unit = -2;
    bool bitmaps = false;
    std::wstring caption;
    // Registered before EditProjectInfo, which opens the dialog. The callback reads the untouched
    // fields into the locals and takes the picture first, then changes the client and confirms
    // with IDOK.
    host.OnNextModal([&](CDialog& open) {
        Pump(std::chrono::milliseconds(100));
        caption = open.GetWindowText();
        unit = dynamic_cast<CComboBox&>(*open.GetDlgItem(CProjectInfoDlg::IDC_UNIT)).GetCurSel();
        bitmaps = HasBitmap(open, CProjectInfoDlg::IDC_IMPORT) && HasBitmap(open, CProjectInfoDlg::IDC_EXPORT);
        Screenshot(CWxWindowPeer::WindowOf(&open), Artifact("project-info.png"));
        open.SetDlgItemText(CProjectInfoDlg::IDC_CLIENT, L"Borel SA");
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    doc.EditProjectInfo();
    EXPECT_EQ(caption, L"Project information");
    EXPECT_EQ(unit, 1);
    EXPECT_TRUE(bitmaps);
    EXPECT_EQ(*doc.GetDocProp(L"Client"), L"Borel SA");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::exists(Artifact("project-info.png")));
}

TEST_F(ProjectDialogsUi, ThePriceCoefficientPopupShowsTheTotalAndSpreadsATarget)
{
    doc.ShowPriceCoefDlg();
    CPriceCoefDlg& dialog = PriceCoefDlgOf(doc);
    ASSERT_TRUE(dialog.HasWindow());
    // Under a display without a window manager the popup may never be
    // active: held busy, it stays open while the test looks at it.
    dialog.m_bBusy = 1;
    Pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(dialog.HasWindow());
    EXPECT_EQ(dialog.GetDlgItemText(CPriceCoefDlg::IDC_TOTAL), L"600.00");
    EXPECT_EQ(dialog.GetDlgItemText(CPriceCoefDlg::IDC_BASE_MONEY), L"EUR");
    EXPECT_NE(dialog.GetWindowText().find(L"[Hall 4]"), std::wstring::npos);
    EXPECT_TRUE(HasBitmap(dialog, CPriceCoefDlg::IDC_COST_SUMMARY));
    // Twice the total of 600 gives the coefficient 1200 / 600 = 2.000; the percent field shows
    // this increase with a minus sign.
    dialog.SetDlgItemText(CPriceCoefDlg::IDC_TOTAL, L"1200");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPriceCoefDlg::IDC_APPLY, BN_CLICKED), 0);
    EXPECT_EQ(dialog.GetDlgItemText(CPriceCoefDlg::IDC_COEF), L"2.000");
    EXPECT_EQ(dialog.GetDlgItemText(CPriceCoefDlg::IDC_PERCENT), L"-100.0");
    // Held again because Screenshot raises the window and pumps events for 300 ms.
    dialog.m_bBusy = 1;
    Screenshot(CWxWindowPeer::WindowOf(&dialog), Artifact("price-coefficient.png"));
    dialog.m_bBusy = 0;
    // The price line holds a hundred times the 2.000 shown in the popup.
    EXPECT_DOUBLE_EQ(doc.GetPriceLine(1)->m_dSaleCoef, 200.0);
}

} // namespace

// The calculation-errors dialog on the toolkit, from its template: a remark
// on a straight length of a JNA run with a two-line error text grows the
// dialog to fit and offers the shorten button, with the picture and the two
// zoom bitmaps on their controls.
//
// The picture is left in the build folder under
// test-artifacts/runs/calc-errors.png.

#include "platform/framework/CButton.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "view/CCalcErrorDlg.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/EditingDoc.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace qlm::test;

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "runs" / name;
}

// Runs the event loop for a fixed time, so that layout and painting which the toolkit has queued
// can happen before anything is measured.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        // The true argument makes a nested call return quietly instead of raising an assertion,
        // which matters because this also runs from inside a modal dialog's handler.
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    // Clips the window to the display, since only pixels on the screen can be copied. A window 300
    // wide at x = -20 gives an area 280 wide at x = 0.
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        // The inner scope ends the memory DC, and so releases the bitmap, before the bitmap is
        // saved.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// Members are built in this order and destroyed in reverse, so the host outlives the rest and the
// views go before the document they are attached to.
struct CalcErrorDialogUi : testing::Test {
    CWxHost host;
    CDesignTestApp app;
    CEditingDoc editing{L"JNA"};
    DesignViews views;
    std::array<CCalcRemark, CCalcErrorDlg::kRemarks> remarks;

    CalcErrorDialogUi()
    {
        // The handler list is global to the process, so a handler is added only if no earlier
        // fixture has done so.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        views.Attach(editing.doc);
    }

    // Measurements copied out while the dialog is open, because its windows cannot be asked once
    // DoModal has returned.
    struct Seen {
        wxSize dialog;
        wxRect error;
        wxSize errorNeeds; // what the label's text takes as the toolkit shows it
        wxRect solution;
        wxSize solutionNeeds;
        wxRect ok;
        bool lengthen = false;
        bool shorten = false;
        bool bitmaps = false;
    };

    // Shows the dialog with one remark, measures it and closes it with OK. The test must first
    // hang an element at index 4 of the start element, as that neighbour is dereferenced here.
    Seen Open(const std::wstring& error, const std::wstring& solution, const char* picture)
    {
        CDev& straight = *editing.start->m_pNeighbour[4];
        // Each call overwrites the first remark. Apart from the two texts its values stay the
        // same, so differences between two results come from the texts.
        remarks[0] = CCalcRemark{&straight, 14, error, solution, 0, 250};
        CCalcErrorDlg dialog;
        dialog.m_pRemarks = &remarks;
        dialog.m_pView = &views.design;
        Seen seen;
        // Must be registered before DoModal, which does not return until the dialog closes; the
        // handler does its work in between.
        host.OnNextModal([&](CDialog& open) {
            Pump(std::chrono::milliseconds(100));
            wxWindow* window = CWxWindowPeer::WindowOf(&open);
            // What the language system writes into the template at start.
            open.SetWindowText(L"Calculation errors");
            open.SetDlgItemText(CCalcErrorDlg::IDC_SHORTEN, L"&Shorten");
            open.SetDlgItemText(CCalcErrorDlg::IDC_LENGTHEN, L"&Lengthen");
            open.SetDlgItemText(IDOK, L"OK");
            // Measured only after the title and button texts are set, so that the sizes belong to
            // the dialog as a user would see it.
            seen.dialog = window->GetSize();
            wxWindow* errorLabel = CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_ERROR));
            wxWindow* solutionLabel = CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_SOLUTION));
            seen.error = errorLabel->GetRect();
            seen.errorNeeds = errorLabel->GetBestSize();
            seen.solution = solutionLabel->GetRect();
            seen.solutionNeeds = solutionLabel->GetBestSize();
            // Position relative to the parent window, not the screen, so it can be compared
            // between two dialogs that open in different places.
            seen.ok = CWxWindowPeer::WindowOf(open.GetDlgItem(IDOK))->GetRect();
            seen.lengthen = CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_LENGTHEN))->IsShown();
            seen.shorten = CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_SHORTEN))->IsShown();
            auto* zoom = dynamic_cast<wxButton*>(CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_ZOOM)));
            auto* all = dynamic_cast<wxButton*>(CWxWindowPeer::WindowOf(open.GetDlgItem(CCalcErrorDlg::IDC_ZOOM_ALL)));
            // A control that is not a wxButton gives a null pointer from the cast, and the chain
            // then yields false instead of dereferencing it.
            seen.bitmaps = zoom && all && zoom->GetBitmap().IsOk() && all->GetBitmap().IsOk();
            if (picture)
                Screenshot(window, Artifact(picture));
            // Ends the modal loop the way a press on OK does; without it DoModal would keep
            // waiting.
            open.SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nResult, 1);
        return seen;
    }
};

TEST_F(CalcErrorDialogUi, ATwoLineErrorGrowsTheDialogAndOffersToShorten)
{
    editing.Hang(*editing.start, 4, CDev::typeStraight, 3000);
    // The short texts give the baseline that the sizes of the second dialog are compared with.
    const Seen plain = Open(L"Too long.", L"Shorten it.", nullptr);
    const Seen grown =
        Open(L"A straight length of 3.25 m cannot be made of the straight parts of the range JNA 400 A.\n"
             L"The nearest length the standard and made-to-measure parts make is 3.00 m.",
             L"Change the straight length by 0.25 m, or move the elements at its ends.", "calc-errors.png");
    EXPECT_TRUE(grown.shorten);
    EXPECT_FALSE(grown.lengthen);
    EXPECT_TRUE(grown.bitmaps);
    // The long text widens the dialog; the OK button moves with it.
    EXPECT_GT(grown.error.width, plain.error.width);
    EXPECT_GT(grown.dialog.x, plain.dialog.x);
    EXPECT_GT(grown.ok.x, plain.ok.x);
    // Both lines of the error and the solution show whole.
    EXPECT_LE(grown.errorNeeds.x, grown.error.width);
    EXPECT_LE(grown.errorNeeds.y, grown.error.height);
    EXPECT_LE(grown.solutionNeeds.x, grown.solution.width);
    EXPECT_LE(grown.solutionNeeds.y, grown.solution.height);
    // The OK button stays inside the grown dialog.
    EXPECT_LT(grown.ok.GetBottom(), grown.dialog.y);
    EXPECT_TRUE(std::filesystem::exists(Artifact("calc-errors.png")));
}

} // namespace

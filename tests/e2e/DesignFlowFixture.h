#pragma once
// The whole program on the headless host with a data folder seeded from the
// sample catalogue: what the design-flow tests share. A run is given its
// catalogue and rating on its property page, drawn with clicks in the
// design view and calculated through the view's command; the files the
// tests write stay under test-artifacts/e2e/.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMGrid.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CCalcErrorDlg.h"
#include "view/CPavinView.h"

#include "support/BillLines.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

inline std::filesystem::path E2eArtifacts()
{
    const std::filesystem::path dir = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "e2e";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DesignFlowFixture : public ::testing::Test {
protected:
    DesignFlowFixture()
    {
        app.SetProgramPath(CDataHome::ProgramPath());
        host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    }
    ~DesignFlowFixture() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
    }

    CPavinDoc* ActiveDesign() const
    {
        CMDIChildWnd* child = app.GetMainFrame()->MDIGetActive();
        return child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
    }
    static CPavinView* ViewOf(CPavinDoc& doc)
    {
        for (int i = 0; CView* v = doc.GetView(i); ++i)
            if (auto* view = dynamic_cast<CPavinView*>(v))
                return view;
        return nullptr;
    }

    // Chooses the current run's catalogue (the list entry that starts with
    // `catalogue`) and then its rating (list index) on the run's catalogue
    // page; false with a test failure when a step cannot be done.
    // The rating is chosen by the start of its text in the rating list
    // ("2500 A"), so that a rating added to the catalogue moves nothing.
    bool ChooseCatalogue(CPavinDoc& doc, const std::wstring& catalogue, const std::wstring& rating)
    {
        return ChooseCatalogue(doc, catalogue, -1, rating);
    }
    bool ChooseCatalogue(CPavinDoc& doc, const std::wstring& catalogue, int rating,
                         const std::wstring& ratingText = std::wstring())
    {
        CPropDialog::Show();
        CPropDialog* window = CPropDialog::Get();
        CRun* run = doc.GetCurrentRun();
        if (!window || !run) {
            ADD_FAILURE() << "no property window or no run";
            return false;
        }
        run->NotifyPropWindow(CPropWindowLink::msgShow);
        CPropPage* page = window->GetCurrentPage();
        if (!page || page->DialogId() != CRunCatalogPage::kTemplate) {
            ADD_FAILURE() << "the run's catalogue page is not shown";
            return false;
        }
        auto* catalogs = dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kCatalog));
        int found = -1;
        for (int i = 0; catalogs && i < catalogs->GetCount(); ++i)
            if (catalogs->GetLBText(i).starts_with(catalogue))
                found = i;
        if (found < 0 || !CHeadlessUser::SelectItem(*catalogs, found)) {
            ADD_FAILURE() << "no catalogue " << qlm::ToUtf8(catalogue);
            return false;
        }
        host.PumpMessages();
        page = window->GetCurrentPage();
        auto* ratings = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kRating)) : nullptr;
        for (int i = 0; ratings && !ratingText.empty() && i < ratings->GetCount(); ++i)
            if (ratings->GetLBText(i).starts_with(ratingText))
                rating = i;
        if (!ratings || rating < 0 || rating >= ratings->GetCount() || !CHeadlessUser::SelectItem(*ratings, rating)) {
            ADD_FAILURE() << "no rating " << rating;
            return false;
        }
        host.PumpMessages();
        return true;
    }

    // Where a model point is on the view's window.
    static CPoint At(CPavinDoc& doc, CPavinView& view, const C3DPoint& point)
    {
        return view.ToDevice(doc.GetScene().Project(point));
    }
    static void Click(CPavinView& view, CPoint point)
    {
        CHeadlessUser::MouseMessage(view, WM_LBUTTONDOWN, point, MK_LBUTTON);
        CHeadlessUser::MouseMessage(view, WM_LBUTTONUP, point, 0);
    }
    // Starts the current run below the focus, or with a click toward
    // `toward` from it (the start mode turns the start to the axis the
    // click lies on; Enter fixes the start), then draws one stretch per
    // step in the extend mode.
    void DrawRun(CPavinDoc& doc, CPavinView& view, const std::vector<C3DPoint>& steps,
                 const std::optional<C3DPoint>& toward = std::nullopt)
    {
        const CPoint focus = At(doc, view, doc.GetFocus());
        Click(view, toward ? At(doc, view, doc.GetFocus() + *toward) : CPoint(focus.x, focus.y + 120));
        ASSERT_NE(doc.GetCurrentRun()->GetStartMarker(), nullptr);
        CHeadlessUser::PressKey(view, VK_RETURN);
        ASSERT_EQ(doc.GetEditMode(), 1);
        for (const C3DPoint& by : steps) {
            const int beeps = host.BeepCount();
            const C3DPoint from = doc.GetFocus();
            Click(view, At(doc, view, from + by));
            EXPECT_EQ(host.BeepCount(), beeps);
            EXPECT_NE(doc.GetFocus(), from);
        }
    }

    // Draws the current run as DrawRun does and makes its far end a feed
    // unit, as the "make start" tool does on a click near that end.
    void DrawClosedRun(CPavinDoc& doc, CPavinView& view, const std::vector<C3DPoint>& steps,
                       const std::optional<C3DPoint>& toward = std::nullopt)
    {
        DrawRun(doc, view, steps, toward);
        view.SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        Click(view, At(doc, view, doc.GetFocus() + steps.back() * -0.3));
    }

    // Calculates the current run through the view's command; the remarks
    // the calculation-errors dialog shows are collected (the dialog is
    // closed at once unless `onRemarks` is given).
    std::vector<std::wstring> Calculate(CPavinView& view, std::function<void(CDialog&)> onRemarks = {})
    {
        std::vector<std::wstring> remarks;
        host.OnModal(CCalcErrorDlg::IDD, [&remarks, &onRemarks](CDialog& d) {
            remarks.push_back(d.GetDlgItemText(CCalcErrorDlg::IDC_ERROR));
            if (onRemarks)
                onRemarks(d);
            else
                d.EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
        host.PumpMessages();
        host.OnModal(CCalcErrorDlg::IDD, [](CDialog& d) { d.EndDialog(IDCANCEL); });
        return remarks;
    }

    // A command of the document as the menu sends it: to the document's
    // design window, which routes it to its views, the document and itself.
    static void Command(CPavinDoc& doc, UINT id)
    {
        CView* view = doc.GetViewCount() > 0 ? doc.GetView(0) : nullptr;
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        ASSERT_NE(frame, nullptr);
        frame->SendMessage(WM_COMMAND, id, 0);
    }

    CDataHome home;
    CHeadlessHost host;
    CQuillmarApp app;
};

} // namespace qlm::test

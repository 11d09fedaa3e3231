// Where the design mode's windows open under a window manager: a dialog
// opens centred on the main window, not over its tool bars in the corner;
// the property window too, the first time, before it has a place of its own.
// The program's dialogs are checked in one table, each from a fresh start:
// the dialog comes up where the screen shows it centred on the frame.

#include "properties/CTapOffDlg.h"
#include "ui/support/DesignFlowWindowFixture.h"
#include "view/CChildFrame.h"

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qlm::test {
namespace {

class DialogPlacement : public DesignFlowWindow {
protected:
    static wxPoint Centre(const wxRect& rect) { return rect.GetPosition() + rect.GetSize() / 2; }
    // Centred on the frame, within what the window manager's decorations
    // and rounding move it.
    void ExpectCentredOnFrame(const wxRect& window, const char* what)
    {
        const wxPoint frame = Centre(Frame()->GetScreenRect());
        const wxPoint centre = Centre(window);
        EXPECT_NEAR(centre.x, frame.x, 40) << what;
        EXPECT_NEAR(centre.y, frame.y, 40) << what;
    }
    // The program started, the start-up's choice cancelled, and File New
    // answered with a kind of work (CNewDocKindDlg's choice).
    void StartWith(int work)
    {
        host.OnNextModal([this](CDialog& d) {
            Pump(300ms);
            d.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); }));
        host.SetDialogs(&dialogs);
        host.OnNextModal([this, work](CDialog& d) {
            Pump(300ms);
            d.EndDialog(work);
        });
        Command(ID_FILE_NEW);
        ASSERT_TRUE(PumpUntil([this] { return Main().GetMode() >= CMainFrame::kModeDesign; }));
        Pump(300ms);
    }
    // Where the screen shows the modal dialog that open() brings up, once
    // the window manager has shown it; empty when none came.
    wxRect WhereShown(const std::function<void()>& open)
    {
        wxRect shown;
        host.OnNextModal([&](CDialog& dialog) {
            wxWindow* window = CWxWindowPeer::WindowOf(&dialog);
            PumpUntil([&] { return window->IsShownOnScreen(); }, 2s);
            Pump(300ms);
            shown = window->GetScreenRect();
            dialog.EndDialog(IDCANCEL);
        });
        open();
        host.OnNextModal(nullptr);
        return shown;
    }
};

TEST_F(DialogPlacement, ADialogOpensCentredOnTheMainWindow)
{
    CPavinView* view = nullptr;
    ASSERT_NE(NewDesign(view), nullptr);
    Pump(300ms);
    wxRect shown;
    host.OnNextModal([&](CDialog& dialog) {
        PumpUntil([] { return false; }, 300ms);
        shown = CWxWindowPeer::WindowOf(&dialog)->GetScreenRect();
        dialog.EndDialog(IDCANCEL);
    });
    Command(CPavinDoc::kProjectInfoCommand);
    ASSERT_FALSE(shown.IsEmpty()) << "Project information opened";
    ExpectCentredOnFrame(shown, "project information");
}

// A dialog of the table: the kind of work it belongs to and the command
// that opens it.
struct COpenedDialog {
    const char* name;
    int work; // CNewDocKindDlg's choice
    UINT command;
};

void PrintTo(const COpenedDialog& dialog, std::ostream* out)
{
    *out << dialog.name;
}

class DialogPlacementTable : public DialogPlacement, public ::testing::WithParamInterface<COpenedDialog> {};

TEST_P(DialogPlacementTable, TheDialogOpensCentredOnTheMainWindow)
{
    const COpenedDialog& opened = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith(opened.work));
    const wxRect shown = WhereShown([&] { Command(opened.command); });
    ASSERT_FALSE(shown.IsEmpty()) << opened.name << " opened";
    ExpectCentredOnFrame(shown, opened.name);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramDialogs, DialogPlacementTable,
    ::testing::Values(COpenedDialog{"project information", CNewDocKindDlg::kDesign, CPavinDoc::kProjectInfoCommand},
                      COpenedDialog{"options", CNewDocKindDlg::kDesign, CChildFrame::ID_OPTIONS},
                      COpenedDialog{"lighting calculation", CNewDocKindDlg::kReference, CMainFrame::ID_LIGHTING_CALC},
                      COpenedDialog{"lighting guide", CNewDocKindDlg::kReference, CMainFrame::ID_LIGHTING_GUIDE}),
    [](const ::testing::TestParamInfo<COpenedDialog>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The dialogs of a run, over the drawing: the calculation's remarks (the
// first one shown) and the choice of a tap-off unit, each opened the first
// time, centred on the main window as well.
TEST_F(DialogPlacement, TheDialogsOfARunOpenCentredOnTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(CNewDocKindDlg::kDesign));
    std::array<CCalcRemark, CCalcErrorDlg::kRemarks> remarks{};
    remarks[0] = CCalcRemark{nullptr, CCalcRemark::kNoPart, L"No catalogue part fits this element.",
                             L"Change the rating.", 0, 0};
    CRun run;
    run.SetProp(L"IP", L"55");
    const std::vector<std::pair<const char*, std::function<void()>>> runDialogs{
        {"calculation errors",
         [&] {
             CCalcErrorDlg dialog;
             dialog.m_pRemarks = &remarks;
             dialog.DoModal();
         }},
        {"tap-off units",
         [&] {
             CTapOffDlg dialog;
             dialog.m_strCatalog = L"JSA";
             dialog.m_pRun = &run;
             dialog.DoModal();
         }},
    };
    for (const auto& [name, open] : runDialogs) {
        const wxRect shown = WhereShown(open);
        ASSERT_FALSE(shown.IsEmpty()) << name << " opened";
        ExpectCentredOnFrame(shown, name);
    }
}

TEST_F(DialogPlacement, ThePropertyWindowOpensCentredOnTheMainWindowTheFirstTime)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120))); // the run's properties need its start
    Command(CPavinView::ID_RUN_PROPERTIES);
    ASSERT_NE(CPropDialog::Get(), nullptr) << "Run properties opens the property window";
    ASSERT_TRUE(PumpUntil([] { return CPropDialog::Get() && CPropDialog::Get()->IsWindowVisible(); }))
        << (CPropDialog::Get() ? "hidden" : "closed");
    Pump(300ms);
    ExpectCentredOnFrame(CWxWindowPeer::WindowOf(CPropDialog::Get())->GetScreenRect(), "property window");
}

} // namespace
} // namespace qlm::test

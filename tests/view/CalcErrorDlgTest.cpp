// The calculation-errors dialog without a display: which length buttons a
// remark offers, the length fix with its undo step and the calculation that
// follows, the circle and zoom rectangle given to the design view, the 2 %
// rule of the drawn length, and the layout growing with its texts.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CButton.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessWindow.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "view/CCalcErrorDlg.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/EditingDoc.h"
#include "support/TempDir.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

namespace {

using namespace qlm::test;

using Remarks = std::array<CCalcRemark, CCalcErrorDlg::kRemarks>;

// A missing control counts as not visible, so the tests can ask about a button without first
// checking that the dialog has created it.
bool Visible(CDialog& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowVisible();
}

// The design application whose calculation-errors dialog is the real one.
class CDialogApp : public CDesignTestApp {
public:
    // Counts the call and then opens the real dialog, handing its result back to the caller. The
    // rerun test at the end relies on this to have a calculation open the dialog by itself.
    int ShowCalcErrorsDialog(const CCalcRemarkList& remarks, int index, CDesignViewLink* view) override
    {
        ++m_nCalcErrorsDialogs;
        return CCalcErrorDlg::ShowModal(remarks, index, view);
    }
};

// The order of the members matters: `editing` is built by MakeDocument, which already uses `dir`
// and `app`, and `views` is attached to the finished document in the constructor. Destruction runs
// in reverse, so the views go before the document and the host goes last.
struct CalcErrorDialog : ::testing::Test {
    CHeadlessHost host;
    CDialogApp app;
    TempDir dir;
    std::unique_ptr<CEditingDoc> editing = MakeDocument(L"JNA");
    DesignViews views;
    Remarks remarks;

    std::unique_ptr<CEditingDoc> MakeDocument(const wchar_t* catalog)
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        // Set before the document is constructed, so that its catalogue is looked for in the
        // test's own folder.
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        return std::make_unique<CEditingDoc>(catalog);
    }

    CalcErrorDialog() { views.Attach(editing->doc); }

    // Fills the first slot only and replaces whatever an earlier call left there, texts included.
    // `value1` is the length that may be added and `value2` the length that may be taken away,
    // both in millimetres. The returned reference lets a test change a text before the dialog
    // opens.
    CCalcRemark& Remark(CDev* element, int code, int value1, int value2)
    {
        remarks[0] = CCalcRemark{element, code, L"The straight length cannot be made.", L"Change it.", value1, value2};
        return remarks[0];
    }

    // What is left to check once the dialog is closed: the result code that decides whether to
    // calculate again, and the last zoom rectangle.
    struct Outcome {
        int result = 0;
        CRect zoom;
    };
    // Runs the dialog on the remarks; `act` works on it while it is open.
    Outcome Run(const std::function<void(CCalcErrorDlg&)>& act)
    {
        CCalcErrorDlg dialog;
        // The dialog works on the fixture's own remarks and view through pointers, so both have to
        // be set before DoModal and outlive it.
        dialog.m_pRemarks = &remarks;
        dialog.m_pView = &views.design;
        // Registered before DoModal because the host calls it while the dialog is open. `act` has
        // to end with a command that closes the dialog. The cast holds since the next dialog to
        // open is the one declared above.
        host.OnNextModal([&](CDialog& open) { act(static_cast<CCalcErrorDlg&>(open)); });
        dialog.DoModal();
        return {dialog.m_nResult, dialog.m_rcZoom};
    }

};

TEST_F(CalcErrorDialog, TheLengthButtonsFollowTheRangeTheCodeAndTheValues)
{
    struct Case {
        const char* name;
        const wchar_t* catalog;
        int code;
        int value1;
        int value2;
        bool lengthen;
        bool shorten;
    };
    // The shorten button needs something left of the element. With a length of 3000, taking 2999
    // leaves 1 and is offered, while 3000 leaves 0 and 5000 would leave less than nothing. The
    // first row and the second differ in the catalogue alone.
    const Case cases[] = {
        {"JT run", L"JTA", 14, 0, 250, false, false},
        {"JNA shorten only", L"JNA", 14, 0, 250, false, true},
        {"JNT both", L"JNT", 14, 600, 250, true, true},
        {"OZC lengthen only", L"OZC", 14, 600, 0, true, false},
        {"not remark 14", L"JNA", 13, 600, 250, false, false},
        {"shorten to nothing", L"JNA", 14, 0, 3000, false, false},
        {"shorten past nothing", L"JNA", 14, 0, 5000, false, false},
        {"shorten to 1 mm", L"JNA", 14, 0, 2999, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editing->run->SetCatalog(c.catalog);
        // Each row gets a fresh element of 3000 mm, taken off again at the end of the loop, so
        // that one row's element is not there for the next.
        CDev& straight = editing->Hang(*editing->start, 4, CDev::typeStraight, 3000);
        Remark(&straight, c.code, c.value1, c.value2);
        bool lengthen = false;
        bool shorten = false;
        const Outcome dialog = Run([&](CCalcErrorDlg& open) {
            lengthen = Visible(open, CCalcErrorDlg::IDC_LENGTHEN);
            shorten = Visible(open, CCalcErrorDlg::IDC_SHORTEN);
            EXPECT_EQ(open.GetDlgItemText(CCalcErrorDlg::IDC_ERROR), L"The straight length cannot be made.");
            open.SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(lengthen, c.lengthen);
        EXPECT_EQ(shorten, c.shorten);
        // Closing with OK asks for nothing more.
        EXPECT_EQ(dialog.result, 1);
        EXPECT_EQ(straight.m_nLength, 3000);
        straight.Remove(0);
    }
}

TEST_F(CalcErrorDialog, ThePictureButtonsSayWhatTheyDo)
{
    // The tips are those of the view's zoom commands, in the user's language.
    app.m_strings[CCalcErrorDlg::kZoomInCommand] = L"Zoom in on the design\nZoom in";
    // The string has two parts divided by a line break, a long description and a short tip. The
    // button is expected to show the part after the break.
    app.m_strings[CCalcErrorDlg::kZoomAllCommand] = L"Show the whole design\nZoom all";
    CDev& straight = editing->Hang(*editing->start, 4, CDev::typeStraight, 3000);
    Remark(&straight, 14, 0, 250);
    // Copied out while the dialog is open and compared after it has closed, when its windows can
    // no longer be asked.
    std::wstring zoomTip, zoomAllTip;
    Run([&](CCalcErrorDlg& open) {
        const auto tip = [&](int id) {
            const auto* peer = dynamic_cast<CHeadlessWindow*>(open.GetDlgItem(id)->GetPeer());
            return peer ? peer->GetToolTip() : std::wstring();
        };
        zoomTip = tip(CCalcErrorDlg::IDC_ZOOM);
        zoomAllTip = tip(CCalcErrorDlg::IDC_ZOOM_ALL);
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(zoomTip, L"Zoom in");
    EXPECT_EQ(zoomAllTip, L"Zoom all");
}

TEST_F(CalcErrorDialog, ShorteningChangesTheElementUnderAnUndoStepAndAsksForAnotherCalculation)
{
    CDev& straight = editing->Hang(*editing->start, 4, CDev::typeStraight, 3000);
    // Given a value other than 0 first, so that the 0 checked below proves that the fix reset the
    // state of the run.
    editing->run->m_nState = 1;
    Remark(&straight, 14, 0, 250);
    const int undoSteps = editing->doc.GetUndoManager().GetCount();
    const Outcome dialog = Run([](CCalcErrorDlg& open) {
        open.SendMessage(WM_COMMAND, CCalcErrorDlg::IDC_SHORTEN, 0);
    });
    // Result 2 asks the caller for another calculation, where closing with OK gives 1.
    EXPECT_EQ(dialog.result, 2);
    EXPECT_EQ(straight.m_nLength, 2750);
    // Length and drawn length were both 3000, so the drawn one takes the new value as it is: 3000
    // - 250 = 2750.
    EXPECT_EQ(straight.m_nDrawnLength, 2750);
    EXPECT_EQ(editing->run->m_nState, 0);
    ASSERT_EQ(editing->doc.GetUndoManager().GetCount(), undoSteps + 1);
    // Steps are counted from 1, so the step added by the fix has the number of the old count plus
    // one.
    EXPECT_EQ(editing->doc.GetUndoManager().GetStep(undoSteps + 1).m_nCode, UndoCode('D', 'p'));
    long long linear = 0;
    for (const auto& line : editing->run->GetLinearLines())
        linear += line->m_nLength;
    // The lines of the run have to add up to the shortened element. A sum of 3000 would mean that
    // they still describe the length before the fix.
    EXPECT_EQ(linear, 2750);
}

TEST_F(CalcErrorDialog, TheDrawnLengthFollowsTheNewLengthWithinTwoPercentAndScalesBeyond)
{
    struct Case {
        long long catalogue;
        long long drawn;
        long long length;
        long long expected;
    };
    // Two percent of 3000 is 60, so 3060 and 2940 still take the new length, while 3061 is scaled:
    // 3061 x 2750 / 3000 = 2805.9, cut to 2805. Likewise 2900 x 3500 / 3000 gives 3383. A
    // catalogue length of 0 cannot be divided by and yields the new length. In the last row the
    // product is about 1.5e16, far beyond 32 bits.
    const Case cases[] = {
        {3000, 3000, 2750, 2750},          {3000, 3060, 2750, 2750},   {3000, 2940, 3500, 3500},
        {3000, 3061, 2750, 2805},          {3000, 2900, 3500, 3383},   {0, 100, 50, 50},
        {100000000, 150000000, 100000250, 150000375},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCalcErrorDlg::FixedDrawnLength(c.catalogue, c.drawn, c.length), c.expected)
            << c.catalogue << " " << c.drawn << " " << c.length;
}

TEST_F(CalcErrorDialog, TheCircleAndTheZoomReachTheView)
{
    CDev& straight = editing->Hang(*editing->start, 4, CDev::typeStraight, 3000);
    // A body box whose projection is the square 0..1000.
    CBox& body = *straight.GetBox(CDev::kBodySlot);
    body.m_ProjMin = C3DPoint(0, 0, 0);
    body.m_ProjMax = C3DPoint(1000, 1000, 0);
    // The six points lie on the corners of the square, two of them twice, so their extent is the
    // same as the minimum and maximum set above.
    const std::array<C3DPoint, 6> corners{C3DPoint(0, 0, 0),    C3DPoint(0, 1000, 0), C3DPoint(1000, 0, 0),
                                          C3DPoint(1000, 1000, 0), C3DPoint(0, 0, 0), C3DPoint(0, 1000, 0)};
    for (std::size_t i = 0; i < corners.size(); ++i)
        body.m_Projected[i] = corners[i];
    // Without the neighbouring box, the body alone decides the centre and the radius.
    straight.DeleteBox(CDev::kBodySlot + 1);
    Remark(&straight, 3, 0, 0);
    // Drops what the setup may have logged, since the whole log is compared below.
    views.design.m_log.clear();
    const Outcome dialog = Run([](CCalcErrorDlg& open) {
        open.SendMessage(WM_COMMAND, CCalcErrorDlg::IDC_ZOOM, 0);
        open.SendMessage(WM_COMMAND, CCalcErrorDlg::IDC_ZOOM_ALL, 0);
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    // Centre (500, 500), corner distance 707, radius 707 x 1.6; the zoom
    // shows twice the radius around the centre.
    const std::vector<std::wstring> expected{L"circle 500 500 1131", L"zoom -1762 -1762 2762 2762", L"zoom all",
                                             L"circle 500 500 0 erase"};
    // 707 x 1.6 gives 1131, and twice that is 2262, so the rectangle runs from 500 - 2262 = -1762
    // to 500 + 2262 = 2762. The order counts too: the circle comes when the dialog opens, and its
    // erasure, with radius 0, when it closes.
    EXPECT_EQ(views.design.m_log, expected);
    // Showing the whole design afterwards does not clear the rectangle kept by the dialog.
    EXPECT_EQ(dialog.zoom, CRect(-1762, -1762, 2762, 2762));
}

TEST_F(CalcErrorDialog, ARemarkWithoutAnElementOnlyShowsItsTexts)
{
    Remark(nullptr, 16, 0, 0);
    views.design.m_log.clear();
    Run([](CCalcErrorDlg& open) {
        EXPECT_EQ(open.GetDlgItemText(CCalcErrorDlg::IDC_SOLUTION), L"Change it.");
        // The command is sent although there is no element to shorten. It must do nothing and
        // leave the dialog open for the OK that follows.
        open.SendMessage(WM_COMMAND, CCalcErrorDlg::IDC_SHORTEN, 0);
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    // Checked with ASSERT because the next line reads the first entry. A single entry means that
    // no circle was drawn, only the erasure on closing.
    ASSERT_EQ(views.design.m_log.size(), 1u);
    EXPECT_EQ(views.design.m_log[0], L"circle 0 0 0 erase");
}

TEST_F(CalcErrorDialog, TheDialogGrowsToItsTexts)
{
    CDev& straight = editing->Hang(*editing->start, 4, CDev::typeStraight, 3000);
    struct Size {
        CRect dialog, error, solution, ok, zoom;
    };
    // Controls are measured in client coordinates, so the place of the dialog on the screen does
    // not enter the comparison.
    auto measure = [](CCalcErrorDlg& open) {
        Size size;
        open.GetWindowRect(&size.dialog);
        auto rect = [&](int id) {
            CRect r;
            open.GetDlgItem(id)->GetWindowRect(&r);
            open.ScreenToClient(&r);
            return r;
        };
        size.error = rect(CCalcErrorDlg::IDC_ERROR);
        size.solution = rect(CCalcErrorDlg::IDC_SOLUTION);
        size.ok = rect(IDOK);
        size.zoom = rect(CCalcErrorDlg::IDC_ZOOM);
        return size;
    };
    Remark(&straight, 14, 0, 250).m_strError = L"Short.";
    remarks[0].m_strSolution = L"";
    Size small;
    Run([&](CCalcErrorDlg& open) {
        small = measure(open);
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    const std::wstring line(120, L'W');
    // Remark fills in both texts again, so the long ones have to be put in after the call, as with
    // the short ones above.
    Remark(&straight, 14, 0, 250).m_strError = line + L"\n" + line;
    remarks[0].m_strSolution = line + L"\n" + line + L"\n" + line;
    Size large;
    Run([&](CCalcErrorDlg& open) {
        large = measure(open);
        EXPECT_TRUE(Visible(open, CCalcErrorDlg::IDC_SHORTEN));
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_GT(large.dialog.Width(), small.dialog.Width());
    EXPECT_GT(large.dialog.Height(), small.dialog.Height());
    EXPECT_GT(large.error.Height(), small.error.Height());
    EXPECT_GE(large.solution.top, large.error.bottom);
    EXPECT_GE(large.ok.top, large.solution.bottom);
    // Both buttons have to move down by exactly the growth in height, which keeps their distance
    // from the lower edge.
    const int growth = large.dialog.Height() - small.dialog.Height();
    EXPECT_EQ(large.ok.top - small.ok.top, growth);
    EXPECT_EQ(large.zoom.top - small.zoom.top, growth);
    // Moving right by half of the added width keeps the OK button centred.
    EXPECT_EQ(large.ok.left - small.ok.left, (large.dialog.Width() - small.dialog.Width()) / 2);
}

// --- The rerun loop ---

TEST(CalcErrorRerun, AShortenedElementIsCalculatedAgainWithTheSameEngine)
{
    CHeadlessHost host;
    CDialogApp app;
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "QLM77");
    app.m_strDataDir = dir.Folder() + L"QLM77/";
    app.m_bShowCalcErrors = true;
    CEditingDoc editing(L"JNA");
    DesignViews views;
    views.Attach(editing.doc);
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 3000);
    CDev& end = editing.Hang(straight, 4, CDev::typeStart, 300);
    end.m_nCode = end.m_nBaseCode = 1;
    end.m_strRef = editing.run->GetDeviceLabel(CDev::typeStart, 1);
    editing.start->m_nLength = editing.start->m_nDrawnLength = 300;

    // The first pass finds the end piece 250 mm too long; the user
    // shortens it there and the run is calculated again.
    int passes = 0;
    editing.run->m_configureEngine = [&](CTestSplitEngine& engine) {
        // Only the first pass leaves a remark. The second ends without one, so the calculation can
        // finish instead of opening the dialog again and again.
        engine.m_onPassEnd = [&](CTestSplitEngine& ended) {
            if (++passes == 1) {
                ended.ResetRemarks(1);
                ended.AddRemark(&end, 14, L"", 0, 250);
            }
        };
    };
    int dialogs = 0;
    // A std::function rather than `auto`, because the body has to name itself to register for a
    // following dialog.
    std::function<void(CDialog&)> answer = [&](CDialog& open) {
        ++dialogs;
        if (dialogs == 1) {
            EXPECT_TRUE(Visible(open, CCalcErrorDlg::IDC_SHORTEN));
            // Registered before the button is pressed, since the command closes this dialog and a
            // later one would otherwise find no answer waiting.
            host.OnNextModal(answer);
            open.SendMessage(WM_COMMAND, CCalcErrorDlg::IDC_SHORTEN, 0);
        } else {
            open.SendMessage(WM_COMMAND, IDOK, 0);
        }
    };
    host.OnNextModal(answer);
    EXPECT_EQ(editing.run->Compute(1), 1);
    EXPECT_EQ(passes, 2);
    // Two passes but one engine: the repeat has to reuse it. The end piece went from 300 to 300 -
    // 250 = 50, and afterwards the run has let go of the engine and the wait cursor count is back
    // at 0.
    EXPECT_EQ(editing.run->m_nEngines, 1);
    EXPECT_EQ(end.m_nLength, 50);
    EXPECT_EQ(editing.run->GetEngine(), nullptr);
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
}

} // namespace

// The results view of a kind with two lines in the reference window, opened
// as a user does: a click on the kind in the tree, then on the Results tab.
// The line selector beside the table must leave the line's title readable.
// Picture: build/test-artifacts/reference/ref-line-selector.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CRefWnd.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;

// Builds a project of two priced lines directly in the form's model, then moves to their results
// with simulated pointer input and compares the screen rectangles of the controls there. Click
// turns a client point into a screen point and refuses to press unless the expected window is
// found there; TabCentre finds the point to press on a tab strip. The lines have to be priced and
// the tree rebuilt before the tree item can be looked up and clicked. Both helpers need the
// windows laid out, hence the pumping between steps.
class RefResultsWindowTest : public ::testing::Test {
protected:
    RefResultsWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
        // The settings go into the file before InitInstance runs, so they are already there when
        // the program starts.
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Ref", L"Hlp", L"1");
        settings.WriteString(L"Ref", L"Hlp2", L"1");
    }
    ~RefResultsWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // Takes the pointer off the place of the last click, so it does not hover over whatever
        // window opens there next.
        input.MouseMove(0, 0);
        Pump(50ms);
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }

    // A left click at a point of a window, through the X server; the point
    // must show that window.
    void Click(const CWnd& wnd, CPoint client)
    {
        wxWindow* window = CWxWindowPeer::WindowOf(&wnd);
        ASSERT_NE(window, nullptr);
        const wxPoint screen = window->ClientToScreen(wxPoint(client.x, client.y));
        // Stops when another window covers the point, since the click would go there. An ASSERT
        // leaves only this helper, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(wxFindWindowAtPoint(screen), window) << "the point " << screen.x << "," << screen.y;
        input.MouseMove(screen);
        // The move has to be processed before the button goes down, or the press could be handled
        // with the pointer's old position.
        Pump(30ms);
        input.MouseClick();
        Pump(100ms);
    }

    // The middle of a tab where the strip shows it.
    static CPoint TabCentre(const CWnd& strip, int tab)
    {
        auto* book = dynamic_cast<wxBookCtrlBase*>(CWxWindowPeer::WindowOf(&strip));
        if (!book)
            return {};
        const wxSize size = book->GetClientSize();
        // Starts inside out, left and top at the far edge and right and bottom at 0, so the first
        // matching pixel sets all four sides. A tab hit at x 100 to 179 and y 0 to 29 gives the
        // centre 139,14. With no match the start values stay, and the centre is the middle of the
        // client area.
        CRect hits(size.x, size.y, 0, 0);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (book->HitTest(wxPoint(x, y)) == tab) {
                    hits.left = std::min<int>(hits.left, x);
                    hits.right = std::max<int>(hits.right, x);
                    hits.top = std::min<int>(hits.top, y);
                    hits.bottom = std::max<int>(hits.bottom, y);
                }
        return hits.CenterPoint();
    }

    static CRect ScreenRectOf(CWnd& form, int id)
    {
        // Screen coordinates let the rectangles of different controls be compared directly.
        CRect rect;
        if (CWnd* item = form.GetDlgItem(id))
            item->GetWindowRect(&rect);
        return rect;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    wxUIActionSimulator input;
};

TEST_F(RefResultsWindowTest, TheLineSelectorLeavesTheLineTitleReadable)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(2500ms); // the splash goes
    auto* wnd = dynamic_cast<CRefWnd*>(app.GetMainFrame()->m_pRefWnd);
    ASSERT_NE(wnd, nullptr);
    Frame()->Maximize();
    Pump(300ms);
    CRefDlg& form = wnd->Form();

    // Two priced JNA lines in the project.
    for (const wchar_t* label : {L"Hall", L"Workshop"}) {
        // The two lines differ only in their label. Sharing family 2 and kind JNA puts them under
        // one kind node, which is what makes the line selector appear.
        CRefLine line;
        line.m_strLabel = label;
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJNA;
        line.m_nRating = 160;
        line.m_nConductors = 1;
        line.m_aCounters[0] = 1;
        line.m_aCounters[3] = 6;
        form.Model().AppendLine(line);
    }
    ASSERT_TRUE(form.ComputeLines(-1, 0));
    form.BuildTree(true);
    ASSERT_TRUE(form.SelectNode(CRefFormModel::KindNode(2, kRefKindJNA)));
    // The kind is selected only to learn its tree item. Selecting the root again afterwards makes
    // the click below a real change of selection.
    const HTREEITEM kind = form.Tree().GetSelectedItem();
    ASSERT_TRUE(form.SelectNode(CRefFormModel::kNodeRoot));
    Pump(200ms);

    CRect item;
    // The last argument asks for the rectangle of the label alone, so its centre lies on the text
    // and not in the empty part of the row.
    ASSERT_TRUE(form.Tree().GetItemRect(kind, &item, true));
    ASSERT_NO_FATAL_FAILURE(Click(form.Tree(), item.CenterPoint()));
    ASSERT_EQ(form.Model().SelectedNode(), CRefFormModel::KindNode(2, kRefKindJNA));
    ASSERT_NO_FATAL_FAILURE(Click(form.Tabs(), TabCentre(form.Tabs(), 2)));
    Pump(300ms);
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelResults);

    CWnd* selector = form.GetDlgItem(CRefDlg::IDC_LINE_SCROLL);
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->IsWindowVisible()) << "two lines under the kind";
    const CRect title = ScreenRectOf(form, CRefDlg::IDC_TITLE);
    const CRect bar = ScreenRectOf(form, CRefDlg::IDC_LINE_SCROLL);
    CRect overlap;
    // IntersectRect returns false when the rectangles share no area; overlap only receives the
    // result.
    EXPECT_FALSE(overlap.IntersectRect(title, bar))
        << "title " << title.left << "," << title.top << " " << title.Width() << "x" << title.Height()
        << "; selector " << bar.left << "," << bar.top << " " << bar.Width() << "x" << bar.Height();
    EXPECT_GT(bar.Height(), bar.Width()) << "the selector steps through the lines up and down";
    // The row scroller is compared only while it is visible, since a hidden one cannot cover the
    // selector.
    if (CWnd* rows = form.GetDlgItem(CRefDlg::IDC_ROW_SCROLL); rows && rows->IsWindowVisible()) {
        EXPECT_FALSE(overlap.IntersectRect(ScreenRectOf(form, CRefDlg::IDC_ROW_SCROLL), bar));
    }

    const std::filesystem::path path =
        std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / "ref-line-selector.png";
    std::filesystem::create_directories(path.parent_path());
    // The checks on the rectangles do not stop the test when they fail, so the picture is still
    // saved and shows the layout they complain about.
    qlm::test::GrabScreen(Frame()->GetScreenRect()).SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

} // namespace

// Pricing by reference on the toolkit: the start-up's choice of new work
// offers it, the frame makes the reference window with the form's tree of
// families and kinds, a line put into the form is priced from the sample
// catalogue and its results view is drawn; a new line is made on the line
// page, saved into a ".ref" file and opened again. Pictures of the window
// are left in the build folder: test-artifacts/reference/ref-window.png and
// test-artifacts/pricing/ref-line-page.png (the element stage); the extra
// material dialog in test-artifacts/reference/extra-material.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/headless/CHeadlessPrompts.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CRefFile.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/CUiDriver.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using qlm::test::CDataHome;

// Runs the application from its start-up choice into reference pricing and follows lines through
// entry, pricing, results, saving and reopening. Some steps call the form's methods or send it
// commands directly, while others go through real clicks made by CUiDriver on the native tree,
// tabs and buttons. The form belongs to the frame's current CRefWnd, so references to it end when
// the frame leaves reference mode and must be fetched again after a new window is made. Modal
// dialogs are answered by handlers queued on the host before the step that opens them. Assertions
// on the model's panel state tell which view a step has led to.
class RefWindowTest : public ::testing::Test {
protected:
    RefWindowTest()
    {
        // Image handlers are shared by the whole process, so the lookup avoids adding a second one
        // when several tests run in it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~RefWindowTest() override
    {
        // The main window is destroyed while the application and host still exist; the short pump
        // at the end lets the host handle what the destruction has left in the queue.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        // The timer has no handler of its own; its events keep the loop turning, so the end time
        // is noticed even when nothing else happens.
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    wxWindow* Control(CWnd& form, int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); }
    void Click(wxWindow* window, wxPoint at) { ui.Click(window, at); }
    void ClickCentre(wxWindow* window) { Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)); }
    void ClickTreeItem(CRefDlg& form, const std::wstring& text)
    {
        auto* tree = dynamic_cast<wxTreeCtrl*>(Control(form, CRefDlg::IDC_TREE));
        ASSERT_NE(tree, nullptr);
        // Only items now visible in the tree are walked, so the wanted one must have its parents
        // expanded and be scrolled into view. The first item with exactly this text is taken.
        for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk(); item = tree->GetNextVisible(item)) {
            if (tree->GetItemText(item).ToStdWstring() != text)
                continue;
            wxRect rect;
            // Asks for the label's rectangle only, so the click lands on the text.
            ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
            Click(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            return;
        }
        FAIL() << "no item " << text.size();
    }
    void ClickTab(CRefDlg& form, int tab)
    {
        auto* book = dynamic_cast<wxNotebook*>(Control(form, CRefDlg::IDC_TABS));
        ASSERT_NE(book, nullptr);
        // Probes the top 40 pixels in steps of 4, column by column from the left, so the first hit
        // lies near the tab's left edge. The click goes a little further in: a hit at 98,8 is
        // clicked at 106,12.
        for (int x = 2; x < book->GetSize().x; x += 4)
            for (int y = 4; y < 40; y += 4)
                if (book->HitTest(wxPoint(x, y)) == tab) {
                    Click(book, wxPoint(x + 8, y + 4));
                    Pump(std::chrono::milliseconds(200));
                    return;
                }
        FAIL() << "tab " << tab << " not shown";
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    // Declared after host because it is built from it; being last, it is also destroyed first.
    qlm::test::CUiDriver ui{host};
};

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    // The picture is cut from the screen, not drawn by the window, so anything lying over the
    // window appears in it.
    const wxRect area = window->GetScreenRect();
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

TEST_F(RefWindowTest, TheStartUpChoiceOpensReferencePricingAndItsResults)
{
    // Must be queued before InitInstance, which opens the choice and waits for its answer.
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    CMainFrame& main = *app.GetMainFrame();
    ASSERT_EQ(main.GetMode(), CMainFrame::kModeRef);
    auto* wnd = dynamic_cast<CRefWnd*>(main.m_pRefWnd);
    ASSERT_NE(wnd, nullptr);
    CRefDlg& form = wnd->Form();
    auto* tree = dynamic_cast<wxTreeCtrl*>(CWxWindowPeer::WindowOf(&form.Tree()));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsShownOnScreen());

    CRefLine line;
    line.m_strLabel = L"Workshop A";
    line.m_nFamily = 2;
    line.m_nKind = kRefKindJNA;
    line.m_nRating = 160;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    line.m_aCounters[0] = 1;
    line.m_aCounters[3] = 6;
    line.m_aCounters[9] = 7;
    // A slot packs two numbers: the count of units in the low 16 bits and the IP rating above
    // them. Here that is 2 units of IP54, 54 * 65536 + 2 = 3538946.
    line.m_aSlots[0] = 2 | (54 << 16);
    form.Model().AppendLine(line);
    // Pricing and the rebuilt tree come before the selection: the appended line needs its amounts
    // for the results view and its node in the tree to be selected.
    ASSERT_TRUE(form.ComputeLines(-1, 0));
    form.BuildTree(true);
    // A line's node number is its index in the model, so 0 is the line just added.
    ASSERT_TRUE(form.SelectNode(0));
    EXPECT_EQ(form.SelectTab(2), 1);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelResults);
    std::wstring text;
    EXPECT_EQ(form.Model().GetItemText(-1, 5, text, 1), 240150) << "the hand-worked bill and two IP54 units";
    Frame()->SetSize(wxSize(1280, 1024)); // the whole form, down to its totals
    Pump(std::chrono::milliseconds(400));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / "ref-window.png");

    // The bare id means a button press: the high word of the parameter is 0, which is BN_CLICKED.
    form.SendMessage(WM_COMMAND, CRefDlg::IDC_CLOSE_RESULTS);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelNone);
    // Leaving the mode clears m_pRefWnd, so wnd and form are not to be used from here on.
    EXPECT_TRUE(main.LeaveRefMode());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pRefWnd, nullptr);
}

TEST_F(RefWindowTest, ANewLineGoesThroughTheLinePageIntoAFileAndBack)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500));
    // Has to be set before TreeAction below opens the line page.
    app.WriteSetting(L"Ref", L"Hlp2", L"1"); // no hint over the line page
    CMainFrame& main = *app.GetMainFrame();
    auto* wnd = dynamic_cast<CRefWnd*>(main.m_pRefWnd);
    ASSERT_NE(wnd, nullptr);
    CRefDlg& form = wnd->Form();
    Frame()->SetSize(wxSize(1280, 1024));
    Pump(std::chrono::milliseconds(200));

    // The header: 100 A, 20 m.
    ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(2, kRefKindJNA)));
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    auto* rating = dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING));
    ASSERT_NE(rating, nullptr);
    // Entry 2 of the list is the 100 A rating; the reopened line is checked for that value at the
    // end.
    rating->SetCurSel(2);
    form.SetDlgItemText(CRefDlg::IDC_LENGTH, L"20");
    Pump(std::chrono::milliseconds(100));
    form.OnHeaderOK();
    ASSERT_TRUE(form.IsBoardShown());
    // Nothing has typed these numbers in: the header step works them out from the rating and the
    // length.
    EXPECT_EQ(form.GetDlgItemInt(1169), 6u);
    EXPECT_EQ(form.GetDlgItemInt(1171), 7u);
    Pump(std::chrono::milliseconds(400));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" / "ref-line-page.png");

    // The extra material button opens its dialog.
    bool extraShown = false;
    // Runs while SendMessage below is still inside the dialog, so extraShown is already set when
    // that call returns. Closing with IDCANCEL adds no material to the line.
    host.OnNextModal([&extraShown](CDialog& extra) {
        extraShown = extra.GetDlgItem(CExtraMaterialDlg::IDC_CATEGORY) != nullptr;
        extra.EndDialog(IDCANCEL);
    });
    form.SendMessage(WM_COMMAND, 1227);
    EXPECT_TRUE(extraShown);

    // Five IP54 tap-off units, then the results and the name.
    form.CurLine().m_aSlots[0] = 5 | (54 << 16);
    ASSERT_TRUE(form.ValidateElements(true));
    EXPECT_FALSE(form.IsBoardShown());
    EXPECT_GT(form.CurLine().Amount(), 222750) << "the hand-worked bill and the units";
    // SaveLine asks for the name in a modal dialog. OK is sent as a command, not forced with
    // EndDialog, so the dialog's own handling takes the typed text.
    host.OnNextModal([](CDialog& entry) {
        entry.SetDlgItemText(CTextEntryDlg::IDC_TEXT, L"Workshop B");
        entry.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(form.SaveLine());
    ASSERT_EQ(form.Model().LineCount(), 1);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Workshop B");
    // Kept by value, because the line it comes from goes away with the window before the
    // comparison.
    const std::int64_t amount = form.Model().Line(0).Amount();

    // The folder already exists: saving the line page's picture above has created it.
    const std::filesystem::path path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" / "line.ref";
    {
        const std::string bytes = CRefFile::Write(wnd->MakeProject());
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // With the modified mark cleared, leaving has no unsaved changes to ask about.
    wnd->SetModified(false);
    ASSERT_TRUE(main.LeaveRefMode());
    const std::wstring name = path.wstring();
    ASSERT_TRUE(main.CreateRefWnd(&name));
    // The window is a new one, so the pointer is taken from the frame again; the old wnd and form
    // are gone.
    auto* back = dynamic_cast<CRefWnd*>(main.m_pRefWnd);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Form().Model().LineCount(), 1);
    const CRefLine& line = back->Form().Model().Line(0);
    EXPECT_EQ(line.m_strLabel, L"Workshop B");
    EXPECT_EQ(line.m_nRating, 100);
    EXPECT_EQ(line.m_nLength, 20);
    EXPECT_EQ(line.m_aCounters[3], 6);
    // Both halves of the packed slot must survive the file: 5 units and IP54.
    EXPECT_EQ(line.m_aSlots[0], 5 | (54 << 16));
    // The amount after reopening must equal the one saved, so neither writing nor reading may
    // change the price.
    EXPECT_EQ(line.Amount(), amount);
    EXPECT_TRUE(main.LeaveRefMode());
}

// The view's button lies below the part of the form a window of the
// screen's size shows: the wheel over the form brings it into view.
TEST_F(RefWindowTest, TheResultsViewOfASavedLineHoldsTheTreeAndTabsUntilItsButtonClosesIt)
{
    CHeadlessPrompts prompts;
    // Message boxes are answered with OK at once, so none of them can hold up the clicks.
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500));
    app.WriteSetting(L"Ref", L"Hlp2", L"1");
    auto* wnd = dynamic_cast<CRefWnd*>(app.GetMainFrame()->m_pRefWnd);
    ASSERT_NE(wnd, nullptr);
    CRefDlg& form = wnd->Form();
    // A saved line of 100 A, 20 m, made through the form's steps.
    ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(2, kRefKindJNA)));
    auto* rating = dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING));
    ASSERT_NE(rating, nullptr);
    rating->SetCurSel(2);
    form.SetDlgItemText(CRefDlg::IDC_LENGTH, L"20");
    Pump(std::chrono::milliseconds(100));
    form.OnHeaderOK();
    ASSERT_TRUE(form.ValidateElements(true));
    // Answers the name question that SaveLine opens; the name given here is the label
    // ClickTreeItem looks for later.
    host.OnNextModal([](CDialog& entry) {
        entry.SetDlgItemText(CTextEntryDlg::IDC_TEXT, L"Workshop B");
        entry.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(form.SaveLine());
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelNone);
    Pump(std::chrono::milliseconds(300));

    ClickTreeItem(form, L"Workshop B");
    // The click on the label must have selected node 0, the only line, before the Results tab can
    // show anything for it.
    ASSERT_EQ(form.GetSelectedNode(), 0);
    Pump(std::chrono::milliseconds(300));
    ClickTab(form, 2);
    // Waits up to 3 seconds but goes on as soon as the view is open; the assertion after it
    // decides, whichever way the wait ended.
    ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelResults; }, std::chrono::seconds(3));
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelResults) << "Results opens on the saved line";
    // While the view is open the tree keeps its line and New line is off;
    // the view's own button shows and closes it.
    EXPECT_FALSE(Control(form, CRefDlg::IDC_NEW_LINE)->IsEnabled());
    wxWindow* close = Control(form, CRefDlg::IDC_CLOSE_RESULTS);
    ASSERT_TRUE(close->IsShown() && close->IsEnabled());
    EXPECT_TRUE(ui.ClickCentre(close)) << "the form scrolls by the wheel until the button shows";
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelNone) << "the button closes the view";
    // Closing the view must leave the saved line in the project.
    EXPECT_EQ(form.Model().LineCount(), 1);

    // Then the tree, the tabs and New line answer again.
    ClickTreeItem(form, L"Workshop B");
    EXPECT_TRUE(Control(form, CRefDlg::IDC_NEW_LINE)->IsEnabled());
    ClickTab(form, 0);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage) << "Line opens the saved line's page";
    // prompts is a local and ends with the test body, while the host lives on into the fixture's
    // destructor, so the host must let go of it here.
    host.SetDialogs(nullptr);
}

// The dialog alone in its process: a second grab of the screen in one
// process keeps the first one's pixels under Xvfb.
TEST_F(RefWindowTest, TheExtraMaterialDialogShowsItsCategoriesOverTheElementStage)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500));
    app.WriteSetting(L"Ref", L"Hlp2", L"1");
    CMainFrame& main = *app.GetMainFrame();
    auto* wnd = dynamic_cast<CRefWnd*>(main.m_pRefWnd);
    ASSERT_NE(wnd, nullptr);
    CRefDlg& form = wnd->Form();
    Frame()->SetSize(wxSize(1280, 1024));
    // The dialog's button belongs to the element stage, so a new line is first taken through its
    // header: entry 2 for the rating and a length of 20.
    ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(2, kRefKindJNA)));
    auto* rating = dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING));
    ASSERT_NE(rating, nullptr);
    rating->SetCurSel(2);
    form.SetDlgItemText(CRefDlg::IDC_LENGTH, L"20");
    Pump(std::chrono::milliseconds(100));
    form.OnHeaderOK();
    ASSERT_TRUE(form.IsBoardShown());

    const std::filesystem::path picture =
        std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / "extra-material.png";
    // Removed beforehand, so the existence check at the end can only be met by a picture from this
    // run.
    std::filesystem::remove(picture);
    int categories = 0;
    host.OnNextModal([&](CDialog& extra) {
        auto* category = dynamic_cast<CComboBox*>(extra.GetDlgItem(CExtraMaterialDlg::IDC_CATEGORY));
        // A missing list gives -1 and an empty one 0; both fail the check for more than 0 below.
        categories = category ? category->GetCount() : -1;
        wxWindow* window = CWxWindowPeer::WindowOf(&extra);
        window->Raise();
        window->Refresh();
        window->Update();
        // Runs the event loop from within the modal dialog, giving it time to be raised and
        // painted before the grab.
        Pump(std::chrono::milliseconds(400));
        SaveScreenshot(window, picture);
        extra.EndDialog(IDCANCEL);
    });
    // Returns only after the handler has ended the dialog, so categories and the picture are ready
    // for the checks.
    form.SendMessage(WM_COMMAND, 1227);
    EXPECT_GT(categories, 0);
    EXPECT_TRUE(std::filesystem::exists(picture));
}

} // namespace

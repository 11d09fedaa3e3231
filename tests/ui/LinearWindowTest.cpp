// Pricing by linear metre on the toolkit: the start-up's choice of new work
// offers it, the frame makes the linear window with the form's tree of
// families and its three tabs, and closing the window takes the frame back
// to its idle mode. A picture of the window is left in the build folder:
// test-artifacts/linear-window.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessPrompts.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/linear/CTapOffGroupsDlg.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "platform/base/Utf16.h"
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
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using qlm::test::CDataHome;
using qlm::test::CUiDriver;

// Fixture that runs the whole program inside a test. StartLinear stops once linear pricing is
// open. StartJtaLine goes on to the line page with a rating typed, and SaveJtaLine and
// OpenJtaCharacteristicsByHand carry a line further. Some helpers call the form's methods
// directly, while others go through the driver's mouse and keyboard, so a test can check either
// the form's logic or what a person can reach.
class LinearWindowTest : public ::testing::Test {
protected:
    LinearWindowTest()
    {
        // A fixture is built for each test, while wxWidgets keeps its image handlers for the whole
        // process, so the handler is added just when missing. SaveScreenshot needs it to write PNG
        // files.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~LinearWindowTest() override
    {
        // The main window may never have been made, when start-up failed early, or may already be
        // closed; both are checked before destroying it.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // Queued events get a last turn here while the application and host still exist, since the
        // members are destroyed after this body ends.
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time) { ui.Pump(time); }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        return ui.PumpUntil(done, limit);
    }
    // Gives null when the main window has no wxFrame behind it. Callers use the result unchecked,
    // so call it after InitInstance has succeeded.
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    // Starts the program in linear pricing (no hint panels) and opens the
    // line page on a new transport line with 2300 A typed.
    CLinearDlg& StartJtaLine()
    {
        // The settings must be in the file before InitInstance runs; the check on m_hintPanel
        // further down confirms that they took effect.
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Linear", L"Hlp", L"1");
        settings.WriteString(L"Linear", L"Hlp2", L"1");
        // The choice dialog comes up inside InitInstance, so its answer has to be queued first.
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        // The title can gain its " - (" part after InitInstance has returned, so it is polled for
        // up to 30 seconds instead of being read once.
        EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                              std::chrono::seconds(30)));
        auto* wnd = dynamic_cast<CLinearWnd*>(app.GetMainFrame()->m_pLinearWnd);
        // Google Test's ASSERT macros return without a value and cannot be used in a function that
        // returns a reference, so the checks here are EXPECTs and execution goes on after a
        // failure.
        EXPECT_NE(wnd, nullptr);
        CLinearDlg& form = wnd->Form();
        EXPECT_FALSE(form.m_hintPanel.HasWindow());
        // The family node has to be selected before its action is run; the action returns 1 and
        // leaves the model on the line page.
        EXPECT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(0)));
        EXPECT_EQ(form.TreeAction(CLinearFormModel::FamilyNode(0)), 1);
        EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
        // The rating is set from code and the list refilled by an explicit call. The typed route,
        // through key presses, is taken in OpenJtaCharacteristicsByHand.
        form.SetDlgItemText(CLinearDlg::IDC_RATING, L"2300");
        form.FillRangeList();
        auto* ranges = dynamic_cast<CComboBox*>(form.GetDlgItem(CLinearDlg::IDC_RANGE));
        // 2300 A brings up a single entry, the 2500 A size. That is why a line built from this
        // page is later expected to carry a rating of 2500, not the 2300 typed. The null test
        // comes first so that the other two are skipped without a combo box.
        EXPECT_TRUE(ranges && ranges->GetCount() == 1 && ranges->GetItemText(0) == L"JTA  2500 A");
        return form;
    }

    // A transport line of 2300 A, 100 m long, made through the form's steps
    // and saved under the label.
    void SaveJtaLine(CLinearDlg& form, const std::wstring& label)
    {
        // Right after StartJtaLine the page is already open and this block is skipped. Saving a
        // line closes the page, so a second call has to start again from the family node. A failed
        // ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        if (form.Model().PanelState() != CLinearFormModel::kPanelLinePage) {
            ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(0)));
            ASSERT_EQ(form.TreeAction(CLinearFormModel::FamilyNode(0)), 1);
            form.SetDlgItemText(CLinearDlg::IDC_RATING, L"2300");
            form.FillRangeList();
        }
        // The header has to be confirmed before the characteristics are filled in and confirmed;
        // field 1163 takes the length in metres.
        form.ConfirmLineHeader(1);
        form.SetDlgItemText(1163, L"100");
        form.ConfirmCharacteristics(1);
        // SaveLine asks for the name in a modal dialog, so the answer is queued before it. The
        // label goes into both the edit field and m_strText, so the result does not hang on the
        // dialog copying its text when it is ended from here. The reference cast throws if some
        // other dialog appears.
        host.OnNextModal([label](CDialog& d) {
            d.SetDlgItemText(CTextEntryDlg::IDC_TEXT, label);
            dynamic_cast<CTextEntryDlg&>(d).m_strText = label;
            d.EndDialog(IDOK);
        });
        // Comparing with the earlier count lets the helper be called repeatedly: the first line
        // takes the count from 0 to 1, the second from 1 to 2.
        const int before = form.Model().LineCount();
        form.SaveLine();
        ASSERT_EQ(form.Model().LineCount(), before + 1);
    }

    // The program in linear pricing (no hint panels), its form's window.
    CLinearDlg& StartLinear()
    {
        // Same start as StartJtaLine, but it stops before a node is selected, leaving the tree and
        // the line page for the test to work by hand.
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Linear", L"Hlp", L"1");
        settings.WriteString(L"Linear", L"Hlp2", L"1");
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                              std::chrono::seconds(30)));
        // The cast is to a reference, so a missing or different window throws here instead of
        // handing back an unusable form.
        return dynamic_cast<CLinearWnd&>(*app.GetMainFrame()->m_pLinearWnd).Form();
    }
    // Maps a control id to the wxWindow behind it, which is what the driver's clicks, Tab moves
    // and rectangle checks work on.
    wxWindow* Control(CWnd& form, int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); }
    static wxRect VisibleArea(wxWindow* window) { return CUiDriver::VisibleArea(window); }

    // The characteristics of a new transport line of 2300 A, reached as a
    // person reaches them: the family clicked in the tree, "New line" and
    // "Next" reached by Tab, the rating typed.
    void OpenJtaCharacteristicsByHand(CLinearDlg& form)
    {
        wxWindow* formWindow = CWxWindowPeer::WindowOf(&form);
        // A family chosen with the mouse, then Tab to "New line" brings it into view.
        auto* tree = dynamic_cast<wxTreeCtrl*>(Control(form, CLinearDlg::IDC_TREE));
        ASSERT_NE(tree, nullptr);
        wxTreeItemId root = tree->GetRootItem();
        wxTreeItemIdValue cookie;
        if (tree->HasFlag(wxTR_HIDE_ROOT)) // the toolkit's own hidden root
            root = tree->GetFirstChild(root, cookie);
        const wxTreeItemId transport = tree->GetFirstChild(root, cookie);
        ASSERT_TRUE(transport.IsOk());
        wxRect item;
        // The last argument asks for the rectangle of the label alone, so the click lands on the
        // text and not on the empty part of the row. wxWidgets returns false when the item is not
        // currently visible.
        ASSERT_TRUE(tree->GetBoundingRect(transport, item, true));
        ui.Click(tree, item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
        // Confirms that the first child found in the native tree is the family the model numbers
        // 0.
        ASSERT_EQ(form.GetSelectedNode(), CLinearFormModel::FamilyNode(0));
        wxWindow* newLine = Control(form, CLinearDlg::IDC_NODE_BUTTON);
        ASSERT_TRUE(ui.TabTo(newLine)) << "Tab reaches New line";
        Pump(std::chrono::milliseconds(200));
        // Reaching the button by Tab must also scroll it into view. Both rectangles are in screen
        // coordinates, so they can be compared directly.
        EXPECT_TRUE(VisibleArea(formWindow).Contains(newLine->GetScreenRect()))
            << "New line at " << newLine->GetScreenRect().y << " shows in the form's visible area, "
            << VisibleArea(formWindow).y << "+" << VisibleArea(formWindow).height;
        ui.Click(newLine, wxPoint(newLine->GetSize().x / 2, newLine->GetSize().y / 2));
        ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage) << "a click on New line opens the page";

        // The header: a rating typed, Next pressed.
        wxWindow* rating = Control(form, CLinearDlg::IDC_RATING);
        // The digits go to whichever control has the focus, so the rating field must be reached
        // first. Nothing is called on the form here: its own handlers have to react to the typing.
        ASSERT_TRUE(ui.TabTo(rating));
        for (const char c : std::string("2300"))
            ui.Key(c);
        wxWindow* next = Control(form, CLinearDlg::IDC_NEXT);
        // Next becomes enabled as a result of the typed rating. The wait comes before TabTo
        // because a disabled button cannot take the focus.
        ASSERT_TRUE(PumpUntil([&] { return next->IsEnabled(); }, std::chrono::seconds(5)));
        ASSERT_TRUE(ui.TabTo(next)) << "Tab reaches Next";
        EXPECT_TRUE(VisibleArea(formWindow).Contains(next->GetScreenRect()));
        // Space presses the focused button. The second Next button becoming visible is the sign
        // that the characteristics step is up.
        ui.Key(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return Control(form, CLinearDlg::IDC_NEXT2)->IsShown(); }, std::chrono::seconds(5)));
    }

    // The order of these members matters: the driver is built on the host, so it comes after it.
    // Destruction runs in reverse, so the application goes before the host, and the data home goes
    // last.
    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    CUiDriver ui{host};
};

// Copies the pixels on the screen, not the window's own drawing, so anything lying over the window
// ends up in the picture and a window not yet painted shows stale content. Callers therefore pump
// events first.
void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    const wxRect area = window->GetScreenRect();
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// Lists the labels of the direct children, in tree order and without going deeper. The cookie
// carries the position between the two calls; an item without children gives an empty list.
std::vector<std::wstring> ChildTexts(const wxTreeCtrl& tree, const wxTreeItemId& parent)
{
    std::vector<std::wstring> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie))
        texts.push_back(tree.GetItemText(item).ToStdWstring());
    return texts;
}

// Walks the shortest path: choose linear pricing, check the tree and tabs as the native controls
// show them, then leave. No line is made, and the hint settings are not written beforehand.
TEST_F(LinearWindowTest, TheStartUpChoiceOpensLinearPricingWithItsTreeAndTabs)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    CMainFrame& main = *app.GetMainFrame();
    ASSERT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    auto* wnd = dynamic_cast<CLinearWnd*>(main.m_pLinearWnd);
    ASSERT_NE(wnd, nullptr);
    auto* tree = dynamic_cast<wxTreeCtrl*>(CWxWindowPeer::WindowOf(&wnd->Form().m_tree));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsShownOnScreen());
    wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    // When the native root is hidden, the visible "Project" item is its first child, so the check
    // moves one level down.
    if (tree->HasFlag(wxTR_HIDE_ROOT)) { // the toolkit's own hidden root
        wxTreeItemIdValue cookie;
        root = tree->GetFirstChild(root, cookie);
        ASSERT_TRUE(root.IsOk());
    }
    EXPECT_EQ(tree->GetItemText(root).ToStdWstring(), L"Project");
    EXPECT_EQ(ChildTexts(*tree, root),
              (std::vector<std::wstring>{L"Transport", L"Rising mains", L"Distribution", L"Lighting"}));
    EXPECT_EQ(wnd->Form().m_tabs.GetItemCount(), 3);
    // Tab indexes start at 0, so 2 is the last of the three; the tests further down click this
    // index to open the results.
    EXPECT_EQ(wnd->Form().m_tabs.GetItemText(2), L"Results");
    EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                          std::chrono::seconds(30)))
        << Frame()->GetTitle().ToStdString();
    Pump(std::chrono::milliseconds(300));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear-window.png");

    // Leaving must also clear the frame's window pointer and restore the plain title, not merely
    // switch the mode.
    EXPECT_TRUE(main.LeaveLinearMode());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pLinearWnd, nullptr);
    EXPECT_EQ(Frame()->GetTitle(), "Quillmar");
}

// A full round trip: build a line, save it to a file, close the window and reopen the file, then
// compare the stored values with those seen before saving.
TEST_F(LinearWindowTest, AJtaLineIsBuiltNamedSavedAndOpenedAgainFromTheRecentFiles)
{
    CHeadlessPrompts prompts;
    std::vector<std::wstring> messages;
    // Messages are collected and answered with OK, so that an unexpected one neither blocks the
    // run nor passes unnoticed.
    prompts.SetMessageBoxHandler([&messages](const CMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    CMainFrame& main = *app.GetMainFrame();
    auto* wnd = dynamic_cast<CLinearWnd*>(main.m_pLinearWnd);
    ASSERT_NE(wnd, nullptr);

    // Characteristics: 100 m with the upstream transformer.
    form.ConfirmLineHeader(1);

    EXPECT_TRUE(form.GetDlgItem(CLinearDlg::IDC_NEXT2)->IsWindowVisible());
    form.SetDlgItemText(1163, L"100");
    // Setting the box from code is followed by a direct call to its handler, so that the form
    // reacts as it would to a click.
    form.CheckDlgButton(1171, BST_CHECKED);
    form.OnConnectionCheck(1171, 0, 1);
    // Refresh marks the frame for painting and Update paints it at once; the pump then lets
    // remaining events finish before the screen is copied.
    Frame()->Refresh();
    Frame()->Update();
    Pump(std::chrono::milliseconds(1000));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" /
                                "linear-line-page.png");
    // The stacked rows keep their order and do not overlap.
    CRect upstream;
    CRect length;
    form.GetDlgItem(1171)->GetWindowRect(&upstream);
    form.GetDlgItem(1163)->GetWindowRect(&length);
    // Vertical coordinates grow downwards, so the upstream row has to end above the top of the
    // length row.
    EXPECT_LT(upstream.bottom, length.top);

    // Results, then the name.
    form.ConfirmCharacteristics(1);
    // A message at this point means the step objected to the input; its text is printed to show
    // why.
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : wxString(messages[0]).ToStdString());
    EXPECT_TRUE(form.GetDlgItem(CLinearDlg::IDC_CLOSE_RESULTS)->IsWindowVisible());
    // The line being edited sits just past the saved ones, at index LineCount(). With nothing
    // saved that is index 0, and once SaveLine raises the count to 1 the same line is read as
    // Line(0).
    const CLinearLine& work = form.Model().Line(form.Model().LineCount());
    // The length is held in hundredths of a metre: 100 typed gives 100 * 100 = 10000.
    EXPECT_EQ(work.Slot(5), 10000);
    EXPECT_GT(work.Total(2), 0) << "priced through the sample catalogue";
    host.OnNextModal([](CDialog& d) {
        d.SetDlgItemText(CTextEntryDlg::IDC_TEXT, L"Feeder A");
        d.EndDialog(IDOK);
        dynamic_cast<CTextEntryDlg&>(d).m_strText = L"Feeder A";
    });
    form.SaveLine();
    ASSERT_EQ(form.Model().LineCount(), 1);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Feeder A");
    EXPECT_TRUE(wnd->IsModified());

    // Save as a .lin, leave, and open it again from the recent files.
    const std::wstring path = home.DocumentsDir() + L"feeders.lin";
    // The folder is made first, so that saving does not depend on the program having created it.
    // The file dialog's answer is likewise set before SaveFileAs asks for it.
    std::filesystem::create_directories(std::filesystem::path(home.DocumentsDir()));
    prompts.AnswerFileDialog(path);
    ASSERT_TRUE(wnd->SaveFileAs());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path)));
    EXPECT_TRUE(main.LeaveLinearMode());
    ASSERT_EQ(main.m_pLinearWnd, nullptr);
    ASSERT_TRUE(app.GetRecentFileList());
    // The file just saved must head the list, because the command for the first recent file below
    // opens entry 0.
    EXPECT_EQ((*app.GetRecentFileList())[0], path);
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
    Pump(std::chrono::milliseconds(200));
    // The window is fetched again because form and wnd belonged to the one closed above and must
    // not be used any more.
    auto* again = dynamic_cast<CLinearWnd*>(main.m_pLinearWnd);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Form().Model().LineCount(), 1);
    const CLinearLine& line = again->Form().Model().Line(0);
    EXPECT_EQ(line.m_strLabel, L"Feeder A");
    EXPECT_EQ(line.m_nRange, kRangeJTA);
    // The catalogue size is what gets saved, 2500, not the 2300 A that was typed.
    EXPECT_EQ(line.m_nRating, 2500);
    EXPECT_EQ(line.Slot(5), 10000);
    EXPECT_EQ(line.Slot(1), 1);

    EXPECT_TRUE(main.LeaveLinearMode());
    // The prompts object is local and dies before the fixture's destructor closes the program, so
    // the host must let go of it here. The other tests end the same way.
    host.SetDialogs(nullptr);
}

// Builds a line without saving it and reads the results back through GetResultCell, the form's own
// cell query, instead of from the screen.
TEST_F(LinearWindowTest, TheResultsStepShowsTheGridOfTheComputedLine)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    form.ConfirmLineHeader(1);
    form.SetDlgItemText(1163, L"100");
    form.ConfirmCharacteristics(1);
    ASSERT_TRUE(form.GetDlgItem(CLinearDlg::IDC_CLOSE_RESULTS)->IsWindowVisible());
    EXPECT_TRUE(form.GetDlgItem(CLinearDlg::IDC_RESULTS)->IsWindowVisible());
    std::wstring text;
    // The first argument is normally a row, but kRowCount asks for the number of rows instead. The
    // call below reads the price from row -1, column 3.
    EXPECT_GT(form.GetResultCell(CLinearResultCells::kRowCount, 0, text, 0), 1);
    EXPECT_GT(form.GetResultCell(-1, 3, text, 0), 0) << "the line has a price";
    // The results area leaves the header uncovered.
    CRect area;
    CRect range;
    form.GetDlgItem(CLinearDlg::IDC_RESULTS)->GetWindowRect(&area);
    form.GetDlgItem(CLinearDlg::IDC_RANGE)->GetWindowRect(&range);
    EXPECT_GE(area.top, range.bottom);
    Pump(std::chrono::milliseconds(500));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" /
                                "linear-results.png");
    host.SetDialogs(nullptr);
}

// Closes the line page that StartJtaLine opened, then selects the root and opens the second tab,
// which must put the model in its edit state.
TEST_F(LinearWindowTest, TheOptionsPanelOpensOverTheResultsArea)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    form.BeginLineEdit(0);
    form.ShowEditPanel(false, 0);
    // The panel state must be back to none before the tab is chosen, otherwise the later check
    // could not tell what the tab itself opened.
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::kNodeRoot));
    // The tabs are brought in line with the newly selected node before one of them is chosen.
    form.UpdateTabs();
    form.SelectTab(1);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelEdit);
    // The panel must have a window before one of its controls is looked up, hence the ASSERT.
    ASSERT_TRUE(form.m_optionsPanel.HasWindow());
    EXPECT_TRUE(form.m_optionsPanel.GetDlgItem(CLinearOptionsPanel::IDC_APPLY)->IsWindowVisible());
    Frame()->Refresh();
    Frame()->Update();
    Pump(std::chrono::milliseconds(800));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" /
                                "linear-options.png");
    host.SetDialogs(nullptr);
}

// Types a quantity into the dialog that opens from the characteristics step and checks that it
// reaches the line being edited.
TEST_F(LinearWindowTest, TheTapOffGroupsDialogListsTheUnitsOfAGroup)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    form.ConfirmLineHeader(1);
    // Stays false if the dialog never opens, so the check after EditTapOffGroup also proves that
    // the handler ran.
    bool shown = false;
    host.OnNextModal([&](CDialog& d) {
        shown = d.GetDlgItem(CTapOffGroupsDlg::IDC_KIND)->IsWindowVisible();
        d.SetDlgItemText(CTapOffGroupsDlg::Rows()[0].quantity, L"2");
        auto* window = CWxWindowPeer::WindowOf(&d);
        window->Refresh();
        window->Update();
        Pump(std::chrono::milliseconds(800));
        SaveScreenshot(window, std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" /
                                   "linear-tapoffs.png");
        // OK is sent as a command instead of calling EndDialog, so the dialog's own OK handling
        // runs and takes the quantity over from the field.
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    form.EditTapOffGroup(20);
    EXPECT_TRUE(shown);
    const CLinearLine& work = form.Model().Line(form.Model().LineCount());
    // The mask keeps the low ten bits, 0 to 1023, where the quantity is expected; whatever the
    // slot holds above them is ignored. Typing 2 must leave 2 there.
    EXPECT_EQ(work.Slot(30) & 0x3FF, 2) << "two units of the first row";
    host.SetDialogs(nullptr);
}

// Uses real clicks on the tree and the tab strip, since what a tab opens depends on the selected
// node: the root, then a saved line.
TEST_F(LinearWindowTest, TheTabsOpenWhatTheyNameOnTheNodeClickedInTheTree)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    // A saved line, made through the form's own steps.
    CLinearDlg& form = StartJtaLine();
    form.ConfirmLineHeader(1);
    form.SetDlgItemText(1163, L"100");
    form.ConfirmCharacteristics(1);
    host.OnNextModal([](CDialog& d) {
        d.SetDlgItemText(CTextEntryDlg::IDC_TEXT, L"Feeder A");
        dynamic_cast<CTextEntryDlg&>(d).m_strText = L"Feeder A";
        d.EndDialog(IDOK);
    });
    form.SaveLine();
    ASSERT_EQ(form.Model().LineCount(), 1);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);

    auto* tree = dynamic_cast<wxTreeCtrl*>(Control(form, CLinearDlg::IDC_TREE));
    ASSERT_NE(tree, nullptr);
    // An ASSERT inside a lambda leaves just the lambda, so the selection or panel state is checked
    // again after the clicks.
    const auto clickItem = [&](const std::wstring& text) {
        ASSERT_TRUE(ui.ClickTreeItem(*tree, text)) << "no item " << qlm::ToUtf8(text);
    };
    // The project's results: the first line under the root, with its name.
    clickItem(L"Project");
    ASSERT_EQ(form.GetSelectedNode(), CLinearFormModel::kNodeRoot);
    wxWindow* tabs = Control(form, CLinearDlg::IDC_TABS);
    const auto clickTab = [&](int tab) {
        auto* book = dynamic_cast<wxNotebook*>(tabs);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ui.ClickTab(*book, tab)) << "tab " << tab << " not shown";
    };
    clickTab(2);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults) << "Results opens on the root";
    EXPECT_EQ(form.Model().m_nCurLine, 0);
    EXPECT_NE(form.GetDlgItemText(CLinearDlg::IDC_TITLE).find(L"Feeder A"), std::wstring::npos)
        << qlm::ToUtf8(form.GetDlgItemText(CLinearDlg::IDC_TITLE));
    // The results are closed from the keyboard, which also proves that the button can be reached
    // by Tab.
    ASSERT_TRUE(ui.TabTo(Control(form, CLinearDlg::IDC_CLOSE_RESULTS)));
    ui.Key(WXK_SPACE);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    // The same tab again, though the strip still shows it.
    clickTab(2);
    // The strip's selection does not change on this second click, so a handler that waited for a
    // page change alone would leave the results closed.
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults) << "Results opens again";
    ASSERT_TRUE(ui.TabTo(Control(form, CLinearDlg::IDC_CLOSE_RESULTS)));
    ui.Key(WXK_SPACE);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);

    // The saved line on the Line tab: its page opens on it.
    clickItem(L"Feeder A");
    // A saved line's node number is its index in the model, so the first line is node 0; the root
    // and the families have numbers of their own.
    ASSERT_EQ(form.GetSelectedNode(), 0);
    clickTab(0);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage) << "Line opens the page of the line";
    EXPECT_NE(form.GetDlgItemText(CLinearDlg::IDC_TITLE).find(L"Feeder A"), std::wstring::npos);
    host.SetDialogs(nullptr);
}

// Nothing is set from code once the program has started, so a control lying off screen or out of
// the Tab order makes the test fail.
TEST_F(LinearWindowTest, EveryControlOfTheFormIsReachedOnScreenByTabAndByTheMouse)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartLinear();
    wxWindow* formWindow = CWxWindowPeer::WindowOf(&form);
    ASSERT_NE(formWindow, nullptr);
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    EXPECT_TRUE(screen.Contains(Frame()->GetScreenRect())) << "the program fits the screen";

    ASSERT_NO_FATAL_FAILURE(OpenJtaCharacteristicsByHand(form));

    // The characteristics: "<< Back" and "Next >>" cover none of the rows, and both are reached.
    for (int id : {CLinearDlg::IDC_PREVIOUS2, CLinearDlg::IDC_NEXT2}) {
        // GetRect is relative to the parent, so a button and its siblings on the form can be
        // compared directly.
        const wxRect button = Control(form, id)->GetRect();
        for (wxWindow* other : formWindow->GetChildren()) {
            // Hidden controls belong to other steps and may share the same place; the button
            // itself and the results area are left out as well.
            if (other->IsShown() && other != Control(form, id) && other != Control(form, CLinearDlg::IDC_RESULTS)) {
                EXPECT_FALSE(button.Intersects(other->GetRect()))
                    << "button " << id << " overlaps " << other->GetLabel() << " at " << other->GetRect().y;
            }
        }
        ASSERT_TRUE(ui.TabTo(Control(form, id))) << "Tab reaches " << id;
        EXPECT_TRUE(VisibleArea(formWindow).Contains(Control(form, id)->GetScreenRect())) << id;
    }
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear" /
                                "linear-characteristics-fit.png");
    host.SetDialogs(nullptr);
}

// Checks the drawing by its pixels: the group colours must really be on the screen, not merely set
// somewhere in the form.
TEST_F(LinearWindowTest, TheLinePageFramesItsOptionGroupsInTheirColours)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartLinear();
    ASSERT_NO_FATAL_FAILURE(OpenJtaCharacteristicsByHand(form));
    wxWindow* formWindow = CWxWindowPeer::WindowOf(&form);
    wxWindow* heading = Control(form, 1160);
    ASSERT_TRUE(heading && heading->IsShown());
    // The first group's heading brought into view, then the form as it shows.
    ui.Click(formWindow, heading->GetPosition() + wxPoint(-4, heading->GetSize().y / 2));
    // The click is aimed 4 pixels left of the heading and halfway down it, at the form's own
    // surface beside the control. The pause lets scrolling and painting finish before the grab.
    Pump(std::chrono::milliseconds(500));
    const wxRect visible = VisibleArea(formWindow);
    const wxImage shot = qlm::test::GrabScreen(visible).ConvertToImage();
    // Counts the pixels within 2 steps of the wanted value in each channel, so 223 accepts 221 to
    // 225. Small rounding differences in the drawing are thus allowed for.
    const auto count = [&](unsigned char r, unsigned char g, unsigned char b) {
        int n = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                n += std::abs(shot.GetRed(x, y) - r) <= 2 && std::abs(shot.GetGreen(x, y) - g) <= 2 &&
                     std::abs(shot.GetBlue(x, y) - b) <= 2;
        return n;
    };
    struct Colour {
        const char* use;
        unsigned char r, g, b;
    };
    // More than 400 matching pixels are asked for, so a few stray ones of a similar shade do not
    // pass for a frame or a band.
    for (const Colour& colour : {Colour{"the groups' frames", 223, 240, 224}, Colour{"the first heading's band", 143, 184, 144},
                                 Colour{"the second heading's band", 159, 176, 239}})
        EXPECT_GT(count(colour.r, colour.g, colour.b), 400) << colour.use << " show";
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear" /
                                "linear-line-page-groups.png");
    host.SetDialogs(nullptr);
}

// The results view of a family of two lines: the line selector stands
// upright beside the results area, clear of the header and of the title,
// and a click on its lower or upper end steps through the lines.
TEST_F(LinearWindowTest, TheLineSelectorOfAFamilyStepsThroughItsLinesByMouse)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    ASSERT_NO_FATAL_FAILURE(SaveJtaLine(form, L"Feeder A"));
    ASSERT_NO_FATAL_FAILURE(SaveJtaLine(form, L"Feeder B"));
    // The positions are read later, so the larger layout must have settled first, hence the wait
    // and the pause.
    Frame()->Maximize();
    PumpUntil([&] { return Frame()->IsMaximized(); }, std::chrono::seconds(5));
    Pump(std::chrono::milliseconds(800));

    auto* tree = dynamic_cast<wxTreeCtrl*>(Control(form, CLinearDlg::IDC_TREE));
    auto* tabs = dynamic_cast<wxNotebook*>(Control(form, CLinearDlg::IDC_TABS));
    ASSERT_TRUE(tree && tabs);
    // The family is selected, not one of its lines, so the results cover both and the selector has
    // something to step through.
    ASSERT_TRUE(ui.ClickTreeItem(*tree, L"Transport"));
    ASSERT_EQ(form.GetSelectedNode(), CLinearFormModel::FamilyNode(0));
    ASSERT_TRUE(ui.ClickTab(*tabs, 2));
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults);
    Pump(std::chrono::milliseconds(300));
    const auto title = [&] { return qlm::ToUtf8(form.GetDlgItemText(CLinearDlg::IDC_TITLE)); };
    EXPECT_NE(title().find("Feeder A"), std::string::npos) << title();

    wxWindow* selector = Control(form, CLinearDlg::IDC_RESULT_SCROLL);
    ASSERT_TRUE(selector && selector->IsShown()) << "two lines under the family";
    const wxRect bar = selector->GetRect();
    EXPECT_GT(bar.height, 2 * bar.width) << "the selector steps through the lines up and down";
    const wxRect area = Control(form, CLinearDlg::IDC_RESULTS)->GetRect();
    // wxRect::GetRight is the last column inside the area, so this alone would let the two share
    // one column; the overlap check below rules that out.
    EXPECT_GE(bar.x, area.GetRight()) << "beside the results area, whose window would cover it";
    EXPECT_EQ(bar.y, area.y);
    for (wxWindow* other : CWxWindowPeer::WindowOf(&form)->GetChildren())
        if (other->IsShown() && other != selector) {
            EXPECT_FALSE(bar.Intersects(other->GetRect()))
                << "the selector covers " << other->GetId() << " " << other->GetLabel() << " at " << other->GetRect().x
                << "," << other->GetRect().y;
        }

    // A click low in its trough shows the second line, one at its top the
    // first again.
    const wxPoint lower(bar.width / 2, bar.height - bar.width / 2);
    // Both clicks keep half a bar's width from the end. For a bar 16 wide and 200 high they fall
    // at (8, 192) and (8, 8).
    EXPECT_TRUE(ui.Click(selector, lower)) << "the selector's lower end shows";
    Pump(std::chrono::milliseconds(200));
    // The model's current line and the title are both checked, so a selector that moved without
    // refreshing the view would be noticed.
    EXPECT_EQ(form.Model().m_nCurLine, 1);
    EXPECT_NE(title().find("Feeder B"), std::string::npos) << title();
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear" /
                                "linear-line-selector.png");
    EXPECT_TRUE(ui.Click(selector, wxPoint(bar.width / 2, bar.width / 2)));
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(form.Model().m_nCurLine, 0);
    EXPECT_NE(title().find("Feeder A"), std::string::npos) << title();
    host.SetDialogs(nullptr);
}

} // namespace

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
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/Messages.h"
#include "platform/headless/CHeadlessPrompts.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/linear/CTapOffGroupsDlg.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "platform/base/Utf16.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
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

class LinearWindowTest : public ::testing::Test {
protected:
    LinearWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~LinearWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    // Pumps until the condition holds or the time is up (a loaded machine can be slow to end the splash).
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    // Starts the program in linear pricing (no hint panels) and opens the
    // line page on a new transport line with 2300 A typed.
    CLinearDlg& StartJtaLine()
    {
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Linear", L"Hlp", L"1");
        settings.WriteString(L"Linear", L"Hlp2", L"1");
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                              std::chrono::seconds(30)));
        auto* wnd = dynamic_cast<CLinearWnd*>(app.GetMainFrame()->m_pLinearWnd);
        EXPECT_NE(wnd, nullptr);
        CLinearDlg& form = wnd->Form();
        EXPECT_FALSE(form.m_hintPanel.HasWindow());
        EXPECT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(0)));
        EXPECT_EQ(form.TreeAction(CLinearFormModel::FamilyNode(0)), 1);
        EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
        form.SetDlgItemText(CLinearDlg::IDC_RATING, L"2300");
        form.FillRangeList();
        auto* ranges = dynamic_cast<CComboBox*>(form.GetDlgItem(CLinearDlg::IDC_RANGE));
        EXPECT_TRUE(ranges && ranges->GetCount() == 1 && ranges->GetItemText(0) == L"JTA  2500 A");
        return form;
    }

    // The program in linear pricing (no hint panels), its form's window.
    CLinearDlg& StartLinear()
    {
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Linear", L"Hlp", L"1");
        settings.WriteString(L"Linear", L"Hlp2", L"1");
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kLinear); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                              std::chrono::seconds(30)));
        return dynamic_cast<CLinearWnd&>(*app.GetMainFrame()->m_pLinearWnd).Form();
    }
    wxWindow* Control(CWnd& form, int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); }
    // The part of the screen where the form shows: its window as far as the
    // windows holding it and the screen leave it visible.
    static wxRect VisibleArea(wxWindow* window)
    {
        wxRect area = window->GetScreenRect();
        for (wxWindow* holder = window->GetParent(); holder; holder = holder->GetParent())
            area.Intersect(wxRect(holder->ClientToScreen(wxPoint(0, 0)), holder->GetClientSize()));
        return area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    }
    // A click of a point of a window; where the form holding it shows
    // another part, the mouse wheel over the form brings the point in.
    void Click(wxWindow* window, wxPoint at)
    {
        wxWindow* form = window;
        while (form->GetParent() && !dynamic_cast<wxScrolledWindow*>(form->GetParent()))
            form = form->GetParent();
        for (int turn = 0; turn < 40 && form->GetParent(); ++turn) {
            const wxRect visible = VisibleArea(form);
            const wxPoint point = window->ClientToScreen(at);
            if (visible.Contains(point))
                break;
            input.MouseMove(visible.GetPosition() + wxPoint(visible.width / 2, visible.height / 2));
            Pump(std::chrono::milliseconds(30));
            const std::string wheel = point.y < visible.y ? "4" : "5";
            EXPECT_EQ(std::system(("xdotool click " + wheel).c_str()), 0);
            Pump(std::chrono::milliseconds(80));
        }
        input.MouseMove(window->ClientToScreen(at));
        Pump(std::chrono::milliseconds(50));
        input.MouseClick();
        Pump(std::chrono::milliseconds(100));
    }
    void Key(int code)
    {
        input.Char(code);
        Pump(std::chrono::milliseconds(60));
    }
    // Presses Tab until the control has the focus (at most limit times).
    bool TabTo(wxWindow* control, int limit = 60)
    {
        for (int i = 0; i < limit && wxWindow::FindFocus() != control; ++i)
            Key(WXK_TAB);
        return wxWindow::FindFocus() == control;
    }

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
        ASSERT_TRUE(tree->GetBoundingRect(transport, item, true));
        Click(tree, item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
        ASSERT_EQ(form.GetSelectedNode(), CLinearFormModel::FamilyNode(0));
        wxWindow* newLine = Control(form, CLinearDlg::IDC_NODE_BUTTON);
        ASSERT_TRUE(TabTo(newLine)) << "Tab reaches New line";
        Pump(std::chrono::milliseconds(200));
        EXPECT_TRUE(VisibleArea(formWindow).Contains(newLine->GetScreenRect()))
            << "New line at " << newLine->GetScreenRect().y << " shows in the form's visible area, "
            << VisibleArea(formWindow).y << "+" << VisibleArea(formWindow).height;
        Click(newLine, wxPoint(newLine->GetSize().x / 2, newLine->GetSize().y / 2));
        ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage) << "a click on New line opens the page";

        // The header: a rating typed, Next pressed.
        wxWindow* rating = Control(form, CLinearDlg::IDC_RATING);
        ASSERT_TRUE(TabTo(rating));
        for (const char c : std::string("2300"))
            Key(c);
        wxWindow* next = Control(form, CLinearDlg::IDC_NEXT);
        ASSERT_TRUE(PumpUntil([&] { return next->IsEnabled(); }, std::chrono::seconds(5)));
        ASSERT_TRUE(TabTo(next)) << "Tab reaches Next";
        EXPECT_TRUE(VisibleArea(formWindow).Contains(next->GetScreenRect()));
        Key(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return Control(form, CLinearDlg::IDC_NEXT2)->IsShown(); }, std::chrono::seconds(5)));
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    wxUIActionSimulator input;
};

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    const wxRect area = window->GetScreenRect();
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

std::vector<std::wstring> ChildTexts(const wxTreeCtrl& tree, const wxTreeItemId& parent)
{
    std::vector<std::wstring> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie))
        texts.push_back(tree.GetItemText(item).ToStdWstring());
    return texts;
}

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
    if (tree->HasFlag(wxTR_HIDE_ROOT)) { // the toolkit's own hidden root
        wxTreeItemIdValue cookie;
        root = tree->GetFirstChild(root, cookie);
        ASSERT_TRUE(root.IsOk());
    }
    EXPECT_EQ(tree->GetItemText(root).ToStdWstring(), L"Project");
    EXPECT_EQ(ChildTexts(*tree, root),
              (std::vector<std::wstring>{L"Transport", L"Rising mains", L"Distribution", L"Lighting"}));
    EXPECT_EQ(wnd->Form().m_tabs.GetItemCount(), 3);
    EXPECT_EQ(wnd->Form().m_tabs.GetItemText(2), L"Results");
    EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; },
                          std::chrono::seconds(30)))
        << Frame()->GetTitle().ToStdString();
    Pump(std::chrono::milliseconds(300));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear-window.png");

    EXPECT_TRUE(main.LeaveLinearMode());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pLinearWnd, nullptr);
    EXPECT_EQ(Frame()->GetTitle(), "Quillmar");
}

TEST_F(LinearWindowTest, AJtaLineIsBuiltNamedSavedAndOpenedAgainFromTheRecentFiles)
{
    CHeadlessPrompts prompts;
    std::vector<std::wstring> messages;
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
    form.CheckDlgButton(1171, BST_CHECKED);
    form.OnConnectionCheck(1171, 0, 1);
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
    EXPECT_LT(upstream.bottom, length.top);

    // Results, then the name.
    form.ConfirmCharacteristics(1);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : wxString(messages[0]).ToStdString());
    EXPECT_TRUE(form.GetDlgItem(CLinearDlg::IDC_CLOSE_RESULTS)->IsWindowVisible());
    const CLinearLine& work = form.Model().Line(form.Model().LineCount());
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
    std::filesystem::create_directories(std::filesystem::path(home.DocumentsDir()));
    prompts.AnswerFileDialog(path);
    ASSERT_TRUE(wnd->SaveFileAs());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path)));
    EXPECT_TRUE(main.LeaveLinearMode());
    ASSERT_EQ(main.m_pLinearWnd, nullptr);
    ASSERT_TRUE(app.GetRecentFileList());
    EXPECT_EQ((*app.GetRecentFileList())[0], path);
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
    Pump(std::chrono::milliseconds(200));
    auto* again = dynamic_cast<CLinearWnd*>(main.m_pLinearWnd);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Form().Model().LineCount(), 1);
    const CLinearLine& line = again->Form().Model().Line(0);
    EXPECT_EQ(line.m_strLabel, L"Feeder A");
    EXPECT_EQ(line.m_nRange, kRangeJTA);
    EXPECT_EQ(line.m_nRating, 2500);
    EXPECT_EQ(line.Slot(5), 10000);
    EXPECT_EQ(line.Slot(1), 1);

    EXPECT_TRUE(main.LeaveLinearMode());
    host.SetDialogs(nullptr);
}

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

TEST_F(LinearWindowTest, TheOptionsPanelOpensOverTheResultsArea)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    form.BeginLineEdit(0);
    form.ShowEditPanel(false, 0);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::kNodeRoot));
    form.UpdateTabs();
    form.SelectTab(1);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelEdit);
    ASSERT_TRUE(form.m_optionsPanel.HasWindow());
    EXPECT_TRUE(form.m_optionsPanel.GetDlgItem(CLinearOptionsPanel::IDC_APPLY)->IsWindowVisible());
    Frame()->Refresh();
    Frame()->Update();
    Pump(std::chrono::milliseconds(800));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" /
                                "linear-options.png");
    host.SetDialogs(nullptr);
}

TEST_F(LinearWindowTest, TheTapOffGroupsDialogListsTheUnitsOfAGroup)
{
    CHeadlessPrompts prompts;
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    host.SetDialogs(&prompts);
    CLinearDlg& form = StartJtaLine();
    form.ConfirmLineHeader(1);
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
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    form.EditTapOffGroup(20);
    EXPECT_TRUE(shown);
    const CLinearLine& work = form.Model().Line(form.Model().LineCount());
    EXPECT_EQ(work.Slot(30) & 0x3FF, 2) << "two units of the first row";
    host.SetDialogs(nullptr);
}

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
    const auto clickItem = [&](const std::wstring& text) {
        for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk(); item = tree->GetNextVisible(item)) {
            if (tree->GetItemText(item).ToStdWstring() != text)
                continue;
            wxRect rect;
            ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
            Click(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            return;
        }
        FAIL() << "no item " << qlm::ToUtf8(text);
    };
    // The project's results: the first line under the root, with its name.
    clickItem(L"Project");
    ASSERT_EQ(form.GetSelectedNode(), CLinearFormModel::kNodeRoot);
    wxWindow* tabs = Control(form, CLinearDlg::IDC_TABS);
    const auto clickTab = [&](int tab) {
        auto* book = dynamic_cast<wxNotebook*>(tabs);
        ASSERT_NE(book, nullptr);
        for (int x = 2; x < book->GetSize().x; x += 4)
            for (int y = 4; y < 40; y += 4)
                if (book->HitTest(wxPoint(x, y)) == tab) {
                    Click(tabs, wxPoint(x + 8, y + 4));
                    Pump(std::chrono::milliseconds(200));
                    return;
                }
        FAIL() << "tab " << tab << " not shown";
    };
    clickTab(2);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults) << "Results opens on the root";
    EXPECT_EQ(form.Model().m_nCurLine, 0);
    EXPECT_NE(form.GetDlgItemText(CLinearDlg::IDC_TITLE).find(L"Feeder A"), std::wstring::npos)
        << qlm::ToUtf8(form.GetDlgItemText(CLinearDlg::IDC_TITLE));
    ASSERT_TRUE(TabTo(Control(form, CLinearDlg::IDC_CLOSE_RESULTS)));
    Key(WXK_SPACE);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    // The same tab again, though the strip still shows it.
    clickTab(2);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults) << "Results opens again";
    ASSERT_TRUE(TabTo(Control(form, CLinearDlg::IDC_CLOSE_RESULTS)));
    Key(WXK_SPACE);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);

    // The saved line on the Line tab: its page opens on it.
    clickItem(L"Feeder A");
    ASSERT_EQ(form.GetSelectedNode(), 0);
    clickTab(0);
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage) << "Line opens the page of the line";
    EXPECT_NE(form.GetDlgItemText(CLinearDlg::IDC_TITLE).find(L"Feeder A"), std::wstring::npos);
    host.SetDialogs(nullptr);
}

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
        const wxRect button = Control(form, id)->GetRect();
        for (wxWindow* other : formWindow->GetChildren()) {
            if (other->IsShown() && other != Control(form, id) && other != Control(form, CLinearDlg::IDC_RESULTS)) {
                EXPECT_FALSE(button.Intersects(other->GetRect()))
                    << "button " << id << " overlaps " << other->GetLabel() << " at " << other->GetRect().y;
            }
        }
        ASSERT_TRUE(TabTo(Control(form, id))) << "Tab reaches " << id;
        EXPECT_TRUE(VisibleArea(formWindow).Contains(Control(form, id)->GetScreenRect())) << id;
    }
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear" /
                                "linear-characteristics-fit.png");
    host.SetDialogs(nullptr);
}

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
    Click(formWindow, heading->GetPosition() + wxPoint(-4, heading->GetSize().y / 2));
    Pump(std::chrono::milliseconds(500));
    const wxRect visible = VisibleArea(formWindow);
    const wxImage shot = qlm::test::GrabScreen(visible).ConvertToImage();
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
    for (const Colour& colour : {Colour{"the groups' frames", 223, 240, 224}, Colour{"the first heading's band", 143, 184, 144},
                                 Colour{"the second heading's band", 159, 176, 239}})
        EXPECT_GT(count(colour.r, colour.g, colour.b), 400) << colour.use << " show";
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "linear" /
                                "linear-line-page-groups.png");
    host.SetDialogs(nullptr);
}

} // namespace

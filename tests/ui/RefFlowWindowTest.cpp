// A new user's reference project through the windows only: the start-up
// choice clicked, a JSA transport line and a JBA lighting line made on the
// line page (the kind clicked in the tree, "New line", the header typed,
// tap-off units and extra material chosen in their dialogs, "Next >>"
// reached by Tab), the comparison against cable the JBA header offers, the
// results and the compiled bill, the lighting wizard from the Lighting menu,
// the Options sheet and the project information from the File menu, the
// project saved through GTK's file dialog, closed, opened again and exported
// as CSV. Menus open by Alt and their letter; message boxes and file
// dialogs are answered by keys once the window manager shows them. Each step
// leaves a picture of the screen under test-artifacts/pricing-flow/
// (prefix "ref-"), and each dialog lies on the screen with its controls.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/core/FrameworkIds.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CRefTapOffGroupsDlg.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/CUiDriver.h"
#include "ui/support/ScreenPicture.h"
#include "ui/support/WindowManagerState.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <algorithm>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;
using qlm::test::CUiDriver;

class RefFlowWindowTest : public ::testing::Test {
protected:
    RefFlowWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Ref", L"Hlp", L"1");
        settings.WriteString(L"Ref", L"Hlp2", L"1");
    }
    ~RefFlowWindowTest() override
    {
        watch.reset();
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        input.MouseMove(0, 0);
        ui.Pump(50ms);
    }

    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CMainFrame& Main() { return *app.GetMainFrame(); }
    CRefWnd* Reference() { return dynamic_cast<CRefWnd*>(Main().m_pRefWnd); }
    wxWindow* Control(int id) { return CWxWindowPeer::WindowOf(Reference()->Form().GetDlgItem(id)); }
    static wxWindow* Item(CDialog& d, int id) { return CWxWindowPeer::WindowOf(d.GetDlgItem(id)); }

    // The screen as a picture for a person to look at.
    void Shot(const std::string& name)
    {
        ui.Pump(400ms);
        const std::filesystem::path path =
            std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing-flow" / ("ref-" + name);
        std::filesystem::create_directories(path.parent_path());
        qlm::test::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize())).SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    }

    // A dialog lies on the screen, and each of its shown controls inside it.
    static void ExpectLaidOut(wxWindow* window, const std::string& where)
    {
        const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
        EXPECT_TRUE(screen.Contains(window->GetScreenRect())) << where << ": the window lies off the screen";
        const wxRect inside(wxPoint(0, 0), window->GetClientSize());
        for (wxWindow* child : window->GetChildren()) {
            const bool shown = child->IsShown() && !child->IsTopLevel();
            EXPECT_TRUE(!shown || inside.Contains(child->GetRect())) << where << ": " << child->GetLabel() << " is cut off";
        }
    }

    // Runs act once the active window's title is not the main frame's (and
    // is title, when given): a message box or the file dialog the program
    // waits on. act sends
    // keys only: the program is inside the dialog's own loop.
    void WhenDialogActive(std::function<void(const std::string&)> act, const std::string& title = {})
    {
        watch = std::make_unique<wxTimer>();
        watch->Bind(wxEVT_TIMER, [this, act, title](wxTimerEvent&) {
            const std::string active = qlm::test::ActiveTitle();
            if (active.empty() || active == Frame()->GetTitle().ToStdString() || (!title.empty() && active != title))
                return;
            watch->Stop();
            act(active);
        });
        watch->Start(300);
    }

    // The program started on the reference choice, its window maximized.
    void Start()
    {
        bool chosen = false;
        host.OnNextModal([&](CDialog& choice) {
            const std::string caption = qlm::ToUtf8(choice.GetWindowText());
            ui.PumpUntil([&] { return qlm::test::ActiveTitle() == caption; }, 10s);
            // The choice comes up above the frame, which is on the screen.
            const auto choiceOnTop = [&] {
                const std::vector<std::string> stack = qlm::test::StackedTitles();
                return std::find(stack.begin(), stack.end(), "Quillmar") != stack.end() && stack.back() == caption;
            };
            EXPECT_TRUE(ui.PumpUntil(choiceOnTop, 5s)) << "the start-up choice is above the frame";
            ui.Pump(1000ms);
            ui.ClickCentre(Item(choice, CNewDocKindDlg::IDC_REFERENCE));
            chosen = ui.PumpUntil([&] { return choice.IsEnded(); }, 5s);
            if (!chosen)
                choice.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(chosen) << "the click on reference pricing reached the choice";
        ASSERT_TRUE(ui.PumpUntil([&] { return Reference() != nullptr; }, 30s));
        Frame()->Maximize();
        ui.PumpUntil([&] { return Frame()->IsMaximized(); }, 5s);
        ui.Pump(1500ms);
    }

    // The tree's item of a kind of line, clicked.
    void ClickKind(int kind)
    {
        CRefDlg& form = Reference()->Form();
        int node = 0;
        HTREEITEM item = nullptr;
        for (int family = 0; family < 4 && !item; ++family) {
            node = CRefFormModel::KindNode(family, kind);
            item = form.FindNodeItem(node);
        }
        ASSERT_NE(item, nullptr) << "the tree lists the kind";
        auto* tree = dynamic_cast<wxTreeCtrl*>(Control(CRefDlg::IDC_TREE));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(ui.ClickTreeItem(*tree, form.Tree().GetItemText(item)));
        ASSERT_EQ(form.GetSelectedNode(), node);
    }

    // A modal dialog of the form, worked by mouse and keys when it shows:
    // the quantity edits clicked and typed, then OK clicked.
    void FillOnShow(std::vector<std::pair<int, std::string>> edits, bool& done, const std::string& picture = {})
    {
        host.OnNextModal([this, edits, &done, picture](CDialog& d) {
            ui.Pump(800ms);
            ExpectLaidOut(CWxWindowPeer::WindowOf(&d), qlm::ToUtf8(d.GetWindowText()));
            for (const auto& [id, text] : edits) {
                ui.ClickCentre(Item(d, id));
                ui.Key('a', wxMOD_CONTROL);
                ui.Type(text);
            }
            if (!picture.empty())
                Shot(picture);
            ui.ClickCentre(Item(d, IDOK));
            done = ui.PumpUntil([&] { return d.IsEnded(); }, 5s);
            if (!done)
                d.EndDialog(IDCANCEL);
        });
    }

    // "Save the line" clicked and the line's name typed into its dialog.
    void SaveLine(const std::string& name)
    {
        bool named = false;
        FillOnShow({{CTextEntryDlg::IDC_TEXT, name}}, named);
        ASSERT_TRUE(ui.ClickCentre(Control(CRefDlg::IDC_CLOSE_RESULTS))) << "Save the line shows";
        ASSERT_TRUE(ui.PumpUntil([&] { return named; }, 10s)) << "the name dialog took the typed name and the click";
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    CUiDriver ui{host};
    wxUIActionSimulator input;
    std::unique_ptr<wxTimer> watch;
};

TEST_F(RefFlowWindowTest, ANewUserPricesTwoKindsOfLinesSavesOpensAndExportsTheProject)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CRefDlg& form = Reference()->Form();
    // The frame's part right of the form has the form's colour, not white.
    {
        wxWindow* panel = CWxWindowPeer::WindowOf(&form);
        const wxRect view = CUiDriver::VisibleArea(panel->GetParent());
        const wxPoint beside(panel->GetScreenRect().GetRight() + 20, view.y + view.height / 2);
        ASSERT_LT(beside.x, view.GetRight() - 20) << "the frame is wider than the form";
        const wxImage spot = qlm::test::GrabScreen(wxRect(beside, wxSize(1, 1))).ConvertToImage();
        EXPECT_EQ(wxColour(spot.GetRed(0, 0), spot.GetGreen(0, 0), spot.GetBlue(0, 0)), panel->GetBackgroundColour())
            << "beside the form";
    }
    Shot("01-window.png");

    // 1. A JSA transport line of 40 m: the header typed, "Next >>" by Tab.
    ASSERT_NO_FATAL_FAILURE(ClickKind(kRefKindJSA));
    ASSERT_TRUE(ui.ClickCentre(Control(CRefDlg::IDC_NEW_LINE))) << "New line shows";
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_LENGTH)));
    ui.Key('a', wxMOD_CONTROL);
    ui.Type("40");
    ASSERT_TRUE(ui.PumpUntil([&] { return Control(CRefDlg::IDC_NEXT)->IsEnabled(); }, 5s));
    Shot("02-jsa-header.png");
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_NEXT)));
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return form.IsBoardShown(); }, 5s)) << "the element stage";

    // Four plug-in tap-off units and two extra accessories.
    bool grouped = false;
    FillOnShow({{CRefTapOffGroupsDlg::Rows()[0].quantity, "4"}}, grouped, "03-jsa-tap-off-groups.png");
    ASSERT_TRUE(ui.ClickCentre(Control(1200))) << "the plug-in tap-off units' button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return grouped; }, 10s)) << "the tap-off groups dialog took the quantity";
    EXPECT_TRUE(form.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL).starts_with(L"4"));
    bool extra = false;
    FillOnShow({{CExtraMaterialDlg::kEdits[0], "2"}}, extra, "03-jsa-extra-material.png");
    ASSERT_TRUE(ui.ClickCentre(Control(1227))) << "the accessories' button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return extra; }, 10s)) << "the extra material dialog took the quantity";
    Shot("03-jsa-elements.png");
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_NEXT2))) << "Tab reaches Next on the element stage";
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return Control(CRefDlg::IDC_CLOSE_RESULTS)->IsShown(); }, 5s));
    EXPECT_GT(form.CurLine().Amount(), 0) << "priced through the sample catalogue";
    Shot("04-jsa-results.png");
    ASSERT_NO_FATAL_FAILURE(SaveLine("Transport"));
    ASSERT_EQ(form.Model().LineCount(), 1);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Transport");

    // 2. A JBA lighting line of 60 m with 20 outlets; its header offers the
    // comparison against cable, which the user looks at and closes.
    ASSERT_NO_FATAL_FAILURE(ClickKind(kRefKindJBA));
    ASSERT_TRUE(ui.ClickCentre(Control(CRefDlg::IDC_NEW_LINE))) << "New line shows";
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_LENGTH)));
    ui.Key('a', wxMOD_CONTROL);
    ui.Type("60");
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_NUMBER)));
    ui.Key('a', wxMOD_CONTROL);
    ui.Type("20");
    ASSERT_TRUE(ui.PumpUntil([&] { return Control(CRefDlg::IDC_NEXT)->IsEnabled(); }, 5s));
    Shot("05-jba-header.png");
    std::string question;
    WhenDialogActive([&](const std::string& title) {
        question = title;
        input.Char('y', wxMOD_ALT);
    });
    int solutions = 0;
    bool compared = false;
    host.OnNextModal([&](CDialog& d) {
        ui.Pump(1500ms);
        solutions = static_cast<int>(dynamic_cast<CComparisonDlg&>(d).Data().SolutionList().size());
        ExpectLaidOut(CWxWindowPeer::WindowOf(&d), "comparison");
        Shot("06-comparison.png");
        ui.ClickCentre(Item(d, IDCANCEL));
        compared = ui.PumpUntil([&] { return d.IsEnded(); }, 5s);
        if (!compared)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_NEXT)));
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return compared; }, 20s)) << "Yes to the question opened the comparison";
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(solutions, 2) << "busway against cable";
    ASSERT_TRUE(ui.PumpUntil([&] { return form.IsBoardShown(); }, 5s)) << "the element stage";
    // A luminaire tap-off for each of the 20 outlets, and two accessories.
    grouped = false;
    FillOnShow({{CRefTapOffGroupsDlg::Rows()[0].quantity, "20"}}, grouped);
    ASSERT_TRUE(ui.ClickCentre(Control(1200))) << "the luminaire tap-offs' button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return grouped; }, 10s)) << "the tap-off groups dialog took the quantity";
    EXPECT_TRUE(form.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL).starts_with(L"20")) << qlm::ToUtf8(form.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL));
    extra = false;
    FillOnShow({{CExtraMaterialDlg::kEdits[0], "2"}}, extra);
    ASSERT_TRUE(ui.ClickCentre(Control(1227))) << "the accessories' button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return extra; }, 10s)) << "the extra material dialog took the quantity";
    Shot("07-jba-elements.png");
    ASSERT_TRUE(ui.TabTo(Control(CRefDlg::IDC_NEXT2))) << "Tab reaches Next on the element stage";
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return Control(CRefDlg::IDC_CLOSE_RESULTS)->IsShown(); }, 5s));
    EXPECT_GT(form.CurLine().Amount(), 0) << "priced through the sample catalogue";
    Shot("08-jba-results.png");
    ASSERT_NO_FATAL_FAILURE(SaveLine("Lighting"));
    ASSERT_EQ(form.Model().LineCount(), 2);

    // 3. The project's results: the root of the tree, then the Results tab.
    auto* tabs = dynamic_cast<wxNotebook*>(Control(CRefDlg::IDC_TABS));
    ASSERT_NE(tabs, nullptr);
    auto* tree = dynamic_cast<wxTreeCtrl*>(Control(CRefDlg::IDC_TREE));
    ASSERT_TRUE(ui.ClickTreeItem(*tree, form.Tree().GetItemText(form.FindNodeItem(CRefFormModel::kNodeRoot))));
    ASSERT_EQ(form.GetSelectedNode(), CRefFormModel::kNodeRoot);
    ASSERT_TRUE(ui.ClickTab(*tabs, 2));
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelResults; }, 5s));
    Shot("09-project-results.png");
    for (const int id : {CRefDlg::IDC_LINE_SCROLL, CRefDlg::IDC_ROW_SCROLL}) {
        wxWindow* bar = Control(id);
        EXPECT_FALSE(bar->IsShown() && bar->GetScreenRect().Intersects(Control(CRefDlg::IDC_TITLE)->GetScreenRect()))
            << "scroll bar " << id << " over the line title";
    }

    // 4. The compiled bill: the results closed, references grouped on the
    // Edit tab's options, applied, and the Results tab again.
    ASSERT_TRUE(ui.ClickCentre(Control(CRefDlg::IDC_CLOSE_RESULTS))) << "the results' close button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelNone; }, 5s));
    ASSERT_TRUE(ui.ClickTab(*tabs, 1));
    ASSERT_TRUE(ui.PumpUntil([&] { return form.OptionsPanel().HasWindow() && form.OptionsPanel().IsWindowVisible(); }, 5s));
    CRefOptionsPanel& options = form.OptionsPanel();
    ASSERT_TRUE(ui.ClickCentre(Item(options, CRefOptionsPanel::IDC_GROUP_REFS)));
    Shot("10-options-panel.png");
    ASSERT_TRUE(ui.ClickCentre(Item(options, CRefOptionsPanel::IDC_APPLY)));
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelNone; }, 5s));
    ASSERT_TRUE(ui.ClickTab(*tabs, 2));
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelResults; }, 5s));
    EXPECT_TRUE(form.Model().IsCompiled(0));
    Shot("11-compiled-bill.png");

    ASSERT_TRUE(ui.ClickCentre(Control(CRefDlg::IDC_CLOSE_RESULTS))) << "the results' close button shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CRefFormModel::kPanelNone; }, 5s));

    // 5. The lighting wizard from the Lighting menu: its room typed, then closed.
    bool lit = false;
    host.OnNextModal([&](CDialog& d) {
        ui.Pump(1500ms);
        EXPECT_NE(dynamic_cast<CLightingCalcDlg*>(&d), nullptr);
        ExpectLaidOut(CWxWindowPeer::WindowOf(&d), "lighting");
        // The room of 20 m by 10 m, 4 m high.
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {CLightingCalcDlg::IDC_LENGTH, "20"}, {CLightingCalcDlg::IDC_WIDTH, "10"}, {CLightingCalcDlg::IDC_HEIGHT, "4"}}) {
            ui.ClickCentre(Item(d, id));
            ui.Key('a', wxMOD_CONTROL);
            ui.Type(text);
        }
        Shot("12-lighting.png");
        // Close, and Yes to leaving the calculation.
        WhenDialogActive([&](const std::string&) { input.Char('y', wxMOD_ALT); }, qlm::ToUtf8(app.m_strAppName));
        ui.ClickCentre(Item(d, IDCANCEL));
        lit = ui.PumpUntil([&] { return d.IsEnded(); }, 5s);
        if (!lit)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'l', CRefWnd::ID_LIGHTING_CALC)) << "Lighting > calculation by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return lit; }, 20s)) << "the wizard closed on Cancel";

    // 6. File > Options: the sheet looked at and cancelled.
    bool optioned = false;
    host.OnNextModal([&](CDialog& d) {
        ui.Pump(1500ms);
        ExpectLaidOut(CWxWindowPeer::WindowOf(&d), "options");
        EXPECT_FALSE(d.GetWindowText().empty()) << "the sheet has a title";
        Shot("14-options.png");
        ui.ClickCentre(Item(d, IDCANCEL));
        optioned = ui.PumpUntil([&] { return d.IsEnded(); }, 5s);
        if (!optioned)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_OPTIONS)) << "File > Options by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return optioned; }, 20s)) << "the Options sheet closed on Cancel";

    // 7. File > Project information: the project's name typed, OK.
    bool informed = false;
    host.OnNextModal([&](CDialog& d) {
        ui.Pump(1000ms);
        ExpectLaidOut(CWxWindowPeer::WindowOf(&d), "project information");
        ui.ClickCentre(Item(d, CProjectInfoDlg::IDC_NAME));
        ui.Key('a', wxMOD_CONTROL);
        ui.Type("Plant 7");
        Shot("15-project-information.png");
        ui.ClickCentre(Item(d, IDOK));
        informed = ui.PumpUntil([&] { return d.IsEnded(); }, 5s);
        if (!informed)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_PROJECT_INFO)) << "File > Project information by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return informed; }, 20s)) << "the project information took the name and OK";

    // 8. File > Save As: the path typed into GTK's file dialog.
    const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/qlm-ref-flow-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern));
    }();
    const std::filesystem::path saved = folder / "plant.ref";
    WhenDialogActive([&](const std::string&) {
        input.Char('a', wxMOD_CONTROL);
        input.Text(saved.string().c_str());
        input.Char(WXK_RETURN);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_FILE_SAVE_AS)) << "File > Save As by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return std::filesystem::exists(saved) && !Reference()->IsModified(); }, 20s))
        << "the project is saved";
    Shot("16-saved.png");

    // 9. File > Close, then File > Open: GTK's chooser takes the path typed
    // into its location entry (Ctrl+L).
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_FILE_CLOSE)) << "File > Close by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return Reference() == nullptr; }, 10s)) << "the window closed";
    // The chooser completes the typed name as it comes: Enter is pressed
    // once the completion has settled, and again while the chooser stays.
    std::string chooser;
    wxTimer typing;
    wxTimer entering;
    typing.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        input.Text(saved.string().c_str());
        entering.Start(1000);
    });
    entering.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (qlm::test::ActiveTitle() == chooser)
            input.Char(WXK_RETURN);
        else
            entering.Stop();
    });
    WhenDialogActive([&](const std::string& title) {
        chooser = title;
        input.Char('l', wxMOD_CONTROL);
        typing.StartOnce(1000); // the location entry takes the focus
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', ID_FILE_OPEN)) << "File > Open by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return Reference() != nullptr; }, 20s)) << "the project opened again";
    ui.Pump(1000ms);
    CRefDlg& reopened = Reference()->Form();
    ASSERT_EQ(reopened.Model().LineCount(), 2);
    EXPECT_EQ(reopened.Model().Line(0).m_strLabel, L"Transport");
    EXPECT_EQ(reopened.Model().Line(1).m_strLabel, L"Lighting");
    Shot("17-opened.png");

    // 10. The whole project chosen in the tree (the export follows the
    // selection), File > Export > CSV > the lines, the path typed into the
    // file dialog.
    auto* reopenedTree = dynamic_cast<wxTreeCtrl*>(Control(CRefDlg::IDC_TREE));
    ASSERT_TRUE(ui.ClickTreeItem(*reopenedTree, reopened.Tree().GetItemText(reopened.FindNodeItem(CRefFormModel::kNodeRoot))));
    ASSERT_EQ(reopened.GetSelectedNode(), CRefFormModel::kNodeRoot);
    const std::filesystem::path exported = folder / "plant.csv";
    WhenDialogActive([&](const std::string&) {
        input.Char('a', wxMOD_CONTROL);
        input.Text(exported.string().c_str());
        input.Char(WXK_RETURN);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CRefWnd::ID_CSV_LINES)) << "File > Export > CSV by the keys";
    ASSERT_TRUE(ui.PumpUntil([&] { return std::filesystem::exists(exported) && std::filesystem::file_size(exported) > 0; }, 20s))
        << "the CSV file is written";
    // (UTF-16: the test reads the Latin letters of its names.)
    std::ifstream in(exported, std::ios::binary);
    std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::erase(csv, '\0');
    EXPECT_NE(csv.find("JSA"), std::string::npos);
    EXPECT_NE(csv.find("JBA"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Elbow"), std::string::npos) << "the JSA line's two elbows are exported";
    EXPECT_EQ(csv.find("? ? ?"), std::string::npos);
    Shot("18-exported.png");
    std::filesystem::remove_all(folder);
}

} // namespace

// A new user's linear pricing project through the windows only: the
// program started on the start-up choice, a line of each family made,
// priced and named, the project's results, the Options sheet and the
// project information, the project saved through File > Save and GTK's
// file dialog, closed, opened again through File > Open (the path typed
// into GTK's chooser) and exported to a workbook. Nothing reaches the
// program but the X server's mouse and keys; menus are opened by Alt and
// their letter, every dialog is ended by its own buttons. Each step leaves
// a picture of the screen under test-artifacts/pricing-flow/.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/core/FrameworkIds.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/CUiDriver.h"
#include "ui/support/ScreenPicture.h"
#include "ui/support/WindowManagerState.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;
using qlm::test::CUiDriver;

std::filesystem::path Artifacts()
{
    const std::filesystem::path dir = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing-flow";
    std::filesystem::create_directories(dir);
    return dir;
}

// Where a window's controls stand against each other and the screen: each
// shown control whole on the screen and inside its window, and no two
// of them partly on each other (a control may hold others whole, as a
// group box or a tab strip its page); a label covers its text.
std::vector<std::string> LayoutFaults(wxWindow* window)
{
    std::vector<std::string> faults;
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    const wxRect inside(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    std::vector<wxWindow*> shown;
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);
    const auto name = [](wxWindow* control) {
        const std::string label = control->GetLabel().ToStdString();
        return wxString(control->GetClassInfo()->GetClassName()).ToStdString() + " \"" + label + "\" #" +
               std::to_string(control->GetId());
    };
    // A label covers its text, not the whole place its form gives it.
    const auto covered = [](wxWindow* control) {
        wxRect rect = control->GetScreenRect();
        if (dynamic_cast<wxStaticText*>(control)) {
            const wxSize text = control->GetBestSize();
            rect.width = std::min(rect.width, text.x);
            rect.height = std::min(rect.height, text.y);
        }
        return rect;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const wxRect rect = covered(shown[i]);
        // (A form larger than its frame scrolls: its controls may lie
        // beyond the screen until it is scrolled to them.)
        if (window->IsTopLevel() && !screen.Contains(rect))
            faults.push_back(name(shown[i]) + " leaves the screen");
        else if (!inside.Contains(rect))
            faults.push_back(name(shown[i]) + " is cut by its window's edge");
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect other = covered(shown[j]);
            // (Neighbours may share their border pixel.)
            const wxRect common = rect.Intersect(other);
            if (common.width > 1 && common.height > 1 && !rect.Contains(other) && !other.Contains(rect))
                faults.push_back(name(shown[i]) + " lies on " + name(shown[j]));
        }
    }
    return faults;
}

class LinearFlowWindowTest : public ::testing::Test {
protected:
    LinearFlowWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
        qlm::CProfileFile settings(home.SettingsFile());
        settings.WriteString(L"Linear", L"Hlp", L"1");
        settings.WriteString(L"Linear", L"Hlp2", L"1");
        waiting.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const std::string active = qlm::test::ActiveTitle();
            if (!pending || active.empty() || active == notThese.first || active == notThese.second)
                return;
            waiting.Stop();
            notThese.second = active;
            auto work = std::move(pending);
            pending = nullptr;
            ui.Pump(800ms);
            work();
        });
    }
    ~LinearFlowWindowTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        ui.Pump(50ms);
    }

    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CMainFrame& Main() { return *app.GetMainFrame(); }
    CLinearWnd* Linear() { return dynamic_cast<CLinearWnd*>(Main().m_pLinearWnd); }
    wxWindow* Control(int id) { return CWxWindowPeer::WindowOf(Linear()->Form().GetDlgItem(id)); }
    static wxWindow* Control(CWnd& dialog, int id) { return CWxWindowPeer::WindowOf(dialog.GetDlgItem(id)); }

    void Shot(const std::string& name)
    {
        ui.Pump(400ms);
        qlm::test::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()))
            .SaveFile((Artifacts() / name).string(), wxBITMAP_TYPE_PNG);
    }
    // A modal dialog of the program, looked at once the window manager has
    // made it the active window: its picture, and its layout checked.
    void LookAt(CDialog& dialog, const std::string& picture)
    {
        const std::string caption = qlm::ToUtf8(dialog.GetWindowText());
        EXPECT_FALSE(caption.empty()) << picture << ": a dialog with no title";
        ui.PumpUntil([&] { return qlm::test::ActiveTitle() == caption; }, 10s);
        ui.Pump(600ms);
        Shot(picture);
        for (const std::string& fault : LayoutFaults(CWxWindowPeer::WindowOf(&dialog)))
            ADD_FAILURE() << picture << ": " << fault;
    }
    // Work done on a toolkit dialog (a GTK file chooser) once the window
    // manager has made a window active other than the main frame and the
    // dialog handled before; the dialog runs its own loop meanwhile.
    void WhenDialogActive(std::function<void()> work)
    {
        notThese.first = qlm::test::ActiveTitle();
        pending = std::move(work);
        waiting.Start(200);
    }
    // A path typed into GTK's file chooser: Ctrl+L opens its location
    // field (an open dialog has none at first) and the field takes the
    // focus a moment later, the name field of a save dialog is emptied;
    // then the path and Enter. A chooser still up after that is cancelled
    // by Escape, as a person gives up, and the test reports it.
    void TypePath(const std::filesystem::path& path, bool open, const std::string& picture)
    {
        const std::string chooser = qlm::test::ActiveTitle();
        Shot(picture);
        ui.Key(open ? 'l' : 'a', wxMOD_CONTROL);
        ui.Pump(1500ms);
        ui.TypeText(path.string());
        ui.Pump(500ms);
        ui.Key(WXK_RETURN);
        if (!ui.PumpUntil([&] { return qlm::test::ActiveTitle() != chooser; }, 5s)) {
            ADD_FAILURE() << "the chooser took no path: " << picture;
            Shot("stuck-" + picture);
            ui.Key(WXK_ESCAPE);
        }
    }

    // A line of a family made through the line page: the family clicked in
    // the tree and "New line", the rating typed, "Next", the lengths typed,
    // "Next", and "Save the line" with the name typed into its dialog.
    void AddLine(const std::wstring& family, const std::string& rating, const std::string& name, const std::string& picture)
    {
        SCOPED_TRACE(name);
        CLinearDlg& form = Linear()->Form();
        auto* tree = dynamic_cast<wxTreeCtrl*>(Control(CLinearDlg::IDC_TREE));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(ui.ClickTreeItem(*tree, family));
        ASSERT_TRUE(ui.ClickCentre(Control(CLinearDlg::IDC_NODE_BUTTON))) << "New line shows";
        ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
        ExpectTitleShown("the header");
        ASSERT_TRUE(ui.TabTo(Control(CLinearDlg::IDC_RATING)));
        ui.Key('a', wxMOD_CONTROL);
        ui.Type(rating);
        ASSERT_TRUE(ui.PumpUntil([&] { return Control(CLinearDlg::IDC_NEXT)->IsEnabled(); }, 5s));
        ASSERT_TRUE(ui.TabTo(Control(CLinearDlg::IDC_NEXT)));
        ui.Key(WXK_SPACE);
        ASSERT_TRUE(ui.PumpUntil([&] { return Control(CLinearDlg::IDC_NEXT2)->IsShown(); }, 5s));
        ExpectTitleShown("the characteristics");
        // The total length, or the length without tap-offs where the range
        // has no total; a rising main also has its floors.
        const std::vector<std::pair<int, std::string>> fields{{1163, "100"}, {1180, "100"}, {1167, "8"}, {1187, "3"}};
        bool length = false;
        for (const auto& [id, text] : fields) {
            if (!Control(id)->IsShown() || !Control(id)->IsEnabled() || (length && (id == 1163 || id == 1180)))
                continue;
            length = length || id == 1163 || id == 1180;
            ASSERT_TRUE(ui.TabTo(Control(id))) << id;
            ui.Key('a', wxMOD_CONTROL);
            ui.Type(text);
        }
        ASSERT_TRUE(length);
        Shot(picture.substr(0, picture.size() - 4) + "-characteristics.png");
        ASSERT_TRUE(ui.TabTo(Control(CLinearDlg::IDC_NEXT2)));
        ui.Key(WXK_SPACE);
        ASSERT_TRUE(ui.PumpUntil([&] { return Control(CLinearDlg::IDC_CLOSE_RESULTS)->IsShown(); }, 5s));
        ExpectTitleShown("the results");
        EXPECT_GT(form.Model().Line(form.Model().LineCount()).Total(2), 0) << "priced through the sample catalogue";
        Shot(picture);

        bool named = false;
        host.OnNextModal([&](CDialog& entry) {
            LookAt(entry, "line-name.png");
            ui.ClickCentre(Control(entry, CTextEntryDlg::IDC_TEXT));
            ui.Key('a', wxMOD_CONTROL);
            ui.TypeText(name);
            ui.ClickCentre(Control(entry, IDOK));
            named = ui.PumpUntil([&] { return entry.IsEnded(); }, 5s);
        });
        const int before = form.Model().LineCount();
        ASSERT_TRUE(ui.ClickCentre(Control(CLinearDlg::IDC_CLOSE_RESULTS))) << "Save the line shows";
        ASSERT_TRUE(ui.PumpUntil([&] { return named; }, 10s)) << "the name dialog took the name and the click";
        ASSERT_EQ(form.Model().LineCount(), before + 1);
        EXPECT_EQ(form.Model().Line(before).m_strLabel, qlm::FromUtf8(name));
    }
    // The line's title banner in full view on the screen, and the form's
    // controls each whole on it, none partly on another.
    void ExpectTitleShown(const std::string& step)
    {
        ui.Pump(600ms); // (the results place their buttons as they are painted)
        for (const std::string& fault : LayoutFaults(CWxWindowPeer::WindowOf(&Linear()->Form())))
            ADD_FAILURE() << step << ": " << fault;
        ui.Pump(200ms);
        wxWindow* title = Control(CLinearDlg::IDC_TITLE);
        EXPECT_TRUE(title->IsShown()) << step;
        EXPECT_EQ(CUiDriver::VisibleArea(title), title->GetScreenRect()) << "the line's title shows on " << step;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    CUiDriver ui{host};
    wxTimer waiting;
    std::function<void()> pending;
    // The main window's title and the last dialog's, not waited for.
    std::pair<std::string, std::string> notThese;
};

TEST_F(LinearFlowWindowTest, ALinearProjectIsPricedSavedOpenedAgainAndExportedByMouseAndKeys)
{
    bool chosen = false;
    host.OnNextModal([&](CDialog& choice) {
        LookAt(choice, "19-start-choice.png");
        chosen = ui.ChooseAtStart(choice, CNewDocKindDlg::IDC_LINEAR, 1000ms);
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(chosen) << "the click on linear pricing reached the choice";
    ASSERT_TRUE(ui.PumpUntil([&] { return Linear() && Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; }, 30s));
    Frame()->Maximize();
    ui.PumpUntil([&] { return Frame()->IsMaximized(); }, 5s);
    ui.Pump(800ms);
    // The frame's part right of the form has the form's grey.
    wxWindow* panel = CWxWindowPeer::WindowOf(&Linear()->Form());
    const wxRect view = CUiDriver::VisibleArea(panel->GetParent());
    const wxPoint beside(panel->GetScreenRect().GetRight() + 20, view.y + view.height / 2);
    ASSERT_LT(beside.x, view.GetRight() - 20) << "the frame is wider than the form";
    const wxImage spot = qlm::test::GrabScreen(wxRect(beside, wxSize(1, 1))).ConvertToImage();
    EXPECT_EQ(wxColour(spot.GetRed(0, 0), spot.GetGreen(0, 0), spot.GetBlue(0, 0)), wxColour(229, 229, 229))
        << "beside the form";
    Shot("20-linear-window.png");

    // 1. A line of each family.
    ASSERT_NO_FATAL_FAILURE(AddLine(L"Transport", "1600", "Feeder", "21-transport.png"));
    ASSERT_NO_FATAL_FAILURE(AddLine(L"Rising mains", "1000", "Riser", "22-rising-main.png"));
    ASSERT_NO_FATAL_FAILURE(AddLine(L"Distribution", "630", "Workshop", "23-distribution.png"));
    ASSERT_NO_FATAL_FAILURE(AddLine(L"Lighting", "25", "Offices", "24-lighting.png"));
    CLinearDlg& form = Linear()->Form();
    ASSERT_EQ(form.Model().LineCount(), 4);

    // 2. The project's results: the root clicked, then the Results tab.
    auto* tree = dynamic_cast<wxTreeCtrl*>(Control(CLinearDlg::IDC_TREE));
    auto* tabs = dynamic_cast<wxNotebook*>(Control(CLinearDlg::IDC_TABS));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(ui.ClickTreeItem(*tree, L"Project"));
    ASSERT_TRUE(ui.ClickTab(*tabs, 2));
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CLinearFormModel::kPanelResults; }, 5s));
    ExpectTitleShown("the project's results");
    // The results open on the project's first line, under its own title.
    EXPECT_EQ(form.Model().m_nCurLine, 0);
    EXPECT_EQ(form.GetDlgItemText(CLinearDlg::IDC_TITLE), L"     Transport - Feeder");
    Shot("25-project-results.png");
    ASSERT_TRUE(ui.ClickCentre(Control(CLinearDlg::IDC_CLOSE_RESULTS))) << "the results close";
    ASSERT_TRUE(ui.PumpUntil([&] { return form.Model().PanelState() == CLinearFormModel::kPanelNone; }, 5s));

    // 3. File > Options: the sheet looked at and closed with OK.
    bool options = false;
    host.OnNextModal([&](CDialog& sheet) {
        LookAt(sheet, "26-options.png");
        ui.ClickCentre(Control(sheet, IDOK));
        options = ui.PumpUntil([&] { return sheet.IsEnded(); }, 5s);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_OPTIONS)) << "File > Options by the keyboard";
    ASSERT_TRUE(ui.PumpUntil([&] { return options; }, 20s)) << "the Options sheet closed by its OK button";

    // 4. File > Project information: the project's name typed, OK clicked.
    bool informed = false;
    host.OnNextModal([&](CDialog& info) {
        LookAt(info, "27-project-information.png");
        ui.ClickCentre(Control(info, CProjectInfoDlg::IDC_NAME));
        ui.Key('a', wxMOD_CONTROL);
        ui.TypeText("Quay hall");
        ui.ClickCentre(Control(info, IDOK));
        informed = ui.PumpUntil([&] { return info.IsEnded(); }, 5s);
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_PROJECT_INFO)) << "File > Project information";
    ASSERT_TRUE(ui.PumpUntil([&] { return informed; }, 20s)) << "the project information closed by OK";
    const std::wstring* name = Linear()->Props().GetProp(L"Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, L"Quay hall");
    EXPECT_TRUE(Linear()->IsModified());

    // 5. File > Save: a new project asks for its name in GTK's dialog.
    const std::filesystem::path saved = Artifacts() / "quay.lin";
    std::filesystem::remove(saved);
    WhenDialogActive([&] { TypePath(saved, false, "28-save-dialog.png"); });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_FILE_SAVE)) << "File > Save by the keyboard";
    ASSERT_TRUE(ui.PumpUntil([&] { return std::filesystem::exists(saved) && !Linear()->IsModified(); }, 20s))
        << "the project saved under the typed name";
    ui.Pump(500ms);
    EXPECT_NE(Frame()->GetTitle().ToStdString().find("quay.lin"), std::string::npos) << Frame()->GetTitle();
    Shot("28-saved.png");

    // 6. File > Close, then File > Open with the path typed.
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CPricingFrame::ID_FILE_CLOSE)) << "File > Close by the keyboard";
    ASSERT_TRUE(ui.PumpUntil([&] { return Linear() == nullptr; }, 10s)) << "the saved project closes without a question";
    WhenDialogActive([&] { TypePath(saved, true, "29-open-dialog.png"); });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', ID_FILE_OPEN)) << "File > Open by the keyboard";
    ASSERT_TRUE(ui.PumpUntil([&] { return Linear() != nullptr && Linear()->Form().Model().LineCount() == 4; }, 20s))
        << "the project opens again with its four lines";
    ui.Pump(800ms);
    CLinearDlg& again = Linear()->Form();
    EXPECT_EQ(again.Model().Line(1).m_strLabel, L"Riser");
    name = Linear()->Props().GetProp(L"Name");
    EXPECT_TRUE(name && *name == L"Quay hall");
    Shot("29-opened.png");

    // 7. File > Save as a workbook > full: the model workbook typed into the
    // template's chooser, the workbook's name into the save dialog.
    tree = dynamic_cast<wxTreeCtrl*>(Control(CLinearDlg::IDC_TREE));
    ASSERT_TRUE(ui.ClickTreeItem(*tree, L"Project"));
    const std::filesystem::path workbook = Artifacts() / "quay.xlsx";
    std::filesystem::remove(workbook);
    const std::filesystem::path model = std::filesystem::path(qlm::test::ShareDir()) / "MODELS" / "QLM_model.xlsx";
    ASSERT_TRUE(std::filesystem::exists(model));
    WhenDialogActive([&] {
        TypePath(model, true, "30-template-dialog.png");
        WhenDialogActive([&] { TypePath(workbook, false, "30-workbook-dialog.png"); });
    });
    ASSERT_TRUE(ui.MenuByKeys(*Frame(), 'f', CLinearWnd::ID_EXPORT_SAVE)) << "the export by the keyboard";
    EXPECT_TRUE(ui.PumpUntil([&] { return std::filesystem::exists(workbook); }, 60s)) << "the helper wrote the workbook";
    Shot("31-exported.png");
}

} // namespace

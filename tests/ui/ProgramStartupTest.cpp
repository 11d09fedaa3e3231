// The program itself on the toolkit: its application object starts on the
// wx host against a data folder seeded as an installer would, shows the
// splash and then the frame in its idle mode with every text of the English
// language file in its menus and tool tips, and keeps its placement and
// bars' layout when it closes. A second copy of the program, started as its
// own process, hands over to the first and ends. The help opens in the
// toolkit's help window.
//
// A design window made by the start-up's choice keeps its history in the
// Undo and Redo buttons, is saved, closes and comes back from the
// recent-file list.
//
// Pictures of the idle frame and of the design mode are left in the build
// folder: test-artifacts/idle-frame.png and design-frame.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"
#include "view/CChildFrame.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using qlm::test::CDataHome;

// The message numbers the English language file defines.
std::set<int> EnglishTextNumbers()
{
    std::ifstream in(qlm::test::TestSourceDir() + "/../data/QLM_044.TXT");
    std::set<int> numbers;
    std::string line;
    const std::regex entry(R"(^(\d+)=.*)");
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_match(line, match, entry))
            numbers.insert(std::stoi(match[1]));
    return numbers;
}

// The numbers of the placeholders left in a text.
std::vector<int> Placeholders(const std::wstring& text)
{
    std::vector<int> numbers;
    const std::wregex placeholder(LR"(MSG_(\d+))");
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), placeholder); it != std::wsregex_iterator(); ++it)
        numbers.push_back(std::stoi((*it)[1].str()));
    return numbers;
}

void AddImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
}

// Lets the toolkit run until done() holds or the time is up.
bool PumpUntil(CWxHost& host, const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    wxTimer ticks;
    ticks.Start(20);
    const auto end = std::chrono::steady_clock::now() + limit;
    host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
    return done();
}

// Starts the program as a second copy with a file to open, keeps the
// toolkit running meanwhile, and gives its exit code; nothing when it did
// not end in time.
std::optional<int> RunSecondCopy(CWxHost& host, const std::wstring& file)
{
    const std::string program = qlm::ToUtf8(CDataHome::ProgramPath());
    const std::string argument = qlm::ToUtf8(file);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    int status = 0;
    bool reaped = false;
    // A whole start of the program: generous on a loaded machine.
    PumpUntil(host, [&] { return reaped || (reaped = waitpid(child, &status, WNOHANG) == child); },
              std::chrono::seconds(60));
    if (!reaped) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Answers the save dialog with a name in the folder it opened in and
// remembers what it was asked; every other dialog is the toolkit's.
class CSaveDialogAnswer : public CDialogServices {
public:
    CSaveDialogAnswer(CDialogServices& toolkit, std::wstring name) : m_toolkit(toolkit), m_strName(std::move(name)) {}

    int MessageBox(const CMessageBoxRequest& request) override { return m_toolkit.MessageBox(request); }
    std::optional<CFileDialogAnswer> GetFileName(const CFileDialogRequest& request) override
    {
        m_requests.push_back(request);
        if (request.open)
            return std::nullopt;
        return CFileDialogAnswer{qlm::EnsureTrailingSlash(request.initialDir) + m_strName, 1};
    }
    std::optional<COLORREF> ChooseColor(const CColorDialogRequest& request) override
    {
        return m_toolkit.ChooseColor(request);
    }
    std::optional<CFontDialogAnswer> ChooseFont(const CFontDialogRequest& request) override
    {
        return m_toolkit.ChooseFont(request);
    }
    std::optional<std::wstring> BrowseForFolder(const CFolderDialogRequest& request) override
    {
        return m_toolkit.BrowseForFolder(request);
    }

    std::vector<CFileDialogRequest> m_requests;

private:
    CDialogServices& m_toolkit;
    std::wstring m_strName;
};

class ProgramStartupTest : public ::testing::Test {
protected:
    ProgramStartupTest()
    {
        AddImageHandlers();
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~ProgramStartupTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }

    // Answers the start-up's choice of new work with a design.
    void ChooseDesignAtStart()
    {
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        return ::PumpUntil(host, done, limit);
    }
    void Pump(std::chrono::milliseconds time)
    {
        PumpUntil([] { return false; }, time);
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    std::wstring Setting(const std::wstring& section, const std::wstring& key) const
    {
        return qlm::CProfileFile(home.SettingsFile()).GetString(section, key, L"<none>");
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    const wxRect area = window->GetScreenRect();
    wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

void CollectMenuTexts(const wxMenu& menu, std::vector<std::wstring>& texts)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        texts.push_back(item->GetItemLabel().ToStdWstring());
        if (item->GetSubMenu())
            CollectMenuTexts(*item->GetSubMenu(), texts);
    }
}

TEST_F(ProgramStartupTest, TheIdleFrameShowsTheLanguagesTextsAndKeepsItsLayout)
{
    // The splash is up when the start-up's choice comes (checked there: on
    // a loaded machine the rest of the start-up can outlast its two seconds).
    bool splashAtChoice = false;
    host.OnNextModal([&](CDialog& d) {
        splashAtChoice = app.m_splash.HasWindow();
        d.EndDialog(CNewDocKindDlg::kDesign);
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(splashAtChoice);
    EXPECT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); }, std::chrono::seconds(5)))
        << "the splash goes after two seconds";
    Pump(std::chrono::milliseconds(300));
    // The new design of the start-up's choice closes: the idle frame.
    EXPECT_EQ(app.GetMainFrame()->GetMode(), CMainFrame::kModeDesign);
    app.GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(app.GetMainFrame()->GetMode(), CMainFrame::kModeIdle);
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(Frame()->GetTitle(), "Quillmar");

    // Menus and tool tips: no placeholder of a text the English file has.
    const std::set<int> defined = EnglishTextNumbers();
    ASSERT_GT(defined.size(), 100u);
    std::vector<std::wstring> texts;
    // The menu bar comes once the frame is laid out at its size.
    ASSERT_TRUE(PumpUntil([this] { return Frame()->GetMenuBar() != nullptr; }, std::chrono::seconds(10)));
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        texts.push_back(bar->GetMenuLabel(i).ToStdWstring());
        CollectMenuTexts(*bar->GetMenu(i), texts);
    }
    EXPECT_EQ(texts.front(), L"&File");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Quillmar on the &Web"), texts.end());
    int tips = 0;
    for (CToolBar* toolBar : {&app.GetMainFrame()->m_wndToolBar, &app.GetMainFrame()->m_wndEditBar,
                              &app.GetMainFrame()->m_wndZoomBar, &app.GetMainFrame()->m_wndLabelBar,
                              &app.GetMainFrame()->m_wndViewBar}) {
        auto* tools = dynamic_cast<wxAuiToolBar*>(CWxWindowPeer::WindowOf(toolBar));
        ASSERT_NE(tools, nullptr);
        for (std::size_t i = 0; i < tools->GetToolCount(); ++i) {
            const wxAuiToolBarItem* tool = tools->FindToolByIndex(static_cast<int>(i));
            if (tool->GetKind() == wxITEM_SEPARATOR)
                continue;
            texts.push_back(tool->GetShortHelp().ToStdWstring());
            EXPECT_FALSE(tool->GetShortHelp().empty()) << toolBar->GetDlgCtrlID() << " tool " << i;
            ++tips;
        }
        texts.push_back(toolBar->GetWindowText());
    }
    EXPECT_EQ(tips, 9 + 15 + 6 + 11 + 12 - 4) << "lighting, Undo and Redo hidden";
    for (const std::wstring& text : texts)
        for (int number : Placeholders(text))
            EXPECT_EQ(defined.count(number), 0u) << qlm::ToUtf8(text);
    auto* mainTools = dynamic_cast<wxAuiToolBar*>(CWxWindowPeer::WindowOf(&app.GetMainFrame()->m_wndToolBar));
    EXPECT_EQ(mainTools->FindTool(CMainFrame::ID_HELP_SOS), nullptr);
    app.OnIdle(0); // the buttons' states, as the program's idle time sets them
    Pump(std::chrono::milliseconds(100));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "idle-frame.png");

    // Closing writes the placement and the bars' layout.
    Frame()->Close();
    EXPECT_TRUE(PumpUntil([this] { return app.m_pMainWnd == nullptr; }, std::chrono::seconds(5)));
    EXPECT_EQ(Setting(L"Application Layout", L"ShowCmd"), L"1");
    const wxSize screen = wxGetDisplaySize();
    const int width = screen.x * 4 / 5;
    const int height = screen.y * 4 / 5;
    const int left = (screen.x - width) / 2;
    const int top = (screen.y - height) / 2;
    EXPECT_EQ(Setting(L"Application Layout", L"NormalPos"),
              qlm::FromUtf8("Left " + std::to_string(left) + ", Top " + std::to_string(top) + ", Right " +
                            std::to_string(left + width) + ", Bottom " + std::to_string(top + height)))
        << "four fifths of the screen, centred, at the first start";
    EXPECT_EQ(Setting(L"ToolBar-Summary", L"Bars"), L"6");
    EXPECT_NE(Setting(L"ToolBar-Summary", L"Layout"), L"<none>");
    EXPECT_EQ(Setting(L"ToolBar-Bar1", L"Visible"), L"1") << "the edit bar, as it was before the idle mode";
}

TEST_F(ProgramStartupTest, ASecondProgramHandsOverToTheRunningOneAndEnds)
{
    ChooseDesignAtStart();
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(std::filesystem::exists(home.Dir().Path() / "QLM77" / "QLM77Class.sock"));
    const std::optional<int> status = RunSecondCopy(host, home.DocumentsDir() + L"offer.lin");
    ASSERT_TRUE(status) << "the second copy did not end";
    EXPECT_EQ(*status, 0);
    // It opened nothing here: the start-up's new design is all there is.
    EXPECT_EQ(app.GetMainFrame()->GetMode(), CMainFrame::kModeDesign);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
}

TEST_F(ProgramStartupTest, TheDesignWindowFollowsItsHistorySavesAndComesBackFromTheRecentList)
{
    ChooseDesignAtStart();
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); }, std::chrono::seconds(5)));
    CMainFrame& main = *app.GetMainFrame();
    ASSERT_EQ(main.GetMode(), CMainFrame::kModeDesign) << "the start-up's choice made a design";
    auto* child = dynamic_cast<CChildFrame*>(main.MDIGetActive());
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CPavinDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    // The design menu, with every text of the English language file.
    // The menu bar comes once the frame is laid out at its size.
    ASSERT_TRUE(PumpUntil([this] { return Frame()->GetMenuBar() != nullptr; }, std::chrono::seconds(10)));
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    EXPECT_EQ(bar->GetMenuLabel(4), "&Catalogue");
    const std::set<int> defined = EnglishTextNumbers();
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        texts.push_back(bar->GetMenuLabel(i).ToStdWstring());
        CollectMenuTexts(*bar->GetMenu(i), texts);
    }
    for (const std::wstring& text : texts)
        for (int number : Placeholders(text))
            EXPECT_EQ(defined.count(number), 0u) << qlm::ToUtf8(text);

    // Undo and Redo follow the history.
    auto* tools = dynamic_cast<wxAuiToolBar*>(CWxWindowPeer::WindowOf(&main.m_wndToolBar));
    ASSERT_NE(tools, nullptr);
    const int undo = host.CommandIds().ToWx(ID_EDIT_UNDO);
    const int redo = host.CommandIds().ToWx(ID_EDIT_REDO);
    auto buttons = [&] {
        app.OnIdle(0);
        Pump(std::chrono::milliseconds(50));
        return std::make_pair(tools->GetToolEnabled(undo), tools->GetToolEnabled(redo));
    };
    EXPECT_EQ(buttons(), std::make_pair(false, false));
    ASSERT_EQ(doc->GetUndoManager().Snapshot(UndoCode('R', 'N'), true, false), 1);
    doc->NewRun();
    ASSERT_EQ(doc->GetUndoManager().Commit(0), 1);
    EXPECT_EQ(buttons(), std::make_pair(true, false));
    main.SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(buttons(), std::make_pair(false, true));
    main.SendMessage(WM_COMMAND, ID_EDIT_REDO);
    EXPECT_EQ(buttons(), std::make_pair(true, false));
    SaveScreenshot(Frame(), std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "design-frame.png");

    // File Save asks for a name: the save dialog opens in the projects
    // folder and is answered with a name there.
    CSaveDialogAnswer answer(host.Dialogs(), L"site.run");
    host.SetDialogs(&answer);
    main.SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Pump(std::chrono::milliseconds(50));
    host.SetDialogs(nullptr);
    ASSERT_EQ(answer.m_requests.size(), 1u);
    EXPECT_FALSE(answer.m_requests[0].open);
    EXPECT_EQ(qlm::EnsureTrailingSlash(answer.m_requests[0].initialDir),
              qlm::EnsureTrailingSlash(app.m_strMyDocuments));
    const std::wstring path = qlm::EnsureTrailingSlash(app.m_strMyDocuments) + L"site.run";
    ASSERT_TRUE(std::filesystem::exists(qlm::ToUtf8(path)));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_GE(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], path);

    // Closed, the frame is idle; the recent-file entry brings it back.
    main.SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 0);
    main.SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
    auto* reopened = dynamic_cast<CPavinDoc*>(main.MDIGetActive()->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetPathName(), path);
    EXPECT_EQ(reopened->GetRunCount(), 2) << "the new run came along";
    EXPECT_EQ(*reopened->GetDocProp(L"Name"), L"New project");
    EXPECT_EQ(buttons(), std::make_pair(false, false)) << "a document read has no history";
}

TEST(ProgramInstances, TheProgramStartedAgainAsksTheRunningCopyToComeToTheFront)
{
    CDataHome home;
    CWxHost host;
    int raised = 0;
    CWxSingleInstance running;
    ASSERT_EQ(running.Claim(CQuillmarApp::kInstanceName, home.DataDir(), [&raised] { ++raised; }),
              CHost::InstanceClaim::first);
    const std::optional<int> status = RunSecondCopy(host, L"");
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(PumpUntil(host, [&raised] { return raised > 0; }, std::chrono::seconds(5)));
    EXPECT_EQ(raised, 1);
}

TEST(ProgramHelp, PagesOpenInTheHelpWindow)
{
    CWxHost host;
    const std::wstring book = qlm::FromUtf8(qlm::test::BinaryDir() + "/bin/help/quillmar.hhp");
    EXPECT_FALSE(host.ShowHelp(L"/nowhere/quillmar.hhp::/INDEX_2.htm", nullptr));
    ASSERT_TRUE(host.ShowHelp(book + L"::/INDEX_2.htm", nullptr));
    wxHtmlHelpController* controller = host.Help().Controller();
    ASSERT_NE(controller, nullptr);
    wxHtmlHelpWindow* window = controller->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("INDEX_2.htm"));
    const wxString text = window->GetHtmlWindow()->ToText();
    EXPECT_TRUE(text.Contains("holds the busway runs of one project"));
    EXPECT_FALSE(std::regex_search(text.ToStdString(), std::regex("</?[A-Za-z]+[ >]"))) << "shown as HTML, not source";
    ASSERT_TRUE(host.ShowHelp(book + L"::/SOS.htm#SOS", nullptr));
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("SOS.htm"));
    ASSERT_TRUE(host.ShowHelp(book, nullptr));
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("index.htm"));
    if (wxHtmlHelpFrame* frame = controller->GetFrame())
        frame->Close(true);
}

} // namespace

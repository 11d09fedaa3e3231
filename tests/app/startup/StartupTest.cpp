// The whole start-up of the program on the headless host, against a data
// folder seeded from the sample catalogue: the running copy, the article
// table probe, the language, the catalogue lists, the main frame in its idle
// mode, the splash window, the keys that the application filters, and what
// closing leaves in the settings file.
//
// Starting the program patches the program's own resources, so these tests
// have a test program of their own.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CModelDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMView.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/WindowClass.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessStatusBar.h"
#include "platform/profile/CProfileFile.h"
#include "runs/CRun.h"
#include "support/DataHome.h"
#include "support/FileReplacements.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using qlm::test::CDataHome;

class StartupTest : public ::testing::Test {
protected:
    StartupTest()
    {
        app.SetProgramPath(CDataHome::ProgramPath());
        // The start-up's choice of new work: a design.
        host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    }
    ~StartupTest() override
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
    }

    void AddSettings(const std::string& lines) const
    {
        std::ofstream out(qlm::ToUtf8(home.SettingsFile()), std::ios::app);
        out << lines;
    }
    std::wstring Setting(const std::wstring& section, const std::wstring& key) const
    {
        return qlm::CProfileFile(home.SettingsFile()).GetString(section, key, L"<none>");
    }
    CMainFrame& Frame() const { return *app.GetMainFrame(); }
    CPavinDoc* ActiveDesign() const
    {
        CMDIChildWnd* child = Frame().MDIGetActive();
        return child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
    }
    std::wstring Prop(const CPavinDoc& doc, const wchar_t* name) const
    {
        const std::wstring* value = doc.GetDocProp(name);
        return value ? *value : L"<none>";
    }
    std::wstring ModelPath() const { return app.m_strAppDir + L"model.run"; }
    const std::vector<CMessageBoxRequest>& Boxes() { return host.Prompts().MessageBoxes(); }
    // A key as the host hands it to the program: the application's filter
    // first, then the window unless the filter took it.
    void PressKey(CWnd& wnd, UINT key)
    {
        MSG msg;
        msg.hwnd = &wnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        AfxDispatchInput(&msg);
    }

    CHeadlessHost host;
    CDataHome home;
    CQuillmarApp app;
};

TEST_F(StartupTest, WithoutTheArticleTableTheProgramEndsAfterTheEnginesReport)
{
    std::filesystem::remove(std::filesystem::path(qlm::ToUtf8(home.DataDir())) / "BD" / "ARTICLE.DBU");
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u) << "the engine's own report, nothing more";
    EXPECT_NE(Boxes()[0].text.find(L"ARTICLE.DBU"), std::wstring::npos) << Boxes()[0].text;
    EXPECT_NE(Boxes()[0].text.find(L"-60"), std::wstring::npos) << Boxes()[0].text;
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.m_splash.HasWindow());
    app.ExitInstance();
    EXPECT_EQ(Boxes().size(), 1u);
}

// Without the article table's index every look-up of a catalogue's name
// fails: the start says so once, and so does each later action.
TEST_F(StartupTest, WithoutTheArticleIndexEachActionSaysSoOnce)
{
    std::filesystem::remove(std::filesystem::path(qlm::ToUtf8(home.DataDir())) / "BD" / "ARTICLE.CDX");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u) << qlm::ToUtf8(Boxes().back().text);
    EXPECT_NE(Boxes()[0].text.find(L"ARTICLE.CDX"), std::wstring::npos) << qlm::ToUtf8(Boxes()[0].text);
    app.OnIdle(0);
    for (int n = 1; n <= 15; ++n)
        app.GetCatalogueName(n, n % 2 == 0);
    EXPECT_EQ(Boxes().size(), 2u);
    app.OnIdle(0);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(StartupTest, TheSampleCatalogueStartsInTheIdleMode)
{
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(Boxes().empty()) << qlm::ToUtf8(Boxes().empty() ? L"" : Boxes()[0].text);
    ASSERT_NE(app.GetMainFrame(), nullptr);
    // The new design of the start-up's choice closes; the idle frame is left.
    Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(Frame().GetMode(), CMainFrame::kModeIdle);
    EXPECT_TRUE(Frame().IsWindowVisible());

    // Folders: the defaults under the data folder, each with its separator.
    EXPECT_EQ(app.m_strDataDir, home.DataDir());
    EXPECT_EQ(app.m_strDbfDir, home.DataDir() + L"DBF/");
    EXPECT_EQ(app.m_strPartnumDir, home.DataDir() + L"BD/");
    EXPECT_EQ(app.m_strProfileName, home.SettingsFile());
    // The language: no file for 033, so 044, written back.
    EXPECT_EQ(app.m_strLanguageId, L"044");
    EXPECT_EQ(Setting(L"Language", L"ID"), L"044");
    EXPECT_EQ(app.m_strAppName, L"Quillmar");
    EXPECT_EQ(app.GetAppName(), L"Quillmar");
    EXPECT_EQ(app.m_strHelpFilePath, app.m_strAppDir + L"help/quillmar.hhp");
    // The projects folder is made in the documents folder.
    EXPECT_EQ(app.m_strProjectsDir, home.DocumentsDir() + L"Quillmar Projects");
    EXPECT_TRUE(std::filesystem::is_directory(qlm::ToUtf8(app.m_strProjectsDir)));
    // The lists and pictures of the sample catalogue; Copper=1 from the
    // installation keys lets the copper ranges in.
    EXPECT_FALSE(app.m_arrDimUnits.empty());
    EXPECT_TRUE(app.IsRangeInstalled(L"JTC"));
    EXPECT_FALSE(app.IsRangeInstalled(L"Jsa"));
    EXPECT_FALSE(app.m_arrDevices.empty());
    ASSERT_EQ(app.m_arrLanguages.size(), 1u);
    EXPECT_EQ(app.Images().size(), 45u);
    EXPECT_NE(app.FindImage(L"CAPJR_CR5"), nullptr);
    // The grids' window class is registered.
    EXPECT_NE(FindWindowClass(L"GridControl"), nullptr);
    // Settings the file does not hold take their defaults.
    EXPECT_EQ(app.m_strUserName, L"UnKnown");
    EXPECT_EQ(app.m_clrElement[CAppSettings::Straight2], RGB(0, 255, 255));
    EXPECT_EQ(app.GetElementColor(4), RGB(0, 204, 204));
    EXPECT_EQ(app.m_nBoxDebord, 50);
    EXPECT_EQ(app.m_bShowCalcErrors, 1);

    // The frame: patched menus, the idle bars, the status picture.
    CMenu* menu = Frame().GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuString(0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(menu->GetMenuString(ID_FILE_OPEN, MF_BYCOMMAND), L"&Open...\tCtrl+O");
    EXPECT_TRUE(Frame().m_wndToolBar.IsWindowVisible());
    for (UINT hidden : {33031u, 33032u, 57643u, 57644u})
        EXPECT_TRUE(Frame().m_wndToolBar.IsButtonHidden(hidden)) << hidden;
    for (CToolBar* bar : {&Frame().m_wndEditBar, &Frame().m_wndZoomBar, &Frame().m_wndLabelBar, &Frame().m_wndViewBar})
        EXPECT_FALSE(bar->GetPeer()->IsVisible()) << bar->GetDlgCtrlID();
    EXPECT_EQ(Frame().m_wndEditBar.GetWindowText(), L"Edit modes");
    // The closed design's prompt gives way to the idle prompt at the next idle pass.
    app.OnIdle(0);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Ready");
    const CStatusPane& picture = Frame().m_wndStatusBar.GetPane(1);
    EXPECT_EQ(picture.id, CMainFrame::ID_PANE_PICTURE);
    EXPECT_EQ(picture.iconId, CMainFrame::IDI_STATUS);
    EXPECT_EQ(picture.width, 245);
    EXPECT_EQ(Frame().m_wndStatusBar.GetMinHeight(), 24);
    // The design document's template, its file dialogs in the projects folder.
    EXPECT_EQ(app.GetDocManager()->GetTemplateCount(), 1);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 5);

    // Closing keeps the placement and the bars' layout.
    Frame().SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(Setting(L"Application Layout", L"NormalPos"), L"Left 128, Top 102, Right 1152, Bottom 921")
        << "four fifths of the screen, centred, at the first start";
    EXPECT_EQ(Setting(L"Application Layout", L"ShowCmd"), L"1");
    EXPECT_EQ(Setting(L"ToolBar-Summary", L"Bars"), L"6");
}

// Leaving the program writes the bars, the placement and the recent-file
// list into the settings file at once: one replacement of the file.
TEST_F(StartupTest, LeavingTheProgramWritesTheSettingsFileOnce)
{
    ASSERT_TRUE(app.InitInstance());
    Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    qlm::test::CFileReplacements renames(qlm::ToUtf8(home.DataDir()), "QLM.INI");
    ASSERT_TRUE(renames.Watching());
    Frame().SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    app.ExitInstance();
    EXPECT_EQ(renames.Count(), 1);
    EXPECT_NE(Setting(L"Application Layout", L"NormalPos"), L"<none>");
    EXPECT_EQ(Setting(L"ToolBar-Summary", L"Bars"), L"6");
    EXPECT_NE(Setting(L"ToolBar-Bar1", L"Visible"), L"<none>");
}

TEST_F(StartupTest, TheStartUpEndsWithANewDesignFromTheModel)
{
    ASSERT_TRUE(app.InitInstance());
    // The start-up's choice (answered with design) made one new design from
    // the model.
    ASSERT_EQ(host.Modals().size(), 1u) << "the choice of new work showed";
    EXPECT_EQ(host.Modals()[0].templateId, static_cast<UINT>(CNewDocKindDlg::IDD));
    EXPECT_EQ(Frame().GetMode(), CMainFrame::kModeDesign);
    ASSERT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
    CPavinDoc* doc = ActiveDesign();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Prop(*doc, L"Name"), L"New project");
    EXPECT_EQ(Prop(*doc, L"Comment"), L"Busway installation");
    EXPECT_EQ(doc->GetUnitSystemId(), 0);
    EXPECT_EQ(app.GetRecentFileList()->GetCount(), 0) << "the model stays out of the list";
    const CBillOfMaterials& bill = doc->GetRun(0)->GetBill();
    ASSERT_GE(bill.GetColumnCount(), 3);
    EXPECT_EQ(bill.GetColumn(1)->m_strTitle, L"Item");
    EXPECT_EQ(bill.GetColumn(2)->m_strTitle, L"Reference");

    // Its window: the design child frame, maximised, with the design menu
    // and the two views in their rows.
    auto* child = dynamic_cast<CChildFrame*>(Frame().MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->IsZoomed());
    CMenu* menu = child->GetSharedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Frame().GetMenu(), menu);
    EXPECT_EQ(menu->GetMenuString(0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(menu->GetMenuString(ID_FILE_CLOSE, MF_BYCOMMAND), L"&Close");
    const CMenu* catalogue = menu->GetSubMenu(4);
    ASSERT_NE(catalogue, nullptr);
    // The catalogue popup, filled from the sample price lists.
    ASSERT_GE(catalogue->GetMenuItemCount(), 7u);
    EXPECT_EQ(catalogue->GetMenuItemID(0), 32875u);
    EXPECT_EQ(catalogue->GetMenuItemID(1), 32878u);
    EXPECT_EQ(catalogue->GetMenuItemID(2), 0u);
    EXPECT_EQ(catalogue->GetMenuItemID(3), 32883u);
    EXPECT_NE(catalogue->GetMenuString(3, MF_BYPOSITION).find_first_not_of(L' '), std::wstring::npos);
    EXPECT_NE(catalogue->GetMenuString(3, MF_BYPOSITION), L"#1");
    EXPECT_EQ(app.m_nCurrentCat, 1) ;
    EXPECT_EQ(child->m_wndSplitter.GetRowCount(), 2);
    EXPECT_NE(dynamic_cast<CPavinView*>(doc->GetView(0)), nullptr);
    EXPECT_NE(dynamic_cast<CBOMView*>(doc->GetView(1)), nullptr);
    EXPECT_EQ(child->m_wndSplitter.GetPane(1, 0), doc->GetView(1));
    // The design mode's bars and buttons.
    EXPECT_FALSE(Frame().m_wndToolBar.IsButtonHidden(ID_EDIT_UNDO));
    EXPECT_TRUE(Frame().m_wndEditBar.GetPeer()->IsVisible());
}

TEST_F(StartupTest, TheModelLeavesTheRecentFileListAtTheStart)
{
    // The model beside the program, opened by the user at an earlier start.
    const std::wstring model = qlm::FolderPart(CDataHome::ProgramPath()) + L"model.run";
    const std::wstring other = home.DocumentsDir() + L"site.run";
    AddSettings("[Recent File List]\nFile1=" + qlm::ToUtf8(other) + "\nFile2=" + qlm::ToUtf8(model) + "\n");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(model, ModelPath());
    ASSERT_EQ(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], other);
}

TEST_F(StartupTest, FileNewInTheDesignModeAsksForTheModel)
{
    ASSERT_TRUE(app.InitInstance());
    CDocument* first = ActiveDesign();
    // The model opened as a document of its own stays open through File New.
    CDocument* model = app.OpenDocumentFile(ModelPath());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 2);
    std::wstring proposed;
    host.OnModal(CModelDlg::IDD, [&proposed](CDialog& dialog) {
        proposed = dialog.GetDlgItemText(CModelDlg::IDC_MODEL);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    });
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(proposed, ModelPath());
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 3);
    CPavinDoc* made = ActiveDesign();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_NE(made, model) << "the new document's window is active again";
    EXPECT_EQ(Prop(*made, L"Name"), L"New project");
    EXPECT_FALSE(made->IsModified());

    // Cancelling the model dialog still gives a new document, without the
    // model's settings.
    host.OnModal(CModelDlg::IDD, [](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL); });
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 4);
    CPavinDoc* empty = ActiveDesign();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty, made);
    EXPECT_NE(Prop(*empty, L"Name"), L"New project");
    EXPECT_FALSE(empty->IsModified());
}

TEST_F(StartupTest, TheIdlePromptGivesWayToThePromptOfTheDesignWindow)
{
    ASSERT_TRUE(app.InitInstance());
    auto* child = dynamic_cast<CChildFrame*>(Frame().MDIGetActive());
    ASSERT_NE(child, nullptr);
    // The new design's run waits for its start.
    EXPECT_EQ(child->m_nPromptId, 31479u);
    child->SetPrompt(ID_EDIT_UNDO);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Undo the last change");
    Frame().SetMessageText(L"Working");
    Frame().SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Undo the last change");
    child->SetPrompt(0);
    Frame().SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Ready");
}

TEST_F(StartupTest, UndoAndRedoTipsNameTheActionOfTheActiveDesign)
{
    ASSERT_TRUE(app.InitInstance());
    CPavinDoc* doc = ActiveDesign();
    ASSERT_NE(doc, nullptr);
    auto tipOf = [this](UINT id, UINT flags = 0) {
        TOOLTIPTEXT tip;
        tip.hdr.idFrom = id;
        tip.hdr.code = TTN_NEEDTEXTW;
        tip.uFlags = flags;
        Frame().SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&tip));
        return tip.text;
    };
    EXPECT_EQ(tipOf(ID_EDIT_UNDO), L"Undo");
    // A new run, as its tool makes one: a step of its own.
    ASSERT_EQ(doc->GetUndoManager().Snapshot(UndoCode('R', 'N'), true, false), 1);
    doc->NewRun();
    ASSERT_EQ(doc->GetUndoManager().Commit(0), 1);
    EXPECT_EQ(tipOf(ID_EDIT_UNDO), L"Undo : New run");
    EXPECT_EQ(tipOf(ID_EDIT_REDO), L"Redo");
    EXPECT_EQ(tipOf(ID_EDIT_UNDO, TTF_IDISHWND), L"") << "a tool known by its window";
    doc->GetUndoManager().Undo();
    EXPECT_EQ(tipOf(ID_EDIT_REDO), L"Redo : New run");
    EXPECT_EQ(tipOf(ID_FILE_NEW), L"New");
    // Without a design window, the command's own tip.
    doc->SetModifiedFlag(false);
    Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    ASSERT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(tipOf(ID_EDIT_REDO), L"Redo");
}

TEST_F(StartupTest, TheSplashGoesAfterTwoSecondsOrAtTheFirstKey)
{
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.m_splash.HasWindow());
    EXPECT_TRUE(host.HasTimer(Frame(), CQuillmarApp::kSplashTimer));
    host.AdvanceTime(1999);
    EXPECT_TRUE(app.m_splash.HasWindow());
    host.AdvanceTime(1);
    EXPECT_FALSE(app.m_splash.HasWindow());
    EXPECT_FALSE(host.HasTimer(Frame(), CQuillmarApp::kSplashTimer));

    CQuillmarApp::Get()->m_splash.Create(CSplashDlg::IDD, nullptr);
    ASSERT_TRUE(app.m_splash.HasWindow());
    // The key removes the splash and goes on to its window without being
    // taken: F1 reaches the help only when no splash is shown.
    PressKey(Frame(), VK_F1);
    EXPECT_FALSE(app.m_splash.HasWindow());
    host.PumpMessages();
    EXPECT_TRUE(host.HelpTopics().empty());
    PressKey(Frame(), VK_F1);
    host.PumpMessages();
    ASSERT_EQ(host.HelpTopics().size(), 1u);
    EXPECT_EQ(host.HelpTopics()[0], app.m_strAppDir + L"help/quillmar.hhp::/INDEX_2.htm") << "the new design's page";
}

TEST_F(StartupTest, TheFramesAcceleratorsReachTheApplicationsCommands)
{
    ASSERT_TRUE(app.InitInstance());
    host.Prompts().CancelFileDialog();
    host.SetKeyDown(VK_CONTROL, true);
    PressKey(Frame(), 'O');
    EXPECT_TRUE(host.Prompts().FileDialogs().empty()) << "the first key only takes the splash away";
    PressKey(Frame(), 'O');
    host.SetKeyDown(VK_CONTROL, false);
    host.PumpMessages();
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u) << "Ctrl+O is File Open";
    EXPECT_EQ(host.Prompts().FileDialogs()[0].initialDir, app.m_strMyDocuments);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].title, L"Open");
}

TEST_F(StartupTest, ConfiguredFoldersAndSavedPlacementAreUsed)
{
    const std::wstring catalogue = home.Dir().Folder() + L"catalogue";
    std::filesystem::copy(qlm::ToUtf8(home.DataDir() + L"DBF"), qlm::ToUtf8(catalogue));
    qlm::CProfileFile settings(home.SettingsFile());
    settings.WriteString(L"DBF Database", L"Directory", catalogue); // no separator at the end
    settings.WriteString(L"Application Layout", L"ShowCmd", L"2");
    settings.WriteString(L"Application Layout", L"NormalPos", L"Left 3000, Top 10, Right 3400, Bottom 300");
    settings.WriteString(L"User", L"Name", L"Ada");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.m_strDbfDir, catalogue + L"/");
    EXPECT_EQ(app.m_strUserName, L"Ada");
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(Frame().GetWindowPlacement(&placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL)) << "a minimised frame comes back restored";
    EXPECT_EQ(placement.rcNormalPosition, CRect(8, 16, 632, 464));
}

TEST_F(StartupTest, ASecondCopyRaisesTheFirstAndEnds)
{
    ASSERT_TRUE(app.InitInstance());
    Frame().ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(Frame().IsIconic());
    {
        CQuillmarApp second;
        second.SetCommandLine({home.DocumentsDir() + L"plan.run"});
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(second.m_pMainWnd, nullptr);
        second.ExitInstance();
    }
    EXPECT_FALSE(Frame().IsIconic());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartupTest, ACopyThatCannotCheckForOthersSaysSoAndEnds)
{
    host.FailNextInstanceClaim();
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Quillmar cannot check for a running copy of itself in its data folder \"" +
                                   home.DataDir() + L"\".");
    EXPECT_EQ(Boxes()[0].caption, L"Quillmar");
    EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// A data folder that cannot be written (or made): the message names it and
// says why, and the start-up stops before reading anything.
TEST_F(StartupTest, ADataFolderThatCannotBeWrittenIsNamedAndTheStartStops)
{
    struct Case {
        const char* name;
        std::filesystem::path dataHome;
        bool needsNonRoot;
    };
    const std::filesystem::path base = home.Dir().Path() / "homes";
    std::filesystem::create_directories(base / "locked" / "QLM77");
    std::filesystem::permissions(base / "locked" / "QLM77", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
    std::ofstream(base / "plain-file") << "not a folder";
    const Case cases[] = {
        {"a folder without write permission", base / "locked", true},
        {"a file where the folder's parent should be", base / "plain-file", false},
        {"a file system that cannot be written", "/proc/self", false},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0)
            continue; // permissions do not stop the administrator
        SCOPED_TRACE(c.name);
        const std::string saved = std::getenv("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        const std::size_t before = Boxes().size();
        EXPECT_FALSE(app.InitInstance());
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
        ASSERT_EQ(Boxes().size(), before + 1);
        const std::wstring folder = qlm::FromUtf8((c.dataHome / "QLM77/").string());
        EXPECT_EQ(Boxes().back().text.rfind(L"Quillmar cannot write in its data folder \"" + folder + L"\" (", 0), 0u)
            << qlm::ToUtf8(Boxes().back().text);
        EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        app.ExitInstance();
    }
    std::filesystem::permissions(base / "locked" / "QLM77", std::filesystem::perms::owner_all);
}

TEST_F(StartupTest, AMissingReferenceFileOnTheCommandLineLeadsToTheStartUpChoice)
{
    app.SetCommandLine({home.DocumentsDir() + L"offer.REF"});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"offer.REF\nThe file or its folder cannot be found.");
    EXPECT_EQ(Frame().m_pRefWnd, nullptr);
    EXPECT_EQ(Frame().GetMode(), CMainFrame::kModeDesign) << "the start-up's choice after the failed open";
    EXPECT_EQ(Frame().GetMenu()->GetMenuString(0, MF_BYPOSITION), L"&File");
}

TEST_F(StartupTest, AMissingLinearPricingFileOnTheCommandLineIsReportedByName)
{
    app.SetCommandLine({home.DocumentsDir() + L"offer.LIN"});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"offer.LIN\nThe file or its folder cannot be found.");
    EXPECT_EQ(Frame().m_pLinearWnd, nullptr);
    EXPECT_EQ(Frame().GetMode(), CMainFrame::kModeDesign) << "the start-up's choice after the failed open";
}

TEST_F(StartupTest, FilesDroppedOnTheFrameOpenByTheirKind)
{
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(Frame().AcceptsFiles());
    CDroppedFiles files;
    files.paths = {home.DocumentsDir() + L"a.ref", home.DocumentsDir() + L"b.lin"};
    Frame().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&files));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, L"a.ref\nThe file or its folder cannot be found.");
    EXPECT_EQ(Boxes()[1].text, L"b.lin\nThe file or its folder cannot be found.");
}

TEST_F(StartupTest, ADesignFileThatDoesNotOpenLeadsToTheStartUpChoice)
{
    app.SetCommandLine({home.DocumentsDir() + L"missing plan.run"});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Boxes().size(), 1u) << "the framework's failed open";
    // The choice (answered here with design) makes a new design.
    EXPECT_EQ(Frame().GetMode(), CMainFrame::kModeDesign);
    ASSERT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
    EXPECT_TRUE(app.GetMainFrame()->MDIGetActive()->GetActiveDocument()->GetPathName().empty());
    EXPECT_EQ(app.GetRecentFileList()->GetCount(), 0);
}

TEST_F(StartupTest, TheIdlePromptComesBackAfterADocumentChange)
{
    ASSERT_TRUE(app.InitInstance());
    app.OnIdle(0); // the start-up's own documents
    Frame().SetMessageText(L"Working");
    app.OnIdle(0);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Working");
    app.m_bIdleUpdate = 1;
    app.OnIdle(1);
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0), L"Working") << "only the first idle pass";
    app.OnIdle(0);
    // The active design window's prompt (its new run waits for its start)
    // stands for the idle prompt.
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(0),
              L"New run: click to point its start, Ctrl+click to move it, Enter to fix it");
    EXPECT_EQ(app.m_bIdleUpdate, 0);
}

} // namespace

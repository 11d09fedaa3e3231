// The design window on the headless host: its two rows and the design
// view's share of the height, the design view's commands reaching it from
// the bill-of-materials view, the export and article commands from either
// view, the disabled new-window command, and the
// Options sheet it opens (pages by caller, caption, what OK does to the
// design document).
#include "services/CLanguageUi.h"
#include "app/COwnerTabCtrl.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMView.h"
#include "document/CPavinDoc.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowStyles.h"
#include "platform/headless/CHeadlessHost.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"
#include "view/OptionsSheet.h"

#include "support/RunBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr UINT kDesignTemplate = 129;

// Builds a complete main window with one open design document, so that the tests can send commands
// along the same route as the menus. The tests reach the child frame and the document through
// Child() and Doc(), which look them up anew on each call.
struct ChildFrame : ::testing::Test {
    qlm::test::TempDir dir;
    CHeadlessHost host;
    CQuillmarApp app;
    CMDIFrameWnd* main = nullptr;

    ChildFrame()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        // The settings live in the temporary folder, which keeps the tests apart from each other
        // and lets one of them compare the file byte by byte.
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strPartnumDir = dir.Folder();
        app.m_strMyDocuments = app.m_strProjectsDir = dir.Folder();
        app.m_arrLanguages = {{L"044--0", L"English"}, {L"033--0", L"Fran\u00e7ais"}};
        // The first template to be registered gets index 0, under which it is fetched below. It
        // ties document, child frame and design view together, so opening a document creates all
        // three.
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kDesignTemplate, CreateObjectOf<CPavinDoc>(),
                                                               CreateObjectOf<CChildFrame>(),
                                                               CreateObjectOf<CPavinView>()));
        auto frame = std::make_unique<CMDIFrameWnd>();
        main = frame.get();
        main->CreateFrame(L"Quillmar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 800), nullptr);
        // The frame passes into its own keeping only after its window exists. From here on `main`
        // is a plain pointer that must not be deleted.
        main->OwnSelf(std::move(frame));
        app.m_pMainWnd = main;
        // An empty path opens a new document. The main window has to exist by now, because the
        // child frame is created inside it.
        app.GetDocManager()->GetTemplate(0)->OpenDocumentFile(L"");
    }
    // Destroying the window is how the frame is released, as it owns itself. This happens in the
    // destructor's body, while `app` and `host` still exist; they are destroyed after it.
    ~ChildFrame() override
    {
        if (main->HasWindow())
            main->DestroyWindow();
    }

    // A cast to a reference throws when the type is wrong, so a test stops here instead of going
    // on with a null pointer.
    CChildFrame& Child() const { return dynamic_cast<CChildFrame&>(*main->MDIGetActive()); }
    CPavinDoc& Doc() const { return dynamic_cast<CPavinDoc&>(*Child().GetActiveDocument()); }
    // Gives the current heights of the two rows. The minimum heights that GetRowInfo also returns
    // are dropped.
    void Rows(int& top, int& bottom) const
    {
        int minimum = 0;
        Child().m_wndSplitter.GetRowInfo(0, top, minimum);
        Child().m_wndSplitter.GetRowInfo(1, bottom, minimum);
    }
};

TEST_F(ChildFrame, TheDesignViewTakesSeventyPercentAndKeepsItsShareOnResize)
{
    CChildFrame& child = Child();
    ASSERT_EQ(Doc().GetViewCount(), 2);
    EXPECT_NE(dynamic_cast<CPavinView*>(Doc().GetView(0)), nullptr);
    EXPECT_NE(dynamic_cast<CBOMView*>(Doc().GetView(1)), nullptr);
    EXPECT_EQ(child.GetActiveView(), Doc().GetView(0));
    ASSERT_TRUE(child.m_bSplitterReady);
    int top = 0;
    int bottom = 0;
    Rows(top, bottom);
    // Guards the division in the next check against rows without any height.
    ASSERT_GT(top + bottom, 0);
    EXPECT_NEAR(static_cast<double>(top) / (top + bottom), 0.7, 0.01);

    // The sizes go up and down and include a very low window. The tolerance is wider than above
    // because the heights are whole pixels: at 300 pixels a single one is already a third of a
    // percent.
    for (const CRect& rect : {CRect(0, 0, 900, 1200), CRect(0, 0, 500, 300), CRect(0, 0, 700, 700)}) {
        child.MoveWindow(rect);
        Rows(top, bottom);
        ASSERT_GT(top + bottom, 0);
        EXPECT_NEAR(static_cast<double>(top) / (top + bottom), 0.7, 0.02) << rect.Height();
    }
}

TEST_F(ChildFrame, DesignCommandsReachTheDesignViewFromTheBomView)
{
    CChildFrame& child = Child();
    CPavinDoc& doc = Doc();
    child.SetActiveView(doc.GetView(1), true);
    // Zooming in shows a smaller part of the design, so a smaller extent proves that the command
    // was carried out and not just that the focus moved.
    const int width = doc.GetViewExtent().cx;
    child.SendMessage(WM_COMMAND, CPavinView::ID_ZOOM_IN, 0);
    EXPECT_EQ(child.GetActiveView(), doc.GetView(0));
    EXPECT_LT(doc.GetViewExtent().cx, width);

    // A command that is not the design view's leaves the focus where it is.
    child.SetActiveView(doc.GetView(1), true);
    child.SendMessage(WM_COMMAND, 32800, 0);
    EXPECT_EQ(child.GetActiveView(), doc.GetView(1));
    // 33005 lies between the accepted 32996 and 33025 and is refused, so the design view's
    // commands are not one unbroken range of numbers.
    EXPECT_TRUE(CChildFrame::IsDesignViewCommand(33025));
    EXPECT_TRUE(CChildFrame::IsDesignViewCommand(32996));
    EXPECT_FALSE(CChildFrame::IsDesignViewCommand(33026));
    EXPECT_FALSE(CChildFrame::IsDesignViewCommand(33005));
}

TEST_F(ChildFrame, TheDocumentsCommandStatesReachTheMenusFromEitherView)
{
    CChildFrame& child = Child();
    CPavinDoc& doc = Doc();
    // The expected states below hold for a run that has not been started, so the test stops if a
    // new document comes with a started one.
    ASSERT_FALSE(doc.IsCurrentRunStarted());
    struct Case {
        UINT id;
        bool enabled;
        int check;
    };
    // Select mode needs a started run; the mouse rotation is always there,
    // marked while it runs; the only run cannot be deleted; nothing to undo.
    const Case cases[] = {{CPavinView::ID_MODE_SELECT, false, 0},
                          {CPavinView::ID_ROTATE, true, 1},
                          {CPavinDoc::kDeleteRunCommand, false, 0},
                          {ID_EDIT_UNDO, false, 0}};
    // Sets the mode whose command is expected to carry the mark, the 1 in the second row of the
    // table.
    doc.SetEditMode(CPavinView::kRotateMode);
    for (int view : {0, 1}) {
        child.SetActiveView(doc.GetView(view), false);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "view " << view << " command " << c.id);
            // A new object for each question, so that no answer is left over from the command
            // before. `m_bEnableChanged` then tells a state set by a handler from one that merely
            // kept its default.
            CCmdUI ui(c.id);
            EXPECT_TRUE(main->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui, false));
            EXPECT_TRUE(ui.m_bEnableChanged);
            EXPECT_EQ(ui.m_bEnabled, c.enabled);
            EXPECT_EQ(ui.m_nCheck, c.check);
        }
    }
}

TEST_F(ChildFrame, TheExportAndArticleCommandsRunFromEitherView)
{
    CChildFrame& child = Child();
    CPavinDoc& doc = Doc();
    struct Case {
        const char* name;
        UINT id;
        const wchar_t* extension; // proposed for the file the export asks for
    };
    const Case cases[] = {{"bill as CSV", 32882, L"CSV"},
                          {"view as picture", CPavinView::ID_EXPORT_PICTURE, L"jpg"},
                          {"view as drawing", CPavinView::ID_EXPORT_DRAWING, L"dxf"}};
    for (int view : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "view " << view << ": " << c.name);
            child.SetActiveView(doc.GetView(view), false);
            const std::size_t asked = host.Prompts().FileDialogs().size();
            // Has to be arranged before the command, because the file is asked for inside
            // SendMessage. Cancelling ends the export after the question, whose proposed extension
            // is all that is checked.
            host.Prompts().CancelFileDialog();
            child.SendMessage(WM_COMMAND, c.id, 0);
            // One more question than before proves that this command asked, and makes sure that
            // back() has an entry to return.
            ASSERT_EQ(host.Prompts().FileDialogs().size(), asked + 1);
            EXPECT_EQ(host.Prompts().FileDialogs().back().defaultExt, c.extension);
        }
        // Sent through the main window with either view active, where a return of true means that
        // the command found its handler.
        for (UINT id : {CPavinDoc::kRefreshArticlesCommand, CPavinDoc::kImportPartNumbersCommand})
            EXPECT_TRUE(main->OnCmdMsg(id, CN_COMMAND, nullptr, true)) << "view " << view << " command " << id;
    }
}

TEST_F(ChildFrame, TheDesignViewRunsNoCommandItsStatesDisable)
{
    CPavinDoc& doc = Doc();
    auto& design = dynamic_cast<CPavinView&>(*doc.GetView(0));
    // Remembered because a refused command must leave the mode alone. The rotate command
    // afterwards shows that RunCommand does carry out a command whose state allows it.
    const int mode = doc.GetEditMode();
    // The tap-off tool waits for a calculated run.
    EXPECT_FALSE(design.RunCommand(CPavinView::ID_TAP_OFF));
    EXPECT_EQ(doc.GetEditMode(), mode);
    EXPECT_TRUE(design.RunCommand(CPavinView::ID_ROTATE));
    EXPECT_EQ(doc.GetEditMode(), CPavinView::kRotateMode);
}

TEST_F(ChildFrame, TheNewWindowCommandIsDisabled)
{
    CCmdUI ui(ID_WINDOW_NEW);
    // Starts as enabled, so the false expected below has to come from the frame.
    ui.m_bEnabled = true;
    Child().OnCmdMsg(ID_WINDOW_NEW, CN_UPDATE_COMMAND_UI, &ui, false);
    EXPECT_TRUE(ui.m_bEnableChanged);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(ChildFrame, TheOptionsSheetShowsThePagesOfItsCaller)
{
    struct Case {
        const char* name;
        bool frame;
        int mode;
        int pages;
    };
    const Case cases[] = {{"design frame", true, 2, 9}, {"reference pricing", false, 1, 5}, {"linear pricing", false, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values that no row expects, so a sheet that never opens fails the checks.
        int pages = -1;
        bool noApply = false;
        host.OnNextModal([&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            pages = sheet.GetPageCount();
            noApply = (sheet.m_dwFlags & PSH_NOAPPLYNOW) != 0;
            dialog.EndDialog(IDCANCEL);
        });
        // Only the design frame passes itself along; the two pricing callers pass null and get
        // fewer pages. Leaving the sheet by Cancel gives 0.
        EXPECT_EQ(ShowOptionsSheet(c.frame ? &Child() : nullptr, c.mode), 0);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(noApply);
    }
}

TEST_F(ChildFrame, OkRefreshesTheDesignDocumentAndCancelLeavesItAlone)
{
    CPavinDoc& doc = Doc();
    // "2" is shown as the second choice and written back by its name.
    app.WriteSetting(L"Database", L"LANG_DESIGN", L"2");
    // Cancel comes first, while the setting still holds "2". After OK it holds "UK", and the
    // reading of "2" would no longer be tested.
    for (const int result : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(result);
        doc.SetModifiedFlag(false);
        // Comparing the whole file catches a change to any setting, not just to the language.
        const std::string before = dir.ReadBytes(L"QLM.INI");
        host.OnNextModal([result](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, result, 0); });
        Child().SendMessage(WM_COMMAND, CChildFrame::ID_OPTIONS, 0);
        EXPECT_EQ(doc.IsModified(), result == IDOK);
        if (result == IDCANCEL)
            EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), before);
        else
            EXPECT_EQ(app.GetSetting(L"Database", L"LANG_DESIGN", L"(none)"), L"UK");
    }
}

TEST_F(ChildFrame, OkRefreshesTheElementStatesOfEveryRun)
{
    // A body left in the "UnKnown" colour by a calculation takes its kind's
    // colour again once the options are confirmed.
    CPavinDoc& doc = Doc();
    // The run is prepared before it is handed to the document. `body` stays valid because moving
    // the pointer does not move the run itself.
    auto run = std::make_unique<CRun>(&doc);
    CDev& start = qlm::test::AddStart(*run);
    start.m_nType = CDev::typeStraight;
    CBox& body = start.CreateBox(CDev::kBodySlot);
    body.m_nStyle = app.GetElementColor(10);
    // If the two colours were equal, the last check would pass without any refresh.
    ASSERT_NE(app.GetElementColor(10), app.GetElementColor(0));
    doc.AddRun(std::move(run));
    host.OnNextModal([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDOK, 0); });
    Child().SendMessage(WM_COMMAND, CChildFrame::ID_OPTIONS, 0);
    // The start was turned into a straight, and the colour of that kind is the one with index 0.
    EXPECT_EQ(body.m_nStyle, app.GetElementColor(0));
}

TEST_F(ChildFrame, TheTabStripIsOwnerDrawnWhileTheLanguageDrawsItsTexts)
{
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        // This object is shared by the whole program, so the test switches it off again at the
        // end; otherwise later tests would run with the language drawing the texts.
        theLanguageUi.m_bActive = active;
        bool ownerDrawn = false;
        host.OnNextModal([&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            CTabCtrl* tabs = sheet.GetTabControl();
            // Both have to agree: the control is of the class that draws the tabs, and its style
            // asks for that drawing. Either one alone counts as not owner-drawn.
            ownerDrawn = tabs && dynamic_cast<COwnerTabCtrl*>(tabs) && (tabs->GetStyle() & TCS_OWNERDRAWFIXED) != 0;
            dialog.EndDialog(IDCANCEL);
        });
        ShowOptionsSheet(nullptr, 0);
        EXPECT_EQ(ownerDrawn, active);
    }
    theLanguageUi.m_bActive = false;
}

} // namespace

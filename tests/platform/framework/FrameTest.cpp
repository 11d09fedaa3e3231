// The main frame with its menus, accelerators, tool bars, status bar and
// bar state; child frames of documents with a splitter of two rows.
#include "FrameFixture.h"

#include "platform/core/CCmdUI.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/CWindowPlacementStore.h"
#include "platform/headless/CHeadlessFrame.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessStatusBar.h"
#include "platform/headless/CHeadlessToolBar.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/profile/CProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace frames;
using notes::CNotesDoc;
using notes::Log;

namespace {

// The folder is declared first, so the settings file stays available until the application is
// gone. The constructor makes a full program: settings, then the template, then a visible main
// frame.
class FrameTest : public ::testing::Test {
protected:
    FrameTest()
    {
        // The name is set before the settings are loaded, so that they come from this test's own
        // file.
        app.m_strProfileName = dir.File(L"QLM.INI");
        app.LoadStdProfileSettings(5);
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            notes::kTemplateId, CreateObjectOf<CNotesDoc>(), [this] { return std::make_unique<CSplitChildFrame>(&log); },
            CViewFactory()));
        OpenMainFrame();
    }

    // This body runs before the members are destroyed, so the frame goes while the log, the
    // application and the host still exist. The pointer is null if the frame could not be made,
    // and a test may already have destroyed the window.
    ~FrameTest() override
    {
        if (main && main->HasWindow())
            main->DestroyWindow();
    }

    // Separate from the constructor because a fatal assertion needs a function returning void, and
    // because a test calls it again to act out a restart. A failed assertion leaves just this
    // function.
    void OpenMainFrame()
    {
        main = OpenTestMainFrame(app);
        ASSERT_NE(main, nullptr);
        main->ShowWindow(SW_SHOW);
    }

    CNotesDoc* NewDoc()
    {
        return static_cast<CNotesDoc*>(app.GetDocManager()->GetTemplate(0)->OpenDocumentFile(L""));
    }

    // The cast to a reference throws if the peer is not the headless kind, so a wrong setup shows
    // at once. The bar must already have been created, since its peer is dereferenced.
    CHeadlessToolBar& ToolBarPeer(CToolBar& bar) { return dynamic_cast<CHeadlessToolBar&>(*bar.GetPeer()); }
    CHeadlessStatusBar& StatusPeer() { return dynamic_cast<CHeadlessStatusBar&>(*main->m_wndStatusBar.GetPeer()); }
    CHeadlessFrame& FramePeer() { return dynamic_cast<CHeadlessFrame&>(*main->GetPeer()); }

    qlm::test::TempDir dir;
    CHeadlessHost host;
    CFrameTestApp app;
    Log log;
    CTestMainFrame* main = nullptr;
};

TEST_F(FrameTest, MainFrameShowsItsTitleMenuBarsAndStatusBar)
{
    EXPECT_EQ(main->GetWindowText(), L"Notes");
    ASSERT_NE(FramePeer().GetMenuBar(), nullptr);
    EXPECT_EQ(FramePeer().GetMenuBar()->GetSubMenu(1)->GetMenuString(ID_VIEW_STATUS_BAR, MF_BYCOMMAND),
              L"&Status Bar");
    EXPECT_EQ(main->GetControlBars().size(), 3u);
    EXPECT_EQ(main->m_wndToolBar.GetDockSide(), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(main->m_wndEditBar.GetDockSide(), AFX_IDW_DOCKBAR_LEFT);
    // The client area is what the bars leave.
    const CRect inside = FramePeer().GetInsideRect();
    // The frame is 800 by 600. The edit bar takes one bar thickness at the left, the tool bar one
    // at the top and the status bar its height at the bottom; the right edge stays at 800.
    EXPECT_EQ(inside, CRect(CHeadlessFrame::kToolBarThickness, CHeadlessFrame::kToolBarThickness, 800,
                            600 - CHeadlessFrame::kStatusBarHeight));
    EXPECT_EQ(main->GetMDIClient().GetPeer()->GetRect(), inside);
}

TEST_F(FrameTest, ToolBarButtonsComeFromTheResourceWithTipsAndPrompts)
{
    const CHeadlessToolBar& bar = ToolBarPeer(main->m_wndToolBar);
    ASSERT_EQ(bar.Buttons().size(), 8u);
    EXPECT_EQ(bar.ButtonSize(), CSize(16, 15));
    EXPECT_EQ(bar.BitmapId(), kMainToolBar);
    // Eight entries include two separators, which have image -1 and use up no bitmap slot. The six
    // real buttons are therefore numbered 0 to 5, so the entry at index 4 shows image 3.
    const int images[] = {0, 1, 2, -1, 3, 4, -1, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bar.Buttons()[static_cast<std::size_t>(i)].image, images[i]) << i;
    EXPECT_EQ(bar.Buttons()[0].toolTip, L"New");
    EXPECT_EQ(bar.Buttons()[0].prompt, L"Create a new document");
    // The index counts separators, so Redo is at 5 although its image is 4. Asking for the
    // separator's id finds nothing, as it does not name one button.
    EXPECT_EQ(main->m_wndToolBar.CommandToIndex(ID_EDIT_REDO), 5);
    EXPECT_EQ(main->m_wndToolBar.CommandToIndex(ID_SEPARATOR), -1);

    main->m_wndToolBar.HideButton(ID_EDIT_UNDO);
    // A hidden button keeps its place in the list, so the indexes of the others do not move.
    EXPECT_TRUE(bar.Buttons()[4].hidden);
    EXPECT_TRUE(main->m_wndToolBar.IsButtonHidden(ID_EDIT_UNDO));
    main->m_wndToolBar.HideButton(ID_EDIT_UNDO, false);
    EXPECT_FALSE(bar.Buttons()[4].hidden);
}

TEST_F(FrameTest, IdleTimeSetsButtonAndPaneStatesFromTheUpdateHandlers)
{
    bool drawing = true;
    // The handler reads the local variable by reference, so changing it below changes the state at
    // the next idle pass.
    main->HandleUpdate(ID_MODE_DRAW, [&drawing](CCmdUI* ui) { ui->SetCheck(drawing ? 1 : 0); });
    // The handler does nothing, but it has to be there: a command that nobody handles has its
    // button disabled, as Open and Undo show below.
    main->Handle(ID_MODE_DRAW, [] {});
    main->HandleUpdate(ID_STATUS_MODE, [](CCmdUI* ui) { ui->SetText(L"Draw"); });
    host.SetKeyToggled(VK_CAPITAL, true);
    // Once the queue is empty, pumping runs the idle work that calls the update handlers. Further
    // down the same work is started directly with OnIdle(0).
    host.PumpMessages();

    const CHeadlessToolBar& bar = ToolBarPeer(main->m_wndToolBar);
    EXPECT_TRUE(bar.Buttons()[0].enabled);   // File New: the application handles it
    EXPECT_FALSE(bar.Buttons()[1].enabled);  // File Open: nobody does
    EXPECT_FALSE(bar.Buttons()[4].enabled);  // Undo: nobody does
    EXPECT_TRUE(ToolBarPeer(main->m_wndEditBar).Buttons()[1].checked);
    EXPECT_EQ(StatusPeer().ShownText(1), L"Draw");
    EXPECT_EQ(StatusPeer().ShownText(2), L"CAP");
    EXPECT_EQ(StatusPeer().ShownText(3), L"");

    drawing = false;
    host.SetKeyToggled(VK_CAPITAL, false);
    app.OnIdle(0);
    EXPECT_FALSE(ToolBarPeer(main->m_wndEditBar).Buttons()[1].checked);
    EXPECT_EQ(StatusPeer().ShownText(2), L"");
}

TEST_F(FrameTest, PromptsAndFlyByTextsGoToTheMessagePane)
{
    main->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(StatusPeer().ShownText(0), L"Ready");
    // The pointer over a tool bar button, then away.
    main->m_wndToolBar.SendMessage(WM_SETMESSAGESTRING, ID_FILE_NEW);
    EXPECT_EQ(StatusPeer().ShownText(0), L"Create a new document");
    // Id 0 means that there is no command to describe, and brings back the idle text.
    main->m_wndToolBar.SendMessage(WM_SETMESSAGESTRING, 0);
    EXPECT_EQ(StatusPeer().ShownText(0), L"Ready");
    // A menu item, then the menu closing.
    main->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_OPEN, 0), 0);
    EXPECT_EQ(StatusPeer().ShownText(0), L"Open a document");
    // Flags of 0xFFFF with no menu are how Windows reports that the menu has closed; this is not
    // an item with id 0.
    main->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(StatusPeer().ShownText(0), L"Ready");
    // A child frame's message goes to the main frame's bar.
    CNotesDoc* doc = NewDoc();
    doc->GetView(0)->GetParentFrame()->SetMessageText(L"Click the start point");
    EXPECT_EQ(StatusPeer().ShownText(0), L"Click the start point");

    // The frame answers the tip request by filling in the structure passed to it. The command id
    // travels in idFrom, and the text is the part of its string after the newline.
    TOOLTIPTEXT tip;
    tip.hdr.code = TTN_NEEDTEXTW;
    tip.hdr.idFrom = ID_FILE_SAVE;
    main->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(tip.text, L"Save");
}

TEST_F(FrameTest, ToggleCommandsShowAndHideBarsAndCheckTheirMenuItems)
{
    CMenu* view = main->GetMenu()->GetSubMenu(1);
    // Check marks are brought up to date when a popup opens, so the message has to be sent before
    // the state is read, and again after the bar has been hidden.
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
    EXPECT_EQ(view->GetMenuState(ID_EDIT_BAR, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_BAR, 0), 0);
    EXPECT_FALSE(main->m_wndEditBar.GetPeer()->IsVisible());
    // A hidden bar gives its space back: the client area now starts at the left edge, and after
    // the status bar goes too it reaches down to 600.
    EXPECT_EQ(FramePeer().GetInsideRect().left, 0);
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
    EXPECT_EQ(view->GetMenuState(ID_EDIT_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);

    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_STATUS_BAR, 0), 0);
    EXPECT_FALSE(main->m_wndStatusBar.GetPeer()->IsVisible());
    EXPECT_EQ(FramePeer().GetInsideRect().bottom, 600);
}

TEST_F(FrameTest, MenuPopupsTakeTheirStatesAndTheRecentFilesWhenTheyOpen)
{
    CMenu* file = main->GetMenu()->GetSubMenu(0);
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_EQ(file->GetMenuState(ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(file->GetMenuState(ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FILE1, MF_BYCOMMAND), L"Recent File");
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    // Files are added oldest first, so the last one added becomes entry 1 and the first one entry
    // 3.
    app.AddToRecentFileList(L"/projects/a/site.nts");
    app.AddToRecentFileList(L"/projects/b/site.nts");
    app.AddToRecentFileList(L"/projects/R&D.nts");
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    // The File popup starts with six items, separators included. Three files replace the one
    // placeholder: 6 - 1 + 3 = 8, which puts Exit at position 7.
    ASSERT_EQ(file->GetMenuItemCount(), 8u);
    // The ampersand in the file name is doubled so that it shows as a character; a single one
    // would mark the next letter as the menu key. The one before the number is meant as such a
    // mark.
    EXPECT_EQ(file->GetMenuString(3, MF_BYPOSITION), L"&1 R&&D.nts");
    EXPECT_EQ(file->GetMenuString(4, MF_BYPOSITION), L"&2 /projects/b/site.nts");
    EXPECT_EQ(file->GetMenuString(5, MF_BYPOSITION), L"&3 /projects/a/site.nts");
    EXPECT_EQ(file->GetMenuItemID(5), ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(file->GetMenuState(5, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(file->GetMenuItemID(7), ID_APP_EXIT);
    // Opening it again shows the list once.
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_EQ(file->GetMenuItemCount(), 8u);
}

TEST_F(FrameTest, AcceleratorsBecomeCommandsOnlyWhenSomethingHandlesThem)
{
    CNotesDoc* doc = NewDoc();
    ASSERT_EQ(app.GetDocManager()->GetTemplate(0)->GetDocumentCount(), 1);
    CWnd* view = doc->GetView(0);
    // The key message carries just the letter. Whether Ctrl is down is read from the host's key
    // state, so it has to be set before the key and released for the last check.
    host.SetKeyDown(VK_CONTROL, true);
    CHeadlessUser::PressKey(*view, 'N'); // File New of the application
    EXPECT_EQ(app.GetDocManager()->GetTemplate(0)->GetDocumentCount(), 2);

    // Copy has no handler: the key stays with the focused window.
    view = static_cast<CNotesDoc*>(app.GetDocManager()->GetTemplate(0)->GetDocument(1))->GetView(0);
    // The message is passed to the translation step directly, because its result is what matters:
    // true means that it became a command, false that the focused window should still get the key.
    MSG msg;
    msg.hwnd = view;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'C';
    EXPECT_FALSE(AfxPreTranslateMessage(&msg));
    msg.wParam = 'S';
    EXPECT_TRUE(AfxPreTranslateMessage(&msg)); // the document saves (and asks where)
    EXPECT_EQ(host.Prompts().FileDialogs().size(), 1u);
    host.SetKeyDown(VK_CONTROL, false);
    msg.wParam = 'N';
    EXPECT_FALSE(AfxPreTranslateMessage(&msg)); // N without Ctrl is no accelerator
}

TEST_F(FrameTest, TheActiveChildBringsItsMenuTitleAndCommandRoute)
{
    // The menu is kept to compare by pointer: opening a document must change the menu in use, and
    // closing the last one must bring this same object back.
    CMenu* own = main->GetMenu();
    CNotesDoc* first = NewDoc();
    CMDIChildWnd* firstFrame = main->MDIGetActive();
    ASSERT_NE(firstFrame, nullptr);
    EXPECT_EQ(firstFrame->GetActiveDocument(), first);
    CMenu* docMenu = main->GetMenu();
    EXPECT_NE(docMenu, own);
    EXPECT_EQ(docMenu->GetSubMenu(1)->GetMenuString(ID_EDIT_UNDO, MF_BYCOMMAND), L"&Undo");
    EXPECT_EQ(main->GetWindowText(), L"Notes - Notes1");
    EXPECT_EQ(firstFrame->GetWindowText(), L"Notes1");

    CNotesDoc* second = NewDoc();
    CMDIChildWnd* secondFrame = main->MDIGetActive();
    EXPECT_NE(secondFrame, firstFrame);
    EXPECT_EQ(main->GetWindowText(), L"Notes - Notes2");
    EXPECT_EQ(main->GetMenu(), docMenu); // one menu for the template's frames

    // Save goes to the active document.
    second->AddLine(L"x");
    host.Prompts().AnswerFileDialog(dir.File(L"second.nts"));
    // The command is sent to the main frame, which passes it to the active child and from there to
    // its document. The first document stays without a path, so the save did not reach it.
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE, 0), 0);
    EXPECT_EQ(second->GetPathName(), dir.File(L"second.nts"));
    EXPECT_TRUE(first->GetPathName().empty());
    // The active child's own OnCommand sees the frame's commands first.
    EXPECT_EQ(static_cast<CSplitChildFrame*>(secondFrame)->m_commandsSeen, std::vector<UINT>{ID_FILE_SAVE});
    EXPECT_TRUE(static_cast<CSplitChildFrame*>(firstFrame)->m_commandsSeen.empty());

    // The host activates the first child (the user clicked it).
    main->GetMDIClient().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(static_cast<CWnd*>(firstFrame)));
    EXPECT_EQ(main->MDIGetActive(), firstFrame);
    EXPECT_EQ(main->GetWindowText(), L"Notes - Notes1");

    // Closing it hands the activation back; closing the last shows the
    // frame's own menu again.
    firstFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(main->MDIGetActive(), secondFrame);
    EXPECT_EQ(main->GetWindowText(), L"Notes - second.nts");
    secondFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(main->GetMenu(), own);
    EXPECT_EQ(main->GetWindowText(), L"Notes");
}

TEST_F(FrameTest, ChildFrameSplitsIntoTwoRowsWithTheViewsInOrder)
{
    CNotesDoc* doc = NewDoc();
    auto* child = static_cast<CSplitChildFrame*>(main->MDIGetActive());
    CSplitterWnd& splitter = child->m_wndSplitter;
    ASSERT_EQ(doc->GetViewCount(), 2);
    EXPECT_EQ(splitter.GetPane(0, 0), doc->GetView(0));
    EXPECT_EQ(splitter.GetPane(1, 0), doc->GetView(1));
    EXPECT_EQ(child->GetActiveView(), doc->GetView(0));
    EXPECT_EQ(log, (Log{L"top: initial", L"top: update 0", L"bottom: initial", L"bottom: update 0"}));

    // The default split: the first row at its first height.
    CRect client;
    splitter.GetClientRect(&client);
    int current = 0;
    int minimum = 0;
    splitter.GetRowInfo(0, current, minimum);
    // The height comes from the size given when the pane was made. The second view starts at 106,
    // which leaves 6 between the rows for the splitter itself.
    EXPECT_EQ(current, 100);
    EXPECT_EQ(doc->GetView(1)->GetPeer()->GetRect().top, 106);

    // 70 % to the first row, as the design view does at its first layout.
    int current1 = 0;
    int minimum1 = 0;
    splitter.GetRowInfo(1, current1, minimum1);
    // The sum covers the two rows without the gap between them. Multiplying by 7 before dividing
    // by 10 keeps the share exact down to one whole pixel.
    const int sum = current + current1;
    splitter.SetRowInfo(0, sum * 7 / 10, 0);
    // New row heights reach the views through the layout; SetRowInfo is followed by it before the
    // positions are read. The lower row then ends at the client's bottom edge.
    splitter.RecalcLayout();
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, sum * 7 / 10);
    EXPECT_EQ(doc->GetView(0)->GetPeer()->GetRect().Height(), sum * 7 / 10);
    EXPECT_EQ(doc->GetView(1)->GetPeer()->GetRect().bottom, client.bottom);

    // F6 moves to the other pane.
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEXT_PANE, 0), 0);
    EXPECT_EQ(child->GetActiveView(), doc->GetView(1));
}

TEST_F(FrameTest, ProportionalSplitterKeepsTheShareOfEachRow)
{
    CNotesDoc* doc = NewDoc();
    auto* child = static_cast<CSplitChildFrame*>(main->MDIGetActive());
    CSplitterWnd& splitter = child->m_wndSplitter;
    splitter.SetProportionalResize(true);
    // The share is worked out from the heights read back after the layout, not from the 300 asked
    // for, so the comparison uses what the splitter really gave.
    splitter.SetRowInfo(0, 300, 0);
    splitter.RecalcLayout();
    int top = 0;
    int bottom = 0;
    int minimum = 0;
    splitter.GetRowInfo(0, top, minimum);
    splitter.GetRowInfo(1, bottom, minimum);
    const double share = static_cast<double>(top) / (top + bottom);

    splitter.MoveWindow(CRect(0, 0, 400, 1000));
    splitter.GetRowInfo(0, top, minimum);
    splitter.GetRowInfo(1, bottom, minimum);
    // Heights are whole pixels, so the share can shift a little through rounding; 0.01 allows for
    // that at a height near 1000.
    EXPECT_NEAR(static_cast<double>(top) / (top + bottom), share, 0.01);
    EXPECT_EQ(doc->GetView(1)->GetPeer()->GetRect().bottom, 1000);
}

TEST_F(FrameTest, BarStateComesBackFromTheSettingsFile)
{
    // The user hides the status bar and docks the edit bar at the right.
    main->ShowControlBar(&main->m_wndStatusBar, false, false);
    main->DockControlBar(&main->m_wndEditBar, AFX_IDW_DOCKBAR_RIGHT);
    main->SaveBarState(L"ToolBar");
    const qlm::CProfileFile profile(app.m_strProfileName);
    // A hidden bar is saved too, so the count is 3 although the status bar no longer shows.
    EXPECT_EQ(profile.GetString(L"ToolBar-Summary", L"Bars", L""), L"3");
    EXPECT_EQ(profile.GetString(L"ToolBar-Bar2", L"BarID", L""), std::to_wstring(ID_EDIT_BAR));
    EXPECT_EQ(profile.GetString(L"ToolBar-Bar2", L"Docking", L""), std::to_wstring(AFX_IDW_DOCKBAR_RIGHT));
    main->DestroyWindow();

    OpenMainFrame();
    // The new frame starts with its status bar visible. Checking this first shows that the hidden
    // state afterwards comes from LoadBarState and was not there from the start.
    EXPECT_TRUE(main->m_wndStatusBar.GetPeer()->IsVisible());
    main->LoadBarState(L"ToolBar");
    EXPECT_FALSE(main->m_wndStatusBar.GetPeer()->IsVisible());
    EXPECT_TRUE(main->m_wndEditBar.GetPeer()->IsVisible());
    EXPECT_EQ(main->m_wndEditBar.GetDockSide(), AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(main->m_wndToolBar.GetDockSide(), AFX_IDW_DOCKBAR_TOP);
    // The left edge is free because the edit bar now takes its thickness from the right, and the
    // bottom is 600 because the status bar is hidden.
    EXPECT_EQ(FramePeer().GetInsideRect(), CRect(0, CHeadlessFrame::kToolBarThickness,
                                                 800 - CHeadlessFrame::kToolBarThickness, 600));
}

TEST_F(FrameTest, NoSavedBarStateLeavesTheBarsAsMade)
{
    // The settings file is this test's own and has no such section, so loading must leave the
    // positions set by OnCreate.
    main->LoadBarState(L"ToolBar");
    EXPECT_TRUE(main->m_wndStatusBar.GetPeer()->IsVisible());
    EXPECT_EQ(main->m_wndEditBar.GetDockSide(), AFX_IDW_DOCKBAR_LEFT);
}

TEST_F(FrameTest, WindowPlacementGoesThroughTheSettingsKeys)
{
    // The rectangle is set before maximising, since the normal position must keep this size while
    // the window fills the screen.
    main->MoveWindow(CRect(40, 50, 840, 650));
    main->ShowWindow(SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(main->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition, CRect(40, 50, 840, 650));
    qlm::CProfileFile profile(app.m_strProfileName);
    CWindowPlacementStore::Write(profile, L"Application Layout", placement);
    EXPECT_EQ(profile.GetString(L"Application Layout", L"NormalPos", L""),
              L"Left 40, Top 50, Right 840, Bottom 650");
    EXPECT_EQ(profile.GetString(L"Application Layout", L"MaxPos", L""), L"Left -1, Top -1, Right -1, Bottom -1");
    // The command is written as its number; 3 is SW_SHOWMAXIMIZED.
    EXPECT_EQ(profile.GetString(L"Application Layout", L"ShowCmd", L""), L"3");

    main->ShowWindow(SW_RESTORE);
    // The window is moved to a different rectangle before reading, so the final check can succeed
    // only with the position from the file.
    main->MoveWindow(CRect(0, 0, 300, 200));
    const WINDOWPLACEMENT read =
        CWindowPlacementStore::Read(profile, L"Application Layout", CRect(CPoint(0, 0), host.GetScreenSize()));
    ASSERT_TRUE(main->SetWindowPlacement(&read));
    EXPECT_TRUE(main->IsZoomed());
    main->ShowWindow(SW_RESTORE);
    EXPECT_EQ(main->GetPeer()->GetRect(), CRect(40, 50, 840, 650));
}

TEST(WindowPlacementStore, ReadingGuardsAgainstMinimisedAndLostWindows)
{
    // Each row gives the saved keys and what reading should make of them. Keys that are not listed
    // are missing from the file, so the row also tests the values used in their place.
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> keys;
        UINT showCmd;
        CPoint minPos;
        CRect normal;
    };
    // The size decides what counts as lost: a window whose left edge is at 2000 lies beyond 1280
    // and gets the default rectangle, and a minimised position at 1100 lies below 1024 and becomes
    // 0, 0.
    const CRect desktop(0, 0, 1280, 1024);
    // Saved commands 2 and 6 both mean minimised and are read as 9, which restores the window; 3,
    // maximised, is kept. In a rectangle that is cut short the missing numbers are read as 0, so
    // "Left 100, Top 120" gives 100, 120, 0, 0.
    const Case cases[] = {
        {"nothing saved", {}, 9, CPoint(0, 0), CRect(8, 16, 632, 464)},
        {"saved minimised", {{L"ShowCmd", L"2"}}, 9, CPoint(0, 0), CRect(8, 16, 632, 464)},
        {"minimize command", {{L"ShowCmd", L"6"}}, 9, CPoint(0, 0), CRect(8, 16, 632, 464)},
        {"maximised stays", {{L"ShowCmd", L"3"}}, 3, CPoint(0, 0), CRect(8, 16, 632, 464)},
        {"off the desktop",
         {{L"NormalPos", L"Left 2000, Top 10, Right 2600, Bottom 400"},
          {L"MinPos", L"Left 5, Top 1100, Right 5, Bottom 1100"}},
         9,
         CPoint(0, 0),
         CRect(8, 16, 632, 464)},
        {"on the desktop",
         {{L"NormalPos", L"Left 100, Top 120, Right 900, Bottom 700"},
          {L"MinPos", L"Left -32000, Top -32000, Right -32000, Bottom -32000"}},
         9,
         CPoint(-32000, -32000),
         CRect(100, 120, 900, 700)},
        {"cut short", {{L"NormalPos", L"Left 100, Top 120"}}, 9, CPoint(0, 0), CRect(100, 120, 0, 0)},
    };
    qlm::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is named after the case, so keys written for one row are not seen by the next.
        // The names are plain ASCII, so widening them character by character is enough.
        const std::wstring path = dir.File(std::wstring(c.name, c.name + std::strlen(c.name)) + L".ini");
        qlm::CProfileFile profile(path);
        for (const auto& [key, value] : c.keys)
            profile.WriteString(L"Application Layout", key, value);
        const WINDOWPLACEMENT p = CWindowPlacementStore::Read(profile, L"Application Layout", desktop);
        // 1 is WPF_SETMINPOSITION, which makes Windows use the minimised position in the
        // structure. It is expected in each case, even when nothing was saved.
        EXPECT_EQ(p.flags, 1u);
        EXPECT_EQ(p.showCmd, c.showCmd);
        EXPECT_EQ(p.ptMinPosition, c.minPos);
        EXPECT_EQ(p.rcNormalPosition, c.normal);
    }
}

} // namespace

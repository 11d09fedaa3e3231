// Frames on wx: the main frame with its tool bars and status bar in an AUI
// layout, child frames as tabs with a splitter of two rows, the bar state
// through the settings file, and printing a view into a PDF file.
#include "platform/framework/FrameFixture.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CFormView.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/CPrintJob.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <glib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace frames;

namespace {

// A view of one page with a frame and a title.
class CPageView : public CView {
public:
    // Counts the drawing calls for a printing context, not different pages. The preview test waits
    // for it to leave zero.
    int m_nPrintedPages = 0;
    void OnDraw(CDC* dc) override
    {
        if (dc->IsPrinting())
            ++m_nPrintedPages;
        // The frame keeps 100 units from the edges of whatever surface the context has, so the
        // same code serves the screen and the page.
        const CRect page = dc->GetSurfaceRect();
        dc->Rectangle(page.left + 100, page.top + 100, page.right - 100, page.bottom - 100);
        dc->TextOut(200, 200, L"Quillmar — print test");
    }
};

// What GTK complains of (criticals and warnings) while it lives, kept in
// place of printed.
class GtkComplaints {
public:
    // The handler gets the address of this object, which is why it can be neither copied nor
    // assigned. It takes only the "Gtk" domain; messages of other libraries go their usual way.
    GtkComplaints()
        : m_handler(g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), &Note, this))
    {
    }
    // GLib would otherwise call Note with the address of a dead object at the next warning.
    ~GtkComplaints() { g_log_remove_handler("Gtk", m_handler); }
    GtkComplaints(const GtkComplaints&) = delete;
    GtkComplaints& operator=(const GtkComplaints&) = delete;

    // One message a line, and an empty string when there was none. A test that compares with "" so
    // prints the messages when it fails.
    std::string Text() const
    {
        std::string text;
        for (const std::string& message : m_messages)
            text += message + "\n";
        return text;
    }

private:
    // GLib calls a plain function, so the object comes back through the user data given at
    // registration.
    static void Note(const gchar*, GLogLevelFlags, const gchar* message, gpointer self)
    {
        static_cast<GtkComplaints*>(self)->m_messages.emplace_back(message);
    }

    guint m_handler;
    std::vector<std::string> m_messages;
};

// Holds the application, the wx host and a settings file in a temporary directory for one test.
// Members are destroyed in reverse order: the application before the host it runs on, and the
// directory last. A test calls OpenMainFrame first, since Frame and Aui work on the frame it
// stores in main.
class WxFrameTest : public ::testing::Test {
protected:
    WxFrameTest()
    {
        // Bar states are written to and read from this file, so a test starts without settings and
        // leaves the user's own alone.
        app.m_strProfileName = dir.File(L"QLM.INI");
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(notes::kTemplateId, CreateObjectOf<notes::CNotesDoc>(),
                                                               CreateObjectOf<CSplitChildFrame>(), CViewFactory()));
    }
    ~WxFrameTest() override
    {
        // main stays null in a test that opened no frame.
        if (main && main->HasWindow())
            main->DestroyWindow();
        // wx deletes a destroyed top-level window later, from its event loop. The loop runs here
        // because host and app still exist while the destructor's body runs.
        Pump(std::chrono::milliseconds(50));
    }

    // Returns void because gtest's ASSERT macros leave the function with a plain return. A second
    // call, after the first frame was closed, puts the new frame in main.
    void OpenMainFrame()
    {
        main = OpenTestMainFrame(app);
        ASSERT_NE(main, nullptr);
        main->MoveWindow(CRect(20, 20, 820, 620));
        main->ShowWindow(SW_SHOW);
        // The menu bar comes once the frame is laid out at its size.
        ASSERT_TRUE(PumpUntil([this] { return Frame()->GetMenuBar() != nullptr; }));
        // The menu bar can be there before the rest of the layout has settled, so the loop gets a
        // little more time.
        Pump(std::chrono::milliseconds(200));
    }

    // Lets wx lay the windows out (a timer keeps the loop looking at the
    // clock).
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        // The steady clock is not moved by changes of the system time, so the wait keeps its
        // length.
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([end] { return std::chrono::steady_clock::now() > end; });
    }

    // Lets wx work until the condition holds; false when it does not
    // within the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        // The loop ends on success and on the time limit alike, so the condition is asked once
        // more for the answer. It is called many times and should change nothing.
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }

    // A document of the second template, shown by a page view.
    CPageView* OpenPageView()
    {
        // The constructor added template 0, so this one gets index 1, used below. A second call in
        // the same test would add a third template but still open the one at index 1.
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(notes::kTemplateId, CreateObjectOf<notes::CNotesDoc>(),
                                                               CreateObjectOf<CMDIChildWnd>(),
                                                               CreateObjectOf<CPageView>()));
        CDocument* doc = app.GetDocManager()->GetTemplate(1)->OpenDocumentFile(L"");
        // Null when the document did not open or its first view is of another class.
        return doc ? dynamic_cast<CPageView*>(doc->GetView(0)) : nullptr;
    }

    wxFrame* Frame() const { return static_cast<wxFrame*>(CWxWindowPeer::WindowOf(main)); }
    // wx finds the manager from a window it manages; the tool bar is such a window, so main must
    // be open with its bars made.
    wxAuiManager* Aui() const { return wxAuiManager::GetManager(CWxWindowPeer::WindowOf(&main->m_wndToolBar)); }

    qlm::test::TempDir dir;
    CWxHost host;
    CFrameTestApp app;
    // Not owned by a smart pointer: the destructor ends the frame by destroying its window.
    CTestMainFrame* main = nullptr;
};

TEST_F(WxFrameTest, MainFrameHasItsMenuToolBarsAndStatusBar)
{
    OpenMainFrame();
    wxFrame* frame = Frame();
    // Frame() casts without a check, so the real class is tested here once.
    ASSERT_NE(dynamic_cast<wxAuiMDIParentFrame*>(frame), nullptr);
    EXPECT_EQ(frame->GetTitle(), "Notes");
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 2u);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabelText(1), "View");

    auto* toolBar = dynamic_cast<wxAuiToolBar*>(CWxWindowPeer::WindowOf(&main->m_wndToolBar));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->GetToolCount(), 8u); // six buttons, two separators
    ASSERT_NE(Aui(), nullptr);
    // For an unknown window wx returns an empty pane rather than failing, and the next check then
    // reports it.
    const wxAuiPaneInfo& editPane = Aui()->GetPane(CWxWindowPeer::WindowOf(&main->m_wndEditBar));
    EXPECT_TRUE(editPane.IsToolbar());
    EXPECT_EQ(editPane.dock_direction, wxAUI_DOCK_LEFT);
    // The side is kept by wx and by the framework's bar, and both have to name the left one.
    EXPECT_EQ(main->m_wndEditBar.GetDockSide(), AFX_IDW_DOCKBAR_LEFT);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 5);
    // A text set before the bar has the width of its fixed panes is shown
    // once it has.
    main->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_TRUE(PumpUntil([status] { return status->GetStatusText(0) == "Ready"; }))
        << "pane 0 shows \"" << status->GetStatusText(0) << "\" on a bar " << status->GetSize().x << " wide";

    // Idle time sets the buttons' states.
    app.OnIdle(0);
    // wx knows the tools by its own ids, so the framework's command ids are translated before
    // asking the tool bar.
    const int newId = host.CommandIds().ToWx(ID_FILE_NEW);
    const int openId = host.CommandIds().ToWx(ID_FILE_OPEN);
    EXPECT_TRUE(toolBar->GetToolEnabled(newId));
    EXPECT_FALSE(toolBar->GetToolEnabled(openId));
    main->m_wndToolBar.HideButton(ID_FILE_OPEN);
    // A hidden button is taken out of the wx tool bar, not merely greyed.
    EXPECT_EQ(toolBar->FindTool(openId), nullptr);
}

TEST_F(WxFrameTest, TheMenuBarHasRoomForItsTitlesWhenTheFrameFirstShows)
{
    // The first show of a program's first window, while the window manager
    // tells the size of its decorations.
    GtkComplaints complaints;
    OpenMainFrame();
    EXPECT_EQ(complaints.Text(), "");
    ASSERT_NE(Frame()->GetMenuBar(), nullptr);
    EXPECT_EQ(Frame()->GetMenuBar()->GetMenuCount(), 2u);
}

TEST_F(WxFrameTest, BarsChangedWhileTheFrameDoesNotRedrawAreLaidOutWhenItDoesAgain)
{
    OpenMainFrame();
    wxWindow* edit = CWxWindowPeer::WindowOf(&main->m_wndEditBar);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsShown());
    main->SetRedraw(false);
    EXPECT_TRUE(Frame()->IsFrozen());
    // The bar is told to hide while the frame is frozen. The framework's peer reports it at once,
    // but the wx window stays shown until the layout runs.
    main->ShowControlBar(&main->m_wndEditBar, false, false);
    main->RecalcLayout();
    EXPECT_FALSE(main->m_wndEditBar.GetPeer()->IsVisible()) << "the bar's pane is hidden at once";
    EXPECT_TRUE(edit->IsShown()) << "its layout waits";
    // Thawing runs the layout that RecalcLayout could not do above, and only then does the wx
    // window hide.
    main->SetRedraw(true);
    EXPECT_FALSE(Frame()->IsFrozen());
    EXPECT_FALSE(edit->IsShown());
    main->SetRedraw(true); // once more: nothing to thaw
    EXPECT_FALSE(Frame()->IsFrozen());
}

TEST_F(WxFrameTest, MenusTakeTheirStatesWhenTheyOpenAndSendTheirCommands)
{
    // The recent file list is set up before a file is added to it.
    app.LoadStdProfileSettings(5);
    OpenMainFrame();
    app.AddToRecentFileList(L"/projects/site.nts");
    wxMenu* file = Frame()->GetMenuBar()->GetMenu(0);
    // A made-up event stands for the user opening the menu. It is handled before ProcessEvent
    // returns, so the items can be read right after.
    wxMenuEvent opening(wxEVT_MENU_OPEN, 0, file);
    Frame()->GetEventHandler()->ProcessEvent(opening);
    wxMenuItem* recent = file->FindItemByPosition(3);
    // The entry shows its number as the access key and the file name without its directory:
    // "/projects/site.nts" becomes "&1 site.nts".
    EXPECT_EQ(recent->GetItemLabel(), "&1 site.nts");
    EXPECT_TRUE(recent->IsEnabled());
    EXPECT_FALSE(file->FindItem(host.CommandIds().ToWx(ID_FILE_OPEN))->IsEnabled());

    // The menu event carries the wx id, which the frame has to turn back into ID_FILE_NEW for the
    // command to make a document.
    wxCommandEvent chosen(wxEVT_MENU, host.CommandIds().ToWx(ID_FILE_NEW));
    Frame()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
}

TEST_F(WxFrameTest, ChildFrameIsATabSplitIntoTwoRows)
{
    OpenMainFrame();
    app.OnFileNew();
    Pump(std::chrono::milliseconds(200));
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* tab = dynamic_cast<wxAuiMDIChildFrame*>(CWxWindowPeer::WindowOf(child));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetTitle(), "Notes1");
    // The document's menu is the frame's while the child is active.
    EXPECT_EQ(Frame()->GetMenuBar()->GetMenuLabelText(1), "Edit");

    CSplitterWnd& splitter = static_cast<CSplitChildFrame*>(child)->m_wndSplitter;
    auto* split = dynamic_cast<wxSplitterWindow*>(CWxWindowPeer::WindowOf(&splitter));
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->IsSplit());
    EXPECT_EQ(split->GetSplitMode(), wxSPLIT_HORIZONTAL);
    int top = 0;
    int bottom = 0;
    int minimum = 0;
    splitter.GetRowInfo(0, top, minimum);
    splitter.GetRowInfo(1, bottom, minimum);
    EXPECT_EQ(top, 100);
    EXPECT_GT(bottom, 0);

    // 70 % to the first row; a proportional splitter keeps the share when
    // the frame grows.
    splitter.SetProportionalResize(true);
    // Multiplied before it is divided, as 7 / 10 alone is 0 in whole numbers. Rows of 100 and 400
    // would give 350 to the first.
    splitter.SetRowInfo(0, (top + bottom) * 7 / 10, 0);
    // The new height is applied by the layout, so the rows are read only after it.
    splitter.RecalcLayout();
    Pump(std::chrono::milliseconds(100));
    splitter.GetRowInfo(0, top, minimum);
    splitter.GetRowInfo(1, bottom, minimum);
    // The share reached is measured, since whole pixels and the sash keep it from being exactly
    // 0.7. After the frame grew by 200 it is compared with this value.
    const double share = static_cast<double>(top) / (top + bottom);
    EXPECT_NEAR(share, 0.7, 0.02);
    main->MoveWindow(CRect(20, 20, 820, 820));
    Pump(std::chrono::milliseconds(300));
    splitter.GetRowInfo(0, top, minimum);
    splitter.GetRowInfo(1, bottom, minimum);
    EXPECT_NEAR(static_cast<double>(top) / (top + bottom), share, 0.03);

    // Closing the document's tab takes the document along.
    child->SendMessage(WM_CLOSE);
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 0);
    // No child is active any more, so the main frame's own menu is back.
    EXPECT_EQ(Frame()->GetMenuBar()->GetMenuLabelText(1), "View");
}

TEST_F(WxFrameTest, BarStateComesBackAfterTheFrameIsMadeAgain)
{
    OpenMainFrame();
    app.OnFileNew(); // a child frame split into two rows
    Pump(std::chrono::milliseconds(100));
    auto* child = dynamic_cast<CSplitChildFrame*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_wndSplitter.GetRowCount(), 2);
    main->DockControlBar(&main->m_wndEditBar, AFX_IDW_DOCKBAR_RIGHT);
    main->ShowControlBar(&main->m_wndStatusBar, false, false);
    main->ShowControlBar(&main->m_wndToolBar, false, false);
    // The layout settles first, so that the string taken here is the one SaveBarState stores.
    Pump(std::chrono::milliseconds(100));
    const std::wstring perspective = Aui()->SavePerspective().ToStdWstring();
    main->SaveBarState(L"ToolBar");
    // Opened after the save, so it reads what was just written.
    const qlm::CProfileFile profile(app.m_strProfileName);
    EXPECT_EQ(profile.GetString(L"ToolBar-Summary", L"Layout", L""), perspective);
    main->SendMessage(WM_CLOSE);
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(host.Run(), 0); // the quit request of the closed main window

    OpenMainFrame();
    // The new frame starts with the tool bar shown, which proves that the hiding below comes from
    // LoadBarState.
    EXPECT_TRUE(main->m_wndToolBar.GetPeer()->IsVisible());
    main->LoadBarState(L"ToolBar");
    Pump(std::chrono::milliseconds(100));
    EXPECT_FALSE(main->m_wndToolBar.GetPeer()->IsVisible());
    EXPECT_FALSE(main->m_wndStatusBar.GetPeer()->IsVisible());
    EXPECT_TRUE(main->m_wndEditBar.GetPeer()->IsVisible());
    EXPECT_EQ(main->m_wndEditBar.GetDockSide(), AFX_IDW_DOCKBAR_RIGHT);
    // The whole layout string has to match, not only the bars checked one by one.
    EXPECT_EQ(Aui()->SavePerspective().ToStdWstring(), perspective);
}

TEST_F(WxFrameTest, PrintingAViewIntoAPdfFile)
{
    OpenMainFrame();
    CPageView* view = OpenPageView();
    ASSERT_NE(view, nullptr);
    // With a file name set, the output goes there.
    app.m_printSettings.outputFile = dir.File(L"page.pdf");
    EXPECT_TRUE(CPrintJob::Print(*view, false, true));
    const std::string pdf = dir.ReadBytes(L"page.pdf");
    ASSERT_GT(pdf.size(), 100u);
    // A PDF file starts with this mark, and its page tree gives the number of pages as "/Count".
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

TEST_F(WxFrameTest, PreviewShowsTheViewsPageInAPreviewFrame)
{
    OpenMainFrame();
    CPageView* view = OpenPageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CPrintJob::Print(*view, true));
    // Print gives back only success, so the preview frame is looked for among wx's top-level
    // windows.
    wxPreviewFrame* preview = nullptr;
    wxTimer ticks; // keeps the loop looking at the clock
    ticks.Start(20);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    host.PumpUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(window))
                preview = frame;
        // The frame may exist before its page is drawn, so both are awaited; the time limit keeps
        // a failure from hanging the test.
        return (preview && view->m_nPrintedPages >= 1) || std::chrono::steady_clock::now() > end;
    });
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Notes1");
    EXPECT_GE(view->m_nPrintedPages, 1); // the page shown was drawn by the view
    // Closed here so that the preview is gone before the fixture takes down the main frame whose
    // view it shows.
    preview->Close(true);
    Pump(std::chrono::milliseconds(100));
}

// A form of one edit, shown as a view of the notes document.
constexpr UINT kFormTemplate = 30300;

class CNameForm : public CFormView {
public:
    CNameForm() : CFormView(kFormTemplate) {}
    // The first text of the edit; the exchange below carries it to the control and back.
    std::wstring m_name = L"north feed";

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_name); }
};

// Builds the form's template in code where a program would load a resource. An id it does not know
// returns false and leaves the spec untouched.
class CFormApp : public CFrameTestApp {
public:
    bool LoadDialogTemplate(UINT id, CDialogSpec& spec) const override
    {
        if (id != kFormTemplate)
            return false;
        // The template asks for a popup with a caption, yet the form has to become a child panel
        // of its frame, which the test checks.
        spec.style = WS_POPUP | WS_CAPTION;
        spec.rect = CRect(0, 0, 200, 60);
        CDialogItemSpec edit;
        edit.className = L"Edit";
        edit.id = 1001;
        edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        edit.rect = CRect(10, 10, 150, 24);
        spec.items.push_back(edit);
        return true;
    }
};

TEST(WxFormView, FormViewIsAPanelWithTheTemplatesControls)
{
    CWxHost host;
    CFormApp app;
    // The document frame is a plain CFrameWnd here, so the form needs no main frame with tabs.
    app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(notes::kTemplateId, CreateObjectOf<notes::CNotesDoc>(),
                                                           CreateObjectOf<CFrameWnd>(), CreateObjectOf<CNameForm>()));
    app.OnFileNew();
    CDocument* doc = app.GetDocManager()->GetTemplate(0)->GetDocument(0);
    ASSERT_NE(doc, nullptr);
    auto* form = dynamic_cast<CNameForm*>(doc->GetView(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDlgItemText(1001), L"north feed");
    wxWindow* panel = CWxWindowPeer::WindowOf(form);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsTopLevel());
    EXPECT_EQ(panel->GetParent(), CWxWindowPeer::WindowOf(form->GetParentFrame()));
    form->SetDlgItemText(1001, L"south feed");
    // True reads the controls into the members; until then m_name still holds the first text.
    EXPECT_TRUE(form->UpdateData(true));
    EXPECT_EQ(form->m_name, L"south feed");
    // The frame goes while the application and the host still exist.
    form->GetParentFrame()->DestroyWindow();
}

} // namespace

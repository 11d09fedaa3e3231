// The main frame on the headless host: feature flags, the mode machine with
// pricing windows that a test controls, opening files by their kind, the
// open dialog's filters, the bars across the modes, help pages and the web
// site.

#include "app/CEditModeView.h"
#include "app/CMainFrame.h"
#include "app/CPricingWnd.h"
#include "app/CQuillmarApp.h"
#include "app/CQuillmarDocManager.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/core/CProgramStarter.h"
#include "platform/framework/CView.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/profile/CProfileFile.h"
#include "platform/resources/CMenuTemplate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A pricing window whose answers the test sets; it records what it was asked.
struct CPricingScript {
    bool config = true;
    bool open = true;
    bool close = true;
    std::vector<std::wstring> opened;
    int created = 0;
};

// Both answers and records live in a script owned by the test frame, not in the window. A test can
// therefore change an answer while the window is open and still read what was recorded after the
// window has deleted itself.
class CScriptedPricingWnd : public CPricingWnd {
public:
    explicit CScriptedPricingWnd(CPricingScript& script) : m_script(script) { ++script.created; }
    bool LoadConfig() override { return m_script.config; }
    bool OpenFile(const std::wstring& path) override
    {
        // The path is recorded before the answer is given, so an open that is made to fail still
        // leaves its entry.
        m_script.opened.push_back(path);
        return m_script.open;
    }
    bool CanClose() override
    {
        // Destroying the window deletes this object: nothing of it is read after.
        const bool close = m_script.close;
        // Agreeing to close also closes: when this returns true the window has already been
        // destroyed, and the caller's pointer to it is dead. A refusal leaves the window as it
        // was.
        if (close)
            DestroyWindow();
        return close;
    }

private:
    CPricingScript& m_script;
};

// Only the two window factories and the question for the kind of a new document are replaced. The
// mode changes, the menus, the bars and the handling of paths that the tests check are those of
// CMainFrame itself.
class CTestMainFrame : public CMainFrame {
public:
    explicit CTestMainFrame(CProgramStarter* starter) : CMainFrame(starter) {}
    CPricingScript linear;
    CPricingScript reference;
    // Set to false, these make the matching factory return null, which plays the case of a pricing
    // window that cannot be made at all. That differs from a window that exists but fails in
    // LoadConfig or OpenFile.
    bool linearAvailable = true;
    bool refAvailable = true;
    // The answer given to File New in the idle mode: 0 means nothing was chosen, 10 leads to the
    // linear mode and 30 to the design mode.
    int newKind = 0;

protected:
    std::unique_ptr<CPricingWnd> NewLinearWnd() override
    {
        return linearAvailable ? std::make_unique<CScriptedPricingWnd>(linear) : nullptr;
    }
    std::unique_ptr<CPricingWnd> NewRefWnd() override
    {
        return refAvailable ? std::make_unique<CScriptedPricingWnd>(reference) : nullptr;
    }
    int ChooseNewDocKind() override { return newKind; }
};

// Stands in for the starting of programs: nothing is run, and the argument lists are kept in the
// order of the attempts.
class CRecordingStarter : public CProgramStarter {
public:
    bool Start(const std::vector<std::wstring>& arguments) override
    {
        // Recorded before success is decided, so failed attempts count too. An opener that fails
        // followed by a browser that starts adds two entries.
        started.push_back(arguments);
        // The list must hold at least the program name. While failing is empty, every named
        // program succeeds.
        return arguments[0] != failing;
    }
    std::vector<std::vector<std::wstring>> started;
    std::wstring failing;
};

// A view with edit modes that counts the cancels it receives.
class CModeView : public CView, public CEditModeView {
public:
    void CancelMode() override { ++cancels; }
    int cancels = 0;
};

CMenuItemTemplate MenuItem(std::uint16_t id, std::wstring text)
{
    CMenuItemTemplate item;
    item.id = id;
    item.text = std::move(text);
    return item;
}

// Builds a submenu entry. It sets no id, so a popup is found by its position, while the items
// inside it are found by their ids.
CMenuItemTemplate MenuPopup(std::wstring text, std::vector<CMenuItemTemplate> items)
{
    CMenuItemTemplate popup;
    popup.popup = true;
    popup.text = std::move(text);
    popup.items = std::move(items);
    return popup;
}

// The application with a reference menu of the shape the frame trims: File
// with its export popup at position 10 (CSV, XML), then Edit, View and
// Lighting (calculation, guide).
class CMenuTestApp : public CQuillmarApp {
public:
    bool LoadMenuResource(UINT id, CMenuTemplate& menu) const override
    {
        // Only the reference menu is replaced; other ids, such as the idle menu's, still go to the
        // application's own loader.
        if (id != CMainFrame::IDR_REF_MENU)
            return CQuillmarApp::LoadMenuResource(id, menu);
        std::vector<CMenuItemTemplate> file;
        // Ten plain items fill positions 0 to 9, so that the export popup added next lands at
        // position 10, where the frame looks for it.
        for (std::uint16_t i = 0; i < 10; ++i)
            file.push_back(MenuItem(static_cast<std::uint16_t>(40000 + i), L"item"));
        file.push_back(MenuPopup(L"Export", {MenuItem(40100, L"CSV"), MenuItem(40101, L"XML")}));
        // Lighting stands at position 3 and Help at 4. When the frame drops Lighting, Help moves
        // up to 3, which is how the menu test tells the two cases apart.
        menu.items = {MenuPopup(L"File", file), MenuPopup(L"Edit", {MenuItem(40200, L"Copy")}),
                      MenuPopup(L"View", {MenuItem(40300, L"Zoom")}),
                      MenuPopup(L"Lighting", {MenuItem(CMainFrame::ID_LIGHTING_CALC, L"Calculation"),
                                              MenuItem(CMainFrame::ID_LIGHTING_GUIDE, L"Guide")}),
                      MenuPopup(L"Help", {MenuItem(32967, L"Index")})};
        return true;
    }
};

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest()
    {
        // Settings go to a file in this test's own temporary folder, so what one test writes or
        // saves on closing does not reach the next.
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strHelpFilePath = L"/opt/quillmar/help/quillmar.hhp";
        // This becomes template 0, which SavedDesign uses. A template that a test adds later gets
        // index 1.
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(CQuillmarApp::IDR_DESIGN_DOC,
                                                               CreateObjectOf<CPavinDoc>(),
                                                               CreateObjectOf<CMDIChildWnd>(), CreateObjectOf<CView>()));
    }
    ~MainFrameTest() override
    {
        // The frame deletes itself when its window goes (a test may have
        // closed it): reach it only through a reference that knows.
        if (CWnd* wnd = frameRef.Get(); wnd && wnd->HasWindow())
            wnd->DestroyWindow();
    }

    void Set(const wchar_t* section, const wchar_t* key, const wchar_t* value)
    {
        app.WriteSetting(section, key, value);
    }
    // Makes the frame as the start-up does and takes it to the idle mode.
    CTestMainFrame& Open()
    {
        // The raw pointer and the reference are taken while the local still owns the frame,
        // because OwnSelf then receives that ownership and the frame deletes itself with its
        // window.
        auto made = std::make_unique<CTestMainFrame>(&starter);
        frame = made.get();
        frameRef = frame->GetRef();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        return *frame;
    }
    static bool Shown(const CControlBar& bar) { return bar.GetPeer()->IsVisible(); }
    // The order is edit, zoom, label, view. The expected vectors in the tests rely on it: {true,
    // false, false, true} means that zoom and label are hidden.
    std::vector<bool> ExtraBarsShown() const
    {
        return {Shown(frame->m_wndEditBar), Shown(frame->m_wndZoomBar), Shown(frame->m_wndLabelBar),
                Shown(frame->m_wndViewBar)};
    }
    // A design document saved in the folder, closed again.
    std::wstring SavedDesign(const std::wstring& name)
    {
        // An empty path asks the template for a new document instead of one read from disk.
        CDocument* doc = app.GetDocManager()->GetTemplate(0)->OpenDocumentFile(L"");
        const std::wstring path = dir.File(name);
        EXPECT_TRUE(doc && doc->OnSaveDocument(path));
        // Closed again so that the tests start with no open document and a later open has to read
        // the file.
        doc->OnCloseDocument();
        return path;
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // application and outlasts it.
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CMenuTestApp app;
    CRecordingStarter starter;
    // Not an owner, and not reset when the frame deletes itself. After a test closes the frame,
    // only frameRef may be asked.
    CTestMainFrame* frame = nullptr;
    CWndRef frameRef;
};

// Checks how four settings become three flags. Only the exact text "1" hides a mode, and 3D has
// two keys, either of which is enough. When both pricing modes are hidden, the 3D flag stays false
// whatever its keys say, so that at least one mode is left.
TEST_F(MainFrameTest, FeatureFlagsHideModesButNeverDesignWithBothPricingModes)
{
    struct Case {
        std::map<std::wstring, std::wstring> keys;
        bool noML, noRF, no3D;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{{L"NoML", L"1"}}, true, false, false},
        {{{L"NoRF", L"1"}}, false, true, false},
        {{{L"NoPAVN", L"1"}}, false, false, true},
        {{{L"No3D", L"1"}, {L"NoPAVN", L"0"}}, false, false, true},
        {{{L"No3D", L"yes"}, {L"NoPAVN", L"true"}, {L"NoML", L"2"}, {L"NoRF", L"On"}}, false, false, false},
        {{{L"NoML", L"1"}, {L"NoRF", L"1"}, {L"No3D", L"1"}}, true, true, false},
        {{{L"NoML", L"1"}, {L"NoRF", L"1"}, {L"NoPAVN", L"1"}}, true, true, false},
    };
    for (const Case& c : cases) {
        // Each round writes all four keys, with "0" for those the case does not name; otherwise a
        // "1" from an earlier case would still count.
        for (const wchar_t* key : {L"NoML", L"NoRF", L"No3D", L"NoPAVN"})
            Set(L"Database", key, c.keys.count(key) ? c.keys.at(key).c_str() : L"0");
        // A new frame for each case, because the flags are read in the constructor. No window is
        // needed for this.
        CMainFrame flags;
        EXPECT_EQ(flags.m_bNoML, c.noML);
        EXPECT_EQ(flags.m_bNoRF, c.noRF);
        EXPECT_EQ(flags.m_bNo3D, c.no3D);
    }
}

// In the idle mode the visible kinds share one entry. In the design and pricing modes the mode's
// own kind comes first, the other visible ones follow as entries of their own, and the default
// extension is that of the mode.
TEST_F(MainFrameTest, TheOpenFilterFollowsTheModeAndTheHiddenKinds)
{
    struct Case {
        int mode;
        bool noDesign, noRef, noLinear;
        const wchar_t* filter;
        const wchar_t* ext;
    };
    const Case cases[] = {
        {CMainFrame::kModeIdle, false, false, false, L"Files (*.run;*.ref;*.lin)|*.run;*.ref;*.lin|All|*.*||", L"run"},
        {CMainFrame::kModeIdle, true, false, false, L"Files (*.ref;*.lin)|*.ref;*.lin|All|*.*||", L""},
        {CMainFrame::kModeDesign, false, false, false,
         L"Files (*.run)|*.run|By reference (*.ref)|*.ref|Linear (*.lin)|*.lin|All|*.*||", L"run"},
        {CMainFrame::kModeDesign, false, true, false, L"Files (*.run)|*.run|Linear (*.lin)|*.lin|All|*.*||", L"run"},
        {CMainFrame::kModeLinear, false, false, false,
         L"Linear (*.lin)|*.lin|Files (*.run)|*.run|By reference (*.ref)|*.ref|All|*.*||", L"lin"},
        {CMainFrame::kModeRef, true, false, true, L"By reference (*.ref)|*.ref|All|*.*||", L"ref"},
        {CMainFrame::kModeStart, false, false, false, L"Files (*.run)|*.run|All|*.*||", L""},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so the cases with an empty extension prove that the
        // function clears it and does not merely leave it alone.
        std::wstring ext = L"unchanged";
        EXPECT_EQ(CMainFrame::BuildOpenFilter(c.mode, L"Files (*.run)", L"Linear", L"By reference", L"All", c.noDesign,
                                              c.noRef, c.noLinear, ext),
                  c.filter);
        EXPECT_EQ(ext, c.ext);
    }
    // Without names of their own, the pricing files take the design item's.
    std::wstring ext;
    // The design item is hidden here, yet its name still serves as the pattern: "Files (*.run)"
    // becomes "Files (*.lin)" and "Files (*.ref)" for the two unnamed kinds.
    EXPECT_EQ(CMainFrame::BuildOpenFilter(CMainFrame::kModeLinear, L"Files (*.run)", L"", L"", L"All", true, false,
                                          false, ext),
              L"Files (*.lin)|*.lin|Files (*.ref)|*.ref|All|*.*||");
}

// The result is the last four characters in upper case, so callers compare with ".LIN" or ".REF".
// A name that is nothing but ".lin" has exactly four characters and gives an empty result.
TEST_F(MainFrameTest, TheExtensionTestIgnoresCaseAndNeedsMoreThanFourCharacters)
{
    EXPECT_EQ(CMainFrame::OpenerExtension(L"/p/Offer.Lin"), L".LIN");
    EXPECT_EQ(CMainFrame::OpenerExtension(L"a.rEf"), L".REF");
    EXPECT_EQ(CMainFrame::OpenerExtension(L".lin"), L"");
    EXPECT_EQ(CMainFrame::OpenerExtension(L"ab"), L"");
}

// The path is passed by reference and carries part of the result. A pricing file has no document
// to return, so the result is null on success as well, and only the emptied path tells success
// from a file that could not be read.
TEST_F(MainFrameTest, PricingFilesOpenInTheirWindowAndEmptyThePath)
{
    CTestMainFrame& main = Open();
    std::wstring path = dir.File(L"offer.Lin");
    EXPECT_EQ(main.OnFileOpen(path), nullptr);
    EXPECT_TRUE(path.empty()) << "success of a pricing file";
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    ASSERT_NE(main.m_pLinearWnd, nullptr);
    // The window receives the path as it was written; upper case is used only for the comparison
    // of the extension.
    EXPECT_EQ(main.linear.opened, std::vector<std::wstring>{dir.File(L"offer.Lin")});

    // A window that keeps its unsaved work stops the next open.
    main.linear.close = false;
    path = dir.File(L"prices.ref");
    EXPECT_EQ(main.OnFileOpen(path), nullptr);
    EXPECT_TRUE(path.empty()) << "the recent-file entry stays";
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    // The old window is asked before the new one is made: after a refusal the reference factory
    // has not even been called.
    EXPECT_EQ(main.reference.created, 0);

    // Once it agrees, the reference window takes its place.
    main.linear.close = true;
    path = dir.File(L"prices.ref");
    main.OnFileOpen(path);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeRef);
    EXPECT_EQ(main.m_pLinearWnd, nullptr);
    ASSERT_NE(main.m_pRefWnd, nullptr);
    // No lighting setting is written in this test, so both buttons showing is the default for
    // missing keys.
    EXPECT_FALSE(main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_CALC));
    EXPECT_FALSE(main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_GUIDE));

    // Closing the window by itself takes the frame back to the idle mode.
    main.m_pRefWnd->SendMessage(WM_CLOSE);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pRefWnd, nullptr);
    EXPECT_TRUE(main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_CALC));
    EXPECT_TRUE(main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_GUIDE));
}

// Three failures are played in turn: a file that is not read, a configuration that is not loaded
// and a window that is not made. All end in the idle mode, but they differ in the path, the return
// value and the message.
TEST_F(MainFrameTest, FailuresOfThePricingWindowLeaveTheModeAgain)
{
    CTestMainFrame& main = Open();
    // A file that cannot be read: result 0, the path kept for the recent list.
    main.linear.open = false;
    std::wstring path = dir.File(L"broken.lin");
    main.OnFileOpen(path);
    EXPECT_EQ(path, dir.File(L"broken.lin"));
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    EXPECT_EQ(main.m_pLinearWnd, nullptr);
    // A configuration that cannot be loaded: the mode is left, yet the
    // creation counts as done.
    main.linear.open = true;
    main.linear.config = false;
    EXPECT_TRUE(main.CreateLinearWnd(nullptr));
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    // No window at all (its work is not there yet): a message, then the same.
    main.refAvailable = false;
    path = dir.File(L"prices.ref");
    main.OnFileOpen(path);
    // Unlike the unreadable file above, a window that could not be made still empties the path.
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
    // The count covers the whole test, so the two earlier failures put up no message from the
    // frame.
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // Pricing windows come only from the idle mode.
    main.EnterDesignMode();
    EXPECT_FALSE(main.CreateRefWnd(nullptr));
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
}

// GDE governs the calculation and GDC the guide. Any number above zero turns one on, as "3" shows,
// while "-1" and text turn it off; this is looser than the feature flags, which accept only "1".
TEST_F(MainFrameTest, TheLightingSettingsChooseTheReferenceButtonsAndMenu)
{
    struct Case {
        const wchar_t* gde;
        const wchar_t* gdc;
        bool calculation, guide;
    };
    const Case cases[] = {{L"1", L"1", true, true}, {L"1", L"0", true, false}, {L"0", L"3", false, true},
                          {L"0", L"0", false, false}, {L"-1", L"x", false, false}};
    CTestMainFrame& main = Open();
    for (const Case& c : cases) {
        // Written before the window is created, because entering the reference mode is when the
        // buttons and the menu are adjusted to the settings.
        Set(L"Ref", L"GDE", c.gde);
        Set(L"Ref", L"GDC", c.gdc);
        ASSERT_TRUE(main.CreateRefWnd(nullptr));
        EXPECT_EQ(!main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_CALC), c.calculation) << c.gde;
        EXPECT_EQ(!main.m_wndToolBar.IsButtonHidden(CMainFrame::ID_LIGHTING_GUIDE), c.guide) << c.gdc;
        const CMenu* menu = main.GetMenu();
        ASSERT_EQ(menu, &main.m_menu);
        // Position 0 is File and position 10 its export popup. The menu resource gives it two
        // items, CSV and XML, and the frame must have removed the second.
        const CMenu* exports = menu->GetSubMenu(0)->GetSubMenu(10);
        ASSERT_NE(exports, nullptr);
        EXPECT_EQ(exports->GetMenuItemCount(), 1u) << "the CSV export only";
        EXPECT_EQ(exports->GetMenuItemID(0), 40100u);
        const bool any = c.calculation || c.guide;
        // Five popups while at least one lighting item remains, four when both are off, because
        // the frame then removes the empty Lighting popup as well.
        EXPECT_EQ(menu->GetMenuItemCount(), any ? 5u : 4u);
        EXPECT_EQ(menu->GetMenuString(3, MF_BYPOSITION), any ? L"Lighting" : L"Help");
        // A search by command also looks inside the popups, so "not found" means that the item was
        // removed and not just greyed.
        EXPECT_EQ(menu->GetMenuState(CMainFrame::ID_LIGHTING_CALC, MF_BYCOMMAND) != MENU_ITEM_NOT_FOUND,
                  c.calculation);
        EXPECT_EQ(menu->GetMenuState(CMainFrame::ID_LIGHTING_GUIDE, MF_BYCOMMAND) != MENU_ITEM_NOT_FOUND, c.guide);
        // Needed in each round: a pricing window can be created only from the idle mode, so the
        // next case would fail without it.
        EXPECT_TRUE(main.LeaveRefMode());
        EXPECT_EQ(main.GetMenu()->GetMenuItemCount(), 3u) << "the idle menu again";
    }
}

TEST_F(MainFrameTest, FileNewFollowsTheModeAndStopsWhenTheWindowKeepsItsWork)
{
    CTestMainFrame& main = Open();
    main.OnFileNew();
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle) << "nothing chosen";
    main.newKind = 10;
    main.OnFileNew();
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    CPricingWnd* first = main.m_pLinearWnd;
    // Cancelling the question keeps the window as it is.
    main.linear.close = false;
    main.OnFileNew();
    EXPECT_EQ(main.m_pLinearWnd, first);
    EXPECT_EQ(main.linear.created, 1);
    // Agreeing gives a fresh window.
    main.linear.close = true;
    main.OnFileNew();
    // The count shows that a second window was made. Comparing pointers would not, since a new
    // object may get the address of the deleted one.
    EXPECT_EQ(main.linear.created, 2);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    // Back to the idle mode first, so that the next File New asks for the kind again.
    EXPECT_TRUE(main.LeaveLinearMode());
    // Design makes the first design document and sets it up.
    main.newKind = 30;
    main.OnFileNew();
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
    EXPECT_TRUE(main.MDIGetActive() && main.MDIGetActive()->IsZoomed());
    // Its closing takes the frame back to the idle mode.
    main.SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
}

// The design mode's choice of bars must survive the idle mode, which hides all four. The frame
// therefore has to remember that choice apart from what is on the screen, both for the next design
// mode and for the saved layout.
TEST_F(MainFrameTest, TheExtraBarsComeBackAsTheyWereInTheDesignMode)
{
    CTestMainFrame& main = Open();
    EXPECT_EQ(ExtraBarsShown(), std::vector<bool>(4, false));
    main.EnterDesignMode();
    EXPECT_EQ(ExtraBarsShown(), std::vector<bool>(4, true));
    EXPECT_FALSE(main.m_wndToolBar.IsButtonHidden(ID_EDIT_UNDO));
    // The user hides the zoom and label bars.
    main.SendMessage(WM_COMMAND, CMainFrame::ID_ZOOMBAR);
    main.SendMessage(WM_COMMAND, CMainFrame::ID_LABELBAR);
    EXPECT_EQ(ExtraBarsShown(), (std::vector<bool>{true, false, false, true}));
    main.EnterIdleMode();
    EXPECT_EQ(ExtraBarsShown(), std::vector<bool>(4, false));
    EXPECT_TRUE(main.m_wndToolBar.IsButtonHidden(ID_EDIT_REDO));
    main.EnterDesignMode();
    EXPECT_EQ(ExtraBarsShown(), (std::vector<bool>{true, false, false, true}));
    main.EnterIdleMode();

    // Closing in the idle mode saves the layout with those bars shown.
    main.SendMessage(WM_CLOSE);
    const qlm::CProfileFile settings(app.Path());
    std::map<std::wstring, std::wstring> visible;
    // The number in a section name does not say which bar it describes, so the values are gathered
    // under the BarID and looked up by that.
    for (int i = 0; i < 6; ++i) {
        const std::wstring section = L"ToolBar-Bar" + std::to_wstring(i);
        visible[settings.GetString(section, L"BarID", L"")] = settings.GetString(section, L"Visible", L"");
    }
    // These are the choices of the design mode, not the state at closing, when the extra bars were
    // hidden. The view bar, 33015, is saved as shown and the label bar, 32993, as hidden.
    EXPECT_EQ(visible[L"32872"], L"1");
    EXPECT_EQ(visible[L"32873"], L"0");
    EXPECT_EQ(visible[L"32993"], L"0");
    EXPECT_EQ(visible[L"33015"], L"1");
    EXPECT_EQ(visible[L"59392"], L"1");
    EXPECT_NE(settings.GetString(L"Application Layout", L"NormalPos", L""), L"");
}

TEST_F(MainFrameTest, ADesignFileOpensInTheDesignModeAndClosingItGoesBackToIdle)
{
    CTestMainFrame& main = Open();
    const std::wstring path = SavedDesign(L"site.run");
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle) << "the document made for the test has gone";
    // A copy, because OnFileOpen may empty the string it is given and the path is needed again
    // below.
    std::wstring open = path;
    CDocument* doc = main.OnFileOpen(open);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
    EXPECT_TRUE(main.MDIGetActive() && main.MDIGetActive()->IsZoomed()) << "the first document is maximised";

    // A pricing file while the modified design asks to save: cancel keeps all.
    doc->SetModifiedFlag(true);
    // The answer is queued before the call that puts the question; the modified flag is what makes
    // the design ask.
    host.Prompts().AnswerMessageBox(IDCANCEL);
    std::wstring pricing = dir.File(L"offer.lin");
    EXPECT_EQ(main.OnFileOpen(pricing), nullptr);
    // A cancelled switch empties the path although nothing was opened, just as when a pricing
    // window refuses to close.
    EXPECT_TRUE(pricing.empty());
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);

    // Without the changes the design closes and the linear window opens.
    doc->SetModifiedFlag(false);
    pricing = dir.File(L"offer.lin");
    main.OnFileOpen(pricing);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeLinear);
    EXPECT_TRUE(main.LeaveLinearMode());

    // With design hidden, a design file opens nothing and keeps its path.
    main.m_bNo3D = true;
    open = path;
    EXPECT_EQ(main.OnFileOpen(open), nullptr);
    EXPECT_EQ(open, path);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeIdle);
}

// An empty path makes OnFileOpen show the dialog. Both rounds begin in the idle mode, so the
// filter expected is the one that joins the three kinds.
TEST_F(MainFrameTest, TheOpenDialogStartsInTheProjectsFolderWithTheFilterOfTheMode)
{
    CTestMainFrame& main = Open();
    host.Prompts().CancelFileDialog();
    std::wstring path;
    EXPECT_EQ(main.OnFileOpen(path), nullptr);
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& asked = host.Prompts().FileDialogs()[0];
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.initialDir, dir.Folder());
    EXPECT_EQ(asked.defaultExt, L"run");
    EXPECT_NE(asked.filter.find(L"|*.run;*.ref;*.lin|"), std::wstring::npos) << qlm::ToUtf8(asked.filter);
    EXPECT_TRUE(asked.flags & OFN_FILEMUSTEXIST);
    EXPECT_TRUE(asked.flags & OFN_HIDEREADONLY);

    // The file chosen comes back through the application and opens.
    const std::wstring design = SavedDesign(L"plan.run");
    // The path is still empty after the cancelled dialog, so the next call asks again and receives
    // this answer.
    host.Prompts().AnswerFileDialog(design);
    main.OnFileOpen(path);
    EXPECT_EQ(main.GetMode(), CMainFrame::kModeDesign);
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
}

// The table checks the choice of page without a window: pages end in 2 for design, 1 for linear
// and 3 for reference. The modes without a page give an empty string, except for the SOS page,
// which does not depend on the mode. One real command then shows that the page is appended to the
// application's help file path.
TEST_F(MainFrameTest, HelpOpensThePageOfTheMode)
{
    struct Case {
        UINT command;
        int mode;
        const wchar_t* page;
    };
    const Case cases[] = {
        {CMainFrame::ID_HELP_INDEX, CMainFrame::kModeDesign, L"::/INDEX_2.htm"},
        {CMainFrame::ID_HELP_INDEX, CMainFrame::kModeLinear, L"::/INDEX_1.htm"},
        {CMainFrame::ID_HELP_INDEX, CMainFrame::kModeRef, L"::/INDEX_3.htm"},
        {CMainFrame::ID_HELP_INDEX, CMainFrame::kModeIdle, L""},
        {CMainFrame::ID_TUTORIAL, CMainFrame::kModeDesign, L"::/DIDAC_2.htm"},
        {CMainFrame::ID_TUTORIAL, CMainFrame::kModeRef, L"::/DIDAC_3.htm"},
        {CMainFrame::ID_TUTORIAL, CMainFrame::kModeStart, L""},
        {CMainFrame::ID_HELP_SOS, CMainFrame::kModeLinear, L"::/SOS.htm#SOS"},
        {CMainFrame::ID_HELP_SOS, CMainFrame::kModeIdle, L"::/SOS.htm#SOS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::HelpPage(c.command, c.mode), c.page);
    CTestMainFrame& main = Open();
    main.EnterDesignMode();
    main.SendMessage(WM_COMMAND, CMainFrame::ID_TUTORIAL);
    ASSERT_EQ(host.HelpTopics().size(), 1u);
    EXPECT_EQ(host.HelpTopics()[0], L"/opt/quillmar/help/quillmar.hhp::/DIDAC_2.htm");
}

TEST_F(MainFrameTest, OnlyAWebAddressGoesToTheBrowserAsItsOneArgument)
{
    struct Case {
        const wchar_t* address;
        bool accepted;
    };
    // Accepted is http or https in any case with something after the slashes. Blanks, line breaks,
    // a leading dash, other schemes and an empty address are refused.
    const Case cases[] = {
        {L"https://www.example.com/busway", true}, {L"HTTP://example.com", true},
        {L"http://", false}, {L"file:///etc/passwd", false}, {L"javascript:alert(1)", false},
        {L"-https://x", false}, {L"https://x y", false}, {L"https://x\ny", false}, {L"", false},
        {L"ftp://example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::IsWebAddress(c.address), c.accepted) << qlm::ToUtf8(c.address);

    CTestMainFrame& main = Open();
    EXPECT_TRUE(main.OpenWebSite());
    ASSERT_EQ(starter.started.size(), 1u);
    // The address is a list element of its own and no command line is put together, so characters
    // such as "&" in the address used below need no quoting.
    EXPECT_EQ(starter.started[0], (std::vector<std::wstring>{L"xdg-open", CMainFrame::kDefaultWebSite}));
    // Without the desktop's opener, a browser.
    Set(L"Language", L"Web", L"https://busway.example.org/?a=1&b=2");
    starter.failing = L"xdg-open";
    EXPECT_TRUE(main.OpenWebSite());
    // One start from the first call and two from the second: the opener that fails, then the
    // browser at index 2.
    ASSERT_EQ(starter.started.size(), 3u);
    EXPECT_EQ(starter.started[2], (std::vector<std::wstring>{L"x-www-browser", L"https://busway.example.org/?a=1&b=2"}));
    // Anything else is refused before a program starts.
    Set(L"Language", L"Web", L"file:///home/user/.ssh/id_rsa");
    EXPECT_FALSE(main.OpenWebSite());
    // Still three, so the refusal came before any attempt to start a program.
    EXPECT_EQ(starter.started.size(), 3u);
}

TEST_F(MainFrameTest, TheCalculationErrorsSwitchToggles)
{
    CTestMainFrame& main = Open();
    app.m_bShowCalcErrors = 1;
    main.SendMessage(WM_COMMAND, CMainFrame::ID_SHOW_CALC_ERRORS);
    EXPECT_EQ(app.m_bShowCalcErrors, 0);
    main.SendMessage(WM_COMMAND, CMainFrame::ID_SHOW_CALC_ERRORS);
    EXPECT_EQ(app.m_bShowCalcErrors, 1);
    // The text given as default comes back only when the key is missing, which shows that the
    // toggling wrote nothing to the settings.
    EXPECT_EQ(app.GetSetting(L"Design", L"ShowCalcErrors", L"<none>"), L"<none>") << "not a setting";
}

TEST_F(MainFrameTest, TheBarsCarryTheirButtonsAndDock)
{
    CTestMainFrame& main = Open();
    // Lists the ids in the order of the bar. Separators appear as 0 and are included in the sizes
    // checked below, and so are buttons that the idle mode hides, such as undo.
    auto ids = [](const CToolBar& bar) {
        std::vector<UINT> result;
        for (int i = 0; i < bar.GetCount(); ++i)
            result.push_back(bar.GetItemID(i));
        return result;
    };
    EXPECT_EQ(ids(main.m_wndToolBar),
              (std::vector<UINT>{57600, 57601, 57603, 0, 32974, 0, 33031, 33032, 57643, 57644, 0, 32967}));
    EXPECT_EQ(ids(main.m_wndZoomBar), (std::vector<UINT>{32858, 32783, 32784, 32785, 32786, 0, 33061}));
    EXPECT_EQ(ids(main.m_wndLabelBar).size(), 12u);
    EXPECT_EQ(ids(main.m_wndViewBar).size(), 14u);
    EXPECT_EQ(ids(main.m_wndEditBar).size(), 17u);
    EXPECT_EQ(main.m_wndToolBar.GetDockSide(), AFX_IDW_DOCKBAR_TOP);
    for (const CToolBar* bar : {&main.m_wndEditBar, &main.m_wndZoomBar, &main.m_wndLabelBar, &main.m_wndViewBar})
        EXPECT_EQ(bar->GetDockSide(), AFX_IDW_DOCKBAR_LEFT) << bar->GetDlgCtrlID();
    EXPECT_EQ(main.m_wndViewBar.GetDlgCtrlID(), 33015);
    EXPECT_EQ(main.m_wndLabelBar.GetDlgCtrlID(), 32993);
}

} // namespace

namespace {

// Esc must reach the active view's CancelMode without being swallowed, so that the window with the
// focus still gets the key.
TEST_F(MainFrameTest, EscCancelsTheToolOfTheActiveDesignView)
{
    CTestMainFrame& main = Open();
    app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(CQuillmarApp::IDR_DESIGN_DOC, CreateObjectOf<CPavinDoc>(),
                                                           CreateObjectOf<CMDIChildWnd>(),
                                                           CreateObjectOf<CModeView>()));
    // Index 1 is the template added just above; index 0 is the fixture's, whose plain view has no
    // edit modes.
    CDocument* doc = app.GetDocManager()->GetTemplate(1)->OpenDocumentFile(L"");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CModeView*>(doc->GetView(0));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(main.MDIGetActive()->GetActiveView(), view);
    MSG msg;
    msg.hwnd = view;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    msg.lParam = 1;
    EXPECT_FALSE(app.PreTranslateMessage(&msg)) << "the key goes on to its window";
    EXPECT_EQ(view->cancels, 1);
    // Another view active: nothing.
    main.MDIGetActive()->SetActiveView(nullptr, false);
    app.PreTranslateMessage(&msg);
    EXPECT_EQ(view->cancels, 1);
}

TEST_F(MainFrameTest, TheDocumentManagersDialogsStartInTheProjectsFolder)
{
    app.SetDocManager(std::make_unique<CQuillmarDocManager>());
    // Different from the folder the fixture sets, so a dialog that took its folder from anywhere
    // else would be noticed.
    app.m_strMyDocuments = dir.Folder() + L"Projects";
    host.Prompts().CancelFileDialog();
    std::wstring name = L"/somewhere/else/site.run";
    // Cancelling gives false. Of the name passed in, only the file part reaches the dialog:
    // "/somewhere/else/" is dropped in favour of the projects folder.
    EXPECT_FALSE(app.DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, false, nullptr));
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].initialDir, dir.Folder() + L"Projects");
    EXPECT_EQ(host.Prompts().FileDialogs()[0].fileName, L"site.run");
}

} // namespace

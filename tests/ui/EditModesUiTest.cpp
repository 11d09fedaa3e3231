// The design view's edit modes on the toolkit, driven by mouse and key
// events of the toolkit: a new run pointed and fixed with Enter, a zoom
// window dragged (with a picture of the rubber band mid-drag), a rotation
// drag, Escape back to the select mode, and the cursor of each mode made
// from its picture.
//
// Pictures are left under test-artifacts/view/: zoom-band.png.

#include "document/CPavinDoc.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/Cursors.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"
#include "view/EditModeLook.h"

#include "support/DesignTestApp.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr UINT kDesignTemplate = 129;

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "view" / name;
}

// Runs the event loop by hand, since a test body has no main loop running under it. The time is a
// minimum: rounds of events and a 10 ms sleep repeat until it has passed. Yield(true) returns
// quietly instead of asserting when a yield is already under way.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The pointers own nothing: the frame holds itself after OwnSelf. They stay null when no document
// opens, so each test asserts the window before using the rest. Members are destroyed in reverse
// order, so app goes before host and dir.
struct EditModesUi : testing::Test {
    qlm::test::TempDir dir;
    CWxHost host;
    qlm::test::CDesignTestApp app;
    CMDIFrameWnd* main = nullptr;
    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
    wxWindow* window = nullptr;

    EditModesUi()
    {
        // The handler list is global to the process while a fixture is built for each test, so the
        // handler is added only once. wxImage owns it from then on.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kDesignTemplate, CreateObjectOf<CPavinDoc>(),
                                                               CreateObjectOf<CChildFrame>(),
                                                               CreateObjectOf<CPavinView>()));
        auto frame = std::make_unique<CMDIFrameWnd>();
        // The raw pointer has to be taken before the move below empties the unique_ptr.
        main = frame.get();
        main->CreateFrame(L"Quillmar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 760), nullptr);
        main->OwnSelf(std::move(frame));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        doc = dynamic_cast<CPavinDoc*>(app.GetDocManager()->GetTemplate(0)->OpenDocumentFile(L""));
        if (doc) {
            view = dynamic_cast<CPavinView*>(doc->GetView(0));
            window = CWxWindowPeer::WindowOf(view);
        }
        Pump(std::chrono::milliseconds(200));
    }
    ~EditModesUi() override
    {
        // A frame whose window has already gone must not be destroyed again. The pump then handles
        // events left over from closing while app and host still exist, because members go only
        // after this body.
        if (main->HasWindow())
            main->DestroyWindow();
        Pump(std::chrono::milliseconds(50));
    }

    // Hands the event straight to the window's handler, so the real pointer neither moves nor
    // matters. The position is in client pixels.
    void Mouse(wxEventType type, wxPoint at, bool control = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(window);
        event.SetControlDown(control);
        // A motion always counts as a drag, with the button held; a release reports it up.
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
        window->GetEventHandler()->ProcessEvent(event);
        Pump(std::chrono::milliseconds(20));
    }
    void Click(wxPoint at)
    {
        Mouse(wxEVT_LEFT_DOWN, at);
        Mouse(wxEVT_LEFT_UP, at);
    }
    // Sends only the down and up events. No character event arises between them, as it would from
    // a real key press.
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = code;
        up.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(up);
        Pump(std::chrono::milliseconds(20));
    }
    // Reads the view's own buffer rather than the screen, so other windows can't cover the
    // picture. It forces no repaint, which keeps a half-finished drag as the view drew it. Without
    // a toolkit surface the image is invalid, so callers check IsOk.
    wxImage Painted(const std::string& name)
    {
        Pump(std::chrono::milliseconds(50));
        auto* surface = dynamic_cast<CWxWindowSurface*>(view->GetPeer()->GetSurface());
        if (!surface)
            return wxImage();
        const wxImage image = surface->GetBuffer().ReadImage();
        std::filesystem::create_directories(Artifact(name).parent_path());
        image.SaveFile(Artifact(name).string(), wxBITMAP_TYPE_PNG);
        return image;
    }
};

// One continuous session: each stage starts from the mode, run and zoom the previous one left, so
// the stages can't be reordered.
TEST_F(EditModesUi, ANewRunIsPointedAndFixedThenTheViewIsZoomedAndTurned)
{
    ASSERT_NE(window, nullptr);
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(doc->GetEditMode(), 10);
    const wxSize size = window->GetClientSize();
    const wxPoint middle(size.x / 2, size.y / 2);
    // Point the start: a click straight below the focus.
    const CPoint focus = view->ToDevice(doc->GetScene().Project(doc->GetFocus()));
    // Device y grows downwards, so adding 120 puts the click below the focus, and the start marker
    // is expected to have entry port 3.
    Click(wxPoint(focus.x, focus.y + 120));
    ASSERT_NE(run->GetStartMarker(), nullptr);
    EXPECT_EQ(run->GetStartMarker()->m_nEntryPort, 3);
    Key(WXK_RETURN);
    EXPECT_NE(run->m_nFlags, 0u);
    EXPECT_EQ(doc->GetEditMode(), 1);

    // A zoom window: the band shows mid-drag, red, and the release zooms.
    const int extent = doc->GetViewExtent().cx;
    view->SendMessage(WM_COMMAND, CPavinView::ID_ZOOM_WINDOW, 0);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(middle.x - 100, middle.y - 80));
    Mouse(wxEVT_MOTION, wxPoint(middle.x + 60, middle.y + 50));
    // The second move must replace the first band: its bottom edge lay at +50, outside the rows
    // +74 to +84 searched below.
    Mouse(wxEVT_MOTION, wxPoint(middle.x + 100, middle.y + 80));
    const wxImage band = Painted("zoom-band.png");
    ASSERT_TRUE(band.IsOk());
    long red = 0;
    // Along the bottom edge (drawing units round it by a pixel or two).
    for (int x = middle.x - 100; x <= middle.x + 100; ++x)
        for (int y = middle.y + 74; y <= middle.y + 84 && y < band.GetHeight(); ++y)
            red += band.GetRed(x, y) > 150 && band.GetGreen(x, y) < 100 && band.GetBlue(x, y) < 100;
    // With one-pixel lines the two sides add at most 14 red pixels (7 rows each, +74 to +80), so
    // passing 20 needs the bottom edge itself, up to 201 pixels long.
    EXPECT_GT(red, 20);
    Mouse(wxEVT_LEFT_UP, wxPoint(middle.x + 100, middle.y + 80));
    EXPECT_LT(doc->GetViewExtent().cx, extent);
    // The zoom hands back the mode it interrupted, here 1.
    EXPECT_EQ(doc->GetEditMode(), 1);

    // A rotation drag about the start element turns the scene.
    view->SendMessage(WM_COMMAND, CPavinView::ID_ROTATE, 0);
    // Projected only now, because the zoom has moved every device position worked out earlier.
    const CPoint start = view->ToDevice(doc->GetScene().Project(run->GetOrigin()->m_ptPos));
    // A copy, not a reference, so the drag can't change the values compared afterwards.
    const auto angles = doc->GetScene().GetAngles();
    Mouse(wxEVT_LEFT_DOWN, wxPoint(start.x, start.y));
    Mouse(wxEVT_MOTION, wxPoint(start.x + 15, start.y + 10));
    Mouse(wxEVT_LEFT_UP, wxPoint(start.x + 15, start.y + 10));
    EXPECT_NE(doc->GetScene().GetAngles(), angles);

    // Escape ends the mode.
    Key(WXK_ESCAPE);
    EXPECT_EQ(doc->GetEditMode(), 0);
}

TEST_F(EditModesUi, EveryModeShowsACursorMadeFromItsPicture)
{
    ASSERT_NE(window, nullptr);
    for (int mode = 0; mode < 16; ++mode) {
        // A zero id means the mode has no cursor picture, so it is skipped.
        const UINT id = edit_mode::CursorOf(mode, 0);
        if (id == 0)
            continue;
        SCOPED_TRACE(mode);
        view->SetModeCursor(mode);
        Pump(std::chrono::milliseconds(10));
        // Checks both sides: the toolkit window holds a usable cursor, and the program's current
        // cursor id is the one chosen for the mode.
        EXPECT_TRUE(window->GetCursor().IsOk());
        EXPECT_EQ(AfxGetCursor(), id);
    }
}

} // namespace

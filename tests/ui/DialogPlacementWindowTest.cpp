// Where the design mode's windows open under a window manager: a dialog
// opens centred on the main window, not over its tool bars in the corner;
// the property window too, the first time, before it has a place of its own.

#include "ui/support/DesignFlowWindowFixture.h"

namespace qlm::test {
namespace {

class DialogPlacement : public DesignFlowWindow {
protected:
    static wxPoint Centre(const wxRect& rect) { return rect.GetPosition() + rect.GetSize() / 2; }
    // Centred on the frame, within what the window manager's decorations
    // and rounding move it.
    void ExpectCentredOnFrame(const wxRect& window, const char* what)
    {
        const wxPoint frame = Centre(Frame()->GetScreenRect());
        const wxPoint centre = Centre(window);
        EXPECT_NEAR(centre.x, frame.x, 40) << what;
        EXPECT_NEAR(centre.y, frame.y, 40) << what;
    }
};

TEST_F(DialogPlacement, ADialogOpensCentredOnTheMainWindow)
{
    CPavinView* view = nullptr;
    ASSERT_NE(NewDesign(view), nullptr);
    Pump(300ms);
    wxRect shown;
    host.OnNextModal([&](CDialog& dialog) {
        PumpUntil([] { return false; }, 300ms);
        shown = CWxWindowPeer::WindowOf(&dialog)->GetScreenRect();
        dialog.EndDialog(IDCANCEL);
    });
    Command(CPavinDoc::kProjectInfoCommand);
    ASSERT_FALSE(shown.IsEmpty()) << "Project information opened";
    ExpectCentredOnFrame(shown, "project information");
}

TEST_F(DialogPlacement, ThePropertyWindowOpensCentredOnTheMainWindowTheFirstTime)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120))); // the run's properties need its start
    Command(CPavinView::ID_RUN_PROPERTIES);
    ASSERT_NE(CPropDialog::Get(), nullptr) << "Run properties opens the property window";
    ASSERT_TRUE(PumpUntil([] { return CPropDialog::Get() && CPropDialog::Get()->IsWindowVisible(); }))
        << (CPropDialog::Get() ? "hidden" : "closed");
    Pump(300ms);
    ExpectCentredOnFrame(CWxWindowPeer::WindowOf(CPropDialog::Get())->GetScreenRect(), "property window");
}

} // namespace
} // namespace qlm::test

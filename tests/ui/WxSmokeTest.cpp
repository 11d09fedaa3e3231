// The window test set-up itself: a frame can be shown and closed under the display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace {

TEST(WxSmoke, AFrameOpensAndCloses)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "smoke", wxDefaultPosition, wxSize(200, 100));
    frame->Show();
    wxTheApp->Yield(true);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_GT(frame->GetClientSize().GetWidth(), 0);
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

} // namespace

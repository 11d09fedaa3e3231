// A window's own scroll bars, its class background and the system settings
// on the headless host: ranges and positions kept with the window (and
// handed on when another object takes the window over), the styles that
// follow them, the client area they take, and the registered classes.
#include "platform/framework/CBrush.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/SystemSettings.h"
#include "platform/framework/WindowClass.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"

#include <gtest/gtest.h>

namespace {

// The first test follows one child window through range and position changes and a change of the
// object attached to it; the others register a class, erase with its brush, and read cursor and
// system settings. Each test makes its own CHeadlessHost. Where a setter returns a value, it is
// the previous one, and the tests check that along with the new state.
TEST(WindowScrollBars, RangesAndPositionsStayWithTheWindow)
{
    CHeadlessHost host;
    CWnd parent;
    ASSERT_TRUE(parent.Create(L"Canvas", L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(L"Canvas", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 7));
    CRect client;
    child.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 100));

    child.SetScrollRange(SB_VERT, 0, 10);
    EXPECT_TRUE(child.GetStyle() & WS_VSCROLL);
    child.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200 - GetSystemMetrics(SM_CXVSCROLL), 100)) << "the bar takes room";
    EXPECT_EQ(child.SetScrollPos(SB_VERT, 4), 0);
    // 25 is past the end and is stored as 10; the call returns 4, the position set just before.
    EXPECT_EQ(child.SetScrollPos(SB_VERT, 25), 4);
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 10) << "held in the range";
    child.SetScrollPos(SB_VERT, -3);
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 0);
    child.SetScrollPos(SB_VERT, 8);
    // Shrinking the range pulls the position along: 8 no longer fits in 0 to 5 and becomes 5.
    child.SetScrollRange(SB_VERT, 0, 5);
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 5);
    int low = -1;
    int high = -1;
    child.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(high, 5);
    EXPECT_EQ(child.GetScrollPos(SB_HORZ), 0);

    // Another object takes the window over: the bars go with the window.
    CWnd other;
    // Child 7 is found through its parent, and its window passes from child to other.
    ASSERT_TRUE(parent.SubclassDlgItem(7, &other));
    EXPECT_EQ(other.GetScrollPos(SB_VERT), 5);
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 0) << "the object that let go has no window";

    other.SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(other.GetStyle() & WS_VSCROLL) << "an empty range hides the bar";
    other.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200);
}

class CErasedWnd : public CWnd {
public:
    // Opens the protected OnEraseBkgnd to the test, which can then pass its own recording device
    // context.
    bool Erase(CDC* dc) { return OnEraseBkgnd(dc); }
};

TEST(WindowClasses, ARegisteredClassErasesWithItsBackground)
{
    CHeadlessHost host;
    CWndClass grey;
    grey.name = L"GreyPanel";
    grey.style = CS_DBLCLKS;
    grey.background = LTGRAY_BRUSH;
    EXPECT_NE(RegisterWindowClass(grey), 0);
    // A second registration under the same name returns 0 and leaves the first in place.
    EXPECT_EQ(RegisterWindowClass(grey), 0) << "registered once";
    // The lookup ignores case: the class was registered as "GreyPanel".
    ASSERT_NE(FindWindowClass(L"greypanel"), nullptr);
    EXPECT_EQ(FindWindowClass(L"greypanel")->style, CS_DBLCLKS);

    CErasedWnd panel;
    ASSERT_TRUE(panel.Create(L"GreyPanel", L"", WS_POPUP, CRect(0, 0, 50, 40), nullptr, 0));
    CRecordingDC dc;
    EXPECT_TRUE(panel.Erase(&dc));
    ASSERT_EQ(dc.Primitives().size(), 1u);
    // One fill covers the whole client area, in the light grey of the stock brush named by the
    // class.
    EXPECT_EQ(dc.Primitives()[0].rect, CRect(0, 0, 50, 40));
    EXPECT_EQ(dc.Primitives()[0].state.brush.colour, RGB(192, 192, 192));

    CErasedWnd plain;
    ASSERT_TRUE(plain.Create(L"Canvas", L"", WS_POPUP, CRect(0, 0, 50, 40), nullptr, 0));
    EXPECT_FALSE(plain.Erase(&dc)) << "other windows keep the host's background";
}

TEST(WindowClasses, CursorsAreRememberedAndSystemSettingsAnswer)
{
    EXPECT_EQ(AfxGetCursor(), IDC_ARROW) << "no host";
    CHeadlessHost host;
    // Returns the cursor that was current before, which on a fresh host is the arrow.
    EXPECT_EQ(AfxSetCursor(30980), IDC_ARROW);
    EXPECT_EQ(AfxGetCursor(), 30980u);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYHSCROLL), 0);
}

} // namespace

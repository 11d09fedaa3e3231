// Windows on the headless host: family, destruction, messages, timers,
// focus and activation.
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessWindow.h"
#include "platform/headless/CHeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Most tests here drive LoggingWnd objects on a headless host and compare the shared log with the
// exact order of calls expected. Each handler appends a line starting with the window's name, so
// events of several windows interleave in one list. The log is held by reference and must outlive
// the windows writing to it. Tests clear it after creation when only later events matter, then
// post, pump, advance the clock or simulate input. Nothing happens in the background: time and
// posted messages move only when a test says so.
class LoggingWnd : public CWnd {
public:
    LoggingWnd(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    int OnCreate() override
    {
        m_log.push_back(m_name + " create");
        // Minus one refuses the creation, as for a WM_CREATE handler; zero lets it go on.
        return m_failCreate ? -1 : 0;
    }
    void OnDestroy() override { m_log.push_back(m_name + " destroy"); }
    void OnTimer(UINT_PTR id) override { m_log.push_back(m_name + " timer " + std::to_string(id)); }
    void OnSize(UINT, int cx, int cy) override
    {
        m_log.push_back(m_name + " size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnSetFocus(CWnd*) override { m_log.push_back(m_name + " setfocus"); }
    void OnKillFocus(CWnd*) override { m_log.push_back(m_name + " killfocus"); }
    void OnActivate(UINT state, CWnd*, bool) override
    {
        m_log.push_back(m_name + (state == WA_INACTIVE ? " deactivate" : " activate"));
    }
    void OnPaint() override { m_log.push_back(m_name + " paint"); }
    void OnLButtonDown(UINT, CPoint p) override
    {
        m_log.push_back(m_name + " click " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void PostNcDestroy() override
    {
        m_log.push_back(m_name + " gone");
        // The object may be deleted here because this is the last call for the window; no member
        // may be touched after it. Only windows made with new may set m_deleteSelf.
        if (m_deleteSelf)
            delete this;
    }
    void MapUser(UINT message)
    {
        // The handler captures this, so it is valid only as long as the object. It returns w + 1
        // so that a sender can see that its own message was answered.
        MapMessage(message, [this, message](WPARAM w, LPARAM l) {
            m_log.push_back(m_name + " user " + std::to_string(message - WM_USER) + " " + std::to_string(w) + " " +
                            std::to_string(l));
            return static_cast<LRESULT>(w + 1);
        });
    }
    bool m_failCreate = false;
    bool m_deleteSelf = false;

private:
    Log& m_log;
    std::string m_name;
};

struct Windows : testing::Test {
    CHeadlessHost host;
    Log log;

    // Takes a position and a size, while CRect takes two corners: Rect(5, 6, 50, 40) runs to 55,
    // 46.
    static CRect Rect(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }
};

TEST_F(Windows, ChildrenGoBeforeTheirParentAndTheObjectsStay)
{
    LoggingWnd top(log, "top");
    LoggingWnd a(log, "a");
    LoggingWnd b(log, "b");
    ASSERT_TRUE(top.CreateEx(0, L"Top", L"T", WS_OVERLAPPEDWINDOW, Rect(10, 20, 300, 200), nullptr, 0));
    ASSERT_TRUE(a.Create(L"Pane", L"", WS_CHILD | WS_VISIBLE, Rect(5, 6, 50, 40), &top, 7));
    ASSERT_TRUE(b.Create(L"Pane", L"", WS_CHILD, Rect(0, 0, 10, 10), &top, 8));
    EXPECT_EQ(top.GetDlgItem(7), &a);
    EXPECT_EQ(a.GetParent(), &top);
    EXPECT_FALSE(b.IsWindowVisible());
    // The child has WS_VISIBLE, but visibility also depends on its parents; b stays invisible for
    // want of its own style.
    EXPECT_FALSE(a.IsWindowVisible()) << "the top-level window is still hidden";
    top.ShowWindow(SW_SHOW);
    EXPECT_TRUE(a.IsWindowVisible());

    CRect screen;
    a.GetWindowRect(&screen);
    // The child's offset is added to the parent's position: 10 + 5 and 20 + 6. The headless parent
    // has no frame that would shift its client area.
    EXPECT_EQ(screen, Rect(15, 26, 50, 40));
    CPoint p(1, 2);
    a.ClientToScreen(&p);
    // Client point 1, 2 in a window at 15, 26 becomes 16, 28.
    EXPECT_EQ(p, CPoint(16, 28));

    log.clear();
    EXPECT_TRUE(top.DestroyWindow());
    // Of the children, the one created last goes first, and each window is finished with "gone"
    // before the next one starts.
    EXPECT_EQ(log, (Log{"b destroy", "b gone", "a destroy", "a gone", "top destroy", "top gone"}));
    EXPECT_FALSE(a.HasWindow());
    EXPECT_EQ(top.GetDlgItem(7), nullptr);
    // The object outlives its window, so a second call is allowed and reports that there was
    // nothing to destroy.
    EXPECT_FALSE(top.DestroyWindow());
}

TEST_F(Windows, CreateFailsWhenOnCreateRefuses)
{
    LoggingWnd wnd(log, "w");
    wnd.m_failCreate = true;
    EXPECT_FALSE(wnd.CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(wnd.HasWindow());
    // A refused window still goes through the full ending, so clean-up in OnDestroy and
    // PostNcDestroy runs for it too.
    EXPECT_EQ(log, (Log{"w create", "w destroy", "w gone"}));
}

TEST_F(Windows, SentMessagesRunAtOncePostedOnesWhenPumped)
{
    LoggingWnd wnd(log, "w");
    wnd.MapUser(WM_USER + 1);
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    log.clear();
    // The handler answers 4 + 1 = 5 before SendMessage returns.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 4, 5), 5);
    EXPECT_TRUE(wnd.PostMessage(WM_USER + 1, 6, 7));
    // The posted message is not in the log yet; it waits in the queue until the pump.
    EXPECT_EQ(log, Log{"w user 1 4 5"});
    EXPECT_EQ(host.PendingMessages(), 1u);
    EXPECT_EQ(host.PumpMessages(), 1);
    EXPECT_EQ(log, (Log{"w user 1 4 5", "w user 1 6 7"}));
}

TEST_F(Windows, AMessagePostedToAWindowThatIsGoneIsDropped)
{
    // Made with new because it deletes itself in PostNcDestroy; the test must not use the pointer
    // after pumping.
    auto* wnd = new LoggingWnd(log, "w");
    wnd->m_deleteSelf = true;
    wnd->MapUser(WM_USER + 2);
    ASSERT_TRUE(wnd->CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    wnd->PostMessage(WM_USER + 2);
    wnd->PostMessage(WM_CLOSE); // the default closing destroys it; it deletes itself
    // Queued behind WM_CLOSE, so its window is gone when its turn comes. The log therefore holds a
    // single user message.
    wnd->PostMessage(WM_USER + 2);
    log.clear();
    host.PumpMessages();
    EXPECT_EQ(log, (Log{"w user 2 0 0", "w destroy", "w gone"}));
}

TEST_F(Windows, TimersFireAsTheClockAdvancesAndStopWhenKilled)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    std::vector<unsigned long long> callbackTimes;
    wnd.SetTimer(15, 500);
    wnd.SetTimer(100, 2000, [&](UINT_PTR id) {
        callbackTimes.push_back(host.Now());
        // Killing a timer from inside its own callback is allowed and makes this one fire just
        // once.
        wnd.KillTimer(id);
    });
    log.clear();
    host.AdvanceTime(499);
    EXPECT_TRUE(log.empty());
    // The clock now stands at 499 + 1600 = 2099. Timer 15 was due at 500, 1000, 1500 and 2000,
    // hence four entries.
    host.AdvanceTime(1600);
    EXPECT_EQ(log, (Log{"w timer 15", "w timer 15", "w timer 15", "w timer 15"}));
    // During the callback the clock shows the due time, 2000, and not the 2099 at which the
    // advance ends.
    EXPECT_EQ(callbackTimes, std::vector<unsigned long long>{2000});
    EXPECT_FALSE(host.HasTimer(wnd, 100));
    EXPECT_TRUE(wnd.KillTimer(15));
    // False, because the timer was already gone.
    EXPECT_FALSE(wnd.KillTimer(15));
    host.AdvanceTime(5000);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Windows, DestroyingAWindowKillsItsTimers)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(1, 10);
    wnd.DestroyWindow();
    EXPECT_FALSE(host.HasTimer(wnd, 1));
    log.clear();
    host.AdvanceTime(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(Windows, FocusMovesWithKillAndSetAndActivatesTopLevelWindows)
{
    LoggingWnd one(log, "one");
    LoggingWnd two(log, "two");
    LoggingWnd field(log, "field");
    ASSERT_TRUE(one.CreateEx(0, L"W", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(two.CreateEx(0, L"W", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(field.Create(L"F", L"", WS_CHILD | WS_VISIBLE, Rect(0, 0, 5, 5), &two, 3));
    log.clear();
    one.SetFocus();
    field.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &field);
    // Focus on a child activates the top-level window above it, not the child itself.
    EXPECT_EQ(CWnd::GetActiveWindow(), &two);
    // When focus crosses to another top-level window, activation changes first, then the old
    // window loses the focus, then the new one gets it.
    EXPECT_EQ(log, (Log{"one activate", "one setfocus", "one deactivate", "two activate", "one killfocus",
                        "field setfocus"}));
    field.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
}

TEST_F(Windows, MovingResizesAndPaintingWaitsForThePump)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 0));
    log.clear();
    wnd.MoveWindow(5, 5, 30, 20);
    // A move that changes the size reports it at once, without the pump.
    EXPECT_EQ(log, Log{"w size 30x20"});
    wnd.Invalidate();
    wnd.Invalidate();
    host.PumpMessages();
    // Two invalidations before the pump merge into one paint.
    EXPECT_EQ(log, (Log{"w size 30x20", "w paint"}));
    wnd.Invalidate();
    // Paints the invalid window immediately, which is why no pump follows.
    wnd.UpdateWindow();
    EXPECT_EQ(log.back(), "w paint");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Windows, NothingIsPaintedWhileRedrawIsOffAndOnceWhenItIsOnAgain)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 0));
    // Uses up the paint due from creation, so that it can't be mistaken for one that got past
    // SetRedraw.
    host.PumpMessages();
    log.clear();
    wnd.SetRedraw(false);
    wnd.Invalidate();
    wnd.UpdateWindow();
    host.PumpMessages();
    EXPECT_EQ(log, Log{});
    wnd.SetRedraw(true);
    // Turning redraw on twice must not cause a second paint.
    wnd.SetRedraw(true);
    host.PumpMessages();
    EXPECT_EQ(log, Log{"w paint"});
}

TEST_F(Windows, PaintingIsRecordedOnTheWindowsSurface)
{
    struct Canvas : CWnd {
        void OnPaint() override
        {
            // The paint context draws on the window's recording, which the test reads through the
            // peer after the pump.
            CPaintDC dc(this);
            dc.FillSolidRect(CRect(1, 2, 11, 12), RGB(255, 0, 0));
        }
    } canvas;
    ASSERT_TRUE(canvas.CreateEx(0, L"View", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 40, 30), nullptr, 0));
    canvas.Invalidate();
    host.PumpMessages();
    auto* peer = dynamic_cast<CHeadlessWindow*>(canvas.GetPeer());
    ASSERT_TRUE(peer && peer->Recording());
    ASSERT_FALSE(peer->Recording()->Primitives().empty());
    EXPECT_EQ(peer->Recording()->GetClientSize(), CSize(40, 30));
}

TEST_F(Windows, MouseInputPassesThePreTranslationFirst)
{
    // Returning true from PreTranslateMessage consumes the message, so the second click never
    // reaches the window's handler.
    struct Filter : CWinApp {
        bool swallow = false;
        bool PreTranslateMessage(MSG* msg) override { return swallow || CWinApp::PreTranslateMessage(msg); }
    } app;
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 0));
    log.clear();
    CHeadlessUser::LeftClick(wnd, CPoint(3, 4));
    app.swallow = true;
    CHeadlessUser::LeftClick(wnd, CPoint(5, 6));
    EXPECT_EQ(log, Log{"w click 3,4"});
}

TEST_F(Windows, DestroyingTheMainWindowEndsTheMessageLoop)
{
    CWinApp app(L"Test");
    LoggingWnd main(log, "main");
    ASSERT_TRUE(main.CreateEx(0, L"W", L"", WS_OVERLAPPEDWINDOW, Rect(0, 0, 10, 10), nullptr, 0));
    // Registering the window as the main one is what ties its destruction to the end of Run. The
    // pointer is cleared then, though the object itself still exists.
    app.m_pMainWnd = &main;
    main.PostMessage(WM_CLOSE);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(main.HasWindow());
}

TEST_F(Windows, DlgItemIntReadsOnlyWholeNumbers)
{
    CWnd parent;
    CWnd field;
    ASSERT_TRUE(parent.CreateEx(0, L"W", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(field.Create(L"Edit", L"", WS_CHILD, Rect(0, 0, 10, 10), &parent, 5));
    struct Case {
        const wchar_t* text;
        bool isSigned;
        bool ok;
        UINT value;
    };
    // Blanks around the number are accepted, other trailing characters are not. 2147483648 is one
    // above the largest signed value and 4294967296 one above the largest unsigned one. A signed
    // -7 comes back as its unsigned bit pattern, and each failure gives 0.
    const Case cases[] = {
        {L"42", true, true, 42},
        {L"  -7 ", true, true, static_cast<UINT>(-7)},
        {L"-7", false, false, 0},
        {L"12abc", true, false, 0},
        {L"", true, false, 0},
        {L"2147483648", true, false, 0},
        {L"4294967295", false, true, 4294967295u},
        {L"4294967296", false, false, 0},
    };
    for (const Case& c : cases) {
        parent.SetDlgItemText(5, c.text);
        // Starts as the opposite of the expected result, so the check fails if GetDlgItemInt
        // leaves it unwritten.
        bool ok = !c.ok;
        EXPECT_EQ(parent.GetDlgItemInt(5, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

} // namespace

// The headless host's loop: idle time, waiting for other threads, and its
// refusal to hang a test.
#include "platform/framework/CBackgroundWait.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Records the count passed to each idle call, so that a test can compare the whole sequence at
// once.
struct IdleApp : CWinApp {
    std::vector<long> counts;
    long wanted = 2; // asks for more idle time until this count
    bool OnIdle(long count) override
    {
        counts.push_back(count);
        // With wanted at 2, counts 0 and 1 return true and ask for another call, while count 2
        // returns false and ends the idle time; the list is then 0, 1, 2.
        return count < wanted;
    }
};

TEST(HeadlessHost, IdleTimeFollowsEachBurstOfMessagesUntilTheApplicationIsDone)
{
    CHeadlessHost host;
    IdleApp app;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, L"W", L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    wnd.PostMessage(WM_USER);
    EXPECT_EQ(host.PumpMessages(), 1);
    EXPECT_EQ(app.counts, (std::vector<long>{0, 1, 2}));
}

TEST(HeadlessHost, ABackgroundJobRunsOnAnotherThreadAndItsResultComesBack)
{
    CHeadlessHost host;
    const std::thread::id ui = std::this_thread::get_id();
    // Atomic because the job writes it on its own thread while this thread owns it.
    std::atomic<bool> otherThread{false};
    const std::optional<int> result = CBackgroundWait::Run([&] {
        otherThread = std::this_thread::get_id() != ui;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(otherThread);
}

TEST(HeadlessHost, WaitingForAnEventThatNeverComesFailsInsteadOfHanging)
{
    CHeadlessHost host;
    host.SetWaitLimit(50);
    EXPECT_THROW(host.PumpUntil([] { return false; }), std::runtime_error);
}

TEST(HeadlessHost, RunEndsWithTheQuitCode)
{
    CHeadlessHost host;
    std::thread poster([&host] {
        // The delay gives Run time to start waiting, so the quit request has to reach a loop that
        // is already idle.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host.PostQuitMessage(9);
    });
    EXPECT_EQ(host.Run(), 9);
    // A joinable std::thread that is destroyed ends the process, so the join comes before the
    // scope closes.
    poster.join();
    EXPECT_FALSE(host.QuitRequested());
}

} // namespace

// Helper programs with bytes on their standard input: the bytes arrive, and
// a helper that does not read them never holds up the caller.

#include "platform/framework/CChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CChildProcess, TheInputReachesTheHelper)
{
    qlm::test::TempDir dir;
    const std::string input(300000, 'k'); // more than a socket buffer holds
    CChildProcess child;
    ASSERT_EQ(child.Start(L"sh", {L"-c", L"cat > received"}, dir.Folder(), input), 0);
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(dir.ReadBytes(L"received"), input);
}

TEST(CChildProcess, AHelperThatDoesNotReadItsInputDoesNotHoldUpTheCaller)
{
    CChildProcess child;
    // Far more than the socket takes before its reader reads.
    ASSERT_EQ(child.Start(L"sleep", {L"2"}, {}, std::string(8 << 20, 's')), 0);
    // Start came back while the helper still runs (it reads nothing for two
    // seconds, then ends).
    EXPECT_TRUE(child.IsRunning());
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_FALSE(child.IsRunning());
}

} // namespace

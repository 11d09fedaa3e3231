// Starting a real program: an argument vector, no shell, no waiting.
#include "platform/core/CProgramStarter.h"

#include "platform/base/PathUtil.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

bool WaitForFile(const std::wstring& path)
{
    for (int i = 0; i < 500; ++i) {
        if (qlm::FileExists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(CProgramStarter, StartsTheProgramWithItsArgumentsAsGiven)
{
    qlm::test::TempDir dir;
    // A name a shell would split and expand: without a shell it is one file.
    const std::wstring file = dir.File(L"a b;$(echo x)*.txt");
    ASSERT_TRUE(CProgramStarter::System().Start({L"touch", file}));
    EXPECT_TRUE(WaitForFile(file));
}

TEST(CProgramStarter, ReportsWhatCannotStart)
{
    EXPECT_FALSE(CProgramStarter::System().Start({}));
    EXPECT_FALSE(CProgramStarter::System().Start({L"quillmar-no-such-program-here"}));
}

} // namespace

/*
 * Checks how a document is handed to the desktop's opener, without starting any program. A starter
 * that only records its argument lists stands in for the real one, so each test can compare the
 * exact list, or see that no start was asked for.
 */
#include "services/AssociatedProgram.h"

#include "platform/base/PathUtil.h"
#include "platform/core/CProgramStarter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class CRecordingStarter : public CProgramStarter {
public:
    bool Start(const std::vector<std::wstring>& arguments) override
    {
        m_calls.push_back(arguments);
        // Reports success, so the function under test sees a program that started.
        return true;
    }
    std::vector<std::vector<std::wstring>> m_calls;
};

TEST(OpenWithAssociatedProgram, PassesTheDocumentAsTheOnlyArgument)
{
    CRecordingStarter starter;
    // Quotes, spaces and shell characters must arrive unchanged in one argument.
    const std::wstring path = L"/home/user/My Files/guide \"v2\"; rm -rf ~ $(x).pdf";
    OpenWithAssociatedProgram(path, starter);
    ASSERT_EQ(starter.m_calls.size(), 1u);
    EXPECT_EQ(starter.m_calls[0], (std::vector<std::wstring>{L"xdg-open", path}));
}

TEST(OpenWithAssociatedProgram, MakesARelativePathAbsolute)
{
    // With the current folder in front, "-help.pdf" begins with a slash.
    const std::wstring current = qlm::EnsureTrailingSlash(qlm::FromFsPath(std::filesystem::current_path()));
    // Never an option of the opener, never an address.
    for (const std::wstring path : {L"-help.pdf", L"http://example.org/a.pdf", L"docs/guide.pdf"}) {
        CRecordingStarter starter;
        OpenWithAssociatedProgram(path, starter);
        ASSERT_EQ(starter.m_calls.size(), 1u) << path;
        EXPECT_EQ(starter.m_calls[0], (std::vector<std::wstring>{L"xdg-open", current + path}));
    }
}

TEST(OpenWithAssociatedProgram, IgnoresAPathWithoutExtension)
{
    CRecordingStarter starter;
    OpenWithAssociatedProgram(L"/home/user/README", starter);
    OpenWithAssociatedProgram(L"", starter);
    EXPECT_TRUE(starter.m_calls.empty());
}

} // namespace

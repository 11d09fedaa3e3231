// The safe replacement of a file: the temporary name beside the target,
// whatever the target's name.
#include "platform/base/CFileReplacement.h"
#include "platform/base/PathUtil.h"
#include "platform/base/ReplacementTempNames.h"
#include "platform/base/Utf16.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qlm::test::TempDir;

std::size_t EntriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// --- The temporary name ---

// Every name a folder takes can be saved: the temporary name is cut to the
// longest name a folder entry may have, never inside a character.
TEST(FileReplacement, NamesUpToTheLongestAFolderTakesAreSaved)
{
    const std::wstring accent = L"\u00e9"; // two bytes in UTF-8
    struct Case {
        const char* what;
        std::wstring name;
    } cases[] = {
        {"a short name", L"site.run"},
        {"233 bytes, the longest kept whole", std::wstring(229, L'a') + L".run"},
        {"234 bytes", std::wstring(230, L'a') + L".lin"},
        {"255 bytes", std::wstring(251, L'b') + L".ref"},
        {"254 bytes of two-byte characters", [&] {
             std::wstring name;
             for (int i = 0; i < 125; ++i)
                 name += accent;
             return name + L".run";
         }()},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::wstring path = dir.File(c.name);
        qlm::CFileReplacement replacement(path);
        ASSERT_EQ(replacement.Error(), 0) << c.what;
        const std::string temp = qlm::ToFsPath(replacement.TempPath()).filename().native();
        EXPECT_LE(temp.size(), qlm::kMaxFileNameBytes) << c.what;
        EXPECT_EQ(qlm::ToUtf8(qlm::FromUtf8(temp)), temp) << c.what << ": no character is cut in two";
        const std::string target = qlm::ToUtf8(c.name);
        const std::size_t kept = std::min(target.size(), std::size_t{233});
        EXPECT_EQ(temp.substr(0, 1 + kept / 2), "~" + target.substr(0, kept / 2)) << c.what;
        ASSERT_TRUE(replacement.Write("saved")) << c.what;
        ASSERT_EQ(replacement.Commit(), 0) << c.what;
        EXPECT_EQ(dir.ReadBytes(c.name), "saved") << c.what;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << c.what;
    }
}

TEST(FileReplacement, TheTemporaryNameIsTheTargetsNameAndSixteenDigits)
{
    EXPECT_EQ(qlm::ReplacementTempName("QLM.INI", 0x0123456789abcdefull), "~QLM.INI.0123456789abcdef.tmp");
    const std::string longest(255, 'x');
    EXPECT_EQ(qlm::ReplacementTempName(longest, 1), "~" + std::string(233, 'x') + ".0000000000000001.tmp");
}

} // namespace

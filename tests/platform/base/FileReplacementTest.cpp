// The safe replacement of a file: the temporary name beside the target,
// whatever the target's name, targets that are symbolic links, and the
// temporary files that killed saves left behind.
#include "platform/base/CFileReplacement.h"
#include "platform/base/PathUtil.h"
#include "platform/base/ReplacementTempNames.h"
#include "platform/base/Utf16.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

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

// --- Targets that are symbolic links ---

// A link stays a link and its target is written, however the link points:
// along a chain of links, or to a file that does not exist yet.
TEST(FileReplacement, ALinkStaysAndItsTargetIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make; // makes "site.run" and what it points to
        const wchar_t* written;                    // the file that holds the new bytes
    } cases[] = {
        {"a link to a file",
         [](const TempDir& dir) {
             dir.WriteBytes(L"real.run", "old");
             fs::create_symlink("real.run", dir.Path() / "site.run");
         },
         L"real.run"},
        {"a chain of links",
         [](const TempDir& dir) {
             fs::create_directory(dir.Path() / "deep");
             dir.WriteBytes(L"deep/real.run", "old");
             fs::create_symlink("deep/middle.run", dir.Path() / "site.run");
             fs::create_symlink("real.run", dir.Path() / "deep" / "middle.run");
         },
         L"deep/real.run"},
        {"a dangling link beside it",
         [](const TempDir& dir) { fs::create_symlink("real.run", dir.Path() / "site.run"); }, L"real.run"},
        {"a dangling link into another folder",
         [](const TempDir& dir) {
             fs::create_directory(dir.Path() / "other");
             fs::create_symlink(dir.Path() / "other" / "real.run", dir.Path() / "site.run");
         },
         L"other/real.run"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir);
        ASSERT_TRUE(qlm::WriteFileAtomically(dir.File(L"site.run"), "new")) << c.what;
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "site.run")) << c.what;
        EXPECT_EQ(dir.ReadBytes(c.written), "new") << c.what;
        EXPECT_EQ(dir.ReadBytes(L"site.run"), "new") << c.what;
    }
}

// A link that cannot lead to a file fails, and the links stay as they were.
TEST(FileReplacement, ALinkThatLeadsNowhereFails)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        int error;
    } cases[] = {
        {"a loop of two links",
         [](const TempDir& dir) {
             fs::create_symlink("back.run", dir.Path() / "site.run");
             fs::create_symlink("site.run", dir.Path() / "back.run");
         },
         ELOOP},
        {"a link to itself", [](const TempDir& dir) { fs::create_symlink("site.run", dir.Path() / "site.run"); },
         ELOOP},
        {"a dangling link into a missing folder",
         [](const TempDir& dir) { fs::create_symlink("missing/real.run", dir.Path() / "site.run"); }, ENOENT},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir);
        const std::size_t entries = EntriesIn(dir.Path());
        const fs::path before = fs::read_symlink(dir.Path() / "site.run");
        qlm::CFileReplacement replacement(dir.File(L"site.run"));
        EXPECT_EQ(replacement.Error(), c.error) << c.what;
        EXPECT_FALSE(replacement.Write("new")) << c.what;
        EXPECT_NE(replacement.Commit(), 0) << c.what;
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "site.run")) << c.what;
        EXPECT_EQ(fs::read_symlink(dir.Path() / "site.run"), before) << c.what;
        EXPECT_EQ(EntriesIn(dir.Path()), entries) << c.what;
    }
}

// --- Temporary files that killed saves left ---

// Makes a file or folder look as if last written an hour ago.
void MakeOld(const fs::path& path)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The next save in a folder removes the temporary files of earlier saves
// that were killed, once they are old; what merely looks like one stays.
TEST(FileReplacement, ASaveRemovesTheOldTemporaryFilesThatKilledSavesLeft)
{
    TempDir dir;
    dir.WriteBytes(L"victim", "untouched");
    struct Entry {
        const char* name;
        bool old;
        bool goes;
        enum Kind { file, folder, link } kind = file;
    } entries[] = {
        {"~site.run.0123456789abcdef.tmp", true, true},
        {"~QLM.INI.fedcba9876543210.tmp", true, true},
        {"~site.run.0123456789abcdef.tmp.tmp", true, false},
        {"~other.run.00000000000000aa.tmp", false, false},  // another save may still write it
        {"~site.run.0123456789ABCDEF.tmp", true, false},    // not our digits
        {"~site.run.0123456789abcde.tmp", true, false},     // one digit short
        {"site.run.0123456789abcdef.tmp", true, false},     // no "~"
        {"~site.run.0123456789abcdef.bak", true, false},
        {"~site.run.tmp", true, false},
        {"~dir.0123456789abcdef.tmp", true, false, Entry::folder},
        {"~link.0123456789abcdef.tmp", true, false, Entry::link},
    };
    for (const Entry& e : entries) {
        const fs::path path = dir.Path() / e.name;
        if (e.kind == Entry::folder)
            fs::create_directory(path);
        else if (e.kind == Entry::link)
            fs::create_symlink(dir.Path() / "victim", path);
        else
            dir.WriteBytes(qlm::FromUtf8(e.name), "left");
        if (e.old)
            MakeOld(path);
    }
    ASSERT_TRUE(qlm::WriteFileAtomically(dir.File(L"site.run"), "saved"));
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.Path() / e.name)), !e.goes) << e.name;
    EXPECT_EQ(dir.ReadBytes(L"victim"), "untouched");
    EXPECT_EQ(dir.ReadBytes(L"site.run"), "saved");
}

// A temporary file that a save under way is writing stays, however old it
// looks; the save then ends as it would have.
TEST(FileReplacement, TheTemporaryFileOfASaveUnderWayStays)
{
    TempDir dir;
    qlm::CFileReplacement slow(dir.File(L"slow.run"));
    ASSERT_EQ(slow.Error(), 0);
    ASSERT_TRUE(slow.Write("slow"));
    MakeOld(qlm::ToFsPath(slow.TempPath()));
    ASSERT_TRUE(qlm::WriteFileAtomically(dir.File(L"quick.run"), "quick"));
    EXPECT_TRUE(fs::exists(qlm::ToFsPath(slow.TempPath())));
    ASSERT_EQ(slow.Commit(), 0);
    EXPECT_EQ(dir.ReadBytes(L"slow.run"), "slow");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

} // namespace

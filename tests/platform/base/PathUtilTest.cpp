/*
 * Checks the path helpers, first as plain text operations and then against a real folder. The
 * later tests concern WriteFileAtomically: what it does with links, file modes and write-protected
 * targets. They look at the folder as well as at the result, since a leftover temporary file would
 * show up there as an extra entry.
 */
#include "platform/base/PathUtil.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(PathUtil, FoldersEndWithASlash)
{
    EXPECT_EQ(qlm::EnsureTrailingSlash(L"/data/DBF"), L"/data/DBF/");
    EXPECT_EQ(qlm::EnsureTrailingSlash(L"/data/DBF/"), L"/data/DBF/");
    // An empty folder stays empty, because a slash added to it would name the root.
    EXPECT_EQ(qlm::EnsureTrailingSlash(L""), L"");
    // The slash that starts the second part is not doubled.
    EXPECT_EQ(qlm::JoinPath(L"/data", L"/QLM.INI"), L"/data/QLM.INI");
    EXPECT_EQ(qlm::FileNamePart(L"/a/b/c.run"), L"c.run");
    EXPECT_EQ(qlm::FolderPart(L"/a/b/c.run"), L"/a/b/");
    // The dot belongs to a folder name, so there is no extension.
    EXPECT_EQ(qlm::ExtensionPart(L"/a.b/c"), L"");
    EXPECT_EQ(qlm::ExtensionPart(L"/a/c.Run"), L".Run");
    EXPECT_EQ(qlm::ReplaceExtension(L"/a/c.run", L".bak"), L"/a/c.bak");
}

TEST(PathUtil, FindsFilesRegardlessOfLetterCase)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"jt_split.DBF", "x");
    dir.WriteBytes(L"JSA.dbf", "y");
    auto found = qlm::FindFileNoCase(dir.Folder(), L"JT_SPLIT.dbf");
    ASSERT_TRUE(found);
    // The result carries the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(*found, dir.File(L"jt_split.DBF"));
    EXPECT_EQ(qlm::FindFileNoCase(dir.Folder(), L"Jsa.DBF").value_or(L""), dir.File(L"JSA.dbf"));
    EXPECT_FALSE(qlm::FindFileNoCase(dir.Folder(), L"none.dbf"));
    EXPECT_EQ(qlm::ResolvePathNoCase(dir.File(L"jsa.dbf")), dir.File(L"JSA.dbf"));
}

TEST(PathUtil, AtomicWriteReplacesOnlyOnSuccess)
{
    qlm::test::TempDir dir;
    const std::wstring path = dir.File(L"f.txt");
    ASSERT_TRUE(qlm::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(qlm::WriteFileAtomically(path, "second"));
    EXPECT_EQ(qlm::ReadFileBytes(path).value_or(""), "second");
    // Missing folders are not created; the write fails.
    EXPECT_FALSE(qlm::WriteFileAtomically(dir.File(L"no/such/folder/f.txt"), "x"));
}

// --- Replacing a file the safe way ---

struct stat StatOf(const std::filesystem::path& path)
{
    // Zeroed first, so that a failed lstat gives mode 0 and not leftover memory. lstat describes a
    // link itself, not the file it points to.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

TEST(PathUtil, AtomicWriteGoesThroughALinkAndKeepsTheMode)
{
    qlm::test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    dir.WriteBytes(L"real/QLM.INI", "old");
    ::chmod((dir.Path() / "real" / "QLM.INI").c_str(), 0600);
    std::filesystem::create_symlink(dir.Path() / "real" / "QLM.INI", dir.Path() / "QLM.INI");

    ASSERT_TRUE(qlm::WriteFileAtomically(dir.File(L"QLM.INI"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "QLM.INI")) << "the link stays a link";
    EXPECT_EQ(dir.ReadBytes(L"real/QLM.INI"), "new") << "later writes still reach the real file";
    // The mask drops the file type bits and keeps the permissions. 0600 has to be carried over on
    // purpose, as a newly created file would not normally be given the old one's mode.
    EXPECT_EQ(StatOf(dir.Path() / "real" / "QLM.INI").st_mode & 07777, 0600u);
    // Nothing is left beside either name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "real"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(PathUtil, AtomicWriteFollowsNoLinkPlantedAtATemporaryName)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"victim", "untouched");
    dir.WriteBytes(L"QLM.INI", "old");
    // The name the temporary file once had, planted by someone else.
    std::filesystem::create_symlink(dir.Path() / "victim",
                                    dir.Path() / ("QLM.INI.~" + std::to_string(::getpid()) + ".tmp"));
    ASSERT_TRUE(qlm::WriteFileAtomically(dir.File(L"QLM.INI"), "new"));
    // Had the write opened the planted name and followed the link, the new bytes would have ended
    // up here.
    EXPECT_EQ(dir.ReadBytes(L"victim"), "untouched");
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), "new");
}

TEST(PathUtil, AtomicWriteLeavesAReadOnlyFileAlone)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"QLM.INI", "kept");
    const auto path = dir.Path() / "QLM.INI";
    ::chmod(path.c_str(), 0444);
    // The folder itself is writable, so a rename over the file would be allowed by the system. The
    // refusal has to come from the file's own mode.
    EXPECT_FALSE(qlm::WriteFileAtomically(dir.File(L"QLM.INI"), "new"));
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), "kept");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u) << "its permissions are never changed";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              1);
}

} // namespace

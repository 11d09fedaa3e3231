#include "platform/base/PathUtil.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PathUtil, FoldersEndWithASlash)
{
    EXPECT_EQ(qlm::EnsureTrailingSlash(L"/data/DBF"), L"/data/DBF/");
    EXPECT_EQ(qlm::EnsureTrailingSlash(L"/data/DBF/"), L"/data/DBF/");
    EXPECT_EQ(qlm::EnsureTrailingSlash(L""), L"");
    EXPECT_EQ(qlm::JoinPath(L"/data", L"/QLM.INI"), L"/data/QLM.INI");
    EXPECT_EQ(qlm::FileNamePart(L"/a/b/c.run"), L"c.run");
    EXPECT_EQ(qlm::FolderPart(L"/a/b/c.run"), L"/a/b/");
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
    EXPECT_FALSE(qlm::WriteFileAtomically(dir.File(L"no/such/folder/f.txt"), "x"));
}

} // namespace

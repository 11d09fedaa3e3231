// The writes of one action gathered by a batch: the file is replaced once
// when the batch ends (or not at all when nothing changed), reads during the
// batch see the writes, a batch inside another leaves the write to the outer
// one, and other files are written at once as before.
#include "platform/profile/CProfileWriteBatch.h"

#include "platform/base/Utf16.h"
#include "support/FileReplacements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using qlm::CProfileFile;
using qlm::CProfileWriteBatch;
using qlm::test::CFileReplacements;

class ProfileWriteBatch : public testing::Test {
protected:
    ProfileWriteBatch() { dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=1\r\n"); }

    qlm::test::TempDir dir;
    std::wstring path = dir.File(L"QLM.INI");
    CFileReplacements renames{dir.Path().string(), "QLM.INI"};
};

TEST_F(ProfileWriteBatch, ManyWritesReplaceTheFileOnceWhenTheBatchEnds)
{
    ASSERT_TRUE(renames.Watching());
    {
        CProfileWriteBatch batch(path);
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(CProfileFile(path).WriteString(L"Bars", L"Bar" + std::to_wstring(i), std::to_wstring(i)));
        EXPECT_TRUE(CProfileFile(path).DeleteKey(L"Design", L"Copper"));
        EXPECT_EQ(CProfileFile(path).GetString(L"Bars", L"Bar7", L""), L"7") << "the batch's reads see its writes";
        EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), "[Design]\r\nCopper=1\r\n") << "nothing written yet";
        EXPECT_EQ(renames.Count(), 0);
    }
    EXPECT_EQ(renames.Count(), 1);
    EXPECT_EQ(CProfileFile(path).GetString(L"Bars", L"Bar24", L""), L"24");
    EXPECT_EQ(CProfileFile(path).GetString(L"Design", L"Copper", L"gone"), L"gone");
}

TEST_F(ProfileWriteBatch, ABatchThatChangesNothingWritesNothing)
{
    {
        CProfileWriteBatch batch(path);
        EXPECT_TRUE(CProfileFile(path).WriteString(L"Design", L"Copper", L"1"));
    }
    EXPECT_EQ(renames.Count(), 0);
    {
        CProfileWriteBatch batch(dir.File(L"NEW.INI"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "NEW.INI"));
}

TEST_F(ProfileWriteBatch, AnInnerBatchLeavesTheWriteToTheOuterOne)
{
    {
        CProfileWriteBatch outer(path);
        {
            CProfileWriteBatch inner(path);
            CProfileFile(path).WriteString(L"Design", L"Split", L"1");
        }
        EXPECT_EQ(renames.Count(), 0);
        CProfileFile(path).WriteString(L"Design", L"APOD", L"0");
        EXPECT_TRUE(outer.Commit());
        EXPECT_EQ(renames.Count(), 1);
        // After the commit, writes go to the file one by one again.
        CProfileFile(path).WriteString(L"Design", L"Copper", L"2");
        EXPECT_EQ(renames.Count(), 1);
    }
    EXPECT_EQ(renames.Count(), 0) << "a committed batch writes no more";
    EXPECT_EQ(CProfileFile(path).GetString(L"Design", L"Split", L""), L"1");
    EXPECT_EQ(CProfileFile(path).GetString(L"Design", L"APOD", L""), L"0");
    EXPECT_EQ(CProfileFile(path).GetString(L"Design", L"Copper", L""), L"2");
}

TEST_F(ProfileWriteBatch, OtherFilesAreWrittenAtOnce)
{
    CFileReplacements other(dir.Path().string(), "OTHER.INI");
    CProfileWriteBatch batch(path);
    EXPECT_TRUE(CProfileFile(dir.File(L"OTHER.INI")).WriteString(L"A", L"B", L"C"));
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(dir.ReadBytes(L"OTHER.INI"), "[A]\r\nB=C\r\n");
}

} // namespace

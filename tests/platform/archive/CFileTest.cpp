/*
 * Checks that CFile keeps its position and length right through reads, writes and seeks. A test
 * lists steps, and RunSteps carries them out in order on one open file, comparing position and
 * length after each. The steps share the file's state, so each starts where the one before it
 * ended and their order matters. The length is also compared with the size on disk, which ties the
 * object's own count to the real file.
 */
#include "platform/archive/CFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// One step on an open file, and where it leaves the file's position and
// length; the length is checked against the disk as well.
struct Step {
    // Shown with a failed check, to tell which step of the list went wrong.
    const char* name;
    std::function<void(CFile&)> act;
    std::uint64_t position;
    std::uint64_t length;
};

void Write(CFile& file, std::size_t count) { file.Write(std::string(count, 'w').data(), count); }

std::size_t Read(CFile& file, std::size_t count)
{
    // The buffer has the full requested size, so a read that returns less still had room for
    // everything asked.
    std::string bytes(count, '\0');
    return file.Read(bytes.data(), count);
}

void RunSteps(CFile& file, const std::wstring& path, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        step.act(file);
        EXPECT_EQ(file.GetPosition(), step.position) << step.name;
        // Asked before the Flush below, so the length must already count bytes that may not have
        // reached the disk.
        EXPECT_EQ(file.GetLength(), step.length) << step.name;
        // Without this, written bytes could still be in a buffer and the size on disk would lag
        // behind.
        file.Flush();
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(path)), step.length) << step.name;
    }
}

TEST(CFile, ReadingAndSeekingKeepThePositionWithinTheLengthFoundAtTheOpen)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"ten.bin", "0123456789");
    const std::wstring path = dir.File(L"ten.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 0u);
    // The position runs 0, 4, 10, 10, 7, 9, 0, 3. The read of 100 returns the 10 - 4 = 6 bytes
    // that are left, and a read at the end returns 0 without an error.
    RunSteps(file, path,
             {
                 {"read 4", [](CFile& f) { EXPECT_EQ(Read(f, 4), 4u); }, 4, 10},
                 {"read past the end", [](CFile& f) { EXPECT_EQ(Read(f, 100), 6u); }, 10, 10},
                 {"read at the end", [](CFile& f) { EXPECT_EQ(Read(f, 1), 0u); }, 10, 10},
                 {"seek back from the end", [](CFile& f) { EXPECT_EQ(f.Seek(-3, CFile::end), 7u); }, 7, 10},
                 {"seek on", [](CFile& f) { EXPECT_EQ(f.Seek(2, CFile::current), 9u); }, 9, 10},
                 {"seek to the start", [](CFile& f) { EXPECT_EQ(f.SeekToBegin(), 0u); }, 0, 10},
                 {"read after a seek", [](CFile& f) { EXPECT_EQ(Read(f, 3), 3u); }, 3, 10},
             });
    file.Close();
    // A closed file reports zero for both, not the values it last had.
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST(CFile, WritingGrowsTheLengthOnlyPastItsEnd)
{
    qlm::test::TempDir dir;
    const std::wstring path = dir.File(L"new.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    // Writing 2 at position 1 ends at 3 and leaves the length at 5; writing 4 from there ends at 7
    // and moves the length along. Seeking 3 past the end gives position 10 but length 7: only the
    // write of 2 bytes there makes it 12, with the gap from 7 to 9 counted in.
    RunSteps(file, path,
             {
                 {"write 5", [](CFile& f) { Write(f, 5); }, 5, 5},
                 {"overwrite inside", [](CFile& f) { f.Seek(1, CFile::begin); Write(f, 2); }, 3, 5},
                 {"overwrite up to the end and beyond", [](CFile& f) { Write(f, 4); }, 7, 7},
                 {"seek past the end", [](CFile& f) { EXPECT_EQ(f.Seek(3, CFile::end), 10u); }, 10, 7},
                 {"write there", [](CFile& f) { Write(f, 2); }, 12, 12},
                 {"read back from the start", [](CFile& f) { f.SeekToBegin(); EXPECT_EQ(Read(f, 20), 12u); }, 12,
                  12},
             });
    file.Close();

    // Opened again without truncating, it has the length it was left with;
    // truncated, none.
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetLength(), 12u);
    EXPECT_EQ(file.GetPosition(), 0u);
    // Without modeNoTruncate, modeCreate empties the existing file.
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
}

} // namespace

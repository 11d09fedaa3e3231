// Damaged tables and indexes: deterministic mutations of a good table and
// its CDX must be refused as open errors or read safely, never crash or hang.

#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/DbfCodes.h"
#include "support/DbfExercise.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

using namespace qlm;
using qlm::test::RecordingContext;
using qlm::test::TempDir;

// Builds one good table with two tags, spoils copies of its bytes with a seeded random source and
// hands the result to the table exerciser. Mutator changes a byte string in place, while the test
// loop picks which of the two files to spoil, writes both and counts the outcome as opened or
// refused. One Mutator serves all rounds, so the damage in a round depends on the draws before it;
// adding or removing a draw changes the rounds that follow.
class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    void Mutate(std::string& bytes)
    {
        const int count = Pick(1, 4);
        // The empty check protects Offset: after a cut to zero bytes its range would run from 0 to
        // -1.
        for (int i = 0; i < count && !bytes.empty(); ++i) {
            switch (Pick(0, 5)) {
            case 0: // one byte anywhere
                bytes[Offset(bytes)] = static_cast<char>(Pick(0, 255));
                break;
            case 1: // a 32-bit value at a spot that holds counts and links
                Put32(bytes, Offset(bytes) & ~std::size_t{3}, Extreme(bytes.size()));
                break;
            case 2: // a 16-bit value
                Put16(bytes, Offset(bytes) & ~std::size_t{1}, static_cast<std::uint32_t>(Extreme(bytes.size())));
                break;
            case 3: // cut the file
                bytes.resize(Offset(bytes));
                break;
            case 4: // one node copied over another
                // Counting whole 512-byte blocks keeps the copy inside the string and its length
                // unchanged: 5000 bytes give 9 blocks, the last starting at 4096. Source and
                // target may coincide, which changes nothing.
                if (bytes.size() >= 2048) {
                    const std::size_t nodes = bytes.size() / 512;
                    const std::size_t from = 512 * static_cast<std::size_t>(Pick(0, static_cast<int>(nodes) - 1));
                    const std::size_t to = 512 * static_cast<std::size_t>(Pick(0, static_cast<int>(nodes) - 1));
                    bytes.replace(to, 512, bytes.substr(from, 512));
                }
                break;
            default: // a field of the header
                if (bytes.size() > 32)
                    bytes[static_cast<std::size_t>(Pick(0, 31))] = static_cast<char>(Pick(0, 255));
                break;
            }
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    std::size_t Offset(const std::string& b) { return static_cast<std::size_t>(Pick(0, static_cast<int>(b.size()) - 1)); }
    std::uint32_t Extreme(std::size_t size)
    {
        // The number of entries must match Pick(0, 8) below. The rounded size is the end of the
        // last whole block, so 5000 gives 4608.
        const std::uint32_t values[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<std::uint32_t>(size),
                                        static_cast<std::uint32_t>(size / 512 * 512), 1024, 512, 0x80000000u};
        return values[Pick(0, 8)];
    }
    static void Put16(std::string& b, std::size_t at, std::uint32_t v)
    {
        for (std::size_t i = 0; i < 2 && at + i < b.size(); ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    // Writes the low byte first and stops at the end of the string, so a value placed at offset 8
    // of 10 bytes loses its upper half instead of growing the file.
    static void Put32(std::string& b, std::size_t at, std::uint32_t v)
    {
        for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

    std::mt19937 m_random;
};

TEST(DbfMutation, DamagedTablesAndIndexesFailSafely)
{
    TempDir dir;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 300; ++i) {
        char key[16];
        // 37 and 1000 share no factor, so the 300 keys are distinct but not in row order: row 27
        // is K0999 and row 28 is K0036.
        std::snprintf(key, sizeof key, "K%04d", (i * 37) % 1000);
        rows.push_back({key, std::to_string(i), i % 3 ? "x" : "yy"});
    }
    CCdxTagDef byKey{"BYKEY", "KEY", "", true, false};
    CCdxTagDef byName{"BYNAME", "NAME+KEY", "NAME = 'x'", false, true};
    ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"good.dbf"), {"KEY:C:8", "N:N:6", "NAME:C:4"}, rows, {byKey, byName}));
    const std::string goodTable = dir.ReadBytes(L"good.dbf");
    const std::string goodIndex = dir.ReadBytes(L"good.cdx");
    ASSERT_GT(goodIndex.size(), 4096u); // several nodes per tag

    Mutator mutator(20240601);
    int opened = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string table = goodTable, index = goodIndex;
        // 0 damages the table, 1 the index and 2 both, 500 rounds of each.
        const int which = round % 3;
        if (which != 1)
            mutator.Mutate(table);
        if (which != 0)
            mutator.Mutate(index);
        // Both files are rewritten even if one is undamaged, because the previous round left its
        // own versions under these names.
        dir.WriteBytes(L"t.dbf", table);
        dir.WriteBytes(L"t.cdx", index);
        RecordingContext ctx;
        if (qlm::test::ExerciseTable(ctx.Context(), dir.File(L"t.dbf"), {})) {
            ++opened;
        } else {
            ++refused;
            // Must stop the test here, since front() on an empty list is undefined. The context is
            // new in each round, so the codes belong to this open alone.
            ASSERT_FALSE(ctx.Codes().empty()) << "round " << round << ": a refused open is reported";
            EXPECT_EQ(ctx.Codes().front(), dbf::kErrOpen) << "round " << round;
        }
    }
    // Both outcomes occur: the mutations reach past the checks and into them.
    EXPECT_GT(opened, 100);
    EXPECT_GT(refused, 100);
}

} // namespace

// The limits a leg list offers a straight: its standard lengths longest
// first and ended by 0, and the range of its made-to-measure rows.

#include "runs/CLegLimits.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Checks how CLegLimits::Read turns leg rows into a list of standard lengths and a made-to-measure
// range. The helpers build rows with both second-leg values 0, and the last letter of the pattern,
// L or M, decides which result a row feeds. The case table and the null test compare all three
// fields.
CSplitLegRow Fixed(int length) { return CSplitLegRow{L"?????L", length, length, 0, 0}; }

CSplitLegRow MadeToMeasure(int minimum, int maximum) { return CSplitLegRow{L"?????M", minimum, maximum, 0, 0}; }

struct LimitsCase {
    const char* name;
    std::vector<CSplitLegRow> rows;
    std::vector<std::int32_t> fixed;
    int minVar;
    int maxVar;
};

TEST(LegLimits, StandardLengthsLongestFirstAndTheMadeToMeasureRange)
{
    // INT_MAX with 0 is the empty range, its minimum above its maximum. Legs are added before
    // comparing: 200 + 100 and 1500 + 1000 give 300 to 2500.
    const std::vector<LimitsCase> cases = {
        {"empty list", {}, {0}, INT_MAX, 0},
        {"standard lengths in any order", {Fixed(1000), Fixed(3000), Fixed(2000)}, {3000, 2000, 1000, 0}, INT_MAX, 0},
        {"equal lengths both kept", {Fixed(3000), Fixed(1000), Fixed(3000)}, {3000, 3000, 1000, 0}, INT_MAX, 0},
        {"made-to-measure rows give the widest range",
         {MadeToMeasure(300, 2999), Fixed(3000), MadeToMeasure(100, 500)},
         {3000, 0},
         100,
         2999},
        {"legs summed", {CSplitLegRow{L"?????M", 200, 1500, 100, 1000}}, {0}, 300, 2500},
        {"sums beyond 32 bits held at the limit", {CSplitLegRow{L"?????L", INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
         {INT_MAX, 0}, INT_MAX, 0},
    };
    for (const LimitsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CLegLimits limits = CLegLimits::Read(&c.rows);
        EXPECT_EQ(limits.m_fixed, c.fixed);
        EXPECT_EQ(limits.m_nMinVar, c.minVar);
        EXPECT_EQ(limits.m_nMaxVar, c.maxVar);
    }
}

// A null list must read exactly like an empty one.
TEST(LegLimits, NoListOffersNothing)
{
    const CLegLimits limits = CLegLimits::Read(nullptr);
    EXPECT_EQ(limits.m_fixed, std::vector<std::int32_t>{0});
    EXPECT_EQ(limits.m_nMinVar, INT_MAX);
    EXPECT_EQ(limits.m_nMaxVar, 0);
}

} // namespace

// The tap-off units of a group as the tap-off groups dialog lists and
// writes them: groups and kinds from "POS", the starting variant, the rating
// and IP numbers written, and the slot packing.

#include "pricing/linear/CLinearTapOffUnits.h"
#include "pricing/linear/LinearRanges.h"

#include <gtest/gtest.h>

namespace {

using Units = CLinearTapOffUnits;

TEST(LinearTapOffUnits, GroupAndKindFromPos)
{
    struct Case {
        int range;
        const wchar_t* pos;
        std::optional<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {kRangeJTA, L"12", std::pair{1, 2}},  {kRangeJTA, L"31", std::pair{3, 1}},
        {kRangeJNA, L"21", std::pair{2, 0}},  {kRangeJNA, L"11", std::pair{1, 1}},
        {kRangeJBA, L"31", std::pair{1, 4}},  {kRangeJBA, L"21", std::pair{1, 2}},
        {kRangeJBA, L"213", std::pair{1, 3}}, {kRangeJBA, L"11", std::pair{1, 1}},
        {kRangeJTA, L"1", std::nullopt},      {kRangeJTA, L"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Units::GroupAndKind(c.range, c.pos), c.expected) << c.range << " " << std::wstring(c.pos).size();
}

TEST(LinearTapOffUnits, AnIp54LineStartsOnTheIp54Variant)
{
    CLinearTapOffUnit unit;
    unit.ip1 = L"IP55";
    unit.ip2 = L"IP54";
    EXPECT_EQ(Units::StartVariant(unit, true), 1);
    EXPECT_EQ(Units::StartVariant(unit, false), 0);
    unit.ip2.clear(); // one variant only
    EXPECT_EQ(Units::StartVariant(unit, true), 0);
    // A stored unit chooses the variant whose IP is strictly nearer.
    unit.ip2 = L"IP54";
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 54, 63), kRangeJTA), 1);
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 55, 63), kRangeJTA), 0);
    unit.ip1 = L"IP";
    unit.ip2 = L"";
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 2, 0), 12), 1) << "JBL without numbers: 1 and 2";
}

TEST(LinearTapOffUnits, RatingAndIpNumbersWritten)
{
    CLinearTapOffUnit unit;
    unit.rating = L"A16";
    EXPECT_EQ(Units::RatingNumber(12, unit, L"-"), 16);
    unit.rating = L"JT-63";
    EXPECT_EQ(Units::RatingNumber(kRangeJTA, unit, L"-"), 63);
    unit.rating = L"125";
    EXPECT_EQ(Units::RatingNumber(kRangeJTA, unit, L"-"), 125);
    unit.type1 = L"-";
    EXPECT_EQ(Units::RatingNumber(kRangeJBA, unit, L"-"), 0);
    unit.type1 = L"T16";
    EXPECT_EQ(Units::RatingNumber(kRangeJBA, unit, L"-"), 1);
    unit.ip1 = L"IP55";
    unit.ip2 = L"IP";
    unit.variant = 0;
    EXPECT_EQ(Units::IpCode(unit, false), 55);
    unit.variant = 1;
    EXPECT_EQ(Units::IpCode(unit, false), 2);
    EXPECT_EQ(Units::IpCode(unit, true), 54);
}

TEST(LinearTapOffUnits, SlotPacking)
{
    EXPECT_EQ(Units::Pack(1, 1, 0, 55, 63), -1) << "quantity 0 leaves the line";
    const int v = Units::Pack(3, 2, 7, 54, 63);
    EXPECT_EQ(v & 0x3FF, 7);
    EXPECT_EQ((v >> 10) & 0x3F, 54);
    EXPECT_EQ((v >> 16) & 0x7FF, 63);
    EXPECT_EQ((v >> 27) & 3, 1);
    EXPECT_EQ((v >> 29) & 3, 2);
    // Group 5: group bits 3, kind bits with 2 added.
    const int five = Units::Pack(5, 1, 1, 55, 0);
    EXPECT_EQ((five >> 29) & 3, 3);
    EXPECT_EQ((five >> 27) & 3, 2);
    EXPECT_EQ((Units::Pack(5, 2, 1, 55, 0) >> 27) & 3, 3);
    EXPECT_GT(five, 0);
    EXPECT_EQ(Units::Pack(1, 9, 1, 0, 0) >> 27 & 3, 3) << "kinds above 4 keep 3";
}

} // namespace

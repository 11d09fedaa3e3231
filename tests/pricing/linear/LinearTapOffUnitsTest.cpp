// The tap-off units of a group as the tap-off groups dialog lists and
// writes them: groups and kinds from "POS", the starting variant, the rating
// and IP numbers written, and the slot packing.

#include "pricing/linear/CLinearTapOffUnits.h"
#include "pricing/linear/LinearRanges.h"

#include <gtest/gtest.h>

namespace {

using Units = CLinearTapOffUnits;

// GroupAndKind reads POS differently per range. For kRangeJTA the first digit is the group and the
// second the kind, so "31" is group 3, kind 1. The kRangeJBA cases all give group 1, and there the
// digits select the kind: "11" is 1, "21" is 2, "213" is 3 and "31" is 4. A POS of fewer than two
// characters gives nullopt, not a default group.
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
    // The failure text shows the length of the POS because a narrow stream cannot print a wide
    // string.
    for (const Case& c : cases)
        EXPECT_EQ(Units::GroupAndKind(c.range, c.pos), c.expected) << c.range << " " << std::wstring(c.pos).size();
}

// StartVariant gives the variant for a unit with nothing stored yet, StoredVariant the one a
// packed slot value points to. Both return 0 for ip1 and 1 for ip2.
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
    // The stored IP 54 is 0 away from ip2 and 1 away from ip1, so variant 1 wins. With 55 stored,
    // the distances swap and variant 0 is kept.
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 54, 63), kRangeJTA), 1);
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 55, 63), kRangeJTA), 0);
    unit.ip1 = L"IP";
    unit.ip2 = L"";
    // Neither text holds a number here, yet a stored code must still lead back to its variant:
    // code 2 gives variant 1. IpCode writes that same 2 for a second variant without digits.
    EXPECT_EQ(Units::StoredVariant(unit, Units::Pack(1, 1, 2, 2, 0), 12), 1) << "JBL without numbers: 1 and 2";
}

// RatingNumber takes the digits out of the rating text, so a prefix such as "A" or "JT-" does not
// matter and the dash is not read as a minus sign. Its last argument is the text that stands for
// "no type".
TEST(LinearTapOffUnits, RatingAndIpNumbersWritten)
{
    CLinearTapOffUnit unit;
    unit.rating = L"A16";
    EXPECT_EQ(Units::RatingNumber(12, unit, L"-"), 16);
    unit.rating = L"JT-63";
    EXPECT_EQ(Units::RatingNumber(kRangeJTA, unit, L"-"), 63);
    unit.rating = L"125";
    EXPECT_EQ(Units::RatingNumber(kRangeJTA, unit, L"-"), 125);
    // For kRangeJBA the rating text is not used: it is still "125" here, but the result is 0 when
    // type1 equals the "no type" text and 1 when it names a type.
    unit.type1 = L"-";
    EXPECT_EQ(Units::RatingNumber(kRangeJBA, unit, L"-"), 0);
    unit.type1 = L"T16";
    EXPECT_EQ(Units::RatingNumber(kRangeJBA, unit, L"-"), 1);
    unit.ip1 = L"IP55";
    unit.ip2 = L"IP";
    unit.variant = 0;
    EXPECT_EQ(Units::IpCode(unit, false), 55);
    // The second variant has no digits in its IP text, so its code is the variant number plus one,
    // 2. With the flag set, the same unit gives 54.
    unit.variant = 1;
    EXPECT_EQ(Units::IpCode(unit, false), 2);
    EXPECT_EQ(Units::IpCode(unit, true), 54);
}

// Pack puts one tap-off unit into an int: quantity in bits 0 to 9, IP in 10 to 15, rating in 16 to
// 26, kind minus one in 27 and 28, group minus one in 29 and 30. Stored projects depend on this
// layout, so a shifted field would misread old values.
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
    // The value must stay positive, with bit 31 clear, because -1 is the mark for a slot without a
    // unit.
    EXPECT_GT(five, 0);
    // Kind 9 minus one is 8, whose low two bits are 0. Masking alone would turn it into kind 1, so
    // the value is capped at 3.
    EXPECT_EQ(Units::Pack(1, 9, 1, 0, 0) >> 27 & 3, 3) << "kinds above 4 keep 3";
}

// Builds a catalogue rule with fixed IP texts, so that a stored IP of 54 leads to variant 1, and
// with "-" as first type, which the sub-list 7 check needs.
CLinearTapOffRule Rule(const wchar_t* prod, const wchar_t* param, int fct, const wchar_t* pos, const wchar_t* cal = L"63")
{
    CLinearTapOffRule rule;
    rule.m_strProd = prod;
    rule.m_strParam = param;
    rule.m_nFct = fct;
    rule.m_strPos = pos;
    rule.m_strCal = cal;
    rule.m_strIP1 = L"IP55";
    rule.m_strIP2 = L"IP54";
    rule.m_strTyp1 = L"-";
    rule.m_strTyp2 = L"L1+N";
    return rule;
}

TEST(LinearTapOffUnits, RowsOfAGroupSkipRulesTheLineCannotUse)
{
    std::array<int, kLinearSlots> slots{};
    // -1 means nothing is stored, so just the slot filled below brings a quantity and a variant
    // into its row.
    slots.fill(-1);
    // A rule's slot is its FCT plus 29, so this value belongs to the rule with FCT 2.
    slots[31] = Units::Pack(1, 2, 9, 54, 125);
    const std::vector<CLinearTapOffRule> rules = {
        Rule(L"JT  ", L"L", 1, L"11"),   // a row
        Rule(L"JT  ", L"LR", 2, L"12"),  // a row, stored quantity 9 on IP54
        Rule(L"JT  ", L"", 3, L"13"),    // empty PARAM: both sides
        Rule(L"JT  ", L"R", 4, L"11"),   // reference only
        Rule(L"JT  ", L"L", 5, L"1"),    // POS too short
        Rule(L"JT  ", L"L", 0, L"11"),   // slot 29
        Rule(L"JT  ", L"L", 101, L"11"), // slot 130
        Rule(L"JT  ", L"L", 6, L"21"),   // another group
        Rule(L"JN  ", L"L", 7, L"11"),   // another range
    };
    // Three of the nine rules survive. FCT 0 and 101 fall on slots 29 and 130, just outside the
    // accepted slots, while FCT 1 gives slot 30, the first one used.
    const auto rows = Units::ReadRows(rules, kRangeJTA, 1, 1, slots, L"Without");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].slot, 30);
    EXPECT_EQ(rows[1].slot, 31);
    EXPECT_EQ(rows[1].quantity, 9);
    EXPECT_EQ(rows[1].variant, 1);
    EXPECT_EQ(rows[2].kind, 3);
    EXPECT_EQ(rows[0].type1, L"-") << "only sub-list 7 reads \"-\" as no type";
    // More than thirty rules of a group: thirty rows.
    std::vector<CLinearTapOffRule> many(40, Rule(L"JT  ", L"L", 1, L"11"));
    // The forty rules are identical and share one slot, so the result also shows that duplicates
    // are not merged before the limit applies.
    EXPECT_EQ(Units::ReadRows(many, kRangeJTA, 1, 1, slots, L"Without").size(), Units::kMaxRows);
    // JB ranges also take "JBKD"; sub-list 7 reads "-" as no type and REF2 as the second type.
    std::vector<CLinearTapOffRule> jb = {Rule(L"JBKD", L"L", 1, L"31")};
    jb[0].m_strRef2 = L"L1+N/L2+N";
    auto jbRows = Units::ReadRows(jb, kRangeJBA, 1, 7, slots, L"Without");
    ASSERT_EQ(jbRows.size(), 1u);
    EXPECT_EQ(jbRows[0].kind, 4);
    EXPECT_EQ(jbRows[0].type1, L"Without");
    EXPECT_EQ(jbRows[0].type2, L"L1+N/L2+N");
    // The quantity has to be set first: with 0, SlotValue would return -1 and the rating bits
    // would say nothing.
    jbRows[0].quantity = 1;
    EXPECT_EQ(Units::SlotValue(jbRows[0], 1, kRangeJBA, false, L"Without") >> 16 & 0x7FF, 0) << "no type: rating 0";
}

TEST(LinearTapOffUnits, AJblUnitRatedA16WritesSixteen)
{
    // The slots hold 0 here and not -1. The row is still listed, and its quantity is set by hand
    // before packing.
    std::array<int, kLinearSlots> slots{};
    const std::vector<CLinearTapOffRule> rules = {Rule(L"JBL ", L"L", 1, L"11", L"A16")};
    auto rows = Units::ReadRows(rules, 12, 1, 0, slots, L"Without");
    ASSERT_EQ(rows.size(), 1u);
    rows[0].quantity = 3;
    const int value = Units::SlotValue(rows[0], 1, 12, false, L"Without");
    EXPECT_EQ(value & 0x3FF, 3);
    EXPECT_EQ((value >> 16) & 0x7FF, 16);
    // Setting the quantity back to 0 gives the empty mark again, not a packed value with a zero
    // quantity.
    rows[0].quantity = 0;
    EXPECT_EQ(Units::SlotValue(rows[0], 1, 12, false, L"Without"), -1);
}

} // namespace

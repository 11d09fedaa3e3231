// The lighting wizard's texts without its window: typed numbers with either
// decimal separator, the values written back, the preset lists, the comment
// lines of the export, the tap-off rule of a luminaire, the run length and
// the bounded choice lists.

#include "pricing/reference/LightingText.h"

#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "pricing/shared/PricingRecords.h"
#include "platform/base/Utf16.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

std::string Narrow(std::wstring_view text)
{
    return qlm::ToUtf8(text);
}

} // namespace

TEST(LightingTextTest, TypedNumbersReadWithEitherSeparator)
{
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        char kind;
        std::optional<std::int64_t> value;
    };
    // Kind 'f' yields thousandths and rounds, so 0.0005 is half a unit and becomes 1. Kind 'd'
    // yields whole numbers and drops the fraction, so 12.7 becomes 12. Twenty nines would not fit
    // 64 bits and are held at 9000000000000000. A unit, an exponent, a sign, an empty text or a
    // lone point gives no value at all, which differs from 0.
    const Case cases[] = {
        {L"2,5", L',', 'f', 2500},
        {L"2.5", L',', 'f', 2500},
        {L" 2.3 ", L',', 'f', 2300},
        {L"2.5 m", L',', 'f', std::nullopt},
        {L"1e9", L'.', 'f', std::nullopt},
        {L"", L'.', 'f', std::nullopt},
        {L".", L'.', 'f', std::nullopt},
        {L"-1", L'.', 'f', std::nullopt},
        {L"0.0005", L'.', 'f', 1}, // rounded to the nearest millimetre
        {L"1000000000", L'.', 'f', 1000000000000},
        {L"99999999999999999999", L'.', 'd', 9000000000000000},
        {L"500", L'.', 'd', 500},
        {L"12.7", L'.', 'd', 12},
        {L"12,7", L',', 'd', 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(ParseLightingField(c.text, c.separator, c.kind), c.value);
    }
}

TEST(LightingTextTest, ValuesAreWrittenBackWithTheSeparator)
{
    struct Case {
        std::int64_t value;
        char kind;
        wchar_t separator;
        bool twoDecimals;
        const wchar_t* text;
    };
    // twoDecimals sets a minimum, not a rounding: 2300 is padded to 2,30 while 1666 keeps its
    // third decimal as 1,666. Without it trailing zeros go, so 800 reads 0.8.
    const Case cases[] = {
        {2300, 'f', L',', true, L"2,30"},  {2500, 'f', L'.', true, L"2.50"}, {3000, 'f', L'.', true, L"3.00"},
        {800, 'f', L'.', false, L"0.8"},   {1666, 'f', L',', true, L"1,666"}, {500, 'd', L',', false, L"500"},
        {3900, 'f', L'.', false, L"3.9"},  {0, 'f', L'.', true, L"0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatLightingField(c.value, c.kind, c.separator, c.twoDecimals), c.text);
    }
    // A bound is written in its shortest form, with no padding and no grouping of thousands.
    EXPECT_EQ(FormatLightingBound(3100, 'f', L','), L"3,1");
    EXPECT_EQ(FormatLightingBound(100000, 'd', L','), L"100000");
}

TEST(LightingTextTest, PresetsKeepTheValuesInTheirRange)
{
    // The text alternates label and value, and both limits are inclusive: 100 and -1 fall out of
    // 0..99, while 99 and 0 stay. The kept pairs hold their order.
    const std::vector<CLightingPreset> page1 = ParseLightingPresets(L"White/100/Light/99/Dark/0/Black/-1", 0, 99);
    ASSERT_EQ(page1.size(), 2u);
    EXPECT_EQ(page1[0].m_strLabel, L"Light");
    EXPECT_EQ(page1[0].m_nValue, 99);
    EXPECT_EQ(page1[1].m_strLabel, L"Dark");
    EXPECT_EQ(page1[1].m_nValue, 0);
    const std::vector<CLightingPreset> activities =
        ParseLightingPresets(L"Corridor/9/Stairs/10/Office/500/Theatre/10000/Surgery/10001", 10, 10000);
    ASSERT_EQ(activities.size(), 3u);
    EXPECT_EQ(activities[0].m_nValue, 10);
    EXPECT_EQ(activities[2].m_strLabel, L"Theatre");
    EXPECT_TRUE(ParseLightingPresets(L"", 0, 99).empty());
    // A label with no value after it makes no pair, so nothing is returned.
    EXPECT_TRUE(ParseLightingPresets(L"label without value", 0, 99).empty());
}

TEST(LightingTextTest, TheCommentGivesThreeLines)
{
    struct Case {
        const char* name;
        const wchar_t* comment;
        std::array<std::wstring, 3> lines;
    };
    // Three entries come back whatever the input: an empty or absent line becomes a single space,
    // and a fourth line is dropped. A carriage return before the line feed belongs to the break,
    // but the letter r before one must survive, as in "bar".
    const Case cases[] = {
        {"two lines with CR LF", L"first\r\nsecond", {L"first", L"second", L" "}},
        {"two lines with LF", L"first\nsecond", {L"first", L"second", L" "}},
        {"empty", L"", {L" ", L" ", L" "}},
        {"empty middle line", L"a\r\n\r\nc\r\nd", {L"a", L" ", L"c"}},
        {"a line ending in r", L"bar\nfoo", {L"bar", L"foo", L" "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLightingComment(c.comment), c.lines);
    }
}

TEST(LightingTextTest, TheTapOffCodeNamesTheFirstMatchingRule)
{
    // The code is the third value less 1, with bit 16 set for a match in the first column and bit
    // 17 for one in the second. A reference is compared up to its "+", whole and not as a prefix.
    const std::vector<CLightingTapOffRow> rows = {
        {L"JBLUM1580", L"", 3},         // begins with the reference but is another
        {L"+JBLUM158", L"", 4},         // "+" first: not cut
        {L"JBX", L"JBLUM158+JBASUP", 5}, // REF2
        {L"JBLUM158+JBASUP", L"", 7},
    };
    // The first two rows do not match, so the third decides: 5 - 1 = 4 with bit 17.
    EXPECT_EQ(LightingTapOffCode(rows, L"JBLUM158"), 4 | (1 << 17));
    // With the order reversed the row holding 7 comes first and wins: 7 - 1 = 6 with bit 16.
    EXPECT_EQ(LightingTapOffCode({rows[3], rows[2]}, L"JBLUM158"), 6 | (1 << 16));
    EXPECT_EQ(LightingTapOffCode(rows, L"OTHER"), 0);
}

TEST(LightingTextTest, TheQueryFindsTheRulesOfTheSampleTable)
{
    qlm::CDbfContext context;
    qlm::CDbfTable* table =
        qlm::CDbfTable::Open(context, qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/REF_COFF.DBF"));
    ASSERT_NE(table, nullptr);
    struct Case {
        const wchar_t* reference;
        int code;
    };
    // The quotes and the bracket check that such characters in a reference still leave a query
    // that parses. JBL is only the beginning of a known reference and must find no rule.
    const Case cases[] = {
        {L"JBLUM158", 6 | (1 << 16)}, {L"JBLUM236", 0}, {L"O'Neil\"[x]", 0}, {L"JBL", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.reference));
        std::vector<CLightingTapOffRow> rows;
        qlm::CDbfRelation relation(*table);
        ASSERT_EQ(relation.SetQuery(LightingTapOffQuery(c.reference)), qlm::dbf::kSuccess);
        // The fields are read from the table while the relation stands on a record. The rows keep
        // the relation's order, which counts because the first match decides the code.
        for (int rc = relation.Top(); rc == qlm::dbf::kSuccess; rc = relation.Skip(1))
            rows.push_back({ReadPricingField(*table, "REF1"), ReadPricingField(*table, "REF2"),
                            ReadPricingInt(*table, "FCT")});
        EXPECT_EQ(LightingTapOffCode(rows, c.reference), c.code);
    }
    // The relation of each case is local to the loop body, so none is left on the table when it
    // closes.
    table->Close();
}

TEST(LightingTextTest, RunLengthAndListsFollowTheLayout)
{
    // The smaller of the two formulas fits all three results. At a spacing of 2000 the second
    // would give 19200, so 19000 holds; at 3000 it gives 18200 and takes over.
    EXPECT_EQ(LightingRunLength(20000, 2000), 19000);  // D - 1000
    EXPECT_EQ(LightingRunLength(20000, 3000), 18200);  // D - s_l + 1200
    EXPECT_EQ(LightingRunLength(1000, 1000), 0);       // a 1 m room
    // The list runs from half the count to twice it, starting at 1 or above. For 0 the first bound
    // exceeds the last, which makes an empty list.
    EXPECT_EQ(LightingListRange(6), (std::pair<int, int>{3, 12}));
    EXPECT_EQ(LightingListRange(1), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(LightingListRange(0), (std::pair<int, int>{1, 0}));
    // Twice 2000000000 does not fit a 32-bit int, so the range is cut to kLightingListMax entries
    // that still include the count itself.
    const std::pair<int, int> huge = LightingListRange(2000000000);
    EXPECT_EQ(huge.second - huge.first + 1, kLightingListMax);
    EXPECT_LE(huge.first, 2000000000);
    EXPECT_GE(huge.second, 2000000000);
}

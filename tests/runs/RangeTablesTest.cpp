// The run's look-ups in its range tables: labels, part references, the
// reference template, housings, split rows, ranges, joined references,
// parameter texts, pricing formulas, sizes and connection sides.

#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace qlm::test;

// Checks what a run reads from its range tables and from the texts built on them. The fixture
// gives each test a fresh application, document and run of catalogue jta; a test that needs other
// rows makes its own table and hands it over with SetRangeTables before looking anything up. The
// catalogue and properties such as Calibre stay on the run between the cases of a loop, so a loop
// sets what its cases vary. A bare CRun shows the answer when tables are absent or empty. The
// document is declared before the run that takes its address and so outlives it.
struct RangeTablesFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc, L"jta"};
};

// --- Part references ---

TEST_F(RangeTablesFixture, PartReferencesLayThePatternOverTheTemplate)
{
    // The catalogue and the rating go into a blank template, then the kind's pattern is laid over
    // it. In the third case JTAB fills indexes 0 to 3, so the rating 2500, which starts at index
    // 3, loses its 2 and leaves 500 at indexes 4 to 6; the pattern then turns the A at index 2
    // into L, giving JTLB500.
    struct Case {
        const char* name;
        std::wstring catalog;
        std::wstring calibre;
        int kind;
        std::wstring expected;
    };
    const Case cases[] = {
        {"code upper-cased, rating from index 3, X over index 2", L"jta", L"25", 3, L"JTX25" + std::wstring(17, L' ')},
        {"no ID-80 row for the kind", L"jta", L"25", 9, L""},
        {"a long rating never overwrites the code", L"JTAB", L"2500", 0, L"JTLB500" + std::wstring(15, L' ')},
    };
    for (const Case& c : cases) {
        run.SetCatalog(c.catalog);
        run.SetProp(L"Calibre", c.calibre);
        EXPECT_EQ(run.GetPartReference(c.kind), c.expected) << c.name;
    }
}

// FillRefPrefix edits its argument in place and keeps the length in all these cases. The catalogue
// goes in from index 0 and the rating from index 3, each character only where a blank stands. In
// the second case X at index 1 and Y at index 4 stay, so the 5 of rating 25 finds no room.
TEST_F(RangeTablesFixture, ThePrefixFillsOnlyBlanksWithTheCatalogueInUpperCase)
{
    struct Case {
        const char* name;
        std::wstring catalog;
        std::wstring reference;
        std::wstring expected;
    };
    const Case cases[] = {
        {"letters upper-cased, accented too", L"j\u00e4\u0107", L"      ", L"J\u00c4\u010625 "},
        {"written characters stay", L"jta", L" X  Y ", L"JXA2Y "},
        {"a reference shorter than the catalogue", L"jtab", L"  ", L"JT"},
        {"an empty catalogue leaves the code blank", L"", L"      ", L"   25 "},
    };
    run.SetProp(L"Calibre", L"25");
    for (const Case& c : cases) {
        run.SetCatalog(c.catalog);
        std::wstring reference = c.reference;
        run.FillRefPrefix(reference);
        EXPECT_EQ(reference, c.expected) << c.name;
    }
}

TEST_F(RangeTablesFixture, APatternLongerThanTheTemplateKeepsTwentyThreeCharacters)
{
    auto tables = MakeTestRangeTables();
    // A question mark keeps the template's character, so twenty of them preserve JTA25 and the
    // blanks after it. The pattern has 26 characters; 20 kept ones plus ABC make 23, and DEF is
    // cut off.
    tables->m_arrDevTypes.push_back({L"80", L"5", L"", std::wstring(20, L'?') + L"ABCDEF"});
    run.SetRangeTables(tables);
    EXPECT_EQ(run.GetPartReference(5), L"JTA25" + std::wstring(15, L' ') + L"ABC");
}

// The look-up translates an element type to a row ID, as 9 to 64, and compares SUBID modulo 100.
// When no row fits, GetDeviceLabel builds a text from the last row's label and the two numbers
// asked for, while FindDeviceLabel returns null, so its callers must test the pointer.
TEST_F(RangeTablesFixture, DeviceLabelsAndTheirFallbacks)
{
    EXPECT_EQ(run.GetDeviceLabel(9, 0), L"JOINT"); // ID 64
    EXPECT_EQ(run.GetDeviceLabel(10, 0), L"JOINT-2"); // ID 32
    EXPECT_EQ(run.GetDeviceLabel(0, 4), L"FEED-BOX"); // SUBID modulo 100
    EXPECT_EQ(run.GetDeviceLabel(5, 1), L" #[5,1]"); // the last row's empty label
    EXPECT_EQ(run.GetDeviceLabel(-12, -305), L" #[-12,-305]");
    EXPECT_EQ(run.GetDeviceLabel(INT_MIN, INT_MAX), L" #[-2147483648,2147483647]");
    // Without a copy: the table's own label, none where a label is made up.
    ASSERT_NE(run.FindDeviceLabel(9, 0), nullptr);
    EXPECT_EQ(*run.FindDeviceLabel(9, 0), L"JOINT");
    // Two calls return the same address, so the label is not a temporary made for the call.
    EXPECT_EQ(run.FindDeviceLabel(9, 0), run.FindDeviceLabel(9, 0));
    ASSERT_NE(run.FindDeviceLabel(0, 4), nullptr);
    EXPECT_EQ(*run.FindDeviceLabel(0, 4), L"FEED-BOX");
    EXPECT_EQ(run.FindDeviceLabel(5, 1), nullptr);
    EXPECT_EQ(run.FindDeviceLabel(INT_MIN, INT_MAX), nullptr);
    CRun plain;
    plain.SetRangeTables(std::make_shared<CRangeTables>());
    EXPECT_EQ(plain.GetDeviceLabel(9, 0), L"?????? #[9,0]");
}

// A row converts both texts once and keeps them unchanged beside the numbers. Leading blanks and a
// sign are accepted, reading stops at the first character that is no digit, and text without
// digits gives 0. So 12x reads as 12, while 99999999999 stops at INT_MAX.
TEST_F(RangeTablesFixture, ElementTypeRowsReadTheirNumbersWhenMade)
{
    struct Case {
        std::wstring id;
        std::wstring subId;
        int number;
        int subNumber;
    };
    const Case cases[] = {
        {L"80", L"04", 80, 4},        {L" 7", L"abc", 7, 0},       {L"-3", L"105", -3, 105},
        {L"99999999999", L"12x", INT_MAX, 12}, {L"", L"", 0, 0}, {L"+64", L" -100", 64, -100},
    };
    for (const Case& c : cases) {
        const CDevTypeRow row(c.id, c.subId, L"label", L"");
        EXPECT_EQ(row.Id(), c.number) << qlm::ToUtf8(c.id);
        EXPECT_EQ(row.SubId(), c.subNumber) << qlm::ToUtf8(c.subId);
        EXPECT_EQ(row.m_strId, c.id);
        EXPECT_EQ(row.m_strSubId, c.subId);
    }
}

// Several rows are written so that a comparison of texts would miss them: 101 modulo 100 is 1, x
// reads as 0 and 007 as 7. The first two rows both answer to joint 1 and the later one wins, so
// the order of rows matters.
TEST_F(RangeTablesFixture, LookUpsCompareTheRowsNumbersNotTheirTexts)
{
    auto tables = std::make_shared<CRangeTables>();
    tables->m_arrDevTypes = {{L"64", L"1", L"JOINT-1", L""},
                             {L" 64", L"101", L"JOINT-FEED", L""},
                             {L"02", L"x", L"ELBOW", L""},
                             {L"80", L"007", L"", L"??Q?"},
                             {L"1", L"0", L"STRAIGHT", L""}};
    run.SetRangeTables(tables);
    run.SetCatalog(L"JTA");
    run.SetProp(L"Calibre", L"25");
    EXPECT_EQ(run.GetDeviceLabel(CDev::typeJoint, 1), L"JOINT-FEED"); // the last row that matches
    EXPECT_EQ(run.GetDeviceLabel(2, 0), L"ELBOW");
    EXPECT_EQ(run.GetDeviceLabel(2, 1), L"STRAIGHT #[2,1]");
    EXPECT_EQ(run.GetPartReference(7), L"JTQ25" + std::wstring(17, L' '));
    EXPECT_EQ(run.TypeHasVariants(CDev::typeElbow), 5);
    EXPECT_EQ(run.TypeHasVariants(CDev::typeKit), 0);
}

// --- Housings ---

TEST_F(RangeTablesFixture, HousingRows)
{
    // GetHousing accepts a bare rating or a longer reference. A text that fits no row gives 150 by
    // 150, so that pair in this table means no match. Neutral 5 adds 30 to the width, 100 becoming
    // 130, and leaves the height alone.
    struct Case {
        const char* name;
        std::wstring rating;
        std::wstring neutral;
        int width;
        int height;
    };
    const Case cases[] = {
        {"empty means the run's Calibre", L"", L"4", 100, 200},
        {"numeric rating, exact", L"40", L"4", 120, 220},
        {"neutral 5 widens by the edge width", L"25", L"5", 130, 200},
        {"numeric rating without a row", L"63", L"4", 150, 150},
        {"position 3 takes 1 for 3, position 6 by number", L"JTA1BB09", L"4", 300, 310},
        {"row's number smaller: a 7-character row matches", L"JTA3BB12", L"4", 400, 410},
        {"position 3 takes no 3 for a 2", L"JTA2BB09", L"4", 150, 150},
        {"a pattern row needs the whole of its text", L"JT", L"4", 150, 150},
        {"letters", L"abc", L"4", 150, 150},
    };
    for (const Case& c : cases) {
        run.SetProp(L"Neutral", c.neutral);
        const CHousingRow row = run.GetHousing(c.rating);
        EXPECT_EQ(row.m_nWidth, c.width) << c.name;
        EXPECT_EQ(row.m_nHeight, c.height) << c.name;
    }
    CRun plain;
    EXPECT_EQ(plain.GetHousing(L"").m_nWidth, 150);
    EXPECT_EQ(plain.GetHousing(L"").m_nHeight, 150);
    EXPECT_TRUE(plain.GetHousing(L"").m_strCalibre.empty());
}

// The widening has to happen on a copy. Written into the table's row, it would add up, and the
// second call would give 160 instead of 130.
TEST_F(RangeTablesFixture, ARowReturnedIsTheCallersCopy)
{
    run.SetProp(L"Neutral", L"5");
    CHousingRow first = run.GetHousing(L"25");
    first.m_nHeight = 1;
    EXPECT_EQ(run.GetHousing(L"25").m_nWidth, 130); // widened once, not twice
    EXPECT_EQ(run.GetHousing(L"25").m_nHeight, 200);
    EXPECT_EQ(TestRangeTables()->m_arrHousings[0].m_nWidth, 100);
}

// --- Split rows and ranges ---

TEST_F(RangeTablesFixture, SplitRowsMatchPatterns)
{
    EXPECT_EQ(run.FindSplitRow(L"JTL25 3000").m_strLeg[0], L"100-4000");
    EXPECT_EQ(run.FindSplitRow(L"JTE25").m_strLeg[0], L"300-600");
    // A miss is an empty row and not an error; an empty m_strPartRef is how it can be told from a
    // match.
    const CSplitRow none = run.FindSplitRow(L"ZZZ");
    EXPECT_TRUE(none.m_strPartRef.empty());
    EXPECT_TRUE(none.m_strLeg[0].empty());
    CRun plain;
    EXPECT_TRUE(plain.FindSplitRow(L"JTL25").m_strPartRef.empty());
}

// The first number is read before the first dash and the last one after the final dash, so 1-2-3
// gives 1 and 3. A missing or unreadable number becomes -1, a text without a dash gives its number
// twice, and the ends are not sorted: 99999999999-3 stays INT_MAX and 3.
TEST(CRunRanges, ParseRangeSurvivesBadText)
{
    struct Case {
        std::wstring text;
        int first;
        int last;
    };
    const Case cases[] = {
        {L"100-4000", 100, 4000}, {L"500", 500, 500},      {L"", -1, -1},           {L"abc", -1, -1},
        {L"-", -1, -1},           {L"1-2-3", 1, 3},        {L"-300", -1, 300},      {L"200-", 200, -1},
        {L" 10 - 20 ", 10, 20},   {L"99999999999-3", INT_MAX, 3},
    };
    for (const Case& c : cases) {
        int first = 0, last = 0;
        CRun::ParseRange(c.text, first, last);
        EXPECT_EQ(first, c.first) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(last, c.last) << std::string(c.text.begin(), c.text.end());
    }
}

// --- Joined references and parameter texts ---

TEST(CRunReferences, JoinedReferences)
{
    // A joined reference has twelve characters, a dash at index 12 and a second part that opens
    // with the same code. Whatever follows the twentieth character does not matter.
    EXPECT_EQ(CRun::IsJoinedReference(L"JTL25A0B1000-JTL25A0 extra"), 1);
    EXPECT_EQ(CRun::IsJoinedReference(L"JTL25A0B100-JT"), 0);       // 14 characters
    EXPECT_EQ(CRun::IsJoinedReference(L"JTL25A0B1000-JTL25"), 0);    // 18 characters
    EXPECT_EQ(CRun::IsJoinedReference(L"JTL25A0B1000-JRL25A0"), 0);  // second code differs
    EXPECT_EQ(CRun::IsJoinedReference(L"XTL25A0B1000-XTL25A0"), 0);  // not a J
    // The result separates a text that is not joined, -1, from the JX text, which gives 0.
    EXPECT_EQ(CRun::JoinedRefLength(L"JTL25"), -1);
    EXPECT_EQ(CRun::JoinedRefLength(L"JXL25A0B1000-JXL25A0"), 0);
}

TEST(CRunReferences, ParameterTexts)
{
    // The text is rewritten in place: the values stay, later names go, and the first name becomes
    // x unless it is w. A text without an equals sign, or with no name before it, is left as it
    // is.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a=10,b=20", L"x=10,20"},       {L"l=5,c=6,d=7", L"x=5,6,7"}, {L"w=1,b=2", L"w=1,2"},
        {L"no equals", L"no equals"},     {L"=3", L"=3"},
    };
    for (const auto& [in, out] : cases) {
        std::wstring text = in;
        CRun::GetRefParamsText(text);
        EXPECT_EQ(text, out);
    }
}

// --- Pricing formulas ---

TEST_F(RangeTablesFixture, LinearLinesPriceByTheirLengthInMetres)
{
    // The length in millimetres is divided by 1000 for the formula, so 2500 ends as 2.5. It is set
    // before the move, because the run then owns the line.
    auto line = NewElement(run, CDev::typeLinear, L"STRAIGHT-A - 2500");
    line->m_nLength = 2500;
    run.AddLinearLine(std::move(line));
    EXPECT_EQ(run.GetPriceFormula(L"STRAIGHT-A - 2500"), std::optional<std::wstring>(L"JTL25 M * 2.5"));
    // A generic element's label: its type row's formula, without a length.
    EXPECT_EQ(run.GetPriceFormula(L"FEED"), std::optional<std::wstring>(L"JTF25 1"));
    EXPECT_EQ(run.GetPriceFormula(L"ELBOW"), std::nullopt);
    CRun plain;
    EXPECT_EQ(plain.GetPriceFormula(L"FEED"), std::nullopt);
}

TEST_F(RangeTablesFixture, ALinesOwnRatingFillsTheFormula)
{
    auto line = NewElement(run, CDev::typeLinear, L"STRAIGHT-B - 1000");
    line->m_nCode = line->m_nBaseCode = 1u << 8;
    line->m_nLength = 1000;
    // The line's own 40 takes the place of the run's 25 in the formula, and 1000 mm is written as
    // 1 without decimals.
    line->m_strCalibre = L"40";
    run.AddLinearLine(std::move(line));
    EXPECT_EQ(run.GetPriceFormula(L"STRAIGHT-B - 1000"), std::optional<std::wstring>(L"JTB40 M 2 * 1"));
}

// --- Geometry ---

TEST_F(RangeTablesFixture, ElementSizesByType)
{
    CDev& start = AddStart(run);
    CDev& kit = AddChild(start, 1, CDev::typeKit, L"KIT");
    CDev& special = AddChild(kit, 1, CDev::typeSpecial, L"SPECIAL");
    CDev& joint = AddChild(special, 1, CDev::typeJoint, L"JOINT");
    app.m_nBoxDebord = 25;
    app.m_nJointDebord = 7;
    const CElementSize feed = run.GetElementSize(start);
    EXPECT_EQ(feed.m_nExtra, (std::array<int, 3>{100, 104, 204}));
    EXPECT_EQ(feed.m_ptOffset.m_x, 50);
    EXPECT_EQ(run.GetElementSize(kit).m_nWidth, 600);
    EXPECT_EQ(run.GetElementSize(special).m_nHeight, 250);
    const CElementSize jointSize = run.GetElementSize(joint);
    EXPECT_EQ(jointSize.m_nLength, 32);
    EXPECT_EQ(jointSize.m_nWidth, 114);
    run.m_nFlags = 0; // the start marker
    EXPECT_EQ(run.GetElementSize(start).m_nLength, 100);
}

TEST_F(RangeTablesFixture, RealJointsTakeTheirRangesLength)
{
    // The range's own joint length applies here with m_nRealJoint on and the run in state 2. The
    // width is the start's size of 100 plus the margin on both sides, for JT 100 + 2 * 10 = 120.
    CDev& start = AddStart(run);
    start.m_nSize = 100;
    CDev& joint = AddChild(start, 1, CDev::typeJoint, L"JOINT");
    joint.m_nLength = joint.m_nDrawnLength = 1000;
    CDev& after = AddChild(joint, 1, CDev::typeStraight, L"STRAIGHT-A");
    after.m_nLength = after.m_nDrawnLength = 2000;
    app.m_nRealJoint = 1;
    app.m_nJointDebord = 7;
    run.m_nState = 2;
    struct Case {
        const char* name;
        std::wstring catalog;
        int drawn;
        int length;
        int width;
    };
    const Case cases[] = {
        {"JT: 360 mm, margin 10", L"JTA", 1000, 360, 120},
        {"JR: 300 mm, margin 20", L"JRA", 1000, 300, 140},
        {"JS of rating 25: 178 mm, the settings' margin", L"JSA", 1000, 178, 114},
        {"OZC: 254 mm, margin 14", L"OZC", 1000, 254, 128},
        {"other ranges: 32 mm", L"JNA", 1000, 32, 114},
        {"a joint drawn at half its length halves it", L"JTA", 500, 180, 120},
    };
    for (const Case& c : cases) {
        run.SetCatalog(c.catalog);
        // The length scales with drawn over nominal length, 360 * 500 / 1000 = 180, while the
        // width stays at 120.
        joint.m_nDrawnLength = c.drawn;
        const CElementSize size = run.GetElementSize(joint);
        EXPECT_EQ(size.m_nLength, c.length) << c.name;
        EXPECT_EQ(size.m_nWidth, c.width) << c.name;
    }
    // Not calculated: the plain joint.
    run.SetCatalog(L"JTA");
    run.m_nState = 0;
    EXPECT_EQ(run.GetElementSize(joint).m_nLength, 32);
}

TEST_F(RangeTablesFixture, ConnectionSidesTurnWithTheOrientation)
{
    CDev& start = AddStart(run);
    start.m_nEntryPort = 4; // parent port 0
    // The answer is a side from 0 to 4. One turn acts like a step to the next orientation: ports 0
    // and 1 at 16 with one turn give 3, the side they have at 32 unturned, and at 128 one turn
    // comes round to 1, the side at 16.
    struct Case {
        int a;
        int b;
        int orientation;
        int turns;
        int side;
    };
    const Case cases[] = {
        {0, 5, 16, 0, 2},  {0, 1, 16, 0, 1}, {0, 2, 16, 0, 3}, {0, 3, 16, 0, 4}, {0, 4, 16, 0, 0},
        {0, 1, 32, 0, 3},  {0, 1, 64, 0, 2}, {0, 1, 128, 0, 4}, {0, 1, 16, 1, 3}, {0, 1, 128, 1, 1},
        {0, 3, 32, 0, 1},  {0, 3, 64, 0, 3}, {0, 3, 128, 0, 2},
    };
    for (const Case& c : cases) {
        start.m_nOrientation = c.orientation;
        EXPECT_EQ(run.GetConnectionSide(start, c.a, c.b, c.turns), c.side)
            << c.a << "," << c.b << " at " << c.orientation << " turned " << c.turns;
    }
    // b = -1: a becomes b and the parent port a.
    start.m_nOrientation = 16;
    EXPECT_EQ(run.GetConnectionSide(start, 5, -1, 0), 2);
}

} // namespace

// The JN run's reference operations and its engine's rules on hand-made
// elements: ratings in amperes, the joint kit, straight variants, the
// mounting side, made-to-measure dimensions, edgewise double elbows and
// hand-over counts that ask for more than the run holds.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJN.h"
#include "ranges/CSplitEngineJN.h"
#include "runs/CSplitRow.h"

namespace {

using namespace qlm::test;

using JNReferences = ThreeRangesFixture;

// ExpandRatingCode rewrites the reference in place and returns 1 only where it changed something;
// each case checks both, so a 0 must go with an untouched text.
TEST_F(JNReferences, RatingCodesBecomeAmperes)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* reference;
        int result;
        const wchar_t* expanded;
    };
    // Codes become amperes: 10 gives 100, 16 gives 160, 04 gives 40 and 06 gives 63, while 25 and
    // an already expanded 100 stay as they are. On a JNT run the prefix turns to JNT for codes 10
    // and 06 but stays JNA for 16. "JNA10" and "JNA10E" carry a known code and still come back
    // unchanged. In "JNA004ED4" the number read is 4, so "40" replaces "00" and the third digit
    // stays behind: "JNA404ED4".
    const Case cases[] = {{L"JNA", L"JNA10ED430", 1, L"JNA100ED430"}, {L"JNA", L"JNA04EK4", 1, L"JNA40EK4"},
                          {L"JNA", L"JNA25ED430", 0, L"JNA25ED430"},  {L"JNA", L"JNA100ED430", 0, L"JNA100ED430"},
                          {L"JNA", L"JNA10", 0, L"JNA10"},            {L"JNT", L"JNA10ED430", 1, L"JNT100ED430"},
                          {L"JNT", L"JNA16EK4", 1, L"JNA160EK4"},     {L"JNA", L"JNAxxED430", 0, L"JNAxxED430"},
                          // The amperes take the two places from 3, whatever
                          // the number of digits read there.
                          {L"JNA", L"JNA4 EK4", 1, L"JNA40EK4"},      {L"JNA", L"JNA004ED4", 1, L"JNA404ED4"},
                          {L"JNT", L"JNA06DF410", 1, L"JNT63DF410"},  {L"JNA", L"JNA10E", 0, L"JNA10E"}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJN>(c.catalog, L"10", L"4", false);
        // A copy is needed because the call writes into its argument, and the table holds constant
        // text.
        std::wstring reference = c.reference;
        EXPECT_EQ(run.ExpandRatingCode(reference), c.result) << qlm::Narrow(c.reference);
        EXPECT_EQ(reference, c.expanded) << qlm::Narrow(c.reference);
    }
}

TEST_F(JNReferences, TheJointKitByVariantAndRating)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* kit;
    };
    // Calibre 04 takes the 63 kit, although ExpandRatingCode turns the same code into 40; the two
    // mappings must not be merged.
    const Case cases[] = {{L"JNT", L"10", L"JNT100ZJ4"}, {L"JNA", L"16", L"JNA160ZJ4"}, {L"JNA", L"04", L"JNA63ZJ4"}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJN>(c.catalog, c.calibre, L"4", false);
        EXPECT_EQ(qlm::TrimRight(run.GetPartReference(10)), c.kit) << qlm::Narrow(c.catalog) << qlm::Narrow(c.calibre);
    }
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4", false);
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(11)), L"JNA");
    // Compared without TrimRight, so part 12 has to be truly empty and not a row of blanks.
    EXPECT_EQ(run.GetPartReference(12), L"");
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(0)), L"JNA100ZS4") << "the type table's support row";
}

// The variant number is not the digit that ends the reference: 0 gives 0, 1 gives 3, 2 gives 6 and
// 4 gives 1. An empty result means there is no such variant, as for 3 on calibre 10 or 4 on
// calibre 16.
TEST_F(JNReferences, StraightVariantsOfThreeMetreLengths)
{
    struct Case {
        const wchar_t* calibre;
        int variant;
        const wchar_t* result;
    };
    const Case cases[] = {{L"10", 4, L"JNA100ED4301"}, {L"16", 4, L""},           {L"10", 1, L"JNA100ED4303"},
                          {L"10", 2, L"JNA100ED4306"}, {L"10", 3, L""},           {L"10", 0, L"JNA100ED4300"}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJN>(L"JNA", c.calibre, L"4");
        CDev& start = *run.GetOrigin();
        CDev& length = Link(run, start, start.m_nEntryPort, CDev::typeStraight, 3000);
        length.m_strRef = L"JNA100ED4300";
        EXPECT_EQ(run.GetRefVariant(length, c.variant), c.result) << qlm::Narrow(c.calibre) << " " << c.variant;
    }
}

TEST_F(JNReferences, TheMountingSide)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4");
    CDev& start = *run.GetOrigin();
    CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
    // Read before MOUNT is set, so this is the side the run finds by itself; the later
    // expectations are measured against it.
    const int side = run.GetMountSide(&unit, 1);
    unit.SetProp(L"MOUNT", L"R");
    EXPECT_EQ(run.GetMountSide(&unit, 0), 0);
    unit.SetProp(L"MOUNT", L"L");
    EXPECT_EQ(run.GetMountSide(&unit, 0), 1);
    unit.SetProp(L"MOUNT", L"X");
    // Sides are 0 and 1, so 1 - side is the opposite one, whichever side the run found.
    EXPECT_EQ(run.GetMountSide(&unit, 0), 1 - side) << "any other letter: the other side";
    EXPECT_EQ(run.GetMountSide(&unit, -1), side) << "a negative mode ignores MOUNT";
    // Through the base type the call takes the element by reference instead of by pointer. MOUNT
    // is still "X" here, so the result must match the JN call with mode 0.
    const CRun& base = run;
    EXPECT_EQ(base.GetMountSide(unit, 0), 1 - side) << "the run core's call";
}

TEST_F(JNReferences, MadeToMeasureDimensions)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4", false);
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JNA10ED430"), L"l=3000");
    // Text after the reference is kept and joined to the row's own dimension with a comma, the
    // row's part first.
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JNA10ED430 x=5"), L"l=3000,x=5");
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JNA10DF410"), L"") << "two single legs: no text of its own";
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JNA10DF410 x=5"), L"") << "nor the reference's";
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JNA10DL4  "), L"") << "a range in LEG1";
    EXPECT_EQ(run.GetMadeToMeasureParams(L"XYZ10ED430"), L"");
}

TEST_F(JNReferences, AnEdgewiseDoubleElbowOnRatingSixteenIsRefused)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"16", L"4");
    run.SetProp(L"DroitParDefaut", L"0");
    CDev& start = *run.GetOrigin();
    // The first elbow turns up (port 2): an edgewise bend.
    CDev& first = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 3500);
    CDev& second = Link(run, first, 2, CDev::typeElbow, 500);
    Link(run, second, 1, CDev::typeStart, 3500);
    CSplitEngineJN engine(run);
    engine.BuildChains();
    // GetChains gives read-only access while MakeReference is called with a modifiable link, hence
    // the cast. The last link of the first chain should be the first elbow, which the next line
    // makes sure of.
    auto& link = const_cast<CSplitLink&>(engine.GetChains().front().back());
    ASSERT_EQ(link.m_pDev, &first);
    const std::wstring key = engine.MakeReference(link, 0);
    EXPECT_EQ(key.find(L"EDF430"), std::wstring::npos) << qlm::Narrow(key);
    // The refusal is also reported: code 3 stands in the first remark entry right after
    // MakeReference, with no CommitRemark call.
    const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
    EXPECT_EQ(remark.m_nCode, 3);
    EXPECT_EQ(remark.m_nValue1, 100);
    // With no hand-over text on the first elbow, nothing later can take the pair for a double
    // elbow.
    EXPECT_EQ(first.GetProp(L"EF20nbc"), nullptr);
}

TEST_F(JNReferences, AHandOverCountBeyondTheRunStopsAtItsEnd)
{
    // The run holds two elbows and an end, so 9 points past it, and 2147483647, the largest 32-bit
    // int, would overflow if anything were added to it. The plain "2" fits the run but lacks the
    // length after the slash.
    for (const wchar_t* count : {L"9/1014", L"2147483647/1014", L"2"}) {
        auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4");
        run.SetProp(L"DroitParDefaut", L"0");
        CDev& start = *run.GetOrigin();
        CDev& first = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 2300);
        CDev& second = Link(run, first, 4, CDev::typeElbow, 500);
        CDev& end = Link(run, second, 1, CDev::typeStart, 3000);
        CSplitEngineJN engine(run);
        engine.BuildChains();
        // Written by hand, so that PassOnValue can be tried with counts chosen freely.
        first.SetProp(L"EF20nbc", count);
        auto& link = const_cast<CSplitLink&>(engine.GetChains().front().back());
        std::wstring reference = L"JNA10DF410            ";
        engine.PassOnValue(link, reference);
        // The reference is moved, not copied: the caller's text is emptied and the same text,
        // blanks included, turns up on the element reached.
        EXPECT_TRUE(reference.empty()) << qlm::Narrow(count);
        // Two elbows: the part ends at the second; a larger count hands it
        // on to the end of the last chain and no further.
        const bool two = std::wstring(count) == L"2";
        CDev& reached = two ? second : end;
        EXPECT_EQ(reached.m_strRef, L"JNA10DF410            ") << qlm::Narrow(count);
        const std::wstring* last = reached.GetProp(L"EF20nbc");
        ASSERT_NE(last, nullptr) << qlm::Narrow(count);
        // The count travels along unaltered, even when it is too large, with "!" added on the
        // receiving element.
        EXPECT_EQ(*last, std::wstring(count) + L"!");

        // The legs follow the count back only as far as elements go.
        CSplitRow row;
        row.m_strPartRef = L"JNA10DF410            ";
        row.m_strLeg[5] = L"999999";
        int minimum = 300;
        int maximum = 300;
        CSplitLink& lastLink = const_cast<CSplitLink&>(engine.GetChains().back().front());
        // AddOptions changes minimum in place. For "2" the sum is 2 x 300 - 2300 (the first
        // elbow's length) - (-1) + 999999 = 998300; the large sixth leg makes an applied rule easy
        // to tell from the untouched 300 that the oversized counts must leave.
        engine.AddOptions(lastLink, row, minimum, maximum, 0);
        // Without "/" the part's length reads -1.
        EXPECT_EQ(minimum, two ? 2 * 300 - 2300 + 1 + 999999 : 300) << qlm::Narrow(count);
    }
}

} // namespace

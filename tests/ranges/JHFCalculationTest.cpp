// JHF runs calculated end to end on the sample catalogue: the run's Compute
// with the JHF engine and the run core's calculation, twice over.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJHF.h"

namespace {

using namespace qlm::test;

using JHFCalculation = ThreeRangesFixture;

TEST_F(JHFCalculation, EightMetresBetweenTwoEndPieces)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    run.SetProp(L"Ground", L" ");
    run.SetProp(L"Treatment", L" ");
    CDev& start = *run.GetOrigin();
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 8000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    const std::wstring support = qlm::TrimRight(run.GetPartReference(0));
    EXPECT_EQ(support, L"JHF16ZS1");
    EXPECT_GT(Count(first, support), 0) << Describe(first);
    const std::map<std::wstring, int> parts{{L"JHF16EA15", 1}, {L"JHF16EA13", 1}, {L"JHF16EK1", 2}};
    EXPECT_EQ(Without(first, support), parts) << Describe(first);
    EXPECT_EQ(run.m_nState, 2);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << "a second calculation gives the same result";
    EXPECT_EQ(run.m_nState, 2);
}

} // namespace

namespace {

// Two elbows at the ends of a short chain become one double-elbow part
// when the last one's length fits the part's second leg.
TEST_F(JHFCalculation, TwoElbowsMakeOneDoubleElbowWhenTheSecondFits)
{
    struct Case {
        int between;
        bool mirrored;
        const wchar_t* merged;
    };
    // The "M" row's second leg takes 300 to 1500 mm; a mirrored first elbow
    // makes the other hand of the part.
    const Case cases[] = {{800, false, L"JHF16MB1X"}, {800, true, L"JHF16MC1X"}, {3600, false, nullptr}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
        CDev& start = *run.GetOrigin();
        CDev& first = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 3300);
        if (c.mirrored)
            first.m_nCode = first.m_nBaseCode = first.m_nCode | 0x1000u;
        CDev& second = Link(run, first, 4, CDev::typeElbow, c.between);
        Link(run, second, 1, CDev::typeStart, 3300);
        ASSERT_EQ(run.Compute(0), 1);
        const auto bom = Bom(run);
        EXPECT_EQ(run.m_nState, 2) << c.between << "\n" << Describe(bom);
        if (c.merged) {
            EXPECT_TRUE(qlm::StartsWith(second.m_strRef, c.merged)) << qlm::Narrow(second.m_strRef);
            EXPECT_EQ(first.m_bInBom, 0);
            EXPECT_EQ(Count(bom, L"JHF16LB11"), 0) << Describe(bom);
            EXPECT_EQ(Count(bom, L"JHF16EA13"), 2) << Describe(bom);
        } else {
            EXPECT_EQ(Count(bom, L"JHF16LB11"), 1) << Describe(bom);
            EXPECT_EQ(Count(bom, L"JHF16LC11"), 1) << Describe(bom);
            EXPECT_EQ(Count(bom, L"JHF16EA13"), 3) << Describe(bom);
        }
    }
}

} // namespace

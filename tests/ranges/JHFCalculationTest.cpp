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

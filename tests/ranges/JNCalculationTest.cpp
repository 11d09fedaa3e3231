// JN runs calculated end to end on the sample catalogue: the run's Compute
// with the JN engine and the run core's calculation, twice over.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJN.h"

namespace {

using namespace qlm::test;

using JNCalculation = ThreeRangesFixture;

// The quantities of the lines whose reference begins with the text.
int CountBeginning(const std::map<std::wstring, int>& bom, std::wstring_view prefix)
{
    int total = 0;
    for (const auto& [reference, quantity] : bom)
        if (qlm::StartsWith(reference, prefix))
            total += quantity;
    return total;
}

TEST_F(JNCalculation, FiveMetresBetweenTwoEndPieces)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4");
    // The reset gives every straight the run's default variant: 0 here.
    run.SetProp(L"DroitParDefaut", L"0");
    CDev& start = *run.GetOrigin();
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 5000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    const std::wstring support = qlm::TrimRight(run.GetPartReference(0));
    EXPECT_EQ(support, L"JNA100ZS4");
    EXPECT_GT(Count(first, support), 0) << Describe(first);
    EXPECT_EQ(Count(first, L"JNA100ED4303"), 1) << Describe(first);
    EXPECT_EQ(Count(first, L"JNA100ED420"), 1) << Describe(first);
    EXPECT_EQ(CountBeginning(first, L"JNA100EK4"), 2) << Describe(first);
    EXPECT_EQ(Without(first, support).size(), 3u) << Describe(first);
    EXPECT_EQ(run.m_nState, 2);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << "a second calculation gives the same result";
    EXPECT_EQ(run.m_nState, 2);
}

} // namespace

namespace {

// Two in-plane elbows joined by a length w (2b <= w, v + w <= maxV) make
// one double elbow "DF410": the first elbow holds the count and combined
// length, the part's line goes to the last elbow and the first keeps none.
TEST_F(JNCalculation, TwoElbowsInThePlaneMakeOneDoubleElbow)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4");
    run.SetProp(L"DroitParDefaut", L"0");
    CDev& start = *run.GetOrigin();
    CDev& first = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 2300);
    CDev& second = Link(run, first, 4, CDev::typeElbow, 500);
    // The part's last leg: 2 x LEG2 - the first elbow's remaining 300 - 1014
    // + LEG6 = 1000 mm, so that 2000 mm remain for a straight.
    Link(run, second, 1, CDev::typeStart, 3000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto bom = Bom(run);
    const std::wstring* handOver = first.GetProp(L"EF20nbc");
    ASSERT_NE(handOver, nullptr);
    // v = 2 x 300 - round(100 x 0.43), then + 500 - 43.
    EXPECT_EQ(*handOver, L"2/1014");
    EXPECT_EQ(CountBeginning(bom, L"JNA100DF410"), 1) << Describe(bom);
    EXPECT_EQ(first.m_bInBom, 0);
    EXPECT_TRUE(qlm::StartsWith(second.m_strRef, L"JNA100DF410")) << qlm::Narrow(second.m_strRef);
    EXPECT_EQ(Count(bom, L"JNA100ED420"), 2) << Describe(bom);
    EXPECT_EQ(run.m_nState, 2);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), bom) << "a second calculation gives the same result";
}

} // namespace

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

// JX runs calculated end to end on the sample catalogue: the run's Compute
// with the JX engine and the run core's calculation, twice over.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJX.h"

namespace {

using namespace qlm::test;

class JXCalculation : public ThreeRangesFixture {
protected:
    // Six metres of variant 4 at IP 42 between two end pieces.
    CRunJX& SixMetresOfVariantFour()
    {
        auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
        run.SetProp(L"IP", L"42");
        run.SetProp(L"DroitParDefaut", L"4");
        CDev& start = *run.GetOrigin();
        start.m_nCode = start.m_nBaseCode = 4u << 8;
        Link(run, start, start.m_nEntryPort, CDev::typeStart, 6000, 4);
        return run;
    }
};

TEST_F(JXCalculation, SixMetresOfVariantFourBetweenTwoEndPieces)
{
    auto& run = SixMetresOfVariantFour();

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    EXPECT_GT(Count(first, L"OZSC630GS42FB01E"), 0) << Describe(first);
    // Of the three joints only the middle one needs a kit.
    const std::map<std::wstring, int> parts{
        {L"OZSC250GS42ST3000E", 2}, {L"OZSC250GS42JKE", 1}, {L"OZSC250GS42EK", 2}};
    EXPECT_EQ(Without(first, L"OZSC630GS42FB01E"), parts) << Describe(first);
    EXPECT_EQ(run.m_nState, 2);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << "a second calculation gives the same result";
    EXPECT_EQ(run.m_nState, 2);
}

TEST_F(JXCalculation, ARecalculationTakesTheRunsNewProtectionDegree)
{
    auto& run = SixMetresOfVariantFour();
    ASSERT_EQ(run.Compute(1), 1);

    run.SetProp(L"IP", L"55");
    ASSERT_EQ(run.Compute(1), 1);
    const auto bom = Bom(run);
    const std::map<std::wstring, int> parts{
        {L"OZSC250GS55ST3000E", 2}, {L"OZSC250GS55JKE", 1}, {L"OZSC250GS55EK", 2}};
    EXPECT_EQ(Without(bom, L"OZSC630GS42FB01E"), parts) << Describe(bom);
}

} // namespace

// JX runs calculated end to end on the sample catalogue: the run's Compute
// with the JX engine and the run core's calculation, twice over.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJX.h"

#include <algorithm>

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

namespace {

using namespace qlm::test;

// A straight stretch of OZC between two end pieces, drawn as the design
// view draws it (the start's straight variant, 0, on every piece), at each
// rating the sample catalogue offers: the range makes its straights in
// variant 4 only, so the calculation gives them the run's default, and the
// 3000 mm pieces are completed by an 1800 or 1200 mm piece or a
// made-to-measure one.
struct OzcStretch {
    const wchar_t* calibre;
    int length;
};

class JXStraightStretch : public ThreeRangesFixture, public ::testing::WithParamInterface<OzcStretch> {};

TEST_P(JXStraightStretch, IsMadeOfTheRangesStraightsWithoutRemarks)
{
    const OzcStretch& stretch = GetParam();
    auto& run = NewRun<CRunJX>(L"OZC", stretch.calibre, L"5");
    CDev& start = *run.GetOrigin();
    Link(run, start, start.m_nEntryPort, CDev::typeStart, stretch.length, 0);
    ASSERT_EQ(run.Compute(1), 1);
    const auto bom = Bom(run);
    EXPECT_EQ(run.m_nState, 2) << Describe(bom);
    const bool straights = std::any_of(bom.begin(), bom.end(), [](const auto& line) {
        return line.first.find(L"ST") != std::wstring::npos;
    });
    EXPECT_TRUE(straights) << Describe(bom);
    for (const auto& [reference, quantity] : bom)
        EXPECT_TRUE(reference.starts_with(L"OZS")) << qlm::Narrow(reference);
}

// 3000 + 1690, 1680 and 1700 mm made to measure at the three ratings, then
// 1800 and 1200 mm pieces, a short made-to-measure rest, a piece alone and
// two standard lengths.
INSTANTIATE_TEST_SUITE_P(Ozc, JXStraightStretch,
                         ::testing::Values(OzcStretch{L"25", 4690}, OzcStretch{L"40", 4680}, OzcStretch{L"63", 4700},
                                           OzcStretch{L"25", 4800}, OzcStretch{L"25", 4200},
                                           OzcStretch{L"25", 3900}, OzcStretch{L"63", 1690},
                                           OzcStretch{L"40", 6000}));

} // namespace

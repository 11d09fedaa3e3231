// JX elbows at the ends of consecutive chains: one two-elbow part "ZP" when
// both fit its legs, each elbow its own "LP" part otherwise.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJX.h"
#include "ranges/CSplitEngineJX.h"

namespace {

using namespace qlm::test;

using JXElbows = ThreeRangesFixture;

TEST_F(JXElbows, TwoRightAngledElbowsMakeOnePartWhenBothFit)
{
    struct Case {
        int second;
        const wchar_t* first;
    };
    // The "ZP" row takes 300 to 1000 mm on each elbow.
    const Case cases[] = {{600, L"OZSC250GS42ZP"}, {1200, L"OZSC250GS42EOE"}, {200, L"OZSC250GS42EOE"},
                          {300, L"OZSC250GS42ZP"}, {1000, L"OZSC250GS42ZP"}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
        run.SetProp(L"IP", L"42");
        run.SetProp(L"DroitParDefaut", L"4");
        CDev& start = *run.GetOrigin();
        start.m_nCode = start.m_nBaseCode = 4u << 8;
        CDev& first = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 900, 4);
        CDev& second = Link(run, first, 4, CDev::typeElbow, c.second, 4);
        Link(run, second, 1, CDev::typeStart, 3300, 4);
        ASSERT_EQ(run.GetConnectionSide(first, 5, 4, 0), 2);
        ASSERT_EQ(run.GetConnectionSide(second, 0, 1, 0), 1);
        ASSERT_EQ(run.Compute(0), 1);
        EXPECT_EQ(qlm::TrimRight(first.m_strRef), c.first) << c.second << "\n" << Describe(Bom(run));
        EXPECT_TRUE(qlm::StartsWith(second.m_strRef, L"OZSC250GS42EIE")) << qlm::Narrow(second.m_strRef);
    }
}

// The dimensions an elbow or tee part carries: its leg lengths, the length
// up to a cut in place of the leg the cut lies on, an in or out leg of no
// length left out, a branch always listed; a single length is "l=", a
// special gives the sum of its two legs.
TEST_F(JXElbows, ElbowAndTeeDimensionsListTheirLegLengths)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 900, 4);
    Link(run, elbow, 4, CDev::typeStart, 3300, 4);
    const int in = elbow.m_nEntryPort;
    const struct {
        const char* name;
        int type;
        int inPort;
        int outPort;
        int branchPort;
        int cutPort;
        int cutDistance;
        const wchar_t* reference;
        const wchar_t* params;
    } cases[] = {
        {"both legs", CDev::typeElbow, in, 4, -1, in, 250, L"JX125LP5A1", L" a=250,b=3300"},
        {"the out leg cut, no in leg", CDev::typeElbow, in, 4, -1, 4, 1200, L"JX125LP5A1", L" l=1200"},
        {"no legs", CDev::typeElbow, -1, 4, -1, 4, 0, L"JX125LP5A1", L" l="},
        {"a tee's branch", CDev::typeElbow, in, 4, 0, in, 250, L"JX125TP52", L" a=250,b=0,c=3300"},
        {"a branch with no in leg", CDev::typeElbow, -1, 4, 1, 4, 1500, L"JX125TP52", L" a=,b=0,c=1500"},
        {"a special", CDev::typeSpecial, in, 4, -1, in, 250, L"JX125TP52", L" l=3550"},
        {"no elbow or tee", CDev::typeElbow, in, 4, -1, 4, 1200, L"JX125TR5", L""},
    };
    CSplitEngineJX engine(run);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        elbow.m_nType = c.type;
        CSplitLink link;
        link.m_pDev = &elbow;
        link.m_nInPort = c.inPort;
        link.m_nOutPort = c.outPort;
        link.m_nBranchPort = c.branchPort;
        CSplitCut cut;
        cut.m_nPort = c.cutPort;
        cut.m_nDistance = c.cutDistance;
        EXPECT_EQ(engine.MakeParams(link, cut, c.reference), c.params);
    }
}

TEST_F(JXElbows, AnElbowAtFortyFiveDegreesIsMadeToMeasure)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    run.SetProp(L"DroitParDefaut", L"4");
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 900, 4);
    elbow.SetProp(L"ELBOW_ANGL", L"45");
    Link(run, elbow, 4, CDev::typeStart, 3300, 4);
    CSplitEngineJX engine(run);
    engine.BuildChains();
    // The engine knows a chain end by the link it holds.
    auto& link = const_cast<CSplitLink&>(engine.GetChains().front().back());
    const std::wstring key = engine.MakeReference(link, 0);
    EXPECT_EQ(key.substr(5, 2), L"LP");
    EXPECT_EQ(key[8], L'C');
}

} // namespace

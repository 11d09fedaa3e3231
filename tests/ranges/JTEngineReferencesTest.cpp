// The part references the JT engine names for chain ends and their
// dimension parameters: feed units checked against the run, specials of
// another rating, elbows by side, made to measure and combined, three-port
// fittings turned the wrong way and feed units with a switchboard breaker.

#include "JTEngineFixture.h"

#include "platform/base/TextUtil.h"

namespace {

using namespace qlm::test;

class JTEngineReferences : public JTEngineFixture {
protected:
    // The link of an element that hangs at its parent and leaves at `out`.
    static CSplitLink LinkOf(CDev& element, int out, int branch = -1)
    {
        CSplitLink link;
        link.m_pDev = &element;
        link.m_nEntryPort = element.m_nEntryPort;
        link.m_nBackPort = OppositePort(element.m_nEntryPort);
        link.m_nInPort = link.m_nBackPort;
        link.m_nOutPort = out;
        link.m_nBranchPort = branch;
        return link;
    }
};

TEST_F(JTEngineReferences, FeedUnitsAndSpecialsTheRunCannotSupplyGetMarkers)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"7");
    CDev& feed = StartOf(run, 2); // no feed side
    CDev& special = Put(feed, 4, CDev::typeSpecial, 6, 500, run.GetDeviceLabel(CDev::typeSpecial, 6));
    CTestEngineJT engine(run);

    CSplitLink feedLink = LinkOf(feed, feed.m_nEntryPort);
    const std::wstring feedRef = engine.MakeReference(feedLink, 0);
    EXPECT_EQ(feedRef.substr(0, 11), L"ZZZZZZZZZZZ");
    EXPECT_NE(Remark(engine, 2), nullptr);

    CSplitLink specialLink = LinkOf(special, 4);
    const std::wstring specialRef = engine.MakeReference(specialLink, 0);
    EXPECT_EQ(specialRef.substr(0, 5), L"JTC32") << qlm::Narrow(specialRef);
    EXPECT_EQ(specialRef[7], L'5') << "neutral 7";
}

TEST_F(JTEngineReferences, ElbowsByTheirSide)
{
    struct Case {
        int out;
        const wchar_t* angle;
        int madeToMeasure;
        const wchar_t* reference;
        int pending;
    };
    // Hung at port 4 (parent port 0): port 1 is side 1, 5 side 2, 2 side 3.
    const Case cases[] = {
        {1, L"", 0, L"JTA25LP4A2", 0}, {5, L"90", 0, L"JTA25LP4A1", 0}, {1, L"", 1, L"JTA25LP4D2", 0},
        {2, L"", 0, L"JTA25LC4A", 1},  {2, L"120", 0, L"JTA25LC4C", 1}, {3, L"", 0, L"JTA25LC4A", 0},
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& start = StartOf(run);
        CDev& elbow = Put(start, 4, CDev::typeElbow, 0, 1000, run.GetDeviceLabel(CDev::typeElbow, 0));
        Put(elbow, c.out, CDev::typeStart, 0, 1000);
        if (*c.angle)
            elbow.SetProp(L"ELBOW_ANGL", c.angle);
        CTestEngineJT engine(run);
        CSplitLink link = LinkOf(elbow, c.out);
        const std::wstring reference = engine.MakeReference(link, c.madeToMeasure);
        EXPECT_EQ(qlm::TrimRight(reference), c.reference) << c.out << " " << qlm::Narrow(c.angle);
        EXPECT_EQ(link.m_nPending, c.pending) << c.out;
        if (std::wstring(c.angle) == L"120") {
            CSplitCut cut;
            const std::wstring params = engine.MakeParams(link, cut, reference);
            EXPECT_TRUE(params.ends_with(L"w=120")) << qlm::Narrow(params);
        }
    }
}

// Two right-angled elbows of sides 1 and 2 in two-link chains make one "ZP"
// part when the second elbow's length fits its leg; a shorter one falls back
// to the single elbow and is reported.
TEST_F(JTEngineReferences, TwoElbowsCombineWhenTheSecondFits)
{
    for (const int second : {400, 200}) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& start = StartOf(run);
        CDev& e1 = Put(start, 4, CDev::typeElbow, 0, 1000, run.GetDeviceLabel(CDev::typeElbow, 0));
        CDev& e2 = Put(e1, 1, CDev::typeElbow, 0, second, run.GetDeviceLabel(CDev::typeElbow, 0));
        Put(e2, 4, CDev::typeStart, 0, 1000);
        CTestEngineJT engine(run);
        engine.BuildChains();
        ASSERT_EQ(engine.Chains().size(), 3u);
        engine.SetChain(0);
        CSplitLink& link = engine.Chains()[0].back();
        ASSERT_EQ(link.m_pDev, &e1);
        const std::wstring reference = engine.MakeReference(link, 0);
        if (second == 400) {
            EXPECT_EQ(qlm::TrimRight(reference), L"JTA25ZP4");
            EXPECT_EQ(link.m_nPending, 1);
            EXPECT_EQ(Remark(engine, 11), nullptr);
        } else {
            EXPECT_EQ(qlm::TrimRight(reference), L"JTA25LP4A2");
            EXPECT_EQ(link.m_nPending, 0);
            const CCalcRemark* remark = Remark(engine, 11);
            ASSERT_NE(remark, nullptr);
            EXPECT_EQ(remark->m_nValue1, 300);
            EXPECT_EQ(remark->m_nValue2, 600);
        }
    }
}

TEST_F(JTEngineReferences, AFittingTurnedTheWrongWayIsReported)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& start = StartOf(run);
    CDev& tee = Put(start, 4, 3, 0, 1000, run.GetDeviceLabel(3, 0));
    Put(tee, 4, CDev::typeStart, 0, 1000);
    Put(tee, 1, CDev::typeStart, 0, 1000);
    CTestEngineJT engine(run);
    CSplitLink link = LinkOf(tee, 4, 1); // through 0 to 4, branch 1: side 1
    const std::wstring reference = engine.MakeReference(link, 0);
    EXPECT_TRUE(qlm::StartsWith(reference, L"YENAPAS")) << qlm::Narrow(reference);
    EXPECT_NE(Remark(engine, 1), nullptr);
}

// A feed unit with a breaker fed from a switchboard: the breaker must suit
// the rating; a breaker above every row is not judged.
TEST_F(JTEngineReferences, BreakersAreCheckedAgainstTheRating)
{
    struct Case {
        const wchar_t* calibre;
        const wchar_t* breaker;
        bool refused;
    };
    const Case cases[] = {{L"25", L"QB12N3", true}, {L"16", L"QB12N3", false}, {L"25", L"QB50N3", false}};
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTC", c.calibre, L"4");
        CDev& feed = StartOf(run, 4);
        feed.m_nCode |= 1u << 24; // upstream kind 1: a switchboard
        feed.SetProp(L"DISJ", c.breaker);
        CTestEngineJT engine(run);
        CSplitLink link = LinkOf(feed, feed.m_nEntryPort);
        const std::wstring reference = engine.MakeReference(link, 0);
        const std::string what = qlm::Narrow(std::wstring(c.calibre) + L" " + c.breaker);
        EXPECT_EQ(reference.substr(0, 11) == L"ZZZZZZZZZZZ", c.refused) << what;
        EXPECT_EQ(Remark(engine, 5) != nullptr, c.refused) << what;
    }
}

// A cable box's bar text asks for the spacings to be measured, with the keys
// of its side and conductors; other elements have none.
TEST_F(JTEngineReferences, BarTextsOfCableBoxes)
{
    struct Case {
        const wchar_t* neutral;
        int side;
        const wchar_t* keys;
    };
    const Case cases[] = {{L"4", 1, L"j/k/m="}, {L"3", 1, L"j/k="}, {L"4", 2, L"p/q/r/s="},
                          {L"3", 2, L"p/q/r="}, {L"4", 3, L"d/g/y/z="}};
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", c.neutral);
        CDev& box = StartOf(run, 3);
        box.m_nCode |= static_cast<std::uint32_t>(c.side) << 20;
        CTestEngineJT engine(run);
        EXPECT_EQ(engine.MakeBarText(box, L'?'), std::wstring(c.keys) + L"to be measured on site")
            << qlm::Narrow(c.neutral) << " " << c.side;
    }
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& plain = StartOf(run, 0);
    CTestEngineJT engine(run);
    EXPECT_EQ(engine.MakeBarText(plain, L'?'), L"");
}

// A breaker the switchboard does not take is reported with the
// switchboard's name and the breaker as the catalogue writes it.
TEST_F(JTEngineReferences, BreakersASwitchboardDoesNotTake)
{
    CRunJT& run = NewRun(L"JTA", L"16", L"4");
    CDev& feed = StartOf(run, 4);
    feed.m_nCode |= 3u << 24; // upstream kind 3, breaker side 0
    feed.SetProp(L"DISJ", L"QB16_D");
    CTestEngineJT engine(run);
    CSplitLink link = LinkOf(feed, feed.m_nEntryPort);
    const std::wstring reference = engine.MakeReference(link, 0);
    EXPECT_EQ(reference.substr(0, 11), L"ZZZZZZZZZZZ");
    const CCalcRemark* remark = Remark(engine, 5);
    ASSERT_NE(remark, nullptr);
    EXPECT_NE(remark->m_strError.find(L"Switchboard RDH switchboard QB1600"), std::wstring::npos)
        << qlm::Narrow(remark->m_strError);
}

TEST_F(JTEngineReferences, ShortReferencesGetNoParameters)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& start = StartOf(run);
    CDev& elbow = Put(start, 4, CDev::typeElbow, 0, 1000);
    Put(elbow, 1, CDev::typeStart, 0, 1000);
    CTestEngineJT engine(run);
    CSplitLink link = LinkOf(elbow, 1);
    CSplitCut cut;
    EXPECT_EQ(engine.MakeParams(link, cut, L"JTA25LP"), L"");
    // A made-to-measure elbow: the cut's distance on its first port, the
    // chain length on its exit.
    cut.m_nPort = link.m_nInPort;
    cut.m_nDistance = 420;
    EXPECT_EQ(engine.MakeParams(link, cut, Padded(L"JTA25LP4B2")), L" a=420,b=1000");
}

} // namespace

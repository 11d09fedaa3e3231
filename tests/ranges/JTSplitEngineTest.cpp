// The JT split engine's set-up and chain hooks: the run properties it
// normalises, the leg lists, the joints behind risers, the clearance of kits
// next to elbows, the feed-unit-and-elbow merge, the end that absorbs a
// leftover and the references of chain ends.

#include "JTEngineFixture.h"

#include "platform/base/TextUtil.h"
#include "runs/CSplitRow.h"

namespace {

using namespace qlm::test;

class JTSplitEngine : public JTEngineFixture {};

TEST_F(JTSplitEngine, ConstructionNormalisesTheGroupIndexAndReadsTheFlags)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* indexGroup;
        const wchar_t* normalised;
        int doubleBar;
        const wchar_t* elbows;
        int strict;
    };
    const Case cases[] = {
        {L"JTA", L"25", L"2a", L"2", 0, L"ALL", 1}, {L"JTA", L"25", L"1a", L"", 0, L"JCT", 1},
        {L"JTA", L"25", L"1", L"1", 0, L"", 0},     {L"JTA", L"25", L"", L"", 0, L"NONE", 0},
        {L"JTC", L"63", L"0a", L"0", 1, L"", 0},    {L"JTC", L"50", L"a", L"", 0, L"", 0},
        {L"JTA", L"50", L"3", L"3", 1, L"", 0},
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(c.catalog, c.calibre, L"4");
        run.SetProp(L"INDEXGRP", c.indexGroup);
        run.SetProp(L"ELBOWS", c.elbows);
        run.SetProp(L"JT_ED_STEP", L"3");
        CTestEngineJT engine(run);
        const std::string what = qlm::Narrow(std::wstring(c.catalog) + c.calibre + L" " + c.indexGroup);
        const std::wstring* group = run.GetProp(L"INDEXGRP");
        EXPECT_EQ(group ? *group : std::wstring(), c.normalised) << what;
        EXPECT_EQ(engine.m_bDoubleBar, c.doubleBar) << what;
        EXPECT_EQ(engine.Strict(), c.strict) << what;
        const std::wstring* step = run.GetProp(L"JT_ED_STEP");
        EXPECT_TRUE(!step || step->empty()) << what;
    }
}

TEST_F(JTSplitEngine, TheStraightRowsOfTheSplitTableFillTheFirstLegList)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CTestEngineJT engine(run);
    std::vector<std::wstring> refs;
    for (const CSplitLegRow& row : engine.GetLegList(0))
        refs.push_back(qlm::TrimRight(row.m_strRef));
    EXPECT_EQ(refs, (std::vector<std::wstring>{L"JT???ET?40", L"JT???ET?20", L"JT???ET?11"}));
    // A standard length the run excludes is not filed.
    run.SetProp(L"L1", L"4000");
    CTestEngineJT without(run);
    EXPECT_EQ(without.GetLegList(0).size(), 2u);
}

// A riser piece of variant 3 ("RISER" "SOL2") whose next element is 1800 mm
// long: beside an in-line piece one joint and remark 19, beside a straight
// none; the piece takes subtype 1 either way.
TEST_F(JTSplitEngine, RiserPiecesPlaceTheirJointBesideAnInLinePieceOnly)
{
    for (const int nextType : {CDev::typeKit, CDev::typeStraight}) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        ASSERT_EQ(*run.GetProp(L"RISER"), L"SOL2");
        CDev& start = StartOf(run);
        CDev& piece = Put(start, 4, CDev::typeKit, 0, 500, run.GetDeviceLabel(CDev::typeKit, 0));
        piece.m_nCode |= 0x300u; // variant 3
        CDev& next = Put(piece, 4, nextType, 0, 1800);
        Put(next, 4, CDev::typeStart, 0, 1000);

        CTestEngineJT engine(run);
        engine.OnPassStart();
        CDev* joint = engine.VisitElement(piece);
        EXPECT_EQ(piece.GetSubtype(), 1) << nextType;
        EXPECT_EQ(piece.m_strRef, run.GetDeviceLabel(CDev::typeKit, 1));
        if (nextType == CDev::typeKit) {
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(joint->m_nType, CDev::typeJoint);
            EXPECT_EQ(joint->m_nLength, 400) << "PLUG1 0 + half of size 0 + 400";
            EXPECT_EQ(next.m_nLength, 1400);
            const CCalcRemark* remark = Remark(engine, 19);
            ASSERT_NE(remark, nullptr);
            EXPECT_EQ(remark->m_nValue1, 30074);
            EXPECT_EQ(remark->m_nValue2, 30075);
        } else {
            EXPECT_EQ(joint, nullptr);
            EXPECT_EQ(next.m_nLength, 1800);
            EXPECT_EQ(Remark(engine, 19), nullptr);
        }
        // The visit of the next element hands back no joint any more.
        EXPECT_EQ(engine.VisitElement(next), nullptr);
    }
}

TEST_F(JTSplitEngine, AKitTwoMillimetresFromAnElbowIsReported)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& start = StartOf(run);
    CDev& elbow = Put(start, 4, CDev::typeElbow, 0, 1000);
    // Kit row "JT???EV?": kit length 600, its third value 300; housing width
    // 135: the gap is the length - 300 - 67.
    CDev& piece = Put(elbow, 1, CDev::typeKit, 1, 369, Padded(L"JTA25EV4"));
    piece.SetProp(L"KITCF", L"0");
    CTestEngineJT engine(run);
    engine.VisitElement(piece);
    const CCalcRemark* remark = Remark(engine, 15);
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->m_nValue1, 18);
    EXPECT_EQ(remark->m_nValue2, 1);

    piece.m_nLength = 389; // 22 mm: clear
    CTestEngineJT clear(run);
    clear.VisitElement(piece);
    EXPECT_EQ(Remark(clear, 15), nullptr);
}

// A feed unit and the right-angled elbow after it make one part when the
// split table has the combined row; an elbow of 120 degrees keeps two.
TEST_F(JTSplitEngine, AFeedUnitMergesWithARightAngledElbowOnly)
{
    for (const wchar_t* angle : {L"90", L"120"}) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& feed = StartOf(run, 2);
        feed.m_nCode |= 1u << 20; // feed side 1
        CDev& elbow = Put(feed, 4, CDev::typeElbow, 0, 1000, run.GetDeviceLabel(CDev::typeElbow, 0));
        elbow.SetProp(L"ELBOW_ANGL", angle);
        Put(elbow, 1, CDev::typeStart, 0, 2000);
        CTestEngineJT engine(run);
        engine.BuildChains();
        ASSERT_GE(engine.Chains().size(), 2u);
        auto& chain = engine.Chains()[0];
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(engine.MergeLastParts(chain, 0), 1) << qlm::Narrow(angle);
        if (std::wstring(angle) == L"90")
            EXPECT_TRUE(qlm::StartsWith(elbow.m_strRef, L"JTA25EA44")) << qlm::Narrow(elbow.m_strRef);
        else
            EXPECT_EQ(elbow.m_strRef, run.GetDeviceLabel(CDev::typeElbow, 0));
        EXPECT_EQ(feed.m_strRef, run.GetDeviceLabel(CDev::typeStart, 2));
    }
}

TEST_F(JTSplitEngine, TheEndLinkFollowsTheOldestAndNewestCuts)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    struct Case {
        const wchar_t* oldest;
        const wchar_t* newest;
        int flag;
        int expected;
    };
    const Case cases[] = {
        {L"SHORT", L"", 1, 2},                      // shorter than 9 characters
        {L"JTA25ET420", L"JTA25ET420", 1, 2},       // a standard straight: ok differs from isL
        {L"JTA25ET411", L"JTA25ET411", 1, 0},       // made to measure
        {L"JTA25LP4B2", L"JTA25ET411", 1, 2},       // forced
        {L"JTA25LP4A2", L"JTA25ET411", 1, 0},       // a standard elbow
        {L"JTA25ET411", L"JTA25ER42 ", 1, 2},       // an "ER" part without "1"
        {L"JTA25ET411", L"JTA25EV4CF1", 1, 2},       // a fire-barrier part
    };
    for (const Case& c : cases) {
        CTestEngineJT engine(run);
        CSplitEngine::Chain chain(3);
        engine.Cuts().push_back({});
        engine.Cuts().back().m_strRef = c.oldest;
        engine.Cuts().push_back({});
        engine.Cuts().back().m_strRef = c.newest;
        EXPECT_EQ(engine.ChooseEndLink(chain, c.flag), c.expected) << qlm::Narrow(c.oldest) << " / " << qlm::Narrow(c.newest);
    }
    // Without the flag: the last link first, then the first (or none when
    // forced); a new pass starts again from the last.
    CTestEngineJT engine(run);
    CSplitEngine::Chain chain(3);
    engine.Cuts().push_back({});
    engine.Cuts().back().m_strRef = L"JTA25LP4B2";
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), 2);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), -1);
    engine.OnPassStart();
    EXPECT_EQ(engine.GetLastEndLink(), 0);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), 2);
}

} // namespace

// The split engine on runs of the test range: how a run is cut into chains,
// which part each chain end gets, how the straight between them is made of
// standard and made-to-measure pieces, the remarks a failure leaves, and
// that the lengths always add up and the engine always ends.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "platform/base/TextUtil.h"
#include "runs/CSplitEngine.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"
#include "support/TestSplitEngine.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <random>

namespace {

using namespace qlm::test;

constexpr std::uint32_t kUnknown = 0x10A; // the test application's "UnKnown" colour

// Members are built in the order declared and destroyed in reverse. The run takes the address of
// doc and so must stay below it. Tests that loop over cases build a fresh run on the same doc, so
// no case sees the cuts or linear lengths of another.
struct EngineFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    // The reset books every drawn straight length into the linear-length
    // lines before the engine runs; the tests' trees are fresh, so this
    // does it.
    static void BookDrawnLengths(CRun& booked)
    {
        // Unplaced elements, quantities and tap-offs are left out, so only straight length that is
        // really drawn is booked. The engine then has to take out of these lines whatever it makes
        // into parts. That is why an empty list of linear lines after a calculation means that
        // everything was made.
        for (const auto& element : booked.GetElements())
            if (element->IsPlaced() && element->m_nType != CDev::typeQuantity && element->m_nType != CDev::typeTapOff)
                booked.AddLinearLength(element->m_strCalibre, element->m_nLength, element->GetVariant());
    }

    // The order matters: lengths are booked first, chains are built next, and the chains are then
    // computed. Tests on a CEditingDoc call BuildChains and Compute themselves, because their
    // lengths are booked already and would count twice here.
    static void Calculate(CTestSplitEngine& engine)
    {
        BookDrawnLengths(engine.GetRun());
        engine.BuildChains();
        engine.Compute(0);
    }

    // Sets the current and the drawn length together, so an element starts with the two in
    // agreement. The test of leftovers below the step relies on this when it checks that both are
    // shortened alike.
    static CDev& WithLength(CDev& element, int length)
    {
        element.m_nLength = length;
        element.m_nDrawnLength = length;
        return element;
    }

    // Needed by tests that look at the colour a failure leaves: the style sits on the element's
    // boxes, and without boxes there is nothing to read it from.
    static void GiveBoxes(CDev& element)
    {
        for (int slot = 0; slot < CDev::kStoredBoxes; ++slot)
            element.CreateBox(slot);
    }

    // The variant sits in the bits from 8 upwards: 3 becomes 0x300. The old bits are cleared
    // first, since OR alone would mix the two values, and the lower bits with the subtype stay as
    // they are. The value must fit in kVariantBits, because it is not masked here. The base code
    // is kept equal to the code.
    static void SetVariantBits(CDev& element, int variant)
    {
        element.m_nCode = (element.m_nCode & ~CDev::kVariantBits) | (static_cast<std::uint32_t>(variant) << 8);
        element.m_nBaseCode = element.m_nCode;
    }

    // The end piece that closes a straight run (a start element of subtype 1).
    static CDev& AddEnd(CDev& parent, int length)
    {
        CDev& end = AddChild(parent, 1, CDev::typeStart, L"FEED-1");
        end.m_nCode = end.m_nBaseCode = 1;
        return WithLength(end, length);
    }

    // Sums the lines of the fixture's own run only. Tests that build another run have to add up
    // that run's lines themselves.
    long long LinearTotal() const
    {
        long long total = 0;
        for (const auto& line : run.GetLinearLines())
            total += line->m_nLength;
        return total;
    }

    // The slot is not checked against the size of the list, so the caller must ask for one that
    // exists.
    int Code(const CTestSplitEngine& engine, int slot) const
    {
        return engine.GetRemarks().GetRemarks()[static_cast<std::size_t>(slot)].m_nCode;
    }
};

// --- Chains ---

TEST_F(EngineFixture, StartAndOneStraightMakeOneChainWithARemarkOnTheStraight)
{
    CDev& start = AddStart(run);
    CDev& straight = WithLength(AddChild(start, 1, CDev::typeStraight), 3000);
    CTestSplitEngine engine(run);
    Calculate(engine);
    ASSERT_EQ(engine.GetChains().size(), 1u);
    EXPECT_EQ(engine.GetChains()[0].size(), 2u);
    EXPECT_EQ(Code(engine, 0), 0);
    // The remark names the last link of the chain. The element is checked as well as the code,
    // because a code of 0 alone would not show which link the remark belongs to.
    EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_pDev, &straight);
}

TEST_F(EngineFixture, AStartAloneIsOneChainOfOneLinkWithARemark)
{
    CDev& start = AddStart(run);
    CTestSplitEngine engine(run);
    Calculate(engine);
    ASSERT_EQ(engine.GetChains().size(), 1u);
    EXPECT_EQ(engine.GetChains()[0].size(), 1u);
    EXPECT_EQ(Code(engine, 0), 0);
    // With no second link, the start is also the last link, and so the remark falls on it.
    EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_pDev, &start);
    EXPECT_EQ(engine.HasRemarks(), 1);
}

TEST_F(EngineFixture, ASpecialElementNeedsStraightLengthOnBothSides)
{
    struct Case {
        const char* name;
        int before; // straight length between the start and the special
        int after;  // and between the special and the end piece
        bool remark;
    };
    const Case cases[] = {
        {"inside a straight", 2000, 2000, false},
        {"against the start", 0, 2000, true},
        {"against the end", 2000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestRangeRun tried(&doc);
        CDev& start = AddStart(tried);
        // An element's length is that of the straight before it. So c.before goes on the special
        // itself and c.after on the end piece behind it.
        CDev& special = WithLength(AddChild(start, 1, CDev::typeSpecial, L"SPECIAL"), c.before);
        AddEnd(special, c.after);
        CTestSplitEngine engine(tried);
        Calculate(engine);
        // All remarks are searched rather than slot 0 alone, since the calculation may leave
        // others beside the one wanted. Both the code and the element must match.
        bool found = false;
        for (const CCalcRemark& remark : engine.GetRemarks().GetRemarks())
            found = found || (remark.m_nCode == CCalcRemark::kSpecialEnd && remark.m_pDev == &special);
        EXPECT_EQ(found, c.remark);
    }
}

TEST_F(EngineFixture, AnElbowEndsOneChainAndStartsTheNext)
{
    CDev& start = AddStart(run);
    CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), 7000);
    CDev& end = AddEnd(elbow, 2500);
    CTestSplitEngine engine(run);
    engine.BuildChains();
    const auto& chains = engine.GetChains();
    ASSERT_EQ(chains.size(), 2u);
    ASSERT_EQ(chains[0].size(), 2u);
    ASSERT_EQ(chains[1].size(), 2u);
    EXPECT_EQ(chains[0][0].m_pDev, &start);
    EXPECT_EQ(chains[0][1].m_pDev, &elbow);
    EXPECT_EQ(chains[1][0].m_pDev, &elbow);
    // The elbow appears in both chains as two separate links, which must agree on the port where
    // it is left.
    EXPECT_EQ(chains[1][0].m_nOutPort, chains[0][1].m_nOutPort);
    EXPECT_EQ(chains[1][1].m_pDev, &end);
    // A chain's first link adds nothing: the elbow's 7000 is the straight before it and belongs to
    // chain 0. Chain 1 therefore comes to the end piece's 2500 and not 9500, and no length is
    // counted twice.
    EXPECT_EQ(engine.BookChainLengths(chains[0], 1), 7000);
    EXPECT_EQ(engine.BookChainLengths(chains[1], 1), 2500);
    // The elbow serves the next chain by its second leg, unless a value
    // handed on says otherwise.
    EXPECT_EQ(engine.GetLegIndex(chains[0], 1, L""), 1);
    EXPECT_EQ(engine.GetLegIndex(chains[1], 0, L""), 2);
    // The link is a copy, so setting its value leaves chain 0 alone. PassOnValue finds the chain
    // that starts with the same element and writes there, which shows through the reference held
    // in chains. With 5 pending, the elbow's leg in chain 1 changes from 2 to 1.
    CSplitLink link = chains[0].back();
    link.m_nPending = 5;
    engine.PassOnValue(link, L"");
    EXPECT_EQ(chains[1][0].m_nPending, 5);
    EXPECT_EQ(engine.GetLegIndex(chains[1], 0, L""), 1);
}

TEST_F(EngineFixture, APlainKitStaysInsideItsChainAndAnotherKitEndsIt)
{
    for (int subtype : {0, 1}) {
        SCOPED_TRACE(subtype);
        CTestRangeRun kitRun(&doc);
        CDev& start = AddStart(kitRun);
        CDev& kit = WithLength(AddChild(start, 1, CDev::typeKit, L"KIT"), 1000);
        // Only the subtype differs between the two rounds. With 0 the kit is a middle link and its
        // 1000 and the end's 2000 add up to 3000 in one chain. With 1 the kit is the last link of
        // one chain and the first of the next.
        kit.m_nCode = kit.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        AddEnd(kit, 2000);
        CTestSplitEngine engine(kitRun);
        engine.BuildChains();
        const auto& chains = engine.GetChains();
        if (subtype == 0) {
            ASSERT_EQ(chains.size(), 1u);
            EXPECT_EQ(chains[0].size(), 3u);
            EXPECT_EQ(engine.BookChainLengths(chains[0], 1), 3000);
        } else {
            ASSERT_EQ(chains.size(), 2u);
            EXPECT_EQ(chains[0].back().m_pDev, &kit);
            EXPECT_EQ(chains[1].front().m_pDev, &kit);
        }
    }
}

TEST_F(EngineFixture, EveryPassStartsAfreshAndTheRangeSeesEachElement)
{
    CDev& start = AddStart(run);
    CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), 7000);
    AddEnd(elbow, 2500);
    CTestSplitEngine engine(run);
    Calculate(engine);
    EXPECT_EQ(engine.m_nPassStarts, 1);
    EXPECT_EQ(engine.m_nPassEnds, 1);
    // One visit each for the start, the elbow and the end piece. The elbow counts once although it
    // is a link in two chains.
    EXPECT_EQ(engine.m_nVisits, 3);
    EXPECT_EQ(engine.m_nProcessed, 3);
    EXPECT_EQ(*run.GetProp(L"SUPP"), L"1");
    engine.BuildChains();
    EXPECT_EQ(engine.m_nPassStarts, 2);
    // Still 3 and not 6: the counts of the first pass are dropped when the second begins, and so
    // are its applied cuts.
    EXPECT_EQ(engine.m_nVisits, 3);
    EXPECT_TRUE(engine.m_appliedCuts.empty());
}

TEST_F(EngineFixture, ATeeServesItsThreeChainsByTheirLegsAndHandsItsValueOn)
{
    CDev& start = AddStart(run);
    CDev& tee = WithLength(AddChild(start, 1, 3, L"TEE"), 5000);
    CDev& ahead = AddEnd(tee, 3000);
    // The branch hangs on the tee at 4 because AddEnd has already used 1 for the piece straight
    // ahead. Chain 1 then runs to the piece ahead and chain 2 to the branch.
    CDev& branch = WithLength(AddChild(tee, 4, CDev::typeStart, L"FEED-1"), 2000);
    branch.m_nCode = branch.m_nBaseCode = 1;
    CTestSplitEngine engine(run);
    engine.BuildChains();
    const auto& chains = engine.GetChains();
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains[1].back().m_pDev, &ahead);
    EXPECT_EQ(chains[2].back().m_pDev, &branch);
    // Arriving, straight ahead, branching off.
    EXPECT_EQ(engine.GetLegIndex(chains[0], 1, L""), 1);
    EXPECT_EQ(engine.GetLegIndex(chains[1], 0, L""), 3);
    EXPECT_EQ(engine.GetLegIndex(chains[2], 0, L""), 2);

    // Unlike an elbow, the tee starts two chains, so the one value handed on must reach the first
    // link of both.
    CSplitLink link = chains[0].back();
    link.m_nPending = 7;
    engine.PassOnValue(link, L"");
    EXPECT_EQ(chains[1].front().m_nPending, 7);
    EXPECT_EQ(chains[2].front().m_nPending, 7);
}

TEST_F(EngineFixture, MergingTwoEndPartsGivesTheirLengthBack)
{
    CDev& start = AddStart(run);
    CDev& end = AddEnd(start, 900);
    // The check of the body box's style further down reads through the box pointer, so the boxes
    // must exist before the merge fails.
    GiveBoxes(start);
    GiveBoxes(end);
    CTestSplitEngine engine(run);
    engine.BuildChains();
    // With a last argument of 0 an empty reference is accepted, and with 1 the same call fails
    // with remark 16 and colours the end.
    EXPECT_EQ(engine.MergeLinks(&start, &end, L"", 0), 1);
    // No reference: both ends fail.
    EXPECT_EQ(engine.MergeLinks(&start, &end, L"", 1), 0);
    EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_nCode, 16);
    EXPECT_EQ(end.m_pBox[CDev::kBodySlot]->m_nStyle, kUnknown);

    engine.ResetRemarks(1);
    // The two end cuts are put in by hand, because Compute has not run. A merge that succeeds must
    // take both out again, since one part now stands for the two.
    for (CDev* element : {&start, &end}) {
        CSplitCut cut;
        cut.m_pDev = element;
        cut.m_nDistance = 300;
        cut.m_nLength = 300;
        engine.Cuts().push_back(cut);
    }
    EXPECT_EQ(engine.MergeLinks(&start, &end, L"JTA25MERGED", 1), 1);
    EXPECT_TRUE(engine.Cuts().empty());
    EXPECT_EQ(engine.GetRest(), 0);
    EXPECT_EQ(start.m_strRef, L"FEED");
    // The merged part must be counted once. The start keeps its drawn reference but leaves the
    // bill, while the end bears the merged reference and has the bill row.
    EXPECT_EQ(start.m_bInBom, 0);
    EXPECT_EQ(end.m_strRef, L"JTA25MERGED");
    EXPECT_GE(run.GetBill().FindRow(L"JTA25MERGED"), 0);
}

// --- Chain ends ---

TEST_F(EngineFixture, AnEndWithoutAPartOnlyHandsItsReferenceOn)
{
    CDev& start = AddStart(run);
    // The start's part takes the whole straight: nothing comes between.
    CDev& swap = WithLength(AddChild(start, 1, CDev::typeSpecial, L"SWAP-REF"), 300);
    swap.m_nCode = swap.m_nBaseCode = 7;
    CTestSplitEngine engine(run);
    Calculate(engine);
    ASSERT_EQ(engine.m_appliedCuts.size(), 1u);
    const auto& cuts = engine.m_appliedCuts[0];
    ASSERT_EQ(cuts.size(), 2u);
    // The start's part takes all 300 of the 300 drawn. The only other cut is that of the swap
    // element, at distance 0 and with no reference of its own to place: its drawn reference goes
    // into m_strNextRef instead.
    EXPECT_EQ(cuts[0].m_nLength, 300);
    EXPECT_EQ(cuts[1].m_pDev, &swap);
    EXPECT_EQ(cuts[1].m_nDistance, 0);
    EXPECT_EQ(cuts[1].m_strRef, L"");
    EXPECT_EQ(cuts[1].m_strNextRef, L"SWAP-REF");
    EXPECT_EQ(swap.m_strRef, L"SWAP-REF");
}

TEST_F(EngineFixture, RowsDroppedByTheRunsExcludedLengthOrAnUnknownKind)
{
    run.SetProp(L"L2", L"2000");
    std::vector<CTestLegRow> rows = TestStraightRows();
    // Two rows must be missing from the lists for different reasons: length 2000 because the run
    // names it in L2, and length 500 because no list exists for kind 7. IsFixed then leaves out
    // rows that give a range, so that only single lengths are compared.
    rows.push_back({CSplitRow{L"?????L0500", {L"500", L"", L"", L"", L"", L""}}, L"7"});
    CTestSplitEngine engine(run, rows);
    std::vector<std::int64_t> lengths;
    for (int kind = 0; kind < CSplitEngine::kLegLists; ++kind)
        for (const CSplitLegRow& row : engine.GetLegList(kind))
            if (row.IsFixed())
                lengths.push_back(row.MinLength());
    EXPECT_EQ(lengths, (std::vector<std::int64_t>{1000, 3000, 3000}));
}

TEST_F(EngineFixture, ATooShortEndTriesMadeToMeasureFirst)
{
    struct Case {
        const char* name;
        int length;      // of the elbow's straight
        int code;        // remark left
        const wchar_t* elbowRef;
    };
    const Case cases[] = {
        // 600 - 300 leaves 300 for the elbow: below its standard leg of 400,
        // enough for its made-to-measure leg (150 and up).
        {"made to measure fits", 600, 18, L"JTA25CM"},
        // 400 - 300 leaves 100: neither fits.
        {"too short for both", 400, 13, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestRangeRun shortRun(&doc);
        CDev& start = AddStart(shortRun);
        CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), c.length);
        // The 700 is the elbow's standard 400 plus the end's 300, so the second chain has room for
        // both and the shortage lies in the first.
        AddEnd(elbow, 700);
        CTestSplitEngine engine(shortRun);
        Calculate(engine);
        EXPECT_EQ(Code(engine, 0), c.code);
        // The first chain's cuts: the start's part, then the elbow's if any.
        ASSERT_FALSE(engine.m_appliedCuts.empty());
        const auto& cuts = engine.m_appliedCuts[0];
        // When neither leg fits, the elbow has no cut, so the size is tested before index 1 is
        // read. The comparison below takes seven characters only, because a made-to-measure
        // reference goes on with padding and dimensions.
        const bool elbowCut = cuts.size() > 1 && cuts[1].m_pDev == &elbow;
        EXPECT_EQ(elbowCut ? cuts[1].m_strRef.substr(0, 7) : L"", c.elbowRef);
    }
}

TEST_F(EngineFixture, BothEndsTooShortGiveOneRemarkOfTwoLines)
{
    // The text is supplied so that each end's shortage gives a line that is not blank.
    app.m_texts[L"31546"] = L"short by %1";
    CDev& start = AddStart(run);
    // The 100 mm is less than the start's 300 and less than the elbow's shortest made-to-measure
    // leg of 150, so both ends fail on the same straight.
    CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), 100);
    AddEnd(elbow, 700);
    CTestSplitEngine engine(run);
    Calculate(engine);
    const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
    EXPECT_EQ(remark.m_nCode, 13);
    // The line break shows that the second end's message was added to the first remark. The narrow
    // copy serves only the failure message and copies character by character, which suits plain
    // ASCII text.
    EXPECT_NE(remark.m_strError.find(L'\n'), std::wstring::npos) << std::string(remark.m_strError.begin(), remark.m_strError.end());
}

// --- Straight lengths ---

TEST_F(EngineFixture, TwoStandardLengthsFollowTheEndPart)
{
    std::vector<CTestLegRow> rows = {{CSplitRow{L"?????L3000", {L"3000", L"0", L"", L"", L"", L""}}, L"0"},
                                     {CSplitRow{L"?????L2000", {L"2000", L"0", L"", L"", L"", L""}}, L"0"}};
    CDev& start = AddStart(run);
    // 5600 is 300 for the start, 3000, 2000 and 300 for the end, so the two pieces fill the
    // straight exactly and nothing may remain as linear length.
    AddEnd(start, 5600);
    CTestSplitEngine engine(run, rows);
    Calculate(engine);
    ASSERT_EQ(engine.m_appliedCuts.size(), 1u);
    const auto& cuts = engine.m_appliedCuts[0];
    ASSERT_EQ(cuts.size(), 4u);
    const int d = cuts[1].m_nDistance;
    EXPECT_EQ(d, 300);
    EXPECT_EQ(cuts[2].m_nDistance, d + 3000);
    // Distances count from the end piece back towards the start: 300, 3300, 5300. The last one is
    // 5600 - 300 and so meets the joint of the start's part.
    EXPECT_EQ(cuts[3].m_nDistance, d + 5000);
    // Each joint carries the piece beyond it.
    EXPECT_EQ(cuts[1].m_strNextRef.substr(0, 10), L"JTA25L3000");
    EXPECT_EQ(cuts[2].m_strNextRef.substr(0, 10), L"JTA25L2000");
    EXPECT_EQ(engine.HasRemarks(), 0);
    EXPECT_TRUE(run.GetLinearLines().empty());
}

TEST_F(EngineFixture, ALeftoverBelowTheStepShortensTheStraight)
{
    struct Case {
        int rest;
        int shortened;
    };
    // The 600 added to each rest is what the two end parts take. A rest of 3 is below the step of
    // 5 and goes altogether, 603 becoming 600. Of 3002 a piece of 3000 is made and the remaining 2
    // goes, 3602 becoming 3600.
    for (const Case c : {Case{3, 3}, Case{3002, 2}}) {
        SCOPED_TRACE(c.rest);
        CTestRangeRun stepRun(&doc);
        CDev& start = AddStart(stepRun);
        CDev& end = AddEnd(start, 600 + c.rest);
        CTestSplitEngine engine(stepRun, {{CSplitRow{L"?????L3000", {L"3000", L"0", L"", L"", L"", L""}}, L"0"}});
        // The step has to be set before Compute, which measures the leftover against it.
        engine.SetStep(5);
        engine.BuildChains();
        engine.Compute(0);
        EXPECT_EQ(end.m_nLength, 600 + c.rest - c.shortened);
        // The drawn length must follow, or the element would still show the millimetres that were
        // taken off.
        EXPECT_EQ(end.m_nDrawnLength, end.m_nLength);
        EXPECT_EQ(engine.HasRemarks(), 0);
    }
}

TEST_F(EngineFixture, MadeToMeasurePieceNamesItsLength)
{
    CDev& start = AddStart(run);
    CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), 7000);
    AddEnd(elbow, 2500);
    CTestSplitEngine engine(run);
    Calculate(engine);
    ASSERT_EQ(engine.m_appliedCuts.size(), 2u);
    // Chain 1: 7000 = 300 (start) + 400 (elbow) + 300 made to measure + 2 x 3000.
    const auto& first = engine.m_appliedCuts[0];
    // All but the first distance count from the elbow: 400 for its leg, 700 after the made piece,
    // then 3700 and 6700 after a 3000 each. 6700 is 7000 - 300, where the start's part ends. The
    // first entry is the start's own cut, measured from the start.
    std::vector<int> distances;
    for (const CSplitCut& cut : first)
        distances.push_back(cut.m_nDistance);
    EXPECT_EQ(distances, (std::vector<int>{300, 400, 700, 3700, 6700}));
    // Seven characters and 15 spaces pad the reference to 22. A blank and the dimensions follow,
    // so "l=" begins at the same place however short the part's name is.
    EXPECT_EQ(first[1].m_strNextRef, L"JTA25LV" + std::wstring(15, L' ') + L" l=300");
    // Chain 2: 2500 = 400 (elbow) + 300 (end) + 1800 made to measure (one
    // piece rather than a standard 1000 and 800).
    std::vector<int> lengths;
    for (const CSplitCut& cut : engine.m_appliedCuts[1])
        lengths.push_back(cut.m_nLength);
    EXPECT_EQ(lengths, (std::vector<int>{400, 300, 1800}));
    EXPECT_TRUE(run.GetLinearLines().empty());
    EXPECT_EQ(engine.HasRemarks(), 0);
}

TEST_F(EngineFixture, TheRunBecomesItsPartsWithJointsAtTheCuts)
{
    // Start, 7000 mm, elbow, 2500 mm, end piece; drawn with their link
    // boxes, the lengths booked as linear length as the reset books them.
    CEditingDoc ed;
    CDev& elbow = ed.Hang(*ed.start, 4, CDev::typeElbow, 7000);
    CDev& end = ed.Hang(elbow, 2, CDev::typeStart, 2500);
    end.m_nCode = end.m_nBaseCode = 1;
    CTestSplitEngine engine(*ed.run);
    engine.BuildChains();
    engine.Compute(0);

    // Along the path: each element with the straight length before it.
    auto nextChild = [](const CDev& element) -> CDev* {
        for (int port = 0; port < CDev::kPorts; ++port)
            if (port != element.GetParentPort() && element.m_pNeighbour[static_cast<std::size_t>(port)])
                return element.m_pNeighbour[static_cast<std::size_t>(port)];
        return nullptr;
    };
    std::vector<std::pair<std::wstring, int>> path;
    for (const CDev* element = ed.start; element; element = nextChild(*element))
        path.emplace_back(qlm::Trim(element->m_strRef), element->m_nLength);
    const std::wstring lv = L"JTA25LV" + std::wstring(15, L' ');
    // The lengths after the start add up to the drawn ones: 300 + 3000 + 3000 + 300 + 400 = 7000
    // as far as the elbow, and 400 + 1800 + 300 = 2500 to the end. A joint carries the length of
    // the end part before it.
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"JTA25FA", 0},       {L"JOINT", 300},   {L"JTA25L3000", 3000},    {L"JTA25L3000", 3000},
        {lv + L" l=300", 300}, {L"JTA25CA", 400}, {L"JOINT", 400},          {lv + L" l=1800", 1800},
        {L"JTA25EA", 300}};
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(ed.run->GetLinearLines().empty());
    EXPECT_EQ(engine.HasRemarks(), 0);
    // One bill row per part, none left for the drawn references.
    const CBillOfMaterials& bill = ed.run->GetBill();
    // FindRow gives a negative row for an unknown reference. That is counted as 0, so the drawn
    // references, which must be gone, can stand in the same table as the parts.
    auto quantity = [&](const std::wstring& reference) {
        const int row = bill.FindRow(reference);
        return row < 0 ? 0 : std::stoi(*bill.GetCellText(row, CBillOfMaterials::kindQuantity));
    };
    const std::pair<std::wstring, int> rows[] = {
        {L"JTA25FA", 1},       {L"JTA25CA", 1},        {L"JTA25EA", 1}, {L"JTA25L3000", 2},
        {lv + L" l=300", 1},   {lv + L" l=1800", 1},   {L"FEED", 0},    {L"ELBOW", 0}};
    for (const auto& [reference, count] : rows)
        EXPECT_EQ(quantity(reference), count) << std::string(reference.begin(), reference.end());
}

TEST_F(EngineFixture, AFailedStraightAfterAnElbowRedoesTheChainBeforeOnce)
{
    // The second chain's 1800 mm cannot be made of 3000 mm pieces; its
    // elbow's part code asks for the chain before to be tried again, whose
    // joints go and come back.
    CEditingDoc ed;
    // 3700 is exactly 300 for the start, one piece of 3000 and 400 for the elbow, so the first
    // chain succeeds both times and only the second one fails.
    CDev& elbow = ed.Hang(*ed.start, 4, CDev::typeElbow, 3700);
    elbow.SetProp(L"PART", L"LA");
    CDev& end = ed.Hang(elbow, 2, CDev::typeStart, 2500);
    end.m_nCode = end.m_nBaseCode = 1;
    CTestSplitEngine engine(*ed.run, {{CSplitRow{L"?????L3000", {L"3000", L"0", L"", L"", L"", L""}}, L"0"}});
    engine.SetStrict(1);
    engine.BuildChains();
    engine.Compute(0);

    // Joints are counted over the whole run to show that the redo removed the first chain's old
    // ones. Had they stayed, there would be six.
    int joints = 0;
    for (const auto& element : ed.run->GetElements())
        joints += element->m_nType == CDev::typeJoint ? 1 : 0;
    EXPECT_EQ(joints, 4); // two per chain
    // The first chain was split twice, the second once after the redo.
    ASSERT_EQ(engine.m_appliedCuts.size(), 3u);
    EXPECT_EQ(engine.m_appliedCuts[0].size(), engine.m_appliedCuts[1].size());
    EXPECT_EQ(engine.m_appliedCuts[2][0].m_pDev, &elbow);
    const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
    EXPECT_EQ(remark.m_nCode, 14);
    // 2500 less 400 for the elbow and 300 for the end leaves 1800. The same figure must remain as
    // linear length, as no 3000 piece can be cut from it.
    EXPECT_EQ(remark.m_nValue2, 1800);
    long long linear = 0;
    for (const auto& line : ed.run->GetLinearLines())
        linear += line->m_nLength;
    EXPECT_EQ(linear, 1800);
    // The elbow was drawn with 3700 before it. Once the joint and the 3000 piece stand in front of
    // it, only its own leg of 400 is left.
    EXPECT_EQ(elbow.m_nLength, 400);
}

TEST_F(EngineFixture, ARestNoPartFitsIsReportedAndBookedAsLinearLength)
{
    CDev& start = AddStart(run);
    CDev& end = AddEnd(start, 600 + 2500);
    // The boxes are there for the colour check at the end of the test. Together with the end
    // parts' 600, the straight leaves 2500 to be made.
    GiveBoxes(start);
    GiveBoxes(end);
    // Only standard lengths of 3000: 2500 cannot be made.
    CTestSplitEngine engine(run, {{CSplitRow{L"?????L3000", {L"3000", L"0", L"", L"", L"", L""}}, L"0"}});
    Calculate(engine);
    const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
    EXPECT_EQ(remark.m_nCode, 14);
    EXPECT_EQ(remark.m_pDev, &end);
    EXPECT_EQ(remark.m_nValue1, 0); // no made-to-measure piece to propose
    EXPECT_EQ(remark.m_nValue2, 2500);
    // The start's part could take 1200 of it, not all: nothing is stretched.
    EXPECT_EQ(LinearTotal(), 2500);
    // The boxes of all elements are searched, as the calculation may add elements to the run.
    // Empty slots are skipped before the style is read.
    int unknownBoxes = 0;
    for (const auto& element : run.GetElements())
        for (const auto& box : element->m_pBox)
            unknownBoxes += box && box->m_nStyle == kUnknown ? 1 : 0;
    EXPECT_GE(unknownBoxes, 1);
}

TEST_F(EngineFixture, JsStraightsBelowTheLimitUseTheNarrowList)
{
    struct Case {
        int rest;
        const wchar_t* piece;
    };
    for (const Case c : {Case{1900, L"JSA40B1900"}, Case{800, L"JSA40R0800"}}) {
        SCOPED_TRACE(c.rest);
        CTestRangeRun jsRun(&doc, L"JSA");
        jsRun.SetProp(L"Calibre", L"40");
        CDev& start = AddStart(jsRun);
        CDev& end = AddEnd(start, 600 + c.rest);
        SetVariantBits(end, 3);
        // A 1900 stands in both lists, an 800 only under kind 3. Getting B1900 for a rest of 1900
        // therefore shows that the length chose the list, not merely that one list had a match.
        CTestSplitEngine engine(jsRun, {{CSplitRow{L"?????B1900", {L"1900", L"0", L"", L"", L"", L""}}, L"1"},
                                        {CSplitRow{L"?????R1900", {L"1900", L"0", L"", L"", L"", L""}}, L"3"},
                                        {CSplitRow{L"?????R0800", {L"800", L"0", L"", L"", L"", L""}}, L"3"}});
        Calculate(engine);
        ASSERT_EQ(engine.m_appliedCuts.size(), 1u);
        // Entry 1 is the end piece's cut, whose next reference names the straight beyond it. The
        // first ten characters are enough to tell the lists and lengths apart.
        EXPECT_EQ(engine.m_appliedCuts[0][1].m_strNextRef.substr(0, 10), c.piece);
    }
}

TEST_F(EngineFixture, APieceTheRangeCannotMakeProposesAStandardTotal)
{
    struct Case {
        const wchar_t* catalog;
        int proposal;
    };
    // 1300 mm over standard pieces of 1800: steps of 1000 never reach a
    // multiple of 1800 in four tries; steps of 600 reach 1800 at once.
    for (const Case c : {Case{L"JTA", 0}, Case{L"JX1", 1800}}) {
        SCOPED_TRACE(std::string(c.catalog, c.catalog + 3));
        CTestRangeRun xRun(&doc, c.catalog);
        CDev& start = AddStart(xRun);
        CDev& end = AddEnd(start, 600 + 1300);
        SetVariantBits(end, 1);
        // The reference in the second row is written as two literals on purpose. In one piece it
        // would contain two question marks followed by an exclamation mark, a trigraph that some
        // compilers or settings turn into a vertical bar. Adjacent literals are joined only after
        // that replacement.
        CTestSplitEngine engine(xRun, {{CSplitRow{L"?????B1800", {L"1800", L"0", L"", L"", L"", L""}}, L"1"},
                                       {CSplitRow{L"?????" L"!!V", {L"100-2999", L"0", L"", L"", L"", L""}}, L"1"}});
        Calculate(engine);
        const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
        EXPECT_EQ(remark.m_nCode, 14);
        EXPECT_EQ(remark.m_nValue1, c.proposal);
        // Although 1300 lies within 100-2999, no piece is made. The full 1300 is reported and also
        // stays in a single linear line, so the failure loses no length.
        EXPECT_EQ(remark.m_nValue2, 1300);
        ASSERT_EQ(xRun.GetLinearLines().size(), 1u);
        EXPECT_EQ(xRun.GetLinearLines()[0]->m_nLength, 1300);
    }
}

TEST_F(EngineFixture, StretchingAnEndWithoutItsCutChangesNothing)
{
    CDev& start = AddStart(run);
    CDev& end = AddEnd(start, 2000);
    CTestSplitEngine engine(run);
    engine.BuildChains();
    CSplitEngine::Chain chain = engine.GetChains()[0];
    // No cut has been made yet, so there is nothing to stretch and the answer is 0.
    EXPECT_EQ(engine.StretchEndPart(chain, 100, 1), 0);
    CSplitCut other;
    other.m_pDev = &end;
    other.m_nLength = 300;
    engine.Cuts().push_back(other);
    EXPECT_EQ(engine.StretchEndPart(chain, 100, 0), 0); // the chosen end is the start: no cut of its own
    // The end's cut must stay at 300. Stretching it instead of the missing start cut would change
    // a part that was not chosen.
    EXPECT_EQ(engine.Cuts()[0].m_nLength, 300);
    EXPECT_EQ(engine.GetRest(), 0);
}

TEST_F(EngineFixture, DimensionParametersAreNormalised)
{
    struct Case {
        const wchar_t* in;
        int merge;
        const wchar_t* letter;
        const wchar_t* out;
    };
    // One value becomes l. Several become a, b, c, and merging reverses them. With the letter R,
    // or a JRA reference, the names are x, y, z and the second and third values change places. A
    // named parameter such as h=5 ends the list and is left alone. A trailing comma already counts
    // as several values, so "x=1," gives a and not l.
    const Case cases[] = {
        {L"JTA25LV x=1200", 0, L" ", L"JTA25LV l=1200"},
        {L"JTA25LV x=100,200,300", 0, L" ", L"JTA25LV a=100,b=200,c=300"},
        {L"JTA25LV x=100,200,300", 0, L"R", L"JTA25LV x=100,y=300,z=200"},
        {L"JRA25LV x=100,200,300", 0, L" ", L"JRA25LV x=100,y=300,z=200"},
        {L"JTA25LV x=100,200,300", 1, L" ", L"JTA25LV a=300,b=200,c=100"},
        {L"JTA25LV x=100,h=5", 0, L" ", L"JTA25LV l=100,h=5"},
        {L"JTA25LV x=100,200,h=5", 0, L" ", L"JTA25LV a=100,b=200,h=5"},
        {L"JTA25LV", 0, L" ", L"JTA25LV"},
        {L"x=", 0, L" ", L"l="},
        {L"x=1,", 0, L" ", L"a=1,"},
    };
    for (const Case& c : cases) {
        // FormatDims rewrites the string it is given, so it works on a copy of the table's text.
        std::wstring reference = c.in;
        CSplitEngine::FormatDims(reference, c.merge, c.letter);
        EXPECT_EQ(reference, c.out) << std::string(reference.begin(), reference.end());
    }
}

// --- Showing the remarks ---

TEST_F(EngineFixture, TheRemarksAreShownOnlyWhenThereAreSomeAndTheSwitchIsOn)
{
    struct Case {
        const char* name;
        bool remarks;
        bool shown;
        int answer;
        int result;
    };
    const Case cases[] = {
        {"no remarks", false, true, 1, 0},
        {"switched off", true, false, 1, 0},
        {"closed", true, true, 1, 1},
        {"another pass asked for", true, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestRangeRun shownRun(&doc);
        CDev& start = AddStart(shownRun);
        if (c.remarks)
            AddEnd(start, 100); // too short for both end parts
        else
            AddEnd(start, 600);
        app.m_bShowCalcErrors = c.shown;
        app.m_nCalcErrorsAnswer = c.answer;
        // The application object is shared by all cases, so its count of dialogs must go back to 0
        // each time.
        app.m_nCalcErrorsDialogs = 0;
        CTestSplitEngine engine(shownRun);
        Calculate(engine);
        // This must be asked before ShowErrors, because an answer of 2 clears the remarks. The
        // result is 0 when no dialog was opened and otherwise the dialog's answer.
        EXPECT_EQ(engine.HasRemarks(), c.remarks ? 1 : 0);
        EXPECT_EQ(engine.ShowErrors(), c.result);
        EXPECT_EQ(app.m_nCalcErrorsDialogs, c.result != 0 ? 1 : 0);
        // Another pass starts from nothing.
        EXPECT_EQ(engine.GetChains().empty(), c.result == 2);
        EXPECT_EQ(engine.HasRemarks(), c.remarks && c.result != 2 ? 1 : 0);
    }
}

// --- Cuts near kits ---

TEST_F(EngineFixture, ACutNearAKitIsMarkedUpToAThousandMillimetres)
{
    for (const int distance : {2000, 1999}) {
        SCOPED_TRACE(distance);
        CTestRangeRun kitRun(&doc);
        CDev& start = AddStart(kitRun);
        CDev& kit = WithLength(AddChild(start, 1, CDev::typeKit, L"KIT"), 3000);
        kit.m_nSize = 2000;
        AddEnd(kit, 3000);
        CTestSplitEngine engine(kitRun);
        // The cut is filled in by hand and given straight to CutAt, with neither chains nor
        // Compute. Any remark in slot 0 therefore comes from the check made at the cut itself.
        CSplitCut cut;
        cut.m_pDev = &start;
        cut.m_nPort = start.m_nEntryPort;
        cut.m_nDistance = distance;
        engine.CutAt(cut);
        // The kit lies 3000 from the start: 1000 away is inside its
        // clearance, 1001 is too far to matter.
        EXPECT_EQ(Code(engine, 0), distance == 2000 ? 15 : 18);
    }
}

// --- Bad tables and random runs ---

TEST_F(EngineFixture, BrokenTablesLeaveRemarksAndTheCalculationGoesOn)
{
    // These cover no number at all, ranges with one side missing, negative values, zero, a range
    // that runs backwards, a number too large for 32 bits, and a valid length far longer than the
    // runs.
    const wchar_t* legs[] = {L"", L"-", L"abc", L"5-", L"-200", L"99999999999", L"3000-1000", L"0", L"-5", L"1048576"};
    for (const wchar_t* leg : legs) {
        SCOPED_TRACE(std::string(leg, leg + std::wcslen(leg)));
        CTestRangeRun badRun(&doc);
        // Each round makes its own tables, so a broken leg does not carry over into the next. The
        // first two legs of every row are overwritten, which takes the sizes of the end parts away
        // too.
        auto tables = MakeTestRangeTables();
        for (CSplitRow& row : tables->m_arrSplitRows) {
            row.m_strLeg[0] = leg;
            row.m_strLeg[1] = leg;
        }
        badRun.SetRangeTables(tables);
        CDev& start = AddStart(badRun);
        CDev& elbow = WithLength(AddChild(start, 1, CDev::typeElbow, L"ELBOW"), 4321);
        AddEnd(elbow, 1234);
        std::vector<CTestLegRow> rows = TestStraightRows();
        // The name is longer than the 22 characters to which references are padded, so there is no
        // gap left in which the dimensions would normally start.
        rows.push_back({CSplitRow{L"?????LONGPARTREFERENCE-PAST-23", {leg, leg, L"", L"", L"", L""}}, L"0"});
        rows.push_back({CSplitRow{L"?????LX", {leg, L"0", L"", L"", L"", L""}}, L"0"});
        CTestSplitEngine engine(badRun, rows);
        Calculate(engine);
        // One pass end shows that Compute ran through to its finish despite the legs it could not
        // use.
        EXPECT_EQ(engine.m_nPassEnds, 1);
    }
}

TEST_F(EngineFixture, RandomRunsAlwaysEndAndTheirLengthsAddUp)
{
    // The fixed seed makes a failing round repeatable. The generator's numbers are laid down by
    // the standard but the distribution's are not, so another standard library may draw different
    // runs.
    std::mt19937 random(4792);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The draw below uses pick(0, 7), both ends included, so its upper bound must change along
    // with the number of entries here.
    const wchar_t* badLegs[] = {L"", L"-", L"abc", L"5-", L"-200", L"0", L"2999-300", L"1048576"};
    for (int round = 0; round < 150; ++round) {
        CTestRangeRun randomRun(&doc);
        CDev* element = &AddStart(randomRun);
        long long drawn = 0;
        const int nodes = pick(1, 6);
        for (int i = 0; i < nodes; ++i) {
            // The last node is an end piece that closes the run. Of the others about one in four
            // is a kit and the rest are elbows. Each new node hangs on the one before, so these
            // runs have no branches.
            const int type = i == nodes - 1 ? CDev::typeStart : pick(0, 3) == 0 ? CDev::typeKit : CDev::typeElbow;
            CDev& child = AddChild(*element, 1, type, L"X");
            if (type == CDev::typeStart)
                child.m_nCode = child.m_nBaseCode = 1;
            WithLength(child, pick(0, 12000));
            drawn += child.m_nLength;
            element = &child;
        }
        std::vector<CTestLegRow> rows;
        // Between none and four rows: with none, the engine has no standard straight at all to
        // choose from.
        for (int i = pick(0, 4); i > 0; --i) {
            std::wstring leg = pick(0, 3) == 0 ? badLegs[pick(0, 7)] : std::to_wstring(pick(1, 30) * 100);
            // About a third get a second number. It may be smaller than the first, as in 2000-300,
            // or follow a bad leg, as in abc-700, so broken ranges occur as well.
            if (pick(0, 2) == 0)
                leg += L"-" + std::to_wstring(pick(1, 30) * 100);
            rows.push_back({CSplitRow{L"?????L" + std::to_wstring(i), {leg, L"0", L"", L"", L"", L""}}, L"0"});
        }
        CTestSplitEngine engine(randomRun, rows);
        engine.SetStrict(pick(0, 1));
        for (const auto& e : randomRun.GetElements())
            randomRun.AddLinearLength(e->m_strCalibre, e->m_nLength, e->GetVariant());
        engine.BuildChains();
        engine.Compute(0);

        // A chain that is split again appears twice among the applied cuts, as in the redo test.
        // This sum therefore holds only for runs in which each chain is split once.
        long long made = 0;
        for (const auto& cuts : engine.m_appliedCuts)
            for (const CSplitCut& cut : cuts)
                made += cut.m_nLength;
        long long linear = 0;
        for (const auto& line : randomRun.GetLinearLines())
            linear += line->m_nLength;
        // Every drawn millimetre must be either in a cut or in a linear line. With 7000 drawn and
        // 4000 cut, 3000 has to remain. ASSERT stops at the first round that breaks this and names
        // it.
        ASSERT_EQ(made + linear, drawn) << "round " << round;
    }
}

} // namespace

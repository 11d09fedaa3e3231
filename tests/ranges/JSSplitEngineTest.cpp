// The JS split engine on the sample catalogue: how the straight rows are
// filed into the leg lists, the 5 mm length split, riser pieces absorbed by
// elbows, the joints and supports of risers, the keys of tees and elbows,
// the double elbow, and the element pass's counters and reference
// rewriting. The engine is driven as the run's calculation drives it: the
// chains built, then its operations called.

#include "JSRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"
#include "ranges/CSplitEngineJS.h"
#include "runs/CSplitRow.h"

#include <algorithm>
#include <vector>

namespace {

using namespace qlm::test;

// Fixture for driving the split engine on runs drawn by hand. A test hangs elements on a start,
// sets properties, calls Ready and then constructs the engine on that run. The helpers after that
// turn its leg lists, the drawn elements and its accessories into plain values to compare.
// References a test sets itself must come after Ready, which overwrites them.
class JSEngine : public JSRunFixture {
protected:
    // As the calculation's reset leaves a drawn run: every element with its
    // generic reference and its link and body boxes.
    static void Ready(CRun& run)
    {
        // Overwrites the reference on every element but creates only the boxes that are absent, so
        // it can run again on the same run. The repeated double elbow test relies on this to wipe
        // the reference left by an earlier merge.
        for (const auto& element : run.GetElements()) {
            element->m_strRef = run.GetDeviceLabel(element->m_nType, element->GetSubtype());
            for (int slot = 0; slot < CDev::kStoredBoxes; ++slot)
                if (!element->GetBox(slot))
                    element->CreateBox(slot);
        }
    }

    // A reference of 22 characters followed by its parameter text.
    static std::wstring WithParams(std::wstring reference, const std::wstring& params)
    {
        // The parameters thus begin at index 22 whatever the length of the reference: "JSA40ET450"
        // has 10 characters and gets 12 blanks. A reference longer than 22 would be cut.
        reference.resize(22, L' ');
        return reference + params;
    }

    // True when the list holds a row of this reference and, where given, of these exact leg
    // limits. The default -1 leaves a limit unchecked, so a limit of 0 can still be asked for.
    static bool Filed(const CSplitEngineJS& engine, int list, std::wstring_view reference, int minimum = -1,
                      int maximum = -1)
    {
        // Rows are compared without their trailing blanks, so the patterns in the tests can be
        // written without padding.
        const auto& rows = engine.GetLegList(list);
        return std::any_of(rows.begin(), rows.end(), [&](const CSplitLegRow& row) {
            return qlm::TrimRight(row.m_strRef) == reference && (minimum < 0 || row.m_nLeg1Min == minimum) &&
                   (maximum < 0 || row.m_nLeg1Max == maximum);
        });
    }

    // The distance along the direction ports from the element to `to`.
    static int Distance(const CDev& from, const CDev* to)
    {
        // The length of `from` is left out and that of `to` is counted, so an element directly
        // after `from` lies at its own length. The result is -1 when `to` is not met.
        int sum = 0;
        const CDev* walk = &from;
        // The bound of 100 steps ends the walk even if the neighbours form a ring.
        for (int steps = 0; walk && walk != to && steps < 100; ++steps) {
            walk = walk->m_pNeighbour[static_cast<std::size_t>(walk->m_nEntryPort)];
            sum += walk ? walk->m_nLength : 0;
        }
        // A null `to` compares equal to the end of the chain and would give the whole remaining
        // length instead of -1. That is why the riser test asserts its joints non-null before it
        // measures.
        return walk == to ? sum : -1;
    }

    static int Count(const CSplitEngineJS& engine, int kind)
    {
        // Adds up the quantities, not the rows, so it does not matter whether the engine books two
        // pieces as one row of 2 or as two rows of 1.
        int count = 0;
        for (const auto& accessory : engine.GetAccessories())
            if (accessory.m_nKind == kind)
                count += accessory.m_nCount;
        return count;
    }

    // An elbow at the parent's port turned so that its child at `childPort`
    // gives the side the test wants.
    static CDev& Elbow(CDev& parent, int port, int length)
    {
        // The ports are read together with this orientation: the same fixed value 16 lets the
        // tests choose the side through the parent's and the child's port alone.
        CDev& elbow = Hang(parent, CDev::typeElbow, 0, length, port);
        elbow.m_nOrientation = 16;
        return elbow;
    }
};

// --- Filing the split table ---

TEST_F(JSEngine, StraightRowsAreFiledWithTheirVariantDigits)
{
    // The arguments are the family, the rating and the neutral. The leg lists are checked straight
    // after construction, with no call in between, so the engine must have filed them by then.
    CRunJS& run = NewRun(L"JSA", L"40", L"4");
    Ready(run);
    CSplitEngineJS engine(run);
    EXPECT_TRUE(Filed(engine, 0, L"JS???ET?50", 5000, 5000));
    EXPECT_TRUE(Filed(engine, 0, L"JS???ET?", 500, 1900)) << "the made-to-measure straight stops at 1900";
    // The digits after the last question mark give the length in hundreds of millimetres and then
    // a number from the record: 5010 is 5000 mm with 10. For variant 2 the number doubles, 10 to
    // 20 and 6 to 12, and must be worked out from the record again, not from the result for
    // variant 1.
    EXPECT_TRUE(Filed(engine, 1, L"JS???ED?5010")) << "variant 1: X1";
    EXPECT_TRUE(Filed(engine, 2, L"JS???ED?5020")) << "the same record for variant 2 starts afresh: X2";
    EXPECT_TRUE(Filed(engine, 1, L"JS???ED?306"));
    EXPECT_TRUE(Filed(engine, 2, L"JS???ED?3012"));
    EXPECT_TRUE(Filed(engine, 1, L"JS???ED?208"));
    EXPECT_TRUE(Filed(engine, 1, L"JS???ED?156"));
    EXPECT_TRUE(Filed(engine, 3, L"JS???EV?203"));
    // List 3 takes the EV of 2000 at this rating but not that of 1500. At rating 63 the next test
    // expects the 1500 one too.
    EXPECT_FALSE(Filed(engine, 3, L"JS???EV?153")) << "an EV of 1500 below rating 50 is not filed";
    EXPECT_TRUE(Filed(engine, 4, L"JS???TR?30"));
    // The four ED patterns checked above are thus the whole of list 1, which also rules out a row
    // filed twice.
    EXPECT_EQ(engine.GetLegList(1).size(), 4u);
}

TEST_F(JSEngine, NeutralThreeAndRatingChangeTheDigits)
{
    {
        // With neutral 4 the same rating gave 5010 for variant 1 and 5020 for variant 2. Here both
        // lists must hold 5020.
        SCOPED_TRACE("neutral 3, rating 40: X2 for every variant");
        CRunJS& run = NewRun(L"JSA", L"40", L"3");
        Ready(run);
        CSplitEngineJS engine(run);
        EXPECT_TRUE(Filed(engine, 1, L"JS???ED?5020"));
        EXPECT_TRUE(Filed(engine, 2, L"JS???ED?5020"));
    }
    {
        // Against rating 40 the 2000 mm piece ends in 6 instead of 8, and the 5000 mm piece of
        // variant 2 in 18 instead of 20. The TR reference also carries the rating itself in place
        // of two of its wildcards.
        SCOPED_TRACE("rating 63: ED of 2000 at 63, EV of 1500 filed");
        CRunJS& run = NewRun(L"JSA", L"63", L"4");
        Ready(run);
        CSplitEngineJS engine(run);
        EXPECT_TRUE(Filed(engine, 1, L"JS???ED?206"));
        EXPECT_TRUE(Filed(engine, 2, L"JS???ED?5018"));
        EXPECT_TRUE(Filed(engine, 3, L"JS???EV?153"));
        EXPECT_TRUE(Filed(engine, 4, L"JS?63TR?30"));
    }
    {
        // The family spelled "Jsa" is a case of its own, so the comparison of the family must keep
        // upper and lower case apart.
        SCOPED_TRACE("Jsa rating 25: ED of 3000 becomes EA");
        CRunJS& run = NewRun(L"Jsa", L"25", L"4");
        Ready(run);
        CSplitEngineJS engine(run);
        EXPECT_TRUE(Filed(engine, 1, L"JS???EA?30"));
        EXPECT_TRUE(Filed(engine, 0, L"JS???ET?", 500, 1995)) << "small runs keep 1995";
    }
}

// --- Length split ---

TEST_F(JSEngine, LengthsAreSplitInFiveMillimetreSteps)
{
    CRunJS& run = NewRun();
    Ready(run);
    CSplitEngineJS engine(run);
    // The 0 ends the list. A digit in the resulting text is the one-based place of a piece here: 1
    // is 5000 and 2 is 3000.
    const std::int32_t lengths[] = {5000, 3000, 0};
    // The length is first rounded to the nearest 5 mm: 4998 becomes 5000 and fits one piece, while
    // 4997 becomes 4995, takes one 3000 and leaves 1995. For 6000 the split 3000 + 3000 leaves
    // nothing and wins over one 5000 with 1000 left.
    const struct {
        int length;
        int rest;
        std::wstring text;
    } cases[] = {{4998, 0, L"1"}, {4997, 1995, L"2"}, {8000, 0, L"12"}, {8002, 0, L"12"}, {6000, 0, L"22"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::wstring text;
        EXPECT_EQ(engine.SplitLength(c.length, lengths, 0, text), c.rest);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(JSEngine, ATextAlreadyBegunCountsInTheChoiceOfTheSplit)
{
    // The alternatives count the pieces of the text as it was begun too: a
    // split of their own with fewer pieces takes the text's place, else the
    // split is appended to the text.
    CRunJS& run = NewRun();
    Ready(run);
    CSplitEngineJS engine(run);
    const std::vector<std::int32_t> two = {5000, 3000, 0};
    const std::vector<std::int32_t> four = {5000, 2000, 1000, 800, 0};
    // With "99" begun, the split 5000 + 3000 makes four pieces when appended but two on its own,
    // so "12" replaces the text. With the four lengths 7000 is appended as "9912", and 5100 takes
    // one 5000 and leaves 100, less than the shortest piece.
    const struct {
        const char* name;
        const std::vector<std::int32_t>* lengths;
        int length;
        int rest;
        std::wstring text;
    } cases[] = {
        {"two lengths, exact", &two, 8000, 0, L"12"},
        {"two lengths, a rest", &two, 4997, 1995, L"2"},
        {"four lengths, exact", &four, 7000, 0, L"9912"},
        {"four lengths, a rest", &four, 5100, 100, L"991"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither list has a ninth length, so the digit 9 cannot come from the split itself and
        // shows whether the begun text was kept.
        std::wstring text = L"99";
        EXPECT_EQ(engine.SplitLength(c.length, *c.lengths, 0, text), c.rest);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(JSEngine, TwoShortPiecesWhereOneTwoThousandServesAreRefused)
{
    CRunJS& run = NewRun();
    Ready(run);
    CSplitEngineJS engine(run);
    // 1000 + 1000 ends the split where a 2000 piece could serve; the split
    // is refused, then the alternatives put one piece from the 1000 on.
    const std::int32_t lengths[] = {5000, 2000, 1000, 800, 0};
    std::wstring text = L"";
    // The expected "12" is 5000 + 2000. The refused split would have read "133", with one more
    // piece for the same length.
    const int rest = engine.SplitLength(7000, lengths, 0, text);
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(text, L"12");

    // The same lengths without their ending 0, split again by the same
    // engine: the list ends where the lengths end.
    const std::int32_t unended[] = {5000, 2000, 1000, 800};
    std::wstring again;
    EXPECT_EQ(engine.SplitLength(7000, unended, 0, again), 0);
    EXPECT_EQ(again, L"12");
}

// A length split again by the same engine, among splits of the same
// length with other lengths, another minimum or a text already begun, gives
// what a fresh engine gives.
TEST_F(JSEngine, ALengthSplitAgainGivesWhatAFreshEngineGives)
{
    CRunJS& run = NewRun();
    Ready(run);
    const std::vector<std::int32_t> two = {5000, 3000, 0};
    const std::vector<std::int32_t> four = {5000, 2000, 1000, 800, 0};
    const std::vector<std::int32_t> shorter = {2000, 1000, 0};
    // Each row changes one or more of the things a split depends on: the length after rounding,
    // the lengths offered, the minimum and the text begun. Should the engine keep earlier results,
    // a key without one of these would return the wrong split for some row. 7002 rounds to 7000
    // and so must agree with the second row.
    const struct {
        const char* name;
        int length;
        const std::vector<std::int32_t>* lengths;
        int minimum;
        std::wstring begun;
    } cases[] = {
        {"first", 7000, &two, 0, L""},
        {"other lengths", 7000, &four, 0, L""},
        {"another minimum", 7000, &two, 1500, L""},
        {"again", 7000, &two, 0, L""},
        {"again, rounded to the same", 7002, &four, 0, L""},
        {"short lengths", 4000, &shorter, 0, L""},
        {"a text begun", 4000, &shorter, 0, L"2"},
        {"another minimum again", 7000, &two, 1500, L""},
    };
    // One engine serves all the rows, so whatever it keeps from one split is there for the next.
    CSplitEngineJS engine(run);
    std::vector<std::pair<int, std::wstring>> results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring text = c.begun;
        const int rest = engine.SplitLength(c.length, *c.lengths, c.minimum, text);
        // The fresh engine works on the same run, so a difference can only come from what the
        // shared engine carried over from earlier rows.
        CSplitEngineJS fresh(run);
        std::wstring expected = c.begun;
        EXPECT_EQ(rest, fresh.SplitLength(c.length, *c.lengths, c.minimum, expected));
        EXPECT_EQ(text, expected);
        results.emplace_back(rest, text);
    }
    // The cases differ where the test means them to.
    EXPECT_NE(results[0], results[1]);
    // If these results were equal, an engine mixing up the two rows would still pass the
    // comparison above. The same holds for the pair with and without a begun text.
    EXPECT_NE(results[0], results[2]);
    EXPECT_NE(results[5], results[6]);
}

// --- Riser pieces and risers ---

TEST_F(JSEngine, AShortRiserPieceIsAbsorbedByTheElbowBeforeIt)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& start = Start(run);
    CDev& elbow = Elbow(start, start.m_nEntryPort, 1000);
    CDev& piece = Hang(elbow, CDev::typeKit, 1, 600, 2);
    CDev& far = Hang(piece, CDev::typeKit, 1, 900, piece.m_nEntryPort);
    Ready(run);
    CSplitEngineJS engine(run);
    // Absorbing the 600 mm piece changes both neighbours: the piece is marked 2 and loses its
    // subtype 1, and the elbow before it is marked 10. An elbow that follows its piece gets 11
    // instead, as the next test shows.
    engine.VisitElement(piece);
    EXPECT_EQ(piece.m_nPlaced, 2);
    EXPECT_EQ(piece.GetSubtype(), 0);
    EXPECT_EQ(elbow.m_nPlaced, 10);

    CSplitLink link;
    link.m_pDev = &elbow;
    CSplitRow row;
    int minimum = 0;
    int maximum = 0;
    // Both limits go in as 0 and come back as the range 1000 to 1200 for the elbow that has just
    // absorbed the piece. The visit must therefore come before this call.
    engine.AddOptions(link, row, minimum, maximum, 0);
    EXPECT_EQ(minimum, 1000);
    EXPECT_EQ(maximum, 1200);

    // This piece follows the absorbed one, not the elbow itself. It gets the mark 1 and keeps its
    // subtype.
    engine.VisitElement(far);
    EXPECT_EQ(far.m_nPlaced, 1) << "a 900 mm piece is not absorbed";
    EXPECT_EQ(far.GetSubtype(), 1);
}

TEST_F(JSEngine, AnElbowAfterAShortPieceAbsorbsIt)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& start = Start(run);
    CDev& piece = Hang(start, CDev::typeKit, 1, 2000, start.m_nEntryPort);
    CDev& elbow = Elbow(piece, piece.m_nEntryPort, 700);
    // The angle decides here: the same drawing with 45 further down leaves the piece with the mark
    // 1. The property has to be set before the piece is visited, since the visit reads it from the
    // elbow ahead.
    elbow.SetProp(L"ELBOW_ANGL", L"90");
    Ready(run);
    CSplitEngineJS engine(run);
    engine.VisitElement(piece);
    EXPECT_EQ(piece.m_nPlaced, 2);
    EXPECT_EQ(elbow.m_nPlaced, 11);

    CRunJS& odd = NewRun(L"JSA", L"40");
    CDev& oddStart = Start(odd);
    CDev& oddPiece = Hang(oddStart, CDev::typeKit, 1, 2000, oddStart.m_nEntryPort);
    CDev& oddElbow = Elbow(oddPiece, oddPiece.m_nEntryPort, 700);
    oddElbow.SetProp(L"ELBOW_ANGL", L"45");
    Ready(odd);
    CSplitEngineJS oddEngine(odd);
    oddEngine.VisitElement(oddPiece);
    EXPECT_EQ(oddPiece.m_nPlaced, 1) << "an elbow of another angle absorbs nothing";
}

TEST_F(JSEngine, RiserJointsFollowTheRiserLimit)
{
    // The far joint sits 550 mm before the end of the piece, as long as the limit allows: 3000 -
    // 550 = 2450 and 3500 - 550 = 2950. For a RISER other than SOL2 the 3500 mm piece gives 2450
    // again, as if it ended at 3000.
    const struct {
        const char* name;
        const wchar_t* riser;
        int next;
        int far;
    } cases[] = {
        {"SOL2, 3000 mm", L"SOL2", 3000, 2450},
        {"SOL2, 3500 mm", L"SOL2", 3500, 2950},
        {"other, 3500 mm", L"SOL", 3500, 2450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        run.SetProp(L"RISER", c.riser);
        CDev& start = Start(run);
        CDev& riser = Hang(start, CDev::typeKit, 1, 1000, start.m_nEntryPort);
        SetVariant(riser, 3);
        CDev& next = Hang(riser, CDev::typeKit, 1, c.next, riser.m_nEntryPort);
        Ready(run);
        CSplitEngineJS engine(run);
        // A visit returns the element to go on with, here the joint just inserted 450 mm after the
        // riser. Visiting that joint yields the second one, and visiting the second ends the
        // sequence with null.
        CDev* near = engine.VisitElement(riser);
        ASSERT_NE(near, nullptr);
        EXPECT_EQ(near->m_nType, CDev::typeJoint);
        EXPECT_EQ(Distance(riser, near), 450);
        CDev* pending = engine.VisitElement(*near);
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(Distance(riser, pending), c.far);
        // The joints take their lengths out of the piece they split, so the end of the next piece
        // stays where it was drawn.
        EXPECT_EQ(Distance(riser, &next), c.next);
        EXPECT_EQ(engine.VisitElement(*pending), nullptr);
        EXPECT_EQ(riser.m_strRef, run.GetDeviceLabel(CDev::typeKit, 1));
    }
}

TEST_F(JSEngine, LongRisersGetASupportPer3500Millimetres)
{
    // The two pieces after the riser are added up, without the riser's own 1000 mm. A support is
    // due for each 3500 mm that is exceeded: 7001 gives 2, 7000 gives 1 and 3500 gives 0, which is
    // (sum - 1) / 3500 in whole numbers.
    const struct {
        int first;
        int second;
        int supports;
    } cases[] = {{3500, 3501, 2}, {3500, 3500, 1}, {1000, 2500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + c.second);
        CRunJS& run = NewRun(L"Jsa", L"40");
        CDev& start = Start(run);
        CDev& riser = Hang(start, CDev::typeKit, 0, 1000, start.m_nEntryPort);
        SetVariant(riser, 3);
        CDev& straight = Hang(riser, CDev::typeStraight, 0, c.first, riser.m_nEntryPort);
        Hang(straight, CDev::typeKit, 0, c.second, straight.m_nEntryPort);
        Ready(run);
        CSplitEngineJS engine(run);
        engine.VisitElement(riser);
        EXPECT_EQ(Count(engine, 21), c.supports);
    }
}

// --- Keys of chain ends ---

TEST_F(JSEngine, TeesAndElbowsGetTheirKeys)
{
    {
        SCOPED_TRACE("a JSC tee has no part");
        CRunJS& run = NewRun(L"JSC", L"40");
        CDev& start = Start(run);
        CDev& tee = Hang(start, 3, 0, 1000, start.m_nEntryPort);
        Ready(run);
        CSplitEngineJS engine(run);
        CSplitLink link;
        link.m_pDev = &tee;
        // Without a part the key is still a text, with a marker at its start, and the reason goes
        // into the remarks. Callers cannot tell this case by an empty string.
        const std::wstring key = engine.MakeReference(link, 0);
        EXPECT_TRUE(qlm::StartsWith(key, L"YENAPAS")) << qlm::Narrow(key);
        EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_nCode, 1);
    }
    {
        SCOPED_TRACE("a JSA elbow of side 2");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& elbow = Elbow(start, 4, 1000);
        Hang(elbow, CDev::typeStart, 0, 1000, 5);
        Ready(run);
        CSplitEngineJS engine(run);
        CSplitLink link;
        link.m_pDev = &elbow;
        // The letter after DL or D follows the port named in the link, not the child that is
        // drawn. The only child hangs at port 5, yet ports 2 and 3 below give keys of their own.
        link.m_nOutPort = 5;
        EXPECT_EQ(qlm::TrimRight(engine.MakeReference(link, 0)), L"JSA40DLC40");
        // The second argument selects the form: 1 puts an A where 0 puts the closing 0.
        EXPECT_EQ(qlm::TrimRight(engine.MakeReference(link, 1)), L"JSA40DLC4A");
        link.m_nOutPort = 2;
        EXPECT_EQ(qlm::TrimRight(engine.MakeReference(link, 0)), L"JSA40DLE40");
        link.m_nOutPort = 3;
        EXPECT_EQ(qlm::TrimRight(engine.MakeReference(link, 0)), L"JSA40DLF40");
    }
}

// --- Double elbows ---

TEST_F(JSEngine, AnElbowOfSideThreeAfterOneOfSideFourMergesWhenTheLengthFits)
{
    // The result alone does not tell whether the elbows were merged. Outside the range it is 0
    // with a value but 1 without one, and in both cases the reference stays generic.
    const struct {
        const char* name;
        int length;
        int value;
        int result;
        bool merged;
    } cases[] = {
        {"inside the range", 600, 1, 1, true},
        {"outside, with value", 1500, 1, 0, false},
        {"outside, without value", 1500, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& first = Elbow(start, 4, 1000); // parent at 0: child at 3 gives side 4
        CDev& second = Hang(first, CDev::typeElbow, 0, c.length, 3);
        second.m_nOrientation = 16; // parent at 2: child at 1 gives side 3
        Hang(second, CDev::typeStart, 0, 1000, 1);
        Ready(run);
        CSplitEngineJS engine(run);
        engine.BuildChains();
        CSplitEngine::Chain chain;
        // The chain wanted is the one of two links ending at the second elbow. If none is found
        // the copy stays empty, and the size check below stops the test before the merge is tried.
        for (const auto& candidate : engine.GetChains())
            if (candidate.size() == 2 && candidate.back().m_pDev == &second)
                chain = candidate;
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(engine.MergeLastParts(chain, c.value), c.result);
        if (c.merged) {
            // The last elbow carries the reference of the double elbow for the pair, while the
            // first keeps its generic one.
            EXPECT_EQ(qlm::TrimRight(second.m_strRef), L"JSA40DZE4A");
            EXPECT_EQ(first.m_strRef, run.GetDeviceLabel(CDev::typeElbow, 0));
        } else {
            EXPECT_EQ(second.m_strRef, run.GetDeviceLabel(CDev::typeElbow, 0));
        }
    }
}

TEST_F(JSEngine, ADoubleElbowAskedAgainInOnePassStillChecksItsLength)
{
    // The same two elbows merged again and again in one pass, their length
    // changed between the calls: each call decides by the length it sees.
    const struct {
        const char* name;
        // The first entry is also the length with which the second elbow is drawn and the chains
        // are built. The later ones are set on the element without building the chains again.
        std::vector<int> lengths;
    } cases[] = {
        {"inside, then outside, then inside", {600, 1500, 600}},
        {"outside, then inside", {1500, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& first = Elbow(start, 4, 1000);
        CDev& second = Hang(first, CDev::typeElbow, 0, c.lengths.front(), 3);
        second.m_nOrientation = 16;
        Hang(second, CDev::typeStart, 0, 1000, 1);
        Ready(run);
        CSplitEngineJS engine(run);
        engine.BuildChains();
        CSplitEngine::Chain built;
        for (const auto& candidate : engine.GetChains())
            if (candidate.size() == 2 && candidate.back().m_pDev == &second)
                built = candidate;
        ASSERT_EQ(built.size(), 2u);
        for (const int length : c.lengths) {
            SCOPED_TRACE(length);
            second.m_nLength = length;
            // Puts the generic references back. Otherwise the double elbow's reference from the
            // call before would still stand on the second elbow and make a refused merge look like
            // a successful one.
            Ready(run);
            // Every call starts from a copy of the chain as built, so nothing a merge does to its
            // chain reaches the next length.
            CSplitEngine::Chain chain = built;
            // The 1000 merely separates the test's own lengths, 600 and 1500. It does not state
            // where the engine's range ends.
            const bool inside = length <= 1000;
            EXPECT_EQ(engine.MergeLastParts(chain, 1), inside ? 1 : 0);
            EXPECT_EQ(qlm::TrimRight(second.m_strRef) == L"JSA40DZE4A", inside);
        }
    }
}

// --- Element pass ---

TEST_F(JSEngine, EndsAndFeedsAddTheirKits)
{
    {
        SCOPED_TRACE("a feed unit, straights and a tee");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run, 2);
        CDev& tee = Hang(start, 3, 0, 1000, start.m_nEntryPort);
        CDev& straight = Hang(tee, CDev::typeStraight, 0, 1000, tee.m_nEntryPort);
        Ready(run);
        CSplitEngineJS engine(run);
        // OnPassStart comes before the elements and OnPassEnd after them. The counters are read in
        // between and the kits afterwards: -2 ends go with two of kind 10 here, while 2 ends and
        // -1 feeds in the next block go with one of kind 11.
        engine.OnPassStart();
        for (CDev* element : {&straight, &tee, &start})
            engine.ProcessElement(*element, 1);
        EXPECT_EQ(engine.GetEnds(), -2);
        EXPECT_EQ(engine.GetFeeds(), 1);
        engine.OnPassEnd();
        EXPECT_EQ(Count(engine, 10), 2);
        EXPECT_EQ(Count(engine, 11), 0);
        EXPECT_EQ(Count(engine, 12), 0);
    }
    {
        SCOPED_TRACE("two plain ends and an end closure");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& end = Hang(start, CDev::typeStart, 0, 8000, start.m_nEntryPort);
        CDev& closure = Hang(end, CDev::typeStart, 1, 1000, 2);
        Ready(run);
        // Set after Ready, which would replace it with the generic label. The grid line gives the
        // bill a row under this reference, so that its removal can be seen once the closure is
        // counted into the end kit.
        closure.m_strRef = L"JSA400EC4";
        run.AddGridLine(closure.m_strRef, 1);
        CSplitEngineJS engine(run);
        engine.OnPassStart();
        for (CDev* element : {&closure, &end, &start})
            engine.ProcessElement(*element, 1);
        EXPECT_EQ(engine.GetEnds(), 2);
        EXPECT_EQ(engine.GetFeeds(), -1);
        EXPECT_EQ(closure.m_strRef, L"End closure in the end kit");
        EXPECT_LT(run.GetBill().FindRow(L"JSA400EC4"), 0);
        engine.OnPassEnd();
        EXPECT_EQ(Count(engine, 10), 0);
        EXPECT_EQ(Count(engine, 11), 1);
    }
    {
        SCOPED_TRACE("an SPK joint");
        CRunJS& run = NewRun(L"JSA", L"40");
        run.SetProp(L"SPK", L"1");
        CDev& start = Start(run);
        CDev& joint = Hang(start, CDev::typeJoint, 0, 1000, start.m_nEntryPort);
        Hang(joint, CDev::typeStart, 0, 1000, joint.m_nEntryPort);
        Ready(run);
        CSplitEngineJS engine(run);
        engine.OnPassStart();
        engine.ProcessElement(joint, 1);
        engine.OnPassEnd();
        EXPECT_EQ(Count(engine, 12), 1);
    }
}

TEST_F(JSEngine, CapitalReferencesAreRewrittenToTheCurrent)
{
    // An offset is completed to its leg: a=1000 with x=a300 gives Xa=300 and Ya=1000-300=700, and
    // b=20 with x=b5 gives Yb=15. Without a letter the offset belongs to leg a, so 900 and 100
    // give Ya=800. The name l becomes A. An elbow with both legs 750 is a standard part and loses
    // its parameters.
    const struct {
        const char* name;
        int type;
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {"straight piece", CDev::typeJoint, WithParams(L"JSA40ET450", L""), WithParams(L"JSA400ET450", L" ")},
        {"form A straight", CDev::typeJoint, WithParams(L"JSA40ET4A", L" a=1500"),
         WithParams(L"JSA400ET43A", L"   A=1500")},
        {"offset complement", CDev::typeJoint, WithParams(L"JSA40ET450", L" a=1000,x=a300"),
         WithParams(L"JSA400ET450", L"  A=1000,Xa=300,Ya=700")},
        {"every parameter name", CDev::typeJoint, WithParams(L"JSA40ET450", L" l=1000,b=20,c=30,x=b5"),
         WithParams(L"JSA400ET450", L"  A=1000,B=20,C=30,Xb=5,Yb=15")},
        {"offset without its leg", CDev::typeJoint, WithParams(L"JSA40ET450", L" a=900,x=100"),
         WithParams(L"JSA400ET450", L"  A=900,Xa=100,Ya=800")},
        {"standard elbow of equal legs", CDev::typeElbow, WithParams(L"JSA40DLC4A", L" a=750,b=750"),
         L"JSA400DLC401"},
        {"no current: unchanged", CDev::typeJoint, L"JSA31ET450", L"JSA31ET450"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& element = Hang(start, c.type, 0, 1000, start.m_nEntryPort);
        Ready(run);
        element.m_strRef = c.reference;
        run.AddGridLine(c.reference, 1);
        CSplitEngineJS engine(run);
        engine.OnPassStart();
        engine.ProcessElement(element, 1);
        // Compared without trimming, so the blanks before the parameters are part of the expected
        // result.
        EXPECT_EQ(element.m_strRef, c.expected);
        EXPECT_GE(run.GetBill().FindRow(c.expected), 0);
        // For the reference without a current the old and the expected row are the same one, which
        // has to stay in the bill.
        if (c.expected != c.reference) {
            EXPECT_LT(run.GetBill().FindRow(c.reference), 0);
        }
    }
}

TEST_F(JSEngine, ARiserKitTakesItsOwnPartOnlyWithACurrent)
{
    // Two changes meet in the first case: 40 becomes 400 and ET becomes CM. The second case shows
    // that the CM does not come alone when no current is found.
    const struct {
        const char* name;
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {"rating code", WithParams(L"JSA40ET4AF", L""), WithParams(L"JSA400CM4AF", L" ")},
        {"no current: not even the riser part", L"JSA31ET4AF", L"JSA31ET4AF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run);
        CDev& kit = Hang(start, CDev::typeKit, 0, 1000, start.m_nEntryPort);
        SetVariant(kit, 3);
        Ready(run);
        kit.m_strRef = c.reference;
        run.AddGridLine(c.reference, 1);
        CSplitEngineJS engine(run);
        engine.OnPassStart();
        engine.ProcessElement(kit, 1);
        EXPECT_EQ(kit.m_strRef, c.expected);
        EXPECT_GE(run.GetBill().FindRow(c.expected), 0);
    }
}

// One pass meets the same reference on elements that read it differently
// (by type, variant or the side an elbow's child leaves it): each must end
// as it would if it were the only one rewritten.
TEST_F(JSEngine, EachElementOfOnePassGetsItsOwnRewriting)
{
    const std::wstring riser = WithParams(L"JSA40ET4AF", L"");
    const std::wstring offset = WithParams(L"JSA40XX41A", L" a=615,x=a100");
    const std::wstring madeToMeasure = WithParams(L"JSA40DLC4A", L" a=615,b=835");
    struct Case {
        // Points into the run that build was given, so a case is usable as long as that run lives.
        CDev* element;
        std::wstring reference;
    };
    // A chain of a joint of variant 0 and one of variant 3, a joint and an
    // elbow with an offset, two made-to-measure elbows whose children leave
    // them on sides 1 and 2, and an end.
    auto build = [&](CRunJS& run) {
        // The same chain is drawn for the shared run and for each lone one, so an index means the
        // same element in both.
        CDev& start = Start(run);
        CDev& joint = Hang(start, CDev::typeJoint, 0, 1000, start.m_nEntryPort);
        CDev& jointThree = Hang(joint, CDev::typeJoint, 1, 1000);
        SetVariant(jointThree, 3);
        CDev& offsetJoint = Hang(jointThree, CDev::typeJoint, 0, 1000);
        CDev& offsetElbow = Elbow(offsetJoint, 4, 1000);
        CDev& sideOne = Hang(offsetElbow, CDev::typeElbow, 0, 1000, 1);
        sideOne.m_nOrientation = 16;
        CDev& sideTwo = Hang(sideOne, CDev::typeElbow, 0, 1000, 0);
        sideTwo.m_nOrientation = 16;
        Hang(sideTwo, CDev::typeStart, 0, 1000, 1);
        Ready(run);
        const std::vector<Case> cases{{&joint, riser},         {&jointThree, riser},    {&offsetJoint, offset},
                                      {&offsetElbow, offset}, {&sideOne, madeToMeasure}, {&sideTwo, madeToMeasure}};
        // Each reference is booked twice, once for either element of its pair. The old row may go
        // only when both have been rewritten.
        for (const Case& c : cases) {
            c.element->m_strRef = c.reference;
            run.AddGridLine(c.reference, 1);
        }
        return cases;
    };
    CRunJS& run = NewRun(L"JSA", L"40");
    const std::vector<Case> together = build(run);
    CSplitEngineJS engine(run);
    engine.OnPassStart();
    for (const Case& c : together)
        engine.ProcessElement(*c.element, 1);
    for (std::size_t i = 0; i < together.size(); ++i) {
        SCOPED_TRACE(i);
        CRunJS& alone = NewRun(L"JSA", L"40");
        // The vector returned by build ends with this statement, but the element belongs to the
        // run and stays valid. The shared run is still used after further calls of NewRun, so the
        // fixture has to keep earlier runs alive.
        CDev& element = *build(alone)[i].element;
        CSplitEngineJS own(alone);
        own.OnPassStart();
        own.ProcessElement(element, 1);
        EXPECT_EQ(together[i].element->m_strRef, element.m_strRef);
        EXPECT_GE(run.GetBill().FindRow(element.m_strRef), 0);
        EXPECT_LT(run.GetBill().FindRow(together[i].reference), 0);
    }
    // The pairs differ, as the test means them to.
    for (const std::size_t i : {0u, 2u, 4u})
        EXPECT_NE(together[i].element->m_strRef, together[i + 1].element->m_strRef) << i;
}

TEST_F(JSEngine, APieceTooCloseToAnElbowIsReported)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& start = Start(run);
    CDev& elbow = Elbow(start, start.m_nEntryPort, 1000);
    CDev& piece = Hang(elbow, CDev::typeKit, 0, 200, 2);
    // The mark a visit gives to an absorbed piece is set by hand, so that the element pass can be
    // tested without the visit. The piece is just 200 mm long.
    piece.m_nPlaced = 2;
    Ready(run);
    CSplitEngineJS engine(run);
    engine.OnPassStart();
    engine.ProcessElement(piece, 1);
    const CCalcRemark& remark = engine.GetRemarks().GetRemarks()[0];
    EXPECT_EQ(remark.m_nCode, 15);
    EXPECT_EQ(remark.m_pDev, &piece);
}

} // namespace

// --- Odd input ---

namespace {

using namespace qlm::test;

TEST_F(JSEngine, OddPropertiesGiveValuesAndLongRisersEndAtTheRunsEnd)
{
    CRunJS& run = NewRun(L"JSA", L"63");
    // These texts are no known names and no numbers. The calculation has to go on with some value
    // for each of them instead of stopping.
    run.SetProp(L"RISER", L"\x00e9\x00e9");
    run.SetProp(L"RISERFIX", L"springs");
    run.SetProp(L"SPK", L"two");
    CDev& start = Start(run, 5);
    start.SetProp(L"POL", L"x");
    start.SetProp(L"MOUNT", L"");
    CDev& elbow = Elbow(start, start.m_nEntryPort, 1000);
    elbow.SetProp(L"ELBOW_ANGL", L"ninety");
    CDev* riser = &Hang(elbow, CDev::typeKit, 1, 3500, 2);
    SetVariant(*riser, 3);
    // Kept because `riser` moves on to the last piece in the loop, and the first one is asked for
    // its mount side at the end.
    CDev* first = riser;
    // With the start, the elbow and the first riser this makes 203 elements before the
    // calculation, hence the bound checked below.
    for (int i = 0; i < 200; ++i) {
        riser = &Hang(*riser, CDev::typeKit, 1, 3500, riser->m_nEntryPort);
        SetVariant(*riser, 3);
    }
    Ready(run);
    CSplitEngineJS engine(run);
    EXPECT_EQ(engine.BuildChains(), 1);
    EXPECT_EQ(engine.Compute(0), 1);
    EXPECT_GT(run.GetElements().size(), 203u) << "the risers got their joints";
    // At 3500 mm a piece does not exceed the support length. Were the following risers added to
    // it, as the straight and the kit are in the support test, this long chain would need many
    // supports.
    EXPECT_EQ(Count(engine, 21), 0) << "each riser counts its own piece only";
    EXPECT_EQ(run.GetMountSide(first, 0), 0) << "a riser joint variant";
    // The property holds "springs" in small letters, which does not match, so the guide keeps its
    // reference.
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(2)), L"JSA630ZV2") << "only \"SPRINGS\" drops the guide";
    EXPECT_EQ(run.GetMadeToMeasureParams(L"JSA400DL4AM A="), L"a=200,b=250,A=");
}

} // namespace

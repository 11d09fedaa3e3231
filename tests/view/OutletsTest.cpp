// The tap-off outlets of plug-in pieces: the range rules as one table of
// positions, which of a piece's outlets each box draws, the centres that the
// anchor points read (shifted for kinds 2 and 4, on the axis when asked,
// ten of them for a narrow JS piece), mirroring on the second side, and the
// drawn openings.

#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"
#include "runs/COutletPlacer.h"
#include "runs/COutletRules.h"
#include "view/COutletPainter.h"

#include "MarkingFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = CRecordedPrimitive::Kind;
using qlm::test::AddChild;
using qlm::test::AddStart;

// One row holds a whole query and the layout it must give. The rows are filled by position, so a
// field added or moved here shifts the meaning of each value after it in the table.
struct RuleCase {
    const char* name;
    const wchar_t* catalog;
    // In the JS rows of variants 1 and 2 a rating of 25 gives the narrow kind and 40 or 99 the
    // wide one; with variant 4 a rating of 40 still gives the narrow kind.
    int rating;
    const wchar_t* neutral;
    const wchar_t* step;
    // Side is the side being asked about and sideBit the one stored with the piece. The JT rows
    // yield outlets only where the two agree: side 1 with bit 0 gives none, side 1 with bit 1
    // gives 500 and 2500.
    int variant, total, side, sideBit, face;
    bool eh44, ed31;
    int kind;
    // Distances along the piece in ascending order, before any shift or scaling by the placer;
    // empty goes with kind 0.
    std::vector<int> positions;
};

TEST(OutletRules, PositionsByRangeLengthRatingVariantAndOption)
{
    // Most layouts are a first distance plus a fixed pitch: JT 4000 with the step on runs 450,
    // 1330, 2210, a pitch of 880, and the EH44 row adds 3090. Wide JS variant 2 has a pitch of 500
    // up to 2250, where the sixth would be 2750 but moves to 3000. A full outlet sits at half the
    // length, 1000 of 2000 or 1500 of 3000.
    const RuleCase cases[] = {
        {"JS narrow 3000 with neutral 3 takes the variant-2 layout", L"JSB", 25, L"3", L"", 1, 3000, 0, 0, 2, false,
         false, kOutletJSNarrow, {135, 635, 1135, 1635, 2135, 2635}},
        {"JS wide 5000 variant 2: the second half 250 further", L"JSB", 40, L"4", L"", 2, 5000, 0, 0, 2, false, false,
         kOutletJSWide, {250, 750, 1250, 1750, 2250, 3000, 3500, 4000, 4500}},
        {"JS narrow 5000 variant 2 has ten", L"JSB", 25, L"4", L"", 2, 5000, 0, 0, 2, false, false, kOutletJSNarrow,
         {135, 635, 1135, 1635, 2135, 2635, 3135, 3635, 4135, 4635}},
        {"JS big rating, crossed side", L"JSB", 99, L"4", L"", 2, 5000, 1, 0, 2, false, false, kOutletJSWide,
         {1500, 3500}},
        {"JS variant 4 A/C: one full outlet", L"JSA", 40, L"4", L"", 4, 2000, 0, 0, 2, false, false, kOutletJSNarrow,
         {1000}},
        {"JS variant 4 on the other side: none", L"JSA", 40, L"4", L"", 4, 2000, 1, 0, 2, false, false, 0, {}},
        {"JT 4000 step on with EH44", L"JTA", 25, L"6", L"1", 1, 4000, 0, 0, 2, true, false, kOutletJT,
         {450, 1330, 2210, 3090}},
        {"JT 4000 step on", L"JTA", 25, L"4", L"1", 1, 4000, 0, 0, 2, false, false, kOutletJT, {450, 1330, 2210}},
        {"JT 4000 step off", L"JTA", 25, L"6", L"0", 1, 4000, 0, 0, 2, true, false, kOutletJT, {1000, 2000, 3000}},
        {"JT 2000 step on", L"JTA", 25, L"4", L"1", 1, 2000, 0, 0, 2, false, false, kOutletJT, {400, 900, 1400}},
        {"JT 2000 step on with ED31", L"JTA", 25, L"4", L"1", 1, 2000, 0, 0, 2, false, true, kOutletJT, {450}},
        {"JT 2000 step off", L"JTA", 25, L"4", L"0", 1, 2000, 0, 0, 2, false, false, kOutletJT, {400, 900, 1400}},
        {"JT on the side away from the side bit: none", L"JTA", 25, L"4", L"1", 1, 4000, 1, 0, 2, false, false, 0,
         {}},
        {"JT variant 2", L"JTC", 25, L"4", L"1", 2, 4000, 1, 1, 2, false, false, kOutletJTVariant2, {500, 2500}},
        {"JT variant 4, 2000", L"JTC", 25, L"4", L"1", 4, 2000, 0, 0, 2, false, false, kOutletJTVariant4,
         {400, 1200}},
        {"JT variant 4, 4000 with EH44", L"JTA", 25, L"6", L"1", 4, 4000, 0, 0, 2, true, false, kOutletJTVariant4,
         {400, 1200, 2000, 2800}},
        {"JHF variant 1, 3000", L"JHF", 25, L"4", L"", 1, 3000, 0, 0, 2, false, false, kOutletJTVariant4,
         {990, 1770, 2550}},
        {"JN side 0: none", L"JNA", 25, L"4", L"", 2, 3000, 0, 0, 2, false, false, 0, {}},
        {"JN 3000 variant 2", L"JNA", 25, L"4", L"", 2, 3000, 1, 0, 2, false, false, kOutletJN,
         {150, 650, 1150, 1650, 2150, 2650}},
        {"OZ variant 4 on face 2: none", L"OZC", 25, L"4", L"", 4, 3000, 0, 0, 2, false, false, 0, {}},
        {"OZ variant 4 on face 3: full", L"OZC", 25, L"4", L"", 4, 3000, 0, 0, 3, false, false, kOutletOZ, {1500}},
        {"another range: none", L"JXA", 25, L"4", L"", 1, 3000, 0, 0, 2, false, false, 0, {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new query for each row, so nothing carries over from the row before and the fields the
        // table leaves out keep their defaults.
        COutletQuery q;
        q.catalog = c.catalog;
        q.rating = c.rating;
        q.neutral = c.neutral;
        q.step = c.step;
        q.variant = c.variant;
        q.total = c.total;
        q.side = c.side;
        q.sideBit = c.sideBit;
        q.face = c.face;
        q.eh44 = c.eh44;
        q.ed31 = c.ed31;
        const COutletLayout layout = OutletRules(q);
        EXPECT_EQ(layout.kind, c.kind);
        EXPECT_EQ(layout.positions, c.positions);
    }
}

TEST(OutletRules, WidthsDepthsAndTheEndsOfAJHFPiece)
{
    // One query is changed step by step through this test, so each block inherits what it does not
    // set: the JTA block still has rating 63 and total 2000.
    COutletQuery q;
    q.catalog = L"JSA";
    q.rating = 63;
    q.variant = 4;
    q.total = 2000;
    const COutletLayout wide = OutletRules(q);
    EXPECT_TRUE(wide.full);
    // A full outlet takes its width from the length of the piece, here 1715, while the plain
    // outlet below has a fixed 160.
    EXPECT_EQ(wide.width, 2000 - 285);

    q.catalog = L"JTA";
    q.variant = 2;
    const COutletLayout plain = OutletRules(q);
    EXPECT_EQ(plain.width, 160);
    EXPECT_EQ(plain.depth, 120);

    // The ends of a JHF piece are centres only, never drawn.
    q.catalog = L"JHF";
    q.variant = 0;
    q.total = 3000;
    // The same query is asked with this flag off and then on; nothing else changes between the two
    // answers.
    q.drawing = false;
    EXPECT_EQ(OutletRules(q).positions, (std::vector<int>{0, 3000}));
    EXPECT_EQ(OutletRules(q).kind, kOutletJHFEnds);
    q.drawing = true;
    EXPECT_TRUE(OutletRules(q).positions.empty());
}

TEST(OutletStretch, EachEndOfAPieceIsDrawnByOneBox)
{
    // A stretch 0..1000 with outlets 90 wide: the first 90 units belong to
    // the next piece's box, the last 90 to the own element's box.
    struct Case {
        const char* name;
        // With the stretch 0..1000 and width 90, the start zone is 0..89 and the end zone lies
        // towards 1000 from about 910. Position 500 is in neither, so it shows with all three
        // flags false. Position 10 shows on the own box only because it is full, yet 1001 stays
        // hidden although full: the bounds are tested even for full outlets.
        int p;
        bool ownPiece, rearFacing, full;
        bool shown;
    } cases[] = {
        {"at start + w on the own box", 90, true, true, false, true},
        {"at start + w - 1 on the own box", 89, true, true, false, false},
        {"at start + w - 1 on the next piece's box", 89, false, true, false, true},
        {"... unless its rear face turns away", 89, false, false, false, false},
        {"a full outlet near the start", 10, true, false, true, true},
        {"near the end on the own box, rear facing", 950, true, true, false, true},
        {"near the end on the own box, rear away", 950, true, false, false, false},
        {"near the end on the next piece's box", 950, false, true, false, false},
        {"outside the stretch", 1001, true, true, true, false},
        {"in the middle", 500, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COutletPlacer::CStretch s;
        s.start = 0;
        s.end = 1000;
        s.width = 90;
        s.ownPiece = c.ownPiece;
        s.rearFacing = c.rearFacing;
        s.full = c.full;
        EXPECT_EQ(COutletPlacer::Shows(c.p, s), c.shown);
    }
    // Only the joined flag is set. It overrides the bounds as well as the end zones, so even a
    // position far before the start is shown.
    COutletPlacer::CStretch joined;
    joined.joined = true;
    EXPECT_TRUE(COutletPlacer::Shows(-5000, joined)) << "a joined piece draws every outlet";
}

// A calculated run: start, joint J1, then joint J2 ending a piece of
// `total` along +z and a straight after it; J2's rear port box (slot 1)
// shows the piece's end.
struct Outlets : ::testing::Test {
    CHeadlessHost host;
    // Its constructor and destructor reset the shared drawing state and the position cache, which
    // would otherwise carry results from one test into the next.
    qlm::test::CMarkingRun fixture;
    // Both pointers stay null until Piece has run, and CentreZ dereferences the box, so a test
    // must call Piece first.
    CDev* joint = nullptr;
    CBox* rear = nullptr;

    void Piece(const wchar_t* catalog, int rating, int variant, int total, const wchar_t* neutral = L"4",
               const wchar_t* step = L"0", std::uint32_t sideBit = 0)
    {
        fixture.Set(catalog, std::to_wstring(rating), neutral);
        fixture.run.SetProp(L"JT_ED_STEP", step);
        fixture.run.SetProp(L"COTE_NEUTRE", L"0");
        fixture.run.m_nState = 2;
        CDev& start = AddStart(fixture.run);
        CDev& first = AddChild(start, 5, CDev::typeJoint);
        joint = &AddChild(first, 5, CDev::typeJoint);
        // Equal lengths give a scale of 1, so expected centres can be read straight from the rule
        // positions; a test that needs scaling changes the drawn length afterwards.
        joint->m_nLength = total;
        joint->m_nDrawnLength = total;
        // The variant sits from bit 8 and the side bit at bit 12: variant 1 with side bit 1 gives
        // 0x1100. A variant of 16 or more would run into the side bit.
        joint->m_nCode = static_cast<std::uint32_t>(variant) << 8 | sideBit << 12;
        // The joint stands at the far end of its piece, so side 0 distances are subtracted from
        // total to get z.
        joint->m_ptPos = C3DPoint(0, 0, total);
        AddChild(*joint, 5, CDev::typeStraight); // the run goes on
        // Centred 25 before the joint and 50 long, the box covers z from total - 50 to total and
        // so ends flush with the joint. Its height of 100 puts the +y face at y = 50.
        rear = &fixture.Box(*joint, 1, C3DPoint(0, 0, total - 25), 50, 200, 100);
    }
    std::vector<double> CentreZ(int face, int side, int request = 0)
    {
        CBoxPositionCache& cache = CBoxPositionCache::Shared();
        // The counter carries the request in and the result out: a negated request before the
        // call, then kind * 256 plus the number of centres. The low byte read below is therefore
        // the count.
        cache.m_nCounter = -request;
        COutletPlacer(*rear, fixture.facts).ComputeCentres(face, side);
        std::vector<double> z;
        for (int k = 0; k < (cache.m_nCounter & 0xFF); ++k)
            z.push_back(cache.m_Points[static_cast<std::size_t>(k)].m_z);
        return z;
    }
};

TEST_F(Outlets, CentresOfKindsTwoAndFourLieThirteenEarlierButNotInJs)
{
    // With the step off the rules give 1000, 2000 and 3000; less 13 and counted back from z =
    // 4000, the centres are 3013, 2013 and 1013.
    Piece(L"JTA", 25, 1, 4000);
    EXPECT_EQ(CentreZ(2, 0), (std::vector<double>{4000 - 987, 4000 - 1987, 4000 - 2987}));
    EXPECT_EQ(CBoxPositionCache::Shared().m_nCounter, kOutletJT * 256 + 3);
    // The face centre lies 50 above the axis on face 2 (+y).
    EXPECT_EQ(CBoxPositionCache::Shared().m_Points[0].m_y, 50);
}

TEST_F(Outlets, WideJSCentresShiftUnlessTheRangeIsJs)
{
    Piece(L"JSB", 40, 1, 3000);
    EXPECT_EQ(CentreZ(2, 0), (std::vector<double>{3000 - 237, 3000 - 1237, 3000 - 2237}));
}

TEST_F(Outlets, WideJsCentresAreNotShifted)
{
    // The lower-case s still selects the wide layout of 250, 1250 and 2250, but the shift compares
    // the range by case, so the 13 is not taken off.
    Piece(L"Jsb", 40, 1, 3000);
    EXPECT_EQ(CentreZ(2, 0), (std::vector<double>{3000 - 250, 3000 - 1250, 3000 - 2250}));
}

TEST_F(Outlets, AskedForTheAxisTheCentresStartAtThePiecesPosition)
{
    Piece(L"JTA", 25, 1, 4000);
    joint->m_nDrawnLength = 2000; // not scaled on the axis
    CentreZ(2, 0, 2);
    EXPECT_EQ(CBoxPositionCache::Shared().m_Points[0].m_y, 0);
    EXPECT_EQ(CBoxPositionCache::Shared().m_Points[0].m_z, 4000 - 987);
    // Otherwise positions are scaled by the drawn length.
    CentreZ(2, 0);
    // The shift comes before the scaling: (1000 - 13) * 2000 / 4000 = 493.5, where scaling first
    // would give 487. The divisor is a double to keep the half.
    EXPECT_EQ(CBoxPositionCache::Shared().m_Points[0].m_z, 4000 - 987 / 2.0);
}

TEST_F(Outlets, ANarrowJSPieceOfFiveMetresFillsTenCentres)
{
    Piece(L"JSB", 25, 2, 5000);
    const std::vector<double> z = CentreZ(2, 0);
    // An assertion that stops the test, since front and back on an empty vector are undefined.
    ASSERT_EQ(z.size(), 10u);
    EXPECT_EQ(z.front(), 5000 - 135);
    EXPECT_EQ(z.back(), 5000 - 4635);
    EXPECT_EQ(CBoxPositionCache::Shared().m_nCounter, kOutletJSNarrow * 256 + 10);
}

TEST_F(Outlets, TheSecondSideCountsFromTheOtherEnd)
{
    Piece(L"JTA", 25, 1, 4000, L"4", L"0", 1);
    // On side 1 the distances are measured from z = 0 upward, with the same shift of 13 already
    // taken off.
    EXPECT_EQ(CentreZ(2, 1), (std::vector<double>{987, 1987, 2987}));
    EXPECT_TRUE(CentreZ(2, 0).empty()) << "the side bit picks the side";
}

TEST_F(Outlets, TheAnchorPointsReadTheComputedOutlets)
{
    Piece(L"JTA", 25, 1, 4000);
    // Index 10 returns a summary in place of a point: the count in x and kind * 256 in y. No
    // centres are computed beforehand here, so the anchor call has to fill the cache itself.
    const C3DPoint summary = rear->GetAnchorPoint(10, 0);
    EXPECT_EQ(summary.m_x, 3);
    EXPECT_EQ(summary.m_y, kOutletJT * 256);
    EXPECT_EQ(rear->GetAnchorPoint(1, 0).m_z, 4000 - 1987);
}

TEST_F(Outlets, APieceWithoutPlacedJointsOrOfZeroLengthIsHandled)
{
    Piece(L"JTA", 25, 1, 4000);
    joint->m_nPlaced = 0;
    EXPECT_TRUE(CentreZ(2, 0).empty());
    // Placed again, so that the second check depends on the zero length alone.
    joint->m_nPlaced = 1;
    joint->m_nLength = 0;
    joint->m_nDrawnLength = 0;
    EXPECT_TRUE(CentreZ(2, 0).empty()) << "no layout for a length of 0, and no division by it";
}

TEST_F(Outlets, TheDrawnOpeningsAreGreyWithThreeStrokesOrYellowForKind16)
{
    Piece(L"JTA", 25, 1, 4000);
    // The joint's own box shows the half of the piece next to it: from the
    // joint back to 2000 (the outlets at 1000 and 2000 from its end).
    rear->m_nFaceFlags |= CBox::kFacingBit << 4; // the rear face looks at the viewer
    CRecordingDC dc(CSize(5000, 5000));
    COutletPainter painter(*rear, fixture.facts);
    painter.Run(dc, 2, 0);
    // The painter lists rule positions, without the 13 that the centres lose. The list is filled
    // by Run, so it is read only afterwards.
    EXPECT_EQ(painter.Drawn(), (std::vector<int>{1000, 2000}));
    int polygons = 0, strokes = 0;
    for (const CRecordedPrimitive& p : dc.Primitives()) {
        if (p.kind == Kind::Polygon) {
            ++polygons;
            EXPECT_EQ(p.state.brush.colour, RGB(128, 128, 128));
        }
        // The comparison counts as 0 or 1; three strokes for each of the two openings make 6.
        strokes += p.kind == Kind::Polyline;
    }
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ(strokes, 6);

    joint->m_nCode = 4u << 8; // variant 4: kind 16
    // Without clearing, the first primitive checked below would still be a grey polygon of the
    // previous run.
    dc.ClearRecording();
    COutletPainter(*rear, fixture.facts).Run(dc, 2, 0);
    ASSERT_FALSE(dc.Primitives().empty());
    EXPECT_EQ(dc.Primitives()[0].state.brush.colour, RGB(255, 255, 0));

    // This state is shared by the whole process; the fixture's destructor puts it back for the
    // next test.
    CDrawingState::Get().m_bBlackAndWhite = true;
    dc.ClearRecording();
    COutletPainter(*rear, fixture.facts).Run(dc, 2, 0);
    ASSERT_FALSE(dc.Primitives().empty());
    EXPECT_EQ(dc.Primitives()[0].state.brush.style, BS_NULL);
}

} // namespace

// Placing, moving and copying tap-off units on the outlets of a calculated
// run: the carrying joint, the refused outlets, the reference suffixes and
// grid lines, the clearances between units and around joints, and the
// removal of units whose chain is cut.

#include "TapOffRunFixture.h"

#include "runs/TapOffFit.h"
#include "properties/TapOffMove.h"
#include "runs/TapOffRemoval.h"
#include "runs/TapOffMarks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qlm::test;

// A new unit of the last choice on the outlet of the plug index on piece k,
// picked at the outlet point moved `along` mm along the run; the unit or null.
CDev* Add(CTapOffRun& r, int k, int plug, double along = 0)
{
    // The run's axis is z, so shifting z alone keeps the picked point on the same face.
    C3DPoint picked = r.Outlet(k, plug);
    picked.m_z += along;
    // The count before the move shows whether a unit was really added, so that back() is the new
    // one and not an older unit.
    const std::size_t before = r.Units().size();
    if (MoveTapOffUnit(&r.Piece(k), picked, plug, nullptr, 0) != 1)
        return nullptr;
    return r.Units().size() > before ? r.Units().back() : nullptr;
}

int Messages(CTapOffRun& r) { return static_cast<int>(r.host.Prompts().MessageBoxes().size()); }
// Needs at least one message, so the tests assert the count before they ask for the text.
std::wstring LastMessage(CTapOffRun& r) { return r.host.Prompts().MessageBoxes().back().text; }

// --- Carrying joint and placement ---

TEST(TapOffPlacement, AUnitWithoutCarryingJointIsDeletedOnlyOnARunWithoutRemarks)
{
    // The results are 1 for placed, 0 for kept without a box and -1 for deleted. An ordinal of -1
    // is no code value: it makes the loop clear the unit's host instead.
    struct Case {
        const char* name;
        int ordinal;
        int plug;
        int state;
        int result;
        bool kept;
    } cases[] = {
        {"ordinal 0, state 2", 0, 12, 2, -1, false},
        {"more joints than the chain holds", 9, 12, 2, -1, false},
        {"plug index outside 10 to 29", 2, 31, 2, -1, false},
        {"ordinal 0, state 1: kept without box", 0, 12, 1, 0, true},
        {"no anchor", -1, 12, 2, -1, false},
        {"its own joint", 2, 12, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTapOffRun r;
        CTapOffRun::Choose(L"JSB25TAP", 1);
        CDev* unit = Add(r, 1, 12);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(FindTapOffLength(unit), r.joints[1]);
        // Every case starts from a properly placed unit and then spoils its code, its host or the
        // run's state, so that the second placing has to cope with it.
        r.run->m_nState = c.state;
        unit->SetCode(tapoff::MakeCode(c.ordinal < 0 ? 2 : c.ordinal, 5, 2, c.plug));
        if (c.ordinal < 0)
            unit->m_pHost = nullptr;
        EXPECT_EQ(PlaceTapOffUnit(unit, 0), c.result);
        // The unit may be deleted by now, so the list is asked instead of the pointer. The pointer
        // is used again only in the case that keeps it.
        EXPECT_EQ(r.Units().size(), c.kept ? 1u : 0u);
        if (c.kept && c.result == 0) {
            EXPECT_FALSE(unit->GetBox(CDev::kBodySlot)->IsInList());
            EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 0);
            CRunStatistics stats;
            r.run->GetStatistics(stats, false);
            EXPECT_EQ(stats.m_nTapOffs, 0) << "a unit that cannot be placed is not counted";
        }
    }
}

TEST(TapOffPlacement, TheBoxStandsOnTheOutletWithItsSizesAlongTheFaces)
{
    CTapOffRun r;
    // f0 is +y (the outlet face), f1 the run's axis, f2 x.
    CTapOffRun::Choose(L"JSB25TAP", 1, 120, 80, 60);
    // The three sizes differ so that a mix-up of the axes shows: 120 stands off the face, 80 lies
    // along the run and 60 across it.
    CDev* unit = Add(r, 1, 13);
    ASSERT_NE(unit, nullptr);
    const C3DPoint outlet = r.Outlet(1, 13);
    const CBox& box = *unit->GetBox(CDev::kBodySlot);
    EXPECT_EQ(box.GetHeight(), 120);
    EXPECT_EQ(box.GetLength(), 80);
    EXPECT_EQ(box.GetWidth(), 60);
    // The 60 is half the height of 120, not the width: the box touches the outlet with its near
    // side, while along the run it is centred on it.
    EXPECT_DOUBLE_EQ(box.GetOrigin().m_y, outlet.m_y + 60);
    EXPECT_DOUBLE_EQ(box.GetOrigin().m_z, outlet.m_z);
    EXPECT_TRUE(box.IsInList());
    EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 1);
    EXPECT_EQ(CountTapOffUnits(*r.run), 1);
    CRunStatistics stats;
    r.run->GetStatistics(stats, false);
    EXPECT_EQ(stats.m_nTapOffs, 1);
    // Counting also writes the given number into the units it finds, which the next line checks.
    EXPECT_EQ(CountTapOffsOnLength(r.joints[1], 7), 1);
    EXPECT_EQ(unit->m_nExportNumber, 7);
    EXPECT_EQ(CountTapOffsOnLength(r.joints[2], 8), 0);
}

TEST(TapOffPlacement, OutletsBeyondTheFaceOrOfAnotherKindAreRefusedQuietly)
{
    CTapOffRun r({L"JSB", L"40", 2, 5000, 2}); // wide: 9 outlets a face, kind 2
    ASSERT_EQ(r.OutletCount(1, 10), 9);
    CTapOffRun::Choose(L"JSB40TAP", 2);
    // Plug indices 10 to 19 are outlets 0 to 9 of face 1, and those from 20 on belong to face 2.
    // Index 19 is therefore outlet 9, one past the last of nine.
    EXPECT_EQ(Add(r, 1, 19), nullptr) << "outlets 0 to 8 only";
    CDev* second = Add(r, 1, 20);
    ASSERT_NE(second, nullptr) << "plug 20 is outlet 0 of face 2";
    EXPECT_DOUBLE_EQ(second->GetBox(CDev::kBodySlot)->GetOrigin().m_z, r.Outlet(1, 20).m_z);
    EXPECT_LT(second->GetBox(CDev::kBodySlot)->GetOrigin().m_y, 0) << "face 2 looks to -y";
    CTapOffRun::Choose(L"JSB25TAP", 1);
    // Outlet 11 exists and is free, so the kind alone, 1 against 2, causes the refusal.
    EXPECT_EQ(Add(r, 1, 11), nullptr) << "a narrow unit on a wide outlet";
    EXPECT_EQ(Messages(r), 0);
}

// --- Moving and copying ---

TEST(TapOffPlacement, AMoveOntoItsOwnOutletIsRefusedAndChangesNothing)
{
    CTapOffRun r;
    CTapOffRun::Choose(L"JSB25TAP", 1);
    CDev* unit = Add(r, 1, 12);
    ASSERT_NE(unit, nullptr);
    const std::uint32_t code = unit->m_nCode;
    // The unit itself occupies the outlet, so it is reported as the occupant and the move gives 0
    // with the code untouched.
    EXPECT_EQ(MoveTapOffUnit(&r.Piece(1), r.Outlet(1, 12), 12, unit, 0), 0);
    EXPECT_EQ(CTapOffState::Get().LastTapOffJoint, unit) << "the occupant";
    EXPECT_EQ(unit->m_nCode, code);
    EXPECT_EQ(MoveTapOffUnit(&r.Piece(2), r.Outlet(2, 14), 14, unit, 0), 1);
    EXPECT_EQ(FindTapOffLength(unit), r.joints[2]);
    // A move keeps the same unit, so neither the list nor the grid line may grow.
    EXPECT_EQ(r.Units().size(), 1u);
    EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 1);
}

TEST(TapOffPlacement, ACopyOfAnUnconfiguredUnitStaysUnconfigured)
{
    CTapOffRun r;
    CTapOffRun::Choose(L"JSB25TAP", 1);
    CDev* plain = Add(r, 1, 12);
    ASSERT_NE(plain, nullptr);
    // The frame is chosen last so that the last choice holds a configuration when the plain unit
    // is copied. A copy that took its type from there would wrongly become a configured one.
    CTapOffRun::Choose(L"JSFRAME", 3, 100, 100, 100, L"/Config=FramePos:front");
    CDev* frame = Add(r, 1, 16);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tapoff::Mtpf(*frame), L"/Config=FramePos:front");

    // A negative plug index asks for a copy: -13 puts a new unit on outlet 13 and leaves the
    // original where it is.
    ASSERT_EQ(MoveTapOffUnit(&r.Piece(2), r.Outlet(2, 13), -13, plain, 0), 1);
    CDev* copy = r.Units().back();
    EXPECT_EQ(copy->m_strRef, L"JSB25TAP");
    EXPECT_EQ(tapoff::Mtpf(*copy), L"");
    EXPECT_EQ(CTapOffState::Get().LastTapOffChoice.m_strType, L"");
    EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 2);
}

TEST(TapOffPlacement, AGreyJTRunGivesTheColourSuffix)
{
    // "(G)" becomes a plain G on RAL 7035 and is dropped on another colour. A G already in the
    // reference is dropped there too, as a unit from a grey run would bring it along.
    struct Case {
        const char* name;
        const wchar_t* ral;
        const wchar_t* chosen;
        const wchar_t* ref;
    } cases[] = {
        {"(G) on RAL 7035", L"7035", L"JTB0630SE(G)", L"JTB0630SEG"},
        {"(G) on another colour", L"9006", L"JTB0630SE(G)", L"JTB0630SE"},
        {"a G of another colour goes", L"9006", L"JTB0630SEG", L"JTB0630SE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTapOffRun r({L"JTA", L"25", 1, 4000, 2});
        r.run->SetProp(L"RAL", c.ral);
        CTapOffRun::Choose(c.chosen, 4);
        CDev* unit = Add(r, 1, 11);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_strRef, c.ref);
        EXPECT_EQ(r.GridQuantity(c.ref), 1);
    }
}

TEST(TapOffPlacement, AKind32UnitMovedToTheOtherFaceTakesItsDigitAndItsGridLine)
{
    CTapOffRun r({L"JHF", L"25", 0, 3000, 2});
    CTapOffRun::Choose(L"JHFEND1", 32);
    CDev* unit = Add(r, 1, 10);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(r.GridQuantity(L"JHFEND1"), 1);
    // Index 10 lies on face 1 and 20 on face 2, so the last digit goes from 1 to 2. The quantity
    // has to leave the old line as well as enter the new one.
    ASSERT_EQ(MoveTapOffUnit(&r.Piece(1), r.Outlet(1, 20), 20, unit, 0), 1);
    EXPECT_EQ(unit->m_strRef, L"JHFEND2");
    EXPECT_EQ(r.GridQuantity(L"JHFEND1"), 0);
    EXPECT_EQ(r.GridQuantity(L"JHFEND2"), 1);
}

// --- Clearances ---

TEST(TapOffFit, FreeOZUnitsArePushedApartOnceAndASecondConflictIsRefused)
{
    CTapOffRun r({L"OZC", L"25", 4, 3000, 2});
    CTapOffRun::Choose(L"OZSM000E42EB1E", 64);
    CDev* first = Add(r, 1, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tapoff::DeltaPlugText(*first), L"0");
    // Picked 100 mm from the first unit, it is too near and slides on to 280 mm. The stored offset
    // counts from the outlet, not from the picked point.
    CDev* second = Add(r, 1, 10, 100);
    ASSERT_NE(second, nullptr) << "free units share an outlet";
    // Half clearance 180 each way: the grown box reaches 50 + 180 + 50 beyond.
    EXPECT_EQ(tapoff::DeltaPlugText(*second), L"280");
    EXPECT_DOUBLE_EQ(second->m_ptPos.m_z - first->m_ptPos.m_z, 280);
    EXPECT_EQ(Messages(r), 0);

    // At 140 mm the new unit lies midway between those at 0 and 280. It needs 280 mm to either, so
    // sliding off one lands it on the other, and a second slide is not tried.
    EXPECT_EQ(Add(r, 1, 10, 140), nullptr) << "slid off one, it meets the other";
    EXPECT_EQ(r.Units().size(), 2u);
    ASSERT_EQ(Messages(r), 1);
    EXPECT_EQ(LastMessage(r), L"Too close to another unit.");
}

TEST(TapOffFit, AQueryStepsUpToThreeThousandMillimetresWithNothingAround)
{
    CTapOffRun r;
    r.run->m_nState = 0;
    CDev& unit = AddSide(*r.run, CDev::typeTapOff, L"JSB25TAP");
    // The box is set by hand because this unit is added to the run directly, without the placing
    // that would create it.
    unit.CreateBox(CDev::kBodySlot).Set(C3DPoint(0, 0, 1000), 100, 100, 100);
    EXPECT_EQ(FitTapOffUnit(&unit, tapoff::kFitQueryBack), 0);
    // A query answers through the shared state and not through its result. The sign gives the
    // direction, so backwards is negative.
    EXPECT_EQ(CTapOffState::Get().TapOffShiftLimit, -3000);
    EXPECT_EQ(FitTapOffUnit(&unit, tapoff::kFitQueryForward), 0);
    EXPECT_EQ(CTapOffState::Get().TapOffShiftLimit, 3000);
    EXPECT_EQ(FitTapOffUnit(r.joints[1], 0), 1) << "not a unit";
}

TEST(TapOffFit, FramesAndJSFreeUnitsFitOutsideTheJointZonesAndNotInside)
{
    // The 200 mm box reaches 100 mm each way from its centre. Shifted 900 mm from the middle of a
    // 2000 mm part, it ends right at the joint. The frame 635 mm away keeps 535 mm clear, the one
    // at 135 mm just 35 mm.
    struct Case {
        const char* name;
        CTapOffRunSpec spec;
        const wchar_t* ref;
        int kind;
        const wchar_t* type;
        int plug;
        double along;
        bool fits;
    } cases[] = {
        {"a JS free unit in the middle of its part", {L"JSA", L"40", 4, 2000, 2}, L"JSA40TAP", 1, L"", 10, 0, true},
        {"a JS free unit shifted into the zone", {L"JSA", L"40", 4, 2000, 2}, L"JSA40TAP", 1, L"", 10, 900, false},
        {"a frame on an outlet 635 from the joint", {L"JSB", L"25", 2, 5000, 2}, L"JSFRAME", 3,
         L"/Config=FrameW:270", 11, 0, true},
        {"a frame on the outlet 135 from the joint", {L"JSB", L"25", 2, 5000, 2}, L"JSFRAME", 3,
         L"/Config=FrameW:270", 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTapOffRun r(c.spec);
        CTapOffRun::Choose(c.ref, c.kind, 100, 200, 100, c.type);
        CDev* unit = Add(r, 1, c.plug, c.along);
        EXPECT_EQ(unit != nullptr, c.fits);
        if (!c.fits) {
            // A clearance refusal is reported once, unlike the quiet refusal of an outlet that
            // does not suit the unit.
            ASSERT_EQ(Messages(r), 1);
            EXPECT_EQ(LastMessage(r), L"Not in a joint's zone.");
        }
    }
}

TEST(TapOffFit, AnOrdinaryUnitInAJointZoneIsRefusedUnlessItsDistanceIsAllowed)
{
    CTapOffRun r({L"JSB", L"25", 2, 5000, 2});
    CTapOffRun::Choose(L"JSB25TAP", 1, 100, 200, 100);
    // This is the outlet 135 mm from the joint that also refuses a frame, but an ordinary unit
    // gets a different message.
    EXPECT_EQ(Add(r, 1, 10), nullptr);
    ASSERT_EQ(Messages(r), 1);
    EXPECT_EQ(LastMessage(r), L"Too close to a joint.");
}

TEST(TapOffFit, AJTB0630UnitKeeps420MillimetresFromTheJointOutsideItsZone)
{
    struct Case {
        const char* name;
        const wchar_t* ref;
        bool fits;
    } cases[] = {
        {"JTB0630", L"JTB0630SE", false},
        {"another JT unit", L"JTB125BO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTapOffRun r({L"JTA", L"25", 1, 2000, 2});
        r.run->SetProp(L"JT_ED_STEP", L"1");
        // The outlet nearest the joint: outside its zone (200 each way),
        // inside 420 mm.
        const double gap = r.joints[1]->m_ptPos.m_z - r.Outlet(1, 10).m_z;
        // The bounds make sure the case tests what it means to. Above 260 mm a box reaching 50 mm
        // towards the joint stays out of the 200 mm zone, and below 420 mm the special distance of
        // JTB0630 is the one thing left to refuse it.
        ASSERT_GT(gap, 260);
        ASSERT_LT(gap, 420);
        // Both cases share the outlet and kind 4, so the reference alone decides.
        CTapOffRun::Choose(c.ref, 4);
        EXPECT_EQ(Add(r, 1, 10) != nullptr, c.fits);
        if (!c.fits) {
            ASSERT_EQ(Messages(r), 1);
            EXPECT_EQ(LastMessage(r), L"Too close to a joint.");
        }
    }
}

// --- Removal along the chain ---

TEST(TapOffRemoval, CuttingTheChainBeforeTheCarryingJointRemovesTheUnit)
{
    struct Case {
        const char* name;
        int element; // index of the joint removed, -1 the straight after the last
        bool kept;
    } cases[] = {
        {"the joint between anchor and carrying joint", 1, false},
        {"the carrying joint itself", 2, false},
        {"beyond the carrying joint", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTapOffRun r;
        CTapOffRun::Choose(L"JSB25TAP", 1);
        // The unit sits on piece 2 and is carried by joint 2, so its chain from the anchor runs
        // through joint 1. Cutting at either joint loses the unit.
        ASSERT_NE(Add(r, 2, 12), nullptr);
        // Neighbour 5 of the last joint is the straight that follows it, which is past the
        // carrying joint and so not part of the unit's chain.
        CDev& element = c.element < 0 ? *r.joints.back()->m_pNeighbour[5] : *r.joints[static_cast<std::size_t>(c.element)];
        EXPECT_EQ(RemoveChainTapOffs(element), c.kept ? 0 : 1);
        EXPECT_EQ(r.Units().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), c.kept ? 1 : 0);
    }
}

TEST(TapOffRemoval, DeletingTheAnchorTakesItsUnitsAndTheirLines)
{
    CTapOffRun r;
    CTapOffRun::Choose(L"JSB25TAP", 1);
    ASSERT_NE(Add(r, 1, 12), nullptr);
    ASSERT_NE(Add(r, 2, 13), nullptr);
    // Both units hang on the start element although different joints carry them, so detaching it
    // finds both.
    EXPECT_EQ(DetachTapOffUnits(r.start), 2);
    EXPECT_TRUE(r.Units().empty());
    EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 0);
}

TEST(TapOffRemoval, ValidationRemovesMisfitsWithOneWarningButNotQuietly)
{
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "reported");
        CTapOffRun r;
        CTapOffRun::Choose(L"JSB25TAP", 1, 100, 200, 100);
        CDev* a = Add(r, 1, 12);
        CDev* b = Add(r, 1, 13);
        CDev* c = Add(r, 2, 14);
        ASSERT_TRUE(a && b && c);
        // Two units grow into each other and the third loses its joint.
        for (CDev* unit : {a, b}) {
            // The outlets of 12 and 13 are 500 mm apart, so boxes grown from 200 to 600 mm overlap
            // by 100 mm. Setting the sizes moves nothing yet: the conflict comes up at the
            // validation.
            CTapOffDims dims = tapoff::GetDims(*unit);
            dims.size[1] = 600;
            tapoff::SetDims(*unit, dims);
        }
        // A joint that is not placed cannot carry a unit, which makes the one on outlet 14 a
        // misfit.
        r.joints[2]->m_nPlaced = 0;
        int placed = 0;
        if (quiet) {
            // The object silences the warning for as long as it lives, so the validation has to
            // run inside this block.
            CTapOffQuietRemovals hold;
            placed = ValidateTapOffUnits(*r.run);
        } else {
            placed = ValidateTapOffUnits(*r.run);
        }
        // Of the overlapping pair one unit goes and the other stays, as the conflict is gone with
        // the first. Together with the unit that lost its joint that makes two removed, told in a
        // single message.
        EXPECT_EQ(placed, 1);
        EXPECT_EQ(r.Units().size(), 1u);
        EXPECT_EQ(r.GridQuantity(L"JSB25TAP"), 1);
        if (quiet) {
            EXPECT_EQ(Messages(r), 0);
        } else {
            ASSERT_EQ(Messages(r), 1);
            EXPECT_EQ(LastMessage(r), L"2 tap-off units were removed.");
        }
    }
}

TEST(TapOffRemoval, ARebuildOfTheDocumentRemovesMisfitsWithoutAWarning)
{
    // A rebuild follows reading a file or an undo as well as edits.
    CTapOffRun r;
    CTapOffRun::Choose(L"JSB25TAP", 1);
    ASSERT_NE(Add(r, 2, 14), nullptr);
    r.joints[2]->m_nPlaced = 0;
    // The rebuild validates the units by itself, so the misfit is gone without a call to the
    // validation here.
    r.doc.RebuildRuns();
    EXPECT_TRUE(r.Units().empty());
    EXPECT_EQ(Messages(r), 0);
    // The next edit does not report it either.
    EXPECT_EQ(ValidateTapOffUnits(*r.run), 0);
    EXPECT_EQ(Messages(r), 0);
}

} // namespace

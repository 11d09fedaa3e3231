// The JHF boxes and pages and the engine's element pass on hand-made
// elements: feed-unit part boxes, branch-fitting junction boxes, the page
// list, final references with option letters and earth code, the side part
// of covered feed units and the leg lists without made-to-measure rows.

#include "ThreeRangesFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "ranges/CRunJHF.h"
#include "ranges/CSplitEngineJHF.h"

namespace {

using namespace qlm::test;

using JHFGeometry = ThreeRangesFixture;

// Bit 28 of the element code, clear of the fields the tests below set at bits 20, 24 and 26.
constexpr std::uint32_t kCoverBit = 0x10000000u;

// The part boxes 7 to 15 an element has (non-zero extents).
std::vector<int> BoxesOf(const CRun& run, const CDev& element)
{
    std::vector<int> found;
    for (int n = 7; n <= 15; ++n) {
        CComponentBox box;
        // Zeroed before the call, so that a box the run leaves untouched counts as absent whatever
        // a new box holds.
        box.m_nExtent = {0, 0, 0};
        run.GetComponentBox(element, n, box);
        if (box.m_nExtent != std::array<int, 3>{0, 0, 0})
            found.push_back(n);
    }
    return found;
}

TEST_F(JHFGeometry, FeedUnitsOfSubtypeFourHaveTerminalsUpToRatingEighteen)
{
    struct Case {
        const wchar_t* calibre;
        const wchar_t* neutral;
        std::vector<int> boxes;
    };
    // Without a neutral, box 13 drops out and the others stay; at rating 25 the same subtype has
    // no part boxes at all.
    const Case cases[] = {{L"16", L"1", {7, 10, 11, 12, 13}}, {L"16", L"0", {7, 10, 11, 12}}, {L"25", L"1", {}}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJHF>(L"JHF", c.calibre, c.neutral);
        CDev& start = *run.GetOrigin();
        CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 4);
        EXPECT_EQ(BoxesOf(run, unit), c.boxes) << qlm::Narrow(c.calibre) << " neutral " << qlm::Narrow(c.neutral);
    }
}

TEST_F(JHFGeometry, AFeedUnitOfVariantOneWithItsCover)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    // Bits from 20 up hold the variant, here 1. They are or-ed in so that what Link put in the
    // code stays.
    unit.m_nCode |= (1u << 20) | kCoverBit;
    EXPECT_EQ(BoxesOf(run, unit), (std::vector<int>{7, 8, 10, 11, 12, 13, 15}));

    CComponentBox box;
    EXPECT_EQ(run.GetComponentBox(unit, 7, box), 0);
    // o = 598 without an entrance, f = 72 + 94, k = 422, g = 90.
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{598, 166, 422}));
    // The box starts at the element's origin and reaches along x, so its centre lies at half its
    // length: 598 / 2 = 299.
    EXPECT_EQ(box.m_ptOffset, C3DPoint(299, 0, -90));
    // The same box object is filled again by each call, so the expectations on one part have to
    // stand before the next call.
    EXPECT_EQ(run.GetComponentBox(unit, 10, box), 1);
    // m = 124: v = 186; the terminal of a phase sits at o/2 - v.
    EXPECT_EQ(box.m_ptOffset, C3DPoint(299 - 186, 0, -311 - 85));
    EXPECT_EQ(box.m_nStyle, 9868950u);
    EXPECT_EQ(run.GetComponentBox(unit, 8, box), 3);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{598, 166, 600}));

    // Turned over (bits 26-27 hold 1), the boxes hang the other way.
    unit.m_nCode |= 1u << 26;
    // Only the sign of z changes: the offset of 90 goes from below to above, while x stays at half
    // the length.
    run.GetComponentBox(unit, 7, box);
    EXPECT_EQ(box.m_ptOffset, C3DPoint(299, 0, 90));
}

TEST_F(JHFGeometry, AnEntranceThatIsNoNumberCountsZero)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    unit.m_nCode |= 1u << 20;
    // The property is present but not numeric. Its presence still selects the longer housing, and
    // only the distance taken from it falls back to 0.
    unit.SetProp(L"ENTRAX", L"wide");
    CComponentBox box;
    // The x offset is 806 / 2 - 0 = 403, so nothing is taken off for the entrance; the z offset is
    // -396, as for the unit without one.
    EXPECT_EQ(run.GetComponentBox(unit, 10, box), 1);
    // With an entrance o = 806, and m is the entrance: 0 here.
    EXPECT_EQ(box.m_ptOffset, C3DPoint(403, 0, -311 - 85));
}

TEST_F(JHFGeometry, BranchFittingsPlaceTheirJunctionBoxByTheirDirection)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    // Entered through one of its through ports.
    CDev& along = Link(run, start, start.m_nEntryPort, 3, 1000);
    // No calculation runs here to choose a reference, so one is set by hand before the size is
    // asked for.
    along.m_strRef = L"JH016PB1166";
    Link(run, along, 1, CDev::typeStart, 1000);
    Link(run, along, 4, CDev::typeStart, 1000);
    // The neighbours at ports 1 and 4 are linked first, since the size depends on which ports are
    // in use.
    const CElementSize size = run.GetElementSize(along);
    EXPECT_EQ(size.m_nExtra[0], -418);
    EXPECT_EQ(size.m_nExtra[1], 160) << "the housing width";

    // Entered from the side: the through ports are 0 and 4.
    auto& other = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& origin = *other.GetOrigin();
    CDev& across = Link(other, origin, origin.m_nEntryPort, 3, 1000);
    across.m_strRef = L"JH016PB1166";
    Link(other, across, 0, CDev::typeStart, 1000);
    Link(other, across, 4, CDev::typeStart, 1000);
    const CElementSize side = other.GetElementSize(across);
    // The same two measures as above, 418 and 160, change places and signs: -418 and 160 become
    // -160 and 418.
    EXPECT_EQ(side.m_nExtra[0], -160);
    EXPECT_EQ(side.m_nExtra[1], 418);
}

TEST_F(JHFGeometry, ThePagesOfTheSelectedElement)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    // The selection is shared by the process and not held by the run, so it is set again before
    // each question about pages.
    CDevSelection::Set(&unit, CDevSelection::partBody);
    // Page 7 is added to the four pages passed in, and its place counts: after 2 and before 5.
    EXPECT_EQ(PageSlots(run, run.GetElementPages(unit, Pages(run, {0, 2, 5, 4}))), (std::vector<int>{0, 2, 7, 5, 4}))
        << "the variant page before the feed page";
    // With a port selected instead of the body, the list comes back just as it was passed in.
    CDevSelection::Set(&unit, 1);
    EXPECT_EQ(PageSlots(run, run.GetElementPages(unit, Pages(run, {0, 2, 5, 4}))), (std::vector<int>{0, 2, 5, 4}))
        << "a port selected";
}

TEST_F(JHFGeometry, FinalReferencesPackTheOptionLettersAndTakeTheEarthCode)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    run.SetProp(L"Ground", L"PE");
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 1000);
    // The trailing blanks matter: they are the room the option letters are written into, A at
    // position 9 and W at 10, so the text keeps its length.
    elbow.m_strRef = L"JHF16LE11             ";
    elbow.SetProp(L"ELBOW_ANGL", L"45");
    CDev& unit = Link(run, elbow, 4, CDev::typeStart, 1000, 0, 2);
    // This reference has no trailing blanks, which is the other case: the letter and the earth
    // code make it longer.
    unit.m_strRef = L"JHF16AB1";
    CSplitEngineJHF engine(run);
    engine.ProcessElement(elbow, 2);
    engine.ProcessElement(unit, 3);
    EXPECT_EQ(elbow.m_strRef, L"JHF16LE11AW           ");
    EXPECT_EQ(unit.m_strRef, L"JHF16AB1APE") << "no blank: the earth code is appended";
    // The engine also enters the finished reference in the bill, so the row is sought with its
    // option letters.
    EXPECT_EQ(Count(Bom(run), L"JHF16LE11AW"), 1);
}

TEST_F(JHFGeometry, CoveredFeedUnitsAddTheirSidePart)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    unit.m_nCode |= (1u << 24) | kCoverBit;
    CSplitEngineJHF engine(run);
    engine.ProcessElement(unit, 2);
    int parts = 0;
    // The side part is an element of its own in the run, of the quantity type. It is matched by
    // its beginning, so that anything after the part number does not matter.
    for (const auto& element : run.GetElements())
        if (element->m_nType == CDev::typeQuantity && qlm::StartsWith(element->m_strRef, L"JH003RT1"))
            ++parts;
    // Exactly one: a single pass over the unit must not add the part twice.
    EXPECT_EQ(parts, 1);
}

TEST_F(JHFGeometry, MadeToMeasureRowsAreNoPiecesOfAStretch)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1", false);
    CSplitEngineJHF engine(run);
    std::vector<std::wstring> rows;
    // The rows are patterns, whose question marks stand for the places still to be filled, so they
    // are compared as they are, less their trailing blanks.
    for (const CSplitLegRow& row : engine.GetLegList(0))
        rows.push_back(qlm::TrimRight(row.m_strRef));
    // The order is part of the expectation: the row ending in 5 comes before the one ending in 3.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"JHF??EA?5", L"JHF??EA?3"}));
}

} // namespace

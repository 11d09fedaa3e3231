// JR geometry and conductor bars on the sample catalogue: the bar spacings
// and flexible-bar sections of connection units, the accessory kinds of
// joints, the longest branch, body sizes from the device-housing rows and
// the "F" housing, and the part boxes of connection units and fire barriers.

#include "JRRunFixture.h"

#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "runs/CDevHousingRow.h"

#include <array>
#include <memory>
#include <utility>

namespace {

using namespace qlm::test;

class JRGeometry : public JRRunFixture {};

// --- Bar spacings ---

TEST_F(JRGeometry, BarSpacingsKeepTheirMinimumAndFollowTheConductors)
{
    const struct {
        const char* name;
        const wchar_t* neutral;
        int height;
        int subtype;
        int form;
        const wchar_t* entrax;
        std::array<int, 4> expected;
    } cases[] = {
        // Row 1 of height 110 is 80 x 10: the minimum is 80 + 25.
        {"form 2, four conductors", L"4", 110, 2, 2, L"100/100/100", {105, 105, 105, 0}},
        // 1200 + 80 exceeds 1100: the minimum is (1100 - 80) / 4.
        {"form 2, five wide conductors", L"5", 110, 2, 2, L"300/300/300/300", {300, 300, 300, 300}},
        {"form 2, five narrow conductors", L"5", 110, 2, 2, L"200/300/300/300", {255, 300, 300, 300}},
        // Three conductors: (1100 - 80) / 2, and only two spacings.
        {"three conductors", L"3", 110, 2, 2, L"300/300/300/300", {510, 510, 0, 0}},
        {"form 1 without centre distances", L"4", 190, 2, 1, nullptr, {115, 115, 115, 0}},
        // Form 1 with distances: twice the thickness + 50 (row 1 of 190: 120 x 10).
        {"form 1 with centre distances", L"4", 190, 2, 1, L"10/10/10", {70, 70, 70, 0}},
        {"cable unit", L"5", 190, 5, 0, L"300/300", {100, 100, 100, 100}},
        // Reading stops at a zero or at the fifth value; letters read 0.
        {"a zero ends the values", L"5", 190, 3, 2, L"300/0/400", {300, 145, 145, 145}},
        {"letters", L"4", 190, 3, 2, L"abc/400", {145, 145, 145, 0}},
        {"form 0 keeps what was read", L"4", 190, 2, 0, L"300/200", {300, 200, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJR& run = NewRun(L"JRA", L"16", c.neutral);
        SetHousingHeight(run, c.height);
        CDev& feed = Feed(run, c.subtype, c.form);
        if (c.entrax)
            feed.SetProp(L"ENTRAX", c.entrax);
        EXPECT_EQ(run.GetBarSpacing(feed, L'A'), c.expected);
    }
    CRunJR& run = NewRun();
    CDev& straight = Hang(Feed(run, 1), CDev::typeStraight);
    EXPECT_EQ(run.GetBarSpacing(straight, L'A'), (std::array<int, 4>{}));
}

TEST_F(JRGeometry, BarLayoutRowsAndTheChosenWidth)
{
    CRunJR& run = NewRun(L"JRA", L"16"); // housing 100 x 190
    int length = 2;
    int width = 0;
    int thickness = 0;
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, nullptr), 2);
    EXPECT_EQ((std::array<int, 3>{length, width, thickness}), (std::array<int, 3>{150, 100, 10}));
    length = 5;
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, nullptr), -1);

    CDev& feed = Feed(run, 2, 2);
    feed.SetProp(L"BARS", L"150/120/10");
    length = width = thickness = 0;
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &feed), 1);
    EXPECT_EQ((std::array<int, 3>{length, width, thickness}), (std::array<int, 3>{150, 120, 10}));

    // A width the housing does not offer: the default row; only the
    // calculation clears the choice.
    feed.SetProp(L"BARS", L"150/90/10");
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &feed), 1);
    EXPECT_EQ((std::array<int, 3>{length, width, thickness}), (std::array<int, 3>{150, 120, 10}));
    EXPECT_EQ(Prop(feed, L"BARS"), L"150/90/10");
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &feed, true), 1);
    EXPECT_EQ(Prop(feed, L"BARS"), L"<none>");

    // A cable unit takes row 0 with a 70 mm length.
    CDev& cable = Feed(run, 5);
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &cable), 0);
    EXPECT_EQ((std::array<int, 3>{length, width, thickness}), (std::array<int, 3>{70, 160, 6}));

    // A height the table does not list keeps the outputs.
    SetHousingHeight(run, 200);
    length = 7;
    width = 8;
    thickness = 9;
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &feed), -1);
    EXPECT_EQ((std::array<int, 3>{length, width, thickness}), (std::array<int, 3>{7, 8, 9}));
    CDev& plain = Feed(run, 0);
    EXPECT_EQ(run.GetBarLayout(length, width, thickness, &plain), -1);
}

// --- Joints and branches ---

TEST_F(JRGeometry, JointKindsByTheirNeighbours)
{
    CRunJR& run = NewRun();
    CDev& end = Feed(run, 1);
    CDev& first = Hang(end, CDev::typeJoint);
    CDev& straight = Hang(first, CDev::typeStraight, 0, 3000);
    CDev& second = Hang(straight, CDev::typeJoint);
    CDev& special = Hang(second, CDev::typeSpecial, 15, 500);
    CDev& kit = Hang(special, CDev::typeKit, 0, 200);
    CDev& third = Hang(kit, CDev::typeJoint);
    CDev& straight2 = Hang(third, CDev::typeStraight, 0, 3000);
    CDev& fourth = Hang(straight2, CDev::typeJoint);

    EXPECT_EQ(CRunJR::GetJointKind(nullptr), 0);
    EXPECT_EQ(CRunJR::GetJointKind(&straight), 0);
    EXPECT_EQ(CRunJR::GetJointKind(&first), 0); // beside an end piece
    EXPECT_EQ(CRunJR::GetJointKind(&second), 1);
    second.m_nJRFlags = kJRAlternateHousing;
    third.m_nJRFlags = kJRAlternateHousing;
    fourth.m_nJRFlags = kJRAlternateHousing;
    EXPECT_EQ(CRunJR::GetJointKind(&second), 2); // the special ahead
    EXPECT_EQ(CRunJR::GetJointKind(&third), 2);  // the special behind a plain kit
    EXPECT_EQ(CRunJR::GetJointKind(&fourth), 6); // nothing within two steps
    straight.m_nJRFlags = kJRAlternateHousing;
    first.m_nPlaced = 0;
    EXPECT_EQ(CRunJR::GetJointKind(&first), 0);
    first.m_nPlaced = 1;
    first.m_pNeighbour[static_cast<std::size_t>(OppositePort(first.m_nEntryPort))] = nullptr;
    first.m_nJRFlags = kJRAlternateHousing;
    EXPECT_EQ(CRunJR::GetJointKind(&first), 6);
}

TEST_F(JRGeometry, TheLongestBranchEndsAtExpansionSpecialsAndCycles)
{
    CRunJR& run = NewRun();
    CDev& start = Feed(run, 2, 2);
    CDev* tail = &start;
    for (int i = 0; i < 30; ++i)
        tail = &Hang(*tail, CDev::typeStraight, 0, 3000);
    EXPECT_EQ(CRunJR::GetLongestBranch(start, -1), 1);
    EXPECT_EQ(CRunJR::GetLongestBranch(start, 4), 90000);

    CRunJR& cut = NewRun();
    CDev& feed = Feed(cut, 2, 2);
    CDev& a = Hang(feed, CDev::typeStraight, 0, 50000);
    CDev& special = Hang(a, CDev::typeSpecial, 13, 500);
    CDev& b = Hang(special, CDev::typeStraight, 0, 50000);
    EXPECT_EQ(CRunJR::GetLongestBranch(feed, -1), 0);
    EXPECT_EQ(CRunJR::GetLongestBranch(feed, 4), 50000);

    // A damaged run whose links close a circle still ends.
    b.m_pNeighbour[4] = &feed;
    feed.m_pNeighbour[0] = &b;
    special.m_nCode = 0;
    EXPECT_EQ(CRunJR::GetLongestBranch(feed, 4), 100500);
    EXPECT_GE(CRunJR::GetLongestBranch(feed, -1), 0);
}

// --- Sizes and boxes ---

TEST_F(JRGeometry, BodySizesFromDeviceHousings)
{
    CRunJR& run = NewRun(L"JRA", L"16"); // housing 100 x 190
    CDev& feed = Feed(run, 2, 2);
    const CElementSize unit = run.GetElementSize(feed);
    EXPECT_EQ((std::array<int, 3>{unit.m_nLength, unit.m_nWidth, unit.m_nHeight}), (std::array<int, 3>{300, 260, 360}));
    EXPECT_EQ(unit.m_nExtra, (std::array<int, 3>{400, 180, 280}));
    CDev& joint = Hang(feed, CDev::typeJoint);
    CDev& special = Hang(joint, CDev::typeSpecial, 15, 500);
    // The fire-wall special: its margins around the housing.
    const CElementSize wall = run.GetElementSize(special);
    EXPECT_EQ((std::array<int, 3>{wall.m_nLength, wall.m_nWidth, wall.m_nHeight}), (std::array<int, 3>{500, 180, 270}));
}

// The body row is remembered by element kind: a change of anything the
// element's key is made of finds the row of the new key. Each run gets a row
// of its own for the key before the change (length 1111) and after it
// (2222), put last so that they win over the sample's rows.
TEST_F(JRGeometry, BodySizesFollowEveryChangeOfTheirKey)
{
    const struct {
        const char* name;
        int type;
        int subtype;
        void (*change)(CRunJR& run, CDev& element);
    } cases[] = {
        {"run Calibre", CDev::typeStraight, 0, [](CRunJR& run, CDev&) { run.SetProp(L"Calibre", L"20"); }},
        {"neutral", CDev::typeStraight, 0, [](CRunJR& run, CDev&) { run.SetProp(L"Neutral", L"5"); }},
        {"element Calibre", CDev::typeElbow, 0, [](CRunJR&, CDev& element) { element.m_strCalibre = L"25"; }},
        {"catalogue code", CDev::typeJoint, 0, [](CRunJR& run, CDev&) { run.SetCatalog(L"JRC"); }},
        {"subtype", CDev::typeSpecial, 13, [](CRunJR&, CDev& element) { element.m_nCode = 15; }},
        {"type", CDev::typeStraight, 0, [](CRunJR&, CDev& element) { element.m_nType = CDev::typeElbow; }},
    };
    auto key = [](const CRunJR& run, const CDev& element) {
        std::wstring text = Padded(L"");
        element.ApplyCalibre(text);
        run.BuildElementReference(element, text);
        return text.substr(0, 12) + std::wstring(10, L' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys before and after the change, on a run of their own.
        CRunJR& probe = NewRun();
        CDev& probed = Hang(AddStart(probe), c.type, c.subtype, 1000);
        const std::wstring before = key(probe, probed);
        c.change(probe, probed);
        const std::wstring after = key(probe, probed);
        ASSERT_NE(before, after);

        CRunJR& run = NewRun();
        CRangeTables tables = *run.GetRangeTables();
        for (const auto& [pattern, length] : {std::pair{before, 1111}, std::pair{after, 2222}}) {
            CDevHousingRow row;
            row.m_strPartRef = pattern;
            row.m_nLength6 = length;
            tables.m_arrDevHousings.push_back(row);
        }
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(tables)));
        CDev& element = Hang(AddStart(run), c.type, c.subtype, 1000);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << qlm::Narrow(before);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << "asked again";
        c.change(run, element);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 2222) << qlm::Narrow(after);
    }
}

// A flagged joint of a calculated run takes the "F" housing of the run's
// rating (40 larger away from a fire wall), and the fire wall shows the part
// of that housing less 40 that lies above and below the plain housing.
TEST_F(JRGeometry, TheAlternateHousingOfEachRating)
{
    const struct {
        const wchar_t* calibre;
        std::array<int, 2> free;   // a flagged joint between straights
        std::array<int, 2> beside; // a flagged joint beside the fire wall
        int plainHeight;           // of the plain housing
        int above;                 // of box 11: the taller section's part above
    } cases[] = {
        {L"16", {180, 310}, {140, 270}, 190, 20},
        {L"20", {200, 310}, {160, 270}, 190, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.calibre));
        CRunJR& run = NewRun(L"JRA", c.calibre);
        CDev& feed = Feed(run, 2, 2);
        CDev& joint = Hang(feed, CDev::typeJoint);
        CDev& special = Hang(joint, CDev::typeSpecial, 15, 500);
        CDev& joint2 = Hang(special, CDev::typeJoint);
        CDev& straight = Hang(joint2, CDev::typeStraight, 0, 3000);
        CDev& joint3 = Hang(straight, CDev::typeJoint);
        Hang(joint3, CDev::typeStraight, 0, 3000);
        joint3.m_nJRFlags = kJRAlternateHousing;
        joint2.m_nJRFlags = kJRAlternateHousing;
        const CElementSize drawn = run.GetElementSize(joint3);
        run.m_nState = 2;
        const CElementSize free = run.GetElementSize(joint3);
        const CElementSize beside = run.GetElementSize(joint2);
        EXPECT_EQ((std::array<int, 2>{free.m_nWidth, free.m_nHeight}), c.free);
        EXPECT_EQ((std::array<int, 2>{beside.m_nWidth, beside.m_nHeight}), c.beside);
        EXPECT_NE(drawn.m_nWidth, free.m_nWidth) << "an uncalculated run keeps the plain size";

        CComponentBox box;
        ASSERT_EQ(run.GetComponentBox(special, 11, box), 0);
        EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{150, c.beside[0] - 40, c.above}));
        EXPECT_DOUBLE_EQ(box.m_ptOffset.m_z, (c.plainHeight + c.above) / 2.0);
        ASSERT_EQ(run.GetComponentBox(special, 12, box), 0);
        EXPECT_DOUBLE_EQ(box.m_ptOffset.m_z, -(c.plainHeight + c.above) / 2.0);
        // As wide as the plain housing: nothing beside it.
        for (int n : {13, 14}) {
            box.m_nExtent = {1, 1, 1};
            run.GetComponentBox(special, n, box);
            EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{})) << n;
        }
    }
}

TEST_F(JRGeometry, ConnectionUnitBoxes)
{
    CRunJR& run = NewRun(L"JRA", L"16", L"4");
    CDev& feed = Feed(run, 6, 2);
    feed.SetProp(L"ENTRAX", L"200/200/200");
    auto box = [&](int n) {
        CComponentBox part;
        const int kind = run.GetComponentBox(feed, n, part);
        return std::make_pair(part.m_nExtent, kind);
    };
    EXPECT_EQ(box(7).first, (std::array<int, 3>{400, 180, 280}));
    // Covers only with a cover code and six numbers.
    EXPECT_EQ(box(8).first, (std::array<int, 3>{}));
    feed.SetProp(L"CAPOT", L"25/200/100/100/300/300/0");
    // x = 600 + 100 + the bar thickness 10 (no bar width for form 2 of the
    // centre unit), y = 100 + 120 + 40: a and b at least 180, c and d at
    // least 405.
    EXPECT_EQ(box(8), std::make_pair(std::array<int, 3>{200, 730, 280}, 3));
    EXPECT_EQ(box(9), std::make_pair(std::array<int, 3>{0, 810, 360}, 3));
    feed.SetProp(L"CAPOT", L"25/200/100/100/300/300");
    EXPECT_EQ(box(8).first, (std::array<int, 3>{}));
    // One flexible bar per conductor: 10 to 13 for four.
    EXPECT_EQ(box(10), std::make_pair(std::array<int, 3>{150, 10, 120}, 1));
    EXPECT_EQ(box(11).second, 1);
    EXPECT_EQ(box(14).first, (std::array<int, 3>{}));
    EXPECT_EQ(box(15).first, (std::array<int, 3>{}));

    // A straight has no part boxes.
    CDev& straight = Hang(feed, CDev::typeStraight, 0, 3000);
    CComponentBox none;
    none.m_nExtent = {1, 2, 3};
    run.GetComponentBox(straight, 10, none);
    EXPECT_EQ(none.m_nExtent, (std::array<int, 3>{}));
}

} // namespace

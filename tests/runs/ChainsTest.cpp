// Straight chains and references of elements: chain lengths, the variant of
// a straight section, the reference change with its groups, the kit offset,
// the row that stands for a selection and the change of type in place.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// The document comes before the run that is built on it, so the run is destroyed first.
struct ChainFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    // Reads the quantity from the text of the grid cell. A missing row counts as 0, so the tests
    // need not tell a removed row from a row of none.
    int GridQuantity(const std::wstring& reference) const
    {
        const int row = run.GetBill().FindRow(reference);
        return row < 0 ? 0 : std::stoi(*run.GetBill().GetCellText(row, CBillOfMaterials::kindQuantity));
    }
};

TEST_F(ChainFixture, ChainLengths)
{
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, 1, CDev::typeElbow, L"ELBOW");
    CDev& straight = AddChild(elbow, 0, CDev::typeStraight);
    straight.m_nLength = 3000;
    // Port -1 gives the length of the straight itself, while a port with nothing attached gives 0.
    EXPECT_EQ(straight.GetChainLength(-1, 0), 3000);
    EXPECT_EQ(straight.GetChainLength(0, 0), 0); // a free port
    CDev& kit = AddChild(straight, 0, CDev::typeKit, L"KIT");
    kit.m_nLength = 500;
    CDev& after = AddChild(kit, 0, CDev::typeStraight);
    after.m_nLength = 2000;
    CDev& last = AddChild(after, 0, CDev::typeStraight);
    last.m_nLength = 700;
    // Counted from port 0 outwards: the kit's 500 and the 2000 of the straight behind it. The
    // element's own 3000 and the 700 of the next straight are left out.
    EXPECT_EQ(straight.GetChainLength(0, 0), 2500);
}

TEST_F(ChainFixture, KitOffsetsAreClampedToTheKitLength)
{
    // A null expected text means that the kit must have no KITCF property afterwards. The result
    // is 1 when there was an offset to handle, even if it did not change.
    struct Case {
        const char* name;
        const wchar_t* offset;
        int kitLength;
        const wchar_t* expected;
        int result;
    };
    // The limit of 299 agrees with half the free length less the margin: (1000 - 301) / 2 = 349 in
    // whole numbers, minus 50. With -30 no room is left and the offset becomes 0. A number past 32
    // bits must end at the limit and not wrap round.
    const Case cases[] = {
        {"too far forward", L"400", 1000, L"299", 1},
        {"too far back", L"-500", 1000, L"-299", 1},
        {"within the room", L"12", 1000, L"12", 1},
        {"a length counted from the size", L"400", -30, L"0", 1},
        {"letters", L"abc", 1000, L"0", 1},
        {"past 32 bits", L"99999999999", 1000, L"299", 1},
        {"no offset", L"", 1000, nullptr, 0},
    };
    for (const Case& c : cases) {
        // New tables for each case, so that the kit length written into the first row does not
        // carry over to the next one.
        auto tables = MakeTestRangeTables();
        tables->m_arrDevHousings[0].m_nLength6 = c.kitLength;
        run.SetRangeTables(tables);
        CDev& kit = AddSide(run, CDev::typeKit, L"JTK25");
        kit.m_nSize = 301;
        kit.SetProp(L"KITCF", c.offset);
        int length = 0, margin = 0, extra = 0, offset = 0;
        EXPECT_EQ(kit.ClampKitOffset(length, margin, extra, offset), c.result) << c.name;
        // The pointer leads into the kit's own properties, so it is used up before the kit is
        // deleted below.
        const std::wstring* stored = kit.GetProp(L"KITCF");
        if (c.expected) {
            ASSERT_NE(stored, nullptr) << c.name;
            EXPECT_EQ(*stored, c.expected) << c.name;
        } else {
            EXPECT_EQ(stored, nullptr) << c.name;
        }
        // Margin and extra are filled in for every case, including the one that returns 0.
        EXPECT_EQ(margin, 50) << c.name;
        EXPECT_EQ(extra, 7) << c.name;
        run.DeleteElement(&kit);
    }
    // Not a kit, or a kit without a row: nothing.
    CDev& straight = AddSide(run, CDev::typeStraight, L"JTK25");
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(straight.ClampKitOffset(a, b, c, d), 0);
    // The opposite case: a kit whose reference has no row. Its offset of 400 stays untouched
    // instead of being cut to a limit.
    CDev& stranger = AddSide(run, CDev::typeKit, L"OTHER");
    stranger.SetProp(L"KITCF", L"400");
    EXPECT_EQ(stranger.ClampKitOffset(a, b, c, d), 0);
    EXPECT_EQ(*stranger.GetProp(L"KITCF"), L"400");
}

TEST_F(ChainFixture, AVariantCoversOneStraightSection)
{
    // start - a - J1 - b - s - c - J2 - d, all along port 1.
    CDev& start = AddStart(run);
    CDev* chain[7];
    const int types[7] = {1, 9, 1, 1, 1, 9, 1};
    CDev* parent = &start;
    // Type 9 is the joint, type 1 the straight. Equal lengths of 1000 make the booked total show
    // how many elements changed variant.
    for (int i = 0; i < 7; ++i) {
        chain[i] = &AddChild(*parent, 1, types[i], types[i] == 9 ? L"JOINT" : L"STRAIGHT-A");
        chain[i]->m_nLength = 1000;
        parent = chain[i];
    }
    chain[3]->SetVariant(2);
    // Setting s, index 3, also changes b, c and J2. The section includes the joint at its far end
    // but not J1 at its near end, and a and d keep variant 0.
    const int expected[7] = {0, 0, 2, 2, 2, 2, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(chain[i]->GetVariant(), expected[i]) << i;
    EXPECT_EQ(chain[3]->m_nBaseCode, chain[3]->m_nCode);
    // The lengths moved into the line of variant 2.
    const int line = run.FindLinearLength(L"", 2);
    ASSERT_GE(line, 0);
    // Four elements of 1000 each, J2 among them.
    EXPECT_EQ(run.GetLinearLines()[static_cast<std::size_t>(line)]->m_nLength, 4000);
}

TEST_F(ChainFixture, ADeepChainTakesItsVariantWithoutRecursion)
{
    // A run without a document, kept apart from the fixture's run.
    CTestRangeRun loose(nullptr);
    CDev* tail = &AddStart(loose);
    // Counting the start piece, the line reaches kMaxTreeDepth elements.
    for (int i = 1; i < CDev::kMaxTreeDepth; ++i)
        tail = &AddChild(*tail, 1, CDev::typeStraight, L"STRAIGHT-A");
    tail->SetVariant(1);
    // The variant is set at the tail and checked on the first straight, so it has travelled the
    // whole line.
    EXPECT_EQ(loose.GetOrigin()->m_pNeighbour[1]->GetVariant(), 1);
}

TEST_F(ChainFixture, SetRefMovesTheGridCount)
{
    CDev& start = AddStart(run, L"OLD");
    // An empty reference is refused with 0. Setting the reference that the element already has
    // succeeds and must not count it twice.
    EXPECT_EQ(start.SetRef(L""), 0);
    EXPECT_EQ(start.SetRef(L"OLD"), 1);
    EXPECT_EQ(GridQuantity(L"OLD"), 1);
    EXPECT_EQ(start.SetRef(L"NEW"), 1);
    EXPECT_EQ(start.m_strRef, L"NEW");
    EXPECT_EQ(GridQuantity(L"OLD"), 0);
    EXPECT_EQ(GridQuantity(L"NEW"), 1);
    // Not counted in the grid: the grid stays.
    start.m_bInBom = 0;
    start.SetRef(L"THIRD");
    EXPECT_EQ(GridQuantity(L"NEW"), 1);
    EXPECT_EQ(GridQuantity(L"THIRD"), 0);
}

TEST_F(ChainFixture, JoinedReferencesKeepTheirGroupAndSpareLinkedPartners)
{
    // Two references joined by a hyphen; this form brings in the group handling tested here and in
    // the next test.
    const std::wstring joined = L"JTL25A0B1000-JTL25A0";
    CDev& start = AddStart(run);
    CDev& first = AddChild(start, 1, CDev::typeElbow, joined + L" \nGroup=3!");
    // Two partner rows of group 3: one carried by an element linked into the
    // tree, one by a loose element.
    CDev& linked = AddChild(first, 1, CDev::typeElbow, L"LINKED \nGroup=3a");
    // AddSide puts the element into the run without linking it to the tree, which is what decides
    // its fate below.
    CDev& loose = AddSide(run, CDev::typeElbow, L"LOOSE \nGroup=3b");
    static_cast<void>(loose);
    ASSERT_EQ(GridQuantity(L"LINKED \nGroup=3a"), 1);
    ASSERT_EQ(GridQuantity(L"LOOSE \nGroup=3b"), 1);
    // Asks for group 9, but the element keeps group 3. The rows 3a and 3b of that group leave the
    // grid with the old reference.
    EXPECT_EQ(first.SetRef(L"JTE25 NEW \nGroup=9!"), 1);
    EXPECT_EQ(first.m_strRef, L"JTE25 NEW \nGroup=3!"); // quantity 1: the group stays
    EXPECT_EQ(GridQuantity(L"JTE25 NEW \nGroup=3!"), 1);
    EXPECT_EQ(GridQuantity(L"LINKED \nGroup=3a"), 0);
    EXPECT_EQ(GridQuantity(L"LOOSE \nGroup=3b"), 0);
    // The linked partner stays in the run; the loose one is gone.
    EXPECT_GE(run.IndexOfElement(&linked), 0);
    // Counted by reference text, because the element behind `loose` may no longer exist at this
    // point.
    int looseCount = 0;
    for (const auto& dev : run.GetElements())
        looseCount += dev->m_strRef == L"LOOSE \nGroup=3b";
    EXPECT_EQ(looseCount, 0);
}

TEST_F(ChainFixture, AJoinedReferenceOfANewRowTakesTheNextGroup)
{
    CDev& start = AddStart(run);
    CDev& first = AddChild(start, 1, CDev::typeElbow, L"JTL25A0B1000-JTL25A0 \nGroup=2!");
    // The same reference as the first elbow, which brings their common row to quantity 2. One of
    // them cannot take the group along, so a new number is needed.
    CDev& second = AddChild(first, 1, CDev::typeElbow, L"JTL25A0B1000-JTL25A0 \nGroup=2!");
    AddChild(second, 1, CDev::typeElbow, L"OTHER \nGroup=5!");
    EXPECT_EQ(first.SetRef(L"JTE25 NEW"), 1);
    // The groups in use are 2 and 5, which gives 5 + 1 = 6, although the new reference was passed
    // without a group.
    EXPECT_EQ(first.m_strRef, L"JTE25 NEW \nGroup=6!"); // quantity 2: the highest group plus one
}

TEST_F(ChainFixture, TheRowOfASelection)
{
    CDev& start = AddStart(run, L"JTF25");
    CDev& elbow = AddChild(start, 1, CDev::typeElbow, L"ELBOW"); // generic
    CDev& straight = AddChild(elbow, 0, CDev::typeStraight, L"JTL25 2000");
    // The same question is asked again after m_nState is set to 2, and only then has an answer.
    EXPECT_EQ(elbow.FindNonGenericNeighbour(), nullptr); // not calculated
    run.m_nState = 2;
    EXPECT_EQ(elbow.FindNonGenericNeighbour(), &straight);
    // An element with a reference of its own stands for itself.
    EXPECT_EQ(straight.FindNonGenericNeighbour(), &straight);
    // A generic straight looks upstream past generic elbows.
    CDev& generic = AddChild(straight, 0, CDev::typeStraight, L"STRAIGHT-A");
    EXPECT_EQ(generic.FindNonGenericNeighbour(), &straight);
    CDev& lone = AddChild(start, 0, CDev::typeStraight, L"STRAIGHT-A");
    // Hung directly on the start piece, whose reference JTF25 is not generic, so the search ends
    // there.
    EXPECT_EQ(lone.FindNonGenericNeighbour(), &start);
}

TEST_F(ChainFixture, AJointTurnsBackIntoAStraight)
{
    CDev& start = AddStart(run);
    start.CreateBox(CDev::kBodySlot);
    start.CreateBox(1);
    CDev& joint = AddChild(start, 1, CDev::typeJoint, L"JOINT");
    // Size and closed ports are set to values that a straight must not keep, so the checks below
    // show that ChangeType resets them.
    joint.m_nSize = 32;
    joint.m_bPortOpen.fill(0);
    joint.CreateBox(CDev::kBodySlot);
    // The style of this box must pass to the body box of the straight. Port 5 is also the one port
    // that stays closed.
    joint.CreateBox(5).m_nStyle = 0x77;
    EXPECT_EQ(joint.ChangeType(1), 1);
    EXPECT_EQ(joint.m_nType, CDev::typeStraight);
    EXPECT_EQ(joint.m_nSize, 0);
    EXPECT_EQ(joint.m_strRef, L"STRAIGHT-A");
    EXPECT_EQ(joint.m_nPlaced, 1);
    for (int port = 0; port < CDev::kPorts; ++port)
        EXPECT_EQ(joint.m_bPortOpen[static_cast<std::size_t>(port)], port == 5 ? 0 : 1) << port;
    EXPECT_EQ(joint.GetBox(CDev::kBodySlot)->m_nStyle, 0x77u);
    // The element is changed in place: the same object is still in the run, so references to it
    // remain valid.
    EXPECT_GE(run.IndexOfElement(&joint), 0);
}

TEST_F(ChainFixture, AStraightBecomesAJointThatKeepsItsLength)
{
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 1, CDev::typeStraight, L"STRAIGHT-A");
    straight.m_nLength = 2000;
    // Gives the joint's box at port 1 its width of 100; its length of 32 is the joint's new size.
    straight.m_nSection = {100, 200, 0};
    straight.CreateBox(CDev::kBodySlot);
    // The way back from the test above: this style moves to the box of port 1, and port 1 is then
    // the one open port.
    straight.CreateBox(5).m_nStyle = 0x55;
    EXPECT_EQ(straight.ChangeType(9), 1);
    EXPECT_EQ(straight.m_nType, CDev::typeJoint);
    EXPECT_EQ(straight.m_strRef, L"JOINT");
    // Length and size are separate here: the joint keeps the 2000 of the straight and gains a size
    // of 32.
    EXPECT_EQ(straight.m_nLength, 2000);
    EXPECT_EQ(straight.m_nSize, 32);
    EXPECT_EQ(straight.GetBox(CDev::kBodySlot)->m_nStyle, 0x109u);
    for (int port = 0; port < CDev::kPorts; ++port)
        EXPECT_EQ(straight.m_bPortOpen[static_cast<std::size_t>(port)], port == 1 ? 1 : 0) << port;
    // The straight had no box at port 1, so ChangeType must have created it; the assertion guards
    // the reads that follow.
    ASSERT_NE(straight.GetBox(1), nullptr);
    EXPECT_EQ(straight.GetBox(1)->m_nStyle, 0x55u);
    EXPECT_EQ(straight.GetBox(1)->m_nLength, 32); // along z
    EXPECT_EQ(straight.GetBox(1)->m_nWidth, 100);
}

} // namespace

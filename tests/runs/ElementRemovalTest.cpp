// Removal of elements from a run's tree and the split of a link into a
// joint, on runs of the test range laid out along +x from the origin.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qlm::test;

// The two references are bound to members of the editing document, so ed has to stay declared
// before them.
struct RemovalFixture : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc ed;
    CRun& run = *ed.run;
    CDev& start = *ed.start;

    bool InRun(const CDev* dev) const { return run.IndexOfElement(dev) >= 0; }
    // The sum over the run's linear lines. Edits that only pass length between elements must leave
    // it unchanged; a removal that takes elements away lowers it by their share.
    int LinearTotal() const
    {
        int total = 0;
        for (const auto& line : run.GetLinearLines())
            total += line->m_nLength;
        return total;
    }
    int Nodes(const CBox* box) const { return ed.doc.GetScene().GetDisplayList().CountNodes(box); }
    int SceneSize() const { return ed.doc.GetScene().GetDisplayList().Size(); }
};

// The kit's 200 goes to the element behind it, 800 + 200 = 1000, in both lengths, so the end of
// the run stays in place. That element then hangs directly on the kit's parent.
TEST_F(RemovalFixture, KitRemovedAloneGivesItsLengthsToTheStraightAhead)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& kit = ed.Hang(first, 4, CDev::typeKit, 200);
    CDev& after = ed.Hang(kit, 4, CDev::typeStraight, 800);
    const int total = LinearTotal();
    EXPECT_EQ(kit.Remove(CDev::kBodySlot), 1);
    EXPECT_EQ(first.m_pNeighbour[4], &after);
    EXPECT_EQ(after.GetParent(), &first);
    EXPECT_EQ(after.m_nLength, 1000);
    EXPECT_EQ(after.m_nDrawnLength, 1000);
    EXPECT_EQ(run.GetElements().size(), 3u);
    EXPECT_EQ(LinearTotal(), total);
    // The link between the two straights was sized again across the gap.
    ASSERT_NE(first.GetBox(4), nullptr);
    // A link has a box at each end, the parent's at port 4 and the child's at the facing port 0.
    // Both must be listed once after the gap is closed.
    EXPECT_EQ(Nodes(first.GetBox(4)), 1);
    EXPECT_EQ(Nodes(after.GetBox(0)), 1);
}

// The parent's type after a removal follows from the children it has left, and the freed port
// loses both its neighbour and its link box.
TEST_F(RemovalFixture, AParentLosesAChild)
{
    struct Case {
        int parentType;
        std::vector<int> childPorts;
        int removed;
        int type; // the parent's type afterwards
    };
    // The parent hangs at port 4, so port 4 leads straight on. Type 3 with children at 4 and 2
    // becomes a joint when 2 goes, as the rest runs straight; with children at 2 and 3 it becomes
    // an elbow, as the rest turns off. An elbow or a kit left without children becomes a straight.
    const Case cases[] = {
        {CDev::typeElbow, {2}, 2, CDev::typeStraight},
        {3, {4, 2}, 2, CDev::typeJoint},
        {3, {2, 3}, 2, CDev::typeElbow},
        {4, {2, 3, 5}, 3, 3},
        {CDev::typeKit, {4}, 4, CDev::typeStraight},
    };
    for (const Case& c : cases) {
        // A removal changes the parent's type and ports for good, so each case works in a document
        // of its own.
        CEditingDoc doc;
        CDev& parent = doc.Hang(*doc.start, 4, c.parentType, 1000);
        CDev* removed = nullptr;
        for (int port : c.childPorts) {
            CDev& child = doc.Hang(parent, port, CDev::typeStraight, 500);
            if (port == c.removed)
                removed = &child;
        }
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->Remove(CDev::kBodySlot), 1);
        EXPECT_EQ(parent.m_nType, c.type) << c.parentType << "/" << c.removed;
        EXPECT_EQ(parent.m_pNeighbour[static_cast<std::size_t>(c.removed)], nullptr);
        EXPECT_EQ(parent.GetBox(c.removed), nullptr);
        // A straight without children is open on every port but 0, where its own parent is
        // attached. A joint is closed on all six. For the other types only the freed port is
        // checked.
        if (c.type == CDev::typeStraight)
            EXPECT_EQ(parent.m_bPortOpen, (std::array<int, 6>{0, 1, 1, 1, 1, 1}));
        else if (c.type == CDev::typeJoint)
            EXPECT_EQ(parent.m_bPortOpen, (std::array<int, 6>{}));
        else
            EXPECT_EQ(parent.m_bPortOpen[static_cast<std::size_t>(c.removed)], 1);
        // The start and the parent remain, with one child fewer: 2 + n - 1.
        EXPECT_EQ(doc.run->GetElements().size(), c.childPorts.size() + 1);
    }
}

// A run must not keep pointing to a removed element, so its parent becomes current, and the
// document's focus and allowed directions are taken from that parent. Port 4 opens again, and 600
// of the 1600 leaves the lines.
TEST_F(RemovalFixture, RemovingTheCurrentElementHandsTheRunToItsParent)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& last = ed.Hang(first, 4, CDev::typeStraight, 600);
    run.SetCurrentElement(&last);
    ed.doc.SetFocus(last.m_ptPos);
    EXPECT_EQ(last.Remove(CDev::kBodySlot), 1);
    EXPECT_EQ(run.GetCurrentElement(), &first);
    EXPECT_EQ(ed.doc.GetFocus(), first.m_ptPos);
    EXPECT_EQ(ed.doc.GetAllowedDirections(), static_cast<std::uint32_t>(first.GetPortMask()));
    EXPECT_EQ(first.m_bPortOpen[4], 1);
    EXPECT_EQ(LinearTotal(), 1000);
}

// Here a result of 1 does not mean the element is gone: it stays in the run and linked to its
// parent, and only its type goes back to a straight.
TEST_F(RemovalFixture, StartElementWithAParentBecomesAStraightAgain)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& end = ed.Hang(first, 4, CDev::typeStart, 0);
    EXPECT_EQ(end.Remove(CDev::kBodySlot), 1);
    EXPECT_TRUE(InRun(&end));
    EXPECT_EQ(end.m_nType, CDev::typeStraight);
    EXPECT_EQ(first.m_pNeighbour[4], &end);
}

TEST_F(RemovalFixture, RefusalsChangeNothing)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    // A joint read from a file without the straight ahead of it.
    CDev& joint = ed.Hang(first, 4, CDev::typeJoint, 100);
    // Both counts are taken once the run is built, so a difference afterwards can only come from
    // the three refused calls.
    const auto sizeBefore = run.GetElements().size();
    const int scene = SceneSize();
    EXPECT_EQ(start.Remove(CDev::kBodySlot), 0);
    EXPECT_EQ(start.Remove(4), 0);
    EXPECT_EQ(joint.Remove(CDev::kBodySlot), 0);
    EXPECT_EQ(run.GetElements().size(), sizeBefore);
    EXPECT_EQ(SceneSize(), scene);
    EXPECT_EQ(first.m_pNeighbour[4], &joint);
    EXPECT_EQ(joint.m_nLength, 100);
}

TEST_F(RemovalFixture, ASubtreeGoesWithItsBoxesAndLengths)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& tee = ed.Hang(first, 4, 3, 1000);
    ed.Line(tee, 2, 3, 500);
    ed.Line(tee, 4, 2, 700);
    // The removed element is handed over through this pointer, which keeps it alive and lets its
    // address be compared. The tests that pass no such pointer do not touch an element again once
    // it has left the run.
    std::unique_ptr<CDev> taken;
    EXPECT_EQ(tee.Remove(CDev::kBodySlot, &taken), 1);
    ASSERT_EQ(taken.get(), &tee);
    // The tee goes with both branches, three elements at port 2 and two at port 4, so that 6 of
    // the 8 elements leave.
    EXPECT_EQ(run.GetElements().size(), 2u);
    EXPECT_EQ(LinearTotal(), 1000);
    EXPECT_EQ(first.m_pNeighbour[4], nullptr);
    // The start's body, its link box and the straight's body and link box.
    EXPECT_EQ(SceneSize(), 4);
}

TEST_F(RemovalFixture, TheDeepestLineAFileMayHoldGoesWithoutExhaustingTheStack)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    // With the start and the first straight this makes kMaxTreeDepth elements in one line, and
    // removing the first straight takes all but the start.
    ed.Line(first, 4, CDev::kMaxTreeDepth - 2, 1000);
    EXPECT_EQ(first.Remove(CDev::kBodySlot), 1);
    EXPECT_EQ(run.GetElements().size(), 1u);
    EXPECT_EQ(LinearTotal(), 0);
}

// --- Splitting a link ---

TEST_F(RemovalFixture, SplitMakesASystemJointAtTheDistance)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    straight.m_nCode = straight.m_nBaseCode = 0x3100; // joint mark 3, variant 1
    const int total = LinearTotal();
    // The new joint goes between the start and the straight and takes the 600 nearest the start;
    // the straight keeps 2000 - 600 = 1400. The line total therefore stays the same.
    CDev* joint = start.SplitAt(4, 600);
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(InRun(joint));
    EXPECT_EQ(joint->m_nType, CDev::typeJoint);
    EXPECT_TRUE(joint->IsPlaced());
    EXPECT_EQ(joint->m_strRef, L"JOINT");
    EXPECT_EQ(joint->m_nLength, 600);
    EXPECT_EQ(joint->m_nDrawnLength, 600);
    // The joint takes over the straight's code without the joint mark: 0x3100 becomes 0x100.
    EXPECT_EQ(joint->m_nCode, 0x100u);
    EXPECT_EQ(joint->m_nBaseCode, 0x100u);
    EXPECT_EQ(straight.m_nLength, 1400);
    EXPECT_EQ(straight.m_nDrawnLength, 1400);
    EXPECT_EQ(start.m_pNeighbour[4], joint);
    EXPECT_EQ(straight.GetParent(), joint);
    EXPECT_EQ(joint->GetParent(), &start);
    EXPECT_EQ(joint->m_pNeighbour[4], &straight);
    EXPECT_EQ(joint->m_bPortOpen, (std::array<int, 6>{}));
    EXPECT_EQ(joint->m_ptPos, C3DPoint(600, 0, 0));
    EXPECT_EQ(joint->GetBox(CDev::kBodySlot)->m_nStyle, app.GetElementColor(12));
    EXPECT_EQ(Nodes(joint->GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(Nodes(joint->GetBox(0)), 1);
    EXPECT_EQ(Nodes(joint->GetBox(4)), 1);
    EXPECT_EQ(LinearTotal(), total);
}

TEST_F(RemovalFixture, SplitFindsTheJointsThatAreThere)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& second = ed.Hang(first, 4, CDev::typeStraight, 1000);
    CDev& joint = ed.Hang(second, 4, CDev::typeJoint, 0);
    ed.Hang(joint, 4, CDev::typeStraight, 500);
    const auto size = run.GetElements().size();
    // A distance that ends exactly on a boundary returns the element already there. From the far
    // end of the second straight, 1000 toward the parent reaches the end of the first; 1000 from
    // the first through port 4 reaches the end of the second; 0 is the joint itself.
    EXPECT_EQ(second.SplitAt(0, 1000), &first);
    EXPECT_EQ(first.SplitAt(4, 1000), &second);
    EXPECT_EQ(joint.SplitAt(4, 0), &joint);
    EXPECT_EQ(run.GetElements().size(), size);
    // The distance is measured along the neighbour at that port and must lie between 0 and its
    // length. A port outside 0 to 5, or one without a neighbour, gives null too, and no refusal
    // adds an element.
    EXPECT_EQ(second.SplitAt(4, 1), nullptr);  // beyond the joint's length
    EXPECT_EQ(first.SplitAt(4, 1001), nullptr);
    EXPECT_EQ(first.SplitAt(4, -1), nullptr);
    EXPECT_EQ(first.SplitAt(6, 10), nullptr);
    EXPECT_EQ(first.SplitAt(2, 10), nullptr);
    EXPECT_EQ(run.GetElements().size(), size);
    EXPECT_EQ(first.m_nLength, 1000);
}

TEST_F(RemovalFixture, SplitTowardTheParentCountsFromTheFarEnd)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    first.m_nLength = 2000; // drawn at half its catalogue length
    // Through port 0 the distance runs back from the element's far end, so 1397 of 2000 leaves 603
    // for the joint. The element keeps what the joint does not take, in catalogue length (1397)
    // and in drawn length (1000 - 304 = 696).
    CDev* joint = first.SplitAt(0, 1397);
    ASSERT_NE(joint, nullptr);
    // 603 mm of catalogue length from the start: 301 mm drawn, rounded up.
    EXPECT_EQ(joint->m_nLength, 603);
    EXPECT_EQ(joint->m_nDrawnLength, 304);
    EXPECT_EQ(first.m_nLength, 1397);
    EXPECT_EQ(first.m_nDrawnLength, 696);
    EXPECT_EQ(joint->GetParent(), &start);
}

TEST_F(RemovalFixture, SplitKeepsTheJointMarkOnlyInRangeJHF)
{
    // Both straights carry 0x3105. The final 5 is dropped in either range, and the mark 3 stays
    // only in JHF, giving 0x3100 there and 0x100 in JTA.
    for (const auto& [catalog, code] : {std::pair{L"JTA", 0x100u}, std::pair{L"JHF", 0x3100u}}) {
        CEditingDoc doc;
        doc.run->SetCatalog(catalog);
        CDev& straight = doc.Hang(*doc.start, 4, CDev::typeStraight, 2000);
        straight.m_nCode = straight.m_nBaseCode = 0x3105;
        CDev* joint = doc.start->SplitAt(4, 400);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->m_nCode, code) << catalog;
    }
}

// Undoes a split: the joint's 600 goes back to the straight's 1400, and the straight hangs on the
// start again.
TEST_F(RemovalFixture, RemovingASplitJointGivesTheLengthBack)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    CDev* joint = start.SplitAt(4, 600);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->Remove(CDev::kBodySlot), 1);
    EXPECT_EQ(straight.m_nLength, 2000);
    EXPECT_EQ(straight.GetParent(), &start);
    EXPECT_EQ(LinearTotal(), 2000);
}

} // namespace

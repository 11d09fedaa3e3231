// The element tools on a run of the test range laid out from the origin:
// extending, pieces inserted into a link, turning an elbow's child, making
// the head and an end, and the selection of bodies and links.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/TextNumber.h"
#include "runs/CDev.h"
#include "runs/CDevPick.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// The references are shorthands into the editing document, which must be declared before them. Its
// run already holds the start element, at the origin.
struct ToolsFixture : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;
    CRun& run = *ed.run;
    CDev& start = *ed.start;

    // The selection is static and may point to an element of this run. The destructor body runs
    // before the members are destroyed, so it is cleared while the elements still exist.
    ~ToolsFixture() override { CDevSelection::Clear(); }

    // Turns a point of the model into a pick at the matching view position, with the box under the
    // mouse if there is one.
    CDevPick PickAt(const C3DPoint& point, CBox* box = nullptr) const { return CDevPick{ed.ViewOf(point), box}; }
    // A missing line reads as 0, so a variant without a line and one with no length left look the
    // same to the tests.
    int LinearLength(int variant) const
    {
        const int index = run.FindLinearLength(L"", variant);
        return index < 0 ? 0 : run.GetLinearLines()[static_cast<std::size_t>(index)]->m_nLength;
    }
    // Returns 0 for a reference without a row, so a test need not know whether a row used up is
    // removed or kept at zero.
    int Quantity(const std::wstring& reference) const
    {
        const int row = run.GetBill().FindRow(reference);
        return row < 0 ? 0 : qlm::TextToInt(run.GetBill().GetCellText(row, CBillOfMaterials::kindQuantity).value_or(L"0"));
    }
    // Used to check that a box is drawn exactly once, neither left out nor added twice.
    int Nodes(const CBox* box) const { return doc.GetScene().GetDisplayList().CountNodes(box); }
};

// --- Extending ---

TEST_F(ToolsFixture, ExtendingStraightAheadMakesAJointAndARoundedStraight)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 1000);
    // The code is set after hanging, when the 1000 has already been booked under variant 0.
    // Variant 1 therefore counts just the new piece further down.
    straight.m_nCode = straight.m_nBaseCode = 0x2100; // joint mark 2, variant 1
    ed.MakeHead(straight);
    // The straight ends at 1000, so the mouse asks for 1001. The new length is raised to 1004 and
    // the end lies at 2004, not under the mouse.
    CDevPick pick = PickAt(C3DPoint(2001, 0, 0));
    ASSERT_EQ(straight.ExtendAt(pick), 1);
    EXPECT_EQ(straight.m_nType, CDev::typeJoint);
    EXPECT_EQ(straight.m_nPlaced, 0);
    EXPECT_EQ(straight.m_strRef, L"JOINT");
    CDev* added = straight.m_pNeighbour[4];
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_nType, CDev::typeStraight);
    EXPECT_EQ(added->m_nLength, 1004);
    EXPECT_EQ(added->m_nDrawnLength, 1004);
    EXPECT_EQ(added->m_nCode, 0x2100u);
    EXPECT_EQ(added->m_nBaseCode, 0x2100u);
    EXPECT_EQ(added->m_ptPos, C3DPoint(2004, 0, 0));
    // The focus has to agree in the pick, the new element and the document, since the next
    // extension starts from there.
    EXPECT_EQ(pick.m_ptFocus, added->m_ptPos);
    EXPECT_EQ(run.GetCurrentElement(), added);
    EXPECT_EQ(doc.GetFocus(), added->m_ptPos);
    EXPECT_EQ(LinearLength(1), 1004);
    EXPECT_EQ(Nodes(added->GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(Nodes(added->GetBox(0)), 1);
    EXPECT_EQ(Nodes(straight.GetBox(4)), 1);
}

TEST_F(ToolsFixture, ExtendingSidewaysMakesAnElbowAndThenAJunction)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 1000);
    ed.MakeHead(straight);
    // The straight ends at (1000, 0, 0), so the mouse lies 500 to the side of it. The old straight
    // turns into the elbow and the new one hangs at its port 2.
    CDevPick up = PickAt(C3DPoint(1000, 500, 0));
    ASSERT_EQ(straight.ExtendAt(up), 1);
    EXPECT_EQ(straight.m_nType, CDev::typeElbow);
    EXPECT_EQ(straight.m_strRef, L"ELBOW");
    EXPECT_EQ(Quantity(L"ELBOW"), 1);
    ASSERT_NE(straight.m_pNeighbour[2], nullptr);
    EXPECT_EQ(straight.m_pNeighbour[2]->m_nEntryPort, 2);
    EXPECT_EQ(straight.m_pNeighbour[2]->m_ptPos, C3DPoint(1000, 500, 0));

    // The elbow again, in a third direction.
    ed.MakeHead(straight);
    // Extending has moved the head to the new straight, so the elbow is made head again first.
    // Direction bit 8 stands for port 3, the side facing the first branch.
    doc.SetAllowedDirections(8);
    CDevPick down = PickAt(C3DPoint(1000, -300, 0));
    ASSERT_EQ(straight.ExtendAt(down), 1);
    EXPECT_EQ(straight.m_nType, 3);
    EXPECT_EQ(straight.m_strRef, L"TEE");
    // The element changes its reference, so the elbow must leave the bill as the tee enters it.
    EXPECT_EQ(Quantity(L"ELBOW"), 0);
    EXPECT_EQ(Quantity(L"TEE"), 1);
    ASSERT_NE(straight.m_pNeighbour[3], nullptr);
    EXPECT_EQ(straight.m_pNeighbour[3]->m_nLength, 300);
    // The three straight lengths together: 1000 + 500 + 300. Changing the type of the corner
    // element does not take its own 1000 away.
    EXPECT_EQ(LinearLength(0), 1800);
}

TEST_F(ToolsFixture, ExtendingOutsideTheAllowedDirectionsChangesNothing)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 1000);
    ed.MakeHead(straight);
    doc.SetAllowedDirections(1); // +x only
    // Remembered so that a refusal can be shown to leave no half-made element in the run.
    const auto elements = run.GetElements().size();
    CDevPick pick = PickAt(C3DPoint(1000, 700, 0));
    EXPECT_EQ(straight.ExtendAt(pick), 0);
    // The mouse on the focus itself gives no direction.
    CDevPick onFocus = PickAt(straight.m_ptPos);
    EXPECT_EQ(straight.ExtendAt(onFocus), 0);
    EXPECT_EQ(run.GetElements().size(), elements);
    EXPECT_EQ(straight.m_nType, CDev::typeStraight);
    EXPECT_EQ(straight.m_pNeighbour[2], nullptr);
    EXPECT_EQ(LinearLength(0), 1000);
}

// --- Pieces in a link ---

TEST_F(ToolsFixture, ASpecialElementTakesItsLengthFromTheStraightAfterIt)
{
    // The link is picked on either of its two boxes.
    for (const bool onStart : {true, false}) {
        // Inserting changes the tree, so both picks start from a new document. The link has a box
        // on the parent at port 4 and one on the child at slot 0, and either must give the same
        // result.
        CEditingDoc other;
        CDev& down = other.Hang(*other.start, 4, CDev::typeStraight, 2000);
        down.m_nLength = 4000; // the catalogue length is twice the drawn one
        CDev& element = onStart ? *other.start : down;
        // The piece ends at 600 of the drawn 2000. It takes 600 x 4000 / 2000 = 1200 of the
        // catalogue length, which leaves 1400 drawn and 2800 catalogue for the straight.
        CDevPick pick{other.ViewOf(C3DPoint(600, 0, 0)), element.GetBox(onStart ? 4 : 0)};
        ASSERT_EQ(element.InsertSpecialAt(pick), 1);
        CDev* special = other.start->m_pNeighbour[4];
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->m_nType, CDev::typeSpecial);
        EXPECT_EQ(special->m_strRef, L"SPECIAL");
        EXPECT_EQ(special->m_nDrawnLength, 600);
        EXPECT_EQ(special->m_nLength, 1200);
        EXPECT_EQ(special->m_ptPos, C3DPoint(600, 0, 0));
        EXPECT_EQ(special->GetBox(CDev::kBodySlot)->m_nStyle, app.GetElementColor(6));
        EXPECT_EQ(special->m_pNeighbour[4], &down);
        EXPECT_EQ(down.GetParent(), special);
        EXPECT_EQ(down.m_nDrawnLength, 1400);
        EXPECT_EQ(down.m_nLength, 2800);
        // The far end must stay where it was: the straight gets shorter at its near side, so
        // whatever hangs behind it need not move.
        EXPECT_EQ(down.m_ptPos, C3DPoint(2000, 0, 0));
        EXPECT_GE(other.run->IndexOfElement(special), 0);
    }
}

TEST_F(ToolsFixture, APieceThatDoesNotFitIsRefused)
{
    // The bodies leave the stretch from 52 to 1950 free. A special element 500 long would cover
    // -50 to 450 around 200, and 1550 to 2050 around 1800, so both overlap a body.
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    const auto elements = run.GetElements().size();
    // Half the special element (250) would reach into the start's body.
    CDevPick close = PickAt(C3DPoint(200, 0, 0), start.GetBox(4));
    EXPECT_EQ(start.InsertSpecialAt(close), 0);
    // Nor into the straight's body.
    CDevPick far = PickAt(C3DPoint(1800, 0, 0), start.GetBox(4));
    EXPECT_EQ(start.InsertSpecialAt(far), 0);
    // A body is no link.
    CDevPick body = PickAt(C3DPoint(1000, 0, 0), straight.GetBox(CDev::kBodySlot));
    EXPECT_EQ(straight.InsertKitAt(body), 0);
    EXPECT_EQ(run.GetElements().size(), elements);
    // A refused piece must leave the straight's length and the parent's link untouched.
    EXPECT_EQ(straight.m_nLength, 2000);
    EXPECT_EQ(start.m_pNeighbour[4], &straight);
}

TEST_F(ToolsFixture, AStraightWithoutDrawnLengthGivesThePieceEqualLengths)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    // Without a drawn length there is no ratio to scale by, so the piece takes 600 in both
    // measures and the straight keeps 3000 - 600 = 2400.
    straight.m_nDrawnLength = 0;
    straight.m_nLength = 3000;
    CDevPick pick = PickAt(C3DPoint(600, 0, 0), start.GetBox(4));
    ASSERT_EQ(start.InsertKitAt(pick), 1);
    const CDev* kit = start.m_pNeighbour[4];
    EXPECT_EQ(kit->m_nDrawnLength, 600);
    EXPECT_EQ(kit->m_nLength, 600);
    EXPECT_EQ(straight.m_nLength, 2400);
}

TEST_F(ToolsFixture, UserJointsAndSystemJointsDiffer)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 3000);
    CDevPick pick = PickAt(C3DPoint(1000, 0, 0), start.GetBox(4));
    // A joint put in by the user is compared with one that comes from splitting the straight. Both
    // tools shorten the same straight.
    ASSERT_EQ(start.InsertJointAt(pick), 1);
    const CDev* user = start.m_pNeighbour[4];
    ASSERT_EQ(user->m_nType, CDev::typeJoint);
    const CDev* system = straight.SplitAt(0, 1000);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->m_nType, CDev::typeJoint);
    // What tells the two joints apart: the placed mark, and the kind whose colour the body box is
    // given.
    struct Case {
        const CDev* joint;
        int placed;
        int colourKind;
    };
    for (const Case& c : {Case{user, 0, 9}, Case{system, 1, 12}}) {
        EXPECT_EQ(c.joint->m_nPlaced, c.placed);
        EXPECT_EQ(c.joint->GetBox(CDev::kBodySlot)->m_nStyle, app.GetElementColor(c.colourKind));
    }
    // Each joint took 1000 from the straight: 3000 - 1000 - 1000.
    EXPECT_EQ(straight.m_nLength, 1000);
}

TEST_F(ToolsFixture, AKitOfAGivenLengthMayTouchItsNeighbours)
{
    struct Case {
        int length;
        int result;
    };
    // The kit is 200 long; the start's body ends at 52, the straight's body
    // begins at 1950.
    for (const Case& c : {Case{152, 1}, Case{150, 0}, Case{1850, 1}, Case{1851, 0}}) {
        // A new document for each length, since a kit that fits would change the link for the next
        // case.
        CEditingDoc other;
        CDev& straight = other.Hang(*other.start, 4, CDev::typeStraight, 2000);
        // The kit reaches 100 to either side of the given length. 152 - 100 = 52 and 1850 + 100 =
        // 1950 just touch the bodies and are accepted; 150 and 1851 overlap by 2 and 1 and are
        // refused.
        EXPECT_EQ(other.start->InsertPieceAtPort(4, c.length, 0), c.result) << c.length;
        if (c.result) {
            const CDev* kit = other.start->m_pNeighbour[4];
            EXPECT_EQ(kit->m_nType, CDev::typeKit);
            // A piece inserted this way takes the reference of the element it was inserted at.
            EXPECT_EQ(kit->m_strRef, other.start->m_strRef);
            EXPECT_EQ(kit->m_nLength, c.length);
            EXPECT_EQ(straight.m_nLength, 2000 - c.length);
        } else {
            EXPECT_EQ(other.start->m_pNeighbour[4], &straight);
        }
    }
    // Nothing hangs at port 2 of the start element, so there is no link to put a piece into.
    EXPECT_EQ(start.InsertPieceAtPort(2, 100, 0), 0);
}

// --- Turning ---

TEST_F(ToolsFixture, TurningAnElbowsChildStraightAheadAndBack)
{
    CDev& elbow = ed.Hang(start, 4, CDev::typeElbow, 1000);
    CDev& child = ed.Hang(elbow, 2, CDev::typeStraight, 500);
    // The child is made variant 1 after hanging, so its 500 is moved by hand from variant 0 to
    // variant 1 to keep the linear lengths in step with the code.
    child.m_nCode = child.m_nBaseCode = 0x100;
    run.AddLinearLength(L"", -500, 0);
    run.AddLinearLength(L"", 500, 1);
    ASSERT_EQ(Quantity(L"ELBOW"), 1);
    doc.SetEditMode(3);

    // Port 4 is straight ahead. The child swings from (1000, 500, 0) to (1500, 0, 0), the elbow
    // gives up its bill entry, and the document holds a pending element while it stays in this
    // form.
    ASSERT_EQ(elbow.ToggleBranch(4), 1);
    EXPECT_EQ(elbow.m_nType, CDev::typeElbowStraight);
    EXPECT_EQ(Quantity(L"ELBOW"), 0);
    EXPECT_TRUE(doc.HasPendingElement());
    EXPECT_EQ(elbow.m_pNeighbour[4], &child);
    EXPECT_EQ(elbow.m_pNeighbour[2], nullptr);
    EXPECT_EQ(child.m_nEntryPort, 4);
    EXPECT_EQ(child.GetParent(), &elbow);
    EXPECT_EQ(child.m_ptPos, C3DPoint(1500, 0, 0));
    // The child falls back to variant 0 and its length moves with it: variant 1 drops to 0 and
    // variant 0 holds 1000 + 500.
    EXPECT_EQ(child.GetVariant(), 0);
    EXPECT_EQ(LinearLength(1), 0);
    EXPECT_EQ(LinearLength(0), 1500);
    // The link box moves with the child, from the slot of the old port to that of the new one.
    EXPECT_NE(elbow.GetBox(4), nullptr);
    EXPECT_EQ(elbow.GetBox(2), nullptr);

    // Turning to a side port makes it a proper elbow again: the bill entry returns and nothing is
    // pending. Port 3 points the other way from port 2, so the child ends at -500.
    ASSERT_EQ(elbow.ToggleBranch(3), 1);
    EXPECT_EQ(elbow.m_nType, CDev::typeElbow);
    EXPECT_EQ(Quantity(L"ELBOW"), 1);
    EXPECT_FALSE(doc.HasPendingElement());
    EXPECT_EQ(elbow.m_pNeighbour[3], &child);
    EXPECT_EQ(child.m_nEntryPort, 3);
    EXPECT_EQ(child.m_ptPos, C3DPoint(1000, -500, 0));
}

TEST_F(ToolsFixture, TurnsThatCannotBeMadeAreRefused)
{
    CDev& elbow = ed.Hang(start, 4, CDev::typeElbow, 1000);
    CDev& straight = ed.Hang(elbow, 2, CDev::typeStraight, 500);
    EXPECT_EQ(elbow.ToggleBranch(2), 0); // already holds the child
    EXPECT_EQ(elbow.ToggleBranch(0), 0); // the parent
    EXPECT_EQ(straight.ToggleBranch(4), 0); // not an elbow
    // An elbow read from a file without its child.
    CDev& lone = ed.Hang(straight, 2, CDev::typeElbow, 500);
    // There is no child to turn, so the elbow must keep its type and not become a straight one.
    EXPECT_EQ(lone.ToggleBranch(4), 0);
    EXPECT_EQ(lone.m_nType, CDev::typeElbow);
    EXPECT_EQ(elbow.m_pNeighbour[2], &straight);
}

// --- Head and end ---

TEST_F(ToolsFixture, TheHeadIsTheEndOfThePickedLinkNearerTheMouse)
{
    // The elements end at 1000, 1200 and 2200, so the picked box is the link from 1200 to 2200.
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& kit = ed.Hang(first, 4, CDev::typeKit, 200);
    CDev& second = ed.Hang(kit, 4, CDev::typeStraight, 1000);
    struct Case {
        C3DPoint mouse;
        CDev* head;
    };
    // 2100 is nearer to the end at 2200 and gives the second straight. 1050 is nearer to the kit
    // at 1200, and there the head goes to the straight before the kit.
    for (const Case& c : {Case{C3DPoint(2100, 0, 0), &second}, Case{C3DPoint(1050, 0, 0), &first}}) {
        CDevPick pick = PickAt(c.mouse, kit.GetBox(4));
        ASSERT_EQ(kit.MakeHeadAt(pick), 1);
        EXPECT_EQ(run.GetCurrentElement(), c.head);
        EXPECT_EQ(pick.m_ptFocus, c.head->m_ptPos);
        EXPECT_EQ(doc.GetFocus(), c.head->m_ptPos);
    }
    // A joint has no open port to grow from.
    CDev& joint = ed.Hang(second, 4, CDev::typeJoint, 0);
    CDevPick onJoint = PickAt(joint.m_ptPos, joint.GetBox(CDev::kBodySlot));
    EXPECT_EQ(joint.MakeHeadAt(onJoint), 0);
    // The refusal leaves the head chosen by the last case of the loop.
    EXPECT_EQ(run.GetCurrentElement(), &first);
}

TEST_F(ToolsFixture, AFreeStraightBecomesAnEnd)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& last = ed.Hang(first, 4, CDev::typeStraight, 1000);
    EXPECT_EQ(first.MakeRunStart(), 0); // it holds the next straight
    // The free straight is converted in place: type, subtype, base code, reference and colour all
    // change on the same element, and its new reference is counted in the bill.
    ASSERT_EQ(last.MakeRunStart(), 1);
    EXPECT_EQ(last.m_nType, CDev::typeStart);
    EXPECT_EQ(last.GetSubtype(), 1);
    EXPECT_EQ(last.m_nBaseCode & 0xFF, 1u);
    EXPECT_EQ(last.m_strRef, L"FEED-1");
    // The empty initialiser gives six zeros: an end has no open port left to grow from.
    EXPECT_EQ(last.m_bPortOpen, (std::array<int, 6>{}));
    EXPECT_EQ(last.GetBox(CDev::kBodySlot)->m_nStyle, app.GetElementColor(5));
    EXPECT_EQ(Quantity(L"FEED-1"), 1);
    // It is already an end, so a second call changes nothing and returns 0.
    EXPECT_EQ(last.MakeRunStart(), 0);
}

// --- Selection ---

TEST_F(ToolsFixture, AParentsLinkBoxSelectsTheChild)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& second = ed.Hang(first, 4, CDev::typeStraight, 1000);
    // A link is stored under the child, as its part 0, even when the parent's box was picked. Both
    // boxes of the link light up, and the child's body does not.
    ASSERT_EQ(CDev::SelectBox(&first, 1, first.GetBox(4)), 1);
    EXPECT_EQ(CDevSelection::Element(), &second);
    EXPECT_EQ(CDevSelection::Part(), 0);
    EXPECT_EQ(first.GetBox(4)->m_bHighlight, 1);
    EXPECT_EQ(second.GetBox(0)->m_bHighlight, 1);
    EXPECT_EQ(second.GetBox(CDev::kBodySlot)->m_bHighlight, 0);

    // Clearing must darken both boxes, including the one that belongs to the parent. The return
    // value tells whether there was anything to clear.
    ASSERT_EQ(CDev::SelectBox(&second, 0, nullptr), 1);
    EXPECT_EQ(CDevSelection::Element(), nullptr);
    EXPECT_EQ(first.GetBox(4)->m_bHighlight, 0);
    EXPECT_EQ(second.GetBox(0)->m_bHighlight, 0);
    EXPECT_EQ(CDev::SelectBox(&second, 0, nullptr), 0); // nothing left to clear

    ASSERT_EQ(CDev::SelectBox(&second, 1, second.GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(CDevSelection::Element(), &second);
    EXPECT_EQ(CDevSelection::Part(), CDevSelection::partBody);
    EXPECT_EQ(second.GetBox(CDev::kBodySlot)->m_bHighlight, 1);
    // A box that is not the element's selects nothing.
    EXPECT_EQ(CDev::SelectBox(&first, 1, nullptr), 0);
}

TEST_F(ToolsFixture, HighlightingASubtreeBeforeADeletion)
{
    CDev& first = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& second = ed.Hang(first, 4, CDev::typeStraight, 1000);
    // The body of the first straight is selected, so its highlight is already on before the
    // subtree is lit.
    ASSERT_EQ(CDev::SelectBox(&first, 1, first.GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(CDev::HighlightSelectedSubtree(1), 1);
    for (const CDev* dev : {&first, &second})
        for (int slot : {0, static_cast<int>(CDev::kBodySlot)})
            EXPECT_EQ(dev->GetBox(slot)->m_bHighlight, 1);
    // Switching the subtree off darkens the links and the second body, but must not lose the
    // highlight that belongs to the selection itself.
    EXPECT_EQ(CDev::HighlightSelectedSubtree(0), 1);
    EXPECT_EQ(second.GetBox(CDev::kBodySlot)->m_bHighlight, 0);
    EXPECT_EQ(first.GetBox(0)->m_bHighlight, 0);
    // The selection's own highlight comes back.
    EXPECT_EQ(first.GetBox(CDev::kBodySlot)->m_bHighlight, 1);
    EXPECT_EQ(start.HighlightSubtree(CDev::kBodySlot, 1), 0);
}

} // namespace

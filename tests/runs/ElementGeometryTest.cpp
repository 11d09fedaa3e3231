// Element geometry: bodies sized from the range and the section, the part
// boxes a range describes, the parent's growth, moves of a subtree and
// changes of an element's length.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>

namespace {

using namespace qlm::test;

// The test range with sizes and part boxes a test sets.
class CShapedRun : public CTestRangeRun {
public:
    using CTestRangeRun::CTestRangeRun;

    // What the range answers for one part slot. The tag is the return value of GetComponentBox,
    // and a style of 0 leaves the style of the box passed in alone.
    struct Part {
        std::array<int, 3> extent;
        C3DPoint offset;
        int tag = 0;
        std::uint32_t style = 0;
    };
    CElementSize m_size;
    std::map<int, Part> m_parts;

    // The element is ignored here and in GetComponentBox, so when two element types get different
    // boxes from the same data, the difference comes from the element's own layout.
    CElementSize GetElementSize(const CDev& /*element*/) const override { return m_size; }
    int GetComponentBox(const CDev& /*element*/, int n, CComponentBox& box) const override
    {
        // A slot without an entry answers with no extent and tag 0; on that answer the layout
        // drops a box it had made there.
        const auto it = m_parts.find(n);
        if (it == m_parts.end()) {
            box.m_nExtent = {0, 0, 0};
            return 0;
        }
        box.m_nExtent = it->second.extent;
        box.m_ptOffset = it->second.offset;
        if (it->second.style != 0)
            box.m_nStyle = it->second.style;
        return it->second.tag;
    }
};

// The run is built on the document's address, so the document is declared before it and destroyed
// after it.
struct GeometryFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CShapedRun run{&doc};

    // Gives the element a body of 10 on every side at its present position. Set m_ptPos first if
    // the body is to start there; a body still at 10, 10, 10 after a call was not resized.
    static CBox& Body(CDev& dev)
    {
        CBox& box = dev.CreateBox(CDev::kBodySlot);
        box.Set(dev.m_ptPos, 10, 10, 10);
        return box;
    }
    // How often the display list holds the box: 1 for a box listed normally, 2 for a part box with
    // tag 3.
    int Nodes(const CBox* box) const { return doc.GetScene().GetDisplayList().CountNodes(box); }
};

// Takes the extents in axis order: the width lies on x, the height on y and the length on z.
void ExpectExtents(const CBox& box, int x, int y, int z)
{
    EXPECT_EQ(box.GetWidth(), x);
    EXPECT_EQ(box.GetHeight(), y);
    EXPECT_EQ(box.GetLength(), z);
}

// The section holds 0 on the axis of travel, here x. That axis gets the smaller of the other two
// sizes with their signs dropped: {0, 120, -80} gives 80 x 120 x 80.
TEST_F(GeometryFixture, StraightBodyIsAsLongAsItsSectionIsNarrow)
{
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight);
    straight.m_ptPos = C3DPoint(500, 10, 20);
    straight.m_nSection = {0, 120, -80};
    Body(straight);
    straight.UpdateBoxes(0);
    const CBox& body = *straight.GetBox(CDev::kBodySlot);
    ExpectExtents(body, 80, 120, 80);
    EXPECT_EQ(body.m_Centre, straight.m_ptPos);
    EXPECT_EQ(Nodes(&body), 1);
}

// With entry port 5 the length of 100 lies on z. Orientation 16 puts the width of 154 on x and the
// height of 204 on y, and orientation 32 swaps the two.
TEST_F(GeometryFixture, StartBodyTurnsWithItsOrientation)
{
    run.m_size.m_nLength = 100;
    run.m_size.m_nWidth = 154;
    run.m_size.m_nHeight = 204;
    CDev& start = AddStart(run);
    start.m_nEntryPort = 5;
    start.m_ptPos = C3DPoint(1, 2, 3);
    Body(start);
    start.m_nOrientation = 16;
    start.UpdateBoxes(0);
    ExpectExtents(*start.GetBox(CDev::kBodySlot), 154, 204, 100);
    start.m_nOrientation = 32;
    start.UpdateBoxes(0);
    ExpectExtents(*start.GetBox(CDev::kBodySlot), 204, 154, 100);
    EXPECT_EQ(start.GetBox(CDev::kBodySlot)->m_Centre, start.m_ptPos);
    // An orientation outside the four leaves the body as it was.
    start.m_nOrientation = 48;
    start.UpdateBoxes(0);
    ExpectExtents(*start.GetBox(CDev::kBodySlot), 204, 154, 100);
}

TEST_F(GeometryFixture, PartBoxesFollowWhatTheRangeDescribes)
{
    run.m_parts[8] = {{40, 50, 60}, C3DPoint(0, 0, 0), 3};
    run.m_parts[9] = {{10, 20, 30}, C3DPoint(100, 0, 0), 1};
    run.m_parts[13] = {{10, 20, 30}, C3DPoint(0, 0, 0), 1}; // above a straight's limit
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight);
    straight.m_nOrientation = 128;
    straight.m_nSection = {0, 100, 100};
    Body(straight);
    straight.UpdateBoxes(0);
    ASSERT_NE(straight.GetBox(8), nullptr);
    EXPECT_EQ(Nodes(straight.GetBox(8)), 2);
    EXPECT_EQ(straight.GetBox(8)->GetPartTag(), 3);
    ASSERT_NE(straight.GetBox(9), nullptr);
    EXPECT_EQ(straight.GetBox(9)->m_Centre, C3DPoint(100, 0, 0));
    ExpectExtents(*straight.GetBox(9), 10, 20, 30);
    EXPECT_EQ(straight.GetBox(13), nullptr);
    // A rebuild keeps the tag-3 box listed twice, not four times.
    straight.UpdateBoxes(0);
    EXPECT_EQ(Nodes(straight.GetBox(8)), 2);

    // The list must shrink by exactly one node: the box of slot 9 was listed once, and the rebuild
    // lists the remaining boxes as often as before.
    const int before = doc.GetScene().GetDisplayList().Size();
    run.m_parts.erase(9);
    straight.UpdateBoxes(0);
    EXPECT_EQ(straight.GetBox(9), nullptr);
    EXPECT_EQ(doc.GetScene().GetDisplayList().Size(), before - 1);
}

TEST_F(GeometryFixture, PartBoxLimitsDependOnTheType)
{
    for (int slot = 7; slot <= 24; ++slot)
        run.m_parts[slot] = {{10, 10, 10}, C3DPoint(), 1};
    struct Case {
        int type;
        // The highest part slot this type keeps, although the range describes parts up to 24 for
        // each of them.
        int last;
    };
    for (const Case c : {Case{CDev::typeStart, 24}, Case{CDev::typeKit, 17}, Case{CDev::typeSpecial, 14},
                         Case{CDev::typeJoint, 12}}) {
        CDev& dev = AddSide(run, c.type, L"X");
        dev.m_nEntryPort = 4;
        dev.m_nOrientation = 16;
        Body(dev);
        dev.UpdateBoxes(0);
        EXPECT_NE(dev.GetBox(c.last), nullptr) << c.type;
        // The range describes nothing above slot 24, so a start has no further slot that it could
        // refuse.
        if (c.last < 24) {
            EXPECT_EQ(dev.GetBox(c.last + 1), nullptr) << c.type;
        }
    }
}

// Bit n of m_nPartSlots stands for part slot n, so a start with slots 7 to 24 filled has
// 0x01FFFF80 and a joint with 7 to 12 has 0x1F80. Creating, deleting, rebuilding and cloning must
// all keep the mask in step with the boxes.
TEST_F(GeometryFixture, PartSlotMaskMarksExactlyTheFilledPartSlots)
{
    for (int slot = 7; slot <= 24; ++slot)
        run.m_parts[slot] = {{10, 10, 10}, C3DPoint(), 1};
    CDev& dev = AddSide(run, CDev::typeStart, L"X");
    dev.m_nEntryPort = 4;
    Body(dev);
    const auto bits = [](std::initializer_list<int> slots) {
        std::uint32_t mask = 0;
        for (int slot : slots)
            mask |= 1u << slot;
        return mask;
    };
    // Builds the mask from the boxes themselves, so that the stored mask is compared with what the
    // element really holds. Slots below 7 are not part slots, which is why making box 6 must leave
    // the mask unchanged.
    const auto filled = [](const CDev& element) {
        std::uint32_t mask = 0;
        for (int slot = 7; slot <= 24; ++slot)
            if (element.GetBox(slot))
                mask |= 1u << slot;
        return mask;
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::uint32_t expected;
    };
    // The steps work on one element and build on each other, so their order matters: each expected
    // mask is the state after that step and those before it. Slot 20 survives the deletion of slot
    // 8, for example, and goes only at the last rebuild, since it lies beyond a joint's limit of
    // 12.
    const Step steps[] = {
        {"a start takes every part", [&] { dev.UpdateBoxes(0); },
         bits({7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})},
        {"a joint keeps up to slot 12", [&] { dev.m_nType = CDev::typeJoint; dev.UpdateBoxes(0); },
         bits({7, 8, 9, 10, 11, 12})},
        {"the range drops slot 9", [&] { run.m_parts.erase(9); dev.UpdateBoxes(0); }, bits({7, 8, 10, 11, 12})},
        {"a box made beyond the limit", [&] { dev.CreateBox(20); }, bits({7, 8, 10, 11, 12, 20})},
        {"a box deleted", [&] { dev.DeleteBox(8); }, bits({7, 10, 11, 12, 20})},
        {"a box made again", [&] { dev.CreateBox(20); dev.CreateBox(6); }, bits({7, 10, 11, 12, 20})},
        {"a rebuild fills the gap and drops what lies beyond", [&] { dev.UpdateBoxes(0); },
         bits({7, 8, 10, 11, 12})},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(filled(dev), step.expected) << step.what;
        EXPECT_EQ(dev.m_nPartSlots, step.expected) << step.what;
    }
    // The copy has boxes of its own, so its mask is checked against those and then against the set
    // the source ended with.
    const auto copy = dev.Clone(&run);
    EXPECT_EQ(copy->m_nPartSlots, filled(*copy));
    EXPECT_EQ(copy->m_nPartSlots, bits({7, 8, 10, 11, 12}));
}

// The sign of the first extent is a colour request and not a direction: -40 gives a box 40 wide in
// the application's colour 0 in place of the range's style 0x777. The same part with +40 keeps
// 0x777.
TEST_F(GeometryFixture, NegativeLengthAsksForTheStraightColour)
{
    run.m_parts[7] = {{-40, 10, 10}, C3DPoint(), 1, 0x777};
    run.m_parts[8] = {{40, 10, 10}, C3DPoint(), 1, 0x777};
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight);
    straight.m_nOrientation = 128;
    Body(straight);
    straight.UpdateBoxes(0);
    EXPECT_EQ(straight.GetBox(7)->m_nStyle, app.GetElementColor(0));
    EXPECT_EQ(straight.GetBox(7)->GetWidth(), 40);
    EXPECT_EQ(straight.GetBox(8)->m_nStyle, 0x777u);
}

// The straight in PartBoxesFollowWhatTheRangeDescribes, hung at port 4 with the same orientation
// 128, keeps its part's offset of +100. Here, with no parent, the offset of 50 becomes -50 while
// the extents stay on their axes.
TEST_F(GeometryFixture, StartWithoutParentLaysPartsOutBackwards)
{
    run.m_parts[7] = {{10, 20, 30}, C3DPoint(50, 0, 0), 1};
    CDev& start = AddStart(run);
    start.m_nEntryPort = 4;
    start.m_nOrientation = 128;
    Body(start);
    start.UpdateBoxes(0);
    // Port 0 and orientation 32: r1 goes toward -x, the width lies on z.
    EXPECT_EQ(start.GetBox(7)->m_Centre, C3DPoint(-50, 0, 0));
    ExpectExtents(*start.GetBox(7), 10, 20, 30);
}

TEST_F(GeometryFixture, TaggedBodyMovesByTheRangeOffset)
{
    run.m_size = {32, 100, 100, {}, C3DPoint(10, 20, 30)};
    struct Case {
        int port;
        int orientation;
        C3DPoint offset;
    };
    // The offset is turned with the element. For port 0 and orientation 16 the first value runs
    // toward -x, the second goes to z and the third to y, so (10, 20, 30) becomes (-10, 30, 20)
    // and the centre lands on (990, 30, 20).
    for (const Case c : {Case{4, 128, C3DPoint(10, 20, 30)}, Case{0, 16, C3DPoint(-10, 30, 20)}}) {
        CDev& joint = AddSide(run, CDev::typeJoint, L"J");
        joint.m_nEntryPort = c.port;
        joint.m_nOrientation = c.orientation;
        joint.m_ptPos = C3DPoint(1000, 0, 0);
        CBox& body = Body(joint);
        // The tag sits in the top four bits of the face flags. The reference to the body is read
        // again after UpdateBoxes, so the layout has to change the box in place and not replace
        // it.
        body.m_nFaceFlags |= 10u << 28;
        joint.UpdateBoxes(0);
        EXPECT_EQ(body.m_Centre, joint.m_ptPos + c.offset) << c.port;
    }
}

// In mode 0 the elbow's body stays as it was. In mode 1 it takes the section, and the 0 on the
// travel axis z becomes the smaller of the other two, so {120, 80, 0} gives 120 x 80 x 80.
TEST_F(GeometryFixture, ElbowTakesItsSectionOnlyWithAPositiveMode)
{
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, 5, CDev::typeElbow);
    elbow.m_nSection = {120, 80, 0};
    CBox& body = Body(elbow);
    elbow.UpdateBoxes(0);
    ExpectExtents(body, 10, 10, 10);
    elbow.UpdateBoxes(1);
    ExpectExtents(body, 120, 80, 80);
}

// Only the straight is laid out here; the change to the elbow's body is a side effect of that
// call. The body stays 300 wide because the child's 120 is less, and its height becomes 80, the
// size of the section's -80.
TEST_F(GeometryFixture, ChildWidensItsParentsBody)
{
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, 4, CDev::typeElbow);
    CBox& elbowBody = Body(elbow);
    elbowBody.Set(elbow.m_ptPos, 50, 300, 50);
    CDev& straight = AddChild(elbow, 5, CDev::typeStraight);
    straight.m_nSection = {120, -80, 0};
    Body(straight);
    straight.UpdateBoxes(0);
    // Travel along z: the width grows only when narrower, the height grows.
    ExpectExtents(elbowBody, 300, 80, 50);
    EXPECT_EQ(Nodes(&elbowBody), 1);
}

// The y and z extents come from the elbow's own section, but the extent along x is the smaller
// side of the child's section: 60 from {0, 90, 60}, and not the 200 its own section would give.
TEST_F(GeometryFixture, ElbowLyingStraightTakesItsLengthFromItsChild)
{
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, 4, CDev::typeElbowStraight);
    elbow.m_nSection = {0, 200, 300};
    CDev& child = AddChild(elbow, 4, CDev::typeStraight);
    child.m_nSection = {0, 90, 60};
    CBox& body = Body(elbow);
    elbow.UpdateBoxes(0);
    ExpectExtents(body, 60, 200, 300);
}

// The catalogue length keeps its ratio to the drawn length: 2000 * 1500 / 1000 = 3000. The 500
// gained along +x shifts the element and everything below it, while the parent stays where it is.
TEST_F(GeometryFixture, SetLengthMovesTheSubtree)
{
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight);
    straight.m_nDrawnLength = 1000;
    straight.m_nLength = 2000;
    straight.m_ptPos = C3DPoint(1000, 0, 0);
    CBox& body = Body(straight);
    CDev& next = AddChild(straight, 5, CDev::typeStraight);
    next.m_ptPos = C3DPoint(1000, 0, 800);
    CBox& nextBody = Body(next);
    // Listed before the move, so that the count at the end shows the moved box is still in the
    // scene once and not a second time.
    doc.AddToScene(&nextBody);
    straight.SetLength(1500, false);
    EXPECT_EQ(straight.m_nDrawnLength, 1500);
    EXPECT_EQ(straight.m_nLength, 3000);
    EXPECT_EQ(straight.m_ptPos, C3DPoint(1500, 0, 0));
    EXPECT_EQ(next.m_ptPos, C3DPoint(1500, 0, 800));
    EXPECT_EQ(body.m_Centre, straight.m_ptPos);
    EXPECT_EQ(nextBody.m_Centre, next.m_ptPos);
    EXPECT_EQ(start.m_ptPos, C3DPoint());
    EXPECT_EQ(Nodes(&nextBody), 1);
    EXPECT_EQ(straight.m_bModified, 1);
}

// Without an earlier drawn length there is no ratio to scale by, so only the drawn length changes.
// Port 1 leads toward -z, which puts the element at z = -700 from a start at the origin.
TEST_F(GeometryFixture, SetLengthOfANeverDrawnElementKeepsItsCatalogueLength)
{
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 1, CDev::typeStraight);
    straight.m_nLength = 2000;
    straight.SetLength(700, false);
    EXPECT_EQ(straight.m_nDrawnLength, 700);
    EXPECT_EQ(straight.m_nLength, 2000);
    EXPECT_EQ(straight.m_ptPos, C3DPoint(0, 0, -700));
}

// The joint loses 100 and its child gains 100 in both lengths. The child's position therefore
// stays at 300 + 1100 = 1400, and nothing below it moves, unlike in SetLengthMovesTheSubtree.
TEST_F(GeometryFixture, JointInLineHandsTheDifferenceToItsChild)
{
    CDev& start = AddStart(run);
    CDev& joint = AddChild(start, 4, CDev::typeJoint);
    joint.m_nDrawnLength = 400;
    joint.m_nLength = 400;
    joint.m_ptPos = C3DPoint(400, 0, 0);
    CDev& child = AddChild(joint, 4, CDev::typeStraight);
    child.m_nDrawnLength = 1000;
    child.m_nLength = 1000;
    child.m_ptPos = C3DPoint(1400, 0, 0);
    CDev& grandchild = AddChild(child, 4, CDev::typeStraight);
    grandchild.m_ptPos = C3DPoint(2400, 0, 0);
    joint.SetLength(300, true);
    EXPECT_EQ(joint.m_ptPos, C3DPoint(300, 0, 0));
    EXPECT_EQ(joint.m_nLength, 300);
    EXPECT_EQ(child.m_nLength, 1100);
    EXPECT_EQ(child.m_nDrawnLength, 1100);
    EXPECT_EQ(child.m_ptPos, C3DPoint(1400, 0, 0));
    EXPECT_EQ(grandchild.m_ptPos, C3DPoint(2400, 0, 0));
}

TEST_F(GeometryFixture, MoveByCarriesTheDeepestTreeAndTheFocus)
{
    CDev& start = AddStart(run);
    CDev* last = &start;
    // Hangs kMaxTreeDepth elements one below the other, so the move has to reach the last level a
    // tree may have. The last one stands at x = 10 before the shift by -5.
    for (int i = 0; i < CDev::kMaxTreeDepth; ++i)
        last = &AddChild(*last, 4, CDev::typeStraight);
    Body(*last);
    // The focus follows the run's current element, so the deepest element is made current before
    // the move.
    run.SetCurrentElement(last);
    start.MoveBy(C3DPoint(-5, 0, 0), true);
    EXPECT_EQ(last->m_ptPos, C3DPoint(5, 0, 0));
    EXPECT_EQ(last->GetBox(CDev::kBodySlot)->m_Centre, C3DPoint(5, 0, 0));
    EXPECT_EQ(doc.GetFocus(), C3DPoint(5, 0, 0));
}

// One call stores the length and lays the body out again. The 250 goes on the axis of travel, and
// the width and height come from the range's size for the element.
TEST_F(GeometryFixture, SetShownLengthResizesAKit)
{
    run.m_size.m_nWidth = 300;
    run.m_size.m_nHeight = 400;
    CDev& start = AddStart(run);
    CDev& kit = AddChild(start, 4, CDev::typeKit);
    kit.m_nOrientation = 128;
    CBox& body = Body(kit);
    kit.SetShownLength(250);
    EXPECT_EQ(kit.m_nSize, 250);
    ExpectExtents(body, 250, 300, 400);
}

} // namespace

// Element sections, link boxes and colours: the section a child derives
// from its parent, section changes along the run, the link boxes sized
// between two bodies, realignment of deep trees and the colour rules.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CDevStateContext.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace qlm::test;

using Section = std::array<std::int32_t, 3>;

struct SectionFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    // A body box of the given x extent, centred on the element's position.
    static CBox& Body(CDev& dev, int width)
    {
        CBox& box = dev.CreateBox(CDev::kBodySlot);
        box.Set(dev.m_ptPos, 200, width, 100);
        return box;
    }
};

TEST(CDevSections, DerivingTurnsTheParentsSection)
{
    CRun run;
    CDev& start = AddStart(run);
    start.m_nEntryPort = 0;
    start.m_nSectionOut = {100, 200, 300};
    CDev& child = AddChild(start, 2, CDev::typeStraight);
    child.DeriveSection();
    EXPECT_EQ(child.m_nSection, (Section{200, -100, 300})); // case 6
    EXPECT_EQ(child.m_nSectionOut, child.m_nSection);
    EXPECT_EQ(child.m_nOrientation, start.GetNeighbourOrientation(2));
    EXPECT_EQ(start.GetTurnCase(4), 7);
    EXPECT_EQ(start.GetTurnCase(9), 7);
}

TEST(CDevSections, DimensionsKeepTheSignsTheyReplace)
{
    struct Case {
        int entry;
        int orientation;
        Section before;
        Section after;
    };
    const Case cases[] = {
        {4, 32, {0, -1, 1}, {0, -150, 80}}, {4, 16, {0, 1, -1}, {0, 80, -150}},
        {1, 64, {-1, 1, 9}, {-150, 80, 9}}, {5, 128, {1, 1, 9}, {80, 150, 9}},
        {2, 16, {1, 9, 1}, {150, 9, 80}},   {3, 32, {1, 9, -1}, {80, 9, -150}},
    };
    for (const Case& c : cases) {
        CDev dev;
        dev.m_nEntryPort = c.entry;
        dev.m_nOrientation = c.orientation;
        dev.m_nSectionOut = c.before;
        dev.SetSectionDims(150, 80);
        EXPECT_EQ(dev.m_nSectionOut, c.after) << c.entry << "/" << c.orientation;
    }
}

TEST_F(SectionFixture, LinkBoxesCoverTheGapBetweenBodies)
{
    struct Case {
        int gap;
        int length;
    };
    const Case cases[] = {{10, 6}, {12, 8}, {0, 2}};
    for (const Case& c : cases) {
        CTestRangeRun local(&doc);
        CDev& start = AddStart(local);
        CDev& child = AddChild(start, 4, CDev::typeStraight);
        child.m_ptPos = C3DPoint(1000 + c.gap, 0, 0);
        child.m_nSection = {1000, 100, 200};
        Body(start, 1000);
        Body(child, 1000);
        CBox& parentLink = start.CreateBox(4);
        CBox& childLink = child.CreateBox(0);
        CDev::ComputeConnection(start, child);
        const int quarter = (c.length * 2) / 4;
        EXPECT_EQ(parentLink.m_nWidth, c.length) << c.gap;
        EXPECT_EQ(childLink.m_nWidth, c.length) << c.gap;
        EXPECT_DOUBLE_EQ(parentLink.m_Centre.m_x, 500 + quarter) << c.gap;
        EXPECT_DOUBLE_EQ(childLink.m_Centre.m_x, 500 + c.gap - quarter) << c.gap;
        EXPECT_EQ(parentLink.m_nHeight, 100);
        EXPECT_EQ(parentLink.m_nLength, 200);
    }
}

TEST_F(SectionFixture, AMissingBoxLeavesTheLinkAlone)
{
    CDev& start = AddStart(run);
    CDev& child = AddChild(start, 4, CDev::typeStraight);
    Body(start, 1000);
    CBox& parentLink = start.CreateBox(4);
    parentLink.Set(C3DPoint(1, 2, 3), 4, 5, 6);
    child.CreateBox(0);
    CDev::ComputeConnection(start, child); // the child has no body
    EXPECT_EQ(parentLink.m_nWidth, 5);
}

TEST_F(SectionFixture, SectionChangesGoDownTheRunAndDropTheirOptions)
{
    CDev& start = AddStart(run);
    start.m_nEntryPort = 4;
    start.m_nSectionOut = {0, 10, 10};
    CDev& first = AddChild(start, 4, CDev::typeStraight);
    CDev& second = AddChild(first, 4, CDev::typeKit);
    second.SetProp(L"PLUG1", L"3");
    second.SetProp(L"CAPOT", L"12");
    first.SetProp(L"EH44", L"1");
    start.SetProp(L"DISJ", L"X");
    start.SetProp(L"ENTRAX", L"1");
    start.SetSection(150, 80, 4);
    EXPECT_EQ(start.m_nSection, (Section{0, 80, 150}));
    EXPECT_EQ(first.m_nSection, (Section{0, 80, 150}));
    EXPECT_EQ(second.m_nSection, (Section{0, 80, 150}));
    EXPECT_EQ(start.GetProp(L"ENTRAX"), nullptr);
    EXPECT_EQ(start.GetProp(L"DISJ"), nullptr);
    EXPECT_EQ(first.GetProp(L"EH44"), nullptr);
    EXPECT_EQ(second.GetProp(L"PLUG1"), nullptr);
    EXPECT_EQ(*second.GetProp(L"CAPOT"), L"12"); // below 16
}

TEST_F(SectionFixture, AWalkWithoutItsTypeUpstreamChangesNothing)
{
    CDev& start = AddStart(run);
    start.m_nSectionOut = {10, 10, 10};
    CDev& child = AddChild(start, 1, CDev::typeStraight);
    child.m_nSectionOut = child.m_nSection = {1, 2, 3};
    child.SetSectionAlongRun(500, 600, -8, 0); // no special element upstream
    EXPECT_EQ(start.m_nSectionOut, (Section{10, 10, 10}));
    EXPECT_EQ(child.m_nSection, (Section{1, 2, 3}));
    // With the start element as the filter type, the walk finds it.
    child.SetSectionAlongRun(500, 600, 1, 1);
    EXPECT_EQ(start.m_nSectionOut, (Section{500, 600, 10}));
    EXPECT_EQ(child.m_nSection, (Section{500, 600, 10}));
}

TEST_F(SectionFixture, TheDeepestTreeIsWalkedWithoutRecursion)
{
    // Without a document: the depth matters here, not the scene.
    CTestRangeRun run(nullptr);
    CDev* tail = &AddStart(run);
    tail->m_nEntryPort = 4;
    tail->m_nSectionOut = {0, 1, 1};
    Body(*tail, 10);
    for (int i = 1; i < CDev::kMaxTreeDepth; ++i) {
        tail = &AddChild(*tail, 4, CDev::typeStraight);
        tail->m_ptPos = C3DPoint(i * 20.0, 0, 0);
        // A section that keeps the straight's body 10 long on x.
        tail->m_nSection = {0, 10, 10};
        Body(*tail, 10);
        tail->CreateBox(0);
        tail->GetParent()->CreateBox(4);
    }
    CDev* start = run.GetOrigin();
    start->RealignSubtree();
    EXPECT_EQ(tail->GetBox(0)->m_nWidth, 6); // gap 10, increased to 12
    start->SetSection(300, 200, 0);
    EXPECT_EQ(tail->m_nSection, (Section{0, 200, 300}));
    tail->SetSectionAlongRun(40, 50, 1, 0);
    EXPECT_EQ(tail->m_nSection, (Section{0, 50, 40}));
}

TEST_F(SectionFixture, ARealignPassesOverALinkWithoutItsBoxAndGoesOnBelowIt)
{
    CTestRangeRun run(nullptr);
    CDev& start = AddStart(run);
    start.m_nEntryPort = 4;
    start.m_nSectionOut = {0, 1, 1};
    Body(start, 10);
    CBox& startLink = start.CreateBox(4);
    startLink.Set(C3DPoint(1, 2, 3), 4, 5, 6);
    // The first straight has no box on its parent's side.
    CDev& first = AddChild(start, 4, CDev::typeStraight);
    first.m_ptPos = C3DPoint(20, 0, 0);
    first.m_nSection = {0, 10, 10};
    Body(first, 10);
    CBox& firstLink = first.CreateBox(4);
    CDev& second = AddChild(first, 4, CDev::typeStraight);
    second.m_ptPos = C3DPoint(40, 0, 0);
    second.m_nSection = {0, 10, 10};
    Body(second, 10);
    CBox& secondLink = second.CreateBox(0);
    start.RealignSubtree();
    EXPECT_EQ(startLink.m_nWidth, 5);
    EXPECT_DOUBLE_EQ(startLink.m_Centre.m_x, 1);
    // Gap 10, increased to 12: each half 6 wide, a quarter in from its face.
    EXPECT_EQ(firstLink.m_nWidth, 6);
    EXPECT_EQ(secondLink.m_nWidth, 6);
    EXPECT_DOUBLE_EQ(firstLink.m_Centre.m_x, 28);
    EXPECT_DOUBLE_EQ(secondLink.m_Centre.m_x, 32);
}

TEST_F(SectionFixture, PlacingAfterTheParentMovesAlongTheEntryDirection)
{
    CDev& start = AddStart(run);
    start.m_ptPos = C3DPoint(10, 20, 30);
    const std::pair<int, C3DPoint> cases[] = {{0, {-90, 20, 30}}, {1, {10, 20, -70}}, {2, {10, 120, 30}},
                                              {3, {10, -80, 30}}, {4, {110, 20, 30}}, {5, {10, 20, 130}}};
    for (const auto& [port, expected] : cases) {
        CDev& child = AddChild(start, port, CDev::typeStraight);
        child.PlaceAfterParent(100);
        EXPECT_EQ(child.m_ptPos, expected) << port;
        EXPECT_EQ(child.m_bModified, 1);
    }
}

// --- Colours ---

struct ColourFixture : SectionFixture {
    static constexpr std::uint32_t kUnknown = 0x10A;
    CDev* start = nullptr;
    CDev* elbow = nullptr;
    CDev* joint = nullptr;
    CDev* after = nullptr;

    ColourFixture()
    {
        start = &AddStart(run);
        elbow = &AddChild(*start, 1, CDev::typeElbow, L"ELBOW");
        joint = &AddChild(*elbow, 0, CDev::typeJoint, L"JOINT");
        after = &AddChild(*joint, 0, CDev::typeStraight, L"STRAIGHT-B");
        after->m_nCode = 1u << 8;
        for (CDev* dev : {start, elbow, joint, after}) {
            dev->CreateBox(CDev::kBodySlot);
            for (int port = 0; port < CDev::kPorts; ++port)
                if (dev->m_pNeighbour[static_cast<std::size_t>(port)])
                    dev->CreateBox(port);
        }
    }
    std::uint32_t Body(const CDev* dev) const { return dev->GetBox(CDev::kBodySlot)->m_nStyle; }
    std::uint32_t Link(const CDev* dev, int port) const { return dev->GetBox(port)->m_nStyle; }
};

TEST_F(ColourFixture, PlainElementsTakeTheirKindsAndVariants)
{
    joint->m_nPlaced = 0;
    run.UpdateAll(1);
    EXPECT_EQ(Body(start), 0x105u);
    EXPECT_EQ(Body(elbow), 0x100u);
    EXPECT_EQ(Body(joint), 0x109u); // a joint the user placed
    EXPECT_EQ(Body(after), 0x101u); // variant 1
    EXPECT_EQ(Link(after, after->GetParentPort()), 0x101u);
    EXPECT_EQ(Link(joint, 0), 0x101u); // toward the child: the child's variant
}

TEST_F(ColourFixture, EachSweepPaintsWithTheColoursSetAtItsTime)
{
    joint->m_nPlaced = 0;
    run.UpdateAll(1);
    app.m_colors[5] = 0x205;
    app.m_colors[1] = 0x201;
    run.UpdateAll(1);
    EXPECT_EQ(Body(start), 0x205u);
    EXPECT_EQ(Body(after), 0x201u);
    EXPECT_EQ(Link(joint, 0), 0x201u);
    EXPECT_EQ(Body(elbow), 0x100u);
}

TEST_F(ColourFixture, AnElbowAtFortyFiveDegreesIsSpecial)
{
    elbow->SetProp(L"ELBOW_ANGL", L"45");
    elbow->UpdateState(1);
    EXPECT_EQ(Body(elbow), 0x006400u);
    elbow->SetProp(L"ELBOW_ANGL", L"90");
    elbow->UpdateState(1);
    EXPECT_EQ(Body(elbow), 0x100u);
    // The range's special-element check turns it white.
    run.m_nSpecial = 1;
    elbow->UpdateState(1);
    EXPECT_EQ(Body(elbow), 0xFAFAFAu);
}

TEST_F(ColourFixture, APlacedJointColoursItsLinksNextToSpecialElbows)
{
    joint->UpdateState(1);
    EXPECT_EQ(Body(joint), 0x10Cu); // SystemJoint
    EXPECT_EQ(Link(joint, joint->GetParentPort()), 0x100u); // a plain elbow
    elbow->SetProp(L"ELBOW_ANGL", L"30");
    joint->UpdateState(1);
    EXPECT_EQ(Link(joint, joint->GetParentPort()), 0x006400u);
    EXPECT_EQ(Link(joint, 0), 0x101u); // a plain straight
    // A calculation keeps the body of a placed joint when asked to.
    joint->GetBox(CDev::kBodySlot)->m_nStyle = 0x42;
    joint->UpdateState(0);
    EXPECT_EQ(Body(joint), 0x42u);
}

TEST_F(ColourFixture, UnknownIsKeptUnlessAskedOtherwise)
{
    after->GetBox(CDev::kBodySlot)->m_nStyle = kUnknown;
    after->UpdateState(0);
    EXPECT_EQ(Body(after), kUnknown);
    after->UpdateState(1);
    EXPECT_EQ(Body(after), 0x101u);
}

TEST_F(ColourFixture, MarkedBoxesStayMarkedInACalculatedRun)
{
    const std::uint32_t marked = 0x10D + CDev::kMarkedBit;
    after->GetBox(CDev::kBodySlot)->m_nStyle = marked;
    run.m_nState = 2;
    after->UpdateState(1);
    EXPECT_EQ(Body(after), marked);
    run.m_nState = 0;
    after->UpdateState(1);
    EXPECT_EQ(Body(after), 0x101u);
    after->SetBoxStyles(7);
    EXPECT_EQ(Link(after, after->GetParentPort()), 7u);
    EXPECT_EQ(Body(after), 7u);
}

// A range whose special-element check answers element by element and
// counts the questions.
class CAnsweringRun : public CTestRangeRun {
public:
    using CTestRangeRun::CTestRangeRun;
    int CheckSpecialElement(const CDev* element) override
    {
        ++m_asked[element];
        const auto answer = m_answers.find(element);
        return answer == m_answers.end() ? 0 : answer->second;
    }
    std::map<const CDev*, int> m_answers;
    std::map<const CDev*, int> m_asked;
};

// Painting a whole run at once colours every box as painting its elements
// one by one does, though it asks the range about each element only once:
// elbows and kits special or not, odd angles, joints next to joints, boxes
// "UnKnown" and marked.
TEST(CDevStates, ARunPaintedAtOnceMatchesItsElementsPaintedOneByOne)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CAnsweringRun run(&doc);
    CDev& start = AddStart(run);
    CDev& special = AddChild(start, 1, CDev::typeElbow, L"ELBOW");
    CDev& first = AddChild(special, 0, CDev::typeJoint, L"JOINT");
    CDev& odd = AddChild(first, 0, CDev::typeElbow, L"ELBOW");
    CDev& second = AddChild(odd, 2, CDev::typeJoint, L"JOINT");
    CDev& third = AddChild(second, 2, CDev::typeJoint, L"JOINT");
    CDev& kit = AddChild(third, 2, CDev::typeKit, L"KIT");
    CDev& fourth = AddChild(kit, 2, CDev::typeJoint, L"JOINT");
    CDev& plain = AddChild(fourth, 2, CDev::typeElbow, L"ELBOW");
    CDev& fifth = AddChild(plain, 4, CDev::typeJoint, L"JOINT");
    AddChild(fifth, 4, CDev::typeStraight, L"STRAIGHT-B").m_nCode = 1u << 8;
    odd.SetProp(L"ELBOW_ANGL", L"30");
    run.m_answers = {{&special, 1}, {&kit, 1}, {&third, 1}, {&plain, -1}};
    std::vector<CBox*> boxes;
    for (const auto& dev : run.GetElements()) {
        boxes.push_back(&dev->CreateBox(CDev::kBodySlot));
        for (int port = 0; port < CDev::kPorts; ++port)
            if (dev->m_pNeighbour[static_cast<std::size_t>(port)])
                boxes.push_back(&dev->CreateBox(port));
    }
    const std::uint32_t unknown = 0x10A;
    const std::uint32_t marked = 0x10D + CDev::kMarkedBit;
    for (const int keepUnknown : {0, 1}) {
        for (const int state : {0, 2}) {
            auto reset = [&] {
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    boxes[i]->m_nStyle = i % 5 == 1 ? unknown : i % 7 == 3 ? marked : 0x42;
            };
            run.m_nState = state;
            reset();
            const auto& elements = run.GetElements();
            for (std::size_t i = elements.size(); i-- > 0;)
                elements[i]->UpdateState(keepUnknown);
            std::vector<std::uint32_t> oneByOne;
            for (const CBox* box : boxes)
                oneByOne.push_back(box->m_nStyle);
            reset();
            run.m_asked.clear();
            run.UpdateAll(keepUnknown);
            for (std::size_t i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(boxes[i]->m_nStyle, oneByOne[i]) << "box " << i << ", keep " << keepUnknown << ", state "
                                                            << state;
            EXPECT_FALSE(run.m_asked.empty());
            for (const auto& [element, times] : run.m_asked)
                EXPECT_EQ(times, 1) << element->m_strRef;
        }
    }
    // The answers tell the elements apart: the special elbow and the link
    // toward the special kit are white, the plain elbow is not.
    EXPECT_EQ(special.GetBox(CDev::kBodySlot)->m_nStyle, 0xFAFAFAu);
    EXPECT_EQ(fourth.GetBox(fourth.GetParentPort())->m_nStyle, 0xFAFAFAu);
    EXPECT_NE(plain.GetBox(CDev::kBodySlot)->m_nStyle, 0xFAFAFAu);
}

// A range whose layout reads and rewrites what painting wrote, as ranges
// do: a body painted in variant 1's colour turns another, and the straights
// have a part box in slot 7 that takes the body's style.
class CRestylingRun : public CTestRangeRun {
public:
    using CTestRangeRun::CTestRangeRun;
    static constexpr std::uint32_t kRestyled = 0x77;
    CElementSize GetElementSize(const CDev& element) const override
    {
        if (CBox* body = element.GetBox(CDev::kBodySlot); body && body->m_nStyle == 0x101)
            body->m_nStyle = kRestyled;
        return CTestRangeRun::GetElementSize(element);
    }
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override
    {
        const int tag = CTestRangeRun::GetComponentBox(element, n, box);
        if (n == 7 && element.m_nType == CDev::typeStraight)
            box.m_nExtent = {20, 20, 20};
        return tag;
    }
};

// A refresh that paints its run's elements as it lays them out, the others
// painted after it, leaves every box as painting the whole run first and
// refreshing it then: elements on the tree and off it, boxes "UnKnown" and
// marked, a layout that reads the painted styles.
TEST(CDevStates, ARefreshThatPaintsMatchesASweepBeforeTheRefresh)
{
    CDesignTestApp app;
    auto build = [](CRun& run) {
        CDev& start = AddStart(run);
        CDev& odd = AddChild(start, 1, CDev::typeElbow, L"ELBOW");
        odd.SetProp(L"ELBOW_ANGL", L"30");
        CDev& joint = AddChild(odd, 0, CDev::typeJoint, L"JOINT");
        CDev& straight = AddChild(joint, 0, CDev::typeStraight, L"STRAIGHT-B");
        straight.m_nCode = 1u << 8;
        CDev& branch = AddChild(straight, 2, CDev::typeStraight, L"STRAIGHT-C");
        branch.m_nCode = 2u << 8;
        AddChild(straight, 0, CDev::typeStraight, L"STRAIGHT-B").m_nCode = 1u << 8;
        // Off the tree: a placed straight and a joint the walk does not
        // reach, and an unplaced straight that no sweep paints.
        CDev& off = AddSide(run, CDev::typeStraight, L"STRAIGHT-D");
        off.m_nCode = 3u << 8;
        AddSide(run, CDev::typeJoint, L"JOINT").m_nPlaced = 0;
        AddSide(run, CDev::typeStraight, L"STRAIGHT-B").m_nPlaced = 0;
        std::uint32_t n = 0;
        for (const auto& dev : run.GetElements()) {
            dev->CreateBox(CDev::kBodySlot);
            for (int port = 0; port < CDev::kPorts; ++port)
                if (dev->m_pNeighbour[static_cast<std::size_t>(port)])
                    dev->CreateBox(port);
            for (int slot = 0; slot <= CDev::kBodySlot; ++slot)
                if (CBox* box = dev->GetBox(slot))
                    box->m_nStyle = ++n % 5 == 1 ? 0x10Au : n % 7 == 3 ? 0x10D + CDev::kMarkedBit : 0x42u;
        }
        off.GetBox(CDev::kBodySlot)->m_nStyle = 0x42;
        run.m_nState = 2;
    };
    auto styles = [](const CRun& run) {
        std::vector<std::uint32_t> all;
        for (const auto& dev : run.GetElements())
            for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
                all.push_back(dev->GetBox(slot) ? dev->GetBox(slot)->m_nStyle : 0xDEADu);
        return all;
    };
    CRestylingRun swept(nullptr);
    build(swept);
    swept.UpdateAll(0);
    swept.RefreshOrigin();
    CRestylingRun painting(nullptr);
    build(painting);
    CDevStateContext paint(&painting, 0);
    painting.RefreshOrigin(paint);
    for (const auto& dev : painting.GetElements())
        paint.PaintIfLeft(*dev);
    EXPECT_EQ(styles(painting), styles(swept));
    // The cases are met: a body restyled by the layout, its part box after
    // it, the straight off the tree painted, the unplaced one left alone.
    const auto& elements = painting.GetElements();
    EXPECT_EQ(elements[3]->GetBox(CDev::kBodySlot)->m_nStyle, CRestylingRun::kRestyled);
    ASSERT_NE(elements[3]->GetBox(7), nullptr);
    EXPECT_EQ(elements[3]->GetBox(7)->m_nStyle, CRestylingRun::kRestyled);
    EXPECT_EQ(elements[6]->GetBox(CDev::kBodySlot)->m_nStyle, 0x103u);
    EXPECT_EQ(elements[8]->GetBox(CDev::kBodySlot)->m_nStyle, 0x42u);
}

// A context asked about more elements than it was sized for keeps every
// answer, asking the range once per element.
TEST(CDevStates, AContextKeepsItsAnswersAsItGrows)
{
    CDesignTestApp app;
    CAnsweringRun run(nullptr);
    CDev& start = AddStart(run);
    std::vector<CDev*> elbows;
    CDev* at = &start;
    for (int i = 0; i < 100; ++i) {
        at = &AddChild(*at, 4, CDev::typeElbow, L"ELBOW");
        run.m_answers[at] = i % 3 - 1;
        if (i % 4 == 0)
            at->SetProp(L"ELBOW_ANGL", L"45");
        elbows.push_back(at);
    }
    CDevStateContext context(&run, 0);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(context.Special(*elbows[static_cast<std::size_t>(i)]), i % 3 - 1) << i;
            EXPECT_EQ(context.IsOddAngle(*elbows[static_cast<std::size_t>(i)]), i % 4 == 0) << i;
        }
    EXPECT_EQ(run.m_asked.size(), 100u);
    for (const auto& [element, times] : run.m_asked)
        EXPECT_EQ(times, 1);
}

} // namespace

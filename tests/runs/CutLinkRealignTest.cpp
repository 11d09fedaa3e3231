// The link boxes of a calculated run: whether the cuts place them or leave
// them to the realign after the pass, every link of a shown run ends where
// its connection places it, and a run the single-run display hides (not
// realigned) keeps the link boxes its cuts placed. The joints' bodies end
// where their own layout places them too, whichever of the two lays them
// out.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRunCalculation.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/EditingDoc.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qlm::test;

// Everything a box's placement gives it: its corners, coordinate by coordinate.
std::vector<double> ShapeOf(const CBox* box)
{
    std::vector<double> shape;
    if (!box)
        return shape;
    for (const C3DPoint& corner : box->Corners())
        shape.insert(shape.end(), {corner.m_x, corner.m_y, corner.m_z});
    return shape;
}

struct LinkCheck {
    int links = 0;  // links with both boxes
    int joints = 0; // placed joints among their children
    int moved = 0;  // links a fresh connection moves
    int unplaced = 0; // links with a box of no extent
};

// Computes every link's connection again and counts the links it moves.
LinkCheck CheckLinks(CRun& run)
{
    LinkCheck check;
    for (const auto& owned : run.GetElements()) {
        CDev& child = *owned;
        CDev* parent = child.GetParent();
        const int port = child.m_nEntryPort;
        if (!parent || port < 0 || !parent->GetBox(port) || !child.GetBox(child.GetParentPort()))
            continue;
        ++check.links;
        if (child.m_nType == CDev::typeJoint && child.m_nPlaced != 0)
            ++check.joints;
        const CBox& upBox = *parent->GetBox(port);
        const CBox& downBox = *child.GetBox(child.GetParentPort());
        if (upBox.GetLength() == 0 || upBox.GetWidth() == 0 || downBox.GetLength() == 0 || downBox.GetWidth() == 0)
            ++check.unplaced;
        const std::vector<double> up = ShapeOf(parent->GetBox(port));
        const std::vector<double> down = ShapeOf(child.GetBox(child.GetParentPort()));
        CDev::ComputeConnection(*parent, child);
        if (ShapeOf(parent->GetBox(port)) != up || ShapeOf(child.GetBox(child.GetParentPort())) != down)
            ++check.moved;
    }
    return check;
}

enum class Display { all, singleCurrent, singleOther, singleInEditMode12 };

struct Case {
    const char* name;
    Display display;
    bool realigned; // the rebuild after the pass realigns the run
    int first;  // the straight before the elbow
    int second; // the straight after it
};

const Case kCases[] = {
    {"every run shown, short straights", Display::all, true, 4500, 2500},
    {"every run shown, long straights", Display::all, true, 21000, 13700},
    {"single-run display, the run current", Display::singleCurrent, true, 21000, 13700},
    {"single-run display, another run current", Display::singleOther, false, 21000, 13700},
    {"single-run display in edit mode 12", Display::singleInEditMode12, true, 21000, 13700},
};

// A run of the test range with an elbow between two straights, calculated
// in a document shown as the case says.
struct CalculatedRun {
    explicit CalculatedRun(const Case& c)
    {
        views.Attach(editing.doc);
        CTestRangeRun& run = *editing.run;
        CDev& start = *editing.start;
        start.m_nLength = start.m_nDrawnLength = 300;
        CDev& straight = editing.Hang(start, 4, CDev::typeStraight, c.first);
        CDev& elbow = editing.Hang(straight, 4, CDev::typeElbow, 400);
        CDev& second = editing.Hang(elbow, 5, CDev::typeStraight, c.second);
        CDev& end = editing.Hang(second, 5, CDev::typeStart, 300);
        end.m_nCode = end.m_nBaseCode = 1;
        end.m_strRef = run.GetDeviceLabel(CDev::typeStart, 1);
        if (c.display != Display::all) {
            CDev& other = editing.AddStartedRun(C3DPoint(0, 8000, 0));
            editing.doc.SetSingleRunDisplay(true);
            editing.doc.SetCurrentRun(c.display == Display::singleOther ? other.m_pRun : &run);
            if (c.display == Display::singleInEditMode12)
                editing.doc.SetEditMode(12);
        }
        plan = CCalculationPlan::ForCalculation(run);
        computed = run.Compute(0);
    }

    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    DesignViews views;
    // The plan the calculation made at its start.
    CCalculationPlan plan;
    int computed = 0;
};

TEST(CutLinkRealign, TheCalculationPlansTheRealignForARunItsRebuildShows)
{
    for (const Case& c : kCases) {
        CalculatedRun calculated(c);
        EXPECT_TRUE(calculated.plan.sceneRebuiltAtEnd) << c.name;
        EXPECT_EQ(calculated.plan.rebuildLaysOutRun, c.realigned) << c.name;
        // A reset alone sorts the scene itself; its rebuild shows the same.
        const CCalculationPlan reset = CCalculationPlan::ForReset(*calculated.editing.run);
        EXPECT_FALSE(reset.sceneRebuiltAtEnd) << c.name;
        EXPECT_EQ(reset.rebuildLaysOutRun, c.realigned) << c.name;
    }
}

TEST(CutLinkRealign, EveryLinkOfACalculatedRunSitsWhereItsConnectionPlacesIt)
{
    for (const Case& c : kCases) {
        CalculatedRun calculated(c);
        CTestRangeRun& run = *calculated.editing.run;
        ASSERT_EQ(calculated.computed, 1) << c.name;
        const LinkCheck check = CheckLinks(run);
        EXPECT_GE(check.joints, 2) << c.name;
        EXPECT_GT(check.links, check.joints) << c.name;
        EXPECT_EQ(check.unplaced, 0) << c.name;
        // A hidden run's links keep what the cuts placed, even where a body
        // changed later in the pass.
        if (c.realigned) {
            EXPECT_EQ(check.moved, 0) << c.name;
        }
    }
}

TEST(CutLinkRealign, EveryJointOfACalculatedRunHasTheBodyItsLayoutGivesIt)
{
    for (const Case& c : kCases) {
        CalculatedRun calculated(c);
        CTestRangeRun& run = *calculated.editing.run;
        ASSERT_EQ(calculated.computed, 1) << c.name;
        int joints = 0;
        int unsized = 0;
        int moved = 0;
        int grown = 0; // parents the joint's layout widens again
        for (const auto& owned : run.GetElements()) {
            CDev& joint = *owned;
            const CBox* body = joint.GetBox(CDev::kBodySlot);
            if (joint.m_nType != CDev::typeJoint || joint.m_nPlaced == 0 || !body)
                continue;
            ++joints;
            if (body->GetLength() == 0 || body->GetWidth() == 0 || body->GetHeight() == 0)
                ++unsized;
            const std::vector<double> shape = ShapeOf(body);
            const CDev* parent = joint.GetParent();
            const std::vector<double> parentShape = parent ? ShapeOf(parent->GetBox(CDev::kBodySlot)) : shape;
            joint.UpdateBoxes(0);
            if (ShapeOf(joint.GetBox(CDev::kBodySlot)) != shape)
                ++moved;
            if (parent && ShapeOf(parent->GetBox(CDev::kBodySlot)) != parentShape)
                ++grown;
        }
        EXPECT_GE(joints, 2) << c.name;
        EXPECT_EQ(unsized, 0) << c.name;
        EXPECT_EQ(moved, 0) << c.name;
        EXPECT_EQ(grown, 0) << c.name;
    }
}

} // namespace

#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "document/CScene3D.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

void ExpectNear(const C3DPoint& got, const C3DPoint& want, double tolerance = 1e-6)
{
    EXPECT_NEAR(got.m_x, want.m_x, tolerance);
    EXPECT_NEAR(got.m_y, want.m_y, tolerance);
    EXPECT_NEAR(got.m_z, want.m_z, tolerance);
}

// Seen straight down the z axis: only faces 5 (+z) turn toward the viewer,
// view x and y are world x and y.
class PickTest : public SceneFixture {
protected:
    PickTest() { scene.SetRotation(0, 0, 0, false, false); }

    struct Result {
        std::optional<C3DPoint> point;
        int code = -12345;
        CBox* box = nullptr;
    };
    Result Pick(int x, int y, int mode)
    {
        Result r;
        r.code = mode;
        r.point = scene.Pick(CPoint(x, y), &r.code, &r.box);
        return r;
    }
    void InsertAll()
    {
        for (const auto& e : elements)
            for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
                if (CBox* box = e->Box(slot))
                    scene.Insert(box);
    }
};

TEST_F(PickTest, WithoutAModeThePointOnTheFrontFace)
{
    CBox& back = Body({0, 0, 0}, 100, 200, 200);
    CBox& front = Body({50, 0, 300}, 100, 200, 200);
    InsertAll();

    CBox* box = nullptr;
    auto point = scene.Pick(CPoint(60, 10), nullptr, &box);
    ASSERT_TRUE(point.has_value());
    ExpectNear(*point, {60, 10, 350});
    EXPECT_EQ(box, &front);

    point = scene.Pick(CPoint(-90, 0), nullptr, &box);
    ASSERT_TRUE(point.has_value());
    ExpectNear(*point, {-90, 0, 50});
    EXPECT_EQ(box, &back);

    box = &back;
    EXPECT_FALSE(scene.Pick(CPoint(5000, 0), nullptr, &box).has_value());
    EXPECT_EQ(box, nullptr) << "the list ran out";
}

TEST_F(PickTest, AnElementBodyGivesItsReferencePoint)
{
    CBox& body = Body({50, 0, 300}, 100, 200, 200);
    InsertAll();
    const Result r = Pick(60, 10, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    ExpectNear(*r.point, {50, 0, 300});
    EXPECT_EQ(r.box, &body);
}

TEST_F(PickTest, APartBoxSnapsToItsNearestConnectionPoint)
{
    FakeElement& element = Element(1); // entry port 1, orientation 16: point n is corner n
    CBox& part = element.AddBox(8);
    part.Set({0, 0, 0}, 200, 200, 200);
    InsertAll();

    Result r = Pick(95, 95, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(*r.point, part.GetCorner(2));
    EXPECT_EQ(r.box, &part);

    // 141 from every corner: too far for mode 3; mode 1 retries with mode 2,
    // finds the same, and keeps the nearest point (the first of equals).
    EXPECT_FALSE(Pick(0, 0, 3).point.has_value());
    r = Pick(0, 0, 1);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(*r.point, part.GetCorner(0));

    // Parts tagged 1, 2, 4 or 5 also offer the middles of corner pairs.
    part.m_nFaceFlags |= 0x10000000u;
    r = Pick(0, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 30) << "point 8, the middle of points 0 and 2";
    ExpectNear(*r.point, {0, 100, 100});
}

TEST_F(PickTest, ModeOneRetriesWithoutSpecialBoxes)
{
    CBox& body = Body({0, 0, 0}, 200, 200, 200);
    CBox& special = Element(1).AddBox(8);
    special.Set({0, 0, 300}, 200, 200, 200);
    special.m_nStyle = 0x20000000u; // a special part: hittable only without restriction
    InsertAll();

    Result r = Pick(0, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.box, &body);

    // Mode 1 hits the special part, finds no connection point near and
    // gives the pick of mode 2, which passes through it.
    r = Pick(0, 0, 1);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.box, &body);
    ExpectNear(*r.point, {0, 0, 0});
}

TEST_F(PickTest, APlacedJointHandsThePickToTheElementAtItsPlace)
{
    FakeElement& straight = Element(1);
    straight.m_ptPos = C3DPoint(900, 0, 0);
    straight.AddBox(6).Set({400, 0, 0}, 100, 800, 100);
    FakeElement& joint = Element(9);
    straight.Attach(4, joint);
    joint.m_ptPos = C3DPoint(1000, 0, 0);
    joint.AddBox(6).Set({1000, 0, 300}, 100, 100, 100);
    FakeElement& next = Element(1);
    joint.Attach(4, next);
    next.m_ptPos = C3DPoint(1000, 0, 0);
    CBox& nextBody = next.AddBox(6);
    nextBody.Set({1500, 0, 0}, 100, 800, 100);
    InsertAll();

    Result r = Pick(1000, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.box, &nextBody);
    ExpectNear(*r.point, {1500, 0, 0});

    // Elsewhere, the joint keeps the pick and snaps to its corners.
    next.m_ptPos = C3DPoint(1100, 0, 0);
    r = Pick(1000, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_GE(r.code, 1);
    EXPECT_LE(r.code, 8);
    EXPECT_EQ(r.box, joint.Box(6));
}

// Two elements along +x joined by a link box, the downstream one a joint
// with a link box that carries two outlets.
class LinkPickTest : public PickTest {
protected:
    LinkPickTest() : up(Element(1)), down(Element(1))
    {
        up.AddBox(6).Set({0, 0, 0}, 100, 100, 100);
        up.AddBox(4).Set({500, 0, 0}, 80, 900, 80);
        up.Attach(4, down);
        down.AddBox(0).Set({900, 0, 0}, 60, 100, 60);
        down.AddBox(6).Set({1000, 0, 0}, 100, 100, 100);
    }
    FakeElement& up;
    FakeElement& down;
};

TEST_F(LinkPickTest, NearAnEndTheElementThere)
{
    InsertAll();
    Result r = Pick(80, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.box, up.Box(6));
    r = Pick(910, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.box, down.Box(6));
}

TEST_F(LinkPickTest, InTheMiddleTheDistanceAlongTheLink)
{
    InsertAll();
    Result r = Pick(500, 10, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, -500) << "from the downstream body centre";
    ExpectNear(*r.point, {500, 0, 0});
    EXPECT_EQ(r.box, down.Box(0)) << "the link, from its child's side";

    EXPECT_FALSE(Pick(500, 10, 10).point.has_value()) << "no outlets";
}

TEST_F(LinkPickTest, OutletsOfTheJointDownstream)
{
    // The joint ends the picked piece: its link box toward its parent shows
    // that piece, its box ahead the start of the next piece (a plain one,
    // variant 0, without outlets).
    down.m_nType = 9;
    down.m_nCode = 0x100; // variant 1
    run.calcState = 1;
    run.props[L"Catalog"] = L"JTA";
    run.props[L"COTE_NEUTRE"] = L"2"; // its face lies away from the viewer, the opposite one toward it
    FakeElement& after = Element(1);
    down.Attach(4, after);
    down.AddBox(4).Set({1250, 0, 0}, 80, 400, 80);
    CBox& outletLink = *down.Box(0);
    down.m_outlets = [&outletLink](CBox& box, int face, int flag) {
        EXPECT_EQ(&box, &outletLink);
        EXPECT_EQ(face, 5);
        EXPECT_EQ(flag, 1);
        auto& cache = CBoxPositionCache::Shared();
        cache.m_Points[0] = C3DPoint(300, 0, 40);
        cache.m_Points[1] = C3DPoint(700, 0, 40);
        cache.m_nCounter = 0x0302; // layout 3, two outlets
    };
    InsertAll();

    struct Case {
        int x;
        int mode;
        int code; // 0: no result
    };
    const Case cases[] = {
        {690, 10, 21}, // outlet 1, flag set
        {310, 3, 20},  // elements may snap to outlets too
        {690, 11, 21}, // layout 3 shares bit 1
        {690, 14, 0},  // layout 3 does not share bit 4
        {500, 10, 0},  // between the outlets
    };
    for (const Case& c : cases) {
        const Result r = Pick(c.x, 0, c.mode);
        ASSERT_EQ(r.point.has_value(), c.code != 0) << c.x << " mode " << c.mode;
        if (!r.point)
            continue;
        EXPECT_EQ(r.code, c.code) << c.x << " mode " << c.mode;
        EXPECT_EQ(r.box, &outletLink);
    }
}

TEST_F(PickTest, SupportsNearThePointWhenShown)
{
    run.calcState = 2;
    run.props[L"Catalog"] = L"JTC";
    FakeElement& start = Element(0);
    start.m_props[L"SUPP"] = L"4:300";
    start.AddBox(6).Set({0, 0, 0}, 100, 100, 100);
    CBox& link = start.AddBox(4);
    link.Set({500, 0, 0}, 80, 900, 80);
    FakeElement& straight = Element(1);
    start.Attach(4, straight);
    straight.m_nLength = straight.m_nDrawnLength = 1000;
    straight.AddBox(6).Set({1000, 0, 0}, 100, 100, 100);
    InsertAll();

    Result r = Pick(310, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, -690);

    scene.SetShowSupports(true);
    r = Pick(310, 0, 3);
    ASSERT_TRUE(r.point.has_value());
    EXPECT_EQ(r.code, 100000000);
    ExpectNear(*r.point, {300, 0, 0});
    EXPECT_EQ(r.box, &link);
}

TEST_F(PickTest, AMarkerPartCatchesPointsOnItsPlane)
{
    CBox& body = Body({3000, 0, 0}, 100, 100, 100);
    CBox& marker = Element(1).AddBox(8);
    marker.Set({0, 0, 0}, 100, 100, 100);
    InsertAll();
    marker.m_nFaceFlags |= 0x70000000u;

    // Seen along its plane: the walk stops there, even above another box.
    EXPECT_FALSE(scene.Pick(CPoint(3000, 0)).has_value());

    scene.SetRotation(330, 315, 0, true, false);
    ASSERT_EQ(marker.GetPartTag(), 7);
    const C3DPoint nearby(300, 0, 200);
    const auto point = scene.Pick(scene.Project(nearby));
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->m_y, 0, 1e-6);
    EXPECT_LE(point->Distance(nearby), 3);
    (void)body;
    EXPECT_FALSE(scene.Pick(scene.Project({1500, 0, -900})).has_value()) << "too far from the marker";
}

} // namespace

/*
 * Checks the scene's geometry and its display list through public calls. The geometry tests turn a
 * scene to chosen angles and compare its projections, depths, normals and axis picks with figures
 * worked out by hand or by a separate rotation routine. The list tests insert boxes and read back
 * the drawing order, which runs from the rearmost node to the front one. Many tests first set the
 * rotation to zero, so that screen x and y equal scene x and y and a larger z is nearer the
 * viewer. Rotation therefore has to be set before the expected numbers mean anything.
 */
#include "document/CBox.h"
#include "document/CScene3D.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

using namespace qlm::test;

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance between the
// points. A tolerance of 0 demands equal values.
void ExpectNear(const C3DPoint& got, const C3DPoint& want, double tolerance, const std::string& what = "")
{
    EXPECT_NEAR(got.m_x, want.m_x, tolerance) << what;
    EXPECT_NEAR(got.m_y, want.m_y, tolerance) << what;
    EXPECT_NEAR(got.m_z, want.m_z, tolerance) << what;
}

// The rotation as three turns: about z by c, then y by b, then x by a (as
// row-vector frames), multiplied out independently of the scene.
C3DPoint Rotated(const C3DPoint& p, int a, int b, int c)
{
    // The angles are whole degrees, while the library's sine and cosine take radians.
    const double ra = a * std::numbers::pi / 180, rb = b * std::numbers::pi / 180, rc = c * std::numbers::pi / 180;
    // At c = 90 the point (1, 0, 0) becomes (0, -1, 0): the frame turns, so the point seems to
    // turn the other way.
    const double z1[3] = {std::cos(rc) * p.m_x + std::sin(rc) * p.m_y, -std::sin(rc) * p.m_x + std::cos(rc) * p.m_y,
                          p.m_z};
    // Works on z1, not on p, because the turns do not commute. At b = 90 the point (0, 0, 1000)
    // lands on (-1000, 0, 0).
    const double y1[3] = {std::cos(rb) * z1[0] - std::sin(rb) * z1[2], z1[1],
                          std::sin(rb) * z1[0] + std::cos(rb) * z1[2]};
    return {y1[0], std::cos(ra) * y1[1] + std::sin(ra) * y1[2], -std::sin(ra) * y1[1] + std::cos(ra) * y1[2]};
}

TEST(CScene3D, StartsAtTheDefaultViewWithAnEmptyList)
{
    CScene3D scene;
    EXPECT_EQ(scene.GetAngles(), (std::array<int, 3>{330, 315, 0}));
    EXPECT_EQ(scene.Iterate(10), nullptr);
    EXPECT_EQ(scene.Iterate(0), nullptr);
    EXPECT_TRUE(scene.GetDisplayList().IsEmpty());
    ExpectNear(scene.GetViewDirection(), Rotated({0, 0, 1}, 0, 0, 0), 2.0, "sanity");
}

TEST(CScene3D, RotationKeepsAnglesWithinAFullTurn)
{
    struct Case {
        std::array<int, 3> start;
        std::array<int, 3> delta;
        bool relative;
        std::array<int, 3> result;
    };
    // Results stay within 0 to 359, also after several turns either way. In the fourth case 10 -
    // 1000 = -990 needs three full turns added to give 90, and 20 + 1000 = 1020 loses two to give
    // 300.
    const Case cases[] = {
        {{355, 0, 0}, {10, 0, 0}, true, {5, 0, 0}},
        {{355, 0, 0}, {-30, 0, 0}, false, {330, 0, 0}},
        {{10, 20, 30}, {-720, -30, 350}, true, {10, 350, 20}},
        {{10, 20, 30}, {-1000, 1000, 0}, true, {90, 300, 30}},
        {{0, 0, 0}, {0, 0, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CScene3D scene;
        scene.SetRotation(c.start[0], c.start[1], c.start[2], false, false);
        scene.SetRotation(c.delta[0], c.delta[1], c.delta[2], true, c.relative);
        EXPECT_EQ(scene.GetAngles(), c.result);
    }
}

TEST(CScene3D, ProjectsKnownPointsAtSeveralRotations)
{
    CScene3D scene;
    scene.SetRotation(0, 0, 0, false, false);
    C3DPoint rotated;
    // The view point is truncated toward zero, so -3.9 gives -3 where rounding down would give -4.
    // The rotated point handed back keeps its fractions and its depth.
    EXPECT_EQ(scene.Project({10.7, -3.9, 5}, &rotated), CPoint(10, -3));
    EXPECT_DOUBLE_EQ(rotated.m_z, 5);

    const std::array<int, 3> rotations[] = {{330, 315, 0}, {30, 60, 90}, {0, 90, 0}, {45, 0, 200}, {359, 1, 180}};
    const C3DPoint points[] = {{1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}, {1234.5, -678.9, 4321}, {-1, -2, -3}};
    for (const auto& r : rotations) {
        scene.SetRotation(r[0], r[1], r[2], false, false);
        const std::string what = std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]);
        for (const C3DPoint& p : points) {
            const C3DPoint want = Rotated(p, r[0], r[1], r[2]);
            const CPoint view = scene.Project(p, &rotated);
            ExpectNear(rotated, want, 1e-9, what);
            // Compared with the scene's own rotated point and not with want: a difference of 1e-9
            // next to a whole number would truncate to a different pixel.
            EXPECT_EQ(view, CPoint(static_cast<int>(rotated.m_x), static_cast<int>(rotated.m_y))) << what;
            EXPECT_NEAR(scene.Depth(p), want.m_z, 1e-9) << what;
            ExpectNear(scene.Unrotate(rotated), p, 1e-9, what);
        }
        // The view direction is the screen's z axis turned back into the scene. Unprojecting the
        // screen origin at depth 1 has to yield the same vector.
        ExpectNear(scene.GetViewDirection(), scene.Unrotate({0, 0, 1}), 1e-12, what);
        ExpectNear(scene.Unproject(CPoint(0, 0), 1), scene.GetViewDirection(), 1e-12, what);
    }
}

TEST(CScene3D, IntersectsTheLineOfSightWithAPlane)
{
    CScene3D scene;
    scene.SetRotation(0, 0, 0, false, false);
    // The normal has length 2 on purpose: the hit must not depend on its length. With no rotation
    // the line of sight runs along z, so x and y come straight from the view point.
    const auto p = scene.IntersectPlane(CPoint(30, -40), {0, 0, 500}, {0, 0, 2});
    ASSERT_TRUE(p.has_value());
    ExpectNear(*p, {30, -40, 500}, 1e-9);
    EXPECT_FALSE(scene.IntersectPlane(CPoint(30, -40), {0, 0, 0}, {1, 0, 0}).has_value()) << "parallel";

    scene.SetRotation(330, 315, 0, false, false);
    const C3DPoint onPlane(250, 100, -75);
    // Truncation moves the view point by about 0.74 in x and 0.51 in y. The line of sight meets
    // this plane at a slant that doubles the y part, so the hit lies about 1.26 from the start,
    // within the limit of 2.
    const auto back = scene.IntersectPlane(scene.Project(onPlane), {0, 100, 0}, {0, 1, 0});
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->m_y, 100, 1e-9);
    EXPECT_LE(back->Distance(onPlane), 2) << "the view point is truncated";
}

TEST(CScene3D, FaceNormalsAreOutwardAndAsLongAsTheFaceArea)
{
    CBox box;
    // The sizes run along z, x and y in that order, so this box measures 200 in x, 100 in y and
    // 300 in z. Faces 0 and 4 look along x and have the area 300 * 100.
    box.Set({1, 2, 3}, 300, 200, 100);
    const double area[6] = {300 * 100, 200 * 100, 200 * 300, 200 * 300, 300 * 100, 200 * 100};
    for (int f = 0; f < 6; ++f)
        ExpectNear(CScene3D::FaceNormal(box, f), box.GetFaceNormal(f) * area[f], 1e-9, std::to_string(f));

    // Faces without area fall back to the unit normal.
    CBox flat;
    flat.Set({0, 0, 0}, 300, 200, 0); // faces 0, 1, 4 and 5 are lines
    ExpectNear(CScene3D::FaceNormal(flat, 0), {-1, 0, 0}, 0, "a line");
    ExpectNear(CScene3D::FaceNormal(flat, 2), {0, 200 * 300, 0}, 1e-9, "the flat face keeps its area");
    CBox point;
    ExpectNear(CScene3D::FaceNormal(point, 4), {1, 0, 0}, 0, "a point");
}

TEST(CScene3D, ProjectsBoxesAndCircles)
{
    CScene3D scene;
    scene.SetRotation(0, 0, 0, false, false);
    CBox box;
    box.Set({100, 200, 300}, 60, 20, 40);
    // Six faces with four bits apiece fill the low 24 bits. Setting them all beforehand shows that
    // projecting clears them and leaves the top byte as it was.
    box.m_nFaceFlags = 0xF1FFFFFFu;
    scene.ProjectBox(box);
    ExpectNear(box.m_BoundsMin, {90, 180, 270}, 0);
    ExpectNear(box.m_BoundsMax, {110, 220, 330}, 0);
    ExpectNear(box.m_ProjMin, {90, 180, 270}, 0);
    ExpectNear(box.m_Projected[7], box.GetCorner(7), 0);
    EXPECT_EQ(box.m_nFaceFlags, 0xF1000000u) << "nibbles cleared, list bit and tag kept";

    // The return value is the number of segments, 40, with one more point stored to close the
    // ring. The points start at the first radius and move away from the second: a quarter turn on,
    // index 10 is at (0, -100).
    EXPECT_EQ(scene.ProjectCircle({0, 0, 0}, {100, 0, 0}, {0, 100, 0}), 40);
    const auto& circle = scene.GetCircle();
    EXPECT_EQ(circle[0], CPoint(100, 0));
    EXPECT_EQ(circle[10], CPoint(0, -100));
    EXPECT_EQ(circle[20], CPoint(-100, 0));
    EXPECT_EQ(circle[40], circle[0]);
}

TEST(CScene3D, AxisTowardTheMouse)
{
    CScene3D scene;
    scene.SetRotation(0, 0, 0, false, false); // z points at the viewer: never chosen
    struct Case {
        CPoint mouse;
        int preferred;
        int bit;
        int distance;
    };
    // The second field is an axis index, the third a bit, 1 shifted by that index: +x, -x, +y, -y
    // are 1, 2, 4, 8. A diagonal mouse fits no axis, but preferred index 3 is accepted there and
    // gives 8. Distances are truncated: 300 by 300 is 424.26, hence 424.
    const Case cases[] = {
        {{500, 3}, -1, 1, 500},    {{-500, 0}, -1, 2, 500}, {{-500, -1}, -1, 2, 500}, // wraps round pi
        {{2, 300}, -1, 4, 300},    {{0, -300}, -1, 8, 300}, {{300, 300}, -1, -1, -1},
        {{300, 300}, 3, 8, 424},   {{500, 0}, 2, 1, 500}, // an earlier match comes first
        {{0, 0}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // The argument carries the preferred index in and the distance out, so it needs a fresh
        // copy for every case.
        int value = c.preferred;
        EXPECT_EQ(scene.AxisToward({0, 0, 0}, c.mouse, &value), c.bit) << c.mouse.x << "," << c.mouse.y;
        if (c.bit > 0) {
            EXPECT_EQ(value, c.distance) << c.mouse.x << "," << c.mouse.y;
        }
        EXPECT_EQ(scene.DistanceToward({0, 0, 0}, c.mouse, c.preferred), c.distance);
    }
    EXPECT_EQ(scene.AxisToward({0, 0, 0}, CPoint(500, 3)), 1) << "without in/out value";

    // At the default view +z and -z are seen; their bits are 32 and 16.
    scene.SetRotation(330, 315, 0, false, false);
    // The +z axis shows up at about (707, -353) on screen and -z on the opposite side, so the two
    // are told apart by direction.
    const CPoint towardZ = scene.Project({0, 0, 1000});
    EXPECT_EQ(scene.AxisToward({0, 0, 0}, towardZ), 32);
    const CPoint awayZ = scene.Project({0, 0, -1000});
    EXPECT_EQ(scene.AxisToward({0, 0, 0}, awayZ), 16);
}

TEST(CScene3D, SharedEdgeTableMatchesTheFaceCorners)
{
    for (int f = 0; f < 6; ++f)
        for (int g = 0; g < 6; ++g) {
            // The entry is the number of the edge of face f that also belongs to g. Edge e joins
            // corners e and e + 1 of f, and edge 3 closes back to corner 0, hence the modulo.
            const int e = CScene3D::kSharedEdge[f][g];
            if (f == g) {
                EXPECT_EQ(e, -1);
                continue;
            }
            if (g == OppositePort(f)) {
                EXPECT_EQ(e, -2);
                continue;
            }
            ASSERT_GE(e, 0);
            const std::set<int> corners(CBox::kFaceCorners[g], CBox::kFaceCorners[g] + 4);
            EXPECT_TRUE(corners.count(CBox::kFaceCorners[f][e]) && corners.count(CBox::kFaceCorners[f][(e + 1) % 4]))
                << f << "/" << g;
        }
}

using SceneListTest = SceneFixture;

// Face f owns the four bits starting at bit 4 * f, so 0x300303 reads as 3 for faces 0, 2 and 5 and
// zero for 1, 3 and 4.
TEST_F(SceneListTest, FaceFlagsOfTheDefaultView)
{
    CBox& box = Body({0, 0, 0}, 100, 100, 100);
    scene.Insert(&box);
    // The viewer looks from -x, +y, +z: faces 0, 2 and 5 turn toward it.
    EXPECT_EQ(box.m_nFaceFlags & CBox::kFaceNibbles, 0x300303u);
    EXPECT_TRUE(box.IsInList());
}

TEST_F(SceneListTest, BoxesTouchingOnScreenKeepTheirInsertionOrder)
{
    scene.SetRotation(0, 0, 0, false, false);
    // On screen a ends at x = 50, where b begins, and at y = 50, where c begins. A shared border
    // is no overlap, so the depths 0, 500 and -500 must not reorder them.
    CBox& a = Body({0, 0, 0}, 100, 100, 100);
    CBox& b = Body({100, 0, 500}, 100, 100, 100); // nearer, but only touching on screen
    CBox& c = Body({0, 100, -500}, 100, 100, 100);
    for (CBox* box : {&a, &b, &c})
        scene.Insert(box);
    EXPECT_EQ(Order(), (std::vector<CBox*>{&a, &b, &c}));
    EXPECT_TRUE(scene.GetDisplayList().IsConsistent());
}

TEST_F(SceneListTest, ABoxGetsAtMostTwoNodes)
{
    scene.SetRotation(0, 0, 0, false, false);
    CBox& a = Body({0, 0, 0}, 100, 100, 100);
    CBox& b = Body({50, 0, 300}, 100, 100, 100);
    scene.Insert(&a);
    scene.Insert(&b);
    scene.Insert(&a);
    const CDisplayList& list = scene.GetDisplayList();
    // Size counts nodes, not boxes: two for a and one for b.
    ASSERT_EQ(list.Size(), 3);
    // The second node lies in front of the first and is drawn after it.
    const std::vector<int> nodes = list.NodesOf(&a);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(list.HasEdge(nodes[1], nodes[0]));
    EXPECT_EQ(Order(), (std::vector<CBox*>{&a, &a, &b})) << "b stays in front of both";

    scene.Insert(&a);
    EXPECT_EQ(list.Size(), 3) << "no third node";

    // Walking marks the second node in the style word.
    EXPECT_EQ(scene.Iterate(10), &a);
    EXPECT_EQ(a.m_nStyle & CBox::kSecondNodeStyle, 0u);
    EXPECT_EQ(scene.Iterate(-1), &a);
    EXPECT_NE(a.m_nStyle & CBox::kSecondNodeStyle, 0u);
    EXPECT_EQ(scene.Iterate(-1), &b);
    EXPECT_EQ(scene.Iterate(-1), nullptr);
    EXPECT_EQ(scene.Iterate(0), &b);
    EXPECT_EQ(scene.Iterate(1), &a);
    // The walk stood on a's second node, from which -1 would have led to b. Getting null
    // afterwards shows that the position was dropped.
    EXPECT_EQ(scene.Iterate(7), nullptr);
    EXPECT_EQ(scene.Iterate(-1), nullptr) << "an unknown code resets the walk";

    // One call takes out both nodes of the box.
    scene.Remove(&a);
    EXPECT_EQ(Order(), (std::vector<CBox*>{&b}));
    EXPECT_FALSE(a.IsInList());
    EXPECT_TRUE(list.IsConsistent());
    EXPECT_TRUE(list.NodesOf(&b).size() == 1 && !list.HasEdge(list.NodesOf(&b)[0], list.NodesOf(&b)[0]));
}

TEST_F(SceneListTest, ASecondNodeBehindAnOrderAlreadyKept)
{
    // a's second node would go in front of a, but c (in front of the new
    // node) is behind a: the kept order wins and no edge closes a ring.
    scene.SetRotation(0, 0, 0, false, false);
    CBox& a = Body({0, 0, 0}, 100, 100, 100);
    scene.Insert(&a);
    ASSERT_EQ(Order().size(), 1u);
    scene.Insert(&a);
    EXPECT_EQ(Order(), (std::vector<CBox*>{&a, &a}));
    EXPECT_TRUE(scene.GetDisplayList().IsConsistent());
}

TEST_F(SceneListTest, ClearAndResortKeepEveryBox)
{
    std::vector<CBox*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(&Body({i * 120.0, (i % 2) * 80.0, -i * 90.0}, 300, 200, 150));
    for (CBox* box : boxes)
        scene.Insert(box);
    scene.SetRotation(40, -70, 10, true, true);
    std::vector<CBox*> order = Order();
    // Turning the view may change the drawing order, so only membership is compared.
    EXPECT_EQ(std::set<CBox*>(order.begin(), order.end()), std::set<CBox*>(boxes.begin(), boxes.end()));
    EXPECT_TRUE(scene.GetDisplayList().IsConsistent());
    for (CBox* box : boxes)
        EXPECT_TRUE(box->IsInList());
    scene.Clear();
    EXPECT_TRUE(Order().empty());
    for (CBox* box : boxes)
        EXPECT_FALSE(box->IsInList());
}

TEST_F(SceneListTest, ABatchSortsEachBoxOnceAtItsOuterEnd)
{
    scene.SetRotation(0, 0, 0, false, false);
    CBox& a = Body({0, 0, 0}, 100, 100, 100);
    CBox& b = Body({50, 0, 300}, 100, 100, 100); // in front of a
    CBox& c = Body({0, 100, -500}, 100, 100, 100);
    CBox& gone = Body({500, 500, 0}, 100, 100, 100);
    // Batches nest: two are opened, and only the second EndBatch sorts the noted boxes into the
    // list.
    scene.BeginBatch();
    scene.BeginBatch();
    scene.Insert(&b);
    scene.Insert(&a);
    scene.Insert(&gone);
    scene.Insert(&c);
    // Removing within a batch cancels the note. After the later inserts a, c, b, a remain. Sorting
    // puts a, c and b in turn, then slips the second a in before b, which covers it: a, c, a, b.
    scene.Remove(&b);
    scene.Remove(&gone);
    scene.Insert(&b);
    scene.Insert(&a);
    scene.Insert(&a); // a third time: no third node
    // Noted boxes know they are in the scene and count their nodes.
    EXPECT_TRUE(a.IsInList() && b.IsInList() && c.IsInList());
    EXPECT_FALSE(gone.IsInList());
    EXPECT_EQ(scene.CountNodes(&a), 2);
    EXPECT_EQ(scene.CountNodes(&b), 1);
    EXPECT_EQ(scene.CountNodes(&gone), 0);
    scene.EndBatch();
    EXPECT_TRUE(Order().empty()) << "the outer batch is still open";
    scene.EndBatch();
    // Sorted in the order they last entered, b in front of both nodes of a.
    EXPECT_EQ(Order(), (std::vector<CBox*>{&a, &c, &a, &b}));
    EXPECT_EQ(scene.GetDisplayList().NodesOf(&a).size(), 2u);
    EXPECT_TRUE(scene.GetDisplayList().IsConsistent());

    // A batch cleared before its end leaves the scene empty.
    scene.BeginBatch();
    // Clear has to drop the notes as well as the list. Otherwise EndBatch would bring c back.
    scene.Clear();
    scene.Insert(&c);
    scene.Clear();
    scene.EndBatch();
    EXPECT_TRUE(Order().empty());
    EXPECT_FALSE(c.IsInList());
}

} // namespace

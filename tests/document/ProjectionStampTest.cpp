#include "document/CBox.h"
#include "document/CSceneGrid.h"
#include "document/CScene3D.h"

#include "SceneFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace {

using namespace qlm::test;

// Bit for bit: a kept projection must be the one a fresh projection gives.
bool Same(const C3DPoint& a, const C3DPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the box holds what the scene projects from its present corners.
::testing::AssertionResult ProjectedAfresh(const CBox& box, const CScene3D& scene)
{
    CBox fresh;
    fresh.SetCorners(box.Corners());
    scene.ProjectBox(fresh);
    for (std::size_t i = 0; i < 8; ++i)
        if (!Same(box.m_Projected[i], fresh.m_Projected[i]))
            return ::testing::AssertionFailure() << "corner " << i << " projected at " << box.m_Projected[i].m_x << ", "
                                                 << box.m_Projected[i].m_y << " not " << fresh.m_Projected[i].m_x
                                                 << ", " << fresh.m_Projected[i].m_y;
    if (!Same(box.m_ProjMin, fresh.m_ProjMin) || !Same(box.m_ProjMax, fresh.m_ProjMax))
        return ::testing::AssertionFailure() << "view bounds";
    if (!Same(box.m_BoundsMin, fresh.m_BoundsMin) || !Same(box.m_BoundsMax, fresh.m_BoundsMax))
        return ::testing::AssertionFailure() << "world bounds";
    return ::testing::AssertionSuccess();
}

class ProjectionStampTest : public SceneFixture {};

TEST_F(ProjectionStampTest, EveryChangeOfTheCornersOrOfTheViewProjectsAgain)
{
    CScene3D other;
    other.SetRotation(10, 20, 30, false, false);
    FakeRun otherRun;
    otherRun.scene = &other;

    struct Case {
        std::string what;
        std::function<void(FakeElement&, CBox&)> change;
        const CScene3D* projector; // the scene the box answers to afterwards
    };
    const Case cases[] = {
        {"the centre moves", [](FakeElement&, CBox& b) { b.SetCentre(b.m_Centre + C3DPoint(0.5, 0, 0)); }, &scene},
        {"the length changes", [](FakeElement&, CBox& b) { b.SetLength(b.GetLength() + 2); }, &scene},
        {"the width changes", [](FakeElement&, CBox& b) { b.SetWidth(b.GetWidth() + 2); }, &scene},
        {"the height changes", [](FakeElement&, CBox& b) { b.SetHeight(b.GetHeight() + 2); }, &scene},
        {"the axes turn",
         [](FakeElement&, CBox& b) {
             b.SetAxes({C3DPoint(0, 1, 0), C3DPoint(-1, 0, 0), C3DPoint(0, 0, 1)});
             b.ComputeCorners();
         },
         &scene},
        {"a corner is written directly",
         [](FakeElement&, CBox& b) {
             b.SetCorner(5, b.GetCorner(5) + C3DPoint(0, 0, 1));
             b.UpdateProjection();
         },
         &scene},
        {"the view turns without a resort",
         [this](FakeElement&, CBox& b) {
             scene.SetRotation(5, 0, 0, false, true);
             b.UpdateProjection();
         },
         &scene},
        {"the view turns away with a resort and back without",
         [this](FakeElement&, CBox& b) {
             scene.Insert(&b);
             scene.SetRotation(40, 0, 0, true, true);
             scene.SetRotation(-40, 0, 0, false, true);
             b.UpdateProjection();
             scene.Remove(&b);
         },
         &scene},
        {"the element moves to a run of another view",
         [&](FakeElement& e, CBox& b) {
             e.m_run.scene = &other;
             b.Set(b.m_Centre, b.GetLength(), b.GetWidth(), b.GetHeight());
         },
         &other},
        {"the same box is set again unchanged",
         [](FakeElement&, CBox& b) { b.Set(b.m_Centre, b.GetLength(), b.GetWidth(), b.GetHeight()); }, &scene},
    };
    for (const Case& c : cases) {
        FakeRun ownRun;
        ownRun.scene = &scene;
        scene.SetRotation(-30, -45, 0, false, false);
        FakeElement element(ownRun);
        CBox& box = element.AddBox(CBoxOwner::kBodySlot);
        box.Set({1000, -250, 40}, 600, 200, 100);
        ASSERT_TRUE(ProjectedAfresh(box, scene)) << c.what;
        c.change(element, box);
        EXPECT_TRUE(ProjectedAfresh(box, *c.projector)) << c.what;
    }
}

TEST_F(ProjectionStampTest, AnUnchangedBoxKeepsItsProjectionButLosesItsFaceNibbles)
{
    CBox& box = Body({0, 0, 0}, 400, 100, 100);
    // A value no projection gives: it stays only while the box is not
    // projected again.
    box.m_Projected[0] = C3DPoint(7e9, 7e9, 7e9);
    box.m_nFaceFlags = 0x10FFFFFFu;
    box.Set({0, 0, 0}, -400, 100, -100);
    EXPECT_TRUE(Same(box.m_Projected[0], C3DPoint(7e9, 7e9, 7e9))) << "same corners, same view: not projected";
    EXPECT_EQ(box.m_nFaceFlags, 0x10000000u) << "face nibbles cleared as by a projection";

    box.ClearProjectionStamp();
    box.UpdateProjection();
    EXPECT_TRUE(ProjectedAfresh(box, scene)) << "a cleared stamp projects again";
}

TEST_F(ProjectionStampTest, ALoadedBoxIsProjectedFromItsStoredCorners)
{
    CBox& box = Body({300, 200, 100}, 500, 120, 80);
    const std::string bytes = StoreBytes([&](CArchive& ar) { box.Serialize(ar); });
    // The same owner and view, other corners stored: the load projects them.
    box.Set({-300, 0, 0}, 10, 10, 10);
    LoadBytes(bytes, [&](CArchive& ar) { box.Serialize(ar); });
    EXPECT_TRUE(Same(box.GetCorner(3), Body({300, 200, 100}, 500, 120, 80).GetCorner(3)));
    EXPECT_TRUE(ProjectedAfresh(box, scene));
}

// Corners set again from the same centre, axes and extents are kept as
// they are; any other input, down to the sign of a zero, computes them anew.
TEST_F(ProjectionStampTest, CornersFollowEveryChangeOfCentreAxesOrExtents)
{
    const std::array<C3DPoint, 3> turned = {C3DPoint(0, 0, 1), C3DPoint(0, 1, 0), C3DPoint(-1, 0, 0)};
    struct Case {
        std::string what;
        std::function<void(CBox&)> change;
    };
    const Case cases[] = {
        {"set again unchanged", [](CBox& b) { b.Set(b.m_Centre, b.GetLength(), b.GetWidth(), b.GetHeight()); }},
        {"the centre moves", [](CBox& b) { b.Set(b.m_Centre + C3DPoint(0, 0.25, 0), 300, 80, 60); }},
        {"a zero of the centre turns negative",
         [](CBox& b) {
             // Without width the sign of the zero reaches the corners.
             b.Set(C3DPoint(0, 500, 0), 300, 0, 60);
             b.Set(C3DPoint(-0.0, 500, 0), 300, 0, 60);
         }},
        {"the extents swap", [](CBox& b) { b.Set(b.m_Centre, 300, 60, 80); }},
        {"a corner is written directly, then the box is set unchanged",
         [](CBox& b) {
             b.SetCorner(6, C3DPoint(1, 2, 3));
             b.Set(b.m_Centre, 300, 80, 60);
         }},
        {"an axis turns, then the box is set unchanged",
         [&](CBox& b) {
             b.SetAxes(turned);
             b.Set(b.m_Centre, 300, 80, 60);
         }},
        {"an axis turns back after a load",
         [&](CBox& b) {
             const std::string bytes = StoreBytes([&](CArchive& ar) { b.Serialize(ar); });
             b.SetAxes(turned);
             b.Set(b.m_Centre, 300, 80, 60);
             LoadBytes(bytes, [&](CArchive& ar) { b.Serialize(ar); });
             b.SetAxes({C3DPoint(1, 0, 0), C3DPoint(0, 1, 0), C3DPoint(0, 0, 1)});
             b.Set(b.m_Centre, 300, 80, 60);
         }},
    };
    for (const Case& c : cases) {
        CBox& box = Body({0, 500, 0}, 300, 80, 60);
        c.change(box);
        // A box that never had corners, given the same inputs.
        CBox fresh;
        fresh.SetAxes(box.Axes());
        fresh.Set(box.m_Centre, box.GetLength(), box.GetWidth(), box.GetHeight());
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_TRUE(Same(box.Corners()[i], fresh.Corners()[i])) << c.what << ", corner " << i;
        EXPECT_TRUE(ProjectedAfresh(box, scene)) << c.what;
    }
}

// The facing a box had on entry is kept with its projection stamp, so
// that it must follow whatever the stamp does not see.
TEST_F(ProjectionStampTest, FacingOnEntryFollowsCornersViewAndTheAxesOfAFlatBox)
{
    const auto facing = [](const CBox& b) { return b.m_nFaceFlags & CBox::kFaceNibbles; };
    // What a box never entered before gets at the scene's present view.
    const auto facingAfresh = [&](const CBox& b) {
        CBox fresh;
        fresh.SetAxes(b.Axes());
        fresh.Set(b.m_Centre, b.GetLength(), b.GetWidth(), b.GetHeight());
        scene.ProjectBox(fresh);
        scene.UpdateFaceFlags(fresh);
        return facing(fresh);
    };
    const auto enterAgain = [&](CBox& b) {
        scene.Remove(&b);
        b.UpdateProjection();
        scene.Insert(&b);
    };

    CBox& box = Body({0, 0, 0}, 300, 80, 60);
    scene.Insert(&box);
    const std::uint32_t first = facing(box);
    EXPECT_EQ(first, facingAfresh(box));
    enterAgain(box);
    EXPECT_EQ(facing(box), first) << "entered again unmoved";

    box.SetAxes({C3DPoint(-1, 0, 0), C3DPoint(0, -1, 0), C3DPoint(0, 0, 1)});
    box.ComputeCorners();
    enterAgain(box);
    EXPECT_EQ(facing(box), facingAfresh(box)) << "turned half a turn";
    EXPECT_NE(facing(box), first);

    scene.SetRotation(90, 0, 0, false, true);
    enterAgain(box);
    EXPECT_EQ(facing(box), facingAfresh(box)) << "after the view turned";

    // Without extents every corner is the centre: the axes alone tell the
    // faces apart, and turning them leaves the corners as they were.
    scene.SetRotation(-30, -45, 0, false, false);
    CBox& flat = Body({500, 0, 0}, 0, 0, 0);
    scene.Insert(&flat);
    const std::uint32_t flatFirst = facing(flat);
    flat.SetAxes({C3DPoint(-1, 0, 0), C3DPoint(0, -1, 0), C3DPoint(0, 0, -1)});
    flat.ComputeCorners();
    enterAgain(flat);
    EXPECT_EQ(facing(flat), facingAfresh(flat));
    EXPECT_NE(facing(flat), flatFirst);
}

// A box along the world axes takes its corners, projection and facing from
// two corners; they must be, bit for bit, what the general sums over eight
// corners give, at any centre and view.
TEST_F(ProjectionStampTest, ABoxAlongTheWorldAxesMatchesTheGeneralSums)
{
    // Corner i: the centre, then the half width added (bit 1) or taken,
    // the half height taken (bit 0) or added, the half length taken (bit 2)
    // or added, each as a vector along its axis.
    const auto generalCorner = [](const C3DPoint& centre, int length, int width, int height, int i) {
        const C3DPoint w = C3DPoint(1, 0, 0) * (width * 0.5);
        const C3DPoint h = C3DPoint(0, 1, 0) * (height * 0.5);
        const C3DPoint l = C3DPoint(0, 0, 1) * (length * 0.5);
        C3DPoint c = (i & 2) ? centre + w : centre - w;
        c = (i & 1) ? c - h : c + h;
        return (i & 4) ? c - l : c + l;
    };
    struct Extents {
        int length, width, height;
    };
    const double huge = std::numeric_limits<double>::max();
    const C3DPoint centres[] = {{0, 0, 0},          {-0.0, -0.0, -0.0},    {1000.25, -250.5, 40},
                                {-50, 25, -12.5},   {0.1, 1e-300, -7.3},   {1e17, -1e17, 3},
                                {huge, -huge, 0.5}};
    const Extents extents[] = {{1, 1, 1}, {600, 200, 100}, {25, 100, 50}, {3, 2147483647, 5}};
    const int views[][3] = {{-30, -45, 0}, {0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {10, 20, 30}, {180, 270, 90}};
    for (const auto& view : views) {
        scene.SetRotation(view[0], view[1], view[2], false, false);
        for (const C3DPoint& centre : centres)
            for (const Extents& e : extents) {
                const std::string what = "centre " + std::to_string(centre.m_x) + ", " + std::to_string(centre.m_y) +
                                         ", " + std::to_string(centre.m_z) + ", length " + std::to_string(e.length) +
                                         ", view " + std::to_string(view[0]) + " " + std::to_string(view[1]) +
                                         " " + std::to_string(view[2]);
                CBox box;
                box.Set(centre, e.length, e.width, e.height);
                ASSERT_TRUE(box.IsAxisGrid()) << what;
                for (int i = 0; i < 8; ++i)
                    ASSERT_TRUE(Same(box.GetCorner(i), generalCorner(centre, e.length, e.width, e.height, i)))
                        << what << ", corner " << i;
                scene.ProjectBox(box);
                scene.UpdateFaceFlags(box);
                EXPECT_TRUE(ProjectedAfresh(box, scene)) << what;
                // The same corners written directly take the general way.
                CBox general;
                general.SetCorners(box.Corners());
                scene.ProjectBox(general);
                scene.UpdateFaceFlags(general);
                EXPECT_EQ(box.m_nFaceFlags & CBox::kFaceNibbles, general.m_nFaceFlags & CBox::kFaceNibbles) << what;
            }
    }
}

TEST(CBoxSlot, TheSlotFollowsTheBoxFromSlotToSlot)
{
    FakeRun run;
    FakeElement element(run);
    CBox& box = element.AddBox(3);
    EXPECT_EQ(box.GetSlot(), 3);
    element.MoveBox(3, 12);
    EXPECT_EQ(box.GetSlot(), 12);
    element.MoveBox(12, 0);
    EXPECT_EQ(box.GetSlot(), 0);
    CBox stranger;
    stranger.m_pOwner = &element;
    EXPECT_EQ(stranger.GetSlot(), CBoxOwner::kBoxSlots) << "an owner that does not hold the box";
    stranger.m_pOwner = nullptr;
    EXPECT_EQ(stranger.GetSlot(), CBoxOwner::kBoxSlots);
}

TEST(CSceneGrid, AQueryMeetsEveryNodeFiledInACellItCovers)
{
    struct Rect {
        double x0, y0, x1, y1;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-60000, 60000);
    std::uniform_real_distribution<double> size(0, 5000);
    std::vector<Rect> rects;
    for (int i = 0; i < 600; ++i) {
        const double x = at(random), y = at(random);
        rects.push_back({x, y, x + size(random), y + size(random)});
    }
    rects.push_back({-1e13, 0, 0, 1}); // too far out for the cells: large
    rects.push_back({0, 0, 60000, 100}); // too wide for the cells: large

    const auto meets = [](const CSceneGrid::Cells& a, const CSceneGrid::Cells& b) {
        return a.large || b.large || (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1);
    };
    CSceneGrid grid;
    for (int round = 0; round < 2; ++round) {
        std::vector<CSceneGrid::Cells> filed(rects.size());
        std::vector<bool> present(rects.size(), true);
        for (std::size_t i = 0; i < rects.size(); ++i)
            filed[i] = grid.Add(static_cast<int>(i), rects[i].x0, rects[i].y0, rects[i].x1, rects[i].y1);
        for (std::size_t i = 0; i < rects.size(); i += 3) {
            grid.Remove(static_cast<int>(i), filed[i]);
            present[i] = false;
        }
        for (std::size_t q = 0; q < rects.size(); q += 7) {
            const Rect& r = rects[q];
            std::vector<int> found;
            grid.Query(r.x0, r.y0, r.x1, r.y1, found);
            const std::set<int> got(found.begin(), found.end());
            std::set<int> want;
            const CSceneGrid::Cells cells = CSceneGrid::CellsOf(r.x0, r.y0, r.x1, r.y1);
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (present[i] && meets(cells, filed[i]))
                    want.insert(static_cast<int>(i));
            EXPECT_EQ(got, want) << "round " << round << ", query " << q;
        }
        grid.Clear();
        std::vector<int> none;
        grid.Query(-1e13, -1e13, 1e13, 1e13, none);
        EXPECT_TRUE(none.empty()) << "round " << round;
    }
}

TEST(CSceneGrid, QueryAndAddMeetsTheNodesFiledInTheCellsThenFilesTheNode)
{
    // Rectangles along a crooked path, as a run's boxes come, crossing
    // tiles of cells on both sides of zero, some taken out again; each fill
    // takes another path over the same cells, so that nodes of an earlier
    // fill must not show.
    const auto meets = [](const CSceneGrid::Cells& a, const CSceneGrid::Cells& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    CSceneGrid grid;
    for (int fill = 0; fill < 3; ++fill) {
        std::mt19937 random(11 + static_cast<unsigned>(fill));
        std::uniform_real_distribution<double> step(-900, 1600);
        std::uniform_real_distribution<double> size(0, 4000);
        double x = -20000, y = -15000;
        std::vector<CSceneGrid::Cells> filed;
        std::vector<bool> present;
        for (int node = 0; node < 400; ++node) {
            x += step(random);
            y += step(random);
            const CSceneGrid::Cells cells = CSceneGrid::CellsOf(x, y, x + size(random), y + size(random));
            std::vector<int> met;
            grid.QueryAndAdd(node, cells, met);
            std::set<int> want;
            for (std::size_t r = 0; r < filed.size(); ++r)
                if (present[r] && meets(cells, filed[r]))
                    want.insert(static_cast<int>(r));
            EXPECT_EQ(std::set<int>(met.begin(), met.end()), want) << "fill " << fill << ", node " << node;
            filed.push_back(cells);
            present.push_back(true);
            if (node % 5 == 4) { // every fifth node goes again, one from some way back
                grid.Remove(node - 4, filed[static_cast<std::size_t>(node - 4)]);
                present[static_cast<std::size_t>(node - 4)] = false;
            }
        }
        grid.Clear();
    }
}

TEST(CSceneGrid, CellsAreTheFloorOfTheCoordinateOverTheCellSize)
{
    // Cells are 1024 view units across; a cell starts at a multiple of it.
    struct Case {
        double v;
        std::int64_t cell;
    };
    const Case cases[] = {
        {0.0, 0},         {-0.0, 0},          {1e-300, 0},         {-1e-300, -1},       {1023.999, 0},
        {1024.0, 1},      {-1024.0, -1},      {-1024.0001, -2},    {-1023.5, -1},       {5 * 1024.0 + 0.5, 5},
        {-5 * 1024.0, -5}, {1e12, 976562500}, {-1e12, -976562500}, {-1e12 + 0.5, -976562500},
    };
    for (const Case& c : cases) {
        const CSceneGrid::Cells cells = CSceneGrid::CellsOf(c.v, c.v, c.v, c.v);
        EXPECT_FALSE(cells.large) << c.v;
        EXPECT_EQ(cells.x0, c.cell) << c.v;
        EXPECT_EQ(cells.y1, c.cell) << c.v;
    }
    // Beyond reach, infinite or not a number in any coordinate: large.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {1.000001e12, -1.000001e12, inf, -inf, nan}) {
        EXPECT_TRUE(CSceneGrid::CellsOf(v, 0, 1, 1).large) << v;
        EXPECT_TRUE(CSceneGrid::CellsOf(0, v, 1, 1).large) << v;
        EXPECT_TRUE(CSceneGrid::CellsOf(0, 0, v, 1).large) << v;
        EXPECT_TRUE(CSceneGrid::CellsOf(0, 0, 1, v).large) << v;
    }
}

} // namespace

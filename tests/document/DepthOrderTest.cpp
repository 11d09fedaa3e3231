/*
 * Checks that the scene's display list draws boxes from back to front, using sampled lines of
 * sight as an independent answer. Most tests set a rotation, place boxes owned by fake elements,
 * insert them and compare list positions with a matrix of which box covers which. Others skip the
 * list and call the pairwise depth comparison directly, where links, ports and tags decide the
 * order. The matrix belongs to one rotation and one placement, so it has to be worked out again
 * when either changes.
 */
#include "document/CBox.h"
#include "document/CScene3D.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

using namespace qlm::test;

class DepthOrderTest : public SceneFixture {
protected:
    // A bar from one point to another (extended at both ends), its width
    // across the line of sight of the unrotated view.
    CBox& Bar(const C3DPoint& from, const C3DPoint& to, double extension, int width, int height)
    {
        // The bar's length axis runs from one point to the other, and its width axis is that
        // direction turned a quarter in the xy plane. For (0,0,0) to (400,0,100) the width axis is
        // (0,1,0). The two points must differ in x or y: a bar parallel to z would make across
        // zero and the division meaningless.
        CBox& bar = Element().AddBox(CBoxOwner::kBodySlot);
        const C3DPoint d = to - from;
        const double length = std::sqrt(CScene3D::DotProduct(d, d));
        const C3DPoint along = d / length;
        const double across = std::hypot(along.m_x, along.m_y);
        const C3DPoint side(-along.m_y / across, along.m_x / across, 0);
        bar.SetAxes({side, CScene3D::Cross(along, side), along});
        // The length is cut to a whole number after both extensions are added: 412.3 between the
        // points plus 2 * 60 gives 532.
        bar.Set((from + to) / 2.0, static_cast<int>(length + 2 * extension), width, height);
        return bar;
    }

    // front[i][j]: box i lies in front of box j on screen (1), behind (-1),
    // or they do not overlap (0).
    std::vector<std::vector<int>> FrontMatrix(const std::vector<CBox*>& boxes, int samples = 40)
    {
        std::vector<std::vector<int>> front(boxes.size(), std::vector<int>(boxes.size(), 0));
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Each pair is sampled once and mirrored with its sign turned. A 2 has no
                // opposite, so it is copied as it is, and the drawing check below rejects it.
                front[i][j] = FrontByLinesOfSight(*boxes[i], *boxes[j], 3.0, samples);
                front[j][i] = front[i][j] == 2 ? 2 : -front[i][j];
            }
        return front;
    }

    // Every pair that overlaps on screen is drawn back to front.
    void ExpectDrawnBackToFront(const std::vector<CBox*>& boxes, const std::string& what,
                                const std::vector<std::vector<int>>& front)
    {
        ASSERT_TRUE(scene.GetDisplayList().IsConsistent()) << what;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                ASSERT_NE(front[i][j], 2) << what;
                // A higher position means drawn later, hence on top. Pairs marked 0 are not
                // checked, since either order looks the same on screen.
                if (front[i][j] == 1) {
                    EXPECT_GT(Position(boxes[i]), Position(boxes[j])) << what << ": " << i << " over " << j;
                } else if (front[i][j] == -1) {
                    EXPECT_LT(Position(boxes[i]), Position(boxes[j])) << what << ": " << j << " over " << i;
                }
            }
    }
    void ExpectDrawnBackToFront(const std::vector<CBox*>& boxes, const std::string& what)
    {
        // The matrix is sampled at the time of the call, so it reflects the scene's present
        // rotation. A caller that checks the same placement twice can pass its own matrix to the
        // other overload instead.
        ExpectDrawnBackToFront(boxes, what, FrontMatrix(boxes));
    }
};

TEST_F(DepthOrderTest, OverlappingBoxesAtSeveralRotations)
{
    const std::array<int, 3> rotations[] = {{330, 315, 0}, {0, 0, 0}, {30, 45, 0}, {300, 200, 10},
                                            {90, 0, 0},    {180, 30, 0}, {10, 100, 250}};
    // Each two centres are more than 200 apart along at least one axis, so the cubes of side 200
    // never touch; the first two, for example, are 250 apart in x.
    const C3DPoint centres[] = {{0, 0, 0}, {250, 100, 120}, {-100, 300, 60}, {120, -80, -260}};
    int ordered = 0;
    for (const auto& r : rotations) {
        for (int first = 0; first < 4; ++first) {
            // The scene is emptied before the elements go, so that its list does not keep pointers
            // to their boxes.
            scene.Clear();
            elements.clear();
            scene.SetRotation(r[0], r[1], r[2], false, false);
            std::vector<CBox*> boxes;
            // The starting centre moves round, so each rotation sees four insertion orders: with
            // first at 2 the centres go in as 2, 3, 0, 1.
            for (int i = 0; i < 4; ++i)
                boxes.push_back(&Body(centres[(first + i) % 4], 200, 200, 200));
            for (CBox* box : boxes)
                scene.Insert(box);
            ExpectDrawnBackToFront(boxes, std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                              std::to_string(r[2]) + " first " + std::to_string(first));
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    ordered += FrontByLinesOfSight(*boxes[i], *boxes[j]) != 0;
        }
    }
    // Seven rotations, four starts and six pairs give 168 comparisons. Without this floor the test
    // could pass on boxes that hardly ever cover one another.
    EXPECT_GT(ordered, 40) << "the cases must overlap on screen";
}

TEST_F(DepthOrderTest, ARingOfThreeKeepsTwoOfItsOrders)
{
    // Three bars on the sides of a triangle, each rising toward the viewer
    // along its side: a over b at one corner, b over c at the next, c over a
    // at the last.
    scene.SetRotation(0, 0, 0, false, false);
    // The corners of an equilateral triangle with side 400, its height being 400 * sin 60 degrees
    // = 346.41.
    const C3DPoint ab(400, 0, 0), bc(200, 346.41, 0), ca(0, 0, 0);
    const C3DPoint up(0, 0, 100);
    // Each bar starts at z 0 and ends at z 100, where the next one starts at 0. At corner ab, bar
    // a is therefore 100 nearer the viewer than b. The extension of 60 makes the bars cross beyond
    // the corners.
    CBox& a = Bar(ca, ab + up, 60, 30, 10);
    CBox& b = Bar(ab, bc + up, 60, 30, 10);
    CBox& c = Bar(bc, ca + up, 60, 30, 10);
    // The geometry must really form a ring, or the edge counts below would prove nothing.
    ASSERT_EQ(FrontByLinesOfSight(a, b), 1);
    ASSERT_EQ(FrontByLinesOfSight(b, c), 1);
    ASSERT_EQ(FrontByLinesOfSight(c, a), 1);

    const std::array<CBox*, 3> orders[] = {{&a, &b, &c}, {&c, &a, &b}, {&b, &a, &c}};
    for (const auto& order : orders) {
        scene.Clear();
        for (CBox* box : order)
            scene.Insert(box);
        const CDisplayList& list = scene.GetDisplayList();
        ASSERT_EQ(list.Size(), 3);
        ASSERT_TRUE(list.IsConsistent());
        // Each box is inserted once, so its first node is its only one.
        const auto node = [&](const CBox* box) { return list.NodesOf(box)[0]; };
        const std::pair<CBox*, CBox*> ring[] = {{&a, &b}, {&b, &c}, {&c, &a}};
        int kept = 0;
        for (const auto& [front, back] : ring) {
            // Edges run from the box in front to the one behind. Even the relation that gets
            // dropped must not be stored the wrong way round.
            EXPECT_FALSE(list.HasEdge(node(back), node(front)));
            if (list.HasEdge(node(front), node(back))) {
                ++kept;
                EXPECT_GT(Position(front), Position(back));
            }
        }
        EXPECT_EQ(kept, 2) << "the comparison that closes the ring adds no edge";
    }
    // Inserted a, b, c: c's edge to a would close the ring.
    scene.Clear();
    for (CBox* box : {&a, &b, &c})
        scene.Insert(box);
    // The edges a to b and b to c remain, and the list starts at the back, so a is drawn last
    // although c covers it at one corner.
    EXPECT_EQ(Order(), (std::vector<CBox*>{&c, &b, &a}));
}

// Random boxes that do not touch, seen at random rotations: drawing the list
// in order never paints a box over one that lies in front of it.
TEST_F(DepthOrderTest, DrawingOrderAgreesWithLinesOfSight)
{
    // The fixed seed repeats the same rounds, but the standard leaves the distributions' and the
    // shuffle's exact results to the library, so another one may produce other boxes.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> angle(0, 359), extent(60, 900), count(8, 16);
    std::uniform_real_distribution<double> position(-1200, 1200);
    int checked = 0, skipped = 0, overlapping = 0;
    for (int round = 0; round < 40; ++round) {
        scene.Clear();
        elements.clear();
        scene.SetRotation(angle(random), angle(random), angle(random), false, false);
        std::vector<CBox*> boxes;
        const int wanted = count(random);
        // The limit on attempts ends the search when the space is crowded; a round may then go on
        // with fewer boxes than wanted.
        for (int attempt = 0; attempt < 400 && static_cast<int>(boxes.size()) < wanted; ++attempt) {
            const C3DPoint centre(position(random), position(random), position(random));
            const int l = extent(random), w = extent(random), h = extent(random);
            // Width lies along x, height along y and length along z. Two boxes of widths 100 and
            // 200 count as apart in x from (100 + 200) / 2 + 30 = 180 between centres.
            const auto apart = [&](const CBox* o) {
                // At least 30 apart along one axis.
                return std::abs(centre.m_x - o->m_Centre.m_x) >= (w + o->m_nWidth) / 2.0 + 30 ||
                       std::abs(centre.m_y - o->m_Centre.m_y) >= (h + o->m_nHeight) / 2.0 + 30 ||
                       std::abs(centre.m_z - o->m_Centre.m_z) >= (l + o->m_nLength) / 2.0 + 30;
            };
            if (std::all_of(boxes.begin(), boxes.end(), apart))
                boxes.push_back(&Body(centre, l, w, h));
        }
        // The shuffle has to come before the matrix is built, because its rows and columns follow
        // the order of this vector.
        std::shuffle(boxes.begin(), boxes.end(), random);

        // The true order; a ring has no drawing order, so such sets are skipped.
        const std::vector<std::vector<int>> front = FrontMatrix(boxes, 24);
        // 0 is a box not yet visited, 1 one on the path being followed, and 2 one whose followers
        // are all done without a ring. Reaching a 1 again closes a ring.
        std::vector<int> state(boxes.size(), 0);
        std::function<bool(std::size_t)> cyclic = [&](std::size_t v) {
            state[v] = 1;
            for (std::size_t w = 0; w < boxes.size(); ++w)
                if (front[v][w] == 1 && (state[w] == 1 || (state[w] == 0 && cyclic(w))))
                    return true;
            state[v] = 2;
            return false;
        };
        bool ring = false;
        // Not every box can be reached from the first, so the search starts again from each one
        // still unvisited.
        for (std::size_t v = 0; v < boxes.size() && !ring; ++v)
            ring = state[v] == 0 && cyclic(v);
        if (ring) {
            ++skipped;
            continue;
        }
        // An overlapping pair holds one 1 and one -1 in the matrix, so counting the 1s counts the
        // pair once.
        for (const auto& row : front)
            overlapping += static_cast<int>(std::count(row.begin(), row.end(), 1));
        for (CBox* box : boxes)
            scene.Insert(box);
        ExpectDrawnBackToFront(boxes, "round " + std::to_string(round), front);
        // Taking boxes out and putting them back keeps the order right.
        for (std::size_t i = 0; i < boxes.size(); i += 3) {
            // Every third box leaves before any returns, so the rest must stay in order without
            // them. Nothing moves, which keeps the matrix valid for the check after reinsertion.
            scene.Remove(boxes[i]);
            ASSERT_TRUE(scene.GetDisplayList().IsConsistent());
        }
        for (std::size_t i = 0; i < boxes.size(); i += 3)
            scene.Insert(boxes[i]);
        ExpectDrawnBackToFront(boxes, "round " + std::to_string(round) + " after reinsertion", front);
        ++checked;
    }
    // At most 10 of the 40 rounds may be lost to rings.
    EXPECT_GE(checked, 30) << skipped << " skipped";
    EXPECT_GT(overlapping, 200) << "pairs that overlap on screen";
}

TEST_F(DepthOrderTest, ResortAfterARotationRedrawsBackToFront)
{
    std::vector<CBox*> boxes;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            boxes.push_back(&Body({i * 400.0, j * 300.0, (i + j) % 3 * 350.0}, 300, 300, 200));
    for (CBox* box : boxes)
        scene.Insert(box);
    ExpectDrawnBackToFront(boxes, "start");
    // No box is inserted again, so the rotation call itself must put the list in order. The fourth
    // argument is true here; the other tests pass false while the scene is still empty.
    scene.SetRotation(35, 80, 0, true, true);
    ExpectDrawnBackToFront(boxes, "turned");
    scene.SetRotation(200, 10, 30, true, false);
    ExpectDrawnBackToFront(boxes, "set");
}

TEST_F(DepthOrderTest, LinkBoxesAndBodiesFollowTheirElements)
{
    scene.SetRotation(0, 0, 0, false, false); // only +z faces turn toward the viewer
    FakeElement& d = Element();
    FakeElement& e = Element();
    d.m_nEntryPort = 4;
    d.Attach(5, e); // e toward the viewer
    CBox& body = d.AddBox(6);
    // Length runs along the line of sight and the boxes meet end to end: back from -150 to -100,
    // body to 100, front to 150, eLink to 200 and eBody to 600.
    body.Set({0, 0, 0}, 200, 100, 100);
    CBox& front = d.AddBox(5);
    front.Set({0, 0, 125}, 50, 80, 80);
    CBox& back = d.AddBox(1);
    back.Set({0, 0, -125}, 50, 80, 80);
    CBox& eLink = e.AddBox(1);
    eLink.Set({0, 0, 175}, 50, 80, 80);
    CBox& eBody = e.AddBox(6);
    eBody.Set({0, 0, 400}, 400, 100, 100);
    // These boxes are never inserted, so their face flags are brought up to date by hand for the
    // comparisons.
    for (CBox* box : {&body, &front, &back, &eLink, &eBody})
        scene.UpdateFaceFlags(*box);

    struct Case {
        const char* what;
        const CBox& a;
        const CBox& b;
        int order;
    };
    // An order of 1 puts a in front, -1 behind, and 0 asks for no edge. Front and back get 0
    // although they overlap on screen, because the body between them already settles their order.
    const Case cases[] = {
        {"body behind its link toward the viewer", body, front, -1},
        {"body in front of its link away from the viewer", body, back, 1},
        {"link toward the viewer in front of the body", front, body, 1},
        {"opposite links of one element", front, back, 0},
        {"the two link boxes of one link", front, eLink, -1},
        {"bodies in one straight line need no order", eBody, body, 0},
        {"in one straight line, swapped", body, eBody, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene.CompareDepth(c.a, c.b, 0, 0), c.order) << c.what;

    // When neither face turns toward the viewer, the end of the chain
    // through the link's port decides.
    CBox& side = d.AddBox(4);
    side.Set({40, 0, 0}, 100, 100, 100);
    // With the face bits cleared on both boxes, only the entry port differs between the two calls
    // below, so the change from -1 to 1 comes from it.
    body.m_nFaceFlags &= ~CBox::kFaceNibbles;
    side.m_nFaceFlags &= ~CBox::kFaceNibbles;
    d.m_nEntryPort = 0;
    EXPECT_EQ(scene.CompareDepth(body, side, 0, 0), -1);
    d.m_nEntryPort = 1;
    EXPECT_EQ(scene.CompareDepth(body, side, 0, 0), 1);
}

TEST_F(DepthOrderTest, PartsOfAFeedElementByTag)
{
    scene.SetRotation(0, 0, 0, false, false);
    FakeElement& feed = Element(0);
    CBox& cover = feed.AddBox(8);
    cover.Set({0, 0, 0}, 100, 100, 100);
    cover.m_nFaceFlags = 0x30000000u;
    CBox& bar = feed.AddBox(9);
    // The bar nearly coincides with the cover, shifted only 10 in x, so position hardly tells them
    // apart and the tags and node flags have to.
    bar.Set({10, 0, 0}, 100, 100, 100);
    bar.m_nFaceFlags = 0x10000000u;
    // The tag bits are set again after projection, and with an OR, so the other bits that
    // projection leaves in the flags survive.
    for (CBox* box : {&cover, &bar})
        scene.ProjectBox(*box), box->m_nFaceFlags |= box == &cover ? 0x30000000u : 0x10000000u;

    // The last two arguments are the node flags of the first and second box. The cover's two nodes
    // enclose the bar in the drawing order: cover, bar, cover again.
    EXPECT_EQ(scene.CompareDepth(cover, bar, 0, 0), -1) << "first node of a tag-3 box lies behind";
    EXPECT_EQ(scene.CompareDepth(cover, bar, CDisplayList::kSecondNode, 0), 1) << "its second node in front";
    EXPECT_EQ(scene.CompareDepth(bar, cover, 0, CDisplayList::kSecondNode), -1);
    EXPECT_EQ(scene.CompareDepth(bar, cover, 0, 0), 1);
    EXPECT_EQ(scene.CompareDepth(cover, cover, CDisplayList::kSecondNode, 0), 1) << "a box's own two nodes";
    EXPECT_EQ(scene.CompareDepth(cover, cover, 0, CDisplayList::kSecondNode), -1);
}

TEST(CScene3DOverlap, BoxesOverlapInTheFirstBoxFrame)
{
    CBox a;
    a.Set({0, 0, 0}, 100, 100, 100);
    struct Case {
        C3DPoint centre;
        int size;
        bool overlap;
    };
    // Box a reaches 50 from its centre along each axis. At 100 a second box of that size only
    // touches it, which is no overlap; at 90 they share 10. A gap along one axis is enough to
    // separate them, while (0, 99, 99) still overlaps by 1 on two axes.
    const Case cases[] = {{{0, 0, 0}, 10, true},    {{90, 0, 0}, 100, true},  {{100, 0, 0}, 100, false},
                          {{0, 0, 120}, 100, false}, {{0, 99, 99}, 100, true}, {{0, -101, 0}, 100, false}};
    for (const Case& c : cases) {
        CBox b;
        b.Set(c.centre, c.size, c.size, c.size);
        EXPECT_EQ(CScene3D::BoxesOverlap(a, b), c.overlap) << c.centre.m_x << "," << c.centre.m_y << "," << c.centre.m_z;
    }
}

} // namespace

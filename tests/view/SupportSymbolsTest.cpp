// The support symbols of a box as world quadrilaterals: nothing while the
// supports are hidden or no support point reaches the box, the centred band,
// the band shortened beside the side face, the end supports on one face
// each, the port box inside the body, and the pair symbol of two close
// elbows on their body faces.

#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "runs/CDev.h"
#include "view/CDrawingState.h"
#include "view/CSupportPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Quad = CSupportPainter::Quad;

struct SupportSymbols : ::testing::Test {
    CBoxPositionCache& cache = CBoxPositionCache::Shared();
    CDev element;

    SupportSymbols()
    {
        CDrawingState::Get().m_nSupportDisplay = 2;
        cache.Reset();
    }
    ~SupportSymbols() override
    {
        cache.Reset();
        CDrawingState::Get() = CDrawingState();
    }
    // A box of the element, axis-aligned: length along z, width along x,
    // height along y.
    CBox& Box(int slot, const C3DPoint& centre, int length, int width, int height)
    {
        CBox& box = element.CreateBox(slot);
        box.Set(centre, length, width, height);
        return box;
    }
    void Supports(std::vector<C3DPoint> points, double face, double side, double kind)
    {
        cache.m_nCounter = static_cast<int>(points.size());
        std::copy(points.begin(), points.end(), cache.m_Points.begin());
        cache.m_dMarkA = side;
        cache.m_dMarkB = face;
        cache.m_dMarkC = kind;
    }
    std::vector<int> FacesWithSymbols(CBox& box, int slot)
    {
        std::vector<int> faces;
        const CSupportPainter painter(box, slot);
        for (int face = 0; face < 6; ++face)
            if (!painter.Symbols(face).empty())
                faces.push_back(face);
        return faces;
    }
};

void ExpectQuad(const Quad& actual, const Quad& expected)
{
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].m_x, expected[i].m_x, 1e-6);
        EXPECT_NEAR(actual[i].m_y, expected[i].m_y, 1e-6);
        EXPECT_NEAR(actual[i].m_z, expected[i].m_z, 1e-6);
    }
}

TEST_F(SupportSymbols, HiddenSupportsOrNoPointsDrawNothing)
{
    CBox& box = Box(7, C3DPoint(), 1000, 100, 100);
    Supports({C3DPoint()}, 0, -1, -1);
    EXPECT_FALSE(FacesWithSymbols(box, 7).empty());
    CDrawingState::Get().m_nSupportDisplay = 0;
    EXPECT_TRUE(FacesWithSymbols(box, 7).empty());
    CDrawingState::Get().m_nSupportDisplay = 2;
    Supports({}, 0, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(box, 7).empty());
    // A support face outside 0..5 on a box of its own.
    Supports({C3DPoint()}, 6, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(box, 7).empty());
}

TEST_F(SupportSymbols, APointWhoseCubeMissesTheBoxLeavesItBare)
{
    CBox& box = Box(7, C3DPoint(), 1000, 100, 100);
    // The box reaches x = 50; a cube at 76 reaches 51, one at 74 reaches 49.
    Supports({C3DPoint(74, 0, 0)}, 2, -1, -1);
    EXPECT_FALSE(FacesWithSymbols(box, 7).empty());
    Supports({C3DPoint(76, 0, 0)}, 2, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(box, 7).empty());
    Supports({C3DPoint(0, 0, 560)}, 2, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(box, 7).empty());
}

TEST_F(SupportSymbols, TheBandCrossesTheFacesBesideTheSupportFaceAtThePoint)
{
    CBox& box = Box(7, C3DPoint(), 1000, 100, 100);
    // Support face 5 (the +z end), no side face: each face beside it gets a
    // band 50 wide across the box at the point.
    Supports({C3DPoint(0, 0, 200)}, 5, -1, -1);
    EXPECT_EQ(FacesWithSymbols(box, 7), (std::vector<int>{0, 2, 3, 4}));
    const std::vector<Quad> symbols = CSupportPainter(box, 7).Symbols(4);
    ASSERT_EQ(symbols.size(), 1u);
    ExpectQuad(symbols[0], {C3DPoint(50, -50, 225), C3DPoint(50, 50, 225), C3DPoint(50, 50, 175),
                            C3DPoint(50, -50, 175)});
}

TEST_F(SupportSymbols, BesideTheSideFaceTheBandCoversSeventyUnitsAwayFromIt)
{
    CBox& box = Box(7, C3DPoint(), 1000, 100, 100);
    // Side face 3 (-y): face 4's edge with face 5 is 100 units long along y,
    // and the third face of 4 and 5 is 3; the band starts 30 units in.
    Supports({C3DPoint(0, 0, 200)}, 5, 3, -1);
    const std::vector<Quad> symbols = CSupportPainter(box, 7).Symbols(4);
    ASSERT_EQ(symbols.size(), 1u);
    ExpectQuad(symbols[0], {C3DPoint(50, -20, 225), C3DPoint(50, 50, 225), C3DPoint(50, 50, 175),
                            C3DPoint(50, -20, 175)});
    // The side face itself gets nothing.
    EXPECT_TRUE(CSupportPainter(box, 7).Symbols(3).empty());
}

TEST_F(SupportSymbols, EndSupportsGoOnTheSupportFaceForEvenPointsAndItsOppositeForOdd)
{
    CBox& box = Box(7, C3DPoint(), 1000, 100, 100);
    Supports({C3DPoint(0, 0, 490), C3DPoint(0, 0, -490)}, 5, -1, 10);
    EXPECT_EQ(FacesWithSymbols(box, 7), (std::vector<int>{1, 5}));
    const std::vector<Quad> end = CSupportPainter(box, 7).Symbols(5);
    ASSERT_EQ(end.size(), 1u);
    // Through the middle of the face, whatever the point: a band along y
    // 50 wide about x = 0 (support face value 5 becomes face 0).
    ExpectQuad(end[0], {C3DPoint(-25, -50, 500), C3DPoint(-25, 50, 500), C3DPoint(25, 50, 500),
                        C3DPoint(25, -50, 500)});
}

TEST_F(SupportSymbols, APortBoxInsideTheBodyShowsNothing)
{
    Box(6, C3DPoint(), 1000, 100, 100);
    CBox& inside = Box(4, C3DPoint(0, 0, 400), 100, 100, 100);
    CBox& outside = Box(5, C3DPoint(0, 0, 560), 100, 100, 100);
    Supports({C3DPoint(0, 0, 400), C3DPoint(0, 0, 560)}, 0, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(inside, 4).empty());
    EXPECT_FALSE(FacesWithSymbols(outside, 5).empty());
}

TEST_F(SupportSymbols, APairOfCloseElbowsMarksOnlyFacesTwoThreeAndTheDirectionPair)
{
    // The elbow enters along +x (direction port 4) and leaves at +z (port 5)
    // into a second elbow shorter than the box width + 50.
    element.m_nType = CDev::typeElbow;
    element.m_nEntryPort = 4;
    element.m_nLength = 120;
    element.m_ptPos = C3DPoint(0, 0, 0);
    CDev next;
    next.m_nType = CDev::typeElbow;
    next.m_nEntryPort = 5;
    next.m_nLength = 120;
    next.m_ptPos = C3DPoint(0, 0, 100);
    CDev beyond;
    next.m_pNeighbour[4] = &beyond;
    element.m_pNeighbour[5] = &next;
    CBox& body = Box(6, C3DPoint(), 100, 100, 100);
    Supports({C3DPoint()}, 0, -1, -1);
    EXPECT_EQ(FacesWithSymbols(body, 6), (std::vector<int>{0, 2, 3, 4}));
    // A longer second elbow: no pair, the bands of a single elbow.
    next.m_nLength = 160;
    EXPECT_EQ(FacesWithSymbols(body, 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    element.m_pNeighbour[5] = nullptr;
}

TEST_F(SupportSymbols, AnElbowTurningUpWithoutANeighbourAcrossGetsNothing)
{
    element.m_nType = CDev::typeElbow;
    element.m_nEntryPort = 2;
    CBox& body = Box(6, C3DPoint(), 100, 100, 100);
    Supports({C3DPoint()}, 0, -1, -1);
    EXPECT_TRUE(FacesWithSymbols(body, 6).empty());
}

} // namespace

#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "document/Ports.h"

#include "FakeElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace qlm::test;

void ExpectPoint(const C3DPoint& got, double x, double y, double z, const std::string& what = "")
{
    EXPECT_NEAR(got.m_x, x, 1e-9) << what;
    EXPECT_NEAR(got.m_y, y, 1e-9) << what;
    EXPECT_NEAR(got.m_z, z, 1e-9) << what;
}

// The axis (0 x, 1 z, 2 y) that a port or face lies on.
int AxisOf(int portOrFace) { return portOrFace == 0 || portOrFace == 4 ? 0 : portOrFace == 1 || portOrFace == 5 ? 1 : 2; }

TEST(CBoxConnection, SidesAreTheFacesAroundTheRunAxis)
{
    FakeRun run;
    FakeElement element(run);
    CBox& body = element.AddBox(6);
    for (int port = 0; port < 6; ++port) {
        for (int orientation : {16, 32, 64, 128}) {
            element.m_nEntryPort = port;
            element.m_nOrientation = orientation;
            std::set<int> faces;
            int side[4];
            for (int index = 0; index < 4; ++index) {
                side[index] = body.ConnectionSide(index, 0);
                faces.insert(side[index]);
                EXPECT_NE(AxisOf(side[index]), AxisOf(port)) << port << "/" << orientation;
            }
            EXPECT_EQ(faces.size(), 4u);
            EXPECT_EQ(side[1], OppositePort(side[0])) << port << "/" << orientation;
            EXPECT_EQ(side[3], OppositePort(side[2])) << port << "/" << orientation;
        }
    }
}

TEST(CBoxConnection, ConnectionSideByPortOrientationAndTurn)
{
    FakeRun run;
    FakeElement element(run);
    CBox& body = element.AddBox(6);
    struct Case {
        int port, orientation, index, turn, face;
    };
    const Case cases[] = {
        // Orientation 16 for every port, connection 0 and 2.
        {0, 16, 0, 0, 1}, {1, 16, 0, 0, 4}, {2, 16, 0, 0, 0}, {3, 16, 0, 0, 4}, {4, 16, 0, 0, 5}, {5, 16, 0, 0, 0},
        {0, 16, 2, 0, 2}, {1, 16, 2, 0, 2}, {2, 16, 2, 0, 1}, {3, 16, 2, 0, 1}, {4, 16, 2, 0, 2}, {5, 16, 2, 0, 2},
        {1, 32, 0, 0, 2},  // quarter turn: connection 0 uses row 2
        {1, 64, 3, 0, 2},  // code 2: connection 3 uses row 2
        {1, 64, 0, 1000, 4}, // turn 1000 goes back to code 0
        {1, 128, 0, 1000, 4},
        {1, 64, 0, 3, 2},  // code 2 turned by 3 is code 1
        {1, 16, 0, 1, 2},  // code 0 turned by 1 is code 1
        {1, 99, 0, 0, 4},  // an unknown orientation counts as code 0
    };
    for (const Case& c : cases) {
        element.m_nEntryPort = c.port;
        element.m_nOrientation = c.orientation;
        EXPECT_EQ(body.ConnectionSide(c.index, c.turn), c.face)
            << "port " << c.port << " orientation " << c.orientation << " index " << c.index << " turn " << c.turn;
    }
    EXPECT_EQ(body.ConnectionSide(4, 0), -1);
    EXPECT_EQ(body.ConnectionSide(-1, 0), -1);
    EXPECT_EQ(body.ConnectionSide(0, -1003), -1) << "a turn that leaves the table";
    CBox loose;
    EXPECT_EQ(loose.ConnectionSide(0, 0), -1);
}

TEST(CBoxConnection, PointsZeroToThreeLieOnTheParentSide)
{
    FakeRun run;
    FakeElement element(run);
    CBox& body = element.AddBox(6);
    body.Set({0, 0, 0}, 1000, 100, 60);
    for (int port = 0; port < 6; ++port) {
        for (int orientation : {16, 32, 64, 128}) {
            element.m_nEntryPort = port;
            element.m_nOrientation = orientation;
            std::set<std::tuple<double, double, double>> seen;
            for (int n = 0; n < 8; ++n) {
                const C3DPoint p = body.GetConnectionPoint(n);
                seen.emplace(p.m_x, p.m_y, p.m_z);
                const int face = n < 4 ? OppositePort(port) : port;
                const C3DPoint normal = body.GetFaceNormal(face);
                const double along = (p.m_x * normal.m_x + p.m_y * normal.m_y + p.m_z * normal.m_z);
                EXPECT_GT(along, 0) << "port " << port << " orientation " << orientation << " point " << n;
            }
            EXPECT_EQ(seen.size(), 8u);
        }
    }
}

TEST(CBoxConnection, ConnectionPointsByTableAndMiddles)
{
    FakeRun run;
    FakeElement element(run);
    CBox& body = element.AddBox(6);
    body.Set({0, 0, 0}, 1000, 100, 60);
    element.m_nEntryPort = 1;
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(body.GetConnectionPoint(n), body.GetCorner(n)) << "port 1, orientation 16: corner n";
    element.m_nEntryPort = 4;
    element.m_nOrientation = 32;
    EXPECT_EQ(body.GetConnectionPoint(0), body.GetCorner(5));
    EXPECT_EQ(body.GetConnectionPoint(7), body.GetCorner(2));
    EXPECT_EQ(body.GetConnectionPoint(16), (body.GetConnectionPoint(0) + body.GetConnectionPoint(1)) / 2.0);
    EXPECT_EQ(body.GetConnectionPoint(9), (body.GetConnectionPoint(2) + body.GetConnectionPoint(6)) / 2.0);
    EXPECT_EQ(body.GetConnectionPoint(19), (body.GetConnectionPoint(6) + body.GetConnectionPoint(7)) / 2.0);
    ExpectPoint(body.GetConnectionPoint(20), 0, 0, 0);
    ExpectPoint(body.GetConnectionPoint(-1), 0, 0, 0);
    CBox loose;
    loose.Set({1, 1, 1}, 10, 10, 10);
    ExpectPoint(loose.GetConnectionPoint(0), 0, 0, 0);
}

TEST(CBoxConnection, EquipmentBoxesAnswerFromTheEquipmentList)
{
    FakeRun run;
    FakeElement feed(run, 0);
    FakeElement other(run, 0);
    feed.m_nEntryPort = 1; // corner n for point n
    feed.m_nOrientation = 64; // not used: equipment boxes are outside the slots

    CBox transformer, cable, foreign, otherTag;
    for (CBox* box : {&transformer, &cable, &foreign, &otherTag})
        box->m_pOwner = &feed;
    foreign.m_pOwner = &other;
    transformer.Set({0, 0, 0}, 100, 100, 100);
    transformer.m_nFaceFlags = 0x10000000u;
    cable.Set({0, 0, 500}, 40, 100, 100); // corner 0 - corner 4 = (0, 0, 40)
    cable.m_nFaceFlags = 0x10000000u;
    otherTag.Set({9, 9, 9}, 1, 1, 1);
    otherTag.m_nFaceFlags = 0x20000000u;
    foreign.Set({7, 7, 7}, 1, 1, 1);
    foreign.m_nFaceFlags = 0x10000000u;

    ExpectPoint(transformer.GetConnectionPoint(2), 0, 0, 0, "not listed");

    run.equipment = {&cable, &transformer, &otherTag, &foreign};
    // The latest matching box is the transformer; a second (the cable) moves
    // corners 4..7 back by the cable's length vector.
    EXPECT_EQ(cable.GetConnectionPoint(2), transformer.GetCorner(2));
    EXPECT_EQ(cable.GetConnectionPoint(5), transformer.GetCorner(1) - C3DPoint(0, 0, 40));

    run.equipment = {&transformer, &otherTag};
    EXPECT_EQ(transformer.GetConnectionPoint(5), transformer.GetCorner(5)) << "one box: its own corner";
}

// A calculated run with a joint that carries outlets on its link box.
class AnchorTest : public ::testing::Test {
protected:
    AnchorTest() : parent(run, 1), joint(run, 9), child(run, 1)
    {
        run.calcState = 1;
        run.props[L"Catalog"] = L"JTA";
        run.props[L"COTE_NEUTRE"] = L"0";
        parent.Attach(1, joint);   // joint entry port 1, parent side port 5
        joint.Attach(1, child);
        joint.m_nCode = 0x100;     // variant 1
        link = &joint.AddBox(4);
        joint.AddBox(6);
        joint.m_outlets = [this](CBox& box, int face, int flag) {
            calls.push_back({&box, face, flag});
            auto& cache = CBoxPositionCache::Shared();
            cache.m_Points[0] = C3DPoint(1, 2, 3);
            cache.m_Points[1] = C3DPoint(4, 5, 6);
            cache.m_nCounter = 0x0203; // layout code 2, three outlets
        };
        CBoxPositionCache::Shared().Reset();
    }
    struct Call {
        CBox* box;
        int face, flag;
    };
    FakeRun run;
    FakeElement parent, joint, child;
    CBox* link = nullptr;
    std::vector<Call> calls;
};

TEST_F(AnchorTest, OutletDescriptorForEachIndexRange)
{
    // The neutral side 0 with turn 1 is face 2 for entry port 1; without
    // turn, side 0 is face 4.
    struct Case {
        int index;
        std::uint32_t facing;
        int face, flag; // of the outlet computation; flag -1: none ran
        double y, z;
    };
    const Case cases[] = {
        {15, 0, 2, 0, 512, 4 * 256 + 5 * 16 + 2},
        {25, 0, 3, 1, 513, 4 * 256 + 1 * 16 + 3},     // JT keeps the entry port for flag 1
        {-1, 2u << 8, 2, 0, 512, 4 * 256 + 5 * 16 + 2}, // face 2 faces the viewer
        {-1, 2u << 12, 3, 1, 513, 4 * 256 + 1 * 16 + 3}, // only the opposite face does
        {-1, 0, -1, -1, -1, 4 * 256 + 5 * 16 + 3},      // neither: nothing computed
    };
    for (const Case& c : cases) {
        calls.clear();
        CBoxPositionCache::Shared().m_nCounter = 0;
        link->m_nFaceFlags = c.facing;
        const C3DPoint d = link->GetAnchorPoint(c.index, 0);
        if (c.flag < 0) {
            EXPECT_TRUE(calls.empty()) << c.index;
            EXPECT_EQ(d.m_x, 0) << c.index;
        } else {
            ASSERT_EQ(calls.size(), 1u) << c.index;
            EXPECT_EQ(calls[0].box, link);
            EXPECT_EQ(calls[0].face, c.face) << c.index;
            EXPECT_EQ(calls[0].flag, c.flag) << c.index;
            EXPECT_EQ(d.m_x, 3) << c.index;
        }
        EXPECT_EQ(d.m_y, c.y) << c.index;
        EXPECT_EQ(d.m_z, c.z) << c.index;
    }
    ExpectPoint(link->GetAnchorPoint(1, 0), 4, 5, 6, "cached outlet 1");
}

TEST_F(AnchorTest, RangeVariantAndStateDecideWhetherOutletsAreComputed)
{
    // OZ joints of variant 4 take the bottom face for the top one.
    run.props[L"Catalog"] = L"OZA";
    joint.m_nCode = 0x400;
    link->GetAnchorPoint(12, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].face, 3);
    EXPECT_EQ(calls[0].flag, 1);

    // Variant 0 computes only in the JHF range; there the side is turned
    // over when the joint mark has bit 12.
    calls.clear();
    joint.m_nCode = 0x1000;
    run.props[L"Catalog"] = L"JTA";
    EXPECT_EQ(link->GetAnchorPoint(12, 0).m_z, -1);
    EXPECT_TRUE(calls.empty());
    run.props[L"Catalog"] = L"JHF";
    const C3DPoint d = link->GetAnchorPoint(12, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].face, 4); // side 0 without turn
    // Side: connection 0 turned by 1 is face 2, turned over to 3.
    EXPECT_EQ(d.m_z, 3 * 256 + 1 * 16 + 4);

    // Not calculated: no computation, the request is dropped.
    calls.clear();
    run.calcState = 0;
    const C3DPoint none = link->GetAnchorPoint(12, 5);
    EXPECT_TRUE(calls.empty());
    ExpectPoint(none, 0, 12, -1);
    EXPECT_EQ(CBoxPositionCache::Shared().m_nCounter, 0);

    // The body of a joint has no outlets.
    run.calcState = 1;
    joint.Body().GetAnchorPoint(12, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnchorTest, TheEntryLinkBoxAsksTheNeighbourAtTheEntryPort)
{
    CBox& entryLink = joint.AddBox(1); // slot = entry port 1: the child answers
    child.m_nCode = 0;                 // variant 0 in a JT run: nothing
    entryLink.GetAnchorPoint(15, 0);
    EXPECT_TRUE(calls.empty());
    child.m_nCode = 0x200;
    child.m_nEntryPort = 1;
    entryLink.GetAnchorPoint(15, 0);
    EXPECT_EQ(calls.size(), 1u);
}

// A calculated JT run: a start element carrying the support text, a kit
// and a straight along +x, then a joint.
class SupportTest : public ::testing::Test {
protected:
    SupportTest() : start(run, 0), kit(run, 7), straight(run, 1), joint(run, 9)
    {
        run.calcState = 2;
        run.props[L"Catalog"] = L"JTC";
        start.Attach(4, kit);
        kit.Attach(4, straight);
        straight.Attach(4, joint);
        start.m_ptPos = C3DPoint(100, 0, 0);
        kit.m_ptPos = C3DPoint(600, 0, 0);
        straight.m_ptPos = C3DPoint(2100, 0, 0);
        kit.m_nLength = kit.m_nDrawnLength = 500;
        straight.m_nLength = 3000;      // catalogue
        straight.m_nDrawnLength = 1500; // drawn
        start.AddBox(6).Set({50, 0, 0}, 100, 100, 60);
        body = &straight.AddBox(6);
        body->Set({1350, 0, 0}, 1500, 120, 80);
        CBoxPositionCache::Shared().Reset();
    }
    C3DPoint Supports(CBox& box, const std::wstring& text, int boxIndex = -1)
    {
        start.m_props[L"SUPP"] = text;
        return box.GetSupportPoint(-1, boxIndex);
    }
    FakeRun run;
    FakeElement start, kit, straight, joint;
    CBox* body = nullptr;
};

TEST_F(SupportTest, DistanceItemsWalkTheChainInDrawnProportion)
{
    const C3DPoint r = Supports(*body, L"4:300/4:1000/4:3600");
    ExpectPoint(r, 2, 0, 0);
    auto& cache = CBoxPositionCache::Shared();
    EXPECT_EQ(cache.m_nCounter, 2);
    ExpectPoint(body->GetSupportPoint(0, 0), 400, 0, 0, "inside the kit: 300 from the start");
    // 1000 passes the kit (500) and lies 500 into the straight: scaled by
    // drawn/catalogue to 250 from the kit's end.
    ExpectPoint(body->GetSupportPoint(1, 0), 850, 0, 0, "in the straight");
    // 3600 is beyond the straight, which ends the walk.
    EXPECT_EQ(cache.m_dMarkA, 4);
    EXPECT_EQ(cache.m_dMarkB, -1);
    EXPECT_EQ(cache.m_dMarkC, -1);
}

TEST_F(SupportTest, PortDigitsSlotsAndLettersMoveTheSegment)
{
    auto& cache = CBoxPositionCache::Shared();
    // "4" steps over the kit to the straight; slot 6 is its body; "2:e" is
    // half the body's height above its centre; 'c' marks the face.
    Supports(*body, L"c46/2:e");
    ASSERT_EQ(cache.m_nCounter, 1);
    ExpectPoint(cache.m_Points[0], 1350, 40, 0);
    EXPECT_EQ(cache.m_dMarkB, 2);
    EXPECT_EQ(cache.m_dMarkC, 10.0);
    EXPECT_EQ(cache.m_dMarkA, 2);

    // A slot without a box gives no point; a character outside the syntax
    // ends the segment.
    Supports(*body, L"4G2:10/x4:300/4:100");
    EXPECT_EQ(cache.m_nCounter, 1);
    ExpectPoint(cache.m_Points[0], 200, 0, 0);
}

TEST_F(SupportTest, AtMostNineSupports)
{
    std::wstring text;
    for (int i = 1; i <= 12; ++i)
        text += (i > 1 ? L"/4:" : L"4:") + std::to_wstring(i * 10);
    EXPECT_EQ(Supports(*body, text).m_x, 9);
    EXPECT_EQ(CBoxPositionCache::Shared().m_nCounter, 9);
    ExpectPoint(CBoxPositionCache::Shared().m_Points[8], 190, 0, 0);
}

TEST_F(SupportTest, OnlyCalculatedJtAndJrRunsHaveSupports)
{
    struct Case {
        int state;
        const wchar_t* catalog;
        int count;
    };
    const Case cases[] = {{2, L"JTC", 1}, {1, L"JRA", 1}, {0, L"JTC", 0}, {2, L"JSA", 0}, {2, L"", 0}};
    for (const Case& c : cases) {
        run.calcState = c.state;
        run.props[L"Catalog"] = c.catalog;
        CBoxPositionCache::Shared().m_nCounter = 7;
        EXPECT_EQ(Supports(*body, L"4:300").m_x, c.count) << c.catalog << c.state;
        EXPECT_EQ(CBoxPositionCache::Shared().m_nCounter, c.count) << c.catalog << c.state;
    }
    // Joint and kit boxes, and tagged part boxes, carry none.
    run.calcState = 2;
    run.props[L"Catalog"] = L"JTC";
    EXPECT_EQ(Supports(kit.AddBox(6), L"4:300").m_x, 0);
    CBox& tagged = straight.AddBox(9);
    tagged.m_nFaceFlags = 0x30000000u;
    EXPECT_EQ(Supports(tagged, L"4:300").m_x, 0);
    EXPECT_EQ(Supports(*body, L"").m_x, 0);
}

TEST_F(SupportTest, TheJointGivesTheNeutralFace)
{
    // A link box (slot below 6): the joint downstream holds the neutral side.
    CBox& link = straight.AddBox(4);
    joint.m_nCode = 0x100;
    run.props[L"COTE_NEUTRE"] = L"2";
    Supports(link, L"4:300");
    // Connection 2 of an element entered at port 4, turned by one: face 1.
    EXPECT_EQ(CBoxPositionCache::Shared().m_dMarkB, 1);
    joint.m_nCode = 0x1100;
    Supports(link, L"4:300");
    EXPECT_EQ(CBoxPositionCache::Shared().m_dMarkB, 5);
    joint.m_nCode = 0x1000; // variant 0: no holder
    Supports(link, L"a4:300");
    EXPECT_EQ(CBoxPositionCache::Shared().m_dMarkB, 0);
}

TEST_F(SupportTest, TheFeedBoxGivesTheFaceItTouches)
{
    CBox& cover = start.AddBox(7);
    CBox& equipment = start.AddBox(11);
    cover.m_BoundsMin = C3DPoint(0, 0, 0);
    cover.m_BoundsMax = C3DPoint(100, 50, 50);
    equipment.m_BoundsMin = C3DPoint(103, -500, -500);
    equipment.m_BoundsMax = C3DPoint(900, 500, 500);
    start.m_props[L"SUPP"] = L"4:300";
    EXPECT_EQ(cover.GetSupportPoint(-1, -1).m_x, 1);
    EXPECT_EQ(CBoxPositionCache::Shared().m_dMarkB, 4);
    equipment.m_BoundsMax = C3DPoint(900, -2, 500); // also just below: the later rule wins
    cover.GetSupportPoint(-1, -1);
    EXPECT_EQ(CBoxPositionCache::Shared().m_dMarkB, 3);
}

} // namespace

// The drawing of one element box, as the primitives a recording context
// receives: faces in their order and shades, outlines with the edges where
// link boxes meet left out, selection colours, wire frames, boxes seen from
// the inside, joint marks, cover hatching, black and white, the stripes of
// the special ranges, and what a DXF recording leaves out.
#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "platform/framework/CDCObserver.h"
#include "platform/framework/SystemSettings.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"
#include "view/CBoxPainter.h"
#include "view/CDrawingState.h"

#include "support/BoxOwnerStandIn.h"
#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

namespace {

using Kind = CRecordedPrimitive::Kind;
using CTestOwner = qlm::test::CBoxOwnerStandIn;

// Notes the layer of every drawing call and whether the recorder took it.
class CLayerWatch : public CDCObserver {
public:
    bool OnDrawCall(CDC&, const CDrawCall&) override
    {
        const std::wstring& layer = CDxfRecorder::Get().GetLayerName();
        if (layers.empty() || layers.back() != layer)
            layers.push_back(layer);
        return false;
    }
    std::vector<std::wstring> layers;
};

struct BoxPainter : ::testing::Test {
    CHeadlessHost host;
    qlm::test::CDesignTestApp app;
    CScene3D scene;
    CTestOwner owner;
    CRecordingDC dc{CSize(2000, 2000)};

    BoxPainter()
    {
        owner.scene = &scene;
        CDxfRecorder::Get().SetRecording(false);
        CDrawingState::Get().m_bBlackAndWhite = false;
    }
    ~BoxPainter() override
    {
        CDxfRecorder::Get().SetRecording(false);
        CDrawingState::Get().m_bBlackAndWhite = false;
    }

    const CRecordingBackend::Recording& Paint(CBox& box)
    {
        dc.ClearRecording();
        CBoxPainter(box, dc).Draw();
        return dc.Primitives();
    }
    static std::size_t Count(const CRecordingBackend::Recording& primitives, Kind kind)
    {
        std::size_t n = 0;
        for (const CRecordedPrimitive& p : primitives)
            n += p.kind == kind;
        return n;
    }
    // The brush of a face in a fill colour.
    static COLORREF Shade(int face, COLORREF fill)
    {
        switch (face) {
        case 0:
        case 4:
            return CBoxPainter::HalfShade(fill);
        case 2:
        case 3:
            return CBoxPainter::ThreeQuarterShade(fill);
        default:
            return fill;
        }
    }
    // The smaller side of the rectangle around a polygon.
    static int Narrowest(const CRecordedPrimitive& polygon)
    {
        int left = polygon.points[0].x, right = left, top = polygon.points[0].y, bottom = top;
        for (const CPoint& q : polygon.points) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        return std::min(right - left, bottom - top);
    }
    // The faces of a box that the scene says are drawn, in face order.
    static std::vector<int> DrawnFaces(const CBox& box)
    {
        std::vector<int> faces;
        for (int f = 0; f < 6; ++f)
            if (box.GetFaceFlags(f) & CBox::kDrawBit)
                faces.push_back(f);
        return faces;
    }
};

TEST(BoxPainterColours, SelectionAndShades)
{
    EXPECT_EQ(CBoxPainter::SelectedFill(RGB(167, 166, 10), 2), RGB(250, 249, 15));
    EXPECT_EQ(CBoxPainter::SelectedFill(RGB(167, 166, 10), 1), RGB(167, 166, 10));
    EXPECT_EQ(CBoxPainter::HalfShade(RGB(200, 101, 0)), RGB(101, 51, 1));
    EXPECT_EQ(CBoxPainter::ThreeQuarterShade(RGB(200, 101, 255)), RGB(151, 76, 192));
}

TEST_F(BoxPainter, AStraightBodyPaintsItsDrawnFacesInOrderAndShade)
{
    scene.SetRotation(330, 315, 0, false, false);
    CBox& body = owner.AddBox(6, 1000, 200, 100, RGB(200, 0, 0));
    const std::vector<int> faces = DrawnFaces(body);
    ASSERT_EQ(faces.size(), 3u);
    const auto& primitives = Paint(body);
    ASSERT_EQ(Count(primitives, Kind::Polygon), 3u);
    EXPECT_EQ(Count(primitives, Kind::Polyline), 0u) << "a shaded box has no outline";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const CRecordedPrimitive& polygon = primitives[i];
        ASSERT_EQ(polygon.kind, Kind::Polygon);
        EXPECT_EQ(polygon.state.brush.colour, Shade(faces[i], RGB(200, 0, 0))) << "face " << faces[i];
        EXPECT_EQ(polygon.state.pen.style, PS_NULL);
    }
}

TEST_F(BoxPainter, OutlinesLeaveOutTheEdgesWhereLinkBoxesMeet)
{
    scene.SetRotation(330, 315, 0, false, false);
    CDrawingState::Get().m_bBlackAndWhite = true;
    CBox& body = owner.AddBox(6, 1000, 200, 100, RGB(200, 0, 0));
    const std::vector<int> faces = DrawnFaces(body);
    // Alone, each drawn face is outlined on its four edges, an end pixel each.
    auto alone = Paint(body);
    EXPECT_EQ(Count(alone, Kind::Polyline), 4 * faces.size());
    EXPECT_EQ(Count(alone, Kind::SetPixel), 4 * faces.size());
    for (const CRecordedPrimitive& p : alone) {
        if (p.kind == Kind::Polygon) {
            EXPECT_EQ(p.state.brush.colour, RGB(255, 255, 255));
        } else if (p.kind == Kind::Polyline) {
            EXPECT_EQ(p.state.pen.colour, RGB(0, 0, 0));
        }
    }

    // A link box at a drawn face's side takes away the edge they share.
    const int port = faces[0] == 0 ? 1 : 0;
    ASSERT_GE(CScene3D::kSharedEdge[faces[0]][port], 0);
    owner.AddBox(port, 100, 200, 100, RGB(200, 0, 0));
    std::size_t edges = 0;
    for (int f : faces)
        edges += f == port ? 0 : (CScene3D::kSharedEdge[f][port] >= 0 ? 3 : 4);
    EXPECT_EQ(Count(Paint(body), Kind::Polyline), edges);
}

TEST_F(BoxPainter, SelectedAndWireFrameBoxes)
{
    scene.SetRotation(330, 315, 0, false, false);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    CBox& body = owner.AddBox(6, 1000, 200, 100, RGB(10, 20, 30));
    body.m_bHighlight = 2;
    const auto& selected = Paint(body);
    const COLORREF fill = CBoxPainter::SelectedFill(highlight, 2);
    const std::vector<int> faces = DrawnFaces(body);
    ASSERT_EQ(Count(selected, Kind::Polygon), faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(selected[i].state.brush.colour, Shade(faces[i], fill)) << "face " << faces[i];

    // All ones: the outline alone, in the highlight colour when selected.
    CBox& frame = owner.AddBox(7, 1000, 200, 100, 0xFFFFFFFFu);
    for (const int state : {0, 1}) {
        frame.m_bHighlight = state;
        const auto& wire = Paint(frame);
        EXPECT_EQ(Count(wire, Kind::Polygon), 0u);
        EXPECT_EQ(Count(wire, Kind::Polyline), 4 * DrawnFaces(frame).size());
        for (const CRecordedPrimitive& p : wire) {
            if (p.kind == Kind::Polyline) {
                EXPECT_EQ(p.state.pen.colour, state ? highlight : RGB(0, 0, 0));
            }
        }
    }
}

TEST_F(BoxPainter, BoxesEightAndNineShowTheirInsideFacesUnlessWireFrames)
{
    scene.SetRotation(330, 315, 0, false, false);
    for (const int slot : {8, 9}) {
        SCOPED_TRACE(slot);
        CBox& inner = owner.AddBox(slot, 1000, 200, 100, RGB(0, 0, 200));
        EXPECT_EQ(Count(Paint(inner), Kind::Polygon), 6 - DrawnFaces(inner).size());
        CBox& framed = owner.AddBox(slot, 1000, 200, 100, 0x10000000u | RGB(0, 0, 200));
        EXPECT_EQ(Count(Paint(framed), Kind::Polygon), 0u);
        EXPECT_EQ(Count(Paint(framed), Kind::Polyline), 4 * DrawnFaces(framed).size());
    }
}

TEST_F(BoxPainter, AJointMarkIsTwentyUnitsWideAcrossFacesAtLeastThatLong)
{
    // Seen from above: the box's top face (5) is drawn; the run goes along x
    // (port 4), the mark across it.
    scene.SetRotation(0, 0, 0, false, false);
    owner.type = 9;
    owner.entry = 4;
    owner.calculated = 1;
    struct Case {
        int width;
        std::size_t marks;
    };
    for (const Case c : {Case{100, 1}, Case{20, 1}, Case{19, 0}}) {
        SCOPED_TRACE(c.width);
        owner.AddBox(6, c.width, 200, 100, RGB(0, 200, 0));
        const auto& primitives = Paint(*owner.boxes[6]);
        std::size_t marks = 0;
        for (const CRecordedPrimitive& p : primitives) {
            if (p.kind != Kind::Polygon || p.state.brush.colour != app.GetElementColor(8))
                continue;
            ++marks;
            EXPECT_EQ(Narrowest(p), 20);
        }
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(BoxPainter, ACoverOfKindTwentyIsHatchedOnItsSidesButNotInAnExport)
{
    owner.props[L"CAPOT"] = L"20";
    const int hatched[] = {0, 1, 4, 5};
    struct View {
        std::array<int, 3> angles;
    };
    for (const auto& view : {View{{330, 315, 0}}, View{{30, 135, 0}}}) {
        scene.SetRotation(view.angles[0], view.angles[1], view.angles[2], false, false);
        // The cover's coloured box shows its inside faces, the hatch on them.
        CBox& cover = owner.AddBox(9, 1000, 200, 100, RGB(90, 90, 90), CBoxPainter::kindCover);
        const std::vector<int> outside = DrawnFaces(cover);
        std::size_t expected = 0;
        for (int f = 0; f < 6; ++f)
            if (std::count(outside.begin(), outside.end(), f) == 0)
                expected += std::count(std::begin(hatched), std::end(hatched), f) ? 9 : 0;
        std::size_t lines = Count(Paint(cover), Kind::Polyline);
        CDxfRecorder::Get().SetRecording(true);
        const std::size_t recorded = Count(Paint(cover), Kind::Polyline);
        CDxfRecorder::Get().SetRecording(false);
        EXPECT_EQ(lines - recorded, expected);
        EXPECT_GT(expected, 0u);
    }
}

TEST_F(BoxPainter, ACoversEdgesStopAtTheBodyWhereItsOpenSideIsNotDrawn)
{
    // A cover fixed on +y (code bits 26-27 = 0) around a lower body: where
    // the open side (-y) is not drawn, the cover's edges that reach it end
    // on the body's outline instead of at the cover's corners; in a JR run
    // they run to the corners.
    scene.SetRotation(330, 315, 0, false, false);
    CDrawingState::Get().m_bBlackAndWhite = true;
    owner.AddBox(6, 160, 60, 1000, RGB(200, 0, 0), 0, C3DPoint(0, -10, 0));
    // The cover is shorter than the body.
    CBox& cover = owner.AddBox(9, 200, 100, 800, RGB(90, 90, 90), CBoxPainter::kindCover);
    ASSERT_EQ(cover.GetFaceFlags(3) & CBox::kDrawBit, 0) << "the open side is not drawn";
    auto cornersOnly = [&](const CRecordingBackend::Recording& primitives) {
        for (const CRecordedPrimitive& p : primitives) {
            if (p.kind != Kind::Polyline)
                continue;
            for (const CPoint& q : p.points) {
                bool corner = false;
                for (const C3DPoint& c : cover.m_Projected)
                    corner = corner || (static_cast<int>(c.m_x) == q.x && static_cast<int>(c.m_y) == q.y);
                if (!corner)
                    return false;
            }
        }
        return true;
    };
    EXPECT_FALSE(cornersOnly(Paint(cover)));
    owner.runProps[L"Catalog"] = L"JRA";
    EXPECT_TRUE(cornersOnly(Paint(cover)));
}

TEST_F(BoxPainter, StripesOfTheSpecialRangeAreOneHundredThirtyOrFifteenWide)
{
    // Seen from above, the run along x (port 4). Half widths 65 and 7 give
    // stripes 130 and 14 units from edge to edge (15 with both edges drawn).
    scene.SetRotation(0, 0, 0, false, false);
    owner.runProps[L"Catalog"] = L"JTC";
    owner.runProps[L"Calibre"] = L"63";
    owner.entry = 4;
    struct Case {
        int type;
        int slot;
        int width;
    };
    for (const Case c : {Case{1, 6, 130}, Case{7, 10, 14}}) {
        SCOPED_TRACE(c.width);
        owner.type = c.type;
        owner.boxes = {};
        CBox& body = owner.AddBox(6, 1000, 300, 300, RGB(0, 0, 200));
        // The neutral side that puts the stripe on the top face.
        int side = -1;
        for (int n = 0; n < 4 && side < 0; ++n)
            if (body.ConnectionSide(n, 0) == 5 || body.ConnectionSide(n, 0) == 1)
                side = n;
        ASSERT_GE(side, 0);
        owner.runProps[L"COTE_NEUTRE"] = std::to_wstring(side);
        CBox* box = owner.boxes[6].get();
        if (c.slot != 6) {
            auto part = std::make_unique<CBox>(*owner.boxes[6]);
            owner.boxes[static_cast<std::size_t>(c.slot)] = std::move(part);
            box = owner.boxes[static_cast<std::size_t>(c.slot)].get();
        }
        const auto& primitives = Paint(*box);
        std::vector<int> widths;
        for (const CRecordedPrimitive& p : primitives) {
            if (p.kind != Kind::Polygon || p.state.brush.colour != RGB(0xD2, 0xD2, 0xD2))
                continue;
            widths.push_back(Narrowest(p));
        }
        ASSERT_FALSE(widths.empty());
        for (int w : widths)
            EXPECT_EQ(w, c.width);
    }
}

TEST_F(BoxPainter, TheStripeOnAnElbowBendsTowardItsNeighbourAcross)
{
    // Seen from above, an elbow heading along x with its stripe on the top
    // face: straight alone, in three pieces reaching the edge toward a
    // neighbour on the stripe's side (either side).
    scene.SetRotation(0, 0, 0, false, false);
    owner.runProps[L"Catalog"] = L"JTC";
    owner.runProps[L"Calibre"] = L"63";
    owner.entry = 4;
    owner.type = 2;
    CBox& body = owner.AddBox(6, 1000, 1000, 300, RGB(0, 0, 200));
    int side = -1;
    for (int n = 0; n < 4 && side < 0; ++n)
        if (body.ConnectionSide(n, 0) == 5)
            side = n;
    ASSERT_GE(side, 0);
    owner.runProps[L"COTE_NEUTRE"] = std::to_wstring(side);
    const int across = body.ConnectionSide(side, 1);
    ASSERT_TRUE(across == 2 || across == 3);
    auto stripes = [&] {
        std::vector<const CRecordedPrimitive*> found;
        for (const CRecordedPrimitive& p : Paint(body))
            if (p.kind == Kind::Polygon && p.state.brush.colour == RGB(0xD2, 0xD2, 0xD2))
                found.push_back(&p);
        return found;
    };
    EXPECT_EQ(stripes().size(), 1u);
    CTestOwner neighbour;
    for (const int port : {across, across == 2 ? 3 : 2}) {
        SCOPED_TRACE(port);
        owner.neighbours = {};
        owner.neighbours[static_cast<std::size_t>(port)] = &neighbour;
        const auto pieces = stripes();
        ASSERT_EQ(pieces.size(), 3u);
        // The last piece reaches the body's edge on the neighbour's side.
        int reach = 0;
        for (const CPoint& q : pieces[2]->points)
            reach = std::max(reach, std::abs(q.y));
        EXPECT_EQ(reach, 500);
        const int towardNeighbour = port == 2 ? 1 : -1;
        EXPECT_GT(pieces[2]->points[0].y * towardNeighbour, 0);
    }
}

TEST_F(BoxPainter, ARecordingPutsJointsOnTheirLayerAndLeavesOutEndPixels)
{
    scene.SetRotation(330, 315, 0, false, false);
    CDrawingState::Get().m_bBlackAndWhite = true;
    CLayerWatch watch;
    dc.SetObserver(&watch);
    CDxfRecorder::Get().SetRecording(true);
    CDxfRecorder::Get().SetLayer(L"0");
    owner.type = 9;
    CBox& link = owner.AddBox(0, 100, 200, 100, 0x03000000u | RGB(0, 200, 0));
    CBox& body = owner.AddBox(6, 1000, 200, 100, RGB(0, 200, 0));
    const auto& linkPrimitives = Paint(link);
    EXPECT_EQ(Count(linkPrimitives, Kind::SetPixel), 0u);
    Paint(body);
    dc.SetObserver(nullptr);
    ASSERT_GE(watch.layers.size(), 3u);
    EXPECT_EQ(watch.layers[0], L"RUN");
    EXPECT_EQ(watch.layers[1], L"RACC");
    EXPECT_EQ(watch.layers.back(), L"JOINTS");
    EXPECT_EQ(CDxfRecorder::Get().GetLayerName(), L"JOINTS") << "the box's own layer after its faces";
}

TEST_F(BoxPainter, ASlantedElbowShowsOneSlantedFaceAndTrianglesAtItsEnds)
{
    // Direction port 4 (+x); the link box at port 3 makes port 2 (+y) the
    // other face of the wedge. Seen from above and from +x and +y.
    scene.SetRotation(30, 45, 0, false, false);
    owner.type = 2;
    owner.code = 100u << 16;
    owner.entry = 4;
    CDrawingState::Get().m_bBlackAndWhite = true;
    owner.AddBox(3, 200, 100, 200, RGB(0, 0, 200));
    CBox& body = owner.AddBox(6, 200, 200, 200, RGB(0, 0, 200));
    const auto& primitives = Paint(body);
    std::size_t triangles = 0;
    std::size_t polygons = 0;
    for (const CRecordedPrimitive& p : primitives) {
        if (p.kind != Kind::Polygon)
            continue;
        ++polygons;
        for (std::size_t i = 0; i < p.points.size(); ++i)
            if (p.points[i] == p.points[(i + 1) % p.points.size()]) {
                ++triangles;
                break;
            }
    }
    // Faces 1 and 5 lose the corner on the cut edge; faces 2 and 4 share
    // one slanted polygon.
    std::size_t sides = 0;
    for (int f : DrawnFaces(body))
        sides += f == 1 || f == 5;
    EXPECT_EQ(triangles, sides);
    EXPECT_GT(triangles, 0u);
    const std::vector<int> faces = DrawnFaces(body);
    const bool both = std::count(faces.begin(), faces.end(), 2) && std::count(faces.begin(), faces.end(), 4);
    EXPECT_EQ(polygons, faces.size() - (both ? 1 : 0));
}

} // namespace

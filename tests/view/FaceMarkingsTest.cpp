// The markings of element boxes as the primitives a recording context
// receives: the phase-order text (reversed, red, "PE" for "P", dropped when
// the arrow is seen end on), the arrow's strokes on their layer, the yellow
// plate of a JHF feed unit (white in black and white), the flag with its
// pictogram, and the pass a marking is drawn in: before the faces when its
// face turns away from the viewer, after them otherwise.

#include "bom/CDxfRecorder.h"
#include "platform/framework/CDCObserver.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"
#include "view/CBoxPainter.h"
#include "view/CFaceMarkings.h"

#include "MarkingFixture.h"
#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = CRecordedPrimitive::Kind;
using qlm::test::AddChild;
using qlm::test::AddStart;

TEST(PhaseText, FromNeutralOrderAndRange)
{
    struct Case {
        const char* name;
        const wchar_t* neutral;
        bool jr;
        int order, orderBack;
        std::uint32_t flags;
        const wchar_t* text;
        bool red;
    } cases[] = {
        {"backwards order 2 outside JR", L"4", false, 130, 0, 0, L"231N", true},
        {"standard order: no digits", L"4", false, 1, 0, 0, L"N", false},
        {"standard order shown by the run flag", L"4", false, 1, 0, 8, L"N123", false},
        {"neutral 3 has no N", L"3", false, 0, 0, 8, L"321", false},
        {"JR neutral 5: P in front", L"5", true, 2, 0, 0, L"PN132", true},
        {"JR neutral 5 read backwards: P after", L"5", true, 2, 128, 0, L"N132P", true},
        {"JR neutral 4 not written 4", L"04", true, 0, 0, 0, L"4", false},
        {"JR neutral 4", L"4", true, 0, 0, 0, L"N", false},
        {"neutral 5 outside JR", L"5", false, 3, 0, 0, L"N312", true},
        {"an order outside 0..5 adds nothing", L"", false, 9, 0, 0, L"N", true},
        {"an unreadable neutral reads 0", L"abc", false, 0, 0, 0, L"N", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CFaceMarkings::CPhaseText text = CFaceMarkings::PhaseText(c.neutral, c.jr, c.order, c.orderBack, c.flags);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.red, c.red);
    }
}

// Notes the layer of every drawing call.
class CFaceLayerWatch : public CDCObserver {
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

struct FaceMarkings : ::testing::Test {
    CHeadlessHost host;
    qlm::test::CDesignTestApp app;
    qlm::test::CMarkingRun fixture;
    CRecordingDC dc{CSize(4000, 4000)};
    CDev* start = nullptr;

    // A start element heading along `entry` with its body and its port box
    // there, a straight after it; neutral side `side`.
    CBox& Feed(const wchar_t* catalog, const wchar_t* neutral, int side, int entry = 4)
    {
        fixture.Set(catalog, L"25", neutral);
        fixture.run.SetProp(L"COTE_NEUTRE", std::to_wstring(side));
        start = &AddStart(fixture.run);
        start->m_nEntryPort = entry;
        AddChild(*start, entry, CDev::typeStraight).m_nLength = 1000;
        fixture.Box(*start, 6, C3DPoint(), 400, 400, 400);
        CDrawingState::Get().m_nNeutralSide = side;
        return fixture.Box(*start, entry, C3DPoint(250, 0, 0), 100, 400, 400);
    }
    const CRecordingBackend::Recording& Mark(CBox& box)
    {
        dc.ClearRecording();
        CFaceMarkings(box, dc, fixture.facts).Draw(1);
        CFaceMarkings(box, dc, fixture.facts).Draw(0);
        return dc.Primitives();
    }
    static std::vector<const CRecordedPrimitive*> Of(const CRecordingBackend::Recording& all, Kind kind)
    {
        std::vector<const CRecordedPrimitive*> found;
        for (const CRecordedPrimitive& p : all)
            if (p.kind == kind)
                found.push_back(&p);
        return found;
    }
};

TEST_F(FaceMarkings, ThePhaseOrderIsWrittenOutwardFromTheArrowLastCharacterFirst)
{
    // Entry port 4 (+x), neutral side 2: the marking stands on face 2 (+y).
    CBox& port = Feed(L"JTA", L"4", 2);
    ASSERT_EQ(port.ConnectionSide(2, 0), 2);
    fixture.facts.order = 130;
    const auto texts = Of(Mark(port), Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    const std::wstring expected = L"N132";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, std::wstring(1, expected[i]));
        EXPECT_EQ(texts[i]->state.textColour, RGB(255, 0, 0));
        EXPECT_EQ(texts[i]->state.bkMode, TRANSPARENT);
        if (i > 0) {
            EXPECT_EQ(texts[i]->points[0].y - texts[i - 1]->points[0].y, 150) << "one character every 150 units";
        }
    }
    // The first character 135 beyond the arrow's tip, 600 out of the face
    // centre (the body's, y = 200): its centre at y = 935.
    EXPECT_NEAR(texts[0]->points[0].y + texts[0]->state.font.lfHeight * 4 / 5 / 2.0, 935, 40);
}

TEST_F(FaceMarkings, AJRPhaseTextWritesPAsPEWithRoomBeforeIt)
{
    CBox& port = Feed(L"JRA", L"5", 2);
    fixture.facts.order = 2;
    const auto texts = Of(Mark(port), Kind::Text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[4]->text, L"PE");
    EXPECT_EQ(texts[3]->text, L"N");
    EXPECT_EQ(texts[4]->points[0].y - texts[3]->points[0].y, 210);
    EXPECT_EQ(texts[0]->state.textColour, RGB(255, 0, 0));
}

TEST_F(FaceMarkings, AnArrowSeenEndOnHasNoText)
{
    CBox& port = Feed(L"JTA", L"4", 2);
    fixture.facts.order = 2;
    fixture.scene.SetRotation(90, 0, 0, false, false);
    ASSERT_GT(std::abs(fixture.scene.GetViewDirection().m_y), 0.99);
    fixture.facts.scene = &fixture.scene;
    const auto& primitives = Mark(port);
    EXPECT_TRUE(Of(primitives, Kind::Text).empty());
    EXPECT_EQ(Of(primitives, Kind::Polyline).size(), 3u) << "stem, tip and head";
}

TEST_F(FaceMarkings, TheArrowsStemIsDottedOnAFeedUnitAndGoesOnLayerNeutral)
{
    CBox& port = Feed(L"JTA", L"3", 2);
    CFaceLayerWatch watch;
    dc.SetObserver(&watch);
    const auto lines = Of(Mark(port), Kind::Polyline);
    dc.SetObserver(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->state.pen.style, PS_DOT);
    EXPECT_EQ(lines[1]->state.pen.style, PS_SOLID);
    // The head: three points, its tip 600 out of the face centre.
    ASSERT_EQ(lines[2]->points.size(), 3u);
    EXPECT_EQ(lines[2]->points[1], CPoint(0, 800));
    EXPECT_EQ(watch.layers, (std::vector<std::wstring>{L"NEUTRAL"}));
}

TEST_F(FaceMarkings, AMarkingOnAFaceTurnedAwayIsDrawnBeforeTheFaces)
{
    // Side 2 puts the marking on +y, side 3 on -y: one of them faces the
    // viewer and is drawn after the faces, the other before them.
    for (const int side : {2, 3}) {
        SCOPED_TRACE(side);
        qlm::test::CMarkingRun local;
        std::swap(local.facts.scene, fixture.facts.scene);
        local.Set(L"JTA", L"25", L"3");
        local.run.SetProp(L"COTE_NEUTRE", std::to_wstring(side));
        CDev& feed = AddStart(local.run);
        feed.m_nEntryPort = 4;
        AddChild(feed, 4, CDev::typeStraight).m_nLength = 1000;
        local.Box(feed, 6, C3DPoint(), 400, 400, 400);
        CBox& port = local.Box(feed, 4, C3DPoint(250, 0, 0), 100, 400, 400);
        const bool facing = port.IsFacing(side);
        dc.ClearRecording();
        CBoxPainter(port, dc, &local.facts).Draw();
        const auto& all = dc.Primitives();
        const auto stem = std::find_if(all.begin(), all.end(),
                                       [](const CRecordedPrimitive& p) { return p.state.pen.style == PS_DOT; });
        const auto face = std::find_if(all.begin(), all.end(),
                                       [](const CRecordedPrimitive& p) { return p.kind == Kind::Polygon; });
        ASSERT_NE(stem, all.end());
        ASSERT_NE(face, all.end());
        EXPECT_EQ(stem > face, facing);
    }
}

TEST_F(FaceMarkings, AJHFFeedUnitGetsAYellowPlateWhiteInBlackAndWhiteAndAFlag)
{
    // Neutral side 0 on face 5 (+z), the flag on face 2 (+y).
    CBox& port = Feed(L"JHF", L"4", 0);
    fixture.facts.order = 2;
    for (const bool blackAndWhite : {false, true}) {
        SCOPED_TRACE(blackAndWhite);
        CDrawingState::Get().m_bBlackAndWhite = blackAndWhite;
        CFaceLayerWatch watch;
        dc.SetObserver(&watch);
        const auto& primitives = Mark(port);
        dc.SetObserver(nullptr);
        EXPECT_TRUE(Of(primitives, Kind::Text).empty()) << "no phase text in JHF";
        const auto polygons = Of(primitives, Kind::Polygon);
        ASSERT_EQ(polygons.size(), 2u);
        EXPECT_EQ(polygons[0]->state.brush.colour, blackAndWhite ? RGB(255, 255, 255) : RGB(255, 255, 0));
        EXPECT_EQ(polygons[1]->state.brush.colour, RGB(255, 255, 255)) << "the flag";
        // The plate is 300 along the direction (+x) by 75 across.
        int left = polygons[0]->points[0].x, right = left;
        for (const CPoint& q : polygons[0]->points) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
        }
        EXPECT_EQ(right - left, 300);
        EXPECT_EQ(watch.layers.back(), L"FLAGS");
        EXPECT_NE(std::find(watch.layers.begin(), watch.layers.end(), L"NEUTRAL"), watch.layers.end());
    }
}

TEST_F(FaceMarkings, AJTAFeedOfSubtypeNineShowsItsFlagWithFourStrokesAndN)
{
    Feed(L"JTA", L"4", 0);
    start->m_nCode = 9;
    CBox& part = fixture.Box(*start, 7, C3DPoint(), 300, 300, 300);
    const auto& primitives = Mark(part);
    const auto strokes = Of(primitives, Kind::Polyline);
    ASSERT_EQ(strokes.size(), 4u);
    // Nothing upstream: the strokes grow, 150 apart across (along +z).
    const int lengths[] = {200, 300, 400, 500};
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_EQ(strokes[j]->points[1].x - strokes[j]->points[0].x, lengths[j]);
    const auto texts = Of(primitives, Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, L"N");
    const auto flag = Of(primitives, Kind::Polygon);
    ASSERT_EQ(flag.size(), 1u);
    EXPECT_EQ(flag[0]->state.brush.colour, RGB(255, 255, 255));

    // Toggled by code bit 14, the strokes shrink and the flag moves to side 3.
    start->m_nCode = 9 | 0x4000;
    const auto shrinking = Of(Mark(part), Kind::Polyline);
    ASSERT_EQ(shrinking.size(), 4u);
    EXPECT_EQ(shrinking[0]->points[1].x - shrinking[0]->points[0].x, 500);
}

TEST_F(FaceMarkings, AMissingBodyOrRunDrawsNothing)
{
    CBox& port = Feed(L"JTA", L"4", 2);
    start->DeleteBox(6);
    EXPECT_TRUE(Mark(port).empty());
    fixture.run.SetCatalog(L"");
    EXPECT_TRUE(Mark(port).empty());
}

} // namespace

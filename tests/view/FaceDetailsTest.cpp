// The face details of element boxes: the reference side of a JT bar by its
// arrangement and phase order, the bar's half width and bolt crosses by its
// edge, the bar labels, the JR cover line, the connection pictures (the
// emblem stretched when the device can, an ellipse while recording or when
// it cannot) and the figures and neutral hatch of special elements.

#include "bom/CDxfRecorder.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingBackend.h"
#include "platform/headless/CRecordingDC.h"
#include "view/CBusbarDetails.h"
#include "view/CFaceDetails.h"
#include "view/CSpecialFigures.h"

#include "MarkingFixture.h"
#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kind = CRecordedPrimitive::Kind;
using qlm::test::AddStart;
using qlm::test::NewElement;

struct FaceDetails : ::testing::Test {
    CHeadlessHost host;
    qlm::test::CDesignTestApp app;
    qlm::test::CMarkingRun fixture;
    CRecordingDC dc{CSize(4000, 4000)};
    std::unique_ptr<CDev> element;

    FaceDetails() { CDxfRecorder::Get().SetRecording(false); }
    ~FaceDetails() override { CDxfRecorder::Get().SetRecording(false); }

    // An element of the run heading along +z (entry port 5).
    CDev& Element(int type, std::uint32_t code, const wchar_t* catalog = L"JTA", const wchar_t* neutral = L"4")
    {
        fixture.Set(catalog, L"25", neutral);
        element = NewElement(fixture.run, type);
        element->m_nEntryPort = 5;
        element->m_nCode = code;
        return *element;
    }
    CBox& Box(int slot, const C3DPoint& centre, int length, int width, int height)
    {
        CBox& box = fixture.Box(*element, slot, centre, length, width, height);
        box.m_nFaceFlags |= CBox::kFaceNibbles; // every face drawn and facing
        return box;
    }
    std::size_t Count(Kind kind) const
    {
        std::size_t n = 0;
        for (const CRecordedPrimitive& p : dc.Primitives())
            n += p.kind == kind;
        return n;
    }
};

TEST_F(FaceDetails, AJTBarOfArrangementTwoTakesItsSideByDetailAndPhaseOrder)
{
    Element(CDev::typeStart, 2u << 20);
    CBox& bar = Box(12, C3DPoint(), 100, 300, 300);
    const int side0 = bar.ConnectionSide(0, 0), side1 = bar.ConnectionSide(1, 0);
    struct Case {
        int detail, order, reference;
    } cases[] = {{12, 0, side1}, {12, 3, side1}, {11, 0, side1}, {11, 3, side0},
                 {13, 0, side0}, {13, 3, side1}, {10, 0, side0}, {18, 0, side1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << ", order " << c.order);
        fixture.facts.order = c.order;
        CBusbarDetails bars(bar, dc, fixture.facts);
        ASSERT_TRUE(bars.Plan(5, c.detail));
        EXPECT_EQ(bars.Reference(), c.reference);
    }
    // Only the direction face and its opposite carry the bars.
    EXPECT_FALSE(CBusbarDetails(bar, dc, fixture.facts).Plan(2, 12));
    // An arrangement that is neither 1 nor 2 shows none.
    element->m_nCode = 3u << 20;
    EXPECT_FALSE(CBusbarDetails(bar, dc, fixture.facts).Plan(5, 12));
}

TEST_F(FaceDetails, ABarEdgeOf89GivesTwoCrossesAnd90Four)
{
    // Arrangement 1: faces 0 and 4 carry the bar, its edge on face 5 (no
    // neighbour ahead), as long as the box is high.
    Element(CDev::typeStart, 1u << 20);
    for (const int height : {89, 90}) {
        SCOPED_TRACE(height);
        CBox& bar = Box(11, C3DPoint(), 100, 300, height);
        CBusbarDetails bars(bar, dc, fixture.facts);
        ASSERT_TRUE(bars.Plan(0, 11));
        EXPECT_EQ(bars.Reference(), 5);
        EXPECT_EQ(bars.EdgeLength(), height);
        EXPECT_EQ(bars.HalfWidth(), height == 89 ? 35 : 50);
        dc.ClearRecording();
        bars.Draw();
        // The outline (one closed line), then two strokes per cross.
        EXPECT_EQ(Count(Kind::Polyline), height == 89 ? 1u + 2 * 2 : 1u + 4 * 2);
        EXPECT_EQ(dc.Primitives()[0].points.size(), 5u);
        EXPECT_EQ(Count(Kind::Text), 0u) << "no labels outside the casing case";
    }
    // The earth bar of a JT feed unit outside the casing case has no marks.
    CBox& earth = Box(14, C3DPoint(), 100, 300, 90);
    CBusbarDetails bars(earth, dc, fixture.facts);
    ASSERT_TRUE(bars.Plan(0, 14));
    dc.ClearRecording();
    bars.Draw();
    EXPECT_EQ(Count(Kind::Polyline), 0u);
}

TEST_F(FaceDetails, BarLabelsReadNDigitsOrPEUnlessTheBarsPointAtTheViewer)
{
    // Subtype 6: the casing case, labelled.
    Element(CDev::typeStart, 6 | 1u << 20);
    Box(11, C3DPoint(-100, 0, 0), 100, 40, 200);
    CBox& third = Box(13, C3DPoint(100, 0, 0), 100, 40, 200);
    struct Case {
        int detail;
        const wchar_t* text;
    } cases[] = {{10, L"N"}, {12, L"2"}, {14, L"PE"}, {15, L"PE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        CBox& bar = Box(c.detail, C3DPoint(), 100, 40, 200);
        CBusbarDetails bars(bar, dc, fixture.facts);
        ASSERT_TRUE(bars.Plan(5, c.detail));
        EXPECT_GE(bars.Arrangement(), 100);
        EXPECT_EQ(bars.LabelText(), c.text);
        dc.ClearRecording();
        bars.Draw();
        ASSERT_EQ(Count(Kind::Text), 1u);
    }
    // A JR run whose "Neutral" reads 4 without being "4" labels N as "4".
    fixture.run.SetCatalog(L"JRA");
    fixture.run.SetProp(L"Neutral", L"04");
    element->m_nCode = 6 | 3u << 20;
    CBox& neutral = Box(10, C3DPoint(), 100, 40, 200);
    CBusbarDetails jr(neutral, dc, fixture.facts);
    ASSERT_TRUE(jr.Plan(5, 10));
    EXPECT_EQ(jr.LabelText(), L"4");

    // Bars 11 to 13 lined up toward the viewer (+z here): no label.
    fixture.run.SetCatalog(L"JTA");
    element->m_nCode = 6 | 1u << 20;
    third.Set(C3DPoint(-100, 0, 300), 100, 40, 200);
    CBox& bar = Box(12, C3DPoint(), 100, 40, 200);
    CBusbarDetails hidden(bar, dc, fixture.facts);
    ASSERT_TRUE(hidden.Plan(5, 12));
    dc.ClearRecording();
    hidden.Draw();
    EXPECT_EQ(Count(Kind::Text), 0u);
}

TEST_F(FaceDetails, AFlexibleBarWithAnEmptySlotHasNoFrame)
{
    Element(CDev::typeStart, 1u << 20);
    CBox& flexible = Box(24, C3DPoint(), 100, 300, 300);
    // Bar 24 reads its edge from slot 18, which is empty.
    EXPECT_FALSE(CBusbarDetails(flexible, dc, fixture.facts).Plan(0, 24));
    EXPECT_NO_THROW(CFaceDetails(flexible, dc, fixture.facts).Draw(0, 24));
}

TEST_F(FaceDetails, TheJRCoverLineLiesItsDistanceInsideTheFace)
{
    // Subtype 2: the reference side is the direction port (+z).
    Element(CDev::typeStart, 2, L"JRA");
    CBox& cover = fixture.Box(*element, 8, C3DPoint(), 400, 200, 100);
    cover.m_nFaceFlags |= 3u << 28; // a cover
    struct Case {
        const wchar_t* capot;
        bool line;
        double inset;
    } cases[] = {{L"25/40", true, 40}, {L"26/15", true, 15}, {L"24/40", false, 0},
                 {L"25", false, 0},    {L"25/abc", true, 0}, {L"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.capot, c.capot + std::wcslen(c.capot)));
        element->SetProp(L"CAPOT", c.capot);
        const std::vector<C3DPoint> line = CFaceDetails(cover, dc, fixture.facts).CoverLine(2);
        ASSERT_EQ(line.size(), c.line ? 2u : 0u);
        if (c.line) {
            EXPECT_EQ(line[0].m_z, 200 - c.inset);
            EXPECT_EQ(line[1].m_z, 200 - c.inset);
            EXPECT_EQ(line[0].m_y, 50);
        }
    }
    element->SetProp(L"CAPOT", L"25/40");
    dc.ClearRecording();
    CFaceDetails(cover, dc, fixture.facts).Draw(2, 0);
    EXPECT_EQ(Count(Kind::Polyline), 1u);
}

TEST_F(FaceDetails, ConnectionPicturesAndTheEmblem)
{
    EXPECT_EQ(CFaceDetails::PictureKind(1u << 24), 1);
    EXPECT_EQ(CFaceDetails::PictureFaces(1u << 24 | 2u << 26), (std::vector<int>{1, 5}));
    EXPECT_EQ(CFaceDetails::PictureKind(1u << 26), 3);
    EXPECT_EQ(CFaceDetails::PictureFaces(1u << 26), (std::vector<int>{2, 3}));
    EXPECT_EQ(CFaceDetails::PictureKind(3u << 24), 0);

    Element(CDev::typeStart, 0);
    CBox& lightning = Box(7, C3DPoint(), 400, 400, 400);
    lightning.m_nStyle = 1u << 24; // on face 5, its opposite in grey
    dc.ClearRecording();
    CFaceDetails(lightning, dc, fixture.facts).Draw(5, 0);
    ASSERT_EQ(Count(Kind::Polyline), 1u);
    EXPECT_EQ(dc.Primitives()[0].points.size(), 12u);
    EXPECT_EQ(dc.Primitives()[0].state.pen.colour, RGB(0, 0, 0));
    dc.ClearRecording();
    CFaceDetails(lightning, dc, fixture.facts).Draw(1, 0);
    ASSERT_EQ(Count(Kind::Polyline), 1u);
    EXPECT_EQ(dc.Primitives()[0].state.pen.colour, RGB(128, 128, 128));
    dc.ClearRecording();
    CFaceDetails(lightning, dc, fixture.facts).Draw(2, 0);
    EXPECT_TRUE(dc.Primitives().empty());

    CBox& emblem = Box(8, C3DPoint(), 400, 400, 400);
    emblem.m_nStyle = 1u << 26;
    // A device that stretches pictures gets the emblem...
    dc.ClearRecording();
    CFaceDetails(emblem, dc, fixture.facts).Draw(2, 0);
    EXPECT_EQ(Count(Kind::Blit), 1u);
    EXPECT_EQ(Count(Kind::Ellipse), 0u);
    // ... a recording export or a device that cannot, an ellipse.
    CDxfRecorder::Get().SetRecording(true);
    dc.ClearRecording();
    CFaceDetails(emblem, dc, fixture.facts).Draw(3, 0);
    EXPECT_EQ(Count(Kind::Blit), 0u);
    ASSERT_EQ(Count(Kind::Ellipse), 1u);
    CDxfRecorder::Get().SetRecording(false);
    CDeviceCaps caps;
    caps.size = CSize(4000, 4000);
    caps.canStretch = false;
    auto backend = std::make_unique<CRecordingBackend>(caps);
    const CRecordingBackend& recording = *backend;
    CDC plain;
    plain.AttachBackend(std::move(backend));
    CFaceDetails(emblem, plain, fixture.facts).Draw(2, 0);
    ASSERT_EQ(recording.Primitives().size(), 1u);
    EXPECT_EQ(recording.Primitives()[0].kind, Kind::Ellipse);
    // A third of the face, 400 / 3.
    EXPECT_EQ(recording.Primitives()[0].rect.Width(), 133);
}

TEST_F(FaceDetails, SpecialElementFiguresBySubtype)
{
    // Face 0 (-x) shares an edge with the direction face 5; the neutral
    // side 2 lies on face 2.
    CDrawingState::Get().m_nNeutralSide = 2;
    struct Case {
        int subtype;
        std::size_t polylines; // the midline included
        int width;
        COLORREF colour;
    } cases[] = {{5, 3, 10, RGB(0, 0, 0)},   {6, 2, 10, RGB(0, 0, 0)},   {7, 2, 15, RGB(0, 0, 200)},
                 {8, 3, 15, RGB(200, 0, 0)}, {9, 4, 10, RGB(0, 0, 0)},   {10, 5, 10, RGB(0, 0, 0)},
                 {11, 4, 10, RGB(0, 0, 0)},  {13, 4, 15, RGB(200, 0, 0)}, {12, 0, 10, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        Element(CDev::typeSpecial, static_cast<std::uint32_t>(c.subtype));
        CBox& box = Box(7, C3DPoint(), 500, 200, 300);
        CSpecialFigures figures(box, fixture.facts);
        if (c.polylines == 0) {
            EXPECT_FALSE(figures.Applies(0));
            continue;
        }
        ASSERT_TRUE(figures.Applies(0));
        EXPECT_EQ(figures.Figure().size(), c.polylines);
        EXPECT_EQ(figures.PenWidth(), c.width);
        EXPECT_EQ(figures.PenColour(), c.colour);
        // On the neutral side: no figure beyond the midline.
        ASSERT_TRUE(figures.Applies(2));
        EXPECT_EQ(figures.Figure().size(), c.subtype == 7 || c.subtype == 8 || c.subtype == 13 ? 1u : 0u);
        // A face without an edge on the direction face: nothing.
        EXPECT_FALSE(figures.Applies(1));
    }
}

TEST_F(FaceDetails, TheNeutralHatchOfAPhaseInverterCoversHalfItsFaces)
{
    CDrawingState::Get().m_nNeutralSide = 2;
    Element(CDev::typeSpecial, 7);
    CBox& box = Box(7, C3DPoint(), 500, 200, 300);
    CSpecialFigures figures(box, fixture.facts);
    ASSERT_TRUE(figures.Applies(2));
    EXPECT_TRUE(figures.Hatch().empty()) << "the run does not show its neutral side";
    fixture.facts.flags = 2;
    const CSpecialFigures::Polyline far = figures.Hatch();
    ASSERT_EQ(far.size(), 4u);
    for (const C3DPoint& p : far)
        EXPECT_LE(p.m_z, 0) << "on face n, the half away from the direction side";
    ASSERT_TRUE(figures.Applies(3));
    const CSpecialFigures::Polyline near = figures.Hatch();
    ASSERT_EQ(near.size(), 4u);
    for (const C3DPoint& p : near)
        EXPECT_GE(p.m_z, 0) << "on its opposite, the half on the direction side";
    // A whole face for another subtype, and only on face n.
    element->m_nCode = 5;
    ASSERT_TRUE(figures.Applies(2));
    EXPECT_EQ(figures.Hatch().size(), 4u);
    ASSERT_TRUE(figures.Applies(3));
    EXPECT_TRUE(figures.Hatch().empty());
    // Drawn hatched on screen, left out while recording.
    ASSERT_TRUE(figures.Applies(2));
    dc.ClearRecording();
    figures.Draw(dc);
    ASSERT_EQ(Count(Kind::Polygon), 1u);
    CDxfRecorder::Get().SetRecording(true);
    dc.ClearRecording();
    figures.Draw(dc);
    EXPECT_EQ(Count(Kind::Polygon), 0u);
}

} // namespace

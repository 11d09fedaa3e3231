// Painting labels on a recording context with its fixed font metrics: the
// title block's corner, the bill-of-materials columns, dimension lines with
// their feet and arrowheads, measured distances, labels of elements seen end
// on, sections dragged together, printing at the screen's size, and
// pictures, good and damaged.
#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CSceneDrawing.h"
#include "view/CLabelPainter.h"
#include "view/CLabelRefresh.h"
#include "view/LabelPainting.h"
#include "view/LabelPicture.h"
#include "view/LabelStyles.h"
#include "view/LabelTexts.h"

#include "view/LabelDrawing.h"
#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"
#include "support/TempDir.h"
#include "view/CLabelFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace qlm::test;
using qlm::test::TempDir;
using Kind = CRecordedPrimitive::Kind;

// The members depend on their order: doc and run refer into editing, which therefore has to be
// declared before them.
struct LabelPainting : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    CPavinDoc& doc = editing.doc;
    CTestRangeRun& run = *editing.run;
    std::array<bool, CLabel::kKindCount> kept{};

    // Label visibility lives in the one shared CDrawingState. Its values are saved and every kind
    // is switched off, so a test paints only the kinds it names in Show.
    LabelPainting()
    {
        CDrawingState& state = CDrawingState::Get();
        for (int kind = 0; kind < CLabel::kKindCount; ++kind) {
            kept[static_cast<std::size_t>(kind)] = state.IsLabelVisible(kind);
            state.SetLabelVisible(kind, false);
        }
        // These texts set the column widths that the bill of materials test calculates: 9, 3 and 4
        // characters.
        app.m_strings = {{31446, L"Reference"}, {31456, L"Qty"}, {31462, L"Item"}};
    }
    // The saved visibility goes back here, also when a failed ASSERT has left the test early, so
    // the next test does not inherit it.
    ~LabelPainting() override
    {
        for (int kind = 0; kind < CLabel::kKindCount; ++kind)
            CDrawingState::Get().SetLabelVisible(kind, kept[static_cast<std::size_t>(kind)]);
    }

    // Kinds are only added: a second call leaves those of the first visible.
    static void Show(std::initializer_list<int> kinds)
    {
        for (int kind : kinds)
            CDrawingState::Get().SetLabelVisible(kind, true);
    }
    // The design view's mapping: drawing units, y up, the view's centre in
    // the middle of the window.
    void Prepare(CDC& dc, CSize size, int extent = 8000)
    {
        // The mode comes first and the window extent before the viewport extent, as GDI requires
        // for an isotropic mapping. The shorter side sets the scale: at 800 by 600 one unit is 600
        // / 8000 = 0.075 pixels, so 2000 units are 150 pixels.
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(extent, extent);
        // The negative height turns the y axis upwards.
        dc.SetViewportExt(size.cx, -size.cy);
        dc.SetViewportOrg(size.cx / 2, size.cy / 2);
    }
    CLabel& Add(std::unique_ptr<CLabel> label)
    {
        // The reference is taken before the move. It stays good while the list grows, because the
        // list holds pointers, but ends when the label is removed from the list.
        CLabel& raw = *label;
        doc.GetLabels().push_back(std::move(label));
        return raw;
    }
    // The pointers lead into the context's own list in the order of recording, so the context must
    // outlive them and must not be drawn on while they are in use.
    static std::vector<const CRecordedPrimitive*> Texts(const CRecordingDC& dc)
    {
        std::vector<const CRecordedPrimitive*> texts;
        for (const CRecordedPrimitive& p : dc.Primitives())
            if (p.kind == Kind::Text)
                texts.push_back(&p);
        return texts;
    }
    // Only a whole, exact match counts; the first one recorded is returned, or null when there is
    // none.
    static const CRecordedPrimitive* Text(const CRecordingDC& dc, const std::wstring& text)
    {
        for (const CRecordedPrimitive* p : Texts(dc))
            if (p->text == text)
                return p;
        return nullptr;
    }
};

TEST_F(LabelPainting, TheTitleBlockKeepsItsCornerAtTheViewsBottomRight)
{
    Show({CLabel::kindCart});
    // The sizes cover windows limited by their height and by their width, since the corner has to
    // follow the window and not the square drawing area that fits into it.
    for (CSize size : {CSize(800, 600), CSize(1280, 300), CSize(400, 900)}) {
        SCOPED_TRACE(size.cx);
        CRecordingDC dc(size);
        Prepare(dc, size);
        CSceneDrawing(doc).Draw(dc);
        const auto titles = std::count_if(doc.GetLabels().begin(), doc.GetLabels().end(),
                                          [](const auto& l) { return l->m_nKind == CLabel::kindCart; });
        // The same document is painted three times, so this also shows that repeated painting adds
        // no second title block.
        ASSERT_EQ(titles, 1);
        // The painter keeps the rectangle of its last paint in pixels: for 800 by 600 its right
        // edge is 798 and its bottom 598.
        const CRect drawn = CLabelPainter::Get().m_rcTitleBlock;
        EXPECT_EQ(drawn.right, size.cx - 2);
        EXPECT_EQ(drawn.bottom, size.cy - 2);
        EXPECT_GT(drawn.Width(), 0);
    }
}

TEST_F(LabelPainting, TheBillOfMaterialsShowsMarkQuantityAndReferenceInColumns)
{
    Show({CLabel::kindBom});
    doc.SetSingleRunDisplay(true);
    run.m_nState = 2;
    run.GetBill().AddReference(L"JTA25LC", 3);
    run.GetBill().AddReference(L"JTA25ER", 12);
    // The test adds no bill label itself; the search below relies on this call having run first.
    UpdateLabelTexts(doc);
    CLabel* bom = nullptr;
    for (auto& l : doc.GetLabels())
        if (l->m_nKind == CLabel::kindBom && l->IsOwnedBy(static_cast<const CRun*>(&run)))
            bom = l.get();
    ASSERT_NE(bom, nullptr);
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    ASSERT_TRUE(bom->m_nFlags & CLabel::flagDrawn);
    // Fixed metrics: 9 points at 96 dpi are 12 pixels, 6 per character;
    // MX = MY = 3. Columns: the widest cell plus 2 MX.
    const int mx = 3;
    // 9 * 6 + 6 = 60 pixels here and 3 * 6 + 6 = 24 for the quantity.
    const int reference = 9 * 6 + 2 * mx; // "Reference", wider than the references
    const int quantity = 3 * 6 + 2 * mx;  // "Qty"
    const CRect& r = bom->m_rcDraw;
    EXPECT_EQ(r.left, 0);
    // A quarter of the last row's number in whole pixels: 599 * 500 / 2000 = 149.
    EXPECT_EQ(r.top, 599 * 500 / 2000);
    // 60 + 24 and, for the four characters of "Item", 30 give 114 pixels.
    EXPECT_EQ(r.Width(), reference + quantity + 4 * 6 + 2 * mx);
    // The header and the grid's items (the feed's row and the two added),
    // each line the text's 13 pixels plus MY.
    EXPECT_EQ(run.GetBill().GetItemCount(), 4);
    EXPECT_EQ(r.Height(), 4 * (13 + 3));
    const CRecordedPrimitive* header = Text(dc, L"Reference");
    const CRecordedPrimitive* qty = Text(dc, L"12");
    ASSERT_TRUE(header && qty);
    EXPECT_GE(header->points[0].x, r.right - reference);
    // The quantity is right aligned in the middle column.
    EXPECT_EQ(qty->points[0].x + 2 * 6, r.right - reference - mx);
    // Vertical lines at the right edge minus the reference and minus both.
    int verticals = 0;
    // Only strokes of two points count, so a frame drawn as one closed line is not taken for a
    // column line.
    for (const CRecordedPrimitive& p : dc.Primitives())
        if (p.kind == Kind::Polyline && p.points.size() == 2 && p.points[0].x == p.points[1].x &&
            (p.points[0].x == r.right - reference || p.points[0].x == r.right - reference - quantity))
            ++verticals;
    EXPECT_EQ(verticals, 2);
}

TEST_F(LabelPainting, ABranchDimensionDrawsItsFeetAndArrowheads)
{
    Show({CLabel::kindBranch});
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    UpdateLabelTexts(doc);
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // The strokes as segments (the label's rectangle is left out of them).
    std::vector<std::pair<CPoint, CPoint>> segments;
    for (const CRecordedPrimitive& p : dc.Primitives())
        if (p.kind == Kind::Polyline)
            for (std::size_t k = 1; k < p.points.size(); ++k)
                segments.emplace_back(p.points[k - 1], p.points[k]);
    const auto length = [](const std::pair<CPoint, CPoint>& s) {
        return std::hypot(s.second.x - s.first.x, s.second.y - s.first.y);
    };
    ASSERT_FALSE(segments.empty());
    // The dimension line runs between the feet, one branch length apart:
    // 2000 units are 150 pixels here (less the label's rectangle).
    double span = 0;
    CPoint f0, f1;
    // The label's rectangle can break the dimension line, so its two feet may belong to different
    // strokes. The widest pair of a start and an end on the same pixel row is therefore searched
    // among all strokes.
    for (const auto& segment : segments)
        for (const auto& other : segments) {
            const double d = std::hypot(other.second.x - segment.first.x, other.second.y - segment.first.y);
            if (segment.first.y == other.second.y && d > span) {
                span = d;
                f1 = segment.first;
                f0 = other.second;
            }
        }
    EXPECT_NEAR(span, 2000.0 * 600 / 8000, 2);
    // At each foot an arrowhead opens toward the other foot, two margins
    // (6 pixels) long.
    for (const auto& [foot, other] : {std::pair{f1, f0}, std::pair{f0, f1}}) {
        bool found = false;
        for (const auto& segment : segments) {
            // A candidate has to start exactly at the foot and be 6 pixels long, give or take one,
            // which leaves out the dimension line itself.
            if (segment.first != foot || std::abs(length(segment) - 6) > 1)
                continue;
            // The scalar product divided by the span is the stroke's reach along the line toward
            // the other foot. A stroke of (6, 2) toward a foot 150 pixels to the right gives 6 *
            // 150 / 150 = 6; one opening outwards would give -6 and fail.
            const double towards = ((segment.second.x - foot.x) * (other.x - foot.x) +
                                    (segment.second.y - foot.y) * (other.y - foot.y)) / span;
            found = found || std::abs(towards - 6) <= 1;
        }
        EXPECT_TRUE(found) << foot.x << "," << foot.y;
    }
    // The expected text comes from the same formatting function, so the test does not depend on
    // how lengths are written.
    EXPECT_NE(Text(dc, label_texts::Length(doc, 2000, false)), nullptr);
    (void)straight;
}

// Where texts meet, the piece lengths lie under the branch's dimension
// text, and both under the position marks.
TEST_F(LabelPainting, PieceLengthsComeUnderDimensionTextsAndBothUnderPositionMarks)
{
    Show({CLabel::kindBranch, CLabel::kindDim});
    app.m_settings[{L"Label", L"DimFlags"}] = L"1"; // piece lengths before the calculation
    CDev& first = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    editing.Hang(first, 4, CDev::typeStraight, 1500);
    UpdateLabelTexts(doc);
    // The mark is added after the texts are updated and its text is set by hand, so it can be
    // recognised by "A.1" below.
    auto mark = std::make_unique<CLabel>(CLabel::kindPos);
    mark->m_owner = &first;
    mark->m_strText = L"A.1";
    mark->m_ptPosition = C3DPoint();
    Add(std::move(mark));
    Show({CLabel::kindPos});
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // The piece lengths are written in blue, the branches' dimensions in
    // black: the order of the colours is the order of the kinds.
    std::vector<std::wstring> painted;
    // The mark is recognised by its text before the colour is looked at, so its own colour does
    // not matter.
    for (const CRecordedPrimitive* text : Texts(dc))
        painted.push_back(text->text == L"A.1"                          ? L"mark"
                          : text->state.textColour == RGB(0, 0, 255) ? L"piece"
                                                                      : L"branch");
    // Two straights give two piece lengths and two dimensions. The list is compared whole, so a
    // missing, extra or interleaved text fails too.
    const std::vector<std::wstring> expected{L"piece", L"piece", L"branch", L"branch", L"mark"};
    EXPECT_EQ(painted, expected);
}

TEST_F(LabelPainting, ADistanceAlongYShowsTheDifferenceOfYWithTheUnitOnlyWhenAsked)
{
    CDev& up = editing.Hang(*editing.start, 2, CDev::typeStraight, 1500);
    auto owned = std::make_unique<CLabelEx>(CLabel::kindDist);
    CLabelEx& distance = *owned;
    distance.m_owner = &doc;
    distance.m_pEnd = {editing.start, &up};
    distance.m_nEndBox = {CDev::kBodySlot, CDev::kBodySlot};
    distance.m_nEndPoint = {9, 9};
    // The bits from 6 up choose what is measured; the value 2 there stands for the difference
    // along y.
    distance.m_nFlags = 2u << 6;
    Add(std::move(owned));
    const double dy = up.GetBox(CDev::kBodySlot)->GetOrigin().m_y - editing.start->GetBox(CDev::kBodySlot)->GetOrigin().m_y;
    // The fraction is cut off before the sign is dropped, without rounding: -1500.7 would become
    // 1500.
    const double whole = std::fabs(std::trunc(dy));
    ASSERT_GT(whole, 0);
    EXPECT_EQ(CLabelFigure::DisplayText(distance, false), label_texts::Length(doc, whole, false));
    EXPECT_EQ(CLabelFigure::DisplayText(distance, true), label_texts::Length(doc, whole, true));
    // The setting 2 shows the unit even though the caller passes false. It is read at each call,
    // so no update is needed in between.
    app.m_settings[{L"Label", L"DistFlags"}] = L"2";
    EXPECT_EQ(CLabelFigure::DisplayText(distance, false), label_texts::Length(doc, whole, true));
    // A label's own text replaces the plain length, and <Length> inside it is filled with the
    // measured value. The setting goes back to 0 so that no unit appears.
    distance.m_strText = L"d = <Length>!";
    app.m_settings[{L"Label", L"DistFlags"}] = L"0";
    EXPECT_EQ(CLabelFigure::DisplayText(distance, false), L"d = " + label_texts::Length(doc, whole, false) + L"!");
}

TEST_F(LabelPainting, ADistanceWhoseEndIsGoneLeavesAtThePaintAndTheOthersStillDraw)
{
    Show({CLabel::kindDist, CLabel::kindText});
    auto text = std::make_unique<CLabelEx>(CLabel::kindText);
    text->m_owner = &doc;
    text->m_strText = L"first";
    CLabel& first = Add(std::move(text));
    auto owned = std::make_unique<CLabelEx>(CLabel::kindDist);
    owned->m_owner = &doc;
    // Only the second end is missing; one null end is enough for the label to go.
    owned->m_pEnd = {editing.start, nullptr};
    // The returned reference is not kept, since DrawLabels deletes this label.
    Add(std::move(owned));
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(doc.GetLabels().size(), 1u);
    EXPECT_EQ(doc.GetLabels()[0].get(), &first);
    EXPECT_TRUE(first.m_nFlags & CLabel::flagDrawn);
}

TEST_F(LabelPainting, LabelsOfAnElementSeenEndOnAreSkipped)
{
    Show({CLabel::kindBranch, CLabel::kindDim});
    run.m_nState = 2;
    // The scene looks down z: a straight along z is seen end on.
    CDev& along = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    CDev& towards = editing.Hang(along, 5, CDev::typeStraight, 1000);
    // The context lasts only for this statement. The result is read from the flags left on the
    // labels, not from the recorded primitives.
    CSceneDrawing(doc).Draw(*std::make_unique<CRecordingDC>(CSize(800, 600)));
    bool alongDrawn = false, towardsDrawn = false;
    for (auto& label : doc.GetLabels()) {
        if (label->IsOwnedBy(&along) && label->m_nKind == CLabel::kindDim)
            alongDrawn = label->m_nFlags & CLabel::flagDrawn;
        // One drawn label among these kinds is enough to set the result, so the check below covers
        // them together.
        if (label->IsOwnedBy(&towards) && label->m_nKind <= CLabel::kindDim)
            towardsDrawn = towardsDrawn || (label->m_nFlags & CLabel::flagDrawn);
    }
    // The straight seen from the side is the control: without it, a paint that drew nothing at all
    // would pass.
    EXPECT_TRUE(alongDrawn);
    EXPECT_FALSE(towardsDrawn);
}

TEST_F(LabelPainting, DraggingASectionMovesTheSectionsOfTheSameCatalogueAndRating)
{
    CRun& twin = *editing.AddStartedRun(C3DPoint(0, 5000, 0)).m_pRun;
    CRun& other = *editing.AddStartedRun(C3DPoint(0, 9000, 0), L"JRC").m_pRun;
    UpdateLabelTexts(doc);
    // The label is searched anew at each call, so no pointer is held across changes to the list.
    const auto section = [&](const CRun& owner) -> CLabel* {
        for (auto& l : doc.GetLabels())
            if (l->m_nKind == CLabel::kindBusbar && l->IsOwnedBy(&owner))
                return l.get();
        return nullptr;
    };
    ASSERT_TRUE(section(run) && section(twin) && section(other));
    // The arguments are added to the present offsets: 1000 + 150 gives 1150, and 0 - 40 gives -40.
    // The section of the JRC run keeps its 1000.
    CLabelFigure(*section(run)).ComputeAnchors(150, -40, 0);
    EXPECT_EQ(section(run)->m_nOffsetX, 1150);
    EXPECT_EQ(section(twin)->m_nOffsetX, 1150);
    EXPECT_EQ(section(twin)->m_nOffsetY, -40);
    EXPECT_EQ(section(other)->m_nOffsetX, 1000);
}

TEST_F(LabelPainting, PrintingKeepsTheScreenCentreAndFontHeight)
{
    Show({CLabel::kindText});
    auto owned = std::make_unique<CLabelEx>(CLabel::kindText);
    owned->m_owner = &doc;
    owned->m_strText = L"Note";
    owned->m_nOffsetX = 500;
    owned->m_nOffsetY = 500;
    CLabelEx& note = static_cast<CLabelEx&>(Add(std::move(owned)));
    CRecordingDC screen(CSize(800, 600));
    Prepare(screen, CSize(800, 600));
    DrawLabels(doc, screen);
    // The screen paint must come first: it leaves the rectangle and the font height in drawing
    // units, from which the print is worked out.
    const CPoint centre = note.m_rcLogical.CenterPoint();
    const int keptHeight = note.m_nFontHeight;
    EXPECT_GT(keptHeight, 0);

    CRecordingDC paper(CSize(4800, 3600), true);
    Prepare(paper, CSize(4800, 3600));
    // The centre is converted with the paper's mapping, so this has to follow Prepare. Paper has
    // 3600 / 8000 = 0.45 pixels per unit against 0.075 on the screen, six times as many.
    CPoint expected = centre;
    paper.LPtoDP(&expected, 1);
    CSize height(0, keptHeight);
    paper.LPtoDP(&height);
    DrawLabels(doc, paper);
    const CRecordedPrimitive* text = Text(paper, L"Note");
    ASSERT_NE(text, nullptr);
    // The font keeps its size against the drawing, not its 10 points at
    // 600 dpi.
    EXPECT_EQ(-text->state.font.lfHeight, std::abs(height.cy));
    // 10 points at 600 dpi would be 83 pixels. The check makes sure that this size and the kept
    // one differ here, so the line above can tell them apart.
    EXPECT_NE(std::abs(height.cy), 10 * 600 / 72);
    // Left aligned in a box centred there: the text's middle is the centre.
    const int width = 4 * (std::abs(height.cy) / 2);
    EXPECT_NEAR(text->points[0].x + width / 2, expected.x, 2);
}

TEST_F(LabelPainting, TheLabelUnderAPointIsTheLastDrawnThere)
{
    Show({CLabel::kindText});
    const auto text = [&](int x, int y) -> CLabel& {
        auto label = std::make_unique<CLabelEx>(CLabel::kindText);
        label->m_owner = &doc;
        label->m_strText = L"Note";
        label->m_nOffsetX = x;
        label->m_nOffsetY = y;
        return Add(std::move(label));
    };
    CLabel& under = text(500, 500);
    CLabel& over = text(500, 500);
    CLabel& hidden = text(1500, 1500);
    hidden.m_nFlags |= CLabel::flagBoundRun; // bound to no sheet shown: not drawn
    hidden.m_pBoundRun = &run;
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // Both texts cover the same place, and the one added later is drawn later. The point is in
    // window pixels, as m_rcDraw is.
    EXPECT_EQ(FindLabelAt(doc, over.m_rcDraw.CenterPoint()), &over);
    EXPECT_EQ(FindLabelAt(doc, CPoint(1, 599)), nullptr);
    EXPECT_FALSE(hidden.m_nFlags & CLabel::flagDrawn);
    // Even just inside the rectangle it carries, a label that was not drawn is not found.
    EXPECT_EQ(FindLabelAt(doc, CPoint(hidden.m_rcDraw.left + 1, hidden.m_rcDraw.top + 1)), nullptr);
    (void)under;
}

TEST_F(LabelPainting, AnUnusableFontFallsBackToTheKindsFont)
{
    // The text holds face, size and a third number. Sizes from 1 to 1000 count as usable, shown by
    // 0, 1000 and 1001. One bad part discards the whole font: "Courier,0,0" does not keep its
    // face, nor ",12,0" its size.
    struct Case {
        const wchar_t* text;
        const wchar_t* face;
        int points;
    } cases[] = {
        {L"Courier,12,700", L"Courier", 12}, {L"", L"Arial", 9},           {L",12,0", L"Arial", 9},
        {L"Courier,0,0", L"Arial", 9},       {L"Courier,-5,0", L"Arial", 9}, {L"Courier,1001,0", L"Arial", 9},
        {L"Courier,1000,0", L"Courier", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.text));
        app.m_settings[{L"Label", L"BranchFont"}] = c.text;
        const CLabelStyle style = label_styles::Read(CLabel::kindBranch);
        EXPECT_EQ(style.m_lfFont.FaceName(), c.face);
        // The style keeps the height as positive points, not yet as device pixels.
        EXPECT_EQ(style.m_lfFont.lfHeight, c.points);
    }
}

TEST_F(LabelPainting, AHousingWithoutSizeDrawsNoSection)
{
    Show({CLabel::kindBusbar});
    auto tables = MakeTestRangeTables();
    UpdateLabelTexts(doc);
    const auto rectangles = [&](const CRecordingDC& dc) {
        return std::count_if(dc.Primitives().begin(), dc.Primitives().end(),
                             [](const CRecordedPrimitive& p) { return p.kind == Kind::Rectangle; });
    };
    CRecordingDC drawn(CSize(800, 600));
    Prepare(drawn, CSize(800, 600));
    DrawLabels(doc, drawn);
    // The row for 25 has a 0 as its first size, while the row for 40 has both sizes. A section
    // drawn here would mean that the wrong row was used.
    tables->m_arrHousings = {{L"25", 0, 200, 0, 0, 0}, {L"40", 120, 220, 0, 0, 0}};
    // The same label is painted again without updating its texts, so the paint itself has to take
    // up the new tables.
    run.SetRangeTables(tables);
    CRecordingDC empty(CSize(800, 600));
    Prepare(empty, CSize(800, 600));
    DrawLabels(doc, empty);
    // The frame alone, against the frame, the housing and its bars.
    EXPECT_EQ(rectangles(empty), 1);
    EXPECT_GT(rectangles(drawn), 2);
}

// --- Pictures ---

struct LabelPictures : LabelPainting {
    TempDir dir;

    // A picture of one colour is enough, as the tests look at sizes and never at pixels.
    static std::string Bmp24(int width, int height)
    {
        CPixelImage image(width, height, RGB(10, 200, 30));
        return CBmpCodec::Write(image);
    }
    std::wstring Save(const std::wstring& name, const std::string& bytes)
    {
        dir.WriteBytes(name, bytes);
        return dir.File(name);
    }
    CLabelEx& Picture(const std::wstring& path, int scale)
    {
        auto owned = std::make_unique<CLabelEx>(CLabel::kindImage);
        owned->m_owner = &doc;
        owned->m_strText = path;
        // A picture label uses its text as the path and both colour fields as the scale in
        // percent.
        owned->m_clrText = owned->m_clrBack = static_cast<COLORREF>(scale);
        return static_cast<CLabelEx&>(Add(std::move(owned)));
    }
};

TEST_F(LabelPictures, ATrueColourPictureIsDrawnAtItsScale)
{
    Show({CLabel::kindImage});
    CLabelEx& label = Picture(Save(L"plan.bmp", Bmp24(300, 150)), 66);
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // 300 * 66 / 100 = 198, plus a border pixel on each side, makes 200; the height is 99 + 2 =
    // 101.
    EXPECT_EQ(label.m_rcDraw.Width(), 300 * 66 / 100 + 2);
    EXPECT_EQ(label.m_rcDraw.Height(), 150 * 66 / 100 + 2);
    const auto blit = std::find_if(dc.Primitives().begin(), dc.Primitives().end(),
                                   [](const CRecordedPrimitive& p) { return p.kind == Kind::Blit; });
    ASSERT_NE(blit, dc.Primitives().end());
    EXPECT_EQ(blit->rect.Width(), 198);
    // A picture that fails to load is replaced by its name, so any text here would mean a failure.
    EXPECT_EQ(Texts(dc).size(), 0u);
}

TEST_F(LabelPictures, APrintedPictureKeepsItsSizeFromTheScreen)
{
    Show({CLabel::kindImage});
    CLabelEx& label = Picture(Save(L"plan.bmp", Bmp24(200, 100)), 50);
    CRecordingDC screen(CSize(800, 600));
    Prepare(screen, CSize(800, 600));
    DrawLabels(doc, screen);
    CRecordingDC paper(CSize(4800, 3600), true);
    Prepare(paper, CSize(4800, 3600));
    // The size is taken before the paper is painted, so it is the one the screen paint left
    // behind.
    CSize expected(label.m_rcLogical.Width(), label.m_rcLogical.Height());
    paper.LPtoDP(&expected);
    DrawLabels(doc, paper);
    const auto blit = std::find_if(paper.Primitives().begin(), paper.Primitives().end(),
                                   [](const CRecordedPrimitive& p) { return p.kind == Kind::Blit; });
    ASSERT_NE(blit, paper.Primitives().end());
    // The picture inside its rectangle, one pixel in on each side.
    EXPECT_EQ(blit->rect.Width(), std::abs(expected.cx) - 2);
    EXPECT_EQ(blit->rect.Height(), std::abs(expected.cy) - 2);
    // On the screen the rectangle is 200 * 50 / 100 + 2 = 102 pixels wide. A print that reused
    // screen pixels would not get past that.
    EXPECT_GT(blit->rect.Width(), 102);
}

TEST_F(LabelPictures, DamagedPicturesDrawTheirNameAndAMark)
{
    std::string good = Bmp24(8, 8);
    // The bytes are passed by value, so each case changes its own copy of the good file. Values go
    // in with the lowest byte first, as BMP files store them: 100000 becomes A0 86 01 00.
    const auto set32 = [](std::string bytes, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return bytes;
    };
    const auto set16 = [](std::string bytes, std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
        return bytes;
    };
    // Each file has one field spoiled: the pixel offset at 10, the width at 18, the bit depth at
    // 28, the reserved word at 6 or the header size at 14. The colour count at 46 needs 8 bits per
    // pixel as well, where at most 256 colours make sense. The first file simply ends after 60
    // bytes, shortly into the pixels.
    struct Case {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"truncated.bmp", good.substr(0, 60)},
        {L"offset.bmp", set32(good, 10, 100000)},
        {L"width0.bmp", set32(good, 18, 0)},
        {L"wide.bmp", set32(good, 18, 100000)},
        {L"bits7.bmp", set16(good, 28, 7)},
        {L"colours.bmp", set32(set16(good, 28, 8), 46, 100000)},
        {L"reserved.bmp", set16(good, 6, 1)},
        {L"header.bmp", set32(good, 14, 12)},
    };
    Show({CLabel::kindImage});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        // Each picture is alone in the document, so the text found below can only belong to this
        // case.
        doc.GetLabels().clear();
        Picture(Save(c.name, c.bytes), 100);
        CRecordingDC dc(CSize(800, 600));
        Prepare(dc, CSize(800, 600));
        DrawLabels(doc, dc);
        EXPECT_NE(Text(dc, std::wstring(c.name) + L" !"), nullptr);
    }
    doc.GetLabels().clear();
    Picture(L"C:\\plans\\missing.bmp", 100);
    CRecordingDC dc(CSize(800, 600));
    Prepare(dc, CSize(800, 600));
    DrawLabels(doc, dc);
    // For a missing file, too, only the name is written, without its folder.
    EXPECT_NE(Text(dc, L"missing.bmp !"), nullptr);
}

TEST_F(LabelPictures, AForeignPathFallsBackToTheNameInTheDocumentsFolder)
{
    const std::wstring saved = Save(L"Plan.BMP", Bmp24(10, 10));
    // The document's path names the folder to search; hall.run itself is never written.
    doc.SetPathName(dir.File(L"hall.run"), false);
    CLabelEx& label = Picture(L"D:\\old\\plan.bmp", 100);
    ASSERT_NE(label_picture::Picture(label), nullptr);
    // The lookup ignores case and rewrites the label's path, which now ends in the spelling found
    // on disk.
    EXPECT_EQ(qlm::FileNamePart(label.m_strText), L"Plan.BMP");
    EXPECT_EQ(label.m_pPicture->Width(), 10);
    // Kept until the path changes.
    const CPixelImage* kept = label.m_pPicture.get();
    // The same address shows that the picture was not read a second time, although the lookup had
    // changed the path.
    EXPECT_EQ(label_picture::Picture(label), kept);
    label.m_strText = L"other.bmp";
    // No such file was saved, so the result has to be null and not the picture kept from before.
    EXPECT_EQ(label_picture::Picture(label), nullptr);
    (void)saved;
}

} // namespace

// The DXF recorder on a recording context: the frame of the client area,
// the file it writes (byte for byte for a small drawing, and as an empty
// drawing), lines cut to the frame, opaque faces hiding what lies behind
// them, text styles, ellipses, polylines, the clipping rectangle, layers,
// texts that a DXF line cannot hold, huge coordinates, a view without width,
// failures to open, and a repaint while idle drawing as without the recorder.

#include "bom/CDxfRecorder.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"

#include "support/TempDir.h"
#include "support/TestFolders.h"

#include "DxfReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// A segment in drawing units, where y grows upwards. Equality compares the ends in order, so a
// line recorded from its other end does not match; the expected values below therefore fix the
// direction as well as the place.
struct Line {
    int x1, y1, x2, y2;
    friend bool operator==(const Line&, const Line&) = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints both sides of a failed
// comparison with it, also for the elements of a vector of lines.
std::ostream& operator<<(std::ostream& out, const Line& l)
{
    return out << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
}

// The recorder comes from Get() and is not owned by the fixture, so a recording left running would
// leak into the next test. The constructor and the destructor both stop it. Members are destroyed
// in reverse order, so host, declared first, outlives the DC and the GDI objects.
struct DxfRecorder : ::testing::Test {
    CHeadlessHost host;
    TempDir dir;
    CDxfRecorder& recorder = CDxfRecorder::Get();
    CRecordingDC dc{CSize(800, 600)};
    CBrush white;
    CPen black;

    DxfRecorder()
    {
        recorder.SetRecording(false);
        white.CreateSolidBrush(RGB(255, 255, 255));
        black.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        dc.SelectObject(&black);
        // With no brush selected, shapes are outlines and hide nothing. A test that needs an
        // opaque face selects the white brush itself.
        dc.SelectStockObject(NULL_BRUSH);
    }
    ~DxfRecorder() override
    {
        // The observer is detached while the DC still exists, and recording stops even when a
        // failed assertion left a test halfway.
        dc.SetObserver(nullptr);
        recorder.SetRecording(false);
    }

    std::wstring Path() const { return dir.File(L"drawing.dxf"); }
    // Starts a recording that ends in a file; tests that look at the drawing alone call
    // SetRecording(true) instead. A failing ASSERT_EQ returns from this function and not from the
    // calling test, which then runs on without an observer.
    void Open()
    {
        ASSERT_EQ(recorder.Open(Path()), 1);
        dc.SetObserver(&recorder);
    }
    // Closing writes the file, so the bytes can be read only after it. The check is an EXPECT
    // because the ASSERT macros need a function returning void.
    std::string CloseAndRead()
    {
        EXPECT_EQ(recorder.Close(), 1);
        dc.SetObserver(nullptr);
        return dir.ReadBytes(L"drawing.dxf");
    }
    void Segment(CPoint from, CPoint to)
    {
        dc.MoveTo(from);
        dc.LineTo(to);
    }
    // The recorded lines (frame lines not yet added).
    std::vector<Line> RecordedLines() const
    {
        // Styles and texts sit in the same entity list and are skipped here, so the indices of the
        // result are not those of m_entities.
        std::vector<Line> lines;
        for (const CDxfEntity& e : recorder.GetDrawing().m_entities)
            if (e.m_nKind == CDxfEntity::kindLine)
                lines.push_back(Line{e.a, e.b, e.c, e.d});
        return lines;
    }
};

// --- The file ---

TEST_F(DxfRecorder, ANothingDrawnRecordingWritesTheHeaderEmptyTablesAndEofOnly)
{
    Open();
    EXPECT_TRUE(recorder.IsRecording());
    // With nothing recorded there are no frame lines, no VPORT or LAYER table and no ENTITIES
    // section, even though a recording was started and closed.
    EXPECT_EQ(CloseAndRead(), "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n"
                              "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(DxfRecorder, OneLineOnALayerGivesThisFile)
{
    Open();
    recorder.SetLayer(L"RUN", 5);
    recorder.SetLayer(L"SPARE", 3); // named, never drawn on
    recorder.SetLayer(L"RUN", 1);   // keeps its first colour
    Segment(CPoint(0, 0), CPoint(400, 300));
    // The viewport follows from the frame, -1..9988 by -1..7488. Its centre is the middle cut to
    // whole units: (-1 + 9988) / 2 = 4993 and (-1 + 7488) / 2 = 3743. The height 7863 is 7489 plus
    // five per cent, and the ratio 1.333823 is 9989 / 7489. The LAYER table announces 3, counting
    // layer 0 and SPARE, but lists RUN alone, with its first colour 5. The four frame lines come
    // last, on layer 0.
    const std::string expected = "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n"
                                 "0\r\nSECTION\r\n2\r\nTABLES\r\n"
                                 "0\r\nTABLE\r\n2\r\nVPORT\r\n70\r\n1\r\n0\r\nVPORT\r\n2\r\n*ACTIVE\r\n70\r\n0\r\n"
                                 "10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n12\r\n4993\r\n22\r\n3743\r\n"
                                 "13\r\n0\r\n23\r\n0\r\n14\r\n1\r\n24\r\n1\r\n15\r\n0\r\n25\r\n0\r\n16\r\n0\r\n"
                                 "26\r\n0\r\n36\r\n1\r\n17\r\n0\r\n27\r\n0\r\n37\r\n0\r\n"
                                 "40\r\n7863\r\n41\r\n1.333823\r\n"
                                 "42\r\n50\r\n43\r\n0\r\n44\r\n0\r\n50\r\n0\r\n51\r\n0\r\n71\r\n0\r\n72\r\n100\r\n"
                                 "73\r\n1\r\n74\r\n0\r\n75\r\n0\r\n76\r\n0\r\n77\r\n0\r\n78\r\n0\r\n0\r\nENDTAB\r\n"
                                 "0\r\nTABLE\r\n2\r\nLAYER\r\n70\r\n3\r\n"
                                 "0\r\nLAYER\r\n2\r\nRUN\r\n70\r\n0\r\n62\r\n5\r\n6\r\nContinuous\r\n0\r\nENDTAB\r\n"
                                 "0\r\nENDSEC\r\n"
                                 "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
                                 "0\r\nLINE\r\n8\r\nRUN\r\n10\r\n0\r\n20\r\n7487\r\n30\r\n0\r\n"
                                 "11\r\n5000\r\n21\r\n3737\r\n31\r\n0\r\n"
                                 "0\r\nLINE\r\n8\r\n0\r\n10\r\n-1\r\n20\r\n7488\r\n30\r\n0\r\n"
                                 "11\r\n9988\r\n21\r\n7488\r\n31\r\n0\r\n"
                                 "0\r\nLINE\r\n8\r\n0\r\n10\r\n9988\r\n20\r\n7488\r\n30\r\n0\r\n"
                                 "11\r\n9988\r\n21\r\n-1\r\n31\r\n0\r\n"
                                 "0\r\nLINE\r\n8\r\n0\r\n10\r\n9988\r\n20\r\n-1\r\n30\r\n0\r\n"
                                 "11\r\n-1\r\n21\r\n-1\r\n31\r\n0\r\n"
                                 "0\r\nLINE\r\n8\r\n0\r\n10\r\n-1\r\n20\r\n-1\r\n30\r\n0\r\n"
                                 "11\r\n-1\r\n21\r\n7488\r\n31\r\n0\r\n"
                                 "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    EXPECT_EQ(CloseAndRead(), expected);
}

TEST_F(DxfRecorder, TheFrameFollowsTheClientArea)
{
    struct Case {
        CSize client;
        int xMax, yMax;
    };
    // The width is scaled to 10000 units and the height by the same factor, so a tall view exceeds
    // 10000 upwards. The frame lies one unit outside the last pixel: for 800 by 600 the factor is
    // 12.5, 799 * 12.5 is cut to 9987 and gives 9988, 599 * 12.5 is cut to 7487 and gives 7488.
    // For 640 by 1024 it is 15.625, and 1023 * 15.625 gives 15984 + 1.
    for (const Case& c : {Case{CSize(800, 600), 9988, 7488}, Case{CSize(1000, 1000), 9991, 9991},
                          Case{CSize(640, 1024), 9985, 15985}}) {
        SCOPED_TRACE(c.client.cx);
        CRecordingDC sized(c.client);
        recorder.SetRecording(true);
        sized.SetObserver(&recorder);
        // A recording with nothing drawn has no frame to write, so a line is drawn before the
        // corners are read.
        sized.MoveTo(10, 10);
        sized.LineTo(20, 20);
        const auto& frame = recorder.GetDrawing().m_frame;
        EXPECT_EQ(frame[0], CPoint(-1, c.yMax));
        EXPECT_EQ(frame[1], CPoint(c.xMax, c.yMax));
        EXPECT_EQ(frame[2], CPoint(c.xMax, -1));
        EXPECT_EQ(frame[3], CPoint(-1, -1));
        sized.SetObserver(nullptr);
        recorder.SetRecording(false);
    }
}

// --- Lines and the frame ---

TEST_F(DxfRecorder, LinesAreCutToTheFrameAndLinesOutsideAreDropped)
{
    struct Case {
        const char* name;
        CPoint from, to;
        std::vector<Line> expected;
    };
    // A pixel (x, y) maps to (x * 12.5, (599 - y) * 12.5), cut to whole units: (400, 300) becomes
    // (5000, 3737). Row 600 maps to -12.5, below the frame's -1, so the line "below" vanishes
    // although it spans the full width. In "huge" the scaled ends no longer fit an int, yet the
    // cut must still give the exact crossing.
    const Case cases[] = {
        {"inside", CPoint(0, 0), CPoint(400, 300), {{0, 7487, 5000, 3737}}},
        {"in from the left", CPoint(-100, 300), CPoint(400, 300), {{-1, 3737, 5000, 3737}}},
        {"out through the top", CPoint(400, 300), CPoint(400, -300), {{5000, 3737, 5000, 7488}}},
        {"across", CPoint(-400, 300), CPoint(1200, 300), {{-1, 3737, 9988, 3737}}},
        {"outside", CPoint(-400, -300), CPoint(-10, -30), {}},
        {"below", CPoint(-1000, 600), CPoint(1000, 600), {}},
        {"huge", CPoint(INT_MIN + 1, 300), CPoint(INT_MAX, 300), {{-1, 3737, 9988, 3737}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.SetRecording(true);
        dc.SetObserver(&recorder);
        Segment(c.from, c.to);
        EXPECT_EQ(RecordedLines(), c.expected);
        // The DC's position stays at the uncut end in pixels. If it moved to the cut end, a
        // following LineTo would start at the wrong point and change its slope.
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
        dc.SetObserver(nullptr);
        // Stopping drops the drawing, so every case starts from an empty one.
        recorder.SetRecording(false);
    }
    EXPECT_TRUE(dc.Primitives().empty()) << "a recording draws nothing";
}

TEST_F(DxfRecorder, APolylineRecordsItsSegmentsWithoutClosingThem)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    const CPoint two[] = {CPoint(0, 0), CPoint(80, 0)};
    dc.Polyline(two, 2);
    // Two points give one segment; a closing one would make it two.
    EXPECT_EQ(RecordedLines().size(), 1u);
    const CPoint three[] = {CPoint(0, 0), CPoint(80, 0), CPoint(80, 60)};
    dc.Polyline(three, 3);
    // The count includes the first polyline: 1 + 2. The last segment runs from (80, 0) to (80,
    // 60), which shows that no third segment leads back to the start.
    EXPECT_EQ(RecordedLines().size(), 3u);
    EXPECT_EQ(RecordedLines().back(), (Line{1000, 7487, 1000, 6737}));
}

// --- Opaque faces ---

TEST_F(DxfRecorder, AnOpaqueRectangleHidesWhatItCoversAndKeepsItsOutline)
{
    // The rectangle (300, 200)-(500, 400) is (3750, 4987)-(6250, 2487).
    struct Case {
        const char* name;
        CPoint from, to;
        std::vector<Line> kept;
    };
    // Only what lies strictly inside the face is hidden. A line along the border or ending on it
    // stays whole, otherwise neighbouring faces would wipe out their shared edges. "crossing"
    // loses 3750..6250 and keeps a piece on either side.
    const Case cases[] = {
        {"crossing", CPoint(100, 300), CPoint(700, 300), {{1250, 3737, 3750, 3737}, {6250, 3737, 8750, 3737}}},
        {"touching its edge", CPoint(300, 200), CPoint(500, 200), {{3750, 4987, 6250, 4987}}},
        {"ending on its edge", CPoint(100, 250), CPoint(300, 250), {{1250, 4362, 3750, 4362}}},
        {"inside", CPoint(350, 300), CPoint(450, 300), {}},
        {"beside", CPoint(100, 100), CPoint(700, 100), {{1250, 6237, 8750, 6237}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.SetRecording(true);
        dc.SetObserver(&recorder);
        Segment(c.from, c.to);
        // The white brush is selected for the rectangle alone, after the line: a face hides what
        // was recorded before it.
        dc.SelectObject(&white);
        dc.Rectangle(300, 200, 500, 400);
        dc.SelectStockObject(NULL_BRUSH);
        std::vector<Line> lines = RecordedLines();
        // The four extra lines are the rectangle's own edges, recorded after the line's pieces.
        // The ASSERT also protects the end() - 4 below.
        ASSERT_EQ(lines.size(), c.kept.size() + 4);
        EXPECT_EQ(std::vector<Line>(lines.begin(), lines.end() - 4), c.kept);
        EXPECT_EQ(lines.back(), (Line{3750, 2487, 3750, 4987})) << "the outline ends at its first corner";
        dc.SetObserver(nullptr);
        recorder.SetRecording(false);
    }
}

TEST_F(DxfRecorder, AFaceWithoutFillHidesNothingAndOneWithoutPenDrawsNoOutline)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    Segment(CPoint(100, 300), CPoint(700, 300));
    const CPoint face[] = {CPoint(300, 200), CPoint(500, 200), CPoint(500, 400), CPoint(300, 400)};
    dc.Polygon(face, 4);
    EXPECT_EQ(RecordedLines().size(), 5u) << "the line and four edges";
    dc.SelectObject(&white);
    dc.SelectStockObject(NULL_PEN);
    dc.Polygon(face, 4);
    // The line is split into two pieces and the four edges of the first polygon survive on the
    // border: 2 + 4 = 6. Without a pen the second polygon adds none of its own.
    EXPECT_EQ(RecordedLines().size(), 6u) << "the line's outer pieces and the edges on the face's border";
    // A huge opaque face hides everything recorded before it.
    const CPoint huge[] = {CPoint(INT_MIN + 1, INT_MIN + 1), CPoint(INT_MAX, INT_MIN + 1), CPoint(INT_MAX, INT_MAX),
                           CPoint(INT_MIN + 1, INT_MAX)};
    // The corners lie near the limits of int, so differences between them overflow an int. The
    // face must still cover the frame, and without a pen it leaves no edges behind.
    dc.Polygon(huge, 4);
    EXPECT_TRUE(RecordedLines().empty());
}

TEST_F(DxfRecorder, TheLastClipRectangleHidesWhatWasRecordedAfterItOnceTheNextIsSet)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    Segment(CPoint(100, 300), CPoint(700, 300)); // before the rectangle: kept whole
    // The rectangle is only remembered here, together with the point in the recording at which it
    // was set. Lifting the clip region on the next line does not apply it.
    dc.ExcludeClipRect(300, 200, 500, 400);
    dc.SelectClipRgn(nullptr);
    Segment(CPoint(100, 310), CPoint(700, 310));
    EXPECT_EQ(RecordedLines().size(), 2u) << "the last rectangle is not applied";
    // Setting another rectangle applies the previous one to what was recorded since: the line at y
    // = 310 is split at 3750 and 6250, giving three lines in total. The new rectangle is now the
    // pending one and hides nothing in this test.
    dc.ExcludeClipRect(0, 0, 10, 10);
    const std::vector<Line> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Line{1250, 3737, 8750, 3737}));
    EXPECT_EQ(lines[1].x2, 3750);
    EXPECT_EQ(lines[2].x1, 6250);
}

// --- Ellipses ---

TEST_F(DxfRecorder, AnEllipseIsFortyLinesThroughItsAxisPoints)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    dc.MoveTo(7, 9);
    dc.Ellipse(200, 100, 600, 500);
    const std::vector<Line> lines = RecordedLines();
    // Forty segments are ten to a quarter, so each of the four axis points is a vertex and the
    // start of one segment. A count not divisible by four would miss some of them.
    ASSERT_EQ(lines.size(), 40u);
    // Mapped box: x 2500..7500, y 1237..6237; centre (5000, 3737).
    const auto starts = [&](CPoint p) {
        return std::any_of(lines.begin(), lines.end(), [p](const Line& l) { return l.x1 == p.x && l.y1 == p.y; });
    };
    for (const CPoint axis : {CPoint(7500, 3737), CPoint(5000, 6237), CPoint(2500, 3737), CPoint(5000, 1237)})
        EXPECT_TRUE(starts(axis)) << axis.x << ", " << axis.y;
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 9)) << "the outline leaves the position alone";
}

// --- Texts ---

TEST_F(DxfRecorder, TextsShareTheStyleOfTheirFontAndABoldFontAddsOne)
{
    Open();
    LOGFONT font;
    font.lfHeight = -20;
    font.lfWeight = 400;
    font.SetFaceName(L"Arial");
    CFont regular;
    regular.CreateFontIndirect(&font);
    font.lfWeight = 700;
    CFont bold;
    bold.CreateFontIndirect(&font);
    recorder.SetLayer(L"TEXT", 7);
    dc.SelectObject(&regular);
    CRect rect(100, 100, 300, 140);
    dc.DrawText(L"first", rect, DT_LEFT);
    dc.DrawText(L"second", rect, DT_CENTER);
    dc.SelectObject(&bold);
    dc.DrawText(L"third", rect, DT_RIGHT);
    const auto& entities = recorder.GetDrawing().m_entities;
    // Two styles and three texts. The styles stand before the texts, although the bold one came
    // into use after two texts had been drawn, hence the fixed indices below.
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(entities[0].e, 2) << "two texts use the first style";
    EXPECT_EQ(entities[1].e, 1);
    // Text boxes: 10 wide characters, centred vertically on the rectangle.
    EXPECT_EQ(entities[2].a, 1250);
    // "first" has 5 characters of 10 pixels, and 50 pixels at 12.5 units each are 625, so the box
    // runs from 1250 to 1875.
    EXPECT_EQ(entities[2].c, 1250 + 5 * 10 * 125 / 10);
    EXPECT_EQ(entities[4].c, 3750) << "right-aligned";
    const std::vector<std::string> lines = DxfLines(CloseAndRead());
    // Group 0 counts the STYLE entries themselves; the name of their table stands under group 2
    // and is not counted. Group 7 holds the style each text refers to, so TEXT1 appears twice
    // there.
    EXPECT_EQ(CountOf(DxfValues(lines, "0"), "STYLE"), 2u);
    const std::vector<std::string> styles = DxfValues(lines, "7");
    EXPECT_EQ(styles, (std::vector<std::string>{"TEXT1", "TEXT1", "TEXT2"}));
    EXPECT_EQ(CountOf(DxfValues(lines, "3"), "Arial"), 2u);
    const std::vector<std::string> texts = DxfValues(lines, "1");
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
    // The viewport also writes a group 72, with the value 100, so the fives are counted instead of
    // comparing the whole list.
    EXPECT_EQ(CountOf(DxfValues(lines, "72"), "5"), 3u) << "fitted between its two points";
}

TEST_F(DxfRecorder, TextsAreWrittenOnOneLineInTheCodePage)
{
    struct Case {
        const wchar_t* text;
        const char* written;
    };
    // A CR LF pair becomes one space, a lone CR or LF one space each. A raw line break would shift
    // the pairs of code and value for the rest of the file. The accented letter becomes the single
    // byte E9, and each character the code page lacks becomes a question mark.
    const Case cases[] = {
        {L"two\r\nlines", "two lines"},
        {L"a\nb\rc", "a b c"},
        {L"caf\u00e9 50%%", "caf\xe9 50%%"},
        {L"\u0416\u4e2d", "??"},
    };
    Open();
    for (const Case& c : cases) {
        CRect rect(10, 10, 700, 40);
        dc.DrawText(c.text, rect, DT_LEFT);
    }
    const std::vector<std::string> lines = DxfLines(CloseAndRead());
    ASSERT_FALSE(lines.empty());
    // DxfLines puts "!" before a last line without CR LF, so this also checks that the file ends
    // with a complete line.
    EXPECT_EQ(lines.back(), "EOF");
    const std::vector<std::string> texts = DxfValues(lines, "1");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], cases[i].written);
}

TEST_F(DxfRecorder, ATextWrittenAtAPointIsPlacedByTheTextAlignment)
{
    // "abcd" in a 20-pixel font: 40 wide, 23 high, written at (400, 300).
    struct Case {
        const char* name;
        unsigned align;
        int left, lower, right, upper;
    };
    // At 12.5 units a pixel the 40 by 23 pixel text is 500 wide and 287.5 high. Written from the
    // top at row 300, it spans 3737 down to (599 - 323) * 12.5 = 3450; aligned to the bottom, it
    // reaches up to (599 - 277) * 12.5 = 4025. Centring takes 250 off the left of 5000, right
    // alignment the full 500.
    const Case cases[] = {
        {"top left", TA_LEFT | TA_TOP, 5000, 3450, 5500, 3737},
        {"centred", TA_CENTER | TA_TOP, 4750, 3450, 5250, 3737},
        {"bottom right", TA_RIGHT | TA_BOTTOM, 4500, 3737, 5000, 4025},
    };
    LOGFONT description;
    description.lfHeight = -20;
    CFont font;
    font.CreateFontIndirect(&description);
    dc.SelectObject(&font);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.SetRecording(true);
        dc.SetObserver(&recorder);
        dc.SetTextAlign(c.align);
        dc.TextOut(400, 300, L"abcd");
        const auto& entities = recorder.GetDrawing().m_entities;
        // The first entity is the font's style, the second the text.
        ASSERT_EQ(entities.size(), 2u);
        const CDxfEntity& text = entities[1];
        EXPECT_EQ(recorder.GetDrawing().TextOf(text), L"abcd");
        EXPECT_EQ((std::array<int, 4>{text.a, text.b, text.c, text.d}),
                  (std::array<int, 4>{c.left, c.lower, c.right, c.upper}));
        dc.SetObserver(nullptr);
        recorder.SetRecording(false);
    }
    EXPECT_TRUE(dc.Primitives().empty());
}

TEST_F(DxfRecorder, ATextLeavingTheFrameIsDroppedWhole)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    CRect inside(10, 10, 200, 40);
    dc.DrawText(L"kept", inside, DT_LEFT);
    // The text starts at 780 * 12.5 = 9750, which leaves 238 units before the frame's right edge
    // at 9988. Unlike a line, a text is not shortened: it is recorded in full or not at all.
    CRect across(780, 10, 900, 40);
    dc.DrawText(L"dropped", across, DT_LEFT);
    // Scaled by 12.5, this position no longer fits an int; it must still count as outside and not
    // wrap round into the frame.
    CRect far(INT_MAX - 100, 10, INT_MAX, 40);
    dc.DrawText(L"far", far, DT_LEFT);
    int texts = 0;
    for (const CDxfEntity& e : recorder.GetDrawing().m_entities)
        texts += e.m_nKind == CDxfEntity::kindText;
    EXPECT_EQ(texts, 1);
}

TEST_F(DxfRecorder, AnOpaqueFaceOverATextRemovesItAndItsStylesCountDrops)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    CRect rect(100, 100, 300, 140);
    dc.DrawText(L"hidden", rect, DT_LEFT);
    CRect beside(100, 400, 300, 440);
    dc.DrawText(L"beside", beside, DT_LEFT);
    dc.SelectObject(&white);
    dc.SelectStockObject(NULL_PEN);
    // The face covers the first text's rectangle and ends at row 200, well above the second. With
    // no pen it adds no edges, so the style and one text are what remains.
    dc.Rectangle(90, 90, 400, 200);
    const auto& entities = recorder.GetDrawing().m_entities;
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].m_nKind, CDxfEntity::kindStyle) << "styles stay";
    // Both texts share the style, whose count goes from 2 to 1 as the hidden text is removed.
    EXPECT_EQ(entities[0].e, 1);
    EXPECT_EQ(recorder.GetDrawing().TextOf(entities[1]), L"beside");
}

// --- Layers ---

TEST_F(DxfRecorder, LayersAreFoundByTheirExactNameAndCountedByUse)
{
    recorder.SetRecording(true);
    dc.SetObserver(&recorder);
    recorder.SetLayer(L"RUN", 7);
    recorder.SetLayer(L"run", 2);
    EXPECT_EQ(recorder.GetLayerName(), L"run");
    Segment(CPoint(0, 0), CPoint(10, 10));
    // Naming a layer again makes it current and leaves its colour at 7. The name is compared with
    // case, so "run" is a layer of its own.
    recorder.SetLayer(L"RUN", 3);
    Segment(CPoint(0, 0), CPoint(10, 10));
    Segment(CPoint(0, 0), CPoint(10, 10));
    const auto& layers = recorder.GetDrawing().m_layers;
    // Index 0 is a layer the recording has from the start; the named ones follow in the order of
    // their first use.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].m_nColour, 7);
    EXPECT_EQ(layers[1].m_nUses, 2);
    EXPECT_EQ(layers[2].m_nUses, 1);
    // While idle the name is only remembered.
    recorder.SetRecording(false);
    recorder.SetLayer(L"FLAGS", 1);
    EXPECT_EQ(recorder.GetLayerName(), L"FLAGS");
    // Stopping emptied the layer list, and naming a layer while idle does not add to it.
    EXPECT_TRUE(recorder.GetDrawing().m_layers.empty());
}

// --- Failures and edge cases ---

TEST_F(DxfRecorder, AFileThatCannotBeCreatedIsReportedAndNothingIsRecorded)
{
    const std::wstring path = dir.File(L"missing/drawing.dxf");
    EXPECT_EQ(recorder.Open(path), 0);
    EXPECT_FALSE(recorder.IsRecording());
    // The ASSERT guards front() on the next line, which must not be called on an empty list.
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    const CMessageBoxRequest& box = host.Prompts().MessageBoxes().front();
    EXPECT_NE(box.text.find(path), std::wstring::npos);
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(recorder.Close(), 0) << "closing while idle";
}

TEST_F(DxfRecorder, OpeningWhileRecordingChangesNothing)
{
    Open();
    Segment(CPoint(0, 0), CPoint(10, 10));
    EXPECT_EQ(recorder.Open(dir.File(L"other.dxf")), 0);
    EXPECT_EQ(RecordedLines().size(), 1u);
    EXPECT_NE(CloseAndRead().find("ENTITIES"), std::string::npos);
    // The refusal comes before the second file is created, so neither the running recording nor
    // the disk is touched.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.dxf"));
}

TEST_F(DxfRecorder, AViewWithoutWidthRecordsNothing)
{
    CRecordingDC empty(CSize(0, 600));
    Open();
    // Open attached the recorder to the fixture's DC; it is moved to the DC without width. As the
    // scale is derived from the width, there is none here, and each kind of drawing call has to
    // cope with that.
    dc.SetObserver(nullptr);
    empty.SetObserver(&recorder);
    empty.MoveTo(0, 0);
    empty.LineTo(10, 10);
    empty.Ellipse(0, 0, 10, 10);
    CRect rect(0, 0, 100, 20);
    empty.DrawText(L"text", rect, DT_LEFT);
    empty.SetObserver(nullptr);
    const std::string bytes = CloseAndRead();
    EXPECT_EQ(bytes.find("VPORT"), std::string::npos);
    // The result has the form of a recording in which nothing was drawn, not a drawing with a
    // degenerate frame.
    EXPECT_EQ(bytes.find("ENTITIES"), std::string::npos);
}

TEST_F(DxfRecorder, HugeShapesAreCutToTheFrame)
{
    Open();
    dc.SelectObject(&white);
    dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    dc.Rectangle(INT_MIN, 0, INT_MAX, 300);
    // The three corners form a very thin triangle along a diagonal of the whole int range, so its
    // edges are cut at a shallow angle to each other from ends far outside the frame.
    const CPoint sliver[] = {CPoint(INT_MIN, INT_MIN), CPoint(INT_MAX, INT_MAX), CPoint(INT_MAX, INT_MAX - 1)};
    dc.Polygon(sliver, 3);
    for (const Line& l : RecordedLines())
        for (const CPoint p : {CPoint(l.x1, l.y1), CPoint(l.x2, l.y2)}) {
            EXPECT_TRUE(p.x >= -1 && p.x <= 9988) << l;
            EXPECT_TRUE(p.y >= -1 && p.y <= 7488) << l;
        }
    // Without this the loop above would pass on an empty list. The rectangle's edge at row 300,
    // for one, crosses the frame.
    EXPECT_FALSE(RecordedLines().empty());
    const std::vector<std::string> lines = DxfLines(CloseAndRead());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "EOF");
}

TEST_F(DxfRecorder, ARepaintWhileIdleDrawsAsWithoutTheRecorder)
{
    // The same calls go to both DCs, so a difference between their descriptions can come only from
    // the idle recorder attached to one of them.
    const auto paint = [this](CRecordingDC& target) {
        target.SelectObject(&black);
        target.SelectObject(&white);
        target.MoveTo(0, 0);
        target.LineTo(100, 100);
        const CPoint points[] = {CPoint(1, 1), CPoint(50, 1), CPoint(50, 40)};
        target.Polyline(points, 3);
        target.Polygon(points, 3);
        target.Rectangle(10, 10, 60, 60);
        target.Ellipse(10, 10, 60, 60);
        CRect rect(0, 0, 200, 30);
        target.DrawText(L"text", rect, DT_CENTER);
        target.ExcludeClipRect(5, 5, 6, 6);
    };
    CRecordingDC plain(CSize(800, 600));
    paint(plain);
    CRecordingDC watched(CSize(800, 600));
    watched.SetObserver(&recorder);
    paint(watched);
    watched.SetObserver(nullptr);
    EXPECT_EQ(watched.Describe(), plain.Describe());
    // Two empty descriptions would be equal too, so the comparison needs something to have been
    // drawn.
    EXPECT_FALSE(plain.Describe().empty());
}

} // namespace

namespace {

// --- Read by a DXF library ---

TEST_F(DxfRecorder, AWrittenDrawingIsReadAndAuditedCleanByADxfLibrary)
{
    if (!HasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    Open();
    recorder.SetLayer(L"RUN", 7);
    // The line starts left of the frame, enters the rectangle at its left side and leaves through
    // the bottom at row 250, so the opaque face splits it in two.
    Segment(CPoint(-50, 100), CPoint(400, 300));
    dc.SelectObject(&white);
    dc.Rectangle(100, 100, 300, 250);
    recorder.SetLayer(L"DIMS1", 5);
    dc.Ellipse(500, 100, 700, 200);
    recorder.SetLayer(L"TEXT", 2);
    LOGFONT font;
    font.lfHeight = -16;
    font.SetFaceName(L"DejaVu Sans");
    CFont face;
    face.CreateFontIndirect(&font);
    dc.SelectObject(&face);
    CRect rect(400, 400, 700, 440);
    dc.DrawText(L"run A\r\n50% caf\u00e9", rect, DT_CENTER);
    const std::string bytes = CloseAndRead();
    const std::filesystem::path artifacts = qlm::test::BinaryDir() + "/test-artifacts/dxf";
    std::filesystem::create_directories(artifacts);
    // The copy goes to the build directory, outside the temporary folder, for opening by hand.
    // Overwriting is needed because a second run finds the copy of the first.
    std::filesystem::copy_file(dir.Path() / "drawing.dxf", artifacts / "recorder.dxf",
                               std::filesystem::copy_options::overwrite_existing);
    const auto output = ReadWithEzdxf((dir.Path() / "drawing.dxf").string());
    ASSERT_TRUE(output.has_value());
    // Two outer pieces of the line, four rectangle edges, 40 ellipse lines
    // and the four frame lines.
    EXPECT_EQ(*output, "50 1 0,DIMS1,RUN,TEXT run A 50% caf\u00e9\n");
}

} // namespace

// The drawing context through the recording backend: the primitives it
// hands on, in device units, with their pens, brushes and fonts.
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDCObserver.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRgn.h"
#include "platform/headless/CRecordingDC.h"
#include "platform/headless/CRecordingWindowSurface.h"
#include "support/DrawingScene.h"
#include "support/GdiPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// Draws through CDC onto recording backends and compares the primitives that come out, mostly as
// text lines with coordinates in device units. A test selects objects and sets a mapping, draws,
// then reads Describe or Primitives; the list keeps growing until ClearRecording, so loops clear
// it between cases. Further tests cover text layout and measuring, selection and saved state,
// clipping, an observer that can take calls over, bitmaps, window surfaces and a context with no
// backend.
TEST(Recording, TheTestSceneInDeviceUnits)
{
    CRecordingDC dc(qlm::test::kSceneSize);
    qlm::test::DrawTestScene(dc);
    // The clip in the last line is four rectangles around a hole: the area 240 x 200 without
    // [120,76,160,106]. They come as the bands above and below the hole, then the pieces to its
    // left and right.
    const Lines expected = {
        L"Polygon (10,10) (90,10) (90,60) (10,60) pen=solid/1/#000000 brush=solid/#FF0000",
        L"Polygon (100,10) (190,10) (190,60) (100,60) pen=null brush=hatch5/#0000FF transparent",
        L"Polygon (10,70) (90,70) (90,110) (10,110) pen=null brush=pattern8x8 on #00A000/#FFFF00",
        L"Polyline (10,190) (230,190) pen=dot/1/#000000 bk=#FFFFFF",
        L"Text (10,120) \"Busway\" font=Arial/-16/400 colour=#0000C8 transparent",
        L"Text (120,120) \"Run 1\" font=Times New Roman/-20/700 colour=#A00000 transparent",
        L"FillRect [100,70,190,110] brush=solid/#00A000 clip=[0,0,240,76][0,106,240,200][0,76,120,106][160,76,240,106]",
    };
    EXPECT_EQ(dc.Describe(), expected);
}

// The mapping enlarges by three, so a pen of width 10 becomes 30 pixels wide. Width 0 stays at one
// pixel in any mapping and keeps its dots or dashes, while a dash-dot pen of width 1 grows to
// three pixels and is recorded as solid.
TEST(Recording, PensScaleWithTheMappingAndWideStyledPensDrawSolid)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(30, -30);
    struct Case {
        int style;
        int width;
        const wchar_t* pen;
    };
    const Case cases[] = {
        {PS_SOLID, 0, L"pen=solid/1/#000000"},  // width 0: one device pixel
        {PS_SOLID, 10, L"pen=solid/30/#000000"},
        {PS_DOT, 0, L"pen=dot/1/#000000"},
        {PS_DASHDOTDOT, 0, L"pen=dashdotdot/1/#000000"},
        {PS_DASHDOT, 1, L"pen=solid/3/#000000"},  // three pixels wide: solid
        {PS_INSIDEFRAME, 0, L"pen=solid/1/#000000"},
        {PS_NULL, 5, L"pen=null"},
    };
    for (const Case& c : cases) {
        // Empties the list so that the first primitive belongs to this case.
        dc.ClearRecording();
        CPen pen(c.style, c.width, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        dc.LineTo(10, 0);
        // The pen lives only for this pass of the loop, so the old one is selected again before it
        // is destroyed.
        dc.SelectObject(old);
        ASSERT_EQ(dc.Primitives().size(), 1u);
        // Only the pen's part of the description is searched for; the full text is printed on
        // failure.
        EXPECT_NE(dc.Primitives()[0].Describe().find(c.pen), std::wstring::npos) << dc.Primitives()[0].Describe();
    }
}

TEST(Recording, LinesShapesAndFills)
{
    CRecordingDC dc;
    // Device points are logical points minus the window origin, so (1,2) is recorded as (11,22).
    dc.SetWindowOrg(-10, -20); // every point moves by (10, 20)
    dc.MoveTo(1, 2);
    dc.LineTo(5, 2);
    dc.LineTo(5, 9); // from the position the last LineTo left
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 9));
    const CPoint star[3] = {{0, 0}, {4, 0}, {2, 3}};
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 3);
    dc.Polyline(star, 3);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 9)) << "Polyline leaves the current position alone";
    // Selected after the polygon, which is why that one is still filled with solid white and the
    // shapes from here on show a null brush.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(CRect(10, 10, 0, 0)); // corners normalised on the device
    dc.Ellipse(0, 0, 8, 6);
    dc.RoundRect(CRect(0, 0, 8, 6), CPoint(4, 2));
    dc.SetPixel(3, 3, RGB(1, 2, 3));
    CBrush grey(RGB(128, 128, 128));
    // A frame is recorded as four fills one pixel thick: top, bottom, left and right. The sides
    // cover only the row between the two others, 21 to 22 here, so no corner is painted twice. It
    // uses the brush passed in, not the selected null brush.
    dc.FrameRect(CRect(0, 0, 4, 3), &grey);
    dc.DrawFocusRect(CRect(0, 0, 4, 3));
    const Lines expected = {
        L"Polyline (11,22) (15,22) pen=solid/1/#000000",
        L"Polyline (15,22) (15,29) pen=solid/1/#000000",
        L"Polygon (10,20) (14,20) (12,23) pen=solid/1/#000000 brush=solid/#FFFFFF winding",
        L"Polyline (10,20) (14,20) (12,23) pen=solid/1/#000000",
        L"Rectangle [10,20,20,30] pen=solid/1/#000000 brush=null",
        L"Ellipse [10,20,18,26] pen=solid/1/#000000 brush=null",
        L"RoundRect [10,20,18,26] corner=4x2 pen=solid/1/#000000 brush=null",
        L"SetPixel (13,23) #010203",
        L"FillRect [10,20,14,21] brush=solid/#808080",
        L"FillRect [10,22,14,23] brush=solid/#808080",
        L"FillRect [10,21,11,22] brush=solid/#808080",
        L"FillRect [13,21,14,22] brush=solid/#808080",
        L"FocusRect [10,20,14,23]",
    };
    EXPECT_EQ(dc.Describe(), expected);
}

// Recording metrics: a font of -20 pixels is 23 high (ascent 18), each
// character 10 wide.
class TextFixture : public testing::Test {
protected:
    // The weight is not set, which is why the expected texts end the font in /0. The font stays
    // selected for the whole test.
    void SetUp() override
    {
        LOGFONT lf;
        lf.lfHeight = -20;
        lf.SetFaceName(L"Arial");
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
    // Returns the description of the one primitive recorded since the last call and clears the
    // list for the next. With none recorded the expectation fails and the text is empty, so
    // nothing is read past the end; with several, the first is returned after the failure is
    // noted.
    std::wstring Only()
    {
        EXPECT_EQ(dc.Primitives().size(), 1u);
        const std::wstring line = dc.Primitives().empty() ? L"" : dc.Primitives()[0].Describe();
        dc.ClearRecording();
        return line;
    }
    CRecordingDC dc;
    CFont font;
};

TEST_F(TextFixture, TextOutAlignsOnItsReferencePoint)
{
    struct Case {
        unsigned align;
        const wchar_t* at;
    };
    // "ABCD" is 40 wide and 23 high. Centring moves it left by 20 to 80 and right alignment by 40
    // to 60. Bottom alignment puts its top at 50 - 23 = 27, and baseline alignment at 50 - 18 =
    // 32, using the ascent.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, L"(100,50)"},    {TA_CENTER | TA_TOP, L"(80,50)"},   {TA_RIGHT | TA_TOP, L"(60,50)"},
        {TA_LEFT | TA_BOTTOM, L"(100,27)"}, {TA_LEFT | TA_BASELINE, L"(100,32)"},
    };
    for (const Case& c : cases) {
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, L"ABCD");
        EXPECT_EQ(Only(), std::wstring(L"Text ") + c.at + L" \"ABCD\" font=Arial/-20/0 colour=#000000 bk=#FFFFFF");
    }
}

TEST_F(TextFixture, DrawTextFormats)
{
    struct Case {
        const char* name;
        unsigned format;
        const wchar_t* text;
        Lines lines;
    };
    const wchar_t* tail = L" font=Arial/-20/0 colour=#000000 transparent";
    // Appears where the text is clipped to the rectangle; the DT_NOCLIP case expects its line
    // without it.
    const std::wstring within = L" within=[10,10,110,60]";
    // The rectangle is 100 x 50 at (10,10) and "AB" is 20 x 23. Centring gives x = 10 + 80 / 2 =
    // 50 and y = 10 + 27 / 2 = 23. In the empty rectangle at y 35 the spare height is -23, whose
    // half is cut to -11, so y is 24. For word break, "ABCD EFGH" takes 90 of the 100 pixels and
    // "IJ" no longer fits; aligned right, the two lines start at 20 and 90.
    const Case cases[] = {
        {"left, vertically centred (36)", 36, L"AB", {L"Text (10,23) \"AB\"" + std::wstring(tail) + within}},
        {"centred (37)", 37, L"AB", {L"Text (50,23) \"AB\"" + std::wstring(tail) + within}},
        {"right (38)", 38, L"AB", {L"Text (90,23) \"AB\"" + std::wstring(tail) + within}},
        {"unclipped, centred in an empty rectangle", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, L"AB",
         {L"Text (50,24) \"AB\"" + std::wstring(tail)}},
        {"bottom", DT_BOTTOM | DT_SINGLELINE, L"AB", {L"Text (10,37) \"AB\"" + std::wstring(tail) + within}},
        {"line feeds break lines", DT_LEFT, L"A\r\nBC\nD",
         {L"Text (10,10) \"A\"" + std::wstring(tail) + within, L"Text (10,33) \"BC\"" + std::wstring(tail) + within,
          L"Text (10,56) \"D\"" + std::wstring(tail) + within}},
        {"word break at blanks", DT_WORDBREAK | DT_RIGHT, L"ABCD EFGH IJ",
         {L"Text (20,10) \"ABCD EFGH\"" + std::wstring(tail) + within,
          L"Text (90,33) \"IJ\"" + std::wstring(tail) + within}},
        {"mnemonic ampersands", DT_SINGLELINE, L"&Save && close",
         {L"Text (10,10) \"Save & close\"" + std::wstring(tail) + within}},
        {"no prefix", DT_SINGLELINE | DT_NOPREFIX, L"A&B", {L"Text (10,10) \"A&B\"" + std::wstring(tail) + within}},
    };
    dc.SetBkMode(TRANSPARENT);
    for (const Case& c : cases) {
        CRect rect(10, 10, 110, 60);
        const bool isNoClip = (c.format & DT_NOCLIP) != 0;
        // An empty rectangle serves as a mere anchor point: the text is centred around (60,35) and
        // reaches beyond it on all sides.
        if (isNoClip)
            rect = CRect(60, 35, 60, 35);
        const int height = dc.DrawText(c.text, &rect, c.format);
        // The result counts the height of the lines alone, 23 for each, whatever the vertical
        // alignment. Three lines give 69 even though the rectangle is only 50 high.
        EXPECT_EQ(height, 23 * static_cast<int>(c.lines.size())) << c.name;
        EXPECT_EQ(dc.Describe(), c.lines) << c.name;
        dc.ClearRecording();
    }
}

TEST_F(TextFixture, DrawTextCalcRectMeasuresWithoutDrawing)
{
    CRect single(5, 5, 6, 6);
    EXPECT_EQ(dc.DrawText(L"ABC", &single, DT_CALCRECT | DT_SINGLELINE), 23);
    // On a single line both sides follow the text: three characters make the width 30 and the
    // height 23, measured from the corner (5,5) that stays in place.
    EXPECT_EQ(single, CRect(5, 5, 35, 28));
    CRect wrapped(0, 0, 100, 0);
    EXPECT_EQ(dc.DrawText(L"ABCD EFGH IJ", &wrapped, DT_CALCRECT | DT_WORDBREAK), 46);
    // With word break the width of 100 is kept, although the longest line takes only 90, and just
    // the bottom moves, to two lines of 23.
    EXPECT_EQ(wrapped, CRect(0, 0, 100, 46));
    CRect word(0, 0, 30, 0);
    dc.DrawText(L"ABCDEFGH", &word, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(word, CRect(0, 0, 80, 23)) << "a word wider than the rectangle widens it";
    EXPECT_TRUE(dc.Primitives().empty());
}

// Text is measured in whole device pixels and then converted back, so a logical size depends on
// the mapping. At half scale the line is 11 pixels high, which gives 22 units and not the 23 of
// text mode; the ascent of 16 is 8 pixels and the internal leading of 2 is one.
TEST_F(TextFixture, MeasuresInLogicalUnits)
{
    EXPECT_EQ(dc.GetTextExtent(L"ABCD"), CSize(40, 23));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, -1);
    // The font's -20 logical units are -10 pixels: 11 high, 5 wide characters.
    EXPECT_EQ(dc.GetTextExtent(L"ABCD"), CSize(40, 22));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 22);
    EXPECT_EQ(tm.tmAscent, 16);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(dc.GetTextFace(), L"Arial");

    dc.TextOut(0, 0, L"x");
    EXPECT_NE(Only().find(L"font=Arial/-10/0"), std::wstring::npos);
}

TEST_F(TextFixture, ExtTextOutFillsAndClipsToItsRectangle)
{
    dc.SetBkColor(RGB(0, 0, 255));
    const CRect r(0, 0, 20, 10);
    // The fill in the background colour must come first, or it would cover the text. "ABC" is 30
    // wide and the rectangle 20, so the text carries the rectangle as its limit.
    dc.ExtTextOut(2, 1, ETO_OPAQUE | ETO_CLIPPED, &r, L"ABC");
    const Lines expected = {L"FillRect [0,0,20,10] brush=solid/#0000FF",
                            L"Text (2,1) \"ABC\" font=Arial/-20/0 colour=#000000 bk=#0000FF within=[0,0,20,10]"};
    EXPECT_EQ(dc.Describe(), expected);
}

// The size is given in tenths of a point, so 120 is 12 points, or a sixth of an inch. That makes
// 16 pixels at 96 per inch and 100 at 600 per inch. The height is negative because it counts the
// characters without internal leading.
TEST(Recording, PointFontsFollowTheDevice)
{
    CRecordingDC screen;
    CFont twelve;
    ASSERT_TRUE(twelve.CreatePointFont(120, L"Arial", &screen));
    LOGFONT lf;
    twelve.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);
    CRecordingDC printer(CSize(4800, 6600), true);
    CFont onPaper;
    onPaper.CreatePointFont(120, L"Arial", &printer);
    onPaper.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -100);
}

// SelectObject answers the object it replaces, and null when it refuses, so null must not be taken
// for an earlier pen. The test goes through a stock pen, a pen not yet created, a pen destroyed
// while selected and a brush deleted while selected.
TEST(Recording, SelectingObjectsAnswersThePreviousOnes)
{
    CRecordingDC dc;
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* stockBlack = dc.SelectObject(&red);
    ASSERT_NE(stockBlack, nullptr);
    EXPECT_TRUE(stockBlack->IsStockObject());
    EXPECT_FALSE(stockBlack->DeleteObject()) << "stock objects stay";

    CPen notMade;
    EXPECT_EQ(dc.SelectObject(&notMade), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), &red) << "a failed selection keeps the pen";

    {
        // This pen goes out of scope at the end of the block while still selected.
        CPen blue(PS_DASH, 0, RGB(0, 0, 255));
        EXPECT_EQ(dc.SelectObject(&blue), &red);
    }
    // The selected pen is gone: the context draws on with it and hands back a
    // stand-in of its own.
    CPen* standIn = dc.SelectObject(&red);
    ASSERT_NE(standIn, nullptr);
    LOGPEN lp;
    ASSERT_TRUE(standIn->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(standIn), &red);
    EXPECT_EQ(dc.GetCurrentLogPen().lopnStyle, PS_DASH);

    // Deleting a selected object leaves the selection as it was.
    CBrush green(RGB(0, 255, 0));
    dc.SelectObject(&green);
    green.DeleteObject();
    dc.Rectangle(0, 0, 4, 4);
    EXPECT_NE(dc.Describe().back().find(L"brush=solid/#00FF00"), std::wstring::npos);
}

// SaveDC answers the new depth, 1, 2 and then 3. Restoring level 2 brings back what was saved
// there and removes levels 2 and 3, so asking for 3 afterwards fails. A restore of -1 takes the
// latest level left, here the first, which was saved before anything was changed.
TEST(Recording, SaveAndRestoreTheWholeState)
{
    CRecordingDC dc;
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    const int first = dc.SaveDC();
    dc.SelectObject(&red);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(5, 5);
    dc.SetTextColor(RGB(1, 1, 1));
    dc.IntersectClipRect(0, 0, 10, 10);
    const int second = dc.SaveDC();
    dc.SetViewportOrg(50, 50);
    dc.SetBkMode(TRANSPARENT);
    dc.SaveDC();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    EXPECT_TRUE(dc.RestoreDC(second)) << "restoring level 2 drops level 3";
    // Level 2 was saved with the origin at (5,5), before it moved to (50,50).
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(5, 5));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_FALSE(dc.RestoreDC(3));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentLogPen().lopnColor, RGB(0, 0, 0));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 800, 600));
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing left to restore";
}

// The window origin makes device points logical points plus 10. Clip rectangles are given in
// logical units and narrow the clip that is there; a selected region is in device units and
// replaces it, even after the clip has become empty.
TEST(Recording, ClippingRectanglesAndRegions)
{
    CRecordingDC dc(CSize(100, 100));
    dc.SetWindowOrg(-10, -10);
    EXPECT_EQ(dc.IntersectClipRect(0, 0, 50, 50), SIMPLEREGION);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 50, 50)) << "the box comes back in logical units";
    // Cutting a hole out of the middle leaves more than one rectangle, hence the complex region.
    EXPECT_EQ(dc.ExcludeClipRect(10, 10, 20, 20), COMPLEXREGION);
    dc.SetPixel(15, 15, RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 15), CLR_INVALID) << "outside the clip";
    EXPECT_EQ(dc.ExcludeClipRect(-50, -50, 200, 200), NULLREGION);

    CRgn region;
    region.CreateRectRgn(0, 0, 30, 40);
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(-10, -10, 20, 30)) << "a region is in device units";
    // A null region lifts the clip, so the box is the whole surface of 100 x 100 in logical units.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(-10, -10, 90, 90));
}

// Takes lines over, lets everything else through, and notes what it saw.
class LineTaker : public CDCObserver {
public:
    // Returning true takes the call over and the context records nothing for it; false lets the
    // drawing go on. For a LineTo the two points are the start and the end of the line. The window
    // extent is read during the call to show that the context's mapping is in force there.
    bool OnDrawCall(CDC& dc, const CDrawCall& call) override
    {
        seen.push_back(call.kind);
        if (call.kind == CDrawCall::Kind::LineTo) {
            from = call.points[0];
            to = call.points[1];
            windowExt = dc.GetWindowExt();
            return true;
        }
        if (call.kind == CDrawCall::Kind::DrawText)
            text = std::wstring(call.text), rect = call.rect, format = call.format;
        return false;
    }
    std::vector<CDrawCall::Kind> seen;
    CPoint from, to;
    CSize windowExt;
    std::wstring text;
    CRect rect;
    unsigned format = 0;
};

// The observer gets coordinates as the caller gave them, before the mapping. Only LineTo,
// ExcludeClipRect and DrawText arrive here; the MoveTo and the mapping calls are not reported.
TEST(Recording, AnObserverSeesLogicalCallsAndMayTakeThemOver)
{
    CRecordingDC dc(CSize(200, 100));
    LineTaker observer;
    dc.SetObserver(&observer);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 500);
    dc.SetViewportExt(200, -100);
    dc.MoveTo(10, 20);
    dc.LineTo(30, 40);
    EXPECT_EQ(observer.from, CPoint(10, 20));
    EXPECT_EQ(observer.to, CPoint(30, 40));
    EXPECT_EQ(observer.windowExt, CSize(1000, 500));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 40)) << "a taken LineTo still moves";
    EXPECT_TRUE(dc.Primitives().empty());

    dc.ExcludeClipRect(0, 0, 100, -100);
    CRect r(0, 0, 500, -250);
    dc.DrawText(L"Label", &r, 37);
    EXPECT_EQ(observer.text, L"Label");
    EXPECT_EQ(observer.rect, CRect(0, 0, 500, -250));
    EXPECT_EQ(observer.format, 37u);
    const std::vector<CDrawCall::Kind> seen = {CDrawCall::Kind::LineTo, CDrawCall::Kind::ExcludeClipRect,
                                               CDrawCall::Kind::DrawText};
    EXPECT_EQ(observer.seen, seen);
    ASSERT_EQ(dc.Primitives().size(), 1u) << "the text was drawn";
    EXPECT_TRUE(dc.Primitives()[0].clip.has_value()) << "and clipped by the excluded rectangle";

    dc.SetObserver(nullptr);
    dc.LineTo(0, 0);
    // Without the observer the same kind of call is recorded again, as the second primitive after
    // the text.
    EXPECT_EQ(dc.Primitives().size(), 2u);
}

TEST(Recording, MemoryContextsAndBitmaps)
{
    CRecordingDC screen(CSize(300, 200));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    EXPECT_EQ(memory.GetDeviceCaps(HORZRES), 1) << "a new memory context holds a 1 x 1 bitmap";
    // Kept so that it can be selected again at the end, which is what frees the other bitmap for
    // another context.
    CBitmap* original = memory.GetCurrentBitmap();
    ASSERT_NE(original, nullptr);

    CBitmap buffer;
    ASSERT_TRUE(buffer.CreateCompatibleBitmap(&screen, 120, 80));
    EXPECT_EQ(memory.SelectObject(&buffer), original);
    EXPECT_EQ(memory.GetDeviceCaps(HORZRES), 120);
    EXPECT_EQ(memory.GetDeviceCaps(VERTRES), 80);

    CDC other;
    other.CreateCompatibleDC(&screen);
    EXPECT_EQ(other.SelectObject(&buffer), nullptr) << "a bitmap is selected into one context at a time";
    EXPECT_EQ(screen.SelectObject(&buffer), nullptr) << "only memory contexts take bitmaps";

    screen.BitBlt(10, 20, 120, 80, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(screen.Describe().back(), L"Blit [10,20,130,100] from [0,0,120,80] rop=00CC0020");

    // A stretch whose destination runs against the source mirrors it.
    screen.StretchBlt(50, 0, -40, 20, &memory, 0, 0, 120, 80, SRCCOPY);
    // The width of -40 runs from 50 back to 10. The rectangle is recorded unnormalised, right
    // below left, since that order is what tells of the mirroring.
    EXPECT_EQ(screen.Describe().back(), L"Blit [50,0,10,20] from [0,0,120,80] rop=00CC0020");
    EXPECT_FALSE(screen.BitBlt(0, 0, 5, 5, &memory, 0, 0, 0x00EE0086)) << "other operations are refused";
    // Filling with white needs no source, so a null source context is accepted here.
    EXPECT_TRUE(screen.BitBlt(0, 0, 5, 5, nullptr, 0, 0, WHITENESS));

    EXPECT_EQ(memory.SelectObject(original), &buffer);
    EXPECT_NE(other.SelectObject(&buffer), nullptr) << "free again once deselected";
}

// The surface holds the record, not the contexts: the first rectangle is still there after its
// context is gone, and the second context adds to the same list. A raster operation other than the
// default shows up at the end of the description.
TEST(Recording, WindowSurfacesRecordEveryContextMadeOnThem)
{
    CRecordingWindowSurface surface(CSize(640, 480));
    {
        CDC paint;
        ASSERT_TRUE(paint.CreateForWindow(surface, CWindowSurface::Use::Paint));
        EXPECT_EQ(paint.GetSurfaceRect(), CRect(0, 0, 640, 480));
        paint.Rectangle(0, 0, 10, 10);
    }
    CDC client;
    client.CreateForWindow(surface, CWindowSurface::Use::Client);
    client.SetROP2(R2_NOTXORPEN);
    client.Rectangle(1, 1, 5, 5);
    ASSERT_EQ(surface.Primitives().size(), 2u);
    EXPECT_EQ(surface.Primitives()[1].Describe(),
              L"Rectangle [1,1,5,5] pen=solid/1/#000000 brush=solid/#FFFFFF rop2=10");
}

// A context that was never attached to a device refuses each call with the failure value of its
// type: false, an empty size, a null object, or 0 from SaveDC, whose levels start at 1. Creating a
// bitmap to match it fails as well.
TEST(Recording, AContextWithoutBackendDrawsNothing)
{
    CDC dc;
    EXPECT_FALSE(dc.LineTo(1, 1));
    EXPECT_FALSE(dc.TextOut(0, 0, L"x"));
    EXPECT_EQ(dc.GetTextExtent(L"x"), CSize());
    EXPECT_EQ(dc.SaveDC(), 0);
    CPen pen(PS_SOLID, 0, 0);
    EXPECT_EQ(dc.SelectObject(&pen), nullptr);
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
}

} // namespace

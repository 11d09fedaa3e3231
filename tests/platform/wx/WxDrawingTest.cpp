// The wx drawing backend: pixels of memory bitmaps and window back buffers,
// XOR outlines, blits, and pictures written to files.
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxWindowSurface.h"
#include "platform/wx/WxPictureFile.h"
#include "support/DrawingScene.h"
#include "support/GdiPrinters.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"
#include "ui/support/ExposedWindow.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cwchar>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Colours are compared as RRGGBB text so that a failure is readable; a COLORREF printed as a
// number would show blue first. Six digits and the terminator fit in the eight characters.
std::string Hex(COLORREF c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// A memory context with a white bitmap of that size selected.
struct MemoryPicture {
    // The context needs its backend before a compatible bitmap can be made from it, and the bitmap
    // must exist before it is selected. The checks are EXPECT because gtest's ASSERT returns from
    // the function, which a constructor does not allow.
    explicit MemoryPicture(CSize size)
    {
        EXPECT_TRUE(dc.AttachBackend(CWxDrawingBackend::CreateMemory()));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy));
        EXPECT_NE(dc.SelectObject(&bitmap), nullptr);
    }
    // Looks at the copy taken by the last Read, not at the live bitmap; anything drawn since then
    // shows only after another Read.
    COLORREF At(int x, int y) const { return image.GetPixel(x, y); }
    void Read() { image = bitmap.GetImage(); }
    // Right and bottom edges are left out, as in GDI rectangles, so a full match counts Width() *
    // Height() pixels.
    int Count(const CRect& area, COLORREF colour) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += image.GetPixel(x, y) == colour;
        return n;
    }
    CDC dc;
    CBitmap bitmap;
    CPixelImage image;
};

TEST(WxDrawing, TheTestSceneHasItsColoursWhereExpected)
{
    MemoryPicture picture(qlm::test::kSceneSize);
    qlm::test::DrawTestScene(picture.dc);
    picture.Read();
    for (const auto& probe : qlm::test::TestScenePixels())
        EXPECT_EQ(Hex(picture.At(probe.device.x, probe.device.y)), Hex(probe.colour))
            << probe.what << " at " << probe.device.x << "," << probe.device.y;

    // The dotted line: dots and gaps along it, nothing drawn past its end.
    const int dots = picture.Count(CRect(10, 190, 230, 191), RGB(0, 0, 0));
    // The row counted is 220 pixels long. An even dot pattern blackens about 110 of them, and the
    // bounds leave room for other dot and gap lengths while still refusing a solid or nearly empty
    // line.
    EXPECT_GT(dots, 80);
    EXPECT_LT(dots, 140);
    EXPECT_EQ(picture.At(230, 190), RGB(255, 255, 255)) << "the last point is left out";

    // The texts: their colours inside their boxes only.
    for (const auto& text : qlm::test::TestSceneTexts()) {
        // Only pixels of exactly the text colour count; blended pixels at the glyph edges do not.
        EXPECT_GT(picture.Count(text.box, text.colour), 20);
        CRect above = text.box;
        // Makes a strip of 12 rows directly above the box, whatever the box's height: rows 40 to
        // 60 move to 28 to 48, and the new bottom cuts them to 28 to 40.
        above.OffsetRect(0, -12);
        above.bottom = text.box.top;
        EXPECT_EQ(picture.Count(above, text.colour), 0);
    }
}

TEST(WxDrawing, FontsAreMeasuredInTheirPixelSizes)
{
    MemoryPicture picture(CSize(200, 100));
    LOGFONT lf;
    lf.SetFaceName(L"Arial");
    // A negative height asks for the character height without the internal leading. The cell is
    // taller by that leading, so a cell of 23 would have to report a leading of 3.
    lf.lfHeight = -20;
    CFont em;
    em.CreateFontIndirect(&lf);
    picture.dc.SelectObject(&em);
    TEXTMETRIC tm;
    ASSERT_TRUE(picture.dc.GetTextMetrics(&tm));
    EXPECT_GE(tm.tmHeight, 21) << "a character height of 20 has a taller cell";
    EXPECT_LE(tm.tmHeight, 25);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    const CSize wide = picture.dc.GetTextExtent(L"WWWW");
    const CSize narrow = picture.dc.GetTextExtent(L"iiii");
    EXPECT_GT(wide.cx, narrow.cx) << "proportional face";
    EXPECT_EQ(wide.cy, tm.tmHeight);

    // The same LOGFONT with a positive height now means the whole cell, so no leading is added on
    // top. One pixel of tolerance allows for rounding when a face is fitted to the cell.
    lf.lfHeight = 30;
    CFont cell;
    cell.CreateFontIndirect(&lf);
    picture.dc.SelectObject(&cell);
    picture.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 30, 1) << "a positive height is the cell height";
}

TEST(WxDrawing, KeptTextMeasuresAreThoseOfAFreshMeasure)
{
    // Contexts on the screen share what they measured; a context on a DC
    // of its own measures afresh. Both must agree for every font and text,
    // in any order, also after a font's list of texts was full.
    struct Case {
        int height;
        int weight;
        bool italic;
        const wchar_t* text;
    };
    // "ab" comes back in normal, bold, italic and two other heights, so a store that left one of
    // these out of its key would return another font's numbers. The first case is repeated after
    // the other fonts, and "W W" against "WW" shows whether spaces count.
    const Case cases[] = {
        {-12, FW_NORMAL, false, L"a"},       {-12, FW_NORMAL, false, L"ab"},      {-12, FW_BOLD, false, L"ab"},
        {-12, FW_NORMAL, true, L"ab"},       {-20, FW_NORMAL, false, L"ab"},      {16, FW_NORMAL, false, L"ab"},
        {-12, FW_NORMAL, false, L"a"},       {-12, FW_NORMAL, false, L""},        {-12, FW_NORMAL, false, L"5000.2"},
        {-12, FW_NORMAL, false, L"\u00e9t\u00e9"}, {-12, FW_NORMAL, false, L"W W"}, {-12, FW_NORMAL, false, L"WW"},
    };
    // The font is local, so the old one is selected back before it is destroyed. Extent and
    // metrics go into one tuple so that a single comparison covers both.
    const auto measure = [](CDC& dc, const Case& c) {
        LOGFONT lf;
        lf.SetFaceName(L"Arial");
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        const CSize extent = dc.GetTextExtent(c.text);
        dc.SelectObject(old);
        return std::make_tuple(extent.cx, extent.cy, tm.tmHeight, tm.tmAscent, tm.tmAveCharWidth, tm.tmMaxCharWidth);
    };
    // The bitmap and its DC are declared before the CDC that draws through them, so they outlive
    // it.
    const auto fresh = [&](const Case& c) {
        wxBitmap bitmap(10, 10, 24);
        wxMemoryDC own(bitmap);
        CDC dc;
        EXPECT_TRUE(dc.AttachBackend(CWxDrawingBackend::ForDC(own, false)));
        return measure(dc, c);
    };
    MemoryPicture first(CSize(10, 10));
    MemoryPicture second(CSize(10, 10));
    // The second round uses another context, which must get the same answers from what the first
    // round left in the shared store.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            EXPECT_EQ(measure(round == 0 ? first.dc : second.dc, c), fresh(c))
                << "height " << c.height << " weight " << c.weight << " italic " << c.italic << " text of "
                << std::wcslen(c.text) << " characters";
        }

    // A font's list of texts fills up and starts again.
    Case many = cases[0];
    std::vector<std::wstring> texts;
    // Eight more texts than a font's list holds, all different because each is another multiple of
    // 7919. The vector is complete before c_str() is taken from it, since growing it could move
    // the strings.
    for (std::size_t i = 0; i < CWxFontCache::kMaxExtentsPerFont + 8; ++i)
        texts.push_back(std::to_wstring(i * 7919));
    for (const std::wstring& text : texts) {
        many.text = text.c_str();
        measure(first.dc, many);
    }
    // Texts 0 and 5 were measured before the list ran full and the last one after it, so both
    // sides of the restart are compared with a fresh measure.
    for (std::size_t i : {std::size_t{0}, std::size_t{5}, texts.size() - 1}) {
        many.text = texts[i].c_str();
        EXPECT_EQ(measure(first.dc, many), fresh(many)) << "text " << i;
    }
}

TEST(WxDrawing, XorOutlinesRestoreTheBackBuffer)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rubber band", wxDefaultPosition, wxSize(400, 300));
    // The buffer is made at the size the window keeps, and the outlines are
    // shown on a window the screen shows.
    {
        qlm::test::ExposedWindow exposed(*frame);
        frame->Show();
        ASSERT_TRUE(exposed.Wait()) << "the window manager did not show the frame";
    }
    {
        CWxWindowSurface surface(*frame);
        int presented = 0;
        auto shown = std::make_shared<CWxWindowSurface*>(&surface); // cleared before the surface goes
        // The handler stays bound as long as the frame lives, longer than the surface and the
        // counter it refers to. Once the shared pointer holds null it returns before touching
        // either.
        frame->Bind(wxEVT_PAINT, [frame, shown, &presented](wxPaintEvent&) {
            // Made even when there is nothing to present: wx requires a paint DC in a paint
            // handler, or the area stays invalid and is painted again and again.
            wxPaintDC screen(frame);
            if (*shown == nullptr)
                return;
            (*shown)->Present(screen);
            ++presented;
        });
        {
            // The paint context has its own scope, so it is closed before the buffer is copied as
            // the reference picture.
            CDC paint;
            ASSERT_TRUE(paint.CreateForWindow(surface, CWindowSurface::Use::Paint));
            qlm::test::DrawTestScene(paint);
            surface.MarkPainted();
        }
        const CPixelImage before = surface.GetBuffer().ReadPixels();

        CPen dashDot(PS_DASHDOT, 0, RGB(0, 0, 255));
        const CPoint anchor(15, 15);
        CPoint last = anchor;
        // Each band runs from the fixed anchor to a moving corner. Drawing it again with the same
        // corner hits the same pixels, which is what makes erasing possible.
        auto band = [&](CDC& dc, CPoint corner) { dc.Rectangle(anchor.x, anchor.y, corner.x, corner.y); };
        for (CPoint corner : {CPoint(120, 90), CPoint(200, 160), CPoint(60, 180)}) {
            CDC client;
            ASSERT_TRUE(client.CreateForWindow(surface, CWindowSurface::Use::Client));
            // This operation stores NOT(pen XOR pixel), which undoes itself. Blue 0000FF on white
            // FFFFFF gives 0000FF, and the same pen on that gives FFFFFF again. The pen, its dash
            // pattern and the corners must therefore be the same both times.
            client.SetROP2(R2_NOTXORPEN);
            client.SelectObject(&dashDot);
            client.SelectStockObject(NULL_BRUSH);
            // In the first step last still equals the anchor, so there is no old band. Drawing one
            // then would leave marks that nothing erases later.
            if (last != anchor)
                band(client, last); // erase the old one
            band(client, corner);   // draw the new one
            last = corner;
            EXPECT_NE(surface.GetBuffer().ReadPixels(), before) << "the band shows";
        }
        {
            // Erases the band left by the last step, at corner 60,180, in a context of its own
            // that closes before the buffer is compared.
            CDC client;
            client.CreateForWindow(surface, CWindowSurface::Use::Client);
            client.SetROP2(R2_NOTXORPEN);
            client.SelectObject(&dashDot);
            client.SelectStockObject(NULL_BRUSH);
            band(client, last);
        }
        // Lets paint events still waiting in the queue run before the counter is read. The three
        // contexts of the loop and the erasing one make the four presentations expected.
        wxTheApp->Yield(true);
        EXPECT_EQ(surface.GetBuffer().ReadPixels(), before) << "erased: the buffer is as it was";
        EXPECT_GE(presented, 4) << "each client context showed the buffer when it went";

        // A dragged label's outline: an ellipse and a leader, drawn twice.
        CDC client;
        client.CreateForWindow(surface, CWindowSurface::Use::Client);
        client.SetROP2(R2_NOTXORPEN);
        client.SelectStockObject(NULL_BRUSH);
        // The first pass draws and the second erases. The leader starts at the ellipse's centre
        // and crosses its outline; the pixel they share is inverted twice in each pass, so it also
        // comes back.
        for (int i = 0; i < 2; ++i) {
            client.Ellipse(30, 40, 170, 120);
            client.MoveTo(100, 80);
            client.LineTo(220, 10);
        }
        EXPECT_EQ(surface.GetBuffer().ReadPixels(), before);
        *shown = nullptr;
    }
    // Destroy only schedules a top-level window for deletion, so the pending work is run before
    // the next test starts.
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST(WxDrawing, RasterOperationsCombineWithThePixelsBelow)
{
    MemoryPicture picture(CSize(40, 20));
    picture.dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(0x12, 0x34, 0x56));
    CPen pen(PS_SOLID, 0, RGB(0xF0, 0x0F, 0x00));
    picture.dc.SelectObject(&pen);
    struct Case {
        int rop;
        COLORREF onColour;
        COLORREF onWhite;
    };
    // The pen is F00F00, the left half 123456 and the right half white. XOR on the left gives
    // 12^F0=E2, 34^0F=3B and 56^00=56; NOTXOR is the complement of that, 1DC4A9. MASKPEN is a
    // bitwise AND, 100400. R2_NOT ignores the pen and R2_NOP leaves the pixels alone.
    const Case cases[] = {
        {R2_XORPEN, RGB(0xE2, 0x3B, 0x56), RGB(0x0F, 0xF0, 0xFF)},
        {R2_NOTXORPEN, RGB(0x1D, 0xC4, 0xA9), RGB(0xF0, 0x0F, 0x00)},
        {R2_NOT, RGB(0xED, 0xCB, 0xA9), RGB(0, 0, 0)},
        {R2_MASKPEN, RGB(0x10, 0x04, 0x00), RGB(0xF0, 0x0F, 0x00)},
        {R2_NOP, RGB(0x12, 0x34, 0x56), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        picture.dc.SetROP2(c.rop);
        // One line crosses both halves, so x = 10 reads the result on the colour and x = 30 the
        // one on white.
        picture.dc.MoveTo(0, 5);
        picture.dc.LineTo(40, 5);
        picture.Read();
        EXPECT_EQ(Hex(picture.At(10, 5)), Hex(c.onColour)) << "rop " << c.rop;
        EXPECT_EQ(Hex(picture.At(30, 5)), Hex(c.onWhite)) << "rop " << c.rop;
        // Draw the same line again with the opposite effect to start clean.
        picture.dc.SetROP2(R2_COPYPEN);
        // Both halves are filled anew, which removes the line whatever the last operation made of
        // it. Without this each case would combine with the result of the case before.
        picture.dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(0x12, 0x34, 0x56));
        picture.dc.FillSolidRect(CRect(20, 0, 40, 20), RGB(255, 255, 255));
    }
}

TEST(WxDrawing, LineEndsAndDots)
{
    MemoryPicture picture(CSize(40, 40));
    picture.dc.MoveTo(2, 2);
    picture.dc.LineTo(12, 2);   // right
    picture.dc.MoveTo(20, 5);
    // Drawn leftwards, the line covers x = 20 down to 11. The end left out is the one LineTo is
    // given, not the one on the right.
    picture.dc.LineTo(10, 5);   // left
    picture.dc.MoveTo(2, 10);
    picture.dc.LineTo(8, 16);   // diagonal
    picture.dc.MoveTo(30, 30);
    picture.dc.LineTo(30, 30);  // no length: nothing
    CPen wide(PS_SOLID, 10, RGB(255, 0, 0));
    picture.dc.SelectObject(&wide);
    // Two equal points with a pen 10 wide make a round dot, unlike the thin line of no length
    // above. Its radius is about 5, so 3 pixels from the centre is red and 6 pixels below is
    // white.
    const CPoint dot[2] = {{20, 25}, {20, 25}};
    picture.dc.Polyline(dot, 2); // a wide pen's dot
    picture.Read();
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(picture.At(2, 2), black) << "the first point is drawn";
    EXPECT_EQ(picture.At(11, 2), black);
    EXPECT_EQ(picture.At(12, 2), white) << "the last point is not";
    EXPECT_EQ(picture.At(20, 5), black);
    EXPECT_EQ(picture.At(11, 5), black);
    EXPECT_EQ(picture.At(10, 5), white);
    EXPECT_EQ(picture.At(2, 10), black);
    EXPECT_EQ(picture.At(7, 15), black);
    EXPECT_EQ(picture.At(8, 16), white);
    EXPECT_EQ(picture.At(30, 30), white);
    EXPECT_EQ(picture.At(20, 25), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(23, 25), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(20, 31), white);
}

// Filled rectangles and single pixels cover exactly their area (right and
// bottom edges left out), and the shapes drawn after them keep their pens.
TEST(WxDrawing, FilledRectanglesAndPixelsCoverTheirAreaAndLeaveThePenAlone)
{
    struct Case {
        const char* name;
        CRect rect;
    };
    const Case cases[] = {
        {"one pixel", CRect(3, 4, 4, 5)}, {"a row", CRect(2, 6, 12, 7)}, {"a block", CRect(5, 8, 15, 18)}};
    const COLORREF blue = RGB(0, 0, 200), red = RGB(200, 0, 0);
    // Declared outside the loop so that it outlives each picture whose context has it selected.
    CPen pen(PS_SOLID, 0, red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPicture picture(CSize(30, 30));
        picture.dc.FillSolidRect(CRect(0, 0, 30, 30), RGB(255, 255, 255));
        picture.dc.SelectObject(&pen);
        // The 1 x 1 case goes through SetPixel and the others through FillSolidRect, so both ways
        // of filling are followed by the same pen work.
        if (c.rect.Width() == 1 && c.rect.Height() == 1)
            picture.dc.SetPixel(c.rect.left, c.rect.top, blue);
        else
            picture.dc.FillSolidRect(c.rect, blue);
        picture.dc.MoveTo(0, 25);
        picture.dc.LineTo(20, 25);
        const CPoint triangle[3] = {CPoint(22, 2), CPoint(28, 2), CPoint(28, 8)};
        picture.dc.SelectStockObject(NULL_BRUSH);
        picture.dc.Polygon(triangle, 3);
        picture.Read();
        // The count over the whole picture equals the count inside the rectangle, so no blue pixel
        // lies outside it: 1, 10 and 100 pixels for the three cases.
        EXPECT_EQ(picture.Count(CRect(0, 0, 30, 30), blue), c.rect.Width() * c.rect.Height());
        EXPECT_EQ(picture.Count(c.rect, blue), c.rect.Width() * c.rect.Height());
        // The line from x = 0 to 20 covers 0 to 19. The whole row of 30 is counted, so a line that
        // ran too far would also fail.
        EXPECT_EQ(picture.Count(CRect(0, 25, 30, 26), red), 20) << "the line after the fill";
        EXPECT_EQ(picture.At(22, 2), red) << "the outline after the fill";
        // At row 4 the triangle spans x = 24 to 28, so 26,4 lies inside it, away from the outline.
        EXPECT_EQ(picture.At(26, 4), RGB(255, 255, 255)) << "the null brush fills nothing";
    }
}

TEST(WxDrawing, FocusRectanglesToggle)
{
    MemoryPicture picture(CSize(30, 30));
    picture.dc.FillSolidRect(CRect(0, 0, 30, 30), RGB(200, 200, 200));
    picture.Read();
    const CPixelImage before = picture.image;
    picture.dc.DrawFocusRect(CRect(5, 5, 25, 20));
    picture.Read();
    // The dots are inverted, 255 - 200 = 55, and so drawing the same rectangle again brings the
    // old picture back.
    EXPECT_EQ(picture.At(5, 5), RGB(55, 55, 55));
    EXPECT_EQ(picture.At(6, 5), RGB(200, 200, 200)) << "every other pixel";
    EXPECT_EQ(picture.At(10, 10), RGB(200, 200, 200)) << "inside untouched";
    picture.dc.DrawFocusRect(CRect(5, 5, 25, 20));
    picture.Read();
    EXPECT_EQ(picture.image, before);
}

TEST(WxDrawing, BlitsCopyStretchMirrorAndLeaveOutAColour)
{
    // A source with no symmetry: red at 0,0, blue at 3,0, green at 1,1 and white elsewhere. A
    // flipped or shifted copy puts at least one of them in the wrong place.
    MemoryPicture source(CSize(4, 2));
    source.dc.SetPixel(0, 0, RGB(255, 0, 0));
    source.dc.SetPixel(3, 0, RGB(0, 0, 255));
    source.dc.SetPixel(1, 1, RGB(0, 255, 0));
    MemoryPicture target(CSize(20, 10));
    target.dc.FillSolidRect(CRect(0, 0, 20, 10), RGB(9, 9, 9));

    ASSERT_TRUE(target.dc.BitBlt(1, 1, 4, 2, &source.dc, 0, 0, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block starting at x = 6: blue from column 3 lands on 12
    // and 13, green from 1,1 on columns 8 and 9 in rows 2 and 3.
    ASSERT_TRUE(target.dc.StretchBlt(6, 0, 8, 4, &source.dc, 0, 0, 4, 2, SRCCOPY));
    // A negative width runs left from x = 19, which is itself left out: source columns 0 to 3 land
    // on 18, 17, 16 and 15.
    ASSERT_TRUE(target.dc.StretchBlt(19, 6, -4, 2, &source.dc, 0, 0, 4, 2, SRCCOPY));
    ASSERT_TRUE(target.dc.TransparentBlt(1, 6, 4, 2, &source.dc, 0, 0, 4, 2, RGB(255, 255, 255)));
    // Asks for 10 x 10 pixels of a 4 x 2 source. The checks below also show that the refused call
    // left the earlier copies in place.
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 10, 10, &source.dc, 0, 0, SRCCOPY)) << "beyond the source";
    target.Read();
    EXPECT_EQ(target.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(target.At(4, 1), RGB(0, 0, 255));
    EXPECT_EQ(target.At(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(target.At(5, 1), RGB(9, 9, 9));
    // Twice as large.
    EXPECT_EQ(target.At(6, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.At(7, 1), RGB(255, 0, 0));
    EXPECT_EQ(target.At(13, 1), RGB(0, 0, 255));
    EXPECT_EQ(target.At(8, 3), RGB(0, 255, 0));
    // Mirrored: the red pixel on the right.
    EXPECT_EQ(target.At(18, 6), RGB(255, 0, 0));
    EXPECT_EQ(target.At(15, 6), RGB(0, 0, 255));
    // White left out.
    EXPECT_EQ(target.At(1, 6), RGB(255, 0, 0));
    // Source pixel 1,0 is white, the colour named as transparent, so the grey below it stays.
    EXPECT_EQ(target.At(2, 6), RGB(9, 9, 9));
    EXPECT_EQ(target.At(2, 7), RGB(0, 255, 0));
}

TEST(WxDrawing, BitmapsOutsideTheDeviceAreDrawnThroughACopy)
{
    CPixelImage dots(8, 8, RGB(255, 255, 255));
    CBitmap inMemory;
    ASSERT_TRUE(inMemory.CreateFromImage(dots));
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    // The bitmap was made from an image and not for this context. The one selected before it is
    // kept, because selecting that one back is what ends the use of the copy.
    CBitmap* original = dc.SelectObject(&inMemory);
    ASSERT_NE(original, nullptr);
    // While the bitmap is selected, drawing and reading both go through the context; its own image
    // is looked at only after it is deselected.
    dc.SetPixel(2, 3, RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(2, 3), RGB(1, 2, 3));
    dc.SelectObject(original);
    EXPECT_EQ(inMemory.GetImage().GetPixel(2, 3), RGB(1, 2, 3)) << "written back when deselected";
}

TEST(WxDrawing, PicturesAreWrittenAsBmpAndJpeg)
{
    qlm::test::TempDir dir;
    MemoryPicture picture(qlm::test::kSceneSize);
    qlm::test::DrawTestScene(picture.dc);
    const std::wstring bmp = dir.File(L"view.bmp");
    const std::wstring jpg = dir.File(L"view.jpg");
    ASSERT_TRUE(picture.bitmap.SaveToFile(bmp, PictureFormat::Bmp));
    ASSERT_TRUE(picture.bitmap.SaveToFile(jpg, PictureFormat::Jpeg, 100));
    const std::string format = "%m %w %h";
    const auto bmpInfo = qlm::test::ProgramOutput({"identify", "-format", format, (dir.Path() / "view.bmp").string()});
    const auto jpgInfo = qlm::test::ProgramOutput({"identify", "-format", format, (dir.Path() / "view.jpg").string()});
    ASSERT_TRUE(bmpInfo && jpgInfo) << "ImageMagick's identify reads both";
    // ImageMagick may name a BMP with a version digit after the three letters, so the format is
    // compared by its start and the size from the first space on.
    EXPECT_EQ(bmpInfo->substr(0, 3), "BMP") << *bmpInfo;
    EXPECT_EQ(bmpInfo->substr(bmpInfo->find(' ')), " 240 200");
    EXPECT_EQ(*jpgInfo, "JPEG 240 200");
    const auto quality =
        qlm::test::ProgramOutput({"identify", "-format", "%Q", (dir.Path() / "view.jpg").string()});
    ASSERT_TRUE(quality);
    EXPECT_EQ(*quality, "100");

    // Both read back, the BMP pixel for pixel.
    CBitmap fromBmp, fromJpg;
    ASSERT_TRUE(qlm::LoadPictureFile(bmp, fromBmp));
    ASSERT_TRUE(qlm::LoadPictureFile(jpg, fromJpg));
    picture.Read();
    // BMP keeps each pixel, so the whole image must match. JPEG loses a little even at quality
    // 100, so only its size and a near-red pixel are checked.
    EXPECT_EQ(fromBmp.GetImage(), picture.image);
    EXPECT_EQ(fromJpg.GetSize(), qlm::test::kSceneSize);
    const COLORREF red = fromJpg.GetImage().GetPixel(50, 35);
    EXPECT_GT(GetRValue(red), 240);
    EXPECT_LT(GetGValue(red), 15);
}

TEST(WxDrawing, DamagedPictureFilesAreRefused)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"text.jpg", "not a picture at all");
    // A JPEG header declaring 60000 x 60000 pixels, then nothing.
    const std::string huge = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00", 15);
    dir.WriteBytes(L"huge.jpg", huge);
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    dir.WriteBytes(L"cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x40", 6));
    dir.WriteBytes(L"cut.bmp", "BM\x10\x00");
    CBitmap bitmap;
    // One bitmap is offered to all five, the last a file that was never written, and it must still
    // be empty afterwards.
    for (const wchar_t* name : {L"text.jpg", L"huge.jpg", L"cut.jpg", L"cut.bmp", L"missing.jpg"})
        EXPECT_FALSE(qlm::LoadPictureFile(dir.File(name), bitmap)) << std::wstring(name).size();
    EXPECT_FALSE(bitmap.IsCreated());
    // The size comes from the header alone; the 15 bytes hold no picture data.
    EXPECT_EQ(qlm::JpegFrameSize(huge), CSize(60000, 60000));
}

TEST(WxDrawing, PrinterPagesAnswerAsPrinters)
{
    wxBitmap page(850, 1100, 24);
    wxMemoryDC pageDc(page);
    // A new wxBitmap has undefined contents, so the page is cleared to white before pixels are
    // compared.
    pageDc.SetBackground(*wxWHITE_BRUSH);
    pageDc.Clear();
    CDC dc;
    ASSERT_TRUE(dc.AttachBackend(CWxDrawingBackend::ForDC(pageDc, true)));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 850);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1100);
    EXPECT_NE(dc.GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT, 0);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    // An isotropic mapping needs the same scale on both axes, so the taller side shrinks from 1100
    // to 850 and keeps its sign. One unit is then 0.85 pixel, and negative y runs down the page.
    dc.SetViewportExt(850, -1100);
    EXPECT_EQ(dc.GetViewportExt(), CSize(850, -850));
    dc.SetROP2(R2_NOTXORPEN);
    // The clip reaches 425 pixels each way, well beyond the rectangle, so it cuts off nothing that
    // is checked.
    dc.IntersectClipRect(0, 0, 500, -500);
    dc.Rectangle(0, 0, 100, -100); // drawn as a plain copy on a page
    wxColour corner;
    pageDc.GetPixel(0, 0, &corner);
    EXPECT_EQ(corner, *wxBLACK);
    // The rectangle ends at 100 * 0.85 = 85 pixels, so 86,86 is just outside it.
    pageDc.GetPixel(86, 86, &corner);
    EXPECT_EQ(corner, *wxWHITE) << "100 units are 85 pixels";
}

} // namespace

// Texts drawn through the wx backend, the first time and again from what it
// kept, give the very pixels of wx drawing the text itself: fonts, colours,
// positions, and texts cut by their clip rectangle or lying inside it.
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/core/GdiConstants.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxFontCache.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <optional>
#include <string>

namespace {

// Each case is drawn once by plain wx and twice by the backend on pictures of the same size, and
// the results are compared pixel by pixel. Direct makes the reference with a wxMemoryDC; Drawn
// sends the same text, font, colour, position and clip through a CDC and copies its bitmap into a
// wxImage. Inked first makes sure that the reference shows some text, then Differences must be 0.
// Every Drawn call has its own context, bitmap and font, so whatever the second drawing reuses
// must outlive them.
constexpr int kWidth = 160;
constexpr int kHeight = 60;

struct TextCase {
    const char* name;
    const wchar_t* text;
    int height;
    int weight;
    bool italic;
    COLORREF colour;
    CPoint at;
    // Without a value the text goes through TextOut; with one, through ExtTextOut and ETO_CLIPPED.
    std::optional<CRect> clip;
};

// Both ways of drawing take their font from here, so a pixel difference cannot come from two
// different font requests.
LOGFONT Font(const TextCase& c)
{
    LOGFONT lf;
    lf.SetFaceName(L"Arial");
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic ? 1 : 0;
    return lf;
}

// wx drawing the text itself on a white picture, as the backend did before
// it kept texts: the same context settings, the clip as a device region.
wxImage Direct(const TextCase& c)
{
    wxBitmap picture(kWidth, kHeight, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Set after Clear, so the white covers the whole picture and pixels outside the clip stay
    // white, as they do in Drawn.
    if (c.clip)
        dc.SetDeviceClippingRegion(wxRegion(c.clip->left, c.clip->top, c.clip->Width(), c.clip->Height()));
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    EXPECT_NE(gc, nullptr);
    // EXPECT_NE does not stop the function, hence the test here. Without a context the picture
    // stays white and the Inked check of the caller fails.
    if (gc != nullptr) {
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        gc->EnableOffset(false);
        CWxFontCache fonts;
        LOGFONT lf = Font(c);
        gc->SetFont(fonts.Get(lf), wxColour(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)));
        gc->DrawText(wxString(c.text), c.at.x, c.at.y);
    }
    // The bitmap has to leave the context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

// The same text through a memory context of the backend.
wxImage Drawn(const TextCase& c)
{
    CDC dc;
    EXPECT_TRUE(dc.AttachBackend(CWxDrawingBackend::CreateMemory()));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(255, 255, 255));
    LOGFONT lf = Font(c);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(c.colour);
    // The gaps between the strokes must keep the white fill, as the reference has no text
    // background either.
    dc.SetBkMode(TRANSPARENT);
    if (c.clip)
        dc.ExtTextOut(c.at.x, c.at.y, ETO_CLIPPED, &*c.clip, c.text);
    else
        dc.TextOut(c.at.x, c.at.y, c.text);
    dc.SelectObject(old);
    const CPixelImage pixels = bitmap.GetImage();
    wxImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF p = pixels.GetPixel(x, y);
            image.SetRGB(x, y, GetRValue(p), GetGValue(p), GetBValue(p));
        }
    return image;
}

// Counts pixels, not channels: one that differs in red, green and blue still adds 1.
int Differences(const wxImage& a, const wxImage& b)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                 a.GetBlue(x, y) != b.GetBlue(x, y);
    return n;
}

int Inked(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255;
    return n;
}

TEST(WxTextDrawing, TextsDrawnAgainGiveThePixelsOfDrawingThemDirectly)
{
    // In the cut case the text starts at (20, 10) and the clip ends at (60, 20), which leaves it
    // 40 columns and 10 rows.
    const TextCase cases[] = {
        {"plain", L"5000.2", -13, FW_NORMAL, false, RGB(0, 0, 0), CPoint(4, 4), std::nullopt},
        {"bold, coloured", L"JTA25E / 3200 A", -16, FW_BOLD, false, RGB(200, 30, 60), CPoint(7, 11), std::nullopt},
        {"italic overhang", L"fjord Wf", -20, FW_NORMAL, true, RGB(0, 90, 0), CPoint(3, 5), std::nullopt},
        {"accents", L"\u00c9t\u00e9 \u00e0 l'\u00e9cole", -15, FW_NORMAL, false, RGB(0, 0, 255), CPoint(2, 20),
         std::nullopt},
        {"inside its clip", L"12.3", -13, FW_NORMAL, false, RGB(0, 0, 0), CPoint(20, 10), CRect(10, 5, 120, 40)},
        {"cut by its clip", L"a long cell text", -13, FW_NORMAL, false, RGB(0, 0, 0), CPoint(20, 10),
         CRect(18, 8, 60, 20)},
        {"italic inside its clip", L"Wf", -18, FW_NORMAL, true, RGB(120, 0, 120), CPoint(40, 10),
         CRect(38, 8, 70, 40)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage direct = Direct(c);
        // Two blank pictures would also have no differences, so a reference without ink ends the
        // test.
        ASSERT_GT(Inked(direct), 10);
        EXPECT_EQ(Differences(Drawn(c), direct), 0) << "first drawing";
        EXPECT_EQ(Differences(Drawn(c), direct), 0) << "drawn again";
    }
}

} // namespace

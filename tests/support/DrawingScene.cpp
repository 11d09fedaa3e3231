/*
 * Draws a fixed picture and lists the pixels and text areas by which it can be checked.
 * DrawTestScene works in logical coordinates, the two lists in device pixels, and all share the
 * colour constants, so moving a shape means recomputing its entries. Pens, brushes and background
 * mode carry over from one drawing step to the next, which makes the order of the steps matter.
 */
#include "support/DrawingScene.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"

#include <array>
#include <cstdint>

namespace qlm::test {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kTextBlue = RGB(0, 0, 200);
constexpr COLORREF kTextRed = RGB(160, 0, 0);

// Draws with whatever pen and brush are selected. In this scene top is the larger number, because
// y runs upward.
void Quad(CDC& dc, int left, int top, int right, int bottom)
{
    const CPoint points[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    dc.Polygon(points, 4);
}

} // namespace

void DrawTestScene(CDC& dc)
{
    // The mode has to come first, since GDI ignores extents set under a fixed mapping mode. The
    // scale is 240/120 = 2 across and -200/100 = -2 down, so logical (5, 95) lands on device (10,
    // 10).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(120, 100);
    dc.SetViewportExt(240, -200);
    dc.SetViewportOrg(0, 200);

    // A red polygon outlined in black.
    CBrush red(kRed);
    CBrush* oldBrush = dc.SelectObject(&red);
    Quad(dc, 5, 95, 45, 70);

    // A blue diagonal-cross hatch without outline on a transparent background.
    CBrush hatch(HS_DIAGCROSS, kBlue);
    dc.SelectObject(&hatch);
    // This pen stays selected for the pattern polygon as well, which therefore has no outline
    // either.
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.SetBkMode(TRANSPARENT);
    Quad(dc, 50, 95, 95, 70);
    dc.SetBkMode(OPAQUE);

    // An 8 x 8 monochrome pattern: one dot per tile at (0, 0), painted in the
    // text colour over the background colour.
    const std::array<std::uint8_t, 16> dots = {0x7F, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    CBitmap tile;
    // CreateBitmap expects rows padded to 16 bits, hence 16 bytes for 8 rows of 8 pixels.
    tile.CreateBitmap(8, 8, 1, 1, dots);
    CBrush pattern;
    pattern.CreatePatternBrush(&tile);
    dc.SelectObject(&pattern);
    // The colours of a monochrome pattern are taken when it is painted, so they must be set before
    // Quad.
    const COLORREF oldText = dc.SetTextColor(kGreen);
    const COLORREF oldBk = dc.SetBkColor(kYellow);
    Quad(dc, 5, 65, 45, 45);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);

    // A dotted line across the bottom.
    CPen dotted(PS_DOT, 0, kBlack);
    dc.SelectObject(&dotted);
    dc.MoveTo(5, 5);
    dc.LineTo(115, 5);

    // Text in two fonts.
    LOGFONT sans;
    // A negative height asks for the character height without internal leading: 8 units are 16
    // device pixels here.
    sans.lfHeight = -8;
    sans.lfWeight = FW_NORMAL;
    sans.SetFaceName(L"Arial");
    CFont sansFont;
    sansFont.CreateFontIndirect(&sans);
    CFont* oldFont = dc.SelectObject(&sansFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextBlue);
    dc.TextOut(5, 40, L"Busway");
    LOGFONT serif = sans;
    serif.lfHeight = -10;
    serif.lfWeight = FW_BOLD;
    serif.SetFaceName(L"Times New Roman");
    CFont serifFont;
    serifFont.CreateFontIndirect(&serif);
    dc.SelectObject(&serifFont);
    dc.SetTextColor(kTextRed);
    dc.TextOut(60, 40, L"Run 1");

    // A green fill around an excluded rectangle.
    dc.SaveDC();
    // In device pixels this cuts out x 120 to 160 and y 76 to 106, so (120, 76) stays white and
    // (119, 76) turns green. RestoreDC then drops the exclusion.
    dc.ExcludeClipRect(60, 62, 80, 47);
    dc.FillSolidRect(CRect(50, 65, 95, 45), kGreen);
    dc.RestoreDC(-1);

    // The fonts, pen and brushes are locals, so the original objects go back in before those are
    // destroyed.
    dc.SelectObject(oldFont);
    dc.SelectObject(static_cast<CPen*>(oldPen));
    dc.SelectObject(oldBrush);
}

// Hatch and pattern repeat every 8 device pixels from the origin: 16 and 72 are multiples of 8, so
// (16, 72) is a dot, while 17 is one column past it. The red polygon spans x 10 to 90, as 5 and 45
// are doubled.
std::vector<ScenePixel> TestScenePixels()
{
    return {
        {{50, 35}, kRed, "inside the red polygon"},
        {{10, 35}, kBlack, "left outline of the red polygon"},
        {{89, 35}, kRed, "last filled column of the red polygon"},
        {{90, 35}, kBlack, "right outline of the red polygon (through its corners)"},
        {{91, 35}, kWhite, "right of the red polygon"},
        {{104, 24}, kBlue, "hatch line (x and y on the tile's diagonal)"},
        {{103, 24}, kBlue, "hatch line (tile's other diagonal)"},
        {{105, 24}, kWhite, "between hatch lines (transparent)"},
        {{16, 72}, kGreen, "pattern dot"},
        {{17, 72}, kYellow, "pattern background"},
        {{16, 73}, kYellow, "pattern background below the dot"},
        {{110, 80}, kGreen, "fill outside the excluded rectangle"},
        {{140, 90}, kWhite, "fill inside the excluded rectangle"},
        {{120, 76}, kWhite, "excluded rectangle's top-left corner"},
        {{119, 76}, kGreen, "left of the excluded rectangle"},
        {{10, 190}, kBlack, "first dot of the dotted line"},
        {{10, 191}, kWhite, "below the dotted line"},
    };
}

// Each box starts at its text's origin: logical (5, 40) is device (10, 120). The heights of 20 and
// 25 leave room for fonts of 16 and 20 pixels.
std::vector<SceneText> TestSceneTexts() { return {{CRect(10, 120, 70, 140), kTextBlue}, {CRect(120, 120, 200, 145), kTextRed}}; }

} // namespace qlm::test

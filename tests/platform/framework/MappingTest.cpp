// Logical to device units and back, in each mapping mode.
#include "platform/framework/CMapping.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CRecordingDC.h"
#include "support/GdiPrinters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Checks the conversion between logical and device units, first on CMapping alone and then through
// a drawing context. The cases of the first table feed one parameterised test that sets mode,
// origins and extents and converts there and back; the later tests cover isotropic fitting,
// refused settings and sizes. A point maps to (logical - windowOrg) * viewportExt / windowExt +
// viewportOrg with the quotient cut toward zero, so the way back can miss the starting point.
struct RoundTrip {
    const char* name;
    int mode;
    CPoint windowOrg;
    CSize windowExt;
    CPoint viewportOrg;
    CSize viewportExt;
    CPoint logical;
    CPoint device;
    CPoint back; // DPtoLP(device): truncation may lose what the way there dropped
};

// In "halves, y up", x = 7 * 50 / 100 gives 3 and y = 50 + 3 * -50 / 100 gives 49; back come 6 and
// 2, not 7 and 3. The last case multiplies 5000 by 1000000 before dividing by 3, which no longer
// fits in 32 bits.
const RoundTrip kRoundTrips[] = {
    {"text mode is one to one", MM_TEXT, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {7, -3}, {7, -3}, {7, -3}},
    {"text mode moves by both origins", MM_TEXT, {10, 20}, {1, 1}, {5, 5}, {1, 1}, {7, 3}, {2, -12}, {7, 3}},
    {"anisotropic halves, y up", MM_ANISOTROPIC, {0, 0}, {100, 100}, {0, 50}, {50, -50}, {7, 3}, {3, 49}, {6, 2}},
    {"anisotropic truncates toward zero", MM_ANISOTROPIC, {0, 0}, {100, 100}, {0, 50}, {50, -50}, {-7, -3}, {-3, 51},
     {-6, -2}},
    {"anisotropic with a window origin", MM_ANISOTROPIC, {100, 100}, {10, 10}, {0, 0}, {20, 20}, {105, 95}, {10, -10},
     {105, 95}},
    {"anisotropic with both extents negative", MM_ANISOTROPIC, {0, 0}, {-10, -10}, {0, 0}, {30, 30}, {4, -5}, {-12, 15},
     {4, -5}},
    {"anisotropic, one screen pixel per page pixel", MM_ANISOTROPIC, {0, 0}, {1000, 1000}, {0, 0}, {4800, 4800},
     {-33, 17}, {-158, 81}, {-32, 16}},
    {"isotropic view, y up, centred", MM_ISOTROPIC, {0, 0}, {1000, 1000}, {400, 300}, {800, -600}, {100, 100},
     {460, 240}, {100, 100}},
    {"isotropic view, negative drawing point", MM_ISOTROPIC, {0, 0}, {1000, 1000}, {400, 300}, {800, -600},
     {-1, -1}, {400, 300}, {0, 0}},
    {"isotropic large extents need 64 bits", MM_ISOTROPIC, {0, 0}, {3, 3}, {0, 0}, {1000000, 1000000}, {5000, -5000},
     {1666666666, -1666666666}, {4999, -4999}},
};

class MappingRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(MappingRoundTrip, LogicalToDeviceAndBack)
{
    const RoundTrip& c = GetParam();
    CMapping m;
    ASSERT_NE(m.SetMapMode(c.mode), 0);
    m.SetWindowOrg(c.windowOrg);
    // The window extent goes in before the viewport extent because isotropic fitting of the
    // viewport depends on it.
    m.SetWindowExt(c.windowExt);
    m.SetViewportOrg(c.viewportOrg);
    m.SetViewportExt(c.viewportExt);
    EXPECT_EQ(m.LPtoDP(c.logical), c.device);
    EXPECT_EQ(m.DPtoLP(c.device), c.back);
}

INSTANTIATE_TEST_SUITE_P(Modes, MappingRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must stay unique, so two cases must not differ in
                             // punctuation alone.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct Isotropic {
    CSize windowExt;
    CSize viewportExt;
    CPoint pixelsPerInch;
    CSize adjusted;
};

// The fitted axis gets the smaller scale. For 1000 x 1000 onto 800 x -600 the scales are 0.8 and
// 0.6, so x shrinks to 600. With 600 by 300 pixels per inch, 600 pixels are one inch across but
// two inches down, so y drops to 300.
TEST(Mapping, IsotropicShrinksTheAxisWithTheLargerScale)
{
    const Isotropic cases[] = {
        {{1000, 1000}, {800, -600}, {96, 96}, {600, -600}},  // x shrinks, sign of y kept
        {{200, 100}, {400, -400}, {96, 96}, {400, -200}},    // y shrinks
        {{-300, 300}, {300, 300}, {96, 96}, {300, 300}},     // equal scales stay
        {{1000, 1000}, {600, 600}, {600, 300}, {600, 300}},  // a device with oblong pixels
        {{7, 1000000}, {700, 10}, {96, 96}, {1, 10}},        // never below one pixel
    };
    for (const Isotropic& c : cases) {
        CMapping m;
        m.SetPixelsPerInch(c.pixelsPerInch.x, c.pixelsPerInch.y);
        m.SetMapMode(MM_ISOTROPIC);
        m.SetWindowExt(c.windowExt);
        m.SetViewportExt(c.viewportExt);
        EXPECT_EQ(m.GetViewportExt(), c.adjusted) << c.windowExt.cx << "x" << c.windowExt.cy;
    }
}

TEST(Mapping, ModeChangesAndRefusedExtents)
{
    CMapping m;
    EXPECT_FALSE(m.SetWindowExt(CSize(10, 10))) << "extents are fixed in text mode";
    EXPECT_EQ(m.GetWindowExt(), CSize(1, 1));
    // An unknown mode answers 0 and leaves the old mode in force; a successful change answers the
    // previous mode.
    EXPECT_EQ(m.SetMapMode(99), 0);
    EXPECT_EQ(m.GetMapMode(), MM_TEXT);

    EXPECT_EQ(m.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_TRUE(m.SetWindowExt(CSize(10, 20)));
    EXPECT_FALSE(m.SetViewportExt(CSize(0, 5))) << "a zero extent would divide by zero";
    // The refusal covers the whole size: the valid 5 is not taken over either.
    EXPECT_EQ(m.GetViewportExt(), CSize(1, 1));
    m.SetMapMode(MM_TEXT);
    EXPECT_EQ(m.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(m.GetViewportExt(), CSize(1, 1));
}

// Sizes ignore the direction of the axes: 5 * 50 / 100 is cut to 2 and stays positive although the
// viewport's y extent is negative. Only FlipsX and FlipsY tell of the direction.
TEST(Mapping, SizesScaleByMagnitudeKeepingTheirSign)
{
    CMapping m;
    m.SetMapMode(MM_ANISOTROPIC);
    m.SetWindowExt(CSize(100, 100));
    m.SetViewportExt(CSize(50, -50));
    EXPECT_EQ(m.LPtoDP(CSize(-10, 5)), CSize(-5, 2));
    EXPECT_EQ(m.DPtoLP(CSize(5, -3)), CSize(10, -6));
    EXPECT_TRUE(m.FlipsY());
    EXPECT_FALSE(m.FlipsX());
}

TEST(Mapping, TheContextConvertsPointsRectsAndSizes)
{
    CRecordingDC dc(CSize(800, 600));
    // The design view's screen mapping: the view extents into the client area,
    // y up, the view centre in the middle.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(20000, 15000);
    dc.SetViewportExt(800, -600);
    CPoint centre(1000, 500);
    // Converted while the viewport origin is still (0,0), so the result is the bare offset
    // (40,-20) at 0.04 pixels per unit. The origin then becomes (360,320), which puts the centre
    // at (400,300).
    dc.LPtoDP(&centre);
    dc.SetViewportOrg(400 - centre.x, 300 - centre.y);

    CPoint middle(1000, 500);
    dc.LPtoDP(&middle);
    EXPECT_EQ(middle, CPoint(400, 300));

    CRect r(0, 0, 250, 250);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(360, 320, 370, 310)) << "corners are converted, not normalised";

    // Five pixels in drawing units, as the overlays measure them.
    CSize five(5, 5);
    dc.DPtoLP(&five);
    EXPECT_EQ(five, CSize(125, 125));

    CPoint back(400, 300);
    dc.DPtoLP(&back);
    EXPECT_EQ(back, CPoint(1000, 500));
}

} // namespace

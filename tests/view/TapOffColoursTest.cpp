// How a tap-off unit's state word shows in the drawing: the outlines of the
// spacing kind and of the second kind (which wins), drawn flat, and the
// "UnKnown" fill of a unit out of limits only in the modes that show it,
// without the drawing touching the flag.

#include "document/CBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"
#include "runs/CRun.h"
#include "view/CBoxPainter.h"
#include "view/CDrawingState.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

namespace {

using Kind = CRecordedPrimitive::Kind;

// Each test paints one tap-off box into a recording device and reads the colours back from the
// recorded primitives, so nothing is compared pixel by pixel.
struct TapOffColours : ::testing::Test {
    CHeadlessHost host;
    qlm::test::CDesignTestApp app;
    qlm::test::CEditingDoc ed;
    CRecordingDC dc{CSize(4000, 4000)};
    CDev* unit = nullptr;
    CBox* box = nullptr;

    // The drawing state is shared by the whole process, so it is reset here and again in the
    // destructor. Colour 10 becomes magenta, which differs from the box's own style, so a fill
    // tells which of the two was used.
    TapOffColours()
    {
        CDrawingState::Get() = CDrawingState();
        app.m_colors[10] = RGB(255, 0, 255);
        unit = &qlm::test::AddSide(*ed.run, CDev::typeTapOff, L"UNIT");
        box = &unit->CreateBox(CDev::kBodySlot);
        box->m_nStyle = RGB(10, 120, 200);
        box->Set(C3DPoint(0, 0, 500), 100, 100, 100);
        ed.doc.GetScene().UpdateFaceFlags(*box);
    }
    ~TapOffColours() override { CDrawingState::Get() = CDrawingState(); }

    // Clearing first keeps primitives of an earlier paint out of the next check.
    void Paint()
    {
        dc.ClearRecording();
        CBoxPainter(*box, dc).Draw();
    }
    COLORREF FirstFill() const
    {
        for (const CRecordedPrimitive& p : dc.Primitives())
            if (p.kind == Kind::Polygon)
                return p.state.brush.colour;
        // No polygon was drawn. RGB leaves the top byte zero, so this value equals no colour a
        // test expects.
        return 0xFFFFFFFFu;
    }
    std::vector<COLORREF> Outlines() const
    {
        std::vector<COLORREF> colours;
        for (const CRecordedPrimitive& p : dc.Primitives())
            if (p.kind == Kind::Polyline)
                colours.push_back(p.state.pen.colour);
        return colours;
    }
};

TEST_F(TapOffColours, TheKindsOutlinesAreDrawnFlat)
{
    Paint();
    EXPECT_TRUE(Outlines().empty()) << "a plain unit is shaded, not outlined";
    unit->m_nLength = 0x1000;
    Paint();
    ASSERT_FALSE(Outlines().empty());
    EXPECT_EQ(Outlines()[0], RGB(0xC8, 0, 0xC8));
    EXPECT_EQ(FirstFill(), RGB(10, 120, 200)) << "flat: one colour on every face";
    // 0x5000 is 0x4000 and 0x1000 together, so the spacing kind's bit is still set and the outline
    // colour shows which kind wins.
    unit->m_nLength = 0x5000;
    Paint();
    ASSERT_FALSE(Outlines().empty());
    EXPECT_EQ(Outlines()[0], RGB(0, 0x5E, 0x75));
}

TEST_F(TapOffColours, AUnitOutOfLimitsShowsUnknownOnlyInTheModesThatShowIt)
{
    unit->m_nLength = 0x2000;
    for (int mode = 0; mode < 16; ++mode) {
        SCOPED_TRACE(mode);
        ed.doc.SetEditMode(mode);
        Paint();
        // The other modes must not give magenta, so the comparison below checks both directions.
        const bool shows = mode == 7 || mode == 8 || mode == 9 || mode == 13 || mode == 15;
        EXPECT_EQ(FirstFill() == RGB(255, 0, 255), shows);
        // The flag is set once before the loop, so a paint that changed it would also spoil the
        // later modes.
        EXPECT_EQ(unit->m_nLength, 0x2000) << "the drawing only reads the flag";
    }
}

} // namespace

// The respacing of tap-off units along a calculated run: the span setting,
// the reach of a spacing unit, the new spacing unit on the last free outlet
// before an ordinary unit out of reach, the modes, and the quiet refusals.

#include "TapOffRunFixture.h"

#include "properties/TapOffMove.h"
#include "properties/TapOffRespacing.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

TEST(TapOffSpan, TheSettingGivesTheSpan)
{
    struct Case {
        const wchar_t* text;
        int lo, hi, span;
    } cases[] = {
        {L"5000/30000", 5000, 30000, 25000}, {L"10000", 10000, 30000, 20000}, {L"/30000", 0, 30000, 30000},
        {L"40000/30000", 40000, 30000, 0},   {L"", 0, 30000, 30000},          {L"abc", 0, 30000, 30000},
        {L"/", 0, 30000, 30000},             {L"-5/-7", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << std::string(c.text, c.text + std::wcslen(c.text)) << "\"");
        const CTapOffSpan span = CTapOffSpan::Parse(c.text);
        EXPECT_EQ(span.lo, c.lo);
        EXPECT_EQ(span.hi, c.hi);
        EXPECT_EQ(span.Span(), c.span);
    }
}

// Six pieces of 5 m (narrow JS, ten outlets a face every 500 mm from 135
// mm). A spacing unit near the start (z 135) and ordinary units at 20 m and
// 26 m from it.
struct CRespacingRun {
    CTapOffRun r{{L"JSB", L"25", 2, 5000, 6}};
    CDev* spacing = nullptr;
    CDev* near = nullptr;
    CDev* far = nullptr;

    CRespacingRun()
    {
        spacing = Put(L"JSSPACER", tapoff::kSpacingKind | 1, 1, 20);    // z 135
        near = Put(L"JSB25TAP", 1, 5, 20);                              // z 20135
        far = Put(L"JSB25TAP", 1, 6, 22);                               // z 26135
        ChooseSpacer();
    }
    CDev* Put(const wchar_t* ref, int kind, int piece, int plug)
    {
        CTapOffRun::Choose(ref, kind, 100, 60, 100);
        if (MoveTapOffUnit(&r.Piece(piece), r.Outlet(piece, plug), plug, nullptr, 0) != 1)
            return nullptr;
        return r.Units().back();
    }
    static void ChooseSpacer()
    {
        CTapOffRun::Choose(L"JSSPACER", tapoff::kSpacingKind | 1, 100, 60, 100);
        CTapOffState::Get().LastTapOffChoice.m_nKind = 6;
    }
    static bool Flagged(const CDev* unit) { return (tapoff::KindMask(*unit) & tapoff::kOutOfLimits) != 0; }
};

struct Respacing : ::testing::Test, CRespacingRun {};

TEST_F(Respacing, AUnitOutOfReachGetsASpacingUnitOnTheLastFreeOutletBeforeIt)
{
    ASSERT_TRUE(spacing && near && far);
    EXPECT_EQ(RespaceTapOffs(r.run), 1);
    ASSERT_EQ(r.Units().size(), 4u);
    const CDev* added = r.Units().back();
    EXPECT_EQ(added->m_strRef, L"JSSPACER");
    // The last free outlet before 26135 lies at 25865 (piece 6, 865 mm in).
    EXPECT_DOUBLE_EQ(added->m_ptPos.m_z, 25865);
    EXPECT_FALSE(Flagged(near));
    EXPECT_FALSE(Flagged(far));
    EXPECT_EQ(r.GridQuantity(L"JSSPACER"), 2);
}

TEST_F(Respacing, ASpanOfZeroMarksEveryUnitBeyondTheLastSpacingUnit)
{
    r.app.m_settings[{L"Design", L"TapOff2Load"}] = L"40000/30000";
    EXPECT_EQ(RespaceTapOffs(r.run), 2);
    EXPECT_EQ(r.Units().size(), 3u);
    EXPECT_TRUE(Flagged(near));
    EXPECT_TRUE(Flagged(far));
    EXPECT_FALSE(Flagged(spacing));
    // The next respacing starts by clearing the marks it meets.
    r.app.m_settings[{L"Design", L"TapOff2Load"}] = L"0/30000";
    EXPECT_EQ(RespaceTapOffs(r.run), 0);
    EXPECT_FALSE(Flagged(near));
    EXPECT_FALSE(Flagged(far));
}

TEST(TapOffRespacing, TheModesDecideBetweenPlacingMarkingAndRedoing)
{
    struct Case {
        const char* name;
        int mode;
        int added, deleted, flagged;
        std::size_t units;
    } cases[] = {
        {"below 6: marks", respace::kMarkOnly, 0, 0, 1, 3},
        {"6: places", respace::kPlaceOnly, 1, 0, 0, 4},
        {"8: the spacing unit's outlet is free again", respace::kRedoSpacing, 1, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRespacingRun fresh;
        const CRespaceCounts counts = CheckTapOffSpacing(fresh.r.start, c.mode);
        EXPECT_EQ(counts.added, c.added);
        EXPECT_EQ(counts.deleted, c.deleted);
        EXPECT_EQ(counts.flagged, c.flagged);
        EXPECT_EQ(fresh.r.Units().size(), c.units);
    }
}

TEST_F(Respacing, NothingToDoIsQuietAndNoStartIsWarned)
{
    struct Case {
        const char* name;
        int state;
        const wchar_t* ref;
        int kind;
    } cases[] = {
        {"a run with remarks", 1, L"JSSPACER", 6},
        {"no choice", 2, L"", 6},
        {"a choice of another position kind", 2, L"JSSPACER", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.run->m_nState = c.state;
        CTapOffState::Get().LastTapOffChoice.m_strRef = c.ref;
        CTapOffState::Get().LastTapOffChoice.m_nKind = c.kind;
        EXPECT_EQ(RespaceTapOffs(r.run), 0);
        EXPECT_EQ(r.Units().size(), 3u);
    }
    EXPECT_EQ(RespaceTapOffs(nullptr), 0);
    EXPECT_TRUE(r.host.Prompts().MessageBoxes().empty());

    r.run->m_nState = 2;
    ChooseSpacer();
    r.start->m_nCode = 1; // a start element of subtype 1 starts nothing
    r.app.m_strings[30164] = L"No feed to start from.";
    EXPECT_EQ(RespaceTapOffs(r.run), 0);
    ASSERT_EQ(r.host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(r.host.Prompts().MessageBoxes()[0].text, L"No feed to start from.");
}

} // namespace

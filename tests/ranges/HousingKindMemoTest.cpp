// The body rows remembered by element kind while a calculation runs: a kind
// remembered before the calculation is checked against the run once inside
// it, then taken without the run; the marks end with the calculation.

#include "ranges/CHousingKindMemo.h"
#include "runs/CDevHousingRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct RunText {
    std::wstring catalog = L"JRA";
    std::wstring calibre = L"16";
    std::wstring neutral = L"4";

    CHousingKindMemo::RunState State() const
    {
        CHousingKindMemo::RunState state;
        state.catalog = catalog;
        state.calibre = calibre;
        state.prefix = L"JRA16";
        state.neutral = &neutral;
        return state;
    }
};

const CHousingKindMemo::ElementKind kElbow{2, 0, L"16"};
const CHousingKindMemo::ElementKind kJoint{5, 1, L"16"};

// The row answered without the run, or nothing.
std::optional<const CDevHousingRow*> Checked(const CHousingKindMemo& memo, const CHousingKindMemo::ElementKind& kind)
{
    const CDevHousingRow* row = nullptr;
    if (!memo.FindChecked(kind, row))
        return std::nullopt;
    return row;
}

// A full look-up in the run's state; remembers `fresh` when nothing fits.
const CDevHousingRow* Look(CHousingKindMemo& memo, const RunText& run, const CHousingKindMemo::ElementKind& kind,
                           const CDevHousingRow* fresh)
{
    const CDevHousingRow* row = nullptr;
    if (!memo.Find(run.State(), kind, row)) {
        row = fresh;
        memo.Remember(kind, row);
    }
    return row;
}

TEST(HousingKindMemo, AKindRememberedBeforeACalculationIsCheckedAgainInsideIt)
{
    const CDevHousingRow before;
    const CDevHousingRow after;
    struct Case {
        const char* change;
        std::wstring RunText::*field;
        const wchar_t* value;
        const CDevHousingRow* expected;
    };
    const Case cases[] = {
        {"nothing", &RunText::calibre, L"16", &before},
        {"Calibre", &RunText::calibre, L"20", &after},
        {"Neutral", &RunText::neutral, L"5", &after},
        {"catalogue", &RunText::catalog, L"JRC", &after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CHousingKindMemo memo;
        RunText run;
        ASSERT_EQ(Look(memo, run, kElbow, &before), &before);
        run.*c.field = c.value;
        const CHousingKindMemo::Calculation calculation(memo);
        EXPECT_EQ(Checked(memo, kElbow), std::nullopt);
        EXPECT_EQ(Look(memo, run, kElbow, &after), c.expected);
        EXPECT_EQ(Checked(memo, kElbow), c.expected);
        // Another kind is not taken on the first kind's check.
        EXPECT_EQ(Checked(memo, kJoint), std::nullopt);
    }
}

TEST(HousingKindMemo, MarksLastUntilTheOutermostCalculationEnds)
{
    const CDevHousingRow elbow;
    const CDevHousingRow joint;
    CHousingKindMemo memo;
    const RunText run;
    EXPECT_EQ(Checked(memo, kElbow), std::nullopt);
    {
        const CHousingKindMemo::Calculation outer(memo);
        // Remembered inside: taken at once.
        Look(memo, run, kElbow, &elbow);
        EXPECT_EQ(Checked(memo, kElbow), &elbow);
        {
            const CHousingKindMemo::Calculation inner(memo);
            EXPECT_EQ(Checked(memo, kElbow), &elbow);
            Look(memo, run, kJoint, &joint);
        }
        EXPECT_EQ(Checked(memo, kElbow), &elbow);
        EXPECT_EQ(Checked(memo, kJoint), &joint);
    }
    EXPECT_EQ(Checked(memo, kElbow), std::nullopt);
    // Still remembered, but the next calculation checks it again.
    const CHousingKindMemo::Calculation next(memo);
    EXPECT_EQ(Checked(memo, kElbow), std::nullopt);
    EXPECT_EQ(Look(memo, run, kElbow, nullptr), &elbow);
    EXPECT_EQ(Checked(memo, kElbow), &elbow);
}

TEST(HousingKindMemo, ARunChangeInsideACalculationForgetsTheMarksWithTheKinds)
{
    const CDevHousingRow first;
    const CDevHousingRow second;
    CHousingKindMemo memo;
    RunText run;
    const CHousingKindMemo::Calculation calculation(memo);
    Look(memo, run, kElbow, &first);
    Look(memo, run, kJoint, &first);
    run.calibre = L"20";
    EXPECT_EQ(Look(memo, run, kElbow, &second), &second);
    EXPECT_EQ(Checked(memo, kElbow), &second);
    EXPECT_EQ(Checked(memo, kJoint), std::nullopt);
}

} // namespace

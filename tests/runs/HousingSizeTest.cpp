// The housing sizes a run gives its elements: by the element's rating (the
// run's when it has none), widened by the edge where the run's neutral
// choice asks for it, and from whatever tables the run holds at the time.
// The run keeps the sizes it found; every change below must still show at
// once, asked once and asked again.

#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CHousingSizeMemo.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace qlm::test;

// A copy of the test range's tables whose housing "25" is `width` x `height`.
std::shared_ptr<const CRangeTables> TablesWith25(int width, int height)
{
    std::shared_ptr<CRangeTables> tables = MakeTestRangeTables();
    for (CHousingRow& row : tables->m_arrHousings)
        if (row.m_strCalibre == L"25") {
            row.m_nWidth = width;
            row.m_nHeight = height;
        }
    return tables;
}

TEST(HousingSize, AnElementsHousingFollowsRatingNeutralChoiceAndTables)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight);

    struct Step {
        const char* name;
        std::function<void()> change;
        int width;
        int height;
    };
    const Step steps[] = {
        {"the run's rating", [] {}, 100, 200},
        {"the element's own rating", [&] { straight.m_strCalibre = L"40"; }, 120, 220},
        {"a neutral choice that widens", [&] { run.SetProp(L"Neutral", L"5"); }, 120, 220},
        {"a rating with an edge, widened", [&] { straight.m_strCalibre = L"25"; }, 130, 200},
        {"a neutral choice that does not widen", [&] { run.SetProp(L"Neutral", L"4"); }, 100, 200},
        {"the run's rating changed", [&] {
             straight.m_strCalibre.clear();
             run.SetProp(L"Calibre", L"40");
         }, 120, 220},
        {"a rating found by its pattern", [&] { straight.m_strCalibre = L"JTA3BB8"; }, 300, 310},
        {"other tables", [&] {
             straight.m_strCalibre = L"25";
             run.SetRangeTables(TablesWith25(500, 600));
         }, 500, 600},
        {"other tables made where the last ones were", [&] {
             run.SetRangeTables(nullptr);
             run.SetRangeTables(TablesWith25(700, 800));
         }, 700, 800},
        {"no tables", [&] { run.SetRangeTables(nullptr); }, 150, 150},
        {"the first tables again", [&] { run.SetRangeTables(TestRangeTables()); }, 100, 200},
    };
    for (const Step& step : steps) {
        step.change();
        for (const char* time : {"first", "again"}) {
            const CElementSize size = run.GetElementSize(straight);
            EXPECT_EQ(size.m_nWidth, step.width) << step.name << ", asked " << time;
            EXPECT_EQ(size.m_nHeight, step.height) << step.name << ", asked " << time;
        }
    }
}

TEST(HousingSize, TheMemoForgetsWhatItKeptForOtherTablesOrAnotherNeutralChoice)
{
    const std::shared_ptr<const CRangeTables> first = TestRangeTables();
    const std::shared_ptr<const CRangeTables> second = MakeTestRangeTables();
    CHousingSizeMemo memo;
    EXPECT_EQ(memo.Find(first, false, L"25"), nullptr);
    memo.Keep(first, false, L"25", {1, 2});
    memo.Keep(first, false, L"40", {3, 4});
    ASSERT_NE(memo.Find(first, false, L"25"), nullptr);
    EXPECT_EQ(memo.Find(first, false, L"25")->m_nWidth, 1);
    EXPECT_EQ(memo.Find(first, false, L"40")->m_nHeight, 4);
    EXPECT_EQ(memo.Find(first, false, L"4"), nullptr);
    EXPECT_EQ(memo.Find(first, true, L"25"), nullptr);
    EXPECT_EQ(memo.Find(second, false, L"25"), nullptr);
    EXPECT_EQ(memo.Find(nullptr, false, L"25"), nullptr);

    memo.Keep(second, false, L"25", {5, 6});
    EXPECT_EQ(memo.Find(second, false, L"25")->m_nWidth, 5);
    EXPECT_EQ(memo.Find(first, false, L"40"), nullptr) << "the first tables' answers went";

    // However many ratings come, each answer found is the one kept for it.
    for (int i = 0; i < 3 * static_cast<int>(CHousingSizeMemo::kMaxRatings); ++i) {
        const std::wstring rating = std::to_wstring(i);
        memo.Keep(second, false, rating, {i, -i});
        const CHousingSizeMemo::CSize* found = memo.Find(second, false, rating);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->m_nWidth, i);
    }
    EXPECT_EQ(memo.Find(second, false, L"0"), nullptr) << "the oldest answers make room";
}

} // namespace

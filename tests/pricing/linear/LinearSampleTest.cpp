// The linear engine over the sample catalogue the build makes: a line of
// each sample range prices out of the box, at every rating the sample's JTA
// articles serve, every range and rating the sample configuration offers
// prices its feed, end cover, length and tap-off units, and a rising main
// pays a fire barrier at every floor.

#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/linear/LinearOptionTables.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "platform/base/Utf16.h"
#include "support/DbfFixture.h"
#include "support/TestFolders.h"

#include "SampleFormulas.h"

#include <gtest/gtest.h>

namespace {

CLinearLine SampleLine(int family, int range, int rating)
{
    CLinearLine line;
    line.m_nFamily = family;
    line.m_nRange = range;
    line.m_nRating = rating;
    line.m_nConductors = 13;
    line.m_nIP = 55;
    line.m_aSlots[0] = 1;     // feed
    line.m_aSlots[1] = 1;     // end cover
    line.m_aSlots[5] = 10000; // 100 m
    line.m_aSlots[30] = 2;    // two units of rule 1, IP55
    return line;
}

TEST(LinearSample, EachSampleRangePricesOutOfTheBox)
{
    qlm::test::RecordingContext context;
    CLinearTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"), 0);
    CLinearParams params;
    ASSERT_TRUE(tables.Open(params));
    EXPECT_EQ(params.m_strPriceListName, L"General price list");
    EXPECT_EQ(params.m_strPriceListName2, L"EUR") << "the currency of the options row and the workbooks";

    CLinearLine jta = SampleLine(0, kRangeJTA, 1600);
    jta.Compute(0, kSampleFormulas, tables);
    // 100 m at 960.00 per 3 m, a feed of 1430.00, an end cover of 138.00 and two units of 410.00.
    EXPECT_EQ(jta.Value(2, 5), 32000);
    EXPECT_EQ(jta.Value(2, 0), 1430);
    EXPECT_EQ(jta.Value(2, 1), 138);
    EXPECT_EQ(jta.Value(2, 30), 820);
    EXPECT_EQ(jta.Total(2), 34388);
    EXPECT_GT(jta.Total(4), 0);
    EXPECT_GT(jta.Total(5), 0);

    for (const auto& [family, range, rating] : {std::tuple{2, int(kRangeJNA), 63}, std::tuple{3, int(kRangeJBA), 25}}) {
        CLinearLine line = SampleLine(family, range, rating);
        line.Compute(0, kSampleFormulas, tables);
        EXPECT_GT(line.Value(2, 5), 0) << "range " << range;
        EXPECT_GT(line.Value(2, 0), 0) << "range " << range;
        EXPECT_GT(line.Value(2, 30), 0) << "range " << range;
    }
    EXPECT_TRUE(context.Codes().empty());
}

TEST(LinearSample, EveryJtaRatingOfTheSamplePricesItsLengthsAndFeed)
{
    qlm::test::RecordingContext context;
    CLinearTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"), 0);
    CLinearParams params;
    ASSERT_TRUE(tables.Open(params));
    for (const int rating : {800, 1000, 1250, 1600, 2000, 2500, 3200, 4000}) {
        CLinearLine line = SampleLine(0, kRangeJTA, rating);
        line.Compute(0, kSampleFormulas, tables);
        EXPECT_GT(line.Value(2, 5), 0) << rating << " A";
        EXPECT_GT(line.Value(2, 0), 0) << rating << " A";
        EXPECT_GT(line.Value(2, 1), 0) << rating << " A";
    }
}

TEST(LinearSample, EveryOfferedRangeAndRatingPricesCompletely)
{
    // The sample configuration as the form loads it (not the first load of
    // the process, so that the shared folder gets no template written).
    CLinearFormModel model;
    bool firstLoad = false;
    CPricingConfigFiles files(qlm::FromUtf8(qlm::test::ShareDir() + "/"), L"lin_conf", firstLoad);
    LoadLinearConfig(model, files, CLinearConfigInput{});
    qlm::test::RecordingContext context;
    CLinearTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"),
                         0);
    CLinearParams params;
    ASSERT_TRUE(tables.Open(params));
    int priced = 0;
    for (int family = 0; family < 4; ++family) {
        for (int range = 0; range < kLinearRangeCount; ++range) {
            if (model.m_nFamilyOrder[static_cast<std::size_t>(family)][static_cast<std::size_t>(range)] <= 0)
                continue;
            for (const int rating : g_aRangeRatings[static_cast<std::size_t>(range)]) {
                if (rating == 0)
                    break;
                SCOPED_TRACE(testing::Message() << "family " << family << " " << qlm::ToUtf8(LinearRangeCode(range))
                                                << " " << rating << " A");
                CLinearLine line = SampleLine(family, range, rating);
                line.m_aSlots[31] = 3; // three units of rule 2
                line.Compute(0, kSampleFormulas, tables);
                for (const int slot : {0, 1, 5, 30, 31}) {
                    EXPECT_GT(line.Value(2, slot), 0) << "slot " << slot << " has no price";
                    EXPECT_GT(line.Value(4, slot), 0) << "slot " << slot << " has no labour time";
                }
                ++priced;
            }
        }
    }
    // JTA in families 0 to 2, JNA in family 2, JBA in the lighting family.
    EXPECT_EQ(priced, 3 * 8 + 4 + 2);
    EXPECT_TRUE(context.Codes().empty());
}

TEST(LinearSample, ARisingMainPaysAFireBarrierAtEveryFloor)
{
    qlm::test::RecordingContext context;
    CLinearTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"), 0);
    CLinearParams params;
    ASSERT_TRUE(tables.Open(params));
    CLinearLine line = SampleLine(1, kRangeJTA, 1000);
    line.m_aSlots[CLinearLine::kSlotFloors] = 8;
    line.m_aSlots[CLinearLine::kSlotPitch] = 300;
    line.m_aSlots[CLinearLine::kSlotPlusFloors] = 0; // offered, none chosen
    line.Compute(0, kSampleFormulas, tables);
    EXPECT_EQ(line.Value(1, CLinearLine::kSlotPlusFloors), 8);
    // Eight barriers at 132.00.
    EXPECT_EQ(line.Value(2, CLinearLine::kSlotPlusFloors), 1056);
    line.m_aSlots[CLinearLine::kSlotPlusFloors] = 2; // two more walls
    line.Compute(0, kSampleFormulas, tables);
    EXPECT_EQ(line.Value(1, CLinearLine::kSlotPlusFloors), 10);
    EXPECT_EQ(line.Value(2, CLinearLine::kSlotPlusFloors), 1320);
}

} // namespace

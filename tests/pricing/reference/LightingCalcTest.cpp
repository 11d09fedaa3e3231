// The utilance calculation of the lighting wizard without its window: the
// room index, the choice of table, column and rows, the interpolated
// utilance, the count and layout of the luminaires, the spacings, and rooms
// too large for the 32-bit fields.

#include "pricing/reference/CLightingCalc.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Sets a table: its suspension ratio and codes, then rows of room index and
// utilances (all in the table's own units).
void SetTable(CLuminaire& luminaire, int t, int ratio, std::initializer_list<int> codes,
              std::initializer_list<std::vector<int>> rows)
{
    CLuminaire::Table& table = luminaire.m_tables[static_cast<std::size_t>(t)];
    table[0][0] = ratio;
    std::size_t c = 1;
    for (int code : codes)
        table[0][c++] = code;
    std::size_t r = 1;
    for (const std::vector<int>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            table[r][i] = row[i];
        ++r;
    }
}

// The first sample luminaire of REF_LUM ("Reflector batten 1x58 W"): 5200 lm,
// 65 %, spacing at most 1.5 times the mounting height; the rows of its
// ceiling table around the hand-worked room below, and its suspended table.
CLuminaire SampleBatten()
{
    CLuminaire luminaire;
    luminaire.m_nFlux = 5200;
    luminaire.m_nEfficiency = 65000;
    luminaire.m_nSpacingRatio = 1500;
    SetTable(luminaire, 0, 0, {751, 731, 711, 551, 531, 511, 331, 311, 0},
             {{1500, 57, 51, 48, 55, 50, 47, 48, 45, 38},
              {2000, 62, 57, 54, 60, 56, 53, 53, 51, 43},
              {2500, 67, 62, 59, 64, 60, 58, 57, 55, 47},
              {3000, 70, 66, 63, 67, 64, 61, 60, 58, 50}});
    SetTable(luminaire, 1, 250, {751, 731, 711, 551, 531, 511, 331, 311, 0},
             {{2000, 58, 53, 50, 56, 52, 49, 49, 47, 39}, {3000, 66, 62, 59, 63, 60, 57, 56, 54, 46}});
    return luminaire;
}

// A luminaire with one ceiling table of constant utilance, efficiency 100 %.
CLuminaire Flat(int flux, int utilance)
{
    CLuminaire luminaire;
    luminaire.m_nFlux = flux;
    luminaire.m_nEfficiency = 100000;
    SetTable(luminaire, 0, 0, {751}, {{1000, utilance}, {3000, utilance}});
    return luminaire;
}

CLightingRoom Room(int length, int width, int height = 4000, int plane = 800, int suspension = 0)
{
    CLightingRoom room;
    room.m_nLength = length;
    room.m_nWidth = width;
    room.m_nHeight = height;
    room.m_nPlaneHeight = plane;
    room.m_nSuspension = suspension;
    room.m_nCeiling = 70;
    room.m_nWall = 50;
    room.m_nFloor = 10;
    room.m_nMaintenance = 800;
    return room;
}

} // namespace

// A room worked by hand: 20 m x 10 m, 4 m high, working plane 0.8 m, the
// batten on the ceiling, reflectances 70/50/10, maintenance 0.8, 500 lx.
//   h = 4 - 0.8 - 0 = 3.2 m;  j = 0 / (0 + 3.2) = 0
//   K = 20 x 10 / (3.2 x 30) = 2.0833 (20 is not above 5 x 10)
//   table 0 (j_t = 0, distance 0); column 751; rows K 2.0 (62) and 2.5 (67)
//   U = (62 + 0.0833 / 0.5 x 5) / 100 = 0.628333;  U_eff = 0.628333 x 0.65 = 0.408417
//   Φ = 500 x 10 x 20 / (0.8 x 0.408417) = 306059.98 -> 306059 lm
//   N = 306059 / 5200 = 58.86 -> 59
//   a = √(200 / 59) = 1.841 m (limit 1.5 x 3.2 = 4.8 m not reached)
//   p = 20 / 1.841 = 10.86 -> 10;  r = 59 / 10 -> 6
//   q = 11, r' = 59 / 11 -> 6: 66 is not below 60, kept
//   p - 1 = 9: 5200 x 6 x 9 x 0.408417 x 0.8 / 200 = 458 < 500, kept
//   E_res = 5200 x 60 x 0.408417 x 0.8 / 200 = 509.7 -> 509 lx
//   s_r = 10 / 6 = 1666 mm (wall 833); s_l = 20 / 10 = 2000 mm (wall 1000)
TEST(LightingCalcTest, TheHandWorkedRoomGivesTheFiguresWorkedOutByHand)
{
    const CLuminaire batten = SampleBatten();
    const CLightingCalc calc(Room(20000, 10000), batten);
    EXPECT_DOUBLE_EQ(calc.MountingHeight(), 3.2);
    EXPECT_DOUBLE_EQ(calc.SuspensionRatio(), 0.0);
    EXPECT_NEAR(calc.RoomIndex(), 2.083333, 1e-6);
    EXPECT_EQ(calc.ChosenTable(), 0);
    EXPECT_EQ(calc.ChosenColumn(), 1);
    EXPECT_NEAR(calc.Utilance(), 0.628333, 1e-6);
    EXPECT_NEAR(calc.EffectiveUtilance(), 0.408417, 1e-6);
    const CLightingCount count = calc.Count(500);
    EXPECT_EQ(count.m_nTotalFlux, 306059);
    EXPECT_EQ(count.m_nLuminaires, 59);
    EXPECT_EQ(count.m_nRuns, 6);
    EXPECT_EQ(count.m_nPerRun, 10);
    const CLightingSpacing layout = calc.Layout(count.m_nRuns, count.m_nPerRun);
    EXPECT_EQ(layout.m_nIlluminance, 509);
    EXPECT_EQ(layout.m_nRunSpacing, 1666);
    EXPECT_EQ(layout.m_nLightSpacing, 2000);
}

TEST(LightingCalcTest, RunsAcrossTheWidthExchangeTheCountsAndTheSpacings)
{
    const CLuminaire batten = SampleBatten();
    CLightingRoom room = Room(20000, 10000);
    room.m_bInTheWidth = true;
    const CLightingCalc calc(room, batten);
    const CLightingCount count = calc.Count(500);
    EXPECT_EQ(count.m_nRuns, 10);
    EXPECT_EQ(count.m_nPerRun, 6);
    const CLightingSpacing layout = calc.Layout(count.m_nRuns, count.m_nPerRun);
    EXPECT_EQ(layout.m_nIlluminance, 509);
    EXPECT_EQ(layout.m_nRunSpacing, 2000);   // 20 m over 10 runs
    EXPECT_EQ(layout.m_nLightSpacing, 1666); // 10 m over 6 luminaires
}

TEST(LightingCalcTest, ALongRoomCountsItsLengthAsFiveWidths)
{
    const CLuminaire batten = SampleBatten();
    struct Case {
        const char* name;
        int length, width;
        double index;
    };
    // h = 3.2 m in each.
    const Case cases[] = {
        {"10 m x 1 m: K = 5 x 1 / (6 x 3.2)", 10000, 1000, 5.0 / 19.2},
        {"1 m x 10 m: the ordinary formula", 1000, 10000, 10.0 / (3.2 * 11)},
        {"5 m x 1 m: not above five widths", 5000, 1000, 5.0 / (3.2 * 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightingRoom room = Room(c.length, c.width);
        room.m_bInTheWidth = true; // the test is on the length whatever the runs do
        EXPECT_NEAR(CLightingCalc(room, batten).RoomIndex(), c.index, 1e-9);
    }
}

TEST(LightingCalcTest, ASuspendedLuminaireNeverUsesACeilingTable)
{
    CLuminaire luminaire = SampleBatten();
    // A ceiling table, then a table for j = 0.8: a 1 mm suspension (j close
    // to 0) still takes the second.
    SetTable(luminaire, 1, 800, {751}, {{2000, 40}});
    EXPECT_EQ(CLightingCalc(Room(20000, 10000, 4000, 800, 1), luminaire).ChosenTable(), 1);
    EXPECT_EQ(CLightingCalc(Room(20000, 10000), luminaire).ChosenTable(), 0);
    // The nearest ratio wins, the first on equal distances.
    CLuminaire two;
    SetTable(two, 0, 0, {751}, {{2000, 40}});
    SetTable(two, 1, 100, {751}, {{2000, 40}});
    SetTable(two, 2, 300, {751}, {{2000, 40}});
    // S = 0.64 m, h = 2.56 m: j = 0.2, equally far from 0.1 and 0.3.
    EXPECT_EQ(CLightingCalc(Room(20000, 10000, 4000, 800, 640), two).ChosenTable(), 1);
    // Only a ceiling table and a suspension: no utilance.
    CLuminaire ceilingOnly;
    SetTable(ceilingOnly, 0, 0, {751}, {{2000, 40}});
    const CLightingCalc none(Room(20000, 10000, 4000, 800, 500), ceilingOnly);
    EXPECT_EQ(none.ChosenTable(), -1);
    EXPECT_EQ(none.Utilance(), 0.0);
}

TEST(LightingCalcTest, TheColumnFollowsTheReflectances)
{
    struct Case {
        const char* name;
        std::initializer_list<int> codes;
        int ceiling, wall, floor;
        int column;
    };
    const Case cases[] = {
        {"70/50/10 among 871 771 751 731 711", {871, 771, 751, 731, 711}, 70, 50, 10, 3},
        {"75 is as far from 80 as from 70: the lower wins", {851, 751}, 75, 50, 10, 2},
        {"the lower one first stays", {751, 851}, 75, 50, 10, 1},
        {"codes out of 0..999 are left out", {-1, 1000, 311}, 70, 50, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLuminaire luminaire;
        SetTable(luminaire, 0, 0, c.codes, {{2000, 40, 40, 40, 40, 40}});
        CLightingRoom room = Room(20000, 10000);
        room.m_nCeiling = c.ceiling;
        room.m_nWall = c.wall;
        room.m_nFloor = c.floor;
        EXPECT_EQ(CLightingCalc(room, luminaire).ChosenColumn(), c.column);
    }
}

TEST(LightingCalcTest, TheRowsAroundTheRoomIndexGiveTheUtilance)
{
    // h = 3.2 m; the room's length sets K (width 10 m).
    struct Case {
        const char* name;
        int length;
        double utilance;
    };
    const Case cases[] = {
        // K = 20 x 10 / (3.2 x 30) = 2.0833: between 2.0 and 2.5.
        {"interpolated", 20000, (62 + (200.0 / 96 - 2.0) / 0.5 * 5) / 100},
        // K = 19.2 x 10 / (3.2 x 29.2) = 2.0548: 0.055 from 2.0, interpolated.
        {"close but not within 0.01", 19200, (62 + (192.0 / 93.44 - 2.0) / 0.5 * 5) / 100},
        // K = 17.8 x 10 / (3.2 x 27.8) = 2.0009: within 0.01 of 2.0.
        {"within 0.01 of a row: that row alone", 17800, 0.62},
        // K = 50 x 10 / (3.2 x 60) = 2.604: between 2.5 and 3.0.
        {"between the two last rows", 50000, (67 + (50.0 * 10 / (3.2 * 60) - 2.5) / 0.5 * 3) / 100},
        // K = 3.4 x 10 / (3.2 x 13.4) = 0.793: below every row.
        {"below every row: the smallest", 3400, 0.57},
    };
    const CLuminaire batten = SampleBatten();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CLightingCalc(Room(c.length, 10000), batten).Utilance(), c.utilance, 1e-9);
    }
    // Above every row: the row with the largest index.
    CLuminaire low;
    SetTable(low, 0, 0, {751}, {{1000, 30}, {500, 20}, {1500, 45}});
    EXPECT_NEAR(CLightingCalc(Room(20000, 10000), low).Utilance(), 0.45, 1e-12);
}

TEST(LightingCalcTest, NoIlluminanceOrNoUtilanceCountsNothing)
{
    const CLuminaire batten = SampleBatten();
    CLuminaire empty;
    empty.m_nFlux = 5200;
    empty.m_nEfficiency = 65000;
    struct Case {
        const char* name;
        const CLuminaire& luminaire;
        std::int64_t illuminance;
    };
    const Case cases[] = {{"0 lx", batten, 0}, {"no table", empty, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLightingCalc calc(Room(20000, 10000), c.luminaire);
        const CLightingCount count = calc.Count(c.illuminance);
        EXPECT_EQ(count.m_nTotalFlux, 0);
        EXPECT_EQ(count.m_nLuminaires, 0);
        EXPECT_EQ(count.m_nRuns, 0);
        EXPECT_EQ(count.m_nPerRun, 0);
        const CLightingSpacing layout = calc.Layout(count.m_nRuns, count.m_nPerRun);
        EXPECT_EQ(layout.m_nIlluminance, 0);
        EXPECT_EQ(layout.m_nRunSpacing, 0);
        EXPECT_EQ(layout.m_nLightSpacing, 0);
    }
}

TEST(LightingCalcTest, TheLayoutTakesOneMoreOrOneFewerPerRunWhenThatServesBetter)
{
    struct Case {
        const char* name;
        int length, width, flux, illuminance;
        std::int64_t luminaires;
        int runs, perRun;
    };
    // Utilance 50 %, efficiency 100 %, maintenance 0.8: U_eff x d = 0.4.
    const Case cases[] = {
        // Φ = 100 x 54 / 0.4 = 13500, N = 9; a = √6 = 2.449, p = 6 / 2.449 -> 2,
        // r = 5 (10); p + 1 = 3 needs r = 3 (9): taken.
        {"one more per run", 6000, 9000, 1500, 100, 9, 3, 3},
        // Φ = 200 x 100 / 0.4 = 50000, N = 10; a = √10 = 3.162, p = 20 / 3.162 -> 6,
        // r = 2; 2 x 5 = 10 luminaires still give 200 lx: p = 5; 2 x 4 give 160.
        {"one fewer per run", 20000, 5000, 5000, 200, 10, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLuminaire flat = Flat(c.flux, 50);
        const CLightingCount count = CLightingCalc(Room(c.length, c.width), flat).Count(c.illuminance);
        EXPECT_EQ(count.m_nLuminaires, c.luminaires);
        EXPECT_EQ(count.m_nRuns, c.runs);
        EXPECT_EQ(count.m_nPerRun, c.perRun);
    }
}

TEST(LightingCalcTest, TheSpacingRatioLimitsTheSpacingOfTheLuminaires)
{
    // 100 lx over 20 m x 10 m with 1000 lm at U_eff x d = 0.4: Φ = 50000,
    // N = 50, a = 2 m: p = 10, r = 5. A ratio of 0.5 over h = 3.2 m holds a
    // to 1.6 m: p = 20 / 1.6 -> 12, r = 5 (60); 13 per run need r = 4 (52).
    CLuminaire flat = Flat(1000, 50);
    EXPECT_EQ(CLightingCalc(Room(20000, 10000), flat).Count(100).m_nPerRun, 10);
    flat.m_nSpacingRatio = 500;
    const CLightingCount limited = CLightingCalc(Room(20000, 10000), flat).Count(100);
    EXPECT_EQ(limited.m_nPerRun, 13);
    EXPECT_EQ(limited.m_nRuns, 4);
}

TEST(LightingCalcTest, AHugeRoomStaysWithinTheFieldsAndEndsQuickly)
{
    // 1000 m x 1000 m at the largest illuminance the field takes: Φ and N
    // overflow 32 bits; the counts stay positive and within their fields.
    CLuminaire weak = Flat(1, 1);
    weak.m_nEfficiency = 1; // U_eff = 0.01 x 0.00001
    const CLightingCalc calc(Room(1000000, 1000000), weak);
    const CLightingCount count = calc.Count(std::numeric_limits<int>::max());
    EXPECT_GT(count.m_nTotalFlux, std::int64_t{std::numeric_limits<int>::max()});
    EXPECT_GT(count.m_nLuminaires, 0);
    EXPECT_GT(count.m_nRuns, 0);
    EXPECT_GT(count.m_nPerRun, 0);
    const CLightingSpacing layout = calc.Layout(count.m_nRuns, count.m_nPerRun);
    EXPECT_GE(layout.m_nIlluminance, 0);
    EXPECT_GE(layout.m_nRunSpacing, 0);
    EXPECT_GE(layout.m_nLightSpacing, 0);
}

TEST(LightingCalcTest, ALuminaireAtTheWorkingPlaneGivesNoUtilance)
{
    const CLuminaire batten = SampleBatten();
    const CLightingCalc calc(Room(20000, 10000, 4000, 800, 3200), batten);
    EXPECT_EQ(calc.Utilance(), 0.0);
    EXPECT_EQ(calc.Count(500).m_nLuminaires, 0);
}

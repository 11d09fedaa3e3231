// The rules of the property window and the run pages that need no window:
// placement on the screen, the pin, the header line of a run whose
// catalogue is not installed, the catalogue page's filters and look-ups and
// the thermal setting.
#include "platform/base/Utf16.h"
#include "properties/CatalogPageRules.h"
#include "properties/PropWindowRules.h"
#include "properties/ThermalSetting.h"
#include "runs/CRun.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::props;

// The place keeps the remainder of a division that truncates toward zero, so the sign survives:
// 5000 on 1600 is 200 after three whole screens, and -1700 is -100. A value already within the
// extent is unchanged, and an extent of 0 hands the value back instead of dividing by it.
TEST(PropWindowRules, SavedEdgesWrapAroundTheScreenKeepingTheirSign)
{
    struct Case {
        int value, extent, expected;
    };
    for (const Case& c : {Case{5000, 1600, 200}, Case{-100, 1600, -100}, Case{-1700, 1600, -100},
                          Case{300, 1600, 300}, Case{300, 0, 300}})
        EXPECT_EQ(PlaceOnScreen(c.value, c.extent), c.expected) << c.value << " on " << c.extent;
}

// The cases sit on both sides of each edge: x counts from 5 to 26 and y from 3 to 23, ends
// included. One pixel further, as in x 27 or y 2, misses.
TEST(PropWindowRules, ThePinTakesItsSquareCornersIncluded)
{
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : {Case{26, 23, true}, Case{5, 3, true}, Case{27, 10, false}, Case{4, 10, false},
                          Case{10, 24, false}, Case{10, 2, false}})
        EXPECT_EQ(HitsPin(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(PropWindowRules, HeaderLineNamesCatalogueRatingAndNeutral)
{
    auto tables = qlm::test::MakeTestRangeTables();
    // A rating shows the part of its label after the slash, so "JTA25/250 A" gives "250 A". Code
    // 63 has no row here and appears as the bare code in the second case.
    tables->m_arrRatings = {{L"25", L"JTA25/250 A"}, {L"40", L"400 A"}};
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        bool withLists;
        const wchar_t* expected;
    };
    // The wording of a neutral depends on the catalogue: 6 has a long text on JVA, while on JTA it
    // has none and the code itself is shown. In the last case the rows are still in the tables,
    // but with both flags off the line shrinks to the catalogue name.
    const Case cases[] = {
        {L"jta", L"25", L"4", true, L"JTA - 250 A - 3P+N"},
        {L"JTA", L"63", L"5", true, L"JTA - 63 - 3P+2N"},
        {L"JVA", L"40", L"6", true, L"JVA - 400 A - 3L+2N+PE / 3L+N+PE+PEI"},
        {L"JTA", L"40", L"6", true, L"JTA - 400 A - 6"},
        {L"JVA", L"40", L"6", false, L"JVA"},
    };
    for (const Case& c : cases) {
        qlm::test::CTestRangeRun run(nullptr, c.catalog);
        // Each case works on its own copy of the tables, because the next line changes the flags
        // and a shared object would carry them into the following cases.
        auto own = std::make_shared<CRangeTables>(*tables);
        own->m_bHasRatings = own->m_bHasNeutrals = c.withLists;
        run.SetRangeTables(own);
        run.SetProp(L"Calibre", c.calibre);
        run.SetProp(L"Neutral", c.neutral);
        EXPECT_EQ(RunHeaderLine(run), c.expected) << c.catalog << " " << c.calibre;
    }
}

CodeList Codes(std::initializer_list<const wchar_t*> codes)
{
    CodeList list;
    for (const wchar_t* code : codes)
        list.emplace_back(code, std::wstring(code) + L" label");
    return list;
}

// The list functions answer positions in the full list, not codes. This turns them back into codes
// so that the expectations stay readable; each index must be valid for the list it came from.
std::vector<std::wstring> Picked(const CodeList& list, const std::vector<int>& indexes)
{
    std::vector<std::wstring> codes;
    for (int i : indexes)
        codes.push_back(list[static_cast<std::size_t>(i)].first);
    return codes;
}

TEST(CatalogPageRules, RatingsListedByCatalogueNeutralAndStock)
{
    const CodeList ratings = Codes({L"16", L"25", L"32", L"40"});
    struct Case {
        CatalogState state;
        std::vector<std::wstring> expected;
    };
    // The state holds catalogue, rating, neutral and the stock flag, in that order. On JTA a
    // larger neutral leaves fewer ratings: 4 allows all four, 6 only 25 and 32, and 8 only 25. JTC
    // is not narrowed by neutral 6. The stock flag makes OZC lose 25 when the neutral is 4, and
    // JNT loses 16 without it.
    const Case cases[] = {
        {{L"JTA", 25, 6, 0}, {L"25", L"32"}},
        {{L"JTA", 25, 8, 0}, {L"25"}},
        {{L"JTA", 25, 4, 0}, {L"16", L"25", L"32", L"40"}},
        {{L"JTC", 25, 6, 0}, {L"16", L"25", L"32", L"40"}},
        {{L"OZC", 25, 4, 1}, {L"16", L"32", L"40"}},
        {{L"OZC", 25, 4, 0}, {L"16", L"25", L"32", L"40"}},
        {{L"JNT", 25, 4, 0}, {L"25", L"32", L"40"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(ratings, ListedRatings(ratings, c.state)), c.expected)
            << std::string(c.state.catalog.begin(), c.state.catalog.end()) << " neutral " << c.state.neutral;
}

TEST(CatalogPageRules, NeutralsListedByCatalogueRatingAndStock)
{
    const CodeList neutrals = Codes({L"0.5", L"4", L"6", L"8"});
    struct Case {
        CatalogState state;
        std::vector<std::wstring> expected;
    };
    // The JTA rows mirror the rating test: 8 needs rating 25, and 6 needs 25 or 32. JHF loses 0.5
    // at exactly 25 and has it again at 26. For OZC the stock flag excludes the pair 25 and 4 from
    // this side too.
    const Case cases[] = {
        {{L"JHF", 25, 4, 0}, {L"4", L"6", L"8"}},
        {{L"JHF", 26, 4, 0}, {L"0.5", L"4", L"6", L"8"}},
        {{L"JTA", 25, 4, 0}, {L"0.5", L"4", L"6", L"8"}},
        {{L"JTA", 32, 4, 0}, {L"0.5", L"4", L"6"}},
        {{L"JTA", 40, 4, 0}, {L"0.5", L"4"}},
        {{L"JTC", 25, 4, 0}, {L"0.5", L"4"}},
        {{L"OZC", 25, 4, 1}, {L"0.5", L"6", L"8"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(neutrals, ListedNeutrals(neutrals, c.state)), c.expected)
            << std::string(c.state.catalog.begin(), c.state.catalog.end()) << " rating " << c.state.rating;
}

TEST(CatalogPageRules, ARatingChangeRelistsTheNeutralsAndKeepsTheStoredOne)
{
    const CodeList neutrals = Codes({L"0.5", L"4", L"6", L"8"});
    struct Case {
        int rating;
        const wchar_t* stored;
        std::vector<std::wstring> listed;
        int picked;
    };
    const Case cases[] = {
        {25, L"8", {L"4", L"6", L"8"}, 2},  // kept
        {32, L"8", {L"0.5", L"4", L"6"}, 1}, // gone: the first "4"
        {40, L"6", {L"0.5", L"4"}, 1},
    };
    for (const Case& c : cases) {
        // Relisting is stricter than the first listing: at JTA 25 it leaves out 0.5, which
        // ListedNeutrals keeps for the same rating.
        const std::vector<int> listed = NeutralsForRating(neutrals, {L"JTA", c.rating, 0, 0});
        EXPECT_EQ(Picked(neutrals, listed), c.listed) << c.rating;
        // The pick is a position in the shortened list, not in the full one: at rating 25 the
        // stored "8" has index 3 in neutrals but position 2 in listed.
        EXPECT_EQ(PickNeutral(neutrals, listed, c.stored), c.picked) << c.rating;
    }
    const CodeList noFour = Codes({L"5", L"7"});
    EXPECT_EQ(PickNeutral(noFour, {0, 1}, L"9"), 1); // neither stored nor "4": the last
    // With nothing listed there is no position to give, and -1 says so.
    EXPECT_EQ(PickNeutral(noFour, {}, L"9"), -1);
}

TEST(CatalogPageRules, TheStoredTemperaturePicksTheNearestPair)
{
    const std::vector<CDeratingPair> pairs = UsedPairs({{1.0, 35.0}, {0.9, 40.0}, {0.0, 50.0}, {0.8, 45.0}});
    ASSERT_EQ(pairs.size(), 2u); // the list ends at the first factor of 0
    struct Case {
        const wchar_t* temp;
        int expected;
    };
    // The nearest temperature wins: 38 is 3 from 35 and 2 from 40, so it takes pair 1, while 37 is
    // 2 from 35 and takes pair 0. Text that is no number falls to the first pair.
    for (const Case& c : {Case{L"", 0}, Case{L"38", 1}, Case{L"37", 0}, Case{L"40", 1}, Case{L"junk", 0}})
        EXPECT_EQ(PickTemperature(pairs, c.temp), c.expected) << std::wstring(c.temp).size();
    EXPECT_EQ(PickTemperature({}, L"35"), -1);
}

TEST(CatalogPageRules, ARatingCarriesTheCurrentItsLabelNames)
{
    struct Case {
        const wchar_t* code;
        const wchar_t* label;
        int amperes;
    };
    // The number after a slash counts, with blanks before it skipped, so the digits in "JT32/3200
    // A" that precede the slash are ignored. Without a slash the label's own number is used, and a
    // label without digits, such as "Rating", leaves the code to be read as the current.
    const Case cases[] = {
        {L"10", L"1000 A", 1000},     {L"32", L"JT32/3200 A", 3200}, {L"25", L"JR25/2500 A", 2500},
        {L"04", L"40 A", 40},         {L"25", L"", 25},              {L"16", L"Rating", 16},
        {L"63", L"JX/ 6300 A", 6300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatingAmperes(c.code, c.label), c.amperes) << qlm::ToUtf8(c.label);
}

TEST(CatalogPageRules, CurrentAndTheRatingATypedCurrentAsksFor)
{
    EXPECT_EQ(CurrentText(0.9, 250), L"225 A");
    EXPECT_EQ(CurrentText(0.0, 250), L"");
    EXPECT_EQ(CurrentText(0.9, 0), L"");
    const std::vector<int> ratings{160, 250, 315, 400};
    struct Case {
        int current;
        double factor;
        int expected;
    };
    // The answer is the index of the first rating that is not below the typed current divided by
    // the factor, cut to a whole number. The list is in ascending order. A factor of 0 gives -1,
    // as there is nothing to divide by.
    const Case cases[] = {
        {230, 0.9, 2}, // below trunc(230 / 0.9) = 255: 250, so the next one up
        {100, 0.9, 0}, // nothing below 111
        {0, 1.0, 0},   // counts as 1
        {500, 1.0, 3}, // the last is below: it stays
        {230, 0.0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatingForCurrent(ratings, c.current, c.factor), c.expected) << c.current;
}

TEST(ThermalSettingTest, StoredTextsReadAndWriteBack)
{
    struct Case {
        const wchar_t* text;
        int mode;
        std::array<int, 3> values;
        const wchar_t* written;
    };
    // The first field is the mode and the next three are its numbers; a field that is missing or
    // not a number reads as 0. An unknown mode such as 7 reads as mode 0, yet its numbers are
    // still taken over. Modes 1 and 2 write all four fields, so "2/30" comes back as "2/30/0/0".
    const Case cases[] = {
        {L"2/30/40/50", 2, {30, 40, 50}, L"2/30/40/50"},
        {L"2/30", 2, {30, 0, 0}, L"2/30/0/0"},
        {L"2/x/40/", 2, {0, 40, 0}, L"2/0/40/0"},
        {L"1", 1, {0, 0, 0}, L"1/0/0/0"},
        {L"7/1/2/3", 0, {1, 2, 3}, L""},
        {L"junk", 0, {0, 0, 0}, L""},
        {L"", 0, {0, 0, 0}, L""},
    };
    for (const Case& c : cases) {
        const ThermalSetting setting = ThermalSetting::Parse(c.text);
        EXPECT_EQ(setting.mode, c.mode) << std::wstring(c.text).size();
        EXPECT_EQ(setting.values, c.values);
        EXPECT_EQ(setting.Text(), c.written);
    }
}

} // namespace

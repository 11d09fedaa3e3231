// The line page of the linear form without its window: the header's lists
// (ranges for a typed rating, shifted JB ratings, the rating spin, stored
// choices no longer offered), storing the header, the captions of the
// tap-off groups, the stacking of the characteristics, their checks and
// their storage in the line's slots.

#include "pricing/linear/CLinearCharacteristics.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearLineHeader.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/linear/TapOffCaptions.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Items = std::vector<CLinearComboItem>;

// A model with the built-in configuration of every range (the ".cfg" made
// from the ".all" of two first loads), copper ranges included.
class LinearLinePageTest : public ::testing::Test {
protected:
    LinearLinePageTest()
    {
        // The first two passes run as first loads, and the .all left by each pass becomes the .cfg
        // for the next. The third runs with the flag off, like an ordinary start. The model is
        // replaced on each pass, so the tests see only what the last one loaded.
        for (int load = 0; load < 3; ++load) {
            g_bLinConfigFirstLoad = load < 2;
            CPricingConfigFiles files(dir.Folder(), L"lin_conf", g_bLinConfigFirstLoad);
            CLinearConfigInput input;
            input.copper = true;
            model = CLinearFormModel();
            LoadLinearConfig(model, files, input);
            dir.WriteBytes(L"lin_conf.cfg", dir.ReadBytes(L"lin_conf.all"));
        }
        g_bLinConfigFirstLoad = true;
        // No line is stored yet, so index 0 is the work line that the header and the
        // characteristics both act on.
        model.m_nCurLine = 0;
    }
    // Resetting the global APOD switch here also covers a test that leaves early on a failed
    // ASSERT.
    ~LinearLinePageTest() override { SetLinearApodRanges(false); }

    CLinearLine& Work() { return model.Line(model.m_nCurLine); }
    void NewLine(int family)
    {
        Work().Assign(nullptr);
        Work().m_nFamily = family;
    }
    // A stored line of a family, range and rating, made through the header.
    void StoredLine(int family, int range, int rating, int conductors = 13, int variant = 18)
    {
        NewLine(family);
        // Confirm has no rating argument and takes the rating from the item's text, so the text
        // must have the form the header itself lists, such as "JTA  2500 A".
        header.Confirm(CLinearLineHeader::RangeItemText(range, rating), range, conductors, variant, false);
        Work().m_strLabel = L"Line 1";
    }
    static std::vector<std::wstring> Texts(const CLinearComboList& list)
    {
        std::vector<std::wstring> texts;
        for (const auto& item : list.items)
            texts.push_back(item.text);
        return texts;
    }

    qlm::test::TempDir dir;
    CLinearFormModel model;
    // The header and the page work on this one model and see later changes to it, so the model
    // must be declared before them. The constructor only assigns to it, which leaves the object in
    // place.
    CLinearLineHeader header{model};
    CLinearCharacteristics page{model};
};

TEST_F(LinearLinePageTest, ATypedRatingListsTheRangesOfferingTheNextOfferedRating)
{
    struct Case {
        int family;
        const wchar_t* typed;
        int conductors;
        std::vector<std::wstring> ranges;
    };
    // The typed value is raised to the next rating on offer, and the ranges that have that rating
    // are listed: 2300 becomes 2500, and 90 becomes 100. Above the highest rating, as with 5001,
    // or without a positive number, the list stays empty and nothing is selected.
    const std::vector<Case> cases = {
        {2, L"2300", 13, {L"JTA  2500 A", L"JTC  2500 A", L"JHF  2500 A"}},
        {2, L"2500", 13, {L"JTA  2500 A", L"JTC  2500 A", L"JHF  2500 A"}},
        {2, L"90", 13, {L"JNA  100 A", L"JSA  100 A"}},
        {2, L"1000", 15, {L"JHF  2200 A"}}, // 3L+N/2+PE: JHF never below 2200 A
        {2, L"4600", 13, {L"JTC  5000 A"}}, // JTA never offers 5000 A, JHF stops at 4500 A
        {2, L"5001", 13, {}},
        {2, L"0", 13, {}},
        {2, L"abc", 13, {}},
        {2, L"", 13, {}},
        {0, L"2300", 12, {L"JTA  2500 A", L"JTC  2500 A"}}, // JVA and JVC only for their own lines
    };
    for (const Case& c : cases) {
        NewLine(c.family);
        const CLinearRangeFill fill = header.FillRanges(c.typed, c.conductors, 18);
        EXPECT_EQ(Texts(fill.ranges), c.ranges) << c.family << " " << std::wstring(c.typed);
        EXPECT_EQ(fill.ranges.selection, c.ranges.empty() ? -1 : 0);
        EXPECT_FALSE(fill.shownRating);
    }
}

TEST_F(LinearLinePageTest, AStoredJvLineListsItsOwnRangeOnly)
{
    StoredLine(0, kRangeJVA, 400);
    // Family 0 lists neither JVA nor JVC for a new line. A stored line adds the range it already
    // uses, so it can still be edited, but not the sister range.
    const std::vector<std::wstring> ranges = Texts(header.FillRanges(L"400", 13, 18).ranges);
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), L"JVA  400 A"), ranges.end());
    EXPECT_EQ(std::find_if(ranges.begin(), ranges.end(), [](const std::wstring& t) { return t.starts_with(L"JVC"); }),
              ranges.end());
    StoredLine(0, kRangeJVC, 400);
    const std::vector<std::wstring> jvc = Texts(header.FillRanges(L"400", 13, 18).ranges);
    EXPECT_NE(std::find(jvc.begin(), jvc.end(), L"JVC  400 A"), jvc.end());
    EXPECT_EQ(std::find(jvc.begin(), jvc.end(), L"JVA  400 A"), jvc.end());
}

TEST_F(LinearLinePageTest, JbRatingsOfFourPlusFourConductorsShowTwoAmperesLess)
{
    NewLine(3);
    CLinearRangeFill fill = header.FillRanges(L"25", 16, 19);
    EXPECT_EQ(Texts(fill.ranges), (std::vector<std::wstring>{L"JBB  25 A"}));
    ASSERT_TRUE(fill.shownRating);
    // Only the rating shown to the user drops by two. The list item still says 25 A, and the
    // header remembers the 23 so that a later fill can recognise it.
    EXPECT_EQ(*fill.shownRating, 23);
    EXPECT_EQ(header.ShiftedRating(), 23);
    // The shown 23 still finds the 25 A ranges once the arrangement changes.
    fill = header.FillRanges(L"23", 13, 18);
    ASSERT_TRUE(fill.shownRating);
    EXPECT_EQ(*fill.shownRating, 25);
    // Zero means that no shift is in force, because conductor code 13 shows ratings as they are.
    EXPECT_EQ(header.ShiftedRating(), 0);
    fill = header.FillRanges(L"40", 16, 19);
    EXPECT_EQ(fill.shownRating.value_or(0), 38);
    // No range found: the shifted rating stays.
    EXPECT_TRUE(header.FillRanges(L"99", 16, 19).ranges.items.empty());
    EXPECT_EQ(header.ShiftedRating(), 38);
}

TEST_F(LinearLinePageTest, TheRatingSpinStepsThroughTheOfferedRatings)
{
    NewLine(2);
    // A step of -1 goes to the next higher rating and +1 to the next lower one. The typed value
    // need not be on offer itself: 2300 lies between 2200 and 2500. Past either end there is no
    // value, so the field can stay as it is.
    EXPECT_EQ(header.SpinRating(L"2300", 13, 18, -1), 2500);
    EXPECT_EQ(header.SpinRating(L"2300", 13, 18, 1), 2200);
    EXPECT_EQ(header.SpinRating(L"4500", 13, 18, -1), 5000);
    EXPECT_EQ(header.SpinRating(L"5000", 13, 18, -1), std::nullopt);
    EXPECT_EQ(header.SpinRating(L"40", 13, 18, 1), std::nullopt);
    EXPECT_EQ(header.SpinRating(L"1500", 15, 18, 1), std::nullopt) << "JHF with 3L+N/2+PE starts at 2200";
}

TEST_F(LinearLinePageTest, StoredJtRatingsOfTwelveAndThirtyHundredShowAsTheCurrentOnes)
{
    for (auto [stored, shown] : {std::pair{1200, 1250}, {3000, 3200}}) {
        StoredLine(0, kRangeJTA, 2000);
        // The old rating is written straight into the line, since a line confirmed through the
        // header would get a current one.
        Work().m_nRating = stored;
        const CLinearHeaderView view = header.Fill(0);
        EXPECT_EQ(view.rating, std::to_wstring(shown));
        EXPECT_EQ(view.result, 1);
        EXPECT_EQ(view.ranges.SelectedText(), CLinearLineHeader::RangeItemText(kRangeJTA, shown));
        // Confirming the view unchanged, as a user would by just going on, replaces the stored
        // 1200 with 1250 and keeps the range.
        header.Confirm(view.ranges.SelectedText(), view.ranges.SelectedData(), view.conductors.SelectedData(),
                       view.variants.SelectedData(), false);
        EXPECT_EQ(Work().m_nRating, shown);
        EXPECT_EQ(Work().m_nRange, kRangeJTA);
    }
}

TEST_F(LinearLinePageTest, AStoredChoiceNoLongerOfferedRefusesTheEdit)
{
    StoredLine(2, kRangeJTA, 2500);
    EXPECT_EQ(header.Fill(0).result, 1);
    Work().m_nConductors = 16; // not offered in family 2
    CLinearHeaderView view = header.Fill(0);
    EXPECT_EQ(view.result, 0);
    EXPECT_EQ(view.conductors.SelectedText(), L"???");
    // Read only, the line's own choices are listed.
    view = header.Fill(1);
    EXPECT_EQ(view.conductors.SelectedText(), L"3L+2N+PE");
    EXPECT_EQ(view.ranges.SelectedText(), L"JTA  2500 A");
    EXPECT_EQ(view.result, 0);
    // A range the family no longer offers.
    StoredLine(2, kRangeJTA, 2500);
    // A zero in the family's order table withdraws the range. This has to follow StoredLine, so
    // that the line already holds the range when it disappears.
    model.m_nFamilyOrder[2][kRangeJTA] = 0;
    view = header.Fill(0);
    EXPECT_EQ(view.result, 0);
    EXPECT_EQ(view.ranges.SelectedText(), L"???");
}

TEST_F(LinearLinePageTest, ANewLineSelectsTheFirstItemsAndHasTheNewLineTitle)
{
    NewLine(1);
    const CLinearHeaderView view = header.Fill(0);
    EXPECT_EQ(view.result, 1);
    EXPECT_EQ(view.conductors.selection, 0);
    EXPECT_EQ(view.conductors.items.front(), (CLinearComboItem{L"3L+N+PE", 13}));
    EXPECT_EQ(view.rating, L"");
    EXPECT_TRUE(view.ranges.items.empty());
    EXPECT_EQ(view.lightingSelection, 1);
}

TEST_F(LinearLinePageTest, ChangingTheRangeOutsideItsPairResetsTheSlots)
{
    StoredLine(2, kRangeJTA, 2500);
    Work().m_aSlots[5] = 4000;
    Work().m_aSlots[40] = 3;
    // JTA to JTC shares the option row: the slots stay.
    header.Confirm(L"JTC  2500 A", kRangeJTC, 13, 18, false);
    EXPECT_EQ(Work().Slot(5), 4000);
    EXPECT_EQ(Work().Slot(40), 3);
    EXPECT_EQ(Work().m_nIP, 55);
    // JTC above 4000 A loses the options of the small ratings.
    Work().m_aSlots[0] = 1;
    header.Confirm(L"JTC  5000 A", kRangeJTC, 13, 18, false);
    EXPECT_EQ(Work().Slot(0), -1);
    EXPECT_EQ(Work().m_nRating, 5000);
    // Any other change: slots from the new option row, no tap-off unit.
    header.Confirm(L"JNA  100 A", kRangeJNA, 13, 19, false);
    // The option row holds each default plus 1, so a slot starts at its entry minus 1 and an entry
    // of 0 gives -1, nothing chosen. Slot 24 uses only the low byte of its entry.
    const int* row = model.GetOptionRow(1, 0);
    for (int i : {0, 2, 3, 5, 7, 13})
        EXPECT_EQ(Work().Slot(i), row[i] - 1) << i;
    EXPECT_EQ(Work().Slot(28), 0);
    EXPECT_EQ(Work().Slot(24), (row[24] & 0xFF) - 1);
    EXPECT_EQ(Work().Slot(40), -1);
    EXPECT_EQ(Work().m_nIP, 55);
    EXPECT_EQ(Work().m_nOption, 1);
    // Variant 19 gives IP54 outside the ranges of a fixed degree.
    StoredLine(1, kRangeJVA, 400, 13, 19);
    // The same variant 19 left the JNA line above at 55, because that range has a fixed degree;
    // JVA follows the variant and gets 54.
    EXPECT_EQ(Work().m_nIP, 54);
    header.Confirm(L"JHF  2500 A", kRangeJHF, 13, 18, false);
    EXPECT_EQ(Work().m_nIP, 31);
}

TEST_F(LinearLinePageTest, RangeRemarksAndTheLightingList)
{
    EXPECT_EQ(header.RangeRemark(L"JTA  800 A").message, 31140);
    EXPECT_EQ(header.RangeRemark(L"JBX  25 A").message, 32282);
    EXPECT_EQ(header.RangeRemark(L"JHF  1000 A").message, 0);
    EXPECT_EQ(header.RangeRemark(L"Jsa  100 A").message, 0) << "APOD codes get no remark";
    EXPECT_FALSE(header.RangeRemark(L"JBA  25 A").lighting);
    // One non-zero entry is enough to offer the lighting list. The flag is separate from the
    // remark, whose message stays 0.
    model.m_nJblTapOffs = {0, 1, 0};
    EXPECT_TRUE(header.RangeRemark(L"JBA  25 A").lighting);
    EXPECT_EQ(header.RangeRemark(L"JBA  25 A").message, 0);
}

TEST_F(LinearLinePageTest, TapOffCaptionsByRangeGroupAndKind)
{
    struct Case {
        int range, group, item;
        int result;
        int subList; // item 0 only
    };
    // For item 0 the result packs two text ids, the group's caption in the low 16 bits and the
    // heading above all groups in the high 16 bits. Other items return a single id, and an unknown
    // one falls back to the group's caption, as item 7 does with 32026. JHF has no group 4, so its
    // low half is 0 while the heading remains.
    const std::vector<Case> cases = {
        {kRangeJTA, 1, 0, 32024 | (31008 << 16), 1},
        {kRangeJTA, 3, 0, 32026 | (31008 << 16), 30},
        {kRangeJTA, 3, 2, 31154, -1},
        {kRangeJTA, 3, 7, 32026, -1}, // no such kind: the group's caption
        {kRangeJBA, 1, 0, 32028 | (31131 << 16), 7},
        {12, 1, 0, 32269 | (32268 << 16), 0},
        {12, 2, 2, 32272, -1},
        {kRangeJNA, 1, 1, 31056, -1},
        {kRangeJTA, 5, 1, 32423, -1},
        {kRangeJHF, 4, 0, 0 | (32268 << 16), 0},
    };
    for (const Case& c : cases) {
        // The function takes the item by reference and overwrites a 0 with the number of the
        // sub-list. The copy keeps the table intact, and the checks further down set the item back
        // to 0 for the same reason.
        int item = c.item;
        EXPECT_EQ(GetElementCaptionId(c.range, c.group, item), c.result) << c.range << " " << c.group << " " << c.item;
        if (c.item == 0) {
            EXPECT_EQ(item, c.subList);
        }
    }
    // Under APOD only JSA and JSC take the captions of range kind 10.
    SetLinearApodRanges(true);
    int item = 0;
    EXPECT_EQ(GetElementCaptionId(kRangeJSA, 2, item) & 0xFFFF, 32258);
    item = 0;
    EXPECT_EQ(GetElementCaptionId(kRangeJTA, 2, item) & 0xFFFF, 32025);
    SetLinearApodRanges(false);
    item = 0;
    EXPECT_EQ(GetElementCaptionId(kRangeJSC, 2, item) & 0xFFFF, 32025);
}

std::vector<int> Ids(const std::vector<CLinearPlaceStep>& steps)
{
    std::vector<int> ids;
    for (const auto& s : steps)
        ids.push_back(s.id);
    return ids;
}

TEST_F(LinearLinePageTest, AJtaTransportLineStacksItsSectionsWithDecoratedCaptions)
{
    StoredLine(0, kRangeJTA, 2500);
    const std::vector<CLinearPlaceStep> steps = page.Placement();
    using S = CLinearPlaceStep;
    // Upstream: heading, "Upstream :" with the transformer kind on its row.
    ASSERT_GE(steps.size(), 5U);
    EXPECT_EQ(steps[0], (S{1160, 1, 31019, S::kColon | S::kHeading}));
    // Mode 2 leaves the row open for the next control and mode 1 closes it. Steps 1 to 4 have
    // modes 2, 2, 2, 1 and so share one row, while the heading before them stands alone.
    EXPECT_EQ(steps[1], (S{1168, 2, 31020, S::kDash | S::kColon}));
    EXPECT_EQ(steps[2], (S{1169, 2, 2704, 0}));
    EXPECT_EQ(steps[3], (S{1225, 2, 2, 0}));
    EXPECT_EQ(steps[4], (S{1162, 1, 3, 0}));
    const std::vector<int> ids = Ids(steps);
    auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (int id : {1171, 1228, 1174, 1177, 1163, 1190, 1193, 1195})
        EXPECT_TRUE(has(id)) << id;
    for (int id : {1188, 1189, 1167, 1187, 1198}) // no IP54 length, floors or tap-off groups here
        EXPECT_FALSE(has(id)) << id;
    // Every row ends closed.
    EXPECT_EQ(steps.back().mode, 1);
}

TEST_F(LinearLinePageTest, AJtcLineOfFiveThousandAmperesOffersNoTransformerEnds)
{
    StoredLine(0, kRangeJTC, 4000);
    std::vector<int> ids = Ids(page.Placement());
    for (int id : {1162, 1193, 1209})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // The slots survive this change within the JTA and JTC pair, so the missing controls come from
    // the rating of 5000 A alone.
    header.Confirm(L"JTC  5000 A", kRangeJTC, 13, 18, false);
    ids = Ids(page.Placement());
    for (int id : {1162, 1193, 1209})
        EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(LinearLinePageTest, TapOffGroupsAndTheirCount)
{
    StoredLine(2, kRangeJTA, 2500);
    // Offering only groups 0 and 2 makes the expected controls independent of the loaded
    // configuration.
    for (std::size_t g = 0; g < 5; ++g)
        model.m_nRangeOptions[2][30 + g] = g == 0 || g == 2 ? 1 : 0;
    Work().m_aSlots[30] = 3 | (55 << 10);
    // Bit 29 and the bits from 10 up are not part of the count, so this slot adds 3 like slot 30.
    // Slot 36 at -1 adds nothing, and the total is 6.
    Work().m_aSlots[35] = 3 | (55 << 10) | (1 << 29);
    Work().m_aSlots[36] = -1;
    EXPECT_EQ(page.TapOffCount(), 6) << "units, not slots";
    EXPECT_EQ(page.TapOffHeading(), 31008);
    const std::vector<CLinearPlaceStep> steps = page.Placement();
    const std::vector<int> ids = Ids(steps);
    const auto heading = std::find(ids.begin(), ids.end(), CLinearCharacteristics::IDC_HEADING_TAPOFFS);
    ASSERT_NE(heading, ids.end());
    // Each offered group places two controls. Group 0 brings 1199 and 1200, group 2 brings 1203
    // and 1204, and the pair of group 1 is skipped.
    EXPECT_EQ(std::vector<int>(heading + 1, ids.end()), (std::vector<int>{1199, 1200, 1203, 1204}));
    EXPECT_EQ(steps[static_cast<std::size_t>(heading - ids.begin()) + 1].t, 32024);
    // The lighting variant of a family-3 line counts one unit less.
    StoredLine(3, kRangeJBA, 25);
    // Slots 125 and 31 hold 1 + 4 = 5 units, and the lighting variant takes one off, leaving 4.
    Work().m_aSlots[125] = 1;
    Work().m_aSlots[31] = 4;
    EXPECT_EQ(page.TapOffCount(), 4);
    EXPECT_EQ(page.TapOffHeading(), 32268);
}

TEST_F(LinearLinePageTest, FloorHeightAndIp54LengthChecks)
{
    // A JVA rising main of family 1 offers floors, floor height and, at IP54, the IP54 length.
    StoredLine(1, kRangeJVA, 400, 13, 19);
    const std::array<int, 35> q = page.OptionRow();
    // The checks below mean something only if the range offers length, floors, floor height and
    // IP54 length, so the test stops here if one is missing.
    ASSERT_TRUE(q[5] && q[9] && q[10] && q[14]);
    struct Case {
        float floorHeight;
        float ip54;
        int message;
        std::wstring suffix;
    };
    // A floor height from 2 to 4 m is accepted, limits included. The IP54 length may reach the
    // total length plus floors times floor height: 10 + 4*3 = 22 m passes and 22.1 m is refused.
    // The suffix names the longest length allowed, so 2.75 m floors give 10 + 11 = 21 m.
    const std::vector<Case> cases = {
        {2.0f, 0, 0, L""},
        {4.0f, 0, 0, L""},
        {1.9f, 0, 31089, L""},
        {4.1f, 0, 31089, L""},
        {3.0f, 22.0f, 0, L""},       // 10 m + 4 floors of 3 m: exactly the line
        {3.0f, 22.1f, 31107, L" 22 m"},
        {2.75f, 30.0f, 31107, L" 21 m"}, // 10 m + 4 floors of 2.75 m
    };
    for (const Case& c : cases) {
        CLinearCharacteristicsInput input;
        input.totalLength = 10.0f;
        input.floors = 4;
        input.floorHeight = c.floorHeight;
        input.lengthIP54 = c.ip54;
        const auto refusal = page.Check(input, L',');
        EXPECT_EQ(refusal ? refusal->message : 0, c.message) << c.floorHeight << " " << c.ip54;
        if (refusal) {
            EXPECT_EQ(refusal->suffix, c.suffix);
        }
    }
    // A line length of no whole metres shows its centimetres.
    CLinearCharacteristicsInput input;
    // The total is first rounded to the decimetre, 10.55 to 10.6 m, and the floors add 11 m. The
    // limit is therefore 21.60 m, written with the decimal sign passed to Check.
    input.totalLength = 10.55f;
    input.floors = 4;
    input.floorHeight = 2.75f;
    input.lengthIP54 = 30.0f;
    const auto refusal = page.Check(input, L',');
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->suffix, L" 21,60 m");
}

TEST_F(LinearLinePageTest, LengthsAreKeptInCentimetresWithDecimetrePrecision)
{
    struct Case {
        float metres;
        wchar_t decimal;
        int cm;
        std::wstring text;
    };
    // Rounding goes to the nearest 10 cm: 12.34 m becomes 1230 and 12.35 m becomes 1240. The sign
    // is dropped, and huge input stops at 1000000000 cm, which fits in an int. Whole metres are
    // written without decimals. The rounded value is also written back into the metres argument.
    const std::vector<Case> cases = {
        {12.34f, L',', 1230, L"12,30"}, {12.0f, L',', 1200, L"12"},   {12.35f, L'.', 1240, L"12.40"},
        {-3.5f, L'.', 350, L"3.50"},    {0.04f, L'.', 0, L"0"},        {1000.0f, L'.', 100000, L"1000"},
        {1.0e30f, L'.', 1000000000, L"10000000"},
    };
    for (const Case& c : cases) {
        float metres = c.metres;
        std::wstring text;
        EXPECT_EQ(CLinearCharacteristics::RoundLength(metres, c.decimal, &text), c.cm) << c.metres;
        EXPECT_EQ(text, c.text);
        EXPECT_FLOAT_EQ(metres, static_cast<float>(c.cm) * 0.01f);
    }
    // With true the local decimal sign becomes a point, and with false the point becomes the local
    // sign. When the local sign is already a point the text is left alone, even if it holds a
    // comma.
    EXPECT_EQ(CLinearCharacteristics::SwapDecimal(L"12,5", L',', true), L"12.5");
    EXPECT_EQ(CLinearCharacteristics::SwapDecimal(L"12.5", L',', false), L"12,5");
    EXPECT_EQ(CLinearCharacteristics::SwapDecimal(L"12,5", L'.', true), L"12,5");
}

TEST_F(LinearLinePageTest, StoringTheCharacteristicsWritesTheOfferedSlots)
{
    StoredLine(1, kRangeJVA, 400, 13, 19);
    CLinearCharacteristicsInput input;
    input.totalLength = 12.34f;
    input.floors = 5;
    input.floorHeight = 3.0f;
    input.lengthIP54 = 6.0f;
    input.rigidChanges = 2;
    // Check boxes arrive as pairs of control id and state. Box 1174 ends up in slot 2, which is
    // why the test first makes sure that option 2 is offered.
    input.checks = {{1174, 1}, {1176, 0}};
    page.Store(input);
    const std::array<int, 35> q = page.OptionRow();
    EXPECT_EQ(Work().Slot(5), 1230);
    EXPECT_EQ(Work().Slot(9), 5);
    EXPECT_EQ(Work().Slot(10), 300);
    EXPECT_EQ(Work().Slot(14), 600);
    EXPECT_EQ(Work().Slot(7), 2);
    ASSERT_NE(q[2], 0);
    EXPECT_EQ(Work().Slot(2), 1);
    // Unlike the slots filled from typed values, slot 11 is copied from the option row, without
    // taking 1 off.
    EXPECT_EQ(Work().Slot(11), q[11]);
    // Without the IP54 option its slot is 0.
    StoredLine(0, kRangeJTA, 2500);
    page.Store(input);
    // The input still asks for 6 m of IP54, but a range without that option must not keep it.
    EXPECT_EQ(Work().Slot(14), 0);
    EXPECT_EQ(Work().Slot(5), 1230);
}

TEST_F(LinearLinePageTest, AConnectionClickResetsTheOptionsOfItsGroup)
{
    StoredLine(0, kRangeJTA, 2500);
    const std::array<int, 35> q = page.OptionRow();
    // The value 7 marks the slots beforehand, so a reset slot can be told from one left untouched.
    for (int s : {18, 19, 20, 21, 22, 23})
        Work().m_aSlots[static_cast<std::size_t>(s)] = 7;
    page.ResetConnectionSlots(1162, 0, true);
    EXPECT_EQ(Work().Slot(18), q[18] - 1);
    EXPECT_EQ(Work().Slot(4), 1);
    EXPECT_EQ(Work().Slot(21), 7) << "the downstream options stay";
    page.ResetConnectionSlots(1171, 0, true);
    EXPECT_EQ(Work().Slot(4), -1);
    page.ResetConnectionSlots(1195, 1, true);
    EXPECT_EQ(Work().Slot(22), q[22] - 1);
}

TEST_F(LinearLinePageTest, HeightRemarks)
{
    EXPECT_TRUE(CLinearCharacteristics::HeightRemark(10, kRangeJNA, L'.'));
    EXPECT_FALSE(CLinearCharacteristics::HeightRemark(11, kRangeJNA, L'.'));
    EXPECT_TRUE(CLinearCharacteristics::HeightRemark(11, kRangeJDP, L'.')) << "JDP always has one";
    // The remark takes the place of a closing unit in brackets, and the space before the unit
    // stays, hence the two spaces. A caption without brackets just gets the remark added.
    EXPECT_EQ(CLinearCharacteristics::WithRemark(L"Length (m)", L"height 1 m"), L"Length  (height 1 m)");
    EXPECT_EQ(CLinearCharacteristics::WithRemark(L"Length", L"x"), L"Length (x)");
}

} // namespace

// The line page's computations without a window: the group selections an
// edit starts with, the automatic quantities (straight lengths, fillers,
// fixings, JDP section counters), the spread of tap-off units over the
// slots and the automatic buttons, the header's length filter, and a JNA
// line taken from its header through its quantities to its bill over the
// sample catalogue.
//
// The JNA line worked out by hand: 100 A, arrangement 0, 20 m, 5 outlets,
// fixings every 300 cm, with the sample configuration (every element
// option of JNA offered with a computed quantity).
//   feed units       option 0: 1
//   straight lengths option 3: 20 / 3 = 6 (20 mod 3 is 2: none given up)
//   fillers          option 6: remainder 20 - 18 = 2, not a multiple of 3: 2 / 2 = 1
//   fixings          option 9: 20 x 100 / 300 + 1 = 7
// Its bill (rules "JN" 0 FEED, 3 ELEM, 6 FILL, 9 FIX; first price list):
//   JNA100A1  1 x 310.00 =  310.00   time 0.60
//   JNA100E3  6 x 270.00 = 1620.00   time 6 x 0.25 = 1.50
//   JNA100L1  1 x 210.00 =  210.00   time 0.20
//   JNAX01    7 x  12.50 =   87.50   time 7 x 0.05 = 0.35
//   total                  2227.50        2.65

#include "platform/base/Utf16.h"
#include "pricing/reference/CRefConfigLoader.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"
#include "support/DbfFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

class RefQuantitiesTest : public ::testing::Test {
protected:
    RefQuantitiesTest()
    {
        model.m_text = [](unsigned id) { return std::to_wstring(id); };
        model.m_chDecimal = L'.';
        bool firstLoad = false;
        CPricingConfigFiles files(qlm::FromUtf8(qlm::test::ShareDir() + "/"), L"ref_conf", firstLoad);
        CRefConfigLoader(files, {}, nullptr)
            .Load(model.m_config, model.m_nConnChoice, model.m_bFamilyShown, model.m_bKindShown);
    }
    // A new line of a kind on the scratch line after the saved ones.
    CRefLine& Start(int kind, int rating, int length, int number, int arrangement = 0)
    {
        model.m_nCurLine = model.LineCount();
        CRefLine& line = model.Line(model.m_nCurLine);
        line.Assign(nullptr);
        line.m_nFamily = kind == kRefKindJBA || kind == kRefKindJBB || kind == kRefKindJBX ? 3 : 2;
        line.m_nKind = kind;
        line.m_nRating = rating;
        line.m_nConductors = 1;
        line.m_nArrangement = arrangement;
        line.m_nLength = length;
        line.m_nNumber = number;
        model.DeriveSelections(true);
        model.StartNewLine();
        return line;
    }

    qlm::test::RecordingContext context;
    CRefFormModel model;
};

TEST_F(RefQuantitiesTest, StraightLengthsAndFillersFollowTheLength)
{
    struct Case {
        int kind, length, decimals; // decimals: the JBX length code
        int straight, filler;
    };
    const Case cases[] = {
        {kRefKindJNA, 10, 0, 2, 2}, {kRefKindJNA, 9, 0, 3, 0},    {kRefKindJNA, 11, 0, 3, 1},
        {kRefKindJBX, 10, 0, 3, 0}, {kRefKindJBX, 10, 171, 3, 1},
    };
    // JBX is not offered by the sample: give it its straight lengths and fillers.
    model.m_config.m_nOptions[kRefKindJBX][3] = 1;
    model.m_config.m_nOptions[kRefKindJBX][6] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << c.length << " code " << c.decimals);
        CRefLine& line = Start(c.kind, c.kind == kRefKindJNA ? 100 : 25, c.length, 0);
        line.m_aCounters[36] = c.decimals;
        EXPECT_FALSE(model.CommitHeader(-1));
        EXPECT_EQ(model.GroupCount(1169), c.straight);
        EXPECT_EQ(model.GroupCount(1170), c.filler);
    }
    Start(kRefKindJNA, 100, 10, 0);
    model.CommitHeader(-1);
    EXPECT_EQ(model.GroupCount(1171), 4); // fixings: 10 x 100 / 300 + 1
}

TEST_F(RefQuantitiesTest, TheLengthsWithoutTapOffOfALightingLine)
{
    // JBA 25 A of 40 m: 13 lengths of 3 m, one given up (40 mod 3 is 1),
    // so 12 lengths and 2 fillers for the remaining 4 m, wherever the
    // lengths go. Without luminaires they go without tap-off, unless that
    // group is switched off (counter 8 negative, as a new line starts).
    struct Case {
        int spareSwitch, number;
        int straight, spare, filler;
    };
    const Case cases[] = {
        {-1, 0, 12, 0, 2},
        {0, 0, 0, 12, 2},
        {0, 12, 12, 0, 2}, // t = 12 x 3 / 12 = 3: none without
        {0, 2, 2, 10, 2},  // t = 18: 12 - 11 / 6 - 1 = 10 without
        {-1, 2, 12, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.spareSwitch << " number " << c.number);
        CRefLine& line = Start(kRefKindJBA, 25, 40, c.number);
        line.m_aCounters[8] = c.spareSwitch;
        EXPECT_FALSE(model.CommitHeader(-1));
        EXPECT_EQ(model.GroupCount(1169), c.straight);
        EXPECT_EQ(model.GroupCount(1172), c.spare);
        EXPECT_EQ(model.GroupCount(1170), c.filler);
    }
}

TEST_F(RefQuantitiesTest, AJnaLineFromItsHeaderToItsBill)
{
    CRefLine& line = Start(kRefKindJNA, 100, 20, 5);
    EXPECT_EQ(model.m_nFeedSel, 0);
    EXPECT_EQ(model.m_nStraightSel, 3);
    EXPECT_EQ(model.m_nFillerSel, 6);
    EXPECT_EQ(model.m_nFixingSel, 9);
    EXPECT_EQ(line.m_nSpacing, 300);
    EXPECT_FALSE(model.CommitHeader(-1));
    model.CommitGroupCounts();
    std::array<int, CRefLine::kCounters> expected{};
    expected[0] = 1;
    expected[3] = 6;
    expected[6] = 1;
    expected[9] = 7;
    EXPECT_EQ(line.m_aCounters, expected);

    line.m_strLabel = L"Hall";
    ASSERT_EQ(model.AppendLine(line), 0);
    CRefTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    ASSERT_TRUE(model.ComputeLines(0, 0, tables));
    model.m_nCurLine = 0;
    std::vector<std::pair<std::wstring, int>> items;
    for (const CRefItem& item : model.Line(0).m_items)
        items.emplace_back(item.m_strRef, item.m_nQty);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::pair<std::wstring, int>>{
                         {L"JNA100A1", 1}, {L"JNA100E3", 6}, {L"JNA100L1", 1}, {L"JNAX01", 7}}));
    std::wstring text;
    EXPECT_EQ(model.GetItemText(-1, 5, text, 0), 222750);
    EXPECT_EQ(model.GetItemText(-1, 6, text, 0), 265);
}

TEST_F(RefQuantitiesTest, TapOffsSpreadByArrangement)
{
    struct Case {
        int arrangement, conductors, number;
        std::array<int, 4> slots;
    };
    const Case cases[] = {
        {1, 1, 5, {3, 0, 2, 0}}, {0, 2, 7, {5, 0, 2, 0}}, {0, 1, 7, {7, 0, 0, 0}},
        {2, 1, 8, {3, 3, 2, 0}}, {3, 1, 4, {0, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrangement " << c.arrangement << " number " << c.number);
        CRefLine& line = Start(kRefKindJBA, 25, 10, c.number, c.arrangement);
        line.m_nConductors = c.conductors;
        line.m_aSlots[150] = 9;
        ASSERT_TRUE(model.DistributeTapOffs(5, true, true));
        std::array<int, 4> got{};
        for (std::size_t s = 0; s < 4; ++s)
            got[s] = line.m_aSlots[s] == 0 ? 0 : CRefLine::SlotCount(line.m_aSlots[s]);
        EXPECT_EQ(got, c.slots);
        EXPECT_EQ(CRefLine::SlotIP(line.m_aSlots[0] | line.m_aSlots[3]), 54);
        EXPECT_EQ(line.m_aSlots[150], 0);
    }
}

TEST_F(RefQuantitiesTest, TheAutomaticCategoryAndTheSplitSlot96)
{
    model.TapOffDefaults(kRefKindJBA) = {1, 96 | (54 << 16), 5 | (54 << 16), 0, 0};
    CRefLine& line = Start(kRefKindJBA, 25, 10, 10);
    model.m_bSplitSlot96 = true;
    ASSERT_TRUE(model.DistributeTapOffs(1, true, true));
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[96]), 4);
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[97]), 3);
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[98]), 3);
    EXPECT_EQ(CRefLine::SlotIP(line.m_aSlots[98]), 54);
    EXPECT_EQ(model.SlotTotal(), 10);
    EXPECT_TRUE(model.m_bAutoButton1);
    model.UpdateAutoButtons();
    EXPECT_TRUE(model.m_bAutoButton1);
    line.m_aSlots[97] = 1 | (54 << 16); // changed by hand
    model.UpdateAutoButtons();
    EXPECT_FALSE(model.m_bAutoButton1);
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[97]), 1); // the slots stay as they were
    // Conductor code 3: the split slot refuses and every slot is empty.
    line.m_nConductors = 3;
    EXPECT_FALSE(model.DistributeTapOffs(1, true, true));
    EXPECT_EQ(model.SlotTotal(), 0);
    // Clicking the checked button: every slot cleared, the button off.
    line.m_nConductors = 1;
    model.DistributeTapOffs(1, true, true);
    model.DistributeTapOffs(1, false, true);
    EXPECT_EQ(model.SlotTotal(), 0);
    EXPECT_FALSE(model.m_bAutoButton1);
    // Category 2 goes into its own slot; the header's commit distributes the
    // remembered category.
    model.DistributeTapOffs(2, true, true);
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[5]), 10);
    EXPECT_TRUE(model.m_bAutoButton2);
    EXPECT_EQ(model.TapOffDefaults(kRefKindJBA)[0], 2);
    line.m_aSlots.fill(0);
    model.CommitHeader(25);
    EXPECT_EQ(CRefLine::SlotCount(line.m_aSlots[5]), 10);
}

TEST_F(RefQuantitiesTest, JdpSectionsFillItsCountersAndSlots)
{
    model.m_config.m_nArrangements[kRefKindJDP] = {1, 0, 0, 0, 0, 0, 0, 0, 20};
    auto& options = model.m_config.m_nOptions[kRefKindJDP];
    options[3] = 1;
    options[28] = 2;
    options[48] = 1;
    model.m_config.m_nSectionSlots = {4, 7, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0};
    model.TapOffDefaults(kRefKindJDP) = {-1, 0, 11 | (54 << 16), 0, 0};
    CRefLine& line = Start(kRefKindJDP, 20, 12, 6);
    line.m_nVariant = 10;
    line.m_sections.assign(2, CRefSection{{2, 0, 3, 2, 1, 1, 0, 0, 0, 0}});
    line.m_aCounters[29] = 5;
    model.CommitHeader(-1);
    EXPECT_EQ(line.m_aCounters[28], 6); // (2 - 1) x 3 for each section
    EXPECT_EQ(line.m_aCounters[29], 5); // kept for variant 10
    EXPECT_EQ(line.m_aSlots[7], 6);     // section type 2: entry 1 of the table, 3 per section
    EXPECT_EQ(model.GroupCount(1169), 12); // JDP: one straight length per metre
    line.m_sections[1].m_n[3] = 1;
    line.m_sections[1].m_n[4] = 2; // type 1, sub-type 2: the category-2 slot
    model.FillSectionSlots();
    EXPECT_EQ(line.m_aSlots[7], 3);
    EXPECT_EQ(line.m_aSlots[11], 3);
}

TEST_F(RefQuantitiesTest, TheLengthFilter)
{
    struct Case {
        const wchar_t* typed;
        int caret;
        bool jbx;
        const wchar_t* text;
        int newCaret, length, code, number;
    };
    const Case cases[] = {
        {L"12a3", 3, false, L"123", 2, 123, 0, 0},  {L"1,53", 4, true, L"1,53", 4, 1, 153, 2},
        {L"3.06", 4, true, L"3.06", 4, 3, 106, 4},  {L"1.5", 3, true, L"1.5", 3, 1, 15, 0},
        {L"12.0", 4, true, L"12.0", 4, 12, 0, 14},  {L"123456.5", 8, true, L"123456.5", 8, 9999, 0, 13070},
        {L"1,5", 3, false, L"15", 2, 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qlm::ToUtf8(c.typed));
        const CRefFormModel::LengthInput input = CRefFormModel::FilterLength(c.typed, c.caret, c.jbx);
        EXPECT_EQ(input.text, c.text);
        EXPECT_EQ(input.caret, c.newCaret);
        EXPECT_EQ(input.length, c.length);
        EXPECT_EQ(input.decimalsCode, c.code);
        EXPECT_EQ(input.number, c.number);
    }
}

} // namespace

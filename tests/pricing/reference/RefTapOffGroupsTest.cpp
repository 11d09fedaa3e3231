// The tap-off groups of the reference line page without their window: the
// category captions and sub-lists, the unit rows of a category with their
// quantities and variants read back from the slots, the slot word a row
// writes, and the fixing spacing typed in metres.

#include "pricing/reference/RefTapOffGroups.h"

#include <gtest/gtest.h>

namespace {

CRefTapOffRow Rule(const wchar_t* prod, int fct, const wchar_t* pos, const wchar_t* ip1 = L"IP55",
                   const wchar_t* ip2 = L"IP54", const wchar_t* param = L"R")
{
    CRefTapOffRow rule;
    rule.m_strProd = prod;
    rule.m_strParam = param;
    rule.m_nFct = fct;
    rule.m_strPos = pos;
    rule.m_strCal = L"16";
    rule.m_strPol = L"3LNPE";
    rule.m_strIP1 = ip1;
    rule.m_strIP2 = ip2;
    rule.m_strRef2 = L"REF2";
    rule.m_strTyp2 = L"TYP2";
    return rule;
}

} // namespace

TEST(RefTapOffGroupsTest, CaptionsAndSubListsByKindAndCategory)
{
    struct Case {
        int kind, category, item;
        int result, subList;
    };
    const Case cases[] = {
        {kRefKindJSA, 1, 0, 32024 | (32023 << 16), 1}, {kRefKindJsc, 2, 0, 32258 | (32023 << 16), 7},
        {kRefKindJBA, 3, 0, 32244 | (32028 << 16), 6}, {kRefKindCable, 1, 0, 32269 | (32268 << 16), 9},
        {kRefKindCable, 3, 0, 0, 0},                   {kRefKindJBX, 1, 0, 0, 0},
        {kRefKindJNA, 5, 0, 32422 | (32023 << 16), 10}, {kRefKindJSA, 1, 2, 31057, -1},
        {kRefKindJSA, 4, 3, 32054, -1},                 {kRefKindJNA, 4, 1, 32055, -1},
        {kRefKindJBA, 1, 1, 32236, -1},                 {kRefKindJBA, 4, 1, 32078, -1},
        {kRefKindJBA, 1, 3, 32243, -1},                 {kRefKindJSA, 1, 9, 32024, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " category " << c.category << " item " << c.item);
        int subList = -1;
        EXPECT_EQ(GetRefElementCaptionId(c.kind, c.category, c.item, &subList), c.result);
        EXPECT_EQ(subList, c.subList);
    }
    EXPECT_EQ(GetRefElementCaptionId(kRefKindJBA, 1, 1, nullptr, 2), 32078); // Special mode 2
}

TEST(RefTapOffGroupsTest, UnitRowsTakeTheirQuantitiesAndVariantsFromTheSlots)
{
    const std::vector<CRefTapOffRow> rules = {
        Rule(L"JN ", 1, L"11"),  Rule(L"JN ", 2, L"1?"), Rule(L"JN ", 3, L"21"),
        Rule(L"JN ", 4, L"12", L"IP55", L"IP54", L"L"), Rule(L"JS ", 5, L"11"), Rule(L"JN ", 201, L"11"),
        Rule(L"JBL ", 6, L"11", L"", L""),
    };
    std::array<int, 200> slots{};
    slots[0] = 3 | (54 << 16);
    slots[1] = 0;
    const std::vector<CRefUnitRow> rows = ReadRefUnitRows(rules, kRefKindJNA, 1, 1, slots);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_nSlot, 0);
    EXPECT_EQ(rows[0].m_nQuantity, 3);
    EXPECT_EQ(rows[0].m_nVariant, 1); // code 54 is nearer to IP54
    EXPECT_EQ(rows[1].m_nKind, 63);   // "?": every unit kind
    EXPECT_EQ(rows[1].m_nQuantity, 0);
    EXPECT_EQ(RefUnitSlotWord(rows[0], 1), 3 | (54 << 16));
    EXPECT_EQ(RefUnitSlotWord(rows[1], 1), 0); // no unit: the word 0

    // The cables of a variant-3 line: no IP texts, the variant numbers 1 and 2.
    slots[5] = 4 | (2 << 16);
    const std::vector<CRefUnitRow> cables = ReadRefUnitRows(rules, kRefKindCable, 1, 9, slots);
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(cables[0].m_nVariant, 1);
    EXPECT_EQ(RefUnitSlotWord(cables[0], 9), 4 | (2 << 16));
    CRefUnitRow plain = cables[0];
    EXPECT_EQ(RefUnitSlotWord(plain, 1), 4 | (54 << 16));
    // Sub-lists 5 and 6 show REF2 and keep the first variant.
    const std::vector<CRefUnitRow> five = ReadRefUnitRows(rules, kRefKindJNA, 1, 5, slots);
    EXPECT_EQ(five[0].m_strType2, L"REF2");
    EXPECT_EQ(five[0].m_nVariant, 0);
}

TEST(RefTapOffGroupsTest, TheSpacingInMetres)
{
    const std::tuple<const wchar_t*, double, std::optional<int>> cases[] = {
        {L"2,5", 3.0, 250}, {L"2.5", 3.0, 250}, {L"3", 3.0, 300}, {L"0,5", 3.0, 50}, {L"2,54", 3.0, 250},
        {L"2,56", 3.0, 260}, {L"0,4", 3.0, std::nullopt}, {L"3,5", 3.0, std::nullopt}, {L"4,5", 5.0, 450},
        {L"2,5", 2.0, std::nullopt}, {L"", 3.0, std::nullopt}, {L"x", 3.0, std::nullopt}, {L"2m", 3.0, std::nullopt},
    };
    for (const auto& [text, max, expected] : cases)
        EXPECT_EQ(RefSpacingCentimetres(text, L',', max), expected) << std::wstring(text).size();
}

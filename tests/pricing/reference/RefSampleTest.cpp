// The reference engine over the sample catalogue the build makes: a JNA
// 160 A line worked out by hand from the sample rules and articles, the
// compiled bill of two lines, and the extra material a line page offers.
//
// JNA 160 A, one feed unit (counter 0), six straight lengths (counter 3)
// and seven fixings (counter 9). The rules "JN" 0 FEED, 3 ELEM and 9 FIX
// apply; LIN_REF makes JNA160A1, JNA160E3 and JNAX01 of them:
//   feed unit       JNA160A1  1 x 340.00 =  340.00   time 0.60
//   straight length JNA160E3  6 x 306.00 = 1836.00   time 1.50
//   fixing bracket  JNAX01    7 x  12.50 =   87.50   time 0.35
//   total                                  2263.50        2.45

#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"
#include "platform/base/Utf16.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

CRefLine SampleLine(int family, int kind, int rating)
{
    CRefLine line;
    line.m_nFamily = family;
    line.m_nKind = kind;
    line.m_nRating = rating;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    return line;
}

struct SampleFixture : testing::Test {
    qlm::test::RecordingContext context;
    CRefTables tables{context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/")};
    CRefFormModel model;

    SampleFixture()
    {
        model.m_text = [](unsigned id) { return std::to_wstring(id); };
        model.ApplyDefaultConfig();
        model.m_chDecimal = L'.';
        CRefLine jna = SampleLine(2, kRefKindJNA, 160);
        jna.m_aCounters[0] = 1;
        jna.m_aCounters[3] = 6;
        jna.m_aCounters[9] = 7;
        model.AppendLine(jna);
    }

    std::vector<std::vector<std::wstring>> Rows(int mode)
    {
        std::vector<std::vector<std::wstring>> rows;
        std::wstring text;
        const int count = model.GetItemText(10000, 0, text, mode);
        for (int row = 1; row <= count; ++row) {
            std::vector<std::wstring> cells;
            for (int column : {0, 2, 3, 4, 5, 6}) {
                model.GetItemText(row, column, text, mode);
                cells.push_back(text);
            }
            rows.push_back(cells);
        }
        return rows;
    }
};

TEST_F(SampleFixture, AJnaLinePricesAsWorkedOutByHand)
{
    ASSERT_TRUE(model.ComputeLines(0, 0, tables));
    EXPECT_EQ(model.m_params.m_strPriceListName, L"General price list");
    EXPECT_EQ(model.m_params.m_strPriceListName2, L"EUR") << "the currency beside the prices, in English";
    const std::vector<std::vector<std::wstring>> expected = {
        {L"", L"** 32012 **", L"", L"", L"", L""},
        {L"JNA160A1", L"Feed unit 160 A", L"340.00", L"1", L"340.00", L"0.60"},
        {L"", L"** 32018 **", L"", L"", L"", L""},
        {L"JNA160E3", L"Straight length 3 m 160 A", L"306.00", L"6", L"1 836.00", L"1.50"},
        {L"", L"** 32032 **", L"", L"", L"", L""},
        {L"JNAX01", L"Fixing bracket JNA", L"12.50", L"7", L"87.50", L"0.35"},
    };
    model.m_nCurLine = 0;
    EXPECT_EQ(Rows(0), expected);
    std::wstring text;
    EXPECT_EQ(model.GetItemText(-1, 5, text, 0), 226350);
    EXPECT_EQ(text, L"2 263.50");
    EXPECT_EQ(model.GetItemText(-1, 6, text, 0), 245);
    EXPECT_TRUE(context.Codes().empty());
}

TEST_F(SampleFixture, TheCompiledBillOfTwoLines)
{
    // JSA 250 A, twice: a feed unit, four lengths of 3 m and 23 fixings in packs
    // of ten (two packs, three left over, carried as one bracket), at a
    // coefficient of 0.8.
    CRefLine jsa = SampleLine(2, kRefKindJSA, 250);
    jsa.m_nCount = 2;
    jsa.m_aCounters[0] = 1;
    jsa.m_aCounters[4] = 4;
    jsa.m_aCounters[9] = 23;
    model.AppendLine(jsa);
    model.m_params.m_dKindCoef[kRefKindJSA].fill(0.8);
    model.m_bPackaging = true;
    ASSERT_TRUE(model.ComputeLines(-1, 0, tables));
    model.SetSelectedNode(CRefFormModel::kNodeRoot);
    model.BuildTotalRow(&tables);
    // JSA first (kind 4 before kind 3), items in the rank of the kind they
    // came from; JNAX01 rounded up to its pack of 10.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"JSA250A1", L"Feed unit 250 A", L"416.00", L"2", L"832.00", L"1.80"},
        {L"JNA160A1", L"Feed unit 160 A", L"340.00", L"1", L"340.00", L"0.60"},
        {L"JSA250E3", L"Straight length 3 m 250 A", L"372.00", L"8", L"2976.00", L"3.20"},
        {L"JNA160E3", L"Straight length 3 m 160 A", L"306.00", L"6", L"1836.00", L"1.50"},
        {L"JSAX10", L"Fixing brackets JSA, pack of 10", L"140.00", L"4", L"560.00", L"2.00"},
        {L"JSAX01", L"Fixing bracket JSA", L"15.12", L"2", L"30.24", L"0.12"},
        {L"JNAX01", L"Fixing bracket JNA", L"12.50", L"10", L"125.00", L"0.50"},
    };
    EXPECT_EQ(Rows(2), expected) << "exports group no thousands";
    for (const CRefItem& item : model.SummaryLine().m_items)
        EXPECT_LT(item.m_nKind, 0) << "compiled items carry the complement of their kind";
    // 6661.74 over a base of 5497.80 + 2263.50.
    EXPECT_EQ(model.SummaryLine().m_strRemark, L"0.858");
    std::wstring text;
    EXPECT_EQ(model.GetItemText(-2, 5, text, 2), 669924) << "the compiled sum, after packing";
    EXPECT_EQ(model.Line(0).m_items.back().m_nQty, 7) << "the line itself keeps its quantity";
}

TEST_F(SampleFixture, TheExtraMaterialTheDialogOffersIsPriced)
{
    // Counters of the extra material dialog: JNA elbows 20, tees 21 and
    // crosses 23 (no crosses at 160 A, where the dialog offers none); the
    // hangers 23 of a JBA or JBB line.
    struct Case {
        const char* name;
        int kind;
        int rating;
        int counter;
        const wchar_t* reference; // none: nothing priced
        const wchar_t* price;
    };
    const Case cases[] = {
        {"JNA elbows", kRefKindJNA, 100, 20, L"JNA100C1", L"104.00"},
        {"JNA tees", kRefKindJNA, 63, 21, L"JNA63T1", L"118.30"},
        {"JNA crosses", kRefKindJNA, 40, 23, L"JNA40K1", L"137.60"},
        {"JNA crosses at 160 A", kRefKindJNA, 160, 23, nullptr, nullptr},
        {"JBA hangers", kRefKindJBA, 25, 23, L"JBAX02", L"2.90"},
        {"JBB hangers", kRefKindJBB, 40, 23, L"JBBX02", L"3.20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRefLine line = SampleLine(c.kind == kRefKindJNA ? 2 : 3, c.kind, c.rating);
        line.m_aCounters[static_cast<std::size_t>(c.counter)] = 3;
        model.Line(0).Assign(&line);
        ASSERT_TRUE(model.ComputeLines(0, 0, tables));
        const std::vector<CRefItem>& items = model.Line(0).m_items;
        if (!c.reference) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].m_strRef, c.reference);
        EXPECT_EQ(items[0].m_nQty, 3);
        EXPECT_EQ(items[0].m_nKind, 2) << "under the elbows and accessories heading";
        model.m_nCurLine = 0;
        std::wstring text;
        model.GetItemText(2, 3, text, 0);
        EXPECT_EQ(text, c.price);
    }
    EXPECT_TRUE(context.Codes().empty());
}

TEST_F(SampleFixture, ATableThatCannotBeOpenedLeavesTheBillsAsTheyWere)
{
    ASSERT_TRUE(model.ComputeLines(0, 0, tables));
    const std::size_t items = model.Line(0).m_items.size();
    ASSERT_EQ(items, 3u);
    qlm::test::TempDir empty;
    CRefTables missing(context.Context(), empty.Folder(), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    model.Line(0).m_aCounters[2] = 1;
    EXPECT_FALSE(model.ComputeLines(-1, 0, missing));
    EXPECT_EQ(model.Line(0).m_items.size(), items);
    EXPECT_FALSE(context.Codes().empty()) << "the engine reported the failed open";
}

} // namespace

// The result rows of a linear line and the text of their cells: which rows
// a line has, multiplied values, totals of a line and of a tree node, the
// number formats (grouping, hundredths, lengths) and the captions of the
// tap-off units.

#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearResultCells.h"
#include "pricing/linear/LinearRanges.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Row = CLinearResultRow;

// Two lines that differ only in multiplier and totals, so that expected sums can be worked out by
// hand.
class LinearResultCellsTest : public ::testing::Test {
protected:
    LinearResultCellsTest()
    {
        CLinearLine line;
        line.m_strLabel = L"Feeder";
        line.m_nFamily = 2;
        line.m_nRange = kRangeJTA;
        line.m_nRating = 2500;
        line.m_nIP = 55;
        line.m_aSlots[5] = 10000;  // 100 m
        line.m_aSlots[28] = 0;
        // Kind 2 in the low bits, protection 54 from bit 10 and rating 63 from bit 16: 2 + 55296 +
        // 4128768 = 4184066.
        line.m_aSlots[30] = 2 | (54 << 10) | (63 << 16);
        line.m_aSlots[31] = 1;     // no rating, no IP
        line.m_aSlots[32] = 1 | (55 << 10);
        // The first index is the column less one: column 2 shows m_aValues[1], column 3 shows
        // m_aValues[2]. The totals and surcharges below are instead placed so that index 1 belongs
        // to column 2 and index 2 to column 3.
        line.m_aValues[0][5] = 10000;
        line.m_aValues[1][5] = 1234567;
        line.m_aValues[2][5] = 12345;
        line.m_aValues[3][5] = 1234;
        line.m_aValues[1][30] = 500;
        line.m_aSurcharge[1] = 70;
        line.m_aSurcharge[2] = 80;
        // The price total includes the surcharge: 12345 + 80 = 12425.
        line.m_aTotals = {0, 1234567, 12425, 1234, 50, 0, 0};
        model.AppendLine(line);
        // The model holds its own copy, so reusing the object leaves the first line unchanged.
        // Slot 29 is the multiplier; the first line does not set it and counts once.
        line.m_aSlots[29] = 3;
        line.m_aTotals = {0, 100, 200, 300, 400, 0, 0};
        model.AppendLine(line);
        model.m_nCurLine = 0;
    }
    std::wstring Text(int row, int column, bool raw = false, int node = CLinearFormModel::kNodeRoot)
    {
        std::wstring text;
        // The cells object is built anew for each call, so changes a test makes to the model are
        // seen at the next one.
        CLinearResultCells(model, L',', node).GetResultCell(row, column, text, raw);
        return text;
    }
    long long Value(int row, int column, int node = CLinearFormModel::kNodeRoot)
    {
        std::wstring text;
        return CLinearResultCells(model, L',', node).GetResultCell(row, column, text, false);
    }
    int RowOf(int slot)
    {
        // Row numbers depend on the current line, so set m_nCurLine before asking. They start at
        // 1, because row 0 is the title row; hence the 1 added to the index.
        const auto rows = CLinearResultCells::Rows(model.Line(model.m_nCurLine), model.m_params, false);
        const auto found = std::find_if(rows.begin(), rows.end(), [slot](const Row& r) { return r.slot == slot; });
        return found == rows.end() ? -1 : static_cast<int>(found - rows.begin()) + 1;
    }

    CLinearFormModel model;
};

TEST_F(LinearResultCellsTest, RowsOfALineFollowItsSlots)
{
    const auto rows = CLinearResultCells::Rows(model.Line(0), model.m_params, false);
    // Each pair is a caption number and a slot, or a marker such as kHeading in place of the slot.
    // Slot 28 is 0 and gets no row.
    const std::vector<Row> expected = {
        {31024, Row::kHeading}, {31042, 5}, {31008, Row::kHeading}, {31056, 30},
        {31056, 31},            {31056, 32}, {31073, Row::kHeading}, {31074, Row::kServices},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Value(CLinearResultCells::kRowCount, 0), 8);
    // kNoCell means outside the table: past the eighth row, below row -3 or beyond the last
    // column. kNoValue means the cell exists but has no number.
    EXPECT_EQ(Value(9, 1), CLinearResultCells::kNoCell);
    EXPECT_EQ(Value(-4, 1), CLinearResultCells::kNoCell);
    EXPECT_EQ(Value(1, 8), CLinearResultCells::kNoCell);
    EXPECT_EQ(Value(0, 0), CLinearResultCells::kTitle);
    EXPECT_EQ(Value(1, 0), CLinearResultCells::kTitle) << "a heading's caption";
    EXPECT_EQ(Value(1, 2), CLinearResultCells::kNoValue) << "a heading's cells";
    // Without services, no services rows; an upstream block with nothing chosen has an empty row.
    model.m_params.m_dServices = 0;
    model.Line(0).m_aSlots[2] = 0;
    const auto other = CLinearResultCells::Rows(model.Line(0), model.m_params, false);
    EXPECT_EQ(other.front(), (Row{31066, Row::kHeading}));
    EXPECT_EQ(other[1], (Row{0, Row::kEmpty}));
    EXPECT_EQ(other.back().slot, 32);
    EXPECT_EQ(Text(2, 1), L"0") << "column 1 of an empty row";
}

TEST_F(LinearResultCellsTest, NumberFormats)
{
    const int length = RowOf(5);
    // Lengths are stored in hundredths of a metre. Whole metres drop the decimals, so 10000 gives
    // 100 m, while 1250 gives 12,50 m.
    EXPECT_EQ(Text(length, 1), L"100 m");
    EXPECT_EQ(Text(length, 2), L"1 234 567");
    EXPECT_EQ(Text(length, 2, true), L"1234567");
    EXPECT_EQ(Text(length, 3), L"12 345");
    EXPECT_EQ(Text(length, 4), L"") << "labour only on total rows";
    EXPECT_EQ(Value(length, 4), CLinearResultCells::kNoValue);
    // Row -1 is the total of the current line; its 1234 is printed as hundredths.
    EXPECT_EQ(Text(-1, 4), L"12,34");
    EXPECT_EQ(Text(length, 5), L"0,00");
    model.Line(0).m_aValues[0][5] = 1250;
    EXPECT_EQ(Text(length, 1), L"12,50 m");
    model.Line(0).m_aValues[1][5] = -5;
    EXPECT_EQ(Text(length, 2), L"") << "negative amounts print nothing";
    // Only the text is blank; the returned number is still -5, so code that adds up the values
    // sees it.
    EXPECT_EQ(Value(length, 2), -5);
    EXPECT_EQ(CLinearResultCells::GroupedNumber(999, false), L"999");
    EXPECT_EQ(CLinearResultCells::GroupedNumber(1000, false), L"1 000");
    // With the last argument true, decimals that are zero are dropped: 300 gives 3, but 275 stays
    // 2,75.
    EXPECT_EQ(CLinearResultCells::Hundredths(300, L',', true), L"3");
    EXPECT_EQ(CLinearResultCells::Hundredths(275, L',', true), L"2,75");
}

TEST_F(LinearResultCellsTest, TheServicesRowShowsTheSurchargeInThePriceOnly)
{
    const int services = RowOf(Row::kServices);
    EXPECT_EQ(Text(services, 1), L"");
    EXPECT_EQ(Text(services, 2), L"");
    EXPECT_EQ(Value(services, 2), CLinearResultCells::kNoValue);
    // This is m_aSurcharge[2]. The 70 in m_aSurcharge[1] does not appear in column 2.
    EXPECT_EQ(Text(services, 3), L"80");
}

TEST_F(LinearResultCellsTest, TheMultiplierScalesItemsAndLineTotalsButNotTheNodeSum)
{
    model.m_nCurLine = 1; // slot 29 = 3
    const int length = RowOf(5);
    // The second line was made from the first and has the same item values, so this is 3 * 1234567
    // = 3703701.
    EXPECT_EQ(Value(length, 2), 3 * 1234567LL);
    EXPECT_EQ(Value(-1, 2), 300);
    EXPECT_EQ(Value(-3, 2), 300) << "rows -1 and -3 give the same values";
    // Node total: each line's totals times its own multiplier.
    EXPECT_EQ(Value(-2, 2), 1234567 + 3 * 100);
    // The node picks the lines that are summed: family 2 holds both, 12425 + 600 = 13025, family 1
    // has none and gives 0, and node 1 covers the second line alone.
    EXPECT_EQ(Value(-2, 3, CLinearFormModel::FamilyNode(2)), 12425 + 3 * 200);
    EXPECT_EQ(Value(-2, 3, CLinearFormModel::FamilyNode(1)), 0);
    EXPECT_EQ(Value(-2, 3, 1), 600);
    // Node sums stay exact beyond 32 bits.
    model.Line(0).m_aTotals[1] = 2000000000;
    model.Line(1).m_aTotals[1] = 2000000000;
    EXPECT_EQ(Value(-2, 2), 8000000000LL);
}

TEST_F(LinearResultCellsTest, TapOffCaptionsTakeRatingAndAProtectionBelowTheLines)
{
    const std::wstring full = Text(RowOf(30), 0);
    // Just the ending is compared, since the start of the caption is loaded text. IP54 appears
    // because it is below the line's 55.
    EXPECT_TRUE(full.ends_with(L",63 A,IP54")) << std::string(full.begin(), full.end());
    const std::wstring bare = Text(RowOf(31), 0);
    EXPECT_EQ(bare.find(L" A"), std::wstring::npos);
    EXPECT_EQ(bare.find(L",IP"), std::wstring::npos);
    const std::wstring same = Text(RowOf(32), 0);
    EXPECT_EQ(same.find(L",IP"), std::wstring::npos) << "IP55 is not below the line's IP55";
    EXPECT_EQ(Value(RowOf(30), 2), 500);
}

TEST_F(LinearResultCellsTest, TapOffCaptionsByGroupAndKind)
{
    CLinearLine& line = model.Line(0);
    // Group 5 is stored as group 4 with 2 added to the kind.
    EXPECT_EQ(CLinearResultCells::TapOffCaption(line, 1 | (3 << 29) | (2 << 27), false), 32422);
    EXPECT_EQ(CLinearResultCells::TapOffCaption(line, 1 | (2 << 29) | (1 << 27), false), 31154);
    // Lighting variant: range kind 12.
    line.m_nFamily = 3;
    line.m_nRange = kRangeJBA;
    line.m_aSlots[125] = 1;
    EXPECT_EQ(CLinearResultCells::TapOffCaption(line, 1 | (1 << 29), false), 32271);
    const auto rows = CLinearResultCells::Rows(line, model.m_params, false);
    // Slot 125 selects the variant and is no item of its own: it changes the captions and the
    // heading but must not produce a row.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.slot == 125; }), 0);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r == Row{32268, Row::kHeading}; }),
              1);
}

} // namespace

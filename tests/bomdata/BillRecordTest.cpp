/*
 * Stores a bill together with the look of its view as bytes, reads them into another bill and
 * compares rows, looks and bytes. CBillRecord joins the two sides: storing takes the layout from
 * the look, and loading changes the bill and hands the layout it read to the look. The look is
 * either plain data held by the test or the bill's own sheet. Each test adds the references to the
 * second bill before loading, and the record then sets their order. Storing the result again must
 * give the same bytes.
 */
#include "bomdata/CBillLook.h"
#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CBillRecord.h"
#include "bomdata/CBillSheetLook.h"
#include "bomdata/CGridTextCell.h"
#include "platform/archive/CArchive.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// A look kept as plain data: what a record reads is what it files again.
struct PlainLook : CBillLook {
    // What is stored comes from layout, and what is read goes to applied. Keeping them apart means
    // a load cannot alter what the next store files, unless the test copies it over.
    CBillLayout GetLayout() const override { return layout; }
    void ApplyLayout(const CBillLayout& read) override
    {
        applied = read;
        ++applies;
    }

    CBillLayout layout;
    CBillLayout applied;
    int applies = 0;
};

LOGFONT Face(const wchar_t* name)
{
    LOGFONT font;
    font.lfHeight = -12;
    font.SetFaceName(name);
    return font;
}

// A bill of rows A (1), B (2) and C (3) with a price column; each row's
// look tells it by its height (10 + row) and the colour of its price cell.
struct BillRecordFixture : ::testing::Test {
    // Gives nearly every place its own value, so a look that lands on the wrong row or column
    // shows up as a wrong number.
    BillRecordFixture()
    {
        // The quantity follows from the letter: C - A + 1 = 3.
        for (const wchar_t* reference : {L"A", L"B", L"C"})
            bill.AddReference(reference, static_cast<int>(reference[0] - L'A') + 1);
        // Inserted after column 2, so the price is column 3, the cell coloured below.
        bill.InsertColumn(2, 2, L"Price");
        look.layout.font = Face(L"Tahoma");
        look.layout.textColour = 0x123456;
        for (int c = 0; c < bill.GetColumnCount(); ++c)
            look.layout.widths.emplace_back(50 + c);
        // Five rows: the title, A, B, C and the append row, with heights 10 to 14.
        for (int r = 0; r < bill.RowCount(); ++r) {
            CBillRowLook row;
            row.height = 10 + r;
            row.cells.resize(static_cast<std::size_t>(bill.GetColumnCount()));
            for (CBillCellLook& cell : row.cells)
                cell.kind = CBillCellLook::kindText;
            row.cells[3].colour = 0x100 + static_cast<COLORREF>(r);
            look.layout.rows.push_back(row);
        }
        // Three cells differ from the rest: one with a font of its own, one of another kind and
        // one with no cell. Each must come back at the same place.
        look.layout.rows[2].cells[2].font = Face(L"Arial");
        look.layout.rows[3].cells[1].kind = CBillCellLook::kindOther;
        look.layout.rows[4].cells[0].kind = CBillCellLook::kindNone;
    }

    std::string Stored()
    {
        return StoreBytes([&](CArchive& ar) { CBillRecord(bill, look).Store(ar); });
    }

    CBillOfMaterials bill;
    PlainLook look;
};

TEST_F(BillRecordFixture, ABillReadBackTakesTheFiledOrderAndItsViewTheFiledLook)
{
    const std::string bytes = Stored();

    // The run adds its rows in its own order before the record is read.
    CBillOfMaterials back;
    // Added as C, A, B, but with the quantities the first bill has, so a row that is moved without
    // its quantity is noticed. The price column is left out and has to come from the record.
    for (const wchar_t* reference : {L"C", L"A", L"B"})
        back.AddReference(reference, static_cast<int>(reference[0] - L'A') + 1);
    PlainLook backLook;
    LoadBytes(bytes, [&](CArchive& ar) { CBillRecord(back, backLook).Load(ar, 10000, true); });

    // The look is handed over once, as a whole, and not row by row.
    ASSERT_EQ(backLook.applies, 1);
    ASSERT_EQ(back.RowCount(), 5);
    ASSERT_EQ(back.GetColumnCount(), 4);
    EXPECT_EQ(back.GetColumn(3)->m_strTitle, L"Price");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(back.GetRow(r)->m_strRef, std::wstring(1, static_cast<wchar_t>(L'A' + r - 1)));
        EXPECT_EQ(back.GetRow(r)->m_nQuantity, r);
    }
    const CBillLayout& read = backLook.applied;
    EXPECT_EQ(read.font.FaceName(), L"Tahoma");
    EXPECT_EQ(read.textColour, 0x123456u);
    ASSERT_EQ(read.rows.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(read.rows[static_cast<std::size_t>(r)].height, 10 + r) << r;
        EXPECT_EQ(read.rows[static_cast<std::size_t>(r)].cells[3].colour, 0x100u + static_cast<COLORREF>(r)) << r;
    }
    ASSERT_TRUE(read.rows[2].cells[2].font);
    EXPECT_EQ(read.rows[2].cells[2].font->FaceName(), L"Arial");
    EXPECT_EQ(read.rows[3].cells[1].kind, CBillCellLook::kindOther);
    EXPECT_EQ(read.rows[4].cells[0].kind, CBillCellLook::kindNone);
    EXPECT_EQ(read.widths[3], 53);

    // Filed again with the look it read: the same bytes.
    backLook.layout = read;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { CBillRecord(back, backLook).Store(ar); }), bytes);
}

TEST_F(BillRecordFixture, ARowFiledTwiceAddsBothLooksToOnePlace)
{
    // An unknown reference is filed against the title row; what both give
    // the place stays, the later colour wins.
    bill.GetRow(2)->m_strRef = L"GONE";
    // The reference was changed directly in the row, so the index may still know it as B.
    bill.ForgetIndex();
    look.layout.rows[0].cells[1].kind = CBillCellLook::kindNone;
    look.layout.rows[2].cells[1].kind = CBillCellLook::kindText;
    const std::string bytes = Stored();

    CBillOfMaterials back;
    // Only A and C, so the stored row GONE has no row to go to here.
    for (const wchar_t* reference : {L"A", L"C"})
        back.AddReference(reference, 1);
    PlainLook backLook;
    LoadBytes(bytes, [&](CArchive& ar) { CBillRecord(back, backLook).Load(ar, 10000, true); });
    const CBillRowLook& title = backLook.applied.rows[0];
    // Row 2 was 10 + 2 = 12 high, while the title's own height was 10. In the same way its colour
    // 0x102 replaces 0x100.
    EXPECT_EQ(title.height, 12) << "the later row's height";
    EXPECT_EQ(title.cells[1].kind, CBillCellLook::kindText) << "held by the later row";
    EXPECT_EQ(title.cells[3].colour, 0x102u);
    ASSERT_TRUE(title.cells[2].font);
    EXPECT_EQ(title.cells[2].font->FaceName(), L"Arial");
}

// A bill's sheet as its grid leaves it: one text cell per place of the
// bill's rows and columns.
void ShapeSheet(CBillOfMaterials& bill)
{
    // Rows start 20 high and columns 80 wide, so heights such as 13 and widths such as 53 can only
    // come from an applied layout.
    bill.Sheet() = CGridSheet(bill.RowCount(), bill.GetColumnCount(), 1, 2, CGridSheet::Defaults{20, 80}, Face(L"System"));
    for (int r = 0; r < bill.RowCount(); ++r)
        for (int c = 0; c < bill.GetColumnCount(); ++c)
            bill.Sheet().SetTextCell(r, c, L"", 0);
}

TEST_F(BillRecordFixture, ABillsSheetIsFiledAndTakenBackWithoutAGrid)
{
    ShapeSheet(bill);
    CBillSheetLook sheetLook(bill);
    sheetLook.ApplyLayout(look.layout);
    EXPECT_EQ(bill.Sheet().GetFont().FaceName(), L"Tahoma");
    EXPECT_EQ(bill.Sheet().GetRowHeight(3), 13);
    EXPECT_EQ(bill.Sheet().GetColWidth(3), 53);
    const std::string bytes = StoreBytes([&](CArchive& ar) { CBillRecord(bill, sheetLook).Store(ar); });

    CBillOfMaterials back;
    for (const wchar_t* reference : {L"A", L"B", L"C"})
        back.AddReference(reference, 1);
    back.InsertColumn(2, 2, L"Price");
    // Shaped after the price column is added, so the sheet already has a cell for every place the
    // record will give a look to.
    ShapeSheet(back);
    CBillSheetLook backLook(back);
    LoadBytes(bytes, [&](CArchive& ar) { CBillRecord(back, backLook).Load(ar, 10000, true); });

    const CGridSheet& sheet = back.Sheet();
    EXPECT_EQ(sheet.GetFont().FaceName(), L"Tahoma");
    EXPECT_EQ(sheet.GetTextColor(), 0x123456u);
    for (int r = 0; r < back.RowCount(); ++r) {
        EXPECT_EQ(sheet.GetRowHeight(r), 10 + r) << r;
        // The cast relies on ShapeSheet having put text cells in the price column.
        const auto* price = static_cast<const CGridTextCell*>(sheet.GetCell(r, 3));
        EXPECT_EQ(price->GetTextColor(), 0x100u + static_cast<COLORREF>(r)) << r;
    }
    LOGFONT own;
    // GetLogFont must succeed here because this cell was filed with its own font, Arial, apart
    // from the sheet's Tahoma.
    ASSERT_TRUE(static_cast<const CGridTextCell*>(sheet.GetCell(2, 2))->GetLogFont(&own));
    EXPECT_EQ(own.FaceName(), L"Arial");
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { CBillRecord(back, backLook).Store(ar); }), bytes)
        << "filed again, the same bytes";
}

} // namespace


/*
 * Checks the bytes in which fonts and a grid's bill are filed, and what a grid holds after reading
 * them. Expected records are put together field by field with the byte helpers, while StoreBytes
 * and LoadBytes run an archive over the real code; Serialize takes the grid's bill through
 * CBillRecord. In the fixture, Fill builds a grid and Layout spells out its record, so a change to
 * one needs the matching change in the other. Tests that load item rows add the references first,
 * because the record gives rows their order and format but not their quantities.
 */
#include "bom/CBOMGrid.h"
#include "bomdata/CBillRecord.h"
#include "bomdata/CBillSheetLook.h"
#include "bomdata/FontRecord.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "runs/CRun.h"

#include "support/ArchiveBytes.h"
#include "support/DesignTestApp.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

LOGFONT Font(std::int32_t height, std::int32_t weight, const wchar_t* face)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.SetFaceName(face);
    return font;
}

FontFields Fields(std::int32_t height, std::int32_t weight, const char* face)
{
    FontFields f;
    f.height = height;
    f.weight = weight;
    f.face = face;
    return f;
}

// Every member of the record in its place.
TEST(FontRecord, WideFormIsNinetyTwoBytesInMemberOrder)
{
    // The 92 bytes are five 4-byte numbers (20), eight single bytes (8) and 32 face characters of
    // two bytes each (64).
    LOGFONT font = Font(-13, 700, L"Courier New");
    font.lfWidth = 7;
    font.lfEscapement = 900;
    font.lfOrientation = 450;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 0;
    font.lfCharSet = 238;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 34;
    FontFields f = Fields(-13, 700, "Courier New");
    f.width = 7;
    f.escapement = 900;
    f.orientation = 450;
    // In the order italic, underline, strike-out, character set, output precision, clip precision,
    // quality, pitch and family.
    f.bytes = {1, 1, 0, 238, 3, 2, 5, 34};
    const std::string expected = FontRecord(f);
    ASSERT_EQ(expected.size(), 92u);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteFontRecord(ar, font); }), expected);

    LOGFONT back;
    LoadBytes(expected, [&](CArchive& ar) { back = ReadFontRecord(ar, true); });
    EXPECT_EQ(back, font);
}

// The 8-bit form of older files: 60 bytes, the face in the ANSI code page,
// ended at its first zero or after its 32nd character.
TEST(FontRecord, EightBitFormOfOlderFiles)
{
    // The 32 letters fill the face field and leave no room for a closing zero; the empty face
    // starts with one.
    struct Case {
        std::string face;
        std::wstring expected;
    } cases[] = {{"Arial", L"Arial"},
                 {"Caf\xE9 Sans", L"Caf\u00e9 Sans"},
                 {std::string(32, 'W'), std::wstring(32, L'W')},
                 {"", L""}};
    for (const Case& c : cases) {
        FontFields f = Fields(12, 400, "");
        f.bytes = {0, 1, 0, 0, 0, 0, 0, 0};
        std::string record = FontRecord(f, false);
        ASSERT_EQ(record.size(), 60u);
        // The face field starts at 28, after 20 bytes of numbers and 8 single bytes. The record
        // was made with an empty face, so the bytes behind a shorter one stay zero and end it.
        record.replace(28, c.face.size(), c.face);
        LOGFONT font;
        std::uint32_t after = 0;
        // The marker behind the record comes out whole if the reader took exactly 60 bytes; with
        // one more or one less, `after` would hold something else.
        LoadBytes(record + Le32(0xC0FFEE), [&](CArchive& ar) {
            font = ReadFontRecord(ar, false);
            ar >> after;
        });
        EXPECT_EQ(font.FaceName(), c.expected) << c.face;
        EXPECT_EQ(font.lfHeight, 12);
        EXPECT_EQ(font.lfUnderline, 1);
        EXPECT_EQ(after, 0xC0FFEEu) << "the record is 60 bytes long";
        // Written again, it takes the wide form with the same face.
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteFontRecord(ar, font); }).size(), 92u);
    }
}

// The run's record of the grid's bill, read as a document of that version
// files it.
void Serialize(CBOMGrid& grid, CArchive& ar, std::uint16_t version = CPavinDoc::kCreatedVersion, bool wide = true)
{
    // Both objects work on the grid's own bill, so loading changes the grid passed in. The version
    // and the wide flag matter when loading; storing ignores them here.
    CBillSheetLook look(grid.GetBill());
    CBillRecord record(grid.GetBill(), look);
    if (ar.IsStoring())
        record.Store(ar);
    else
        record.Load(ar, version, wide);
}

struct GridRecordFixture : ::testing::Test {
    // Column titles in the user's language come from this app's strings. As a member it is there
    // before a test makes its grids and outlives them.
    CDesignTestApp app;

    GridRecordFixture()
    {
        app.m_strings[31462] = L"Item";
        app.m_strings[31446] = L"Reference";
        // Fill calls this column Price; the different text here lets a test tell the language
        // title from the filed one.
        app.m_strings[31457] = L"Unit price";
    }

    // A grid of two references, a price column, a picture column and an
    // automatic weight column, with its own font, colours, heights and view
    // state.
    static void Fill(CBOMGrid& grid)
    {
        grid.AddReference(L"A", 1);
        grid.AddReference(L"B", 3);
        // The first argument is the column to insert after: 2, 3 and 4 make the new ones columns
        // 3, 4 and 5. Row 0 holds the titles, 1 is A, 2 is B and 3 is the append row.
        grid.InsertColumn(2, 2, L"Price");
        grid.InsertColumn(3, CBOMGrid::kindPicture, L"Picture");
        grid.InsertColumn(4, CBOMGrid::kindUnitWeight, L"Weight");
        grid.GetColumn(5)->m_nSheet = -1; // added automatically: never filed
        grid.SetColWidth(3, 90);
        grid.GetColumn(3)->m_nAlign = 2;
        grid.SetGridTextColor(0x123456);
        grid.ApplyLogFont(Font(-11, 400, L"Tahoma"), true);
        // Passes the row setting back unchanged and clears the other one; Layout has them as the
        // bytes 1 and 0.
        grid.GetBill().SetAutoSize(grid.GetBill().GetAutoSizeRows(), 0);
        grid.SetRowHeight(1, 30);
        grid.GetRow(1)->m_bAutoSize = 0;
        grid.SetCellTextColor(2, 2, 0x0000FF);
        grid.SetCellLogFont(1, 3, Font(-13, 700, L"Arial"));
        grid.SetCell(2, 3, nullptr, false); // an empty cell, neither text nor picture
        grid.GetBill().Framing().m_rcZoom = CRect(1, 2, 3, 4);
        grid.GetBill().Framing().m_nRotation = {5, 6, 7};
    }

    // The record of that grid, field by field; `wide` picks the font form.
    static std::string Layout(bool wide, bool zoom = true, bool rotation = true, const std::wstring& firstRow = L"A",
                              bool emptyCell = true)
    {
        // Widths and heights that Fill leaves alone come from a fresh grid, so the expected bytes
        // follow its defaults.
        const CBOMGrid probe;
        const auto w = static_cast<std::uint16_t>(probe.GetDefaultColWidth());
        const auto h = static_cast<std::uint16_t>(probe.GetDefaultRowHeight());
        const std::string bold = FontRecord(Fields(-13, 700, "Arial"), wide);
        // Five columns, though Fill makes six: the weight column is not filed. In the 8-bit form
        // each of the two fonts takes 60 bytes instead of 92, so the whole record is 64 bytes
        // shorter.
        std::string out = Le16(5) + Byte(1) + Byte(0) + FontRecord(Fields(-11, 400, "Tahoma"), wide) + Le32(0x123456);
        const GridColumnFields columns[5] = {{L"", 0, 20, 1, 1, 0, 0, 0, w},
                                             {L"Item", 1, 20, 0, 1, 1, 0, 40, w},
                                             {L"Reference", 2, 0, 0, 1, 1, 1, 200, w},
                                             {L"Price", 3, 2, 2, 1, 1, 1, 200, 90},
                                             {L"Picture", 4, 13, 0, 1, 0, 0, 200, w}};
        for (const GridColumnFields& column : columns)
            out += GridColumnRecord(column);
        const GridCellFields text, picture{true, false, std::nullopt, ""};
        // An empty cell is filed with the same fields as a picture cell. With emptyCell false the
        // place holds a plain text cell, as it does after a load.
        GridCellFields colour = text, font = text, empty = emptyCell ? picture : text;
        colour.colour = 0x0000FF;
        font.font = bold;
        out += Le16(4);
        out += GridRowRecord(L"#TitleLine#", h, 1, {text, text, text, text, text});
        // Cells stand in column order: the font belongs to (1, 3), and in the next row the colour
        // to (2, 2) and the empty cell to (2, 3), matching Fill.
        out += GridRowRecord(firstRow, 30, 0, {text, text, text, font, picture});
        out += GridRowRecord(L"B", h, 1, {text, text, colour, empty, picture});
        out += GridRowRecord(L"#EditLine#", h, 1, {text, text, text, text, text});
        // The view state closes the record, 16 bytes of zoom rectangle and then 12 of rotation, so
        // a version without them simply ends sooner.
        if (zoom)
            out += Le32(1) + Le32(2) + Le32(3) + Le32(4);
        if (rotation)
            out += Le32(5) + Le32(6) + Le32(7);
        return out;
    }
};

TEST_F(GridRecordFixture, RecordLeavesOutAutomaticColumnsAndKeepsCellFormats)
{
    CBOMGrid grid;
    Fill(grid);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { Serialize(grid, ar); }), Layout(true));
}

TEST_F(GridRecordFixture, ReadingPutsTheRowsInFiledOrderAndTakesLanguageTitles)
{
    CBOMGrid back;
    // The run's elements add their rows before the grid reads its record,
    // in their own order.
    back.AddReference(L"B", 3);
    // B before A is the reverse of the filed order, so loading has to swap the two rows.
    back.AddReference(L"A", 1);
    LoadBytes(Layout(true), [&](CArchive& ar) { Serialize(back, ar); });

    ASSERT_EQ(back.GetColumnCount(), 5) << "the weight column comes back only with the next weight update";
    ASSERT_EQ(back.GetRowCount(), 4);
    EXPECT_EQ(back.GetRow(1)->m_strRef, L"A");
    EXPECT_EQ(back.GetRow(1)->m_nNumber, 1);
    EXPECT_EQ(back.GetRow(2)->m_strRef, L"B");
    // The record has no quantities: this one comes from AddReference, which shows that the filed
    // row was matched to the run's row by its reference and that the row moved as a whole.
    EXPECT_EQ(back.GetRow(2)->m_nQuantity, 3);
    EXPECT_EQ(back.GetRowHeight(1), 30);
    EXPECT_EQ(back.GetColumn(3)->m_strTitle, L"Unit price") << "a kind with a language title takes it";
    EXPECT_EQ(back.GetColumn(4)->m_strTitle, L"Picture") << "no language title: the filed one stays";
    EXPECT_EQ(back.GetColWidth(3), 90);
    EXPECT_EQ(back.GetCellTextColor(2, 2), 0x0000FFu);
    EXPECT_EQ(back.GetCellTextColor(1, 2), 0x123456u) << "without its own colour a cell has the grid's";
    LOGFONT font;
    back.GetCellLogFont(1, 3, &font);
    EXPECT_EQ(font.FaceName(), L"Arial");
    EXPECT_EQ(back.GetCell(1, 4)->GetKind(), CGridCell::kindBitmap);
    EXPECT_EQ(back.GetGridLogFont().FaceName(), L"Tahoma");
    EXPECT_EQ(back.GetGridTextColor(), 0x123456u);
    EXPECT_EQ(back.GetBill().Framing().m_rcZoom, CRect(1, 2, 3, 4));
    EXPECT_EQ(back.GetBill().Framing().m_nRotation, (std::array<std::int32_t, 3>{5, 6, 7}));

    // Written again: the filed layout, with the language title now in it;
    // the empty place has the text cell its column was made with.
    std::string expected = Layout(true, true, true, L"A", false);
    const std::string price = Text(L"Price"), language = Text(L"Unit price");
    // The two titles differ in length, so what follows moves. If the old title were not found,
    // replace would throw std::out_of_range for the npos position.
    expected.replace(expected.find(price), price.size(), language);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { Serialize(back, ar); }), expected);
}

TEST_F(GridRecordFixture, AFiledReferenceWithoutARowGoesToTheTitleRow)
{
    CBOMGrid back;
    back.AddReference(L"B", 3);
    LoadBytes(Layout(true, true, true, L"GONE"), [&](CArchive& ar) { Serialize(back, ar); });
    // The title row is filed first with its own height and auto-size; GONE comes after it, matches
    // no row and overwrites them with 30 and 0. No row is made for it, so the title row, B and the
    // append row remain.
    EXPECT_EQ(back.GetRowHeight(0), 30);
    EXPECT_EQ(back.GetRow(0)->m_bAutoSize, 0);
    EXPECT_EQ(back.GetRowCount(), 3);
}

// Older and foreign files list only the title and append rows while the
// run's elements add rows: those rows keep their references and places, and
// from the first save on a load and save gives the same bytes.
TEST_F(GridRecordFixture, AFileWithoutItemRowsKeepsTheRowsTheRunAdds)
{
    const GridCellFields text;
    std::string record = Le16(2) + Byte(1) + Byte(1) + FontRecord(Fields(-11, 400, "Tahoma"), true) + Le32(0);
    record += GridColumnRecord({L"", 0, 20, 1, 1, 0, 0, 0, 64});
    record += GridColumnRecord({L"Item", 1, 20, 0, 1, 1, 0, 40, 64});
    record += Le16(2);
    record += GridRowRecord(L"#TitleLine#", 20, 1, {text, text});
    // Second in the file, yet it belongs to row 3, behind A and B; a match by position would give
    // its height to A.
    record += GridRowRecord(L"#EditLine#", 25, 0, {text, text});
    record += Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0);

    // Both loads start from a new grid that already has the run's rows, so the second differs from
    // the first in nothing but the bytes.
    auto load = [](const std::string& bytes) {
        auto grid = std::make_unique<CBOMGrid>();
        grid->AddReference(L"A", 1);
        grid->AddReference(L"B", 2);
        LoadBytes(bytes, [&](CArchive& ar) { Serialize(*grid, ar); });
        return grid;
    };
    std::unique_ptr<CBOMGrid> first = load(record);
    ASSERT_EQ(first->GetRowCount(), 4);
    EXPECT_EQ(first->GetRow(1)->m_strRef, L"A");
    EXPECT_EQ(first->GetRow(2)->m_strRef, L"B");
    EXPECT_EQ(first->GetRowHeight(3), 25) << "the append row keeps its place and takes its height";
    EXPECT_EQ(first->GetRowHeight(0), 20);
    // This save adds rows A and B, so it differs from the record read above; the comparison at the
    // end is between this save and the next.
    const std::string saved = StoreBytes([&](CArchive& ar) { Serialize(*first, ar); });
    EXPECT_NE(saved.find(Text(L"A")), std::string::npos);
    EXPECT_NE(saved.find(Text(L"B")), std::string::npos);
    std::unique_ptr<CBOMGrid> second = load(saved);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { Serialize(*second, ar); }), saved);
}

// Older documents: 8-bit fonts without the wide-records flag, no zoom
// rectangle before version 490, no rotation before 512.
TEST_F(GridRecordFixture, OlderDocumentsHaveLessInTheRecord)
{
    // 511 and 512 lie on either side of the limit for the rotation, 489 and 500 of the one for the
    // zoom rectangle. The wide flag is given apart from the version.
    struct Case {
        int version;
        bool wide, zoom, rotation;
    } cases[] = {{489, false, false, false}, {500, false, true, false}, {511, true, true, false},
                 {512, true, true, true}, {623, true, true, true}};
    for (const Case& c : cases) {
        CPavinDoc doc;
        doc.SetDocVersion(static_cast<std::uint16_t>(c.version));
        doc.SetWideRecords(c.wide);
        CRun run(&doc);
        CBOMGrid grid(run.GetBill());
        grid.AddReference(L"A", 1);
        grid.AddReference(L"B", 3);
        std::uint32_t after = 0;
        LoadBytes(Layout(c.wide, c.zoom, c.rotation) + Le32(0xC0FFEE), [&](CArchive& ar) {
            Serialize(grid, ar, static_cast<std::uint16_t>(c.version), c.wide);
            ar >> after;
        });
        EXPECT_EQ(after, 0xC0FFEEu) << c.version;
        EXPECT_EQ(grid.GetBill().Framing().m_rcZoom, c.zoom ? CRect(1, 2, 3, 4) : CRect()) << c.version;
        // A record without a rotation leaves the bill at -30, -45, 0, the values it had before
        // loading.
        const std::array<std::int32_t, 3> rotation =
            c.rotation ? std::array<std::int32_t, 3>{5, 6, 7} : std::array<std::int32_t, 3>{-30, -45, 0};
        EXPECT_EQ(grid.GetBill().Framing().m_nRotation, rotation) << c.version;
        LOGFONT font;
        grid.GetCellLogFont(1, 3, &font);
        EXPECT_EQ(font.FaceName(), L"Arial") << c.version;
        EXPECT_EQ(grid.GetGridLogFont().FaceName(), L"Tahoma") << c.version;
    }
}

// What the reader accepts the grid works with: columns of width 0, cells
// filed as absent, a kind beyond the table.
TEST_F(GridRecordFixture, AnOddButReadableRecordLeavesAWorkingGrid)
{
    const GridCellFields absent{false, true, std::nullopt, ""};
    std::string record = Le16(3) + Byte(1) + Byte(1) + FontRecord(Fields(-11, 400, "Tahoma"), true) + Le32(0);
    record += GridColumnRecord({L"", 0, 20, 1, 1, 0, 0, 0, 0});
    record += GridColumnRecord({L"Item", 1, 20, 0, 1, 1, 0, 40, 0});
    record += GridColumnRecord({L"Odd", 2, 77, 0, 1, 1, 1, 200, 0});
    record += Le16(3);
    record += GridRowRecord(L"#TitleLine#", 0, 1, {absent, absent, absent});
    record += GridRowRecord(L"A", 0, 1, {absent, absent, absent});
    record += GridRowRecord(L"#EditLine#", 0, 1, {absent, absent, absent});
    record += Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0);

    CBOMGrid grid;
    grid.AddReference(L"A", 1);
    LoadBytes(record, [&](CArchive& ar) { Serialize(grid, ar); });
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColWidth(2), 0);
    EXPECT_EQ(grid.GetCellString(0, 2), L"Odd");
    EXPECT_EQ(grid.AddReference(L"B", 2), 1);
    EXPECT_EQ(grid.GetItemCount(), 3);
    EXPECT_EQ(grid.RemoveReference(L"A", 1), 1);
    // A had a quantity of one, so removing one takes its row away and B moves from row 2 to row 1.
    EXPECT_EQ(grid.FindRow(L"B"), 1);
    EXPECT_EQ(grid.InsertColumn(2, 2, L"Price"), 1);
    // Price went in after column 2, so this deletes Odd, the column with the kind beyond the
    // table.
    EXPECT_EQ(grid.DeleteColumn(2), 1);
}

// A record of fewer than two columns: the columns it lacks keep what the
// grid made them with, each row still files a cell for both, and what
// follows the record is read where it lies.
TEST_F(GridRecordFixture, ARecordOfFewerThanTwoColumnsKeepsColumnsZeroAndOne)
{
    for (int count : {0, 1}) {
        // The coloured cell stands in column 1, which neither record describes. Its colour arrives
        // if two cells are read for each row whatever the column count; reading one or none would
        // take the second cell for the start of the next row.
        const GridCellFields text, coloured{true, true, 0x00FF00u, ""};
        std::string record =
            Le16(static_cast<std::uint16_t>(count)) + Byte(1) + Byte(1) + FontRecord(Fields(-11, 400, "Tahoma"), true) + Le32(0);
        if (count == 1)
            record += GridColumnRecord({L"Row", 0, 20, 1, 1, 0, 0, 0, 33});
        record += Le16(3);
        record += GridRowRecord(L"#TitleLine#", 20, 1, {text, text});
        record += GridRowRecord(L"A", 21, 0, {text, coloured});
        record += GridRowRecord(L"#EditLine#", 22, 1, {text, text});
        record += Le32(1) + Le32(2) + Le32(3) + Le32(4) + Le32(5) + Le32(6) + Le32(7);

        CBOMGrid grid;
        grid.AddReference(L"A", 1);
        std::uint32_t after = 0;
        LoadBytes(record + Le32(0xC0FFEE), [&](CArchive& ar) {
            Serialize(grid, ar);
            ar >> after;
        });
        EXPECT_EQ(after, 0xC0FFEEu) << count;
        ASSERT_EQ(grid.GetColumnCount(), 2) << count;
        EXPECT_EQ(grid.GetColumn(0)->m_strTitle, count == 1 ? L"Row" : L"") << count;
        EXPECT_EQ(grid.GetColWidth(0), count == 1 ? 33 : grid.GetDefaultColWidth()) << count;
        EXPECT_EQ(grid.GetColumn(1)->m_strTitle, L"Item") << count;
        EXPECT_EQ(grid.GetRowHeight(1), 21) << count;
        EXPECT_EQ(grid.GetCellTextColor(1, 1), 0x00FF00u) << count;
        EXPECT_EQ(grid.GetBill().Framing().m_nRotation, (std::array<std::int32_t, 3>{5, 6, 7})) << count;
        EXPECT_EQ(grid.AddReference(L"B", 2), 1) << count;
    }
}

TEST_F(GridRecordFixture, DamagedRecordsFailAsArchiveErrors)
{
    const std::string whole = Layout(true);
    // The first case puts 65535 in place of the two-byte column count, far more columns than the
    // bytes behind it can fill. The second loses the last rotation value and one byte of the value
    // before it, so the error comes when almost everything has been read.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"more columns than bytes", Le16(0xFFFF) + whole.substr(2)},
        {"cut short", whole.substr(0, whole.size() - 5)},
    };
    for (const Case& c : cases) {
        CBOMGrid grid;
        EXPECT_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { Serialize(grid, ar); }), CArchiveException) << c.what;
    }
}

} // namespace

// The grid's cells and cell table: text drawing by lines and at a point,
// own fonts against IgnoreCellFonts, measuring lines, copies by kind,
// pictures checked against their bits, and a table that deletes what it
// drops. Drawing is recorded (headless metrics: a character is half the
// font's em wide).
#include "bom/CGridCellPainter.h"
#include "bomdata/CGridBitmapCell.h"
#include "bomdata/CGridCellTable.h"
#include "bomdata/CGridTextCell.h"

#include "platform/framework/CFont.h"
#include "platform/core/CPixelImage.h"
#include "platform/framework/SystemSettings.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingDC.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws and measures grid cells on a recording device context, then reads back the recorded
// primitives, so positions, fonts and colours are checked as numbers without a screen. Text tests
// work from fixed character metrics, picture tests build cells from raw bits, and the table tests
// count destructor calls to follow who owns a cell. Recordings pile up on one context until
// ClearRecording is called, so a test that draws more than once either clears between draws or
// looks only at the last primitive.
std::vector<std::wstring> Texts(const CRecordingDC& dc)
{
    std::vector<std::wstring> texts;
    for (const CRecordedPrimitive& p : dc.Primitives())
        if (p.kind == CRecordedPrimitive::Kind::Text)
            texts.push_back(p.text);
    return texts;
}

LOGFONT Font(int height, const wchar_t* face)
{
    LOGFONT font;
    // A negative height asks for the character height itself, a positive one for the height of the
    // whole line cell.
    font.lfHeight = height;
    font.SetFaceName(face);
    return font;
}

// Turns IgnoreCellFonts on for a scope.
struct CIgnoreCellFonts {
    // The switch is static and so shared by all tests. Clearing it in the destructor keeps it from
    // leaking into later tests, even when an ASSERT leaves the scope early. It goes back to false
    // and not to its former value, so these scopes must not be nested.
    CIgnoreCellFonts() { CGridCellPainter::SetIgnoreCellFonts(true); }
    ~CIgnoreCellFonts() { CGridCellPainter::SetIgnoreCellFonts(false); }
};

TEST(GridCellTest, DrawInRectLaysOutLinesAndDrawWritesOneOutput)
{
    CRecordingDC dc;
    CGridTextCell cell(L"a\nb");
    // DrawInRect cuts the text at the line break and gives one output per line, while Draw hands
    // the whole string over, break included.
    CGridCellPainter::DrawInRect(cell, &dc, 10, 20, 100, 40);
    EXPECT_EQ(Texts(dc), (std::vector<std::wstring>{L"a", L"b"}));
    dc.ClearRecording();
    CGridCellPainter::Draw(cell, &dc, 10, 20);
    EXPECT_EQ(Texts(dc), std::vector<std::wstring>{L"a\nb"});
}

TEST(GridCellTest, AlignmentPlacesTheTextAndAnUnknownOneDrawsNothing)
{
    struct Case {
        int alignment;
        int x; // of "ab", 14 pixels wide in the default font, in a 100-pixel cell from 10
        // Centred text starts at 10 + (100 - 14) / 2 = 53, and right-aligned text at 10 + 100 - 14
        // = 96. Values outside 0 to 2 draw nothing instead of falling back to the left.
        bool drawn;
    } const cases[] = {{0, 10, true}, {1, 53, true}, {2, 96, true}, {3, 0, false}, {-1, 0, false}};
    CRecordingDC dc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        dc.ClearRecording();
        CGridTextCell cell(L"ab");
        cell.SetAlignment(c.alignment);
        CGridCellPainter::DrawInRect(cell, &dc, 10, 20, 100, 40);
        // ASSERT is needed because back() on an empty recording would be undefined.
        ASSERT_EQ(Texts(dc).size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(dc.Primitives().back().points[0].x, c.x);
        }
    }
}

TEST(GridCellTest, IgnoreCellFontsDrawsInTheGridFontButMeasuresInTheOwnFont)
{
    CRecordingDC dc;
    CFont grid;
    const LOGFONT gridFont = Font(16, L"System");
    grid.CreateFontIndirect(&gridFont);
    // The font selected here stands for the grid's font, which the painter must use while the
    // cell's own font is ignored.
    dc.SelectObject(&grid);
    CGridTextCell cell(L"abcd");
    cell.SetFont(Font(-20, L"Arial"));
    {
        CIgnoreCellFonts ignore;
        CGridCellPainter::DrawInRect(cell, &dc, 0, 0, 100, 40);
        EXPECT_EQ(dc.Primitives().back().state.font.FaceName(), L"System");
        // Half of the 20-pixel em is 10 per character, so four characters are 40 wide. In the
        // 16-high grid font the result would differ, which shows that the switch affects drawing
        // but not measuring.
        EXPECT_EQ(CGridCellPainter::Measure(cell, &dc), CSize(4 * 10, 23)) << "measured in Arial -20";
    }
    // The same cell is drawn again once the scope has ended; its own font was only passed over,
    // not removed.
    CGridCellPainter::DrawInRect(cell, &dc, 0, 0, 100, 40);
    EXPECT_EQ(dc.Primitives().back().state.font.FaceName(), L"Arial");
    EXPECT_EQ(dc.GetCurrentLogFont().FaceName(), L"System") << "the grid font is put back";
}

TEST(GridCellTest, AnOwnColourGivesWayToTheSelectedTextColour)
{
    CRecordingDC dc;
    CGridTextCell cell(L"x");
    cell.SetTextColor(RGB(200, 0, 0));
    // An ordinary colour on the context loses to the cell's own one and must be back in place
    // after the draw.
    dc.SetTextColor(RGB(1, 2, 3));
    CGridCellPainter::Draw(cell, &dc, 0, 0);
    EXPECT_EQ(dc.Primitives().back().state.textColour, RGB(200, 0, 0));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    // The painter takes the highlight text colour on the context as the sign of a selected cell.
    // The cell's own red then gives way, since it could be unreadable on the highlight.
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    CGridCellPainter::Draw(cell, &dc, 0, 0);
    EXPECT_EQ(dc.Primitives().back().state.textColour, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

TEST(GridCellTest, MeasureTextLinesSumsTheLines)
{
    // The default font: 16 high, 7 wide.
    struct Case {
        const wchar_t* text;
        // Width is that of the widest line and height is 16 per line. A break at the end opens a
        // further line, so "ab\n" is 32 high and "\n\n" is 48, but an empty text measures nothing
        // at all. A CR LF pair counts as one break and adds no width.
        CSize size;
    } const cases[] = {
        {L"", CSize(0, 0)},          {L"abc", CSize(21, 16)},     {L"a\nbcd", CSize(21, 32)},
        {L"ab\n", CSize(14, 32)},    {L"a\r\nbc", CSize(14, 32)}, {L"\n\n", CSize(0, 48)},
        {L"\u0416\u4e2d\u00e9", CSize(21, 16)},
    };
    CRecordingDC dc;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(MeasureTextLines(&dc, c.text), c.size);
    }
}

TEST(GridCellTest, CopiesByKindAreIndependent)
{
    CGridTextCell text(L"line 1\r\nline 2");
    text.SetAlignment(2);
    text.SetTextColor(RGB(0, 128, 0));
    text.SetFont(Font(-13, L"Courier New"));
    std::unique_ptr<CGridCell> copy = CGridCell::CopyOf(text);
    // CopyOf returns the base type, so the kind is asserted before the static_cast below, which
    // checks nothing itself.
    ASSERT_EQ(copy->GetKind(), CGridCell::kindText);
    auto& textCopy = static_cast<CGridTextCell&>(*copy);
    EXPECT_EQ(textCopy.GetText(), L"line 1\r\nline 2");
    EXPECT_EQ(textCopy.GetAlignment(), 2);
    EXPECT_TRUE(textCopy.HasTextColor());
    EXPECT_EQ(textCopy.GetTextColor(), RGB(0, 128, 0));
    LOGFONT font;
    ASSERT_TRUE(textCopy.GetLogFont(&font));
    EXPECT_EQ(font.FaceName(), L"Courier New");
    // Changing the source after the copy shows whether the two share a font: the copy must still
    // report -13, not -30.
    text.SetFont(Font(-30, L"Arial"));
    textCopy.GetLogFont(&font);
    EXPECT_EQ(font.lfHeight, -13) << "the copy has its own font";

    // A cell without content also keeps its alignment when copied.
    CGridCell empty;
    empty.SetAlignment(1);
    std::unique_ptr<CGridCell> emptyCopy = CGridCell::CopyOf(empty);
    EXPECT_EQ(emptyCopy->GetKind(), CGridCell::kindEmpty);
    EXPECT_EQ(emptyCopy->GetAlignment(), 1);
}

// --- Pictures ---

CGridBitmapDesc Desc(int width, int height, int widthBytes, int bits, std::span<const std::uint8_t> data)
{
    CGridBitmapDesc desc;
    desc.info.bmWidth = width;
    desc.info.bmHeight = height;
    desc.info.bmWidthBytes = widthBytes;
    desc.info.bmPlanes = 1;
    desc.info.bmBitsPixel = bits;
    // The description only refers to the bits and does not own them, so the caller's vector must
    // live as long as the description is used.
    desc.bits = data;
    return desc;
}

TEST(GridBitmapCellTest, ACopiedPictureOutlivesItsSource)
{
    CHeadlessHost host;
    // 3 x 2, 24 bits, rows of 12 bytes (padded to 32 bits as a DIB would).
    std::vector<std::uint8_t> bits(24, 0);
    bits[0] = 255;             // blue at (0, 0)
    // Row 1 starts at byte 12, its second pixel 3 bytes on, and red is the last of the blue,
    // green, red bytes: 12 + 3 + 2 = 17.
    bits[12 + 3 + 2] = 255;    // red at (1, 1)
    auto source = std::make_unique<CGridBitmapCell>(Desc(3, 2, 12, 24, bits));
    ASSERT_FALSE(source->GetImage().IsEmpty());
    const CPixelImage pixels = source->GetImage();
    EXPECT_EQ(pixels.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixels.GetPixel(1, 1), RGB(255, 0, 0));
    std::unique_ptr<CGridCell> copy = CGridCell::CopyOf(*source);
    // The source is destroyed before the copy is read, so a copy that merely pointed into it would
    // fail here.
    source.reset();
    auto& picture = static_cast<CGridBitmapCell&>(*copy);
    EXPECT_EQ(picture.GetImage(), pixels);
    CRecordingDC dc;
    EXPECT_EQ(CGridCellPainter::Measure(picture, &dc), CSize(3, 2));
    CGridCellPainter::DrawInRect(picture, &dc, 5, 6, 100, 1);
    ASSERT_FALSE(dc.Primitives().empty());
    // The picture keeps its width of 3 in the 100-wide cell, so the right edge is 5 + 3 = 8. Only
    // one of its two rows fits the height of 1, which puts the bottom at 7.
    EXPECT_EQ(dc.Primitives().back().rect, CRect(5, 6, 8, 7)) << "cut, not stretched";
}

TEST(GridBitmapCellTest, ADescriptionItsBitsDoNotHoldGivesAnEmptyPicture)
{
    CHeadlessHost host;
    // Two rows of 12 bytes need 24, so 23 is one short. With 8-byte rows the total of 16 would
    // fit, and that case must fail because three 24-bit pixels need 9 bytes a row.
    const std::vector<std::uint8_t> bits(23, 0);
    struct Case {
        const char* name;
        CGridBitmapDesc desc;
    } const cases[] = {
        {"one byte short", Desc(3, 2, 12, 24, bits)},
        {"scan line shorter than the pixels", Desc(3, 2, 8, 24, bits)},
        {"negative width", Desc(-3, 2, 12, 24, bits)},
        {"no height", Desc(3, 0, 12, 24, bits)},
        {"unknown depth", Desc(3, 2, 12, 7, bits)},
        {"no bits", Desc(3, 2, 12, 24, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridBitmapCell cell(c.desc);
        EXPECT_TRUE(cell.GetImage().IsEmpty());
        CRecordingDC dc;
        EXPECT_EQ(CGridCellPainter::Measure(cell, &dc), CSize(0, 0));
        // An empty picture must be harmless to draw: it measures zero and leaves no primitive
        // behind.
        CGridCellPainter::Draw(cell, &dc, 0, 0);
        EXPECT_TRUE(dc.Primitives().empty());
    }
    // Exactly 24 bytes is the smallest buffer that must be accepted.
    const std::vector<std::uint8_t> enough(24, 0);
    CGridBitmapCell exact(Desc(3, 2, 12, 24, enough));
    EXPECT_FALSE(exact.GetImage().IsEmpty());
}

// --- The cell table ---

class CCountedCell : public CGridCell {
public:
    // The counter is held by reference and so must outlive every cell.
    explicit CCountedCell(int& deleted) : m_deleted(deleted) {}
    ~CCountedCell() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST(GridCellTableTest, DroppedRowsAndColumnsDeleteTheirCells)
{
    // Declared before the table, the counter is still alive when the table's destructor deletes
    // the cells left over.
    int deleted = 0;
    CGridCellTable table(4, 3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table.SetCell(r, c, std::make_unique<CCountedCell>(deleted));
    EXPECT_EQ(table.GetCell(2, 1)->GetKind(), CGridCell::kindEmpty);
    // Dropping two rows of three cells deletes 6. Removing a column from the remaining two rows
    // makes 8, and replacing one cell by null makes 9.
    table.SetRowCount(2);
    EXPECT_EQ(deleted, 6);
    table.RemoveCol(0);
    EXPECT_EQ(deleted, 8);
    table.SetCell(1, 1, nullptr);
    EXPECT_EQ(deleted, 9);
    // The table grows again from 2 by 2, and places dropped earlier come back as null instead of
    // with their old cells.
    table.SetRowCount(3);
    table.SetColCount(3);
    EXPECT_EQ(table.GetCell(2, 2), nullptr) << "new places are empty";
    EXPECT_NE(table.GetCell(0, 0), nullptr);
    // Row 0 still holds two counted cells and one null place, so the count rises by 2 to 11, with
    // one cell left in the table.
    table.RemoveRow(0);
    EXPECT_EQ(deleted, 11);
}

} // namespace

/*
 * Checks the binary layouts of dialog, menu, string, accelerator and toolbar templates in both
 * directions. Build is compared with images written out word by word, and Parse has to give back
 * an equal template from what Build made. Several tests add zeros behind the image, which Parse
 * must ignore, or cut it short, which it must refuse by returning no value. SmallDialog and
 * SmallMenu supply the richer samples that the round-trip and damage tests share.
 */
#include "platform/resources/CAcceleratorTable.h"
#include "platform/resources/CDialogTemplate.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CStringTableBlock.h"
#include "platform/resources/CToolBarTemplate.h"
#include "platform/resources/TemplateStyles.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Little-endian image from 16-bit words.
std::vector<std::uint8_t> Words(std::initializer_list<unsigned> words)
{
    std::vector<std::uint8_t> image;
    for (unsigned w : words) {
        // The low byte goes first: 57600 is 0xE100 and becomes 0x00, 0xE1.
        image.push_back(static_cast<std::uint8_t>(w & 0xFF));
        image.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    }
    return image;
}

// The three items differ in what they store: a class number with text, a class number with a
// numbered text and creation data, and a class given by name. The negative x and the id 0xFFFF
// cover the edges of the 16-bit fields.
CDialogTemplate SmallDialog()
{
    CDialogTemplate d;
    d.style = WS_POPUP | DS_SETFONT;
    d.x = 1;
    d.y = 2;
    d.cx = 30;
    d.cy = 40;
    d.caption = L"A";
    d.pointSize = 8;
    d.faceName = L"B";
    CDialogItemTemplate ok;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ok.x = 3;
    ok.y = 4;
    ok.cx = 50;
    ok.cy = 14;
    ok.id = 1;
    ok.windowClass = CLASS_BUTTON;
    ok.text = L"O";
    d.items.push_back(ok);
    CDialogItemTemplate icon;
    icon.style = WS_CHILD | SS_ICON;
    icon.id = 1459;
    icon.x = -5;
    icon.windowClass = CLASS_STATIC;
    icon.text = std::uint16_t{128};
    icon.creationData = {7, 8, 9};
    d.items.push_back(icon);
    CDialogItemTemplate custom;
    custom.id = 0xFFFF;
    custom.windowClass = L"msctls_trackbar32";
    d.items.push_back(custom);
    return d;
}

TEST(DialogTemplate, BuildsTheStandardLayout)
{
    CDialogTemplate d = SmallDialog();
    // Leaves out the item with the named class. With its old text "O" the first item would end at
    // offset 60, already a multiple of four, and no padding would be needed; "OK" moves the end to
    // 62.
    d.items.resize(2);
    d.items[0].text = L"OK"; // the second item then starts at offset 64 after one padding word
    // clang-format off
    auto expected = Words({
        0x0040, 0x8000, 0, 0, 2, 1, 2, 30, 40, // style, exstyle, count, x, y, cx, cy
        0, 0,                                  // no menu, no class
        'A', 0, 8, 'B', 0,                     // caption, point size, face
        0x0000, 0x5001, 0, 0, 3, 4, 50, 14, 1, // item 1 at offset 32
        0xFFFF, 0x0080, 'O', 'K', 0, 0,        // button, text, no creation data
        0,                                     // padding to offset 64
        0x0003, 0x4000, 0, 0, 0xFFFB, 0, 0, 0, 1459,
        0xFFFF, 0x0082, 0xFFFF, 128, 3});
    // clang-format on
    expected.insert(expected.end(), {7, 8, 9});
    EXPECT_EQ(d.Build(), expected);
}

TEST(DialogTemplate, ParsesWhatItBuildsAndIgnoresTrailingZeros)
{
    const CDialogTemplate d = SmallDialog();
    auto image = d.Build();
    auto parsed = CDialogTemplate::Parse(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, d);
    // The added zeros must not be taken for more items; the item count in the header decides where
    // parsing ends.
    image.resize(image.size() + 40, 0);
    parsed = CDialogTemplate::Parse(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, d);
    ASSERT_NE(parsed->FindItem(1459), nullptr);
    EXPECT_EQ(parsed->FindItem(1459)->text.Ordinal(), 128);
    EXPECT_EQ(parsed->FindItem(2), nullptr);
}

TEST(DialogTemplate, KeepsMenuAndClassFieldsAndOmitsTheFontWithoutSetFont)
{
    CDialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION;
    d.menu = std::uint16_t{129};
    d.windowClass = L"MyClass";
    d.caption = L"";
    d.pointSize = 8; // not written: no DS_SETFONT
    d.faceName = L"X";
    auto parsed = CDialogTemplate::Parse(d.Build());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->menu, CNameOrOrdinal(std::uint16_t{129}));
    EXPECT_EQ(parsed->windowClass, CNameOrOrdinal(L"MyClass"));
    EXPECT_EQ(parsed->pointSize, 0);
    EXPECT_TRUE(parsed->faceName.empty());
    // The sum is 18 bytes of fixed header, 4 for the numbered menu (0xFFFF and 129), 16 for
    // "MyClass" with its null, and 2 for the empty caption, with nothing for the font.
    EXPECT_EQ(d.Build().size(), 18u + 4 + 16 + 2);
}

TEST(DialogTemplate, RefusesDamagedAndExtendedImages)
{
    const auto image = SmallDialog().Build();
    for (std::size_t n = 0; n < image.size(); ++n) {
        // Cutting the last item's creation data or anything before fails.
        std::vector<std::uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(CDialogTemplate::Parse(cut)) << "cut at " << n;
    }
    auto manyItems = image;
    // Bytes 8 and 9 hold the item count, after four bytes each of style and extended style. The
    // image then claims 65535 items but holds three.
    manyItems[8] = 0xFF;
    manyItems[9] = 0xFF;
    EXPECT_FALSE(CDialogTemplate::Parse(manyItems));
    // The words 1 and 0xFFFF at the start mark the extended dialog format, which this parser
    // refuses.
    auto extended = Words({1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(CDialogTemplate::Parse(extended));
}

// Covers a popup inside a popup, a separator between items, and flags on a nested command as well
// as on a top-level one.
CMenuTemplate SmallMenu()
{
    CMenuTemplate m;
    CMenuItemTemplate file{0, 0, L"&File", true, {}};
    file.items.push_back({0, 57600, L"&New\tCtrl+N", false, {}});
    file.items.push_back({});
    CMenuItemTemplate recent{0, 0, L"Sub", true, {}};
    recent.items.push_back({MF_GRAYED, 57616, L"Recent", false, {}});
    file.items.push_back(recent);
    m.items.push_back(file);
    m.items.push_back({MF_CHECKED | MF_HELP, 32967, L"H", false, {}});
    return m;
}

TEST(MenuTemplate, BuildsTheStandardLayout)
{
    // The flags 0x0010 for a popup and 0x0080 for the last item of a level are added by Build. The
    // last entry therefore shows 0x0081, grayed plus last, and a popup has no id word.
    CMenuTemplate m;
    CMenuItemTemplate file{0, 0, L"F", true, {}};
    file.items.push_back({0, 57600, L"N", false, {}});
    file.items.push_back({});
    m.items.push_back(file);
    m.items.push_back({MF_GRAYED, 32967, L"H", false, {}});
    // clang-format off
    auto expected = Words({0, 0,
                           0x0010, 'F', 0,           // popup
                           0x0000, 57600, 'N', 0,    // item
                           0x0080, 0, 0,             // separator, last of the popup
                           0x0081, 32967, 'H', 0});  // last of the bar
    // clang-format on
    EXPECT_EQ(m.Build(), expected);
}

TEST(MenuTemplate, ParsesNestedPopupsAndFindsCommands)
{
    const CMenuTemplate m = SmallMenu();
    auto image = m.Build();
    image.resize(image.size() + 10, 0);
    auto parsed = CMenuTemplate::Parse(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, m);
    EXPECT_TRUE(parsed->items[0].items[1].IsSeparator());
    ASSERT_NE(parsed->FindCommand(57616), nullptr);
    EXPECT_EQ(parsed->FindCommand(57616)->text, L"Recent");
    // Separators and popups carry id 0 in the template, but they are no commands, so looking for 0
    // finds nothing.
    EXPECT_EQ(parsed->FindCommand(0), nullptr);
}

TEST(MenuTemplate, RefusesDamagedImages)
{
    const auto image = SmallMenu().Build();
    // No shorter image may pass, since the item marked as last on the menu bar stands at the very
    // end.
    for (std::size_t n = 0; n < image.size(); ++n) {
        std::vector<std::uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(CMenuTemplate::Parse(cut)) << "cut at " << n;
    }
    // Popups nested without end.
    std::vector<std::uint8_t> deep = Words({0, 0});
    for (int i = 0; i < 40; ++i) {
        auto popup = Words({0x0010, 'P', 0});
        deep.insert(deep.end(), popup.begin(), popup.end());
    }
    auto last = Words({0x0080, 1, 'x', 0});
    // The 41 last items close the 40 popups and the bar itself. The image is thus complete, and
    // only its depth is left as a reason to refuse it.
    for (int i = 0; i < 41; ++i)
        deep.insert(deep.end(), last.begin(), last.end());
    EXPECT_FALSE(CMenuTemplate::Parse(deep));
}

TEST(MenuTemplate, WritesAnEmptyPopupWithOneSeparator)
{
    CMenuTemplate m;
    // The end of a level is marked on an item, so a popup without items cannot be stored; it comes
    // back with one separator instead of none.
    m.items.push_back({0, 0, L"Empty", true, {}});
    auto parsed = CMenuTemplate::Parse(m.Build());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->items[0].items.size(), 1u);
    EXPECT_TRUE(parsed->items[0].items[0].IsSeparator());
}

TEST(StringTableBlock, BuildsSixteenCountedStrings)
{
    CStringTableBlock block;
    block.strings[1] = L"ab";
    block.strings[15] = L"\u00e9";
    // Each of the 16 strings is a count followed by that many characters, without a null. Empty
    // strings take one zero word, hence the 13 zeros between index 1 and index 15.
    std::vector<std::uint8_t> expected = Words({0, 2, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xE9});
    EXPECT_EQ(block.Build(), expected);
    auto padded = expected;
    padded.resize(padded.size() + 6, 0);
    auto parsed = CStringTableBlock::Parse(padded);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, block);
    // One byte less cuts the last character in half, and a partial character has to be refused.
    expected.pop_back();
    EXPECT_FALSE(CStringTableBlock::Parse(expected));
    EXPECT_FALSE(CStringTableBlock::Parse(Words({0, 0, 0})));
}

TEST(StringTableBlock, NumbersBlocksFromOne)
{
    struct Case {
        std::uint16_t id;
        std::uint16_t block;
        unsigned index;
    };
    // The block is id / 16 + 1 and the index id % 16: 129 is 8 * 16 + 1, so block 9, index 1. The
    // highest id, 65535, gives block 4096, and StringId has to lead back to the id each time.
    for (const Case& c : {Case{0, 1, 0}, Case{15, 1, 15}, Case{16, 2, 0}, Case{129, 9, 1}, Case{57344, 3585, 0},
                          Case{61508, 3845, 4}, Case{65535, 4096, 15}}) {
        EXPECT_EQ(CStringTableBlock::BlockId(c.id), c.block) << c.id;
        EXPECT_EQ(CStringTableBlock::IndexInBlock(c.id), c.index) << c.id;
        EXPECT_EQ(CStringTableBlock::StringId(c.block, c.index), c.id) << c.id;
    }
}

TEST(AcceleratorTable, MarksTheLastEntryAndRoundTrips)
{
    CAcceleratorTable table;
    table.entries.push_back({FVIRTKEY | FCONTROL, 'N', 57600});
    table.entries.push_back({FVIRTKEY | FSHIFT, 0x75, 57681});
    // Each entry takes four words, the fourth being padding. 0x09 is virtual key plus Ctrl; 0x85
    // is virtual key plus Shift with 0x80 for the last entry.
    auto expected = Words({0x09, 'N', 57600, 0, 0x85, 0x75, 57681, 0});
    EXPECT_EQ(table.Build(), expected);
    auto parsed = CAcceleratorTable::Parse(expected);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, table);
    // Without an entry marked as last the table has no end, so it is refused even though its one
    // entry is complete.
    EXPECT_FALSE(CAcceleratorTable::Parse(Words({0x09, 'N', 57600, 0})));
}

TEST(ToolBarTemplate, RoundTripsAndChecksItsVersion)
{
    CToolBarTemplate bar;
    bar.buttons = {57600, 57601, 0, 32967};
    auto image = bar.Build();
    // The words before the ids are the version 1, the button size of 16 by 15 and the number of
    // buttons.
    EXPECT_EQ(image, Words({1, 16, 15, 4, 57600, 57601, 0, 32967}));
    auto parsed = CToolBarTemplate::Parse(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, bar);
    EXPECT_FALSE(CToolBarTemplate::Parse(Words({2, 16, 15, 0})));
    // The header announces three buttons and only two ids follow.
    EXPECT_FALSE(CToolBarTemplate::Parse(Words({1, 16, 15, 3, 1, 2})));
}

} // namespace

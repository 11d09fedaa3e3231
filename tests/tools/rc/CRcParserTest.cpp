/*
 * Checks a compiler of Windows resource scripts by feeding it script text and reading the images
 * it makes back through the platform's template parsers. Compile runs the lexer and then the
 * parser over one source string, Find picks a resource by type and name, and the matching Parse
 * turns its image into fields to compare. A mistake in reading the script and a disagreement about
 * the binary layout therefore both show as a wrong field. Faulty scripts take the other path: the
 * compile must throw a CRcError, and its text is searched for the expected words.
 */
#include "CRcError.h"
#include "CRcLexer.h"
#include "CRcParser.h"
#include "platform/resources/CAcceleratorTable.h"
#include "platform/resources/CDialogTemplate.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CStringTableBlock.h"
#include "platform/resources/CToolBarTemplate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The file name goes to the lexer as well as the parser, so errors of either stage can name it.
// Its folder also matters to scripts that load pictures.
CRcScript Compile(const std::wstring& source, const std::wstring& fileName = L"test.rc")
{
    CRcParser parser(fileName, CRcLexer::Tokenize(source, fileName));
    return parser.Compile();
}

// Returns a reference into the script, so the script must be kept in a variable for as long as the
// result is used. A missing resource throws, which fails the calling test at once instead of
// handing back something empty.
const CCompiledResource& Find(const CRcScript& script, ResourceType type, const CNameOrOrdinal& name)
{
    for (const auto& r : script.resources) {
        if (r.type == type && r.name == name)
            return r;
    }
    throw std::runtime_error("resource not compiled");
}

TEST(ResourceCompiler, DialogControlsTakeTheirDefaultStyles)
{
    // CAPTION and FONT add WS_CAPTION and DS_SETFONT to the STYLE line. The controls cover short
    // statements with defaults, a default removed by NOT, and the general CONTROL form.
    auto script = Compile(LR"(
#define IDC_EDIT 1485
277 DIALOG 0, 0, 446, 58
STYLE DS_MODALFRAME | WS_POPUP
CAPTION "Box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON   "OK", IDOK, 63, 37, 50, 14
    LTEXT           "", IDC_STATIC, -2, 12, 398, 17
    EDITTEXT        IDC_EDIT, 188, 36, 80, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    CONTROL         "", 1459, "static", SS_ICON, 7, 7, 20, 20, WS_EX_STATICEDGE
    CONTROL         "x", 1500, "SysListView32", WS_BORDER, 1, 2, 3, 4
    ICON            128, 1501, 5, 6
END
)");
    auto dialog = CDialogTemplate::Parse(Find(script, ResourceType::Dialog, std::uint16_t{277}).image);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->caption, L"Box");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, L"MS Sans Serif");
    EXPECT_EQ(dialog->cx, 446);
    // Stops the test on a wrong count, because the loop and the checks below index the items
    // directly.
    ASSERT_EQ(dialog->items.size(), 6u);

    struct Expected {
        std::uint16_t id;
        std::uint32_t style;
        std::uint16_t classOrdinal;
    };
    // One row per control, in script order. IDC_STATIC is -1, which is 0xFFFF in 16 bits. The edit
    // field loses WS_VISIBLE through NOT but keeps its other defaults. The class written as
    // "static" becomes the predefined ordinal, while SysListView32 has none and gives 0; its name
    // is checked after the loop.
    const Expected expected[] = {
        {1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CLASS_BUTTON},
        {0xFFFF, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, CLASS_STATIC},
        {1485, WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CLASS_EDIT},
        {1459, WS_CHILD | WS_VISIBLE | SS_ICON, CLASS_STATIC},
        {1500, WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
        {1501, WS_CHILD | WS_VISIBLE | SS_ICON, CLASS_STATIC},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialog->items[i].id, expected[i].id) << i;
        EXPECT_EQ(dialog->items[i].style, expected[i].style) << i;
        EXPECT_EQ(dialog->items[i].ClassOrdinal(), expected[i].classOrdinal) << i;
    }
    EXPECT_EQ(dialog->items[1].x, -2);
    EXPECT_EQ(dialog->items[3].exStyle, WS_EX_STATICEDGE);
    EXPECT_EQ(dialog->items[4].windowClass, CNameOrOrdinal(L"SysListView32"));
    // ICON takes the number of an icon where other controls have text, and its size may be left
    // out, which gives 0.
    EXPECT_EQ(dialog->items[5].text, CNameOrOrdinal(std::uint16_t{128}));
    EXPECT_EQ(dialog->items[5].cx, 0);
}

TEST(ResourceCompiler, DialogWithoutStyleGetsThePopupDefaults)
{
    auto script = Compile(L"5 DIALOG 1, 2, 3, 4 BEGIN END");
    auto dialog = CDialogTemplate::Parse(Find(script, ResourceType::Dialog, std::uint16_t{5}).image);
    ASSERT_TRUE(dialog);
    // These styles apply only because there is no STYLE line; without FONT there is no DS_SETFONT
    // either.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(dialog->items.empty());
}

TEST(ResourceCompiler, MenusKeepTextsOptionsAndNesting)
{
    // The source is a raw literal, so the backslash and t reach the lexer as two characters and
    // must come out as one tab. It also mixes braces with BEGIN and END, doubles quotes inside a
    // string, puts two strings side by side, and lists options without a comma between them.
    auto script = Compile(LR"(
128 MENU DISCARDABLE
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N",    57600
        MENUITEM SEPARATOR
        POPUP "Sub", GRAYED
        {
            MENUITEM "Say ""hi""",  100, CHECKED GRAYED
        }
    END
    MENUITEM "Split " "text", 101, HELP
END
)");
    auto menu = CMenuTemplate::Parse(Find(script, ResourceType::Menu, std::uint16_t{128}).image);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 2u);
    const auto& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, L"&File");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, L"&New\tCtrl+N");
    EXPECT_EQ(file.items[0].id, 57600);
    EXPECT_TRUE(file.items[1].IsSeparator());
    EXPECT_EQ(file.items[2].flags, MF_GRAYED);
    EXPECT_EQ(file.items[2].items[0].text, L"Say \"hi\"");
    EXPECT_EQ(file.items[2].items[0].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(menu->items[1].text, L"Split text");
    EXPECT_EQ(menu->items[1].flags, MF_HELP);
}

TEST(ResourceCompiler, StringsFormBlocksOfSixteen)
{
    auto script = Compile(LR"(
#define IDS_TITLE 128
STRINGTABLE
BEGIN
    IDS_TITLE   "Title"
    129,        "Type"
    57344       "App"
END
STRINGTABLE BEGIN 130 "More" END
)");
    // Strings are stored sixteen to a block, and the block number is id / 16 + 1, with id % 16 as
    // the slot. So 128 is slot 0 of block 9, and 57344 is slot 0 of block 3585. String 130 comes
    // from a second STRINGTABLE yet must land in the same block as 128 and 129.
    auto block = CStringTableBlock::Parse(Find(script, ResourceType::String, std::uint16_t{9}).image);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->strings[0], L"Title");
    EXPECT_EQ(block->strings[1], L"Type");
    EXPECT_EQ(block->strings[2], L"More");
    // An id that was never defined leaves its slot empty rather than shifting the later ones.
    EXPECT_EQ(block->strings[3], L"");
    auto app = CStringTableBlock::Parse(Find(script, ResourceType::String, std::uint16_t{3585}).image);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->strings[0], L"App");
}

TEST(ResourceCompiler, AcceleratorKeys)
{
    auto script = Compile(LR"(
128 ACCELERATORS
BEGIN
    "^N",       1
    "n",        2,  VIRTKEY, CONTROL, NOINVERT
    "a",        3,  ASCII
    VK_F6,      4,  VIRTKEY, SHIFT
    0x2D,       5,  VIRTKEY, ALT
END
)");
    auto table = CAcceleratorTable::Parse(Find(script, ResourceType::Accelerator, std::uint16_t{128}).image);
    ASSERT_TRUE(table);
    // Each row is flags, key and command. A caret makes a control character, so ^N is 78 - 64 =
    // 14. With VIRTKEY the letter n becomes the key code of capital N, while ASCII keeps a
    // lower-case a as it is.
    const std::vector<CAccelerator> expected = {
        {0, 14, 1},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'N', 2},
        {0, 'a', 3},
        {FVIRTKEY | FSHIFT, 0x75, 4},
        {FVIRTKEY | FALT, 0x2D, 5},
    };
    EXPECT_EQ(table->entries, expected);
}

TEST(ResourceCompiler, ToolBarsAndPictures)
{
    qlm::test::TempDir dir;
    // The eight bytes of the PNG signature and four more, 12 in all; the bitmap's image must keep
    // the whole file.
    dir.WriteBytes(L"a.png", std::string("\x89PNG\r\n\x1a\nrest", 12));
    // GIF content under a .png name, to show that the bytes decide and not the extension.
    dir.WriteBytes(L"b.png", "GIF89a");
    auto script = Compile(LR"(
128 TOOLBAR 16, 15 BEGIN BUTTON 57600 SEPARATOR BUTTON 57601 END
128 BITMAP "a.png"
feedunit_aa BITMAP "a.png"
1 ICON "a.png"
2 CURSOR "a.png"
)",
                          dir.File(L"x.rc"));
    auto bar = CToolBarTemplate::Parse(Find(script, ResourceType::ToolBar, std::uint16_t{128}).image);
    ASSERT_TRUE(bar);
    // A separator takes a place in the button list as id 0.
    EXPECT_EQ(bar->buttons, (std::vector<std::uint16_t>{57600, 0, 57601}));
    // The script writes this name in lower case, and it is found in upper case.
    const auto& picture = Find(script, ResourceType::Bitmap, L"FEEDUNIT_AA");
    EXPECT_EQ(picture.image.size(), 12u);
    EXPECT_NO_THROW(Find(script, ResourceType::Icon, std::uint16_t{1}));
    EXPECT_NO_THROW(Find(script, ResourceType::Cursor, std::uint16_t{2}));
    // Four statements name the same picture, and each one adds an entry.
    EXPECT_EQ(script.files.size(), 4u);
    EXPECT_THROW(Compile(L"3 BITMAP \"b.png\"", dir.File(L"x.rc")), CRcError);
    EXPECT_THROW(Compile(L"3 BITMAP \"missing.png\"", dir.File(L"x.rc")), CRcError);
}

TEST(ResourceCompiler, ReportsFaultsWithTheirLine)
{
    struct Case {
        const wchar_t* source;
        const char* message;
    };
    // The first four cases pin the line number too: a duplicate is reported where the second
    // definition stands, and an unterminated string where it opens. The others check only the
    // wording.
    const Case cases[] = {
        {L"1 DIALOGEX 0, 0, 1, 1\nBEGIN END", "test.rc:1: only the standard forms"},
        {L"1 MENU BEGIN MENUITEM \"a\", 1 END\n1 MENU BEGIN MENUITEM \"b\", 2 END", "test.rc:2: resource 1 defined twice"},
        {L"STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\" END", "test.rc:3: string 1 defined twice"},
        {L"\n\nSTRINGTABLE BEGIN 1 \"abc END", "test.rc:3: unterminated string"},
        {L"1 MENU BEGIN POPUP \"p\" BEGIN END END", "empty POPUP"},
        {L"1 MENU BEGIN MENUITEM \"a\", 1", "missing END"},
        {L"#include \"resource.h\"", "only \"#define NAME value\""},
        {L"5 DIALOG 0, 0, 1, 1 STYLE WS_NOSUCH BEGIN END", "unknown name WS_NOSUCH"},
        {L"5 DIALOG 0, 0, 1, 1 BEGIN BUTTON \"a\", 1, 0, 0, 1, 1 END", "unknown control BUTTON"},
        {L"1 ACCELERATORS BEGIN \"ab\", 1 END", "one character"},
        {L"1 ACCELERATORS BEGIN \"^N\", 1, VIRTKEY END", "bad control character"},
        {L"0 MENU BEGIN MENUITEM \"a\", 1 END", "resource id out of range"},
        {L"1 RCDATA \"x\"", "unknown resource type RCDATA"},
        {L"/* open", "unterminated comment"},
        {L"1 @", "unexpected character"},
    };
    for (const Case& c : cases) {
        try {
            Compile(c.source);
            // Reached only when the compile succeeds, which is itself the failure here.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const CRcError& e) {
            // Looks for a part of the message, so text around it may change without breaking the
            // case.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace

/*
 * The tests fill a host with resource images whose texts are numbered placeholders, write a
 * language file for it, and let a mapping replace the placeholders with the file's texts.
 * Resources, settings and the file must be in place before Load, which patches the images and sets
 * the application name and character set in the host. Results are then read back both from the
 * resources and through GetText. A mapping that has not been loaded answers GetText straight from
 * the file, and with less processing of the text.
 */
#include "LanguageTestHost.h"
#include "services/CLanguageMapping.h"
#include "services/LanguageCharSet.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Utf16.h"
#include "platform/resources/CStringTableBlock.h"

#include <gtest/gtest.h>

namespace {

// Gives MSG_ and four digits, padded with blanks to the length asked for. That length is the room
// the translated text will have, so Placeholder(60, 10) takes ten characters. A length below 8
// would cut the number itself.
std::wstring Placeholder(int number, std::size_t length)
{
    std::wstring text = qlm::FormatText(L"MSG_%04d", number);
    text.resize(length, L' ');
    return text;
}

std::string Utf16File(const std::wstring& text)
{
    return qlm::EncodeUtf16LE(text, true);
}

// The same text as 8-bit bytes, each character its own byte.
std::string ByteFile(const std::wstring& text)
{
    std::string bytes;
    // The cast keeps one byte, so the text may hold characters up to U+00FF and no others.
    for (wchar_t c : text)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

class LanguageMappingTest : public ::testing::Test {
protected:
    // Strings 128 ... 143 of one block.
    void AddStrings(std::initializer_list<std::pair<unsigned, std::wstring>> strings)
    {
        // A block holds 16 strings, and block 9 starts at (9 - 1) * 16 = 128, so index 3 is string
        // 131.
        CStringTableBlock block;
        for (const auto& [index, text] : strings)
            block.strings[index] = text;
        host.m_resources.Add(ResourceType::String, std::uint16_t{9}, block.Build());
    }
    void AddMenu(const std::wstring& popup, const std::wstring& item)
    {
        CMenuTemplate menu;
        CMenuItemTemplate file{0, 0, popup, true, {}};
        file.items.push_back({0, 57600, item, false, {}});
        menu.items.push_back(file);
        host.m_resources.Add(ResourceType::Menu, std::uint16_t{128}, menu.Build());
    }
    std::wstring String(std::uint16_t id) { return host.m_resources.LoadString(id).value_or(L"<none>"); }
    std::size_t ImageSize(ResourceType type, std::uint16_t id)
    {
        return host.m_resources.CopyImage(type, id)->size();
    }

    CLanguageTestHost host;
};

TEST_F(LanguageMappingTest, Utf16AndByteFilesPatchAlike)
{
    const std::wstring texts = L"00019=Caf\u00e9 & more\r\n[MSG]\r\n00020=Line\\none\r\n";
    for (bool utf16 : {true, false}) {
        // Load overwrites the placeholders, so each encoding needs a host with unpatched ones.
        CLanguageTestHost h;
        CStringTableBlock block;
        block.strings[3] = Placeholder(19, 30);
        block.strings[4] = Placeholder(20, 30);
        h.m_resources.Add(ResourceType::String, std::uint16_t{9}, block.Build());
        h.WriteLanguageFile(L"033", utf16 ? Utf16File(texts) : ByteFile(texts));
        CLanguageMapping mapping(h);
        mapping.Load(L"033");
        // The 8-bit file's first line counts like any other.
        EXPECT_EQ(h.m_resources.LoadString(131), L"Caf\u00e9  more") << utf16;
        EXPECT_EQ(h.m_resources.LoadString(132), L"Line\none") << utf16;
    }
}

TEST_F(LanguageMappingTest, ReadsTheNumberAtTheStartOfEachLine)
{
    // S and IT numbers are moved to ranges of their own: S3 becomes 32114 + 3 = 32117 and IT05
    // becomes 32124 + 5 = 32129. S11 would land on 32125 and IT41 on 32165, so both are left out
    // instead. The huge values check that a number too large to hold, or one that overflows when
    // 32124 is added, does not turn into a valid entry.
    host.WriteLanguageFile(L"033", Utf16File(L"[LANG]\nCHARS=LATIN\n[MSG]\n018=Plan\n=no number\n00021=\n"
                                             L"S3=Three\nIT05=Five\nS11=Eleven\nIT41=Forty-one\nS0=Zero\n"
                                             L"no equals sign\n-5=Negative\n"
                                             L"IT99999999999999999999=Huge\nS-99999999999999999999=Below\n"
                                             L"IT9223372036854775807=Largest\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    // Keys are reduced to their number, so leading zeros and a trailing "=" make no difference.
    // Position 10 follows two line breaks and the eight letters of the application name, since
    // text 18 has already become the document type string.
    for (const wchar_t* key : {L"18", L"00018", L"018", L"18="})
        EXPECT_EQ(mapping.GetText(key).value_or(L"").find(L"\nPlan (*.run)\n"), 10u) << key;
    EXPECT_EQ(mapping.GetText(L"32117"), L"Three");
    EXPECT_EQ(mapping.GetText(L"32129"), L"Five");
    EXPECT_FALSE(mapping.GetText(L"32125")); // S11 is skipped
    EXPECT_FALSE(mapping.GetText(L"32165")); // IT41 is skipped
    EXPECT_FALSE(mapping.GetText(L"32114")); // S0 is skipped
    EXPECT_FALSE(mapping.GetText(L"21"));    // nothing after "="
    EXPECT_FALSE(mapping.GetText(L"-5"));
    EXPECT_FALSE(mapping.GetText(L"0"));
    // 8 lines read, then the five added ones.
    ASSERT_EQ(mapping.Texts().size(), 3u + 5u);
    EXPECT_EQ(mapping.Texts()[0].m_strNumber, L"18");
    EXPECT_EQ(mapping.Texts()[3].m_strNumber, L"7575");
    EXPECT_EQ(mapping.Texts()[3].m_strText, L"Cat033");
}

TEST_F(LanguageMappingTest, BuildsTheDocumentTypeStringFromText18)
{
    AddStrings({{1, Placeholder(18, 876)}, {0, Placeholder(17, 210)}, {2, Placeholder(18, 30)}});
    host.WriteLanguageFile(L"033", Utf16File(L"00018=Plan\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    // Seven parts are separated by line breaks, and the first two are empty. The parts count by
    // position, so the empty ones must stay.
    const std::wstring type = L"\n\nQuillmar\nPlan (*.run)\n.run\nQuillmar.Document\nQuillmar Document";
    EXPECT_EQ(String(129), type);
    EXPECT_EQ(String(128), L"Quillmar"); // text 17, added by the loader
    // The first 30 characters end inside the sixth part: 11 up to the name's line break, 13 for
    // the filter text, 5 for the extension and then one letter.
    EXPECT_EQ(String(130), type.substr(0, 30)); // cut to its placeholder
    EXPECT_EQ(host.m_appName, L"Quillmar");
}

TEST_F(LanguageMappingTest, PrintPreviewTextsTakeUnsignedPlaceholders)
{
    host.WriteLanguageFile(L"033", Utf16File(L"08057=Page %1 of %2 (%3), %1 again\n08056=%2 %APP %1\n"
                                             L"00100=keeps %1 and %APP%APP\n"));
    host.m_settings[L"Language/AppName"] = L"Qm";
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    // In texts 8056 and 8057 the first %1, %2 and %3 become %u where they stand, and a repeated %1
    // stays. Other texts keep their numbers, but %APP is replaced wherever it occurs.
    EXPECT_EQ(mapping.GetText(L"8057"), L"Page %u of %u (%u), %1 again");
    EXPECT_EQ(mapping.GetText(L"8056"), L"%u Qm %u");
    EXPECT_EQ(mapping.GetText(L"100"), L"keeps %1 and QmQm");
}

TEST_F(LanguageMappingTest, AppNameIsTheSettingUpToItsFirstBlank)
{
    struct Case {
        const wchar_t* setting;
        const wchar_t* name;
    };
    // Blanks at the ends go first and the cut at the first inner blank comes after; the other way
    // round, the third setting would give an empty name. A null setting means that none is stored,
    // and like a blank one it gives the default name.
    const Case cases[] = {
        {L"Busmaster Pro Edition", L"Busmaster"},
        {L"   ", L"Quillmar"},
        {L"  Trimmed\t", L"Trimmed"},
        {nullptr, L"Quillmar"},
    };
    for (const Case& c : cases) {
        CLanguageTestHost h;
        if (c.setting)
            h.m_settings[L"Language/AppName"] = c.setting;
        h.WriteLanguageFile(L"033", Utf16File(L"00040=%APP!\n"));
        CLanguageMapping mapping(h);
        mapping.Load(L"033");
        EXPECT_EQ(h.m_appName, c.name);
        EXPECT_EQ(mapping.GetText(L"40"), std::wstring(c.name) + L"!");
        EXPECT_EQ(mapping.GetText(L"17"), c.name);
    }
}

TEST_F(LanguageMappingTest, FileEntriesWinOverTheAddedOnes)
{
    host.WriteLanguageFile(L"033", Utf16File(L"00365=Supports\n05093=Own prompt\n00366=Barriers\n"
                                             L"00007=First\n7=Second\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    EXPECT_EQ(mapping.GetText(L"7"), L"First") << "of two lines with one number, the first";
    EXPECT_EQ(mapping.GetText(L"5093"), L"Own prompt");
    // Text 366 fills both halves of 5094. A source text that is missing leaves its halves empty
    // but keeps the line break, as 5092 shows.
    EXPECT_EQ(mapping.GetText(L"5094"), L"Barriers\nBarriers");
    EXPECT_EQ(mapping.GetText(L"5092"), L"\n"); // text 32023 is missing
}

TEST_F(LanguageMappingTest, AmpersandsLeaveStringsButStayInMenus)
{
    AddStrings({{5, Placeholder(50, 40)}});
    AddMenu(Placeholder(50, 40), Placeholder(51, 40));
    host.WriteLanguageFile(L"033", Utf16File(L"00050=&Save && close\n00051=&New\\tCtrl+N\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    // Both ampersands of "&&" go, which leaves the two blanks around them. The menu uses the same
    // text 50 and keeps them, because there they mark the access key.
    EXPECT_EQ(String(133), L"Save  close");
    auto menu = host.m_resources.LoadMenu(std::uint16_t{128});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items[0].text, L"&Save && close");
    EXPECT_EQ(menu->items[0].items[0].text, L"&New\tCtrl+N");
    EXPECT_EQ(menu->items[0].items[0].id, 57600);
}

TEST_F(LanguageMappingTest, CutsTextsToThePlaceholderBeforeTurningEscapes)
{
    AddMenu(Placeholder(60, 10), Placeholder(61, 10));
    const std::size_t size = ImageSize(ResourceType::Menu, 128);
    // The first ten characters of text 60 end with the backslash and the n, which then become one
    // line break, so nine characters remain. Turning the escape first would have let the X in as
    // well.
    host.WriteLanguageFile(L"033", Utf16File(L"00060=abcdefgh\\nXYZ\n00061=short\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    auto image = host.m_resources.CopyImage(ResourceType::Menu, std::uint16_t{128});
    ASSERT_EQ(image->size(), size);
    auto menu = CMenuTemplate::Parse(*image);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items[0].text, L"abcdefgh\n");
    EXPECT_EQ(menu->items[0].items[0].text, L"short");
    // The image keeps its size; what is left over is zero.
    const auto used = menu->Build().size();
    EXPECT_TRUE(std::all_of(image->begin() + static_cast<std::ptrdiff_t>(used), image->end(),
                            [](std::uint8_t b) { return b == 0; }));
}

// A NUL character inside a text ends it: the menu template stays whole,
// with every item after the text.
TEST_F(LanguageMappingTest, ATextEndsAtANulCharacter)
{
    CMenuTemplate menu;
    for (int popup = 0; popup < 3; ++popup) {
        CMenuItemTemplate item{0, 0, Placeholder(70 + popup, 20), true, {}};
        item.items.push_back({0, static_cast<std::uint16_t>(57600 + popup), Placeholder(80 + popup, 20), false, {}});
        menu.items.push_back(item);
    }
    host.m_resources.Add(ResourceType::Menu, std::uint16_t{128}, menu.Build());
    // The length of 46 must be given, because a string made from the pointer alone would stop at
    // the first NUL. It has to be counted anew when the text changes.
    host.WriteLanguageFile(L"033", Utf16File(std::wstring(L"00070=&Supports\0x\n00071=Edit\n00072=\0\n00080=A\0\n", 46)));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    EXPECT_EQ(mapping.GetText(L"70"), L"&Supports");
    EXPECT_EQ(mapping.GetText(L"80"), L"A");
    auto patched = host.m_resources.LoadMenu(std::uint16_t{128});
    ASSERT_TRUE(patched);
    ASSERT_EQ(patched->items.size(), 3u);
    EXPECT_EQ(patched->items[0].text, L"&Supports");
    EXPECT_EQ(patched->items[1].text, L"Edit");
    EXPECT_EQ(patched->items[0].items[0].text, L"A");
    ASSERT_EQ(patched->items[2].items.size(), 1u);
    EXPECT_EQ(patched->items[2].items[0].id, 57602);
}

TEST_F(LanguageMappingTest, PlaceholdersWithoutTextsAndStringsToBeRemoved)
{
    // The four strings are a placeholder without a text, a string to be emptied, a text that is no
    // placeholder and so keeps its trailing blanks, and a placeholder followed by an escape, which
    // is both trimmed and turned.
    AddStrings({{0, Placeholder(300, 20)}, {1, L"CS1      "}, {2, L"Fixed text  "}, {3, L"MSG_0301\\t  "}});
    CDialogTemplate dialog;
    dialog.caption = Placeholder(302, 30);
    CDialogItemTemplate icon;
    icon.id = 1459;
    icon.windowClass = CNameOrOrdinal(std::uint16_t{0x82});
    // The icon's text is a resource number, not a string, and must come through the patching
    // unchanged.
    icon.text = CNameOrOrdinal(std::uint16_t{128});
    dialog.items = {icon};
    host.m_resources.Add(ResourceType::Dialog, std::uint16_t{277}, dialog.Build());
    host.WriteLanguageFile(L"033", Utf16File(L"00001=unused\n"));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    EXPECT_EQ(String(128), L"MSG_0300");
    EXPECT_EQ(String(129), L"<none>"); // "CS1" is emptied, its neighbours keep their numbers
    EXPECT_EQ(String(130), L"Fixed text  ");
    EXPECT_EQ(String(131), L"MSG_0301\t");
    auto patched = host.m_resources.LoadDialog(std::uint16_t{277});
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->caption, L"MSG_0302");
    EXPECT_EQ(patched->items[0].text, CNameOrOrdinal(std::uint16_t{128}));
}

TEST_F(LanguageMappingTest, WithoutALanguageFileThePlaceholdersStayTrimmed)
{
    AddStrings({{0, Placeholder(17, 30)}});
    AddMenu(Placeholder(1001, 40), Placeholder(1002, 40));
    CLanguageMapping mapping(host);
    mapping.Load(L"033");
    // Without a file the loader adds no entries of its own either, so string 17 keeps its
    // placeholder although the application name is set.
    EXPECT_TRUE(mapping.Texts().empty());
    EXPECT_EQ(String(128), L"MSG_0017");
    EXPECT_EQ(host.m_resources.LoadMenu(std::uint16_t{128})->items[0].items[0].text, L"MSG_1002");
    EXPECT_EQ(host.m_appName, L"Quillmar");
}

TEST_F(LanguageMappingTest, GetTextOnAFreshMappingReadsTheFile)
{
    host.m_languageId = L"44";
    std::wstring longText(600, L'x');
    // Id 44 is filled up to the file name 044. Lines before [MSG] do not count, and 32118 comes
    // from its own line because that stands before S4. Texts are trimmed and limited in length,
    // but escapes stay as written and text 18 is not built into the document type string.
    host.WriteLanguageFile(L"044", Utf16File(L"[LANG]\n00018=Elsewhere\n[MSG]\n00018=  Plan \nS3=Three\n"
                                             L"32118=Direct\nS4=Ignored\n00100=" + longText + L"\n00101=\\tRaw\n"));
    CLanguageMapping mapping(host);
    EXPECT_EQ(mapping.GetText(L"18"), L"Plan");
    EXPECT_EQ(mapping.GetText(L"00018"), L"Plan");
    EXPECT_EQ(mapping.GetText(L"32117"), L"Three");
    EXPECT_EQ(mapping.GetText(L"32118"), L"Direct");
    EXPECT_EQ(mapping.GetText(L"100")->size(), CLanguageMapping::kMaxTextLength);
    EXPECT_EQ(mapping.GetText(L"101"), L"\\tRaw");
    EXPECT_FALSE(mapping.GetText(L"19"));
    // The answer follows the host's current language id, so the texts found before are gone.
    host.m_languageId = L"033";
    EXPECT_FALSE(mapping.GetText(L"18")); // no such file
}

TEST_F(LanguageMappingTest, CharsNameTheLanguageObjectsCharacterSet)
{
    struct Case {
        const wchar_t* chars;
        int charSet;
        bool active;
    };
    // LATIN is stored as the character set but needs no font of its own here, so the object stays
    // inactive. A name that is not recognised leaves the set at 0.
    const Case cases[] = {
        {L"CYRILLIC", LanguageCharSet::Russian, true},
        {L"LATIN", LanguageCharSet::Ansi, false}, // the system's own set
        {L"GREEK", LanguageCharSet::Greek, true},
        {L"cyrillic", 0, false},                  // compared with letter case
        {L"", 0, false},
    };
    for (const Case& c : cases) {
        CLanguageTestHost h;
        h.WriteLanguageFile(L"033", Utf16File(std::wstring(L"[LANG]\nCHARS=") + c.chars + L"\n"));
        CLanguageMapping mapping(h);
        mapping.Load(L"033");
        EXPECT_EQ(h.m_ui.m_nCharSet, c.charSet) << c.chars;
        EXPECT_EQ(h.m_ui.m_bActive, c.active) << c.chars;
    }
    EXPECT_EQ(CLanguageMapping::CharSetFromName(L"KOREAN JOHAB"), LanguageCharSet::Johab);
    EXPECT_EQ(CLanguageMapping::CharSetFromName(L"CHINESE SIMPLIFIED"), LanguageCharSet::Gb2312);
    EXPECT_EQ(CLanguageMapping::CharSetFromName(L"KLINGON"), LanguageCharSet::Default);
}

} // namespace

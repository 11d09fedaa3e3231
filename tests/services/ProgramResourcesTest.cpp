// The program's compiled resources patched from language files.

#include "LanguageTestHost.h"
#include "services/CLanguageMapping.h"
#include "services/CLanguageMessages.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/core/Types.h"
#include "platform/resources/CStringTableBlock.h"
#include "platform/resources/ProgramResourceTable.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A host whose resources are a fresh copy of the program's compiled ones.
class CProgramCopyHost : public CLanguageTestHost {
public:
    // Patching rewrites the registry's images, so each host copies the bytes and leaves the
    // compiled table as it was for the next test.
    CProgramCopyHost()
    {
        for (const CProgramResource& r : ProgramResourceTable()) {
            // An entry without a name is known by its number.
            CNameOrOrdinal name = r.name ? CNameOrOrdinal(r.name) : CNameOrOrdinal(r.ordinal);
            m_resources.Add(r.type, name, std::vector<std::uint8_t>(r.image, r.image + r.size));
        }
    }
};

TEST(ProgramResources, MenuAndMessageBoxArePatchedFromALanguageFile)
{
    CProgramCopyHost host;
    // Takes the place of %APP in the texts, so that &Quitter %APP becomes &Quitter Quillmar.
    host.m_settings[L"Language/AppName"] = L"Quillmar";
    // Texts 1003 and 2712 are left out on purpose, to show what becomes of their placeholders. The
    // doubled backslash puts a backslash and a t into the file, which loading must turn into a
    // real tab.
    host.WriteLanguageFile(L"033", qlm::EncodeUtf16LE(L"[LANG]\r\n00000=Fran\u00e7ais\r\nCHARS=LATIN\r\n[MSG]\r\n"
                                                      L"01001=&Fichier\r\n01002=&Nouveau...\\tCtrl+N\r\n"
                                                      L"01006=&Quitter %APP\r\n02710=OK\r\n02711=&Oui\r\n"
                                                      L"02713=Annuler && fermer\r\n",
                                                      true));
    CLanguageMapping mapping(host);
    // Load patches the host's resources in place, so the settings and the file have to be ready
    // before it, and the menu and dialog are fetched only after it.
    mapping.Load(L"033");

    auto menu = host.m_resources.LoadMenu(std::uint16_t{128});
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->items.size(), 1u);
    const CMenuItemTemplate& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, L"&Fichier");
    ASSERT_NE(menu->FindCommand(57600), nullptr);
    EXPECT_EQ(menu->FindCommand(57600)->text, L"&Nouveau...\tCtrl+N");
    EXPECT_EQ(menu->FindCommand(57665)->text, L"&Quitter Quillmar");
    EXPECT_EQ(menu->FindCommand(57601)->text, L"MSG_1003"); // no text in this file
    // Patching changes the texts only; the item is still greyed.
    EXPECT_EQ(menu->FindCommand(57616)->flags, MF_GRAYED);

    auto box = host.m_resources.LoadDialog(std::uint16_t{277});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, L"");
    EXPECT_EQ(box->faceName, L"MS Sans Serif");
    EXPECT_EQ(box->cx, 446);
    EXPECT_EQ(box->cy, 58);
    struct Control {
        std::uint16_t id;
        const wchar_t* text;
        std::int16_t x, y, cx, cy;
    };
    // Positions and sizes must come through the patch unchanged, even where the new text has
    // another length. Button 7 keeps its placeholder because the file has no text 2712.
    const Control controls[] = {
        {1, L"OK", 63, 37, 50, 14},          {6, L"&Oui", 7, 37, 50, 14},  {7, L"MSG_2712", 63, 37, 50, 14},
        {2, L"Annuler && fermer", 121, 37, 50, 14}, {1326, L"", 41, 12, 398, 17}, {1459, L"", 7, 7, 20, 20},
        {1485, L"", 188, 36, 80, 12},
    };
    // The equal count, with every listed control found below, shows that no control was lost or
    // added.
    ASSERT_EQ(box->items.size(), std::size(controls));
    for (const Control& c : controls) {
        const CDialogItemTemplate* item = box->FindItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->text, CNameOrOrdinal(c.text)) << c.id;
        // The rectangles compare edges, not sizes: button 2 runs from 121 to 171 and from 37 to
        // 51.
        EXPECT_EQ(CRect(item->x, item->y, item->x + item->cx, item->y + item->cy),
                  CRect(c.x, c.y, c.x + c.cx, c.y + c.cy))
            << c.id;
    }
    // The low four bits of a button's style hold its kind, so the other style bits are masked off.
    EXPECT_EQ(box->FindItem(1)->style & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(box->FindItem(1485)->style & WS_VISIBLE, 0u);
    EXPECT_EQ(box->FindItem(1485)->style & ES_AUTOHSCROLL, ES_AUTOHSCROLL);

    // Neither string is a text of this file: the first is the application name from the settings,
    // the second ends in the language number.
    EXPECT_EQ(host.m_resources.LoadString(57344), L"Quillmar");
    EXPECT_EQ(host.m_resources.LoadString(31525), L"Cat033");
}

// Every placeholder of a resource, with where it is.
void ForEachPlaceholder(CResourceRegistry& resources,
                        const std::function<void(const std::wstring& where, const std::wstring& text)>& visit)
{
    // A string table is stored in blocks of 16, and a string's number follows from block and
    // position: block 3585, position 0 is string 57344.
    for (const auto& name : resources.EnumNames(ResourceType::String)) {
        auto block = CStringTableBlock::Parse(*resources.CopyImage(ResourceType::String, name));
        // A failed assertion leaves only this function; the calling test goes on with the
        // placeholders visited so far.
        ASSERT_TRUE(block);
        for (unsigned i = 0; i < 16; ++i)
            visit(L"string " + std::to_wstring(CStringTableBlock::StringId(name.Ordinal(), i)), block->strings[i]);
    }
    for (const auto& name : resources.EnumNames(ResourceType::Menu)) {
        auto menu = resources.LoadMenu(name);
        ASSERT_TRUE(menu);
        // Popups hold items of their own, so the walk calls itself, which a lambda can do here
        // through the std::function that names it.
        std::function<void(const std::vector<CMenuItemTemplate>&)> walk = [&](const auto& items) {
            for (const auto& item : items) {
                visit(L"menu item " + std::to_wstring(item.id), item.text);
                walk(item.items);
            }
        };
        walk(menu->items);
    }
    for (const auto& name : resources.EnumNames(ResourceType::Dialog)) {
        auto dialog = resources.LoadDialog(name);
        ASSERT_TRUE(dialog);
        visit(L"dialog " + std::to_wstring(name.Ordinal()), dialog->caption);
        for (const auto& item : dialog->items) {
            // A dialog item may refer to a resource by number instead of holding text, and then
            // there is nothing to visit.
            if (!item.text.IsOrdinal())
                visit(L"dialog item " + std::to_wstring(item.id), item.text.Text());
        }
    }
}

TEST(ProgramResources, TheEnglishLanguageFileFillsEveryPlaceholderWithoutCutting)
{
    CProgramCopyHost host;
    auto english = qlm::ReadFileBytes(qlm::FromUtf8(qlm::test::ShareDir()) + L"/DBF/QLM_044.TXT");
    ASSERT_TRUE(english) << "the build writes the language file";
    ASSERT_TRUE(qlm::HasUtf16Bom(*english));
    host.WriteLanguageFile(L"044", *english);

    // Each placeholder's room, before patching, against the file's texts
    // read once.
    host.m_languageId = L"044";
    const CLanguageMessages messages(CLanguageMapping::MessageFile(host));
    std::vector<std::pair<std::wstring, std::wstring>> placeholders;
    ForEachPlaceholder(host.m_resources, [&](const std::wstring& where, const std::wstring& text) {
        if (text.starts_with(L"MSG_"))
            placeholders.emplace_back(where, text);
    });
    ASSERT_FALSE(placeholders.empty());
    for (const auto& [where, text] : placeholders) {
        // The number runs from after MSG_ to the first blank; what follows only widens the room.
        // Without a blank, the huge count that results takes the rest of the text, so MSG_1003
        // gives 1003.
        const std::wstring number = text.substr(4, text.find(L' ') - 4);
        if (number == L"0017" || number == L"7575" || number == L"5092" || number == L"5093" || number == L"5094")
            continue; // made by the loader
        const std::wstring found = CLanguageMapping::MessageText(messages, number);
        ASSERT_FALSE(found.empty()) << "no English text " << qlm::ToUtf8(number) << " for " << qlm::ToUtf8(where);
        // Text 18 becomes the document-type string, some 80 characters longer.
        const std::size_t needed = qlm::Utf16Length(found) + (number == L"0018" ? 80 : 0);
        // The placeholder's own length is the room for the text, and a longer text would be cut.
        // The length is counted in UTF-16 units, in which a character can take two.
        EXPECT_LE(needed, text.size()) << "text " << qlm::ToUtf8(number) << " does not fit " << qlm::ToUtf8(where);
    }

    CLanguageMapping mapping(host);
    mapping.Load(L"044");
    // After loading, no placeholder may be left in a string, menu or dialog. A backslash would
    // mean that an escape such as \t or \n was not turned into its character.
    ForEachPlaceholder(host.m_resources, [](const std::wstring& where, const std::wstring& text) {
        EXPECT_FALSE(text.starts_with(L"MSG_")) << qlm::ToUtf8(where);
        EXPECT_EQ(text.find(L'\\'), std::wstring::npos) << qlm::ToUtf8(where);
    });
    EXPECT_EQ(host.m_resources.LoadString(57600), L"Start a new design or pricing\nNew");
    EXPECT_EQ(host.m_resources.LoadString(61507), L"Page %u\nPages %u-%u\n");
    EXPECT_EQ(host.m_resources.LoadString(32950), L"Supports\nSupports");
}

} // namespace

namespace {

// The questions and notices the program loads from its string table by
// number for a message box: each needs a string-table entry, or the box
// comes up empty whatever the language file holds.
TEST(ProgramResources, TheMessageBoxTextsLoadedByNumberHaveTheirEnglishText)
{
    CProgramCopyHost host;
    auto english = qlm::ReadFileBytes(qlm::FromUtf8(qlm::test::ShareDir()) + L"/DBF/QLM_044.TXT");
    ASSERT_TRUE(english) << "the build writes the language file";
    host.WriteLanguageFile(L"044", *english);
    CLanguageMapping mapping(host);
    // The host's own language stays 033; the number passed to Load decides which file is read.
    mapping.Load(L"044");
    struct Case {
        std::uint16_t id;
        const wchar_t* starts;
    };
    // Only the beginnings are compared. Markers such as %1 and %4 must still be in the loaded
    // text, unlike %APP, which loading replaces.
    const Case cases[] = {
        {61452, L"Delete the run %1?"},              // deleting the current run
        {30098, L"Some runs cost less"},             // the elbow cost comparison
        {30099, L"with %4 %2 instead of %1"},        // one run of it
        {30160, L"The name %1 does not begin"},       // a view export outside the document's names
    };
    for (const Case& c : cases) {
        const std::optional<std::wstring> text = host.m_resources.LoadString(c.id);
        // A number without an entry gives no value at all, which is told apart here from an entry
        // with the wrong text.
        ASSERT_TRUE(text) << c.id;
        EXPECT_TRUE(text->starts_with(c.starts)) << c.id << ": " << qlm::ToUtf8(*text);
    }
}

} // namespace

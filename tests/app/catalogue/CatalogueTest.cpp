// The price lists (catalogues 1 to 15): their names in the article table,
// the current catalogue in the settings, and the catalogue pop-up of the
// design menu with its commands.

#include "app/CQuillmarApp.h"
#include "app/CatalogueMenu.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMenu.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qlm::test::RecordingContext;
using qlm::test::TrimmedBytes;
using qlm::test::WriteTable;

// These two commands stand at the top of the catalogue pop-up before a separator; a rebuild has to
// leave them in place.
constexpr UINT ID_REFRESH_ARTICLES = 32875;
constexpr UINT ID_IMPORT_PARTNUM = 32878;

// The application with the English default name of a price list.
class CCatalogueTestApp : public CQuillmarApp {
public:
    // Gives the default name a fixed English text, so the expected names do not depend on the
    // loaded resources; %1 takes the catalogue number. Other texts come from the application as
    // usual.
    std::wstring LoadResourceString(UINT id) const override
    {
        return id == IDS_DEFAULT_CATALOGUE ? L"Price list %1" : CQuillmarApp::LoadResourceString(id);
    }
};

// One record of the article table: REFERENCE, DESIGN_1, DESIGN_2.
using Row = std::vector<std::string>;

// A menu item as the tests compare them: command and text; separators 0.
struct Item {
    UINT id;
    std::wstring text;
    bool operator==(const Item&) const = default;
};

// Lets the test framework print items readably when two lists differ.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << item.id << " \"" << qlm::ToUtf8(item.text) << '"';
}

std::vector<Item> ItemsOf(const CMenu& menu)
{
    std::vector<Item> items;
    for (const CMenu::Item& item : menu.Items())
        items.push_back({item.id, item.text});
    return items;
}

// The items' texts play no part, so each one is called "item"; the tests tell the pop-ups apart by
// their command ids.
std::unique_ptr<CMenu> Popup(std::vector<UINT> ids)
{
    auto popup = std::make_unique<CMenu>();
    popup->CreatePopupMenu();
    for (UINT id : ids)
        popup->AppendMenu(MF_STRING, id, L"item");
    return popup;
}

// The catalogue pop-up as the design menu holds it before the first rebuild.
std::unique_ptr<CMenu> CataloguePopup()
{
    auto popup = std::make_unique<CMenu>();
    popup->CreatePopupMenu();
    popup->AppendMenu(MF_STRING, ID_REFRESH_ARTICLES, L"Refresh");
    popup->AppendMenu(MF_STRING, ID_IMPORT_PARTNUM, L"Import");
    popup->AppendMenu(MF_SEPARATOR);
    for (int i = 0; i < 15; ++i)
        popup->AppendMenu(MF_STRING, CQuillmarApp::GetCatalogueCommand(i), L"#" + std::to_wstring(i + 1));
    return popup;
}

// A design menu bar: File, Edit, View, Design, Catalogue, Help; with a
// system menu in front as a maximised document window puts it there.
std::unique_ptr<CMenu> DesignMenu(bool systemMenu = false)
{
    auto bar = std::make_unique<CMenu>();
    bar->CreateMenu();
    if (systemMenu)
        bar->AppendPopup(Popup({SC_RESTORE, 0xF020}), L"");
    // Counted from 0, the catalogue pop-up ends up at position 4, or at 5 when the system menu
    // stands in front.
    bar->AppendPopup(Popup({57600}), L"File");
    bar->AppendPopup(Popup({57643}), L"Edit");
    bar->AppendPopup(Popup({59392}), L"View");
    bar->AppendPopup(Popup({32776}), L"Design");
    bar->AppendPopup(CataloguePopup(), L"Catalogue");
    bar->AppendPopup(Popup({32967}), L"Help");
    return bar;
}

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest()
    {
        // The settings file and the article table both lie in the temporary folder, so each test
        // starts without either and leaves nothing behind.
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strPartnumDir = dir.Folder();
        // Collects the database error codes, so a test can ask for an exact list or for none.
        app.m_code4.SetHandler([this](const qlm::CDbfErrorReport& report) { reported.push_back(report.code); });
        menu = DesignMenu();
        frame.SetMenu(menu.get());
        app.m_pMainWnd = &frame;
    }
    // The frame is declared after the application and so destroyed before it; the pointer is
    // cleared first, or the application would be left with one to a dead window.
    ~CatalogueTest() override { app.m_pMainWnd = nullptr; }

    // Writes the article table with a unique index on REFERENCE. A catalogue is a record
    // PRICE_LIST_n with its name in DESIGN_1 and its alternative name in DESIGN_2.
    void WriteArticles(const std::vector<Row>& rows)
    {
        qlm::CCdxTagDef tag;
        tag.name = "TAG_REF";
        tag.expression = "REFERENCE";
        tag.unique = true;
        ASSERT_TRUE(WriteTable(dir.File(L"ARTICLE.DBU"), {"REFERENCE:C:22", "DESIGN_1:C:60", "DESIGN_2:C:60"}, rows,
                               {tag}));
    }
    void Set(const wchar_t* key, const wchar_t* value) { app.WriteSetting(L"Database", key, value); }
    // The marker shows a setting that is missing, as opposed to one that is stored.
    std::wstring Setting(const wchar_t* key) { return app.GetSetting(L"Database", key, L"(none)"); }

    // The catalogue items of the pop-up (those after the separator).
    std::vector<Item> Catalogues()
    {
        // Checks on each call that the two fixed commands and the separator are still in front,
        // then returns just what follows them.
        std::vector<Item> items = ItemsOf(*FindCataloguePopup(frame.GetMenu()));
        EXPECT_GE(items.size(), 3u);
        EXPECT_EQ(items[0].id, ID_REFRESH_ARTICLES);
        EXPECT_EQ(items[1].id, ID_IMPORT_PARTNUM);
        EXPECT_EQ(items[2].id, 0u);
        items.erase(items.begin(), items.begin() + std::min<std::size_t>(3, items.size()));
        return items;
    }
    // The check that the update handler gives a catalogue command.
    int CheckOf(UINT id)
    {
        // Asks the application's own update handler, as the framework does before it shows a menu;
        // the command must have a handler there.
        CCmdUI ui(id);
        EXPECT_TRUE(ui.DoUpdate(&app, false));
        return ui.m_nCheck;
    }

    CHeadlessHost host;
    qlm::test::TempDir dir;
    CCatalogueTestApp app;
    CFrameWnd frame;
    std::unique_ptr<CMenu> menu;
    std::vector<int> reported;
};

// Names for catalogues 1, 2 and 7; catalogue 5 has only blanks and 3 only
// an alternative name.
const std::vector<Row> kThreeNamed = {
    {"PRICE_LIST_7", "Seventh", "Seventh alt"},
    {"PRICE_LIST_1", "  General  ", " General alt "},
    {"JTA25ED11", "Straight length", ""},
    {"PRICE_LIST_2", "Export", "Export alt"},
    {"PRICE_LIST_3", "", "Installer alt"},
    {"PRICE_LIST_5", "   ", ""},
};

TEST_F(CatalogueTest, ThePopupListsTheFirstFourAndTheNamedCataloguesAfterTheFixedItems)
{
    WriteArticles(kThreeNamed);
    Set(L"CurrentCat", L"2");
    // The order is that of the catalogue numbers, not of the records. The name of 1 is trimmed, 3
    // and 4 take the default text, 5 has only blanks and is left out, and 7 has an id from another
    // block than the first four.
    const std::vector<Item> expected = {{32883, L"General"},      {32884, L"Export"},  {32885, L"Price list 3"},
                                        {32886, L"Price list 4"}, {32689, L"Seventh"}};
    app.RebuildCatalogueMenu();
    EXPECT_EQ(Catalogues(), expected);
    EXPECT_EQ(app.m_nCurrentCat, 2);
    // A second rebuild replaces the items instead of adding to them.
    app.RebuildCatalogueMenu();
    EXPECT_EQ(Catalogues(), expected);
    EXPECT_TRUE(reported.empty());
}

TEST_F(CatalogueTest, JustOneCatalogueOnlyWithExactlyLowerCaseYes)
{
    WriteArticles(kThreeNamed);
    struct Case {
        const wchar_t* justOne;
        const wchar_t* current;
        std::vector<UINT> listed;
        int currentCat;
    };
    const std::vector<UINT> all = {32883, 32884, 32885, 32886, 32689};
    const Case cases[] = {
        {L"yes", L"7", {32689}, 7},
        {L"yes", L"3", {32885}, 3},
        {L"Yes", L"7", all, 7},
        {L"YES", L"2", all, 2},
        {L"no", L"7", all, 7},
        {L"yes", L"9", {}, 0}, // catalogue 9 has no name: not listed, not current
    };
    for (const Case& c : cases) {
        Set(L"JustOneCat", c.justOne);
        Set(L"CurrentCat", c.current);
        // Cleared so that the number checked below comes from this rebuild and not from the
        // previous case.
        app.m_nCurrentCat = 0;
        app.RebuildCatalogueMenu();
        std::vector<UINT> listed;
        for (const Item& item : Catalogues())
            listed.push_back(item.id);
        EXPECT_EQ(listed, c.listed) << c.justOne << " " << c.current;
        EXPECT_EQ(app.m_nCurrentCat, c.currentCat) << c.justOne << " " << c.current;
    }
}

TEST_F(CatalogueTest, ChoosingACatalogueStoresItAndTheNextRebuildChecksIt)
{
    Row twelfth = {"PRICE_LIST_12", "Twelfth", ""};
    std::vector<Row> rows = kThreeNamed;
    rows.push_back(twelfth);
    WriteArticles(rows);
    Set(L"CurrentCat", L"2");
    // Makes the stored catalogue 2 current first, so the command below has something to replace.
    app.SelectCurrentCatalogueMenu();
    ASSERT_EQ(app.m_nCurrentCat, 2);

    // The command of catalogue 12: the ids from 32978 on begin with catalogue 10, so 32980 is two
    // further.
    EXPECT_TRUE(app.RunCommand(32980));
    EXPECT_EQ(Setting(L"CurrentCat"), L"12");
    // Forgets the choice in memory, so the next call can only find 12 in the settings.
    app.m_nCurrentCat = 0;
    app.SelectCurrentCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 12);
    // The list goes by number, so the highest named catalogue is the last item.
    EXPECT_EQ(Catalogues().back(), (Item{32980, L"Twelfth"}));
    EXPECT_EQ(CheckOf(32980), 1);
    EXPECT_EQ(CheckOf(32884), 0);
}

TEST_F(CatalogueTest, EachCatalogueCommandMakesItsCatalogueCurrent)
{
    for (int index = 0; index < 15; ++index) {
        const UINT id = CQuillmarApp::GetCatalogueCommand(index);
        // This test writes no article table: choosing a catalogue works without a name for it.
        ASSERT_TRUE(app.RunCommand(id)) << id;
        EXPECT_EQ(app.m_nCurrentCat, index + 1);
        EXPECT_EQ(Setting(L"CurrentCat"), std::to_wstring(index + 1));
        // Exactly one of the 15 commands may be checked, the one just run.
        for (int other = 0; other < 15; ++other)
            EXPECT_EQ(CheckOf(CQuillmarApp::GetCatalogueCommand(other)), other == index ? 1 : 0) << id;
    }
}

TEST_F(CatalogueTest, CatalogueCommandsByIndex)
{
    // The ids form three blocks: indexes 0 to 5 start at 32883, 6 to 8 at 32689 and 9 to 14 at
    // 32978. An index outside 0 to 14 gives 0, which is no command.
    const std::pair<int, UINT> cases[] = {{-1, 0},     {0, 32883},  {5, 32888},  {6, 32689},
                                          {7, 32690},  {8, 32691},  {9, 32978},  {14, 32983}, {15, 0}};
    for (const auto& [index, command] : cases) {
        EXPECT_EQ(CQuillmarApp::GetCatalogueCommand(index), command) << index;
        if (command != 0) {
            // Indexes count from 0 and catalogues from 1, so command 32689 with index 6 belongs to
            // catalogue 7.
            EXPECT_EQ(CatalogueOfCommand(command), index + 1);
        }
    }
    // A command of the same pop-up that is no catalogue gives 0.
    EXPECT_EQ(CatalogueOfCommand(32875), 0);
}

TEST_F(CatalogueTest, OnlyCataloguesOneToFifteenBecomeCurrent)
{
    const std::pair<int, bool> cases[] = {{16, false}, {0, false}, {-3, false}, {1, true}, {15, true}};
    for (const auto& [number, taken] : cases) {
        // Both places start at 5 in each case, so a refused number must leave the one in memory
        // and the one in the settings alone.
        Set(L"CurrentCat", L"5");
        app.m_nCurrentCat = 5;
        app.SetCurrentCatalogue(number);
        EXPECT_EQ(app.m_nCurrentCat, taken ? number : 5) << number;
        EXPECT_EQ(Setting(L"CurrentCat"), taken ? std::to_wstring(number) : L"5") << number;
    }
}

TEST_F(CatalogueTest, CatalogueNamesTrimmedWithDefaultsForTheFirstFour)
{
    WriteArticles(kThreeNamed);
    struct Case {
        int number;
        bool alternative;
        const wchar_t* current; // [Database] CurrentCat, nullptr: missing
        const wchar_t* name;
    };
    const Case cases[] = {
        {1, false, nullptr, L"General"},
        {1, true, nullptr, L"General alt"},
        {0, false, L"3", L"Price list 3"},
        {0, true, L"3", L"Installer alt"},
        {-1, false, L"7", L"Seventh"},
        {0, false, L"12abc", L""},
        {4, false, nullptr, L"Price list 4"},
        {4, true, nullptr, L""},
        {5, false, nullptr, L""},
        {6, false, nullptr, L""},
        {16, false, nullptr, L""},
    };
    for (const Case& c : cases) {
        // Written for every case, so the setting of the case before does not remain.
        Set(L"CurrentCat", c.current ? c.current : L"");
        // A number of 0 or below asks for the current catalogue, so -1 with a setting of 7 gives
        // "Seventh". The default text fills in just for the ordinary names of catalogues 1 to 4: 4
        // gives "Price list 4", its alternative name stays empty, and so does the name of 5.
        EXPECT_EQ(app.GetCatalogueName(c.number, c.alternative), c.name)
            << c.number << " " << c.alternative << " " << (c.current ? c.current : L"-");
    }
    // Each lookup opens the table for itself and must close it again.
    EXPECT_EQ(app.m_code4.OpenTableCount(), 0u);
}

// "PRICE_LIST_1" finds "PRICE_LIST_10" by its beginning; catalogue 1 must
// not take catalogue 10's record.
TEST_F(CatalogueTest, ACatalogueWithoutItsOwnRecordTakesNoOtherRecord)
{
    WriteArticles({{"PRICE_LIST_10", "Tenth", "Tenth alt"}, {"PRICE_LIST_2", "Export", ""}});
    EXPECT_EQ(app.GetCatalogueName(1, false), L"Price list 1");
    EXPECT_EQ(app.GetCatalogueName(1, true), L"");
    EXPECT_EQ(app.GetCatalogueName(10, false), L"Tenth");

    // The array holds two halves: entry k has its name at k and its alternative name at 15 + k,
    // and numbers[k] says which catalogue it is for. Entries whose number is 0 are passed over.
    std::array<std::wstring, 30> names{};
    names[0] = L"First";
    names[15] = L"First alt";
    std::array<int, 15> numbers{};
    numbers[0] = 1;
    // Catalogue 1 has no record to write to. A search satisfied by the beginning of the key would
    // put "First" into the record of catalogue 10, which the next two checks would show.
    app.SetCatalogueNames(names, numbers, true);
    EXPECT_EQ(app.GetCatalogueName(10, false), L"Tenth");
    EXPECT_EQ(app.GetCatalogueName(10, true), L"Tenth alt");
}

TEST_F(CatalogueTest, WritingNamesKeepsEmptyNamesAndSkipsUnknownNumbers)
{
    // The table holds records for 0 and 16 on purpose: a write for a number outside 1 to 15 would
    // find a record there and be noticed.
    const std::vector<Row> rows = {
        {"PRICE_LIST_1", "General", "General alt"}, {"PRICE_LIST_2", "Export", "Export alt"},
        {"PRICE_LIST_3", "Installer", "Installer alt"}, {"PRICE_LIST_0", "Zero", "Zero alt"},
        {"PRICE_LIST_16", "Sixteen", "Sixteen alt"}, {"JTA25ED11", "Straight length", "Straight"},
    };
    struct Case {
        bool withAlternative;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {true,
         {{"PRICE_LIST_1", "General", "New general alt"}, {"PRICE_LIST_2", "New export", ""},
          {"PRICE_LIST_3", "Installer", "Installer alt"}, {"PRICE_LIST_0", "Zero", "Zero alt"},
          {"PRICE_LIST_16", "Sixteen", "Sixteen alt"}, {"JTA25ED11", "Straight length", "Straight"}}},
        {false,
         {{"PRICE_LIST_1", "General", "General alt"}, {"PRICE_LIST_2", "New export", "Export alt"},
          {"PRICE_LIST_3", "Installer", "Installer alt"}, {"PRICE_LIST_0", "Zero", "Zero alt"},
          {"PRICE_LIST_16", "Sixteen", "Sixteen alt"}, {"JTA25ED11", "Straight length", "Straight"}}},
    };
    for (const Case& c : cases) {
        // The table is written anew, so the second case does not start from the first one's
        // changes.
        WriteArticles(rows);
        std::array<std::wstring, 30> names{};
        std::array<int, 15> numbers{};
        // Entry 0: catalogue 1, no name, a new alternative name.
        numbers[0] = 1;
        // Index 15 + 0, the alternative name of entry 0. Its ordinary name stays empty, so
        // "General" has to survive.
        names[15] = L"New general alt";
        // Entry 1: catalogue 2, a new name, no alternative name.
        numbers[1] = 2;
        // The alternative name at 16 stays empty. It is stored as empty when alternative names are
        // written, and "Export alt" stays when they are not: an empty alternative name clears the
        // old one, an empty ordinary name does not.
        names[1] = L"New export";
        // Entries for catalogues that do not exist or lie outside 1 to 15.
        const int outside[] = {0, 16, -2, 11};
        // Fills entries 2 to 5, with the alternative names from 15 + 2 = 17 on. Of the four
        // numbers only 11 lies in the range, and it has no record.
        for (std::size_t k = 0; k < std::size(outside); ++k) {
            numbers[2 + k] = outside[k];
            names[2 + k] = L"Wrong";
            names[17 + k] = L"Wrong alt";
        }
        app.SetCatalogueNames(names, numbers, c.withAlternative);
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(app.m_code4.OpenTableCount(), 0u);

        // Read back in a context of its own, each record through the index.
        RecordingContext reader;
        // Opened after the application has closed its table, so the values come from the file and
        // not from anything the application still holds.
        qlm::CDbfTable* table = qlm::CDbfTable::Open(reader.Context(), dir.File(L"ARTICLE.DBU"));
        ASSERT_NE(table, nullptr);
        // Seek searches by the selected index, so the tag has to be chosen first.
        table->TagSelect(table->Tag("TAG_REF"));
        for (const Row& row : c.expected) {
            ASSERT_EQ(table->Seek(row[0]), qlm::dbf::kSuccess) << row[0];
            // A search can be met by the beginning of a key, and PRICE_LIST_1 also begins
            // PRICE_LIST_16, so the record's own reference is compared as well.
            EXPECT_EQ(TrimmedBytes(table->Field("REFERENCE")->Bytes()), row[0]);
            EXPECT_EQ(TrimmedBytes(table->Field("DESIGN_1")->Bytes()), row[1]) << row[0];
            EXPECT_EQ(TrimmedBytes(table->Field("DESIGN_2")->Bytes()), row[2]) << row[0];
        }
        // Names are written into existing records only; the unknown numbers have added none.
        EXPECT_EQ(table->RecCount(), static_cast<long>(rows.size()));
        table->Close();
        EXPECT_TRUE(reader.Codes().empty());
    }
}

TEST_F(CatalogueTest, AnArticleTableThatCannotBeOpenedGivesEmptyNamesAndTakesNoNames)
{
    struct Case {
        bool reportOpenErrors;
        std::vector<int> reported;
    };
    const Case cases[] = {{true, {qlm::dbf::kErrOpen}}, {false, {}}};
    const std::string damaged = "not a table at all";
    dir.WriteBytes(L"ARTICLE.DBU", damaged);
    for (const Case& c : cases) {
        // The switch decides just whether the failure is reported; the names and the menu come out
        // the same in both cases.
        app.m_code4.SetReportOpenErrors(c.reportOpenErrors);
        reported.clear();
        // Not even the default text is given here, unlike for a table that opens but has no record
        // for catalogue 1.
        EXPECT_EQ(app.GetCatalogueName(1, false), L"");
        // Compared right after this one lookup, because the calls below open the table again and
        // may report more.
        EXPECT_EQ(reported, c.reported);

        std::array<std::wstring, 30> names{};
        names.fill(L"Name");
        std::array<int, 15> numbers{};
        for (int k = 0; k < 15; ++k)
            numbers[static_cast<std::size_t>(k)] = k + 1;
        app.SetCatalogueNames(names, numbers, true);
        // The file that could not be opened must not be replaced by a new table.
        EXPECT_EQ(dir.ReadBytes(L"ARTICLE.DBU"), damaged);

        app.RebuildCatalogueMenu();
        // The first four catalogues are listed even without names; the others need a name and are
        // left out.
        const std::vector<Item> expected = {{32883, L""}, {32884, L""}, {32885, L""}, {32886, L""}};
        EXPECT_EQ(Catalogues(), expected);
        EXPECT_EQ(app.m_code4.OpenTableCount(), 0u);
    }
}

TEST_F(CatalogueTest, AStoredCatalogueThatIsNotListedLeavesNoneCurrentUntilCatalogueOneIsTaken)
{
    WriteArticles(kThreeNamed);
    Set(L"CurrentCat", L"9");
    // Catalogue 9 has no record and is not among the first four, so it gets no item and cannot be
    // made current.
    app.RebuildCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 0);
    EXPECT_EQ(CheckOf(32883), 0);

    // Rebuilds the menu like the call above, but does not leave the program without a catalogue:
    // it falls back to 1 and stores that.
    app.SelectCurrentCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 1);
    EXPECT_EQ(Setting(L"CurrentCat"), L"1");
    EXPECT_EQ(CheckOf(32883), 1);

    // Without the setting the rebuild takes catalogue 1.
    dir.WriteBytes(L"QLM.INI", "");
    app.m_nCurrentCat = 0;
    app.RebuildCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 1);
}

TEST(CatalogueMenu, ThePopupIsTheFifthOrAfterASystemMenuTheSixth)
{
    const auto design = DesignMenu();
    const auto maximised = DesignMenu(true);
    // GetSubMenu counts from 0, so 4 is the fifth pop-up.
    EXPECT_EQ(FindCataloguePopup(design.get()), design->GetSubMenu(4));
    EXPECT_EQ(FindCataloguePopup(maximised.get()), maximised->GetSubMenu(5));
    // The first item shows that the pop-up found is the catalogue one and not a neighbour.
    EXPECT_EQ(FindCataloguePopup(maximised.get())->GetMenuItemID(0), ID_REFRESH_ARTICLES);

    // A first pop-up that is no system menu does not shift the position.
    auto other = DesignMenu();
    // It has the same two commands as the system menu but in the other order, so its first item is
    // not SC_RESTORE and it is not taken for one.
    other->InsertPopup(0, Popup({0xF020, SC_RESTORE}), L"Other");
    EXPECT_EQ(FindCataloguePopup(other.get()), other->GetSubMenu(4));

    // The idle menu has no catalogue pop-up.
    auto idle = std::make_unique<CMenu>();
    idle->CreateMenu();
    idle->AppendPopup(Popup({57600}), L"File");
    idle->AppendPopup(Popup({32967}), L"Help");
    // With too few pop-ups, or without a menu at all, the answer is null, so a caller has to check
    // before using it.
    EXPECT_EQ(FindCataloguePopup(idle.get()), nullptr);
    EXPECT_EQ(FindCataloguePopup(nullptr), nullptr);
}

// Without the design menu the stored choice must survive: it is still the
// current catalogue.
TEST_F(CatalogueTest, WithoutTheDesignMenuTheStoredCatalogueStaysCurrent)
{
    WriteArticles(kThreeNamed);
    Set(L"CurrentCat", L"7");
    CMenu idle;
    idle.CreateMenu();
    idle.AppendPopup(Popup({57600}), L"File");
    frame.SetMenu(&idle);
    // There is no catalogue pop-up to list 7 in. This must not count as "not listed", or the
    // fallback would store catalogue 1 over the user's choice.
    app.SelectCurrentCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 7);
    EXPECT_EQ(Setting(L"CurrentCat"), L"7");
    // The idle menu's own pop-up must not have received any catalogue items.
    EXPECT_EQ(ItemsOf(*idle.GetSubMenu(0)), (std::vector<Item>{{57600, L"item"}}));
    // The idle menu is local to this test, so the frame gets its own menu back before that one
    // goes.
    frame.SetMenu(menu.get());

    // Without a main window there is no menu to look in; the setting alone has to make 7 current
    // again.
    app.m_pMainWnd = nullptr;
    app.m_nCurrentCat = 0;
    app.RebuildCatalogueMenu();
    EXPECT_EQ(app.m_nCurrentCat, 7);
}

} // namespace

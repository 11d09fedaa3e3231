// The lists read from the catalogue at start: units, ranges, languages and
// element kinds, and the projects folder.
#include "services/CAppFolders.h"
#include "services/CCatalogueLists.h"
#include "services/CCatalogueTexts.h"
#include "services/CSettingsFile.h"
#include "services/CatalogueTables.h"
#include "services/LanguageFiles.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/DbfCodes.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::WriteTable;

// Checks how catalogue tables, language files and settings become the lists the program offers.
// The table tests write small DBF files into a temporary folder, read them through a
// RecordingContext that keeps the engine's error codes, and turn label numbers into texts through
// a fake source backed by two maps. The language tests share a fixture with separate folders for
// catalogue, documents and settings, so a scan's effect on the documents folder can be seen alone.
// The closing tests use CCatalogueLists, whose Read fills the lists and also rewrites the folders
// handed to it.
class CFakeTexts : public CCatalogueTexts {
public:
    std::wstring LanguageText(std::wstring_view number) const override
    {
        // The map's default ordering has no lookup by string view, so the number is copied into a
        // string first.
        auto it = m_language.find(std::wstring(number));
        // An unknown number gives an empty text rather than a failure; the label tests below count
        // on that.
        return it == m_language.end() ? L"" : it->second;
    }
    std::wstring ResourceText(long id) const override
    {
        auto it = m_resources.find(id);
        return it == m_resources.end() ? L"" : it->second;
    }
    std::map<std::wstring, std::wstring> m_language;
    std::map<long, std::wstring> m_resources;
};

// Reduces the entries to their codes, so that one comparison checks both which ranges were read
// and their order.
std::vector<std::wstring> Codes(const std::vector<CRangeEntry>& ranges)
{
    std::vector<std::wstring> codes;
    for (const CRangeEntry& range : ranges)
        codes.push_back(range.m_strId);
    return codes;
}

TEST(CatalogueRanges, CopperAndApodChooseTheRanges)
{
    // JSA and Jsa, like JSC and Jsc, are different ranges that differ only in case, so no
    // comparison of codes may fold case.
    const std::vector<std::wstring> all = {L"JTA", L"JTC", L"JRA", L"JRC", L"JSA", L"JSC", L"Jsa",
                                           L"Jsc", L"JHF", L"JNA", L"JNT", L"OZC", L"JVA", L"JVC"};
    struct Case {
        int copper, apod;
        std::vector<std::wstring> offered;
    };
    // Copper adds JTC, JRC, JSC and JVC. Apod swaps JSA and JSC for Jsa and Jsc, the latter even
    // without copper, and drops JHF, JVA and JVC. The last row gives the same list as 1, 1: values
    // such as -1 and 2 count as set, not just 1.
    const Case cases[] = {
        {0, 0, {L"JTA", L"JRA", L"JSA", L"JHF", L"JNA", L"JNT", L"OZC", L"JVA"}},
        {1, 0, {L"JTA", L"JTC", L"JRA", L"JRC", L"JSA", L"JSC", L"JHF", L"JNA", L"JNT", L"OZC", L"JVA", L"JVC"}},
        {0, 1, {L"JTA", L"JRA", L"Jsa", L"Jsc", L"JNA", L"JNT", L"OZC"}},
        {1, 1, {L"JTA", L"JTC", L"JRA", L"JRC", L"Jsa", L"Jsc", L"JNA", L"JNT", L"OZC"}},
        {-1, 2, {L"JTA", L"JTC", L"JRA", L"JRC", L"Jsa", L"Jsc", L"JNA", L"JNT", L"OZC"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> offered;
        // The result keeps the order of the full list, so each expected list must be written in
        // that order too.
        for (const std::wstring& code : all) {
            if (IsRangeOffered(code, c.copper, c.apod))
                offered.push_back(code);
        }
        EXPECT_EQ(offered, c.offered) << c.copper << " " << c.apod;
    }
    // JTC needs copper, but the lower-case spelling is offered without it, since the rule for JTC
    // does not apply to it.
    EXPECT_TRUE(IsRangeOffered(L"jtc", 0, 0)); // codes compare exactly
}

TEST(CatalogueRanges, FollowTheSeqOrderWithTheirLabels)
{
    TempDir dir;
    // The records are deliberately out of sequence. The file name is in capitals here and in small
    // letters in other tests, and the reader has to find both.
    ASSERT_TRUE(WriteTable(dir.File(L"CATALOG.DBF"), {"ID:C:3", "LIB:N:5:0", "SEQ:N:3:0"},
                           {{"JNA", "1205", "30"}, {"JTC", "1202", "20"}, {"JTA", "1201", "10"},
                            {"OZC", "9999", "25"}, {"JSC", "1204", "5"}}));
    CFakeTexts texts;
    texts.m_language = {{L"1201", L"JT aluminium"}, {L"1202", L"JT copper"}, {L"1205", L"JN lighting"}};
    RecordingContext engine;
    const auto ranges = ReadRanges(engine.Context(), dir.Folder(), texts, 1, 1);
    // With copper and apod both set, JSC is refused although its SEQ of 5 is the lowest. The rest
    // sort by SEQ: JTA 10, JTC 20, OZC 25, JNA 30.
    EXPECT_EQ(Codes(ranges), (std::vector<std::wstring>{L"JTA", L"JTC", L"OZC", L"JNA"}));
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].m_strLabel, L"JT aluminium");
    EXPECT_EQ(ranges[2].m_strLabel, L""); // no such text
    EXPECT_TRUE(engine.Codes().empty());
    // Reading must close the table again; one left open would still be counted in the context.
    EXPECT_EQ(engine.Context().OpenTableCount(), 0u);
}

TEST(CatalogueUnits, FollowTheRecordOrderTrimmed)
{
    TempDir dir;
    // Unit 2 stands before unit 0 to show that record order counts, not IDD. The base coefficient
    // has a leading blank that must be gone after reading, and the last record is blank in every
    // field.
    ASSERT_TRUE(WriteTable(dir.File(L"dims.dbf"),
                           {"IDD:N:3:0", "IDL:C:6", "LIB:N:5:0", "INPUTSTR:C:60", "INPUTCOEF:C:40", "OUTPUTSTR:C:60",
                            "OUTPUTCOEF:C:40", "BASECOEF:C:12"},
                           {{"2", "IN", "1222", "%f|ft|%f|in", "12|1", "%.0f|' |%.1f|\"", "12|1", " 25.4"},
                            {"0", "MM", "1221", "%f|m|%f|mm", "1000|1", "%.0f|mm", "1", "1"},
                            {"", "", "", "", "", "", "", ""}}));
    CFakeTexts texts;
    texts.m_language = {{L"1221", L"Metric"}, {L"1222", L"Inches"}};
    RecordingContext engine;
    const auto units = ReadDimUnits(engine.Context(), dir.Folder(), texts);
    // The blank record is not skipped: it becomes a third unit, whose label is empty.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].m_strIdd, L"2");
    EXPECT_EQ(units[0].m_strIdl, L"IN");
    EXPECT_EQ(units[0].m_strLabel, L"Inches");
    EXPECT_EQ(units[0].m_strInputStr, L"%f|ft|%f|in");
    EXPECT_EQ(units[0].m_strInputCoef, L"12|1");
    EXPECT_EQ(units[0].m_strOutputStr, L"%.0f|' |%.1f|\"");
    EXPECT_EQ(units[0].m_strOutputCoef, L"12|1");
    EXPECT_EQ(units[0].m_strBaseCoef, L"25.4");
    EXPECT_EQ(units[1].m_strIdd, L"0");
    EXPECT_EQ(units[1].m_strLabel, L"Metric");
    EXPECT_EQ(units[2].m_strLabel, L"");
}

TEST(CatalogueDevices, NumbersNameStringsOtherLabelsStay)
{
    TempDir dir;
    // LIB is a character field here, so it can hold a string number or a label of its own. The
    // records are out of ID order.
    ASSERT_TRUE(WriteTable(dir.File(L"devices.dbf"), {"ID:C:3", "LIB:C:30"},
                           {{"8", "31608"}, {"1", "31601"}, {"0", "0"}, {"7", "Pass-through"},
                            {"99", "31699"}, {"32", "12abc"}}));
    CFakeTexts texts;
    // Text 12 is there for the label 12abc: its leading digits are taken as the number, so the
    // device is called Twelve.
    texts.m_resources = {{31601, L"Straight length"}, {31608, L"Special element"}, {12, L"Twelve"}};
    RecordingContext engine;
    const auto devices = ReadDevices(engine.Context(), dir.Folder(), texts);
    std::vector<std::pair<std::wstring, std::wstring>> read;
    for (const CDeviceEntry& device : devices)
        read.emplace_back(device.m_strId, device.m_strLabel);
    // The order is that of the IDs compared as text, which puts 32 before 7. A label of 0 is not
    // looked up and stays 0, and Pass-through has no number to look up.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"0", L"0"},      {L"1", L"Straight length"}, {L"32", L"Twelve"}, {L"7", L"Pass-through"},
        {L"8", L"Special element"}, {L"99", L""}, // an unknown string gives an empty label
    };
    EXPECT_EQ(read, expected);
}

TEST(CatalogueTables, AMissingTableGivesAnEmptyListAfterTheEngineReport)
{
    TempDir dir;
    CFakeTexts texts;
    RecordingContext engine;
    EXPECT_TRUE(ReadDimUnits(engine.Context(), dir.Folder(), texts).empty());
    EXPECT_TRUE(ReadRanges(engine.Context(), dir.Folder(), texts, 1, 0).empty());
    EXPECT_TRUE(ReadDevices(engine.Context(), dir.Folder(), texts).empty());
    // Each of the three reads reports one failure to open, and the reads after it still run.
    EXPECT_EQ(engine.Codes(), (std::vector<int>{qlm::dbf::kErrOpen, qlm::dbf::kErrOpen, qlm::dbf::kErrOpen}));

    // A table that exists but holds no records gives an empty list as well.
    ASSERT_TRUE(WriteTable(dir.File(L"catalog.dbf"), {"ID:C:3", "LIB:N:5:0", "SEQ:N:3:0"}, {}));
    EXPECT_TRUE(ReadRanges(engine.Context(), dir.Folder(), texts, 1, 0).empty());
}

// A language file in UTF-16 with its name, character set and projects folder.
std::string LanguageFile(const std::wstring& name, const std::wstring& chars, const std::wstring& projects)
{
    return qlm::EncodeUtf16LE(L"[LANG]\r\n00000=" + name + L"\r\nCHARS=" + chars + L"\r\n[MSG]\r\n00014=" + projects +
                                  L"\r\n",
                              true);
}

class LanguageScanTest : public ::testing::Test {
protected:
    // Returns the path of the written file, so that a test can hand files to Scan in an order of
    // its choice.
    std::wstring Write(const std::wstring& number, const std::wstring& name, const std::wstring& chars,
                       const std::wstring& projects = L"")
    {
        m_catalogue.WriteBytes(L"QLM_" + number + L".TXT", LanguageFile(name, chars, projects));
        return m_catalogue.File(L"QLM_" + number + L".TXT");
    }
    // Quillmar is the name that takes the place of %APP in a projects folder. Language 033 is
    // current unless a test says otherwise.
    CLanguageScan Scan(const std::vector<std::wstring>& files, const wchar_t* language = L"033")
    {
        return ScanLanguageFiles(files, m_documents.Folder(), language, L"Quillmar", m_settings);
    }
    // Joins key and name in one string per language, so a single comparison covers order, key and
    // name.
    static std::vector<std::wstring> Keys(const CLanguageScan& scan)
    {
        std::vector<std::wstring> keys;
        for (const CLanguageEntry& entry : scan.languages)
            keys.push_back(entry.m_strKey + L" " + entry.m_strName);
        return keys;
    }

    TempDir m_catalogue;
    TempDir m_documents;
    TempDir m_data;
    // Must stay below m_data, whose path it is built from: members are initialised in the order of
    // their declaration.
    CSettingsFile m_settings{m_data.File(L"QLM.INI")};
};

TEST_F(LanguageScanTest, LanguagesAreListedByNumber)
{
    const std::wstring f44 = Write(L"044", L"English", L"LATIN");
    const std::wstring f33 = Write(L"033", L"Français", L"Latin"); // not the exact name: set 1
    const std::wstring f49 = Write(L"049", L"Русский", L"CYRILLIC");
    m_catalogue.WriteBytes(L"QLM_034.TXT", "[LANG]\r\nCHARS=LATIN\r\n"); // no name: passed over
    const std::wstring f81 = Write(L"081", L"日本語", L"JAPANESE");
    const std::wstring f00 = Write(L"abc", L"Nobody", L"LATIN");        // number 0: passed over
    // The number is read from the leading digits, so 44x counts as 44 and its key is written with
    // 044. It is listed beside the other 044 because its character set makes the key different.
    const std::wstring again44 = Write(L"44x", L"English again", L"KOREAN");
    // QLM_777.TXT was never written; a path without a file is passed over like the files without a
    // name or number.
    const auto scan =
        Scan({f44, f33, f49, m_catalogue.File(L"QLM_034.TXT"), f81, f00, again44, m_catalogue.File(L"QLM_777.TXT")});
    // A key is the number in three digits, two hyphens and the character set, as in 049--204 for
    // CYRILLIC.
    EXPECT_EQ(Keys(scan), (std::vector<std::wstring>{L"033--1 Français", L"044--0 English",
                                                     L"044--130 English again", L"049--204 Русский",
                                                     L"081--128 日本語"}));
}

TEST_F(LanguageScanTest, CharacterSetsOfTheList)
{
    // The whole name has to match exactly: CHINESE and CHINESE SIMPLIFIED give different sets,
    // while Latin, KOREAN JOHAB and an empty name all fall back to 1.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"LATIN", 0},   {L"EASTEUROPE", 238}, {L"CYRILLIC", 204}, {L"GREEK", 161}, {L"TURKISH", 162},
        {L"BALTIC", 186}, {L"HEBREW", 177},    {L"ARABIC", 178},   {L"VIETNAMESE", 163}, {L"THAI", 222},
        {L"KOREAN", 130}, {L"CHINESE SIMPLIFIED", 134}, {L"CHINESE", 136}, {L"JAPANESE", 128},
        {L"", 1},        {L"Latin", 1},        {L"KOREAN JOHAB", 1},
    };
    for (const auto& [chars, charSet] : cases)
        EXPECT_EQ(LanguageListCharSet(chars), charSet) << chars;
}

TEST_F(LanguageScanTest, TheFirstExistingProjectsFolderWins)
{
    std::filesystem::create_directory(m_documents.Path() / "Projets Quillmar");
    std::filesystem::create_directory(m_documents.Path() / "Quillmar Projects");
    const std::wstring f44 = Write(L"044", L"English", L"LATIN", L"%APP Projects");
    const std::wstring f33 = Write(L"033", L"Français", L"LATIN", L"Projets %APP");
    // The current language is 033, yet the folder named by 044 is taken: among folders that exist,
    // the order of the files decides.
    EXPECT_EQ(Scan({f44, f33}).projectsDir, m_documents.Folder() + L"Quillmar Projects");
    EXPECT_EQ(Scan({f33, f44}).projectsDir, m_documents.Folder() + L"Projets Quillmar");
}

TEST_F(LanguageScanTest, WithoutOneTheCurrentLanguagesFolderIsMade)
{
    const std::wstring f44 = Write(L"044", L"English", L"LATIN", L"%APP Projects %APP");
    const std::wstring f33 = Write(L"033", L"Français", L"LATIN", L"Projets %APP");
    // No folder exists yet, so the current language decides, although its file comes second in the
    // list.
    const auto scan = Scan({f33, f44}, L"044");
    EXPECT_EQ(scan.projectsDir, m_documents.Folder() + L"Quillmar Projects %APP"); // only the first is replaced
    EXPECT_TRUE(qlm::FolderExists(scan.projectsDir));
    // Only the chosen folder is made; the names from the other languages are merely looked for.
    EXPECT_FALSE(qlm::FolderExists(m_documents.Folder() + L"Projets Quillmar"));
}

// A language file names one folder inside the documents folder, whatever
// its text holds: nothing is made or used outside.
TEST_F(LanguageScanTest, TheProjectsFolderStaysInsideTheDocumentsFolder)
{
    // Only the part before the first slash or backslash is kept, so %APP Projects/../.. becomes
    // Quillmar Projects. Where that part is empty, a single dot or two dots, the documents folder
    // itself is the result and nothing is made.
    const struct {
        const wchar_t* name;
        const wchar_t* made;
    } cases[] = {
        {L"%APP Projects/../..", L"Quillmar Projects"},
        {L"../escaped", L""},
        {L"..", L""},
        {L"/tmp/elsewhere", L""},
        {L"%APP\\..\\..", L"Quillmar"},
        {L"./%APP", L""},
    };
    for (const auto& c : cases) {
        // Each round writes the same language file anew, while folders made by earlier rounds stay
        // and are counted after the loop.
        const std::wstring f44 = Write(L"044", L"English", L"LATIN", c.name);
        const auto scan = Scan({f44}, L"044");
        EXPECT_EQ(scan.projectsDir, m_documents.Folder() + c.made) << c.name;
    }
    std::vector<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator(m_documents.Path()))
        inside.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted before the
    // comparison.
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{"Quillmar", "Quillmar Projects"}));
    // The name ../escaped would have landed beside the documents folder, so its parent is looked
    // at too.
    EXPECT_FALSE(std::filesystem::exists(m_documents.Path().parent_path() / "escaped"));
}

TEST_F(LanguageScanTest, WithoutAnyLanguageTheDocumentsFolderStays)
{
    EXPECT_EQ(Scan({}).projectsDir, m_documents.Folder());
    const std::wstring f44 = Write(L"044", L"English", L"LATIN", L"%APP Projects");
    EXPECT_EQ(Scan({f44}, L"049").projectsDir, m_documents.Folder()); // no file of the current language
}

TEST_F(LanguageScanTest, TheProjectsSettingWinsWhenItsFolderExists)
{
    const std::wstring f44 = Write(L"044", L"English", L"LATIN", L"%APP Projects");
    // This folder does not exist, so the setting is ignored and the language file's folder is made
    // instead.
    m_settings.WriteSetting(L"Database", L"Projects", m_data.File(L"nowhere"));
    EXPECT_EQ(Scan({f44}, L"044").projectsDir, m_documents.Folder() + L"Quillmar Projects");
    m_settings.WriteSetting(L"Database", L"Projects", m_data.File(L"work"));
    std::filesystem::create_directory(m_data.Path() / "work");
    // Quillmar Projects exists by now, made by the scan above, and the setting still comes first.
    EXPECT_EQ(Scan({f44}, L"044").projectsDir, m_data.File(L"work"));
}

TEST_F(LanguageScanTest, ListsTheLanguageFilesOfAFolderInNameOrder)
{
    Write(L"049", L"Deutsch", L"LATIN");
    Write(L"033", L"Français", L"LATIN");
    m_catalogue.WriteBytes(L"qlm_044.txt", LanguageFile(L"English", L"LATIN", L""));
    // Neither a fourth digit nor a further extension is accepted, and the directory below is left
    // out although its name fits.
    m_catalogue.WriteBytes(L"QLM_0444.TXT", "");
    m_catalogue.WriteBytes(L"QLM_044.TXT.bak", "");
    std::filesystem::create_directory(m_catalogue.Path() / "QLM_055.TXT");
    // The pattern ignores case but the sorting does not: capitals come before small letters, so
    // qlm_044.txt follows QLM_049.TXT.
    EXPECT_EQ(ListLanguageFiles(m_catalogue.Folder()),
              (std::vector<std::wstring>{m_catalogue.File(L"QLM_033.TXT"), m_catalogue.File(L"QLM_049.TXT"),
                                         m_catalogue.File(L"qlm_044.txt")}));
    EXPECT_TRUE(ListLanguageFiles(m_catalogue.File(L"missing/")).empty());
}

TEST(CCatalogueLists, NextRangeWalksTheListAndRestarts)
{
    CCatalogueLists lists;
    EXPECT_EQ(lists.GetNextRange(true), nullptr);
    lists.m_arrRanges = {{L"JTA", L"a"}, {L"JRA", L"b"}};
    // Passing true goes back to the start and already hands out the first entry, so the next call
    // with false gives the second.
    ASSERT_NE(lists.GetNextRange(true), nullptr);
    EXPECT_EQ(lists.GetNextRange(false)->m_strId, L"JRA");
    EXPECT_EQ(lists.GetNextRange(false), nullptr);
    // At the end the walk does not wrap round: it keeps giving null until it is restarted with
    // true.
    EXPECT_EQ(lists.GetNextRange(false), nullptr);
    EXPECT_EQ(lists.GetNextRange(true)->m_strId, L"JTA");
}

TEST(CCatalogueLists, ReadsTheFourListsAndSettlesTheProjectsFolder)
{
    TempDir catalogue, documents, data;
    // Jsa is in the table but must not be listed: the settings below hold Copper and nothing for
    // apod, which then counts as not set.
    ASSERT_TRUE(WriteTable(catalogue.File(L"catalog.dbf"), {"ID:C:3", "LIB:N:5:0", "SEQ:N:3:0"},
                           {{"JTC", "1", "2"}, {"JTA", "1", "1"}, {"Jsa", "1", "3"}}));
    // The table has only two of the unit fields; the unit is still read, with its label.
    ASSERT_TRUE(WriteTable(catalogue.File(L"dims.dbf"), {"IDD:N:3:0", "LIB:N:5:0"}, {{"0", "2"}}));
    ASSERT_TRUE(WriteTable(catalogue.File(L"devices.dbf"), {"ID:C:3", "LIB:C:10"}, {{"1", "Straight"}}));
    catalogue.WriteBytes(L"QLM_044.TXT", LanguageFile(L"English", L"LATIN", L"%APP Projects"));
    CSettingsFile settings(data.File(L"QLM.INI"));
    settings.WriteSetting(L"Design", L"Copper", L"1");
    CFakeTexts texts;
    texts.m_language = {{L"1", L"Range"}, {L"2", L"Metric"}};
    CAppFolders folders;
    folders.m_strDbfDir = catalogue.Folder();
    folders.m_strMyDocuments = documents.Folder();
    RecordingContext engine;

    CCatalogueLists lists;
    lists.Read(engine.Context(), settings, texts, folders, L"044", L"Busway");
    EXPECT_EQ(Codes(lists.m_arrRanges), (std::vector<std::wstring>{L"JTA", L"JTC"}));
    ASSERT_EQ(lists.m_arrDimUnits.size(), 1u);
    EXPECT_EQ(lists.m_arrDimUnits[0].m_strLabel, L"Metric");
    ASSERT_EQ(lists.m_arrLanguages.size(), 1u);
    EXPECT_EQ(lists.m_arrLanguages[0].m_strKey, L"044--0");
    ASSERT_EQ(lists.m_arrDevices.size(), 1u);
    EXPECT_EQ(lists.m_arrDevices[0].m_strLabel, L"Straight");
    // Read replaces the documents folder in the caller's object with the projects folder it
    // settled on, so both members name the same folder afterwards.
    EXPECT_EQ(folders.m_strMyDocuments, documents.Folder() + L"Busway Projects");
    EXPECT_EQ(folders.m_strProjectsDir, folders.m_strMyDocuments);
    // After Read the walk stands at the first range, even without a restart.
    EXPECT_EQ(lists.GetNextRange(false)->m_strId, L"JTA");
}

} // namespace

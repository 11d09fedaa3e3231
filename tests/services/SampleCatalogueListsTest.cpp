// The lists of the sample catalogue built from data/, with the English
// language file patched into the program's resources, and the program's
// toolbars with their button pictures.
#include "LanguageTestHost.h"
#include "services/CAppFolders.h"
#include "services/CCatalogueNames.h"
#include "services/CCatalogueLists.h"
#include "services/CCatalogueTexts.h"
#include "services/CLanguageMapping.h"
#include "services/CSettingsFile.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/resources/PngHeader.h"
#include "platform/resources/ProgramResourceTable.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The host's DbfDir() and the fixture's m_folders both take this value, so they point at the same
// tables. It is set up at namespace scope, so ShareDir() must work before any test has run.
const std::wstring kSampleDbf = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");

// A host on the sample catalogue whose resources are a copy of the program's.
class CSampleHost : public CLanguageTestHost {
public:
    // Each image is copied byte by byte into the host's own m_resources. Loading a language then
    // patches this copy, and the program's resource table stays as it is for the other tests.
    CSampleHost()
    {
        m_languageId = L"044";
        for (const CProgramResource& r : ProgramResourceTable()) {
            // A table entry is known by its name when it has one and by its number otherwise; the
            // null test on the name decides which.
            CNameOrOrdinal name = r.name ? CNameOrOrdinal(r.name) : CNameOrOrdinal(r.ordinal);
            m_resources.Add(r.type, name, std::vector<std::uint8_t>(r.image, r.image + r.size));
        }
    }
    std::wstring DbfDir() const override { return kSampleDbf; }
};

// The English language loaded for the start-up, a fresh documents folder and
// settings file.
class SampleCatalogueLists : public ::testing::Test {
protected:
    // The members below are already built when this body runs. The language is loaded here, before
    // a test calls Read(), because m_texts looks its texts up through m_mapping.
    SampleCatalogueLists()
    {
        m_mapping.Load(L"044");
        m_folders.m_strDbfDir = kSampleDbf;
        m_folders.m_strMyDocuments = m_documents.Folder();
    }
    // Kept out of the constructor so that a test can write its settings first; Read() takes
    // m_settings as it stands at the call.
    void Read() { m_lists.Read(m_engine.Context(), m_settings, m_texts, m_folders, L"044", m_host.m_appName); }

    // The order of these members matters, as C++ builds them from top to bottom: m_mapping is
    // built on m_host, m_texts on m_mapping and the host's resources, and m_settings on a path
    // inside m_data.
    CSampleHost m_host;
    CLanguageMapping m_mapping{m_host};
    CLoadedCatalogueTexts m_texts{m_mapping, m_host.m_resources};
    qlm::test::TempDir m_documents;
    qlm::test::TempDir m_data;
    CSettingsFile m_settings{m_data.File(L"QLM.INI")};
    CAppFolders m_folders;
    qlm::test::RecordingContext m_engine;
    CCatalogueLists m_lists;
};

TEST_F(SampleCatalogueLists, ReadInTheLoadedLanguage)
{
    m_settings.WriteSettingInt(L"Design", L"Copper", 1);
    Read();
    EXPECT_TRUE(m_engine.Codes().empty());

    // Each range becomes one "code label" text, so a single comparison checks number, order, codes
    // and labels, and a failure prints the whole list.
    std::vector<std::wstring> ranges;
    for (const CRangeEntry& range : m_lists.m_arrRanges)
        ranges.push_back(range.m_strId + L" " + range.m_strLabel);
    EXPECT_EQ(ranges, (std::vector<std::wstring>{
                          L"JTA JT busway, aluminium", L"JTC JT busway, copper", L"JRA JR compact busway, aluminium",
                          L"JRC JR compact busway, copper", L"JSA JS rising mains, aluminium",
                          L"JSC JS rising mains, copper", L"JHF JHF high-power busway", L"JNA JN lighting busway",
                          L"JNT JN lighting busway, type T", L"OZC OZ busway, copper"}));

    const auto& units = m_lists.m_arrDimUnits;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].m_strIdd, L"0");
    EXPECT_EQ(units[0].m_strLabel, L"Metric (m, cm, mm)");
    // Number formats and units alternate between the bars: this text holds three pairs, for m, cm
    // and mm.
    EXPECT_EQ(units[0].m_strOutputStr, L"%.0f|m |%.0f|cm |%.0f|mm");
    EXPECT_EQ(units[1].m_strIdd, L"1");
    EXPECT_EQ(units[1].m_strInputStr, L"%f|ft|%f|in|%f|'|%f|\"");
    EXPECT_EQ(units[1].m_strBaseCoef, L"25.4");

    ASSERT_EQ(m_lists.m_arrLanguages.size(), 1u);
    EXPECT_EQ(m_lists.m_arrLanguages[0].m_strKey, L"044--0");
    EXPECT_EQ(m_lists.m_arrLanguages[0].m_strName, L"English");
    // The fixture sets only m_strMyDocuments; the projects folder is put into m_folders by Read().
    EXPECT_EQ(m_folders.m_strProjectsDir, m_documents.Folder() + L"Quillmar Projects");

    ASSERT_EQ(m_lists.m_arrDevices.size(), 13u);
    // A label that still holds "MSG_" is a message key that was not replaced by its text. The
    // device's code in the message tells which one failed.
    for (const CDeviceEntry& device : m_lists.m_arrDevices) {
        EXPECT_FALSE(device.m_strLabel.empty()) << device.m_strId;
        EXPECT_EQ(device.m_strLabel.find(L"MSG_"), std::wstring::npos) << device.m_strId;
        if (device.m_strId == L"1") {
            EXPECT_EQ(device.m_strLabel, L"Straight length");
        }
    }
}

TEST_F(SampleCatalogueLists, ApodOffersItsOwnRanges)
{
    m_settings.WriteSettingInt(L"Design", L"APOD", 1);
    Read();
    std::vector<std::wstring> codes;
    // The call with true starts again at the first range, the calls with false go on from there,
    // and null ends the walk. The position is kept inside m_lists, so two walks cannot be mixed.
    for (const CRangeEntry* range = m_lists.GetNextRange(true); range; range = m_lists.GetNextRange(false))
        codes.push_back(range->m_strId);
    // Letter case counts here: Jsa and Jsc are expected with small letters, where the test above
    // expects JSA and JSC.
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"JTA", L"JRA", L"Jsa", L"Jsc", L"JNA", L"JNT", L"OZC"}));
}

// The program's interface is English: so are the sample catalogue's own
// names of its price lists; their alternative names are the currency that
// the pricing windows and the workbooks show beside them.
TEST(SampleCatalogueNames, ThePriceListsAreNamedInEnglish)
{
    qlm::test::RecordingContext engine;
    CCatalogueNames names(engine.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    const struct {
        int number;
        const wchar_t* name;
        const wchar_t* alternative;
    } cases[] = {{1, L"General price list", L"EUR"},
                 {2, L"Export price list", L"EUR"},
                 {3, L"Installer price list", L"EUR"},
                 {4, L"Project price list", L"EUR"}};
    for (const auto& c : cases) {
        // Comparing with a filled optional checks two things at once: a name that was not found
        // would be an empty optional and never equal.
        EXPECT_EQ(names.Read(c.number, false), std::optional<std::wstring>(c.name)) << c.number;
        EXPECT_EQ(names.Read(c.number, true), std::optional<std::wstring>(c.alternative)) << c.number;
    }
    EXPECT_TRUE(engine.Codes().empty());
}

TEST(ProgramToolBars, EachBarHasAPictureForEveryButton)
{
    const CResourceRegistry& resources = CResourceRegistry::Program();
    for (std::uint16_t id : {128, 133, 190, 191, 192}) {
        auto bar = resources.LoadToolBar(id);
        ASSERT_TRUE(bar) << id;
        EXPECT_EQ(bar->width, 16);
        EXPECT_EQ(bar->height, 15);
        // An entry of 0 is a gap between buttons and has no picture, so it is not counted.
        const auto buttons = std::count_if(bar->buttons.begin(), bar->buttons.end(), [](auto b) { return b != 0; });
        auto bitmap = resources.CopyImage(ResourceType::Bitmap, CNameOrOrdinal(id));
        ASSERT_TRUE(bitmap) << id;
        auto header = CPngHeader::Read(*bitmap);
        ASSERT_TRUE(header) << id;
        // The pictures stand side by side in one strip, 16 pixels each: a bar with five buttons
        // needs a bitmap 80 pixels wide and 15 high.
        EXPECT_EQ(header->width, 16u * buttons) << id;
        EXPECT_EQ(header->height, 15u) << id;
    }
    auto status = resources.CopyImage(ResourceType::Icon, CNameOrOrdinal(std::uint16_t{330}));
    ASSERT_TRUE(status);
    auto header = CPngHeader::Read(*status);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 43u);
    EXPECT_EQ(header->height, 18u);
}

} // namespace

// The settings file, the values read from it at start and the folders.
#include "services/CAppFolders.h"
#include "services/CAppSettings.h"
#include "platform/base/Utf16.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qlm::test::TempDir;

// Face and height are set and everything else keeps the LOGFONT defaults, so comparing with such a
// font also checks that reading left weight and style alone.
LOGFONT Font(const wchar_t* face, int height)
{
    LOGFONT font;
    font.SetFaceName(face);
    font.lfHeight = height;
    return font;
}

TEST(CSettingsFile, ReadsWritesAndCutsValues)
{
    TempDir dir;
    CSettingsFile settings(dir.File(L"QLM.INI"));
    // Nothing has been written yet, so both readers hand back the default they were given.
    EXPECT_EQ(settings.GetSetting(L"User", L"Name", L"UnKnown"), L"UnKnown");
    EXPECT_EQ(settings.GetSettingInt(L"Design", L"Copper", 7), 7);

    EXPECT_TRUE(settings.WriteSettingInt(L"Design", L"Offset", -5));
    // Section and key are found whatever their case: Design/Offset was written and design/OFFSET
    // is read.
    EXPECT_EQ(settings.GetSetting(L"design", L"OFFSET", L""), L"-5");
    EXPECT_EQ(settings.GetSettingInt(L"Design", L"Offset", 0), -5);

    const std::wstring longValue(1500, L'v');
    EXPECT_TRUE(settings.WriteSetting(L"User", L"Name", longValue));
    // Reading cuts a text to 999 characters. The limit holds for the default as well, as the next
    // check shows with a key that does not exist.
    EXPECT_EQ(settings.GetSetting(L"User", L"Name", L""), std::wstring(999, L'v'));
    EXPECT_EQ(settings.GetSetting(L"User", L"Missing", longValue).size(), 999u);

    EXPECT_TRUE(settings.WriteSetting(L"Design", L"Empty", L""));
    EXPECT_EQ(settings.GetSettingInt(L"Design", L"Empty", 3), 3); // an empty value gives the default
    EXPECT_TRUE(settings.WriteSetting(L"Design", L"Letters", L"abc"));
    // The key has a text, so the default 3 is not used; letters convert to 0. Only a missing or
    // empty value gives the default here.
    EXPECT_EQ(settings.GetSettingInt(L"Design", L"Letters", 3), 0);
}

TEST(CSettingsFile, AFailedWriteIsReported)
{
    TempDir dir;
    // The write does not create the missing folder, so the file cannot be made and the caller gets
    // false.
    CSettingsFile settings(dir.File(L"missing folder/QLM.INI"));
    EXPECT_FALSE(settings.WriteSetting(L"User", L"Name", L"x"));
}

TEST(CAppSettings, AMissingFileGivesEveryDefault)
{
    TempDir dir;
    CAppSettings settings;
    settings.SetPath(dir.File(L"QLM.INI"));
    settings.m_nLabelFlags.fill(-1); // every value must be set by Read
    settings.Read();

    EXPECT_EQ(settings.m_strUserName, L"UnKnown");
    const std::pair<CAppSettings::ElementColour, COLORREF> colours[] = {
        {CAppSettings::Straight1, RGB(0, 255, 0)},     {CAppSettings::Straight2, RGB(0, 255, 255)},
        {CAppSettings::Straight3, RGB(255, 255, 0)},   {CAppSettings::Straight4, RGB(255, 128, 0)},
        {CAppSettings::Ending, RGB(64, 128, 128)},     {CAppSettings::Special, RGB(192, 192, 192)},
        {CAppSettings::SystemJoint, RGB(0, 178, 0)},   {CAppSettings::UserJoint, RGB(0, 0, 255)},
        {CAppSettings::PassThrough, RGB(0, 0, 0)},     {CAppSettings::UnKnown, RGB(255, 0, 0)},
        {CAppSettings::Tapoff, RGB(200, 200, 200)},    {CAppSettings::FireBarrier, RGB(64, 64, 64)},
        {CAppSettings::Support, RGB(255, 64, 64)},
    };
    // Each colour is checked twice, in the field that Read fills and in DefaultElementColor, so
    // the two must be changed together.
    for (const auto& [colour, value] : colours) {
        EXPECT_EQ(settings.m_clrElement[colour], value) << colour;
        EXPECT_EQ(CAppSettings::DefaultElementColor(colour), value) << colour;
    }
    EXPECT_DOUBLE_EQ(settings.m_fZoom[CAppSettings::ZoomAll], 0.9);
    EXPECT_DOUBLE_EQ(settings.m_fZoom[CAppSettings::ZoomIn], 0.1);
    EXPECT_DOUBLE_EQ(settings.m_fZoom[CAppSettings::ZoomOut], 0.1);
    for (double move : settings.m_fMove)
        EXPECT_DOUBLE_EQ(move, 0.2);
    EXPECT_EQ(settings.m_nJointDebord, 10);
    EXPECT_EQ(settings.m_nRealJoint, 1);
    EXPECT_EQ(settings.m_nBoxDebord, 50);
    EXPECT_EQ(settings.m_bImpFrm, 1);
    EXPECT_EQ(settings.m_bImpBW, 0);
    EXPECT_EQ(settings.m_bAffBW, 0);
    EXPECT_EQ(settings.m_bBackBuffer, 1);
    EXPECT_EQ(settings.m_nSupport, 2);
    EXPECT_EQ(settings.m_bPackaging, 0);

    struct Label {
        int visible, opaque;
        LOGFONT font;
        COLORREF fontColour;
        int flags;
    };
    const COLORREF black = RGB(0, 0, 0);
    // Entries stand in the order of the label kinds, since the loop below uses the kind as index.
    // The one with a bare LOGFONT() is the picture kind, whose font Read does not set.
    const Label labels[CAppSettings::kLabelKindCount] = {
        {1, 0, Font(L"Arial", 9), black, 0},         {1, 0, Font(L"Arial", 7), RGB(0, 0, 255), 0},
        {1, 1, Font(L"Arial", 8), black, 0},         {0, 0, Font(L"Arial", 9), black, 0},
        {1, 0, Font(L"Arial", 9), black, 0},         {0, 0, Font(L"Arial", 9), black, 0},
        {1, 0, Font(L"Arial", 10), black, 16},       {1, 0, LOGFONT(), 0, 0},
        {0, 1, Font(L"Arial", 9), black, 0},         {1, 0, Font(L"Arial", 9), RGB(128, 0, 0), 0},
    };
    for (int kind = 0; kind < CAppSettings::kLabelKindCount; ++kind) {
        const Label& label = labels[kind];
        EXPECT_EQ(settings.m_bLabelVisible[kind], label.visible) << kind;
        EXPECT_EQ(settings.m_bLabelOpaque[kind], label.opaque) << kind;
        EXPECT_EQ(settings.m_lfLabelFont[kind], label.font) << kind;
        EXPECT_EQ(settings.m_clrLabelFont[kind], label.fontColour) << kind;
        // The picture kind has no background read either, so it stays 0 where the other kinds
        // default to white.
        EXPECT_EQ(settings.m_clrLabelBkGrd[kind], kind == CAppSettings::Image ? 0 : RGB(255, 255, 255)) << kind;
        // For the picture kind the -1 put in before Read survives, which shows that Read leaves
        // its flags untouched.
        EXPECT_EQ(settings.m_nLabelFlags[kind], kind == CAppSettings::Image ? -1 : label.flags) << kind;
    }
}

TEST(CAppSettings, ReadsTheValuesOfTheFile)
{
    TempDir dir;
    // Holds good, partial, empty and unreadable values side by side. Keys left out, such as the
    // move down, must still come out with their defaults.
    dir.WriteBytes(L"QLM.INI", "[User]\r\nName=Ada\r\n"
                               "[Colors]\r\nStraight2=10,20,30\r\nSupport=1,2\r\n"
                               "[Zooms]\r\nIn=0.25\r\nAll=x\r\n"
                               "[Moves]\r\nUp=0.5\r\n"
                               "[Design]\r\nJointDebord=abc\r\nBoxDebord=\r\nSupport=3\r\n"
                               "[Database]\r\nPackaging=1\r\n"
                               "[Label]\r\nBranchVisible=yes\r\nDimVisible=ON\r\nPosVisible=t\r\n"
                               "BomVisible=no\r\nRunVisible=0\r\nBusbarVisible=x\r\nImageVisible=False\r\n"
                               "ImageOpaque=True\r\nImageFlags=9\r\nTextFlags=letters\r\nCartFlags=\r\n"
                               "DimensionFont=Courier,-11,700,U\r\nDimFont=Ignored,1\r\nPositionFont=Mono,6\r\n"
                               "DistFontColor=1,1,1\r\nDistBkGrd=2,2,2\r\n");
    CAppSettings settings;
    settings.SetPath(dir.File(L"QLM.INI"));
    settings.Read();

    EXPECT_EQ(settings.m_strUserName, L"Ada");
    EXPECT_EQ(settings.m_clrElement[CAppSettings::Straight2], RGB(10, 20, 30));
    // The text is "1,2": a channel that is not given reads as 0, and the rest of the default
    // colour is not kept.
    EXPECT_EQ(settings.m_clrElement[CAppSettings::Support], RGB(1, 2, 0));
    EXPECT_DOUBLE_EQ(settings.m_fZoom[CAppSettings::ZoomIn], 0.25);
    // The text "x" converts to 0; the default 0.9 serves only when the key is missing.
    EXPECT_DOUBLE_EQ(settings.m_fZoom[CAppSettings::ZoomAll], 0);
    EXPECT_DOUBLE_EQ(settings.m_fMove[CAppSettings::MoveUp], 0.5);
    EXPECT_DOUBLE_EQ(settings.m_fMove[CAppSettings::MoveDown], 0.2);
    EXPECT_EQ(settings.m_nJointDebord, 0); // letters read as 0
    EXPECT_EQ(settings.m_nBoxDebord, 0);   // an empty text too: these keys are converted from their text
    EXPECT_EQ(settings.m_nSupport, 3);
    EXPECT_EQ(settings.m_bPackaging, 1);

    // Text, Cart and Dist have no Visible key in the file and keep their defaults. Entries 4 and 7
    // change from a default of 1 to 0.
    const int visible[CAppSettings::kLabelKindCount] = {1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
    for (int kind = 0; kind < CAppSettings::kLabelKindCount; ++kind)
        EXPECT_EQ(settings.m_bLabelVisible[kind], visible[kind]) << kind;
    EXPECT_EQ(settings.m_bLabelOpaque[CAppSettings::Image], 0); // the picture kind reads only its visibility
    // The file says 9, yet the value is still the 0 the object was made with; no -1 was filled in
    // here as in the test of the defaults.
    EXPECT_EQ(settings.m_nLabelFlags[CAppSettings::Image], 0);
    EXPECT_EQ(settings.m_nLabelFlags[CAppSettings::Text], 0);  // letters through the integer reader
    EXPECT_EQ(settings.m_nLabelFlags[CAppSettings::Cart], 0);  // empty: the default
    // The font text gives face, height, weight and style in that order: "Courier,-11,700,U" is
    // height -11, weight 700, underlined.
    LOGFONT courier = Font(L"Courier", -11);
    courier.lfWeight = 700;
    courier.lfUnderline = 1;
    // The font of this kind comes from DimensionFont, so the DimFont line in the file has no
    // effect, although its visibility is read from DimVisible. Likewise the next font comes from
    // PositionFont, where the missing weight and style keep their defaults.
    EXPECT_EQ(settings.m_lfLabelFont[CAppSettings::Dim], courier);
    EXPECT_EQ(settings.m_lfLabelFont[CAppSettings::Pos], Font(L"Mono", 6));
    EXPECT_EQ(settings.m_clrLabelFont[CAppSettings::Dist], RGB(1, 1, 1));
    EXPECT_EQ(settings.m_clrLabelBkGrd[CAppSettings::Dist], RGB(2, 2, 2));
}

TEST(CAppSettings, ElementColoursByKind)
{
    CAppSettings settings;
    const auto& c = settings.m_clrElement;
    // The place in this list is the kind passed to GetElementColor. Kind 4 has no setting of its
    // own: it is Straight2 darkened, so the default (0, 255, 255) gives (0, 204, 204). Kind 8 is
    // plain 0. Read is not called, so a new object already holds the default colours.
    const COLORREF expected[] = {
        c[CAppSettings::Straight1],   c[CAppSettings::Straight2], c[CAppSettings::Straight3],
        c[CAppSettings::Straight4],   RGB(0, 204, 204),           c[CAppSettings::Ending],
        c[CAppSettings::Special],     c[CAppSettings::PassThrough], 0,
        c[CAppSettings::UserJoint],   c[CAppSettings::UnKnown],   c[CAppSettings::Tapoff],
        c[CAppSettings::SystemJoint], c[CAppSettings::FireBarrier], c[CAppSettings::Support],
    };
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_EQ(settings.GetElementColor(kind), expected[kind]) << kind;
    // Kinds outside 0 to 14, negative ones included, give a fixed green and do not index past the
    // colours.
    for (int kind : {15, -1, 1000})
        EXPECT_EQ(settings.GetElementColor(kind), RGB(0, 255, 0)) << kind;

    settings.m_clrElement[CAppSettings::Straight2] = RGB(255, 101, 9);
    // Worked out from the present Straight2 at each call: 255 gives 204, 101 gives 80.8 and so 80,
    // and 9 gives 7.2 and so 7.
    EXPECT_EQ(settings.GetElementColor(4), RGB(204, 80, 7)); // each channel times 0.8, truncated
}

TEST(CAppSettings, ALanguageWithoutText18FallsBackTo044)
{
    struct Case {
        const char* configured; // nullptr: no [Language] ID
        const char* file033;    // nullptr: no file
        const wchar_t* language;
    };
    // Without a configured ID, 033 is tried. Text 00018 must stand in [MSG] and not be empty, or
    // 044 is taken. The last case has a good file for 033, but 049 is configured, so it goes
    // straight to 044 without trying 033. No file for 044 is ever written here: the fallback is
    // taken without being checked itself.
    const Case cases[] = {
        {nullptr, "[MSG]\r\n00018=Designs\r\n", L"033"},
        {nullptr, "[MSG]\r\n00017=Quillmar\r\n", L"044"},
        {nullptr, "[MSG]\r\n00018=\r\n", L"044"},
        {nullptr, nullptr, L"044"},
        {"033", "[LANG]\r\n00018=Wrong section\r\n", L"044"},
        {"049", "[MSG]\r\n00018=Designs\r\n", L"044"}, // no file of 049
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the settings and language file of one case from
        // reaching the next.
        TempDir dir;
        if (c.configured)
            dir.WriteBytes(L"QLM.INI", std::string("[Language]\r\nID=") + c.configured + "\r\n");
        if (c.file033)
            dir.WriteBytes(L"qlm_033.txt", c.file033);
        CAppSettings settings;
        settings.SetPath(dir.File(L"QLM.INI"));
        settings.ReadLanguageId(dir.Folder());
        EXPECT_EQ(settings.m_strLanguageId, c.language);
        const bool fellBack = std::wstring(c.language) == L"044";
        // Falling back also writes 044 to the settings file, over a configured ID if there was
        // one. A language that passes is not written: the first case still reads "none".
        EXPECT_EQ(settings.GetSetting(L"Language", L"ID", L"none"),
                  fellBack ? L"044" : (c.configured ? qlm::FromUtf8(c.configured) : L"none"));
    }
}

TEST(CAppFolders, FolderSettingsDefaultToTheDataFolder)
{
    struct Case {
        const wchar_t* configured;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"", L"/data/QLM77/DBF/"},
        {L"Default", L"/data/QLM77/DBF/"},
        {L"default", L"default/"}, // only the exact word means the default
        {L"/srv/catalogue", L"/srv/catalogue/"},
        {L"/srv/catalogue/", L"/srv/catalogue/"},
    };
    // An empty setting or the word Default gives the data folder plus the name passed last. Any
    // other text is taken as it is, with a slash added only if it lacks one.
    for (const Case& c : cases)
        EXPECT_EQ(CAppFolders::ResolveFolderSetting(c.configured, L"/data/QLM77/", L"DBF"), c.folder) << c.configured;

    TempDir dir;
    CSettingsFile settings(dir.File(L"QLM.INI"));
    settings.WriteSetting(L"DBF Database", L"Directory", L"Default");
    settings.WriteSetting(L"Database", L"PartnumPath", L"/srv/articles");
    CAppFolders folders;
    // Must be set before ReadCatalogueFolders, which builds the folder for "Default" from it.
    // SettingsPath is built from it too, and not from the file that was just read.
    folders.m_strDataDir = L"/data/QLM77/";
    folders.ReadCatalogueFolders(settings);
    EXPECT_EQ(folders.m_strDbfDir, L"/data/QLM77/DBF/");
    EXPECT_EQ(folders.m_strPartnumDir, L"/srv/articles/");
    EXPECT_EQ(folders.SettingsPath(), L"/data/QLM77/QLM.INI");
}

TEST(CAppFolders, RangeTablePaths)
{
    CAppFolders folders;
    folders.m_strDbfDir = L"/cat/";
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
    };
    // For JT, one more letter and an underscore, the letter is dropped and the name cut to 8
    // characters: JTA_L_OPTIONS becomes JT_L_OPTIONS, then JT_L_OPT. JHF_ names are cut but keep
    // their letter. Other names stay whole, including a small j, a fourth letter before the
    // underscore, or a name as short as JT.
    const Case cases[] = {
        {L"JTA_SPLITENGINE", L"/cat/JT_SPLIT.dbf"},
        {L"JTC_SPLITENGINE", L"/cat/JT_SPLIT.dbf"},
        {L"JHF_CALIBRE", L"/cat/JHF_CALI.dbf"},
        {L"JTA_AB", L"/cat/JT_AB.dbf"},
        {L"JTA_L_OPTIONS", L"/cat/JT_L_OPT.dbf"},
        {L"JTA_", L"/cat/JT_.dbf"},
        {L"OZC_SPLITENGINE", L"/cat/OZC_SPLITENGINE.dbf"},
        {L"jTA_SPLITENGINE", L"/cat/jTA_SPLITENGINE.dbf"},
        {L"JTAX_HOUSING", L"/cat/JTAX_HOUSING.dbf"},
        {L"JT", L"/cat/JT.dbf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folders.GetRangeTablePath(c.name), c.path) << c.name;
}

TEST(CAppFolders, EnvironmentFolders)
{
    TempDir dir;
    ::setenv("XDG_DATA_HOME", qlm::ToUtf8(dir.Folder() + L"share").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", "/home/ada/Papers", 1);
    CAppFolders folders;
    folders.InitFromEnvironment();
    EXPECT_EQ(folders.m_strDataDir, dir.Folder() + L"share/QLM77/");
    EXPECT_EQ(folders.m_strMyDocuments, L"/home/ada/Papers/");
    // The share folder does not exist yet, so both it and QLM77 have to be created. The write on
    // the next line fails if the folder is missing.
    EXPECT_TRUE(folders.MakeDataFolder());
    EXPECT_TRUE(CSettingsFile(folders.SettingsPath()).WriteSetting(L"User", L"Name", L"Ada"));
    // Has to stop the test when empty, because back() on an empty string is undefined.
    ASSERT_FALSE(folders.m_strAppDir.empty());
    EXPECT_EQ(folders.m_strAppDir.back(), L'/');

    ::setenv("XDG_DATA_HOME", "relative/share", 1); // ignored: not absolute
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("HOME", "/home/ada", 1);
    // A second call replaces the folders of the first. With the relative path ignored and the
    // documents variable unset, both are built from HOME.
    folders.InitFromEnvironment();
    EXPECT_EQ(folders.m_strDataDir, L"/home/ada/.local/share/QLM77/");
    EXPECT_EQ(folders.m_strMyDocuments, L"/home/ada/Documents/");
}

} // namespace

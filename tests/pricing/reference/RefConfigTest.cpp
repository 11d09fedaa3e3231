// The reference configuration: the first load's "ref_conf.all", what a
// "ref_conf.cfg" made from it offers with and without APOD and Copper, the
// maximum rating, arrangement and option keys, the line variants, the
// connection choice, damaged values, the Special modes, and the tap-off
// defaults taken from REF_COFF rows.

#include "platform/base/PathUtil.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/reference/CRefConfigLoader.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/RefTapOffRules.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "platform/base/Utf16.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test gets a fresh fixture with its own folder and model. A test prepares ref_conf.cfg with
// CfgFromAll and Write, calls Load to read it into the model, then looks at the model directly or
// through Offered and Block.
class RefConfigTest : public ::testing::Test {
protected:
    std::wstring Cfg() const { return dir.File(L"ref_conf.cfg"); }
    std::wstring All() const { return dir.File(L"ref_conf.all"); }

    // Loads into the model; the first load writes ref_conf.all.
    void Load(bool first = false, CRefConfigLoader::Settings settings = {})
    {
        // Set again before every load because the loader clears the flag of a family with nothing
        // to offer. Without this, a family hidden by one load would stay hidden in the next.
        model.m_bFamilyShown = {false, false, true, true};
        model.m_nSpecialMode = settings.specialMode;
        bool firstLoad = first;
        CPricingConfigFiles files(dir.File(L""), L"ref_conf", firstLoad);
        CRefConfigLoader(files, settings, tapOffs)
            .Load(model.m_config, model.m_nConnChoice, model.m_bFamilyShown, model.m_bKindShown);
        files.Finish();
    }
    // ref_conf.cfg made from the first ref_conf.all.
    void CfgFromAll()
    {
        // The default settings are used here whatever mode the test is about, so the file copied
        // is the same each time. Overwriting lets a test call this again to bring back keys it has
        // deleted.
        Load(true);
        std::filesystem::copy_file(dir.Path() / "ref_conf.all", dir.Path() / "ref_conf.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value)
    {
        qlm::CProfileFile(Cfg()).WriteString(section, key, value);
    }
    // Codes a kind as 10 x family + kind, so 31 is kind 1 of family 3. A kind counts only if its
    // family is shown too. The loops give ascending codes, and the expected lists must be in that
    // order.
    std::vector<int> Offered()
    {
        std::vector<int> kinds;
        for (int family = 0; family < 4; ++family)
            for (int kind = 0; kind < kRefKinds; ++kind)
                if (model.m_bFamilyShown[static_cast<std::size_t>(family)] &&
                    model.m_bKindShown[static_cast<std::size_t>(family)][static_cast<std::size_t>(kind)])
                    kinds.push_back(10 * family + kind);
        return kinds;
    }
    const int* Block(int kind, int rating, int arrangement, int type = 1)
    {
        CRefLine& line = model.Line(0);
        line.m_nKind = kind;
        line.m_nRating = rating;
        line.m_nArrangement = arrangement;
        model.m_nCurLine = 0;
        return model.GetParamBlock(type);
    }

    qlm::test::TempDir dir;
    CRefFormModel model;
    // Left as constructed except in the test of the sample rules, which sets it before Load passes
    // it to the loader.
    CRefConfigLoader::TapOffDefaults tapOffs;
};

TEST_F(RefConfigTest, TheFirstLoadWritesEveryKeyItConsultsAndAMissingFileOffersNothing)
{
    // No ref_conf.cfg exists yet, so what is written to ref_conf.all can only come from the
    // built-in configuration.
    Load(true);
    const qlm::CProfileFile all(All());
    EXPECT_EQ(all.GetSectionNames(), (std::vector<std::wstring>{L"JDP", L"JBA", L"JBB", L"JNA", L"JSA", L"Jsc-APOD",
                                                                 L"JBX", L"Jsa-APOD", L"JSC"}));
    EXPECT_EQ(all.GetString(L"JNA", L"CALMAX", L""), L"160");
    EXPECT_EQ(all.GetString(L"JNA", L"OPT1", L""), L"0");
    // The default "-" tells a key that is absent from one that is there with an empty value.
    EXPECT_EQ(all.GetString(L"JNA", L"OPT2", L"-"), L"-");
    EXPECT_EQ(all.GetString(L"JSA", L"ALIM1", L""), L"0");   // built-in state 1
    EXPECT_EQ(all.GetString(L"JSA", L"SUPPL", L""), L"1");
    EXPECT_EQ(all.GetString(L"JDP", L"FC10", L""), L"2");    // built-in state 2
    EXPECT_EQ(all.GetString(L"JSA", L"CHOIX4D", L"-"), L"-"); // never written
    EXPECT_EQ(all.GetString(L"JBA", L"CHOIXLUM", L""), L"1");
    EXPECT_EQ(all.GetString(L"JBA", L"CHOIXCONN", L"-"), L"-");
    EXPECT_EQ(all.GetString(L"JNA", L"FIX5", L""), L"0");
    EXPECT_EQ(all.GetString(L"JSA", L"FIX5", L"-"), L"-"); // state 0: no key
    EXPECT_TRUE(Offered().empty());
    EXPECT_FALSE(model.m_bFamilyShown[2]);
    EXPECT_FALSE(model.m_bFamilyShown[3]);
    // A later load of the process leaves ref_conf.all alone.
    std::filesystem::remove(dir.Path() / "ref_conf.all");
    // The file was removed first, so a load that wrote it again would show.
    Load(false);
    EXPECT_FALSE(qlm::FileExists(All()));
}

TEST_F(RefConfigTest, ACfgMadeFromTheFirstAllOffersByCopperAndApod)
{
    CfgFromAll();
    struct Case {
        bool copper, apod;
        std::vector<int> kinds; // 10 x family + kind
    };
    // Copper adds kind 8 of family 2 only while APOD is off. APOD puts kinds 5 and 7 in the place
    // of kind 4, and Copper then changes nothing. Family 3 is the same in all four cases.
    const Case cases[] = {
        {false, false, {23, 24, 31, 32}},
        {true, false, {23, 24, 28, 31, 32}},
        {false, true, {23, 25, 27, 31, 32}},
        {true, true, {23, 25, 27, 31, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "copper " << c.copper << " apod " << c.apod);
        Load(false, {0, c.copper, c.apod});
        EXPECT_EQ(Offered(), c.kinds);
    }
    // The last case loaded with Copper and APOD on, so the default settings are loaded again
    // before the values are checked.
    Load();
    // Entries 0, 5 and 6 are the arrangements on offer; entry 8 is not an arrangement but the
    // maximum rating.
    EXPECT_EQ(model.m_config.m_nArrangements[kRefKindJSA], (std::array<int, 9>{1, 0, 0, 0, 0, 1, 1, 0, 1000}));
    EXPECT_EQ(model.m_config.m_nRatings[kRefKindJNA], (std::array<int, 10>{40, 63, 100, 160}));
    // A key that exists for the kind but is missing from the file gives 0, as for option 8. An
    // option that has no key at all keeps its built-in state, as for option 16.
    const auto& jsa = model.m_config.Options(kRefKindJSA);
    EXPECT_EQ(jsa[0], 1);
    EXPECT_EQ(jsa[8], 0);  // CHOIX4D is not in the file
    EXPECT_EQ(jsa[16], 2); // no key: the built-in state
    EXPECT_EQ(jsa[33], 2);
    EXPECT_EQ(jsa[55], 3);
    EXPECT_EQ(model.m_config.Options(kRefKindJBA)[42], 0); // FLAGS 0 of the file
    EXPECT_EQ(model.m_config.Options(kRefKindJBA)[45], 2); // CHOIXLUM 1
    EXPECT_EQ(model.m_config.Options(kRefKindJBA)[46], 1);
    EXPECT_EQ(model.m_nConnChoice[kRefKindJBA], (std::array<int, 5>{-1, -1, -1, -1, -1}));
}

TEST_F(RefConfigTest, KeysLowerOrSwitchOffWhatIsBuiltIn)
{
    struct Case {
        const char* name;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value; // null: the key is removed
        int kind, entry;      // entry of the arrangements (0 to 8) or, from 100 on, option entry - 100
        int expected;
    };
    // CALMAX goes down to a rating that exists: 300 gives 250, and 90 gives 0 because JSA starts
    // at 100. An OPT value is stored plus one, so that 0 is left for a missing key; negative
    // values count as 0 and huge ones stop at 1000000000 before the one is added. Option values 1,
    // 2, 3 and 4 become states 3, 4, 6 and 7, larger ones count as 4, and text or a negative
    // number counts as 0, which is state 1. CHOIXLUM alone sets both options 45 and 46.
    const Case cases[] = {
        {"CALMAX 300", L"JSA", L"CALMAX", L"300", kRefKindJSA, 8, 250},
        {"CALMAX 90", L"JSA", L"CALMAX", L"90", kRefKindJSA, 8, 0},
        {"CALMAX above the built-in", L"JNA", L"CALMAX", L"500", kRefKindJNA, 8, 160},
        {"CALMAX missing", L"JNA", L"CALMAX", nullptr, kRefKindJNA, 8, 0},
        {"CALMAX text", L"JNA", L"CALMAX", L"abc", kRefKindJNA, 8, 0},
        {"OPT1 2", L"JSA", L"OPT1", L"2", kRefKindJSA, 5, 3},
        {"OPT1 -1", L"JSA", L"OPT1", L"-1", kRefKindJSA, 5, 1},
        {"OPT1 missing", L"JSA", L"OPT1", nullptr, kRefKindJSA, 5, 0},
        {"OPT1 huge", L"JSA", L"OPT1", L"99999999999999", kRefKindJSA, 5, 1000000001},
        {"option 2", L"JSA", L"ALIM2", L"2", kRefKindJSA, 101, 4},
        {"option 1", L"JSA", L"ALIM2", L"1", kRefKindJSA, 101, 3},
        {"option 3", L"JSA", L"ALIM2", L"3", kRefKindJSA, 101, 6},
        {"option 4", L"JSA", L"ALIM2", L"4", kRefKindJSA, 101, 7},
        {"option 77", L"JSA", L"ALIM2", L"77", kRefKindJSA, 101, 7},
        {"option -3", L"JSA", L"ALIM2", L"-3", kRefKindJSA, 101, 1},
        {"option text", L"JSA", L"ALIM2", L"x2", kRefKindJSA, 101, 1},
        {"option missing", L"JSA", L"ALIM2", nullptr, kRefKindJSA, 101, 0},
        {"FLAGS missing", L"JBA", L"FLAGS", nullptr, kRefKindJBA, 142, 1},
        {"FLAGS 3", L"JBA", L"FLAGS", L"3", kRefKindJBA, 142, 1},
        {"SUPPL", L"JNA", L"SUPPL", L"0", kRefKindJNA, 155, 1},
        {"CHOIXLUM missing", L"JBA", L"CHOIXLUM", nullptr, kRefKindJBA, 145, 1},
        {"CHOIXLUM missing, second", L"JBA", L"CHOIXLUM", nullptr, kRefKindJBA, 146, 0},
        {"CHOIXLUM 2", L"JBA", L"CHOIXLUM", L"2", kRefKindJBA, 146, 2},
        {"CHOIXLUM 102", L"JBA", L"CHOIXLUM", L"102", kRefKindJBA, 145, 0},
        {"CHOIXLUM 7", L"JBA", L"CHOIXLUM", L"7", kRefKindJBA, 145, 1},
    };
    CfgFromAll();
    // The untouched bytes are written back before each case, so every case differs from the made
    // file by one key and the order of the cases does not matter.
    const std::string made = dir.ReadBytes(L"ref_conf.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.WriteBytes(L"ref_conf.cfg", made);
        if (c.value)
            Write(c.section, c.key, c.value);
        else
            qlm::CProfileFile(Cfg()).DeleteKey(c.section, c.key);
        Load();
        // Entries from 100 on address an option, so 142 is option 42; the lower ones address the
        // arrangement array directly.
        const int got = c.entry >= 100
                            ? model.m_config.Options(c.kind)[static_cast<std::size_t>(c.entry - 100)]
                            : model.m_config.m_nArrangements[static_cast<std::size_t>(c.kind)][static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RefConfigTest, NoArrangementLeftFallsBackToTheFirstOrTheFourth)
{
    for (const int special : {0, 2}) {
        // Runs inside the loop because the first pass has deleted the OPT keys from the file.
        CfgFromAll();
        for (const wchar_t* key : {L"OPT0", L"OPT1", L"OPT2"})
            qlm::CProfileFile(Cfg()).DeleteKey(L"JBA", key);
        Load(false, {special, false, false});
        const auto& arrangements = model.m_config.m_nArrangements[kRefKindJBA];
        // With all three keys gone a kind must still have one arrangement: entry 0 normally, entry
        // 4 in Special mode 2.
        EXPECT_EQ(arrangements[0], special == 2 ? 0 : 1);
        EXPECT_EQ(arrangements[4], special == 2 ? 1 : 0);
    }
}

TEST_F(RefConfigTest, TheConnectionChoiceAndTheSpecialModes)
{
    CfgFromAll();
    Write(L"JBA", L"CHOIXCONN", L"222");
    Load();
    EXPECT_EQ(model.m_nConnChoice[kRefKindJBA][0], 222);
    EXPECT_EQ(model.m_nConnChoice[kRefKindJNA][0], -1); // only JDP, JBA and JBB have one
    // The key 222 is still in the file, so the -1 comes from the mode itself. Mode 2 also narrows
    // the conductors, to entries 1 and 4 for JBB and to entry 1 for JBA.
    Load(false, {2, false, false});
    EXPECT_EQ(model.m_nConnChoice[kRefKindJBA][0], -1);
    EXPECT_EQ(model.m_config.m_nConductors[kRefKindJBB], (std::array<int, 5>{0, 1, 0, 0, 1}));
    EXPECT_EQ(model.m_config.m_nConductors[kRefKindJBA], (std::array<int, 5>{0, 1, 0, 0, 0}));
    // Special mode 1: JBB is not read, JBA is read from its section "JLE".
    Write(L"JLE", L"CALMAX", L"25");
    // The section holds just these two keys. The options that JBA has in its own section therefore
    // read as missing, which shows that the two sections are not mixed.
    Write(L"JLE", L"OPT0", L"0");
    Load(false, {1, false, false});
    EXPECT_EQ(Offered(), (std::vector<int>{23, 24, 31}));
    EXPECT_EQ(model.m_config.MaxRating(kRefKindJBA), 25);
    EXPECT_EQ(model.m_config.Options(kRefKindJBA)[3], 0); // JLE has no option 3
}

TEST_F(RefConfigTest, TapOffDefaultsKeepTheCategoriesWithRulesAndFillTheAutomaticSlots)
{
    // Only the rows for JDP give an IP2 value; the default leaves it empty for the rest.
    auto row = [](const wchar_t* prod, const wchar_t* param, int fct, const wchar_t* pos, const wchar_t* ip2 = L"") {
        CRefTapOffRow r;
        r.m_strProd = prod;
        r.m_strParam = param;
        r.m_nFct = fct;
        r.m_strPos = pos;
        r.m_strIP2 = ip2;
        return r;
    };
    const std::vector<CRefTapOffRow> rows = {
        row(L"JN ", L"R", 3, L"11"),  row(L"JN ", L"L", 9, L"21"),   row(L"JN ", L"", 5, L"21"),
        row(L"JN ", L"R", 7, L"22"),  row(L"JN ", L"R", 201, L"41"), row(L"JN ", L"R", 8, L"5"),
        row(L"JS ", L"R", 4, L"31"),  row(L"JD ", L"R", 12, L"12", L"C3"), row(L"JBKD", L"R", 20, L"21", L"C9"),
        row(L"JBL ", L"R", 30, L"11"),
    };
    // All categories start at 1, so each 0 afterwards was cleared by the call. The 5 in slot 0
    // must survive, as only the slots behind it are automatic.
    std::array<int, 7> categories{1, 1, 1, 1, 1, 1, 1};
    std::array<int, 5> slots{5, 0, 0, 0, 0};
    ApplyRefTapOffDefaults(rows, kRefKindJNA, 0, categories, slots, nullptr);
    EXPECT_EQ(categories, (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0}));
    // The first digit of the position picks the slot, and the low 16 bits hold m_nFct less one:
    // position 11 with 3 gives 2 in slot 1, position 21 with 5 gives 4 in slot 2. The earlier row
    // for 21 has the parameter "L" and is passed over, position 22 fills no slot, and the row with
    // 201 counts for neither slot nor category.
    EXPECT_EQ(slots, (std::array<int, 5>{5, 2 | (54 << 16), 4 | (54 << 16), 0, 0}));

    std::array<int, 9> sections{};
    categories = {1, 1, 0, 0, 0, 0, 0};
    slots = {0, 0, 0, 0, 0};
    ApplyRefTapOffDefaults(rows, kRefKindJDP, 0, categories, slots, sections.data());
    // The array started with zeros, so the -1 entries show that it is reset as a whole. Entry 3
    // comes from the row with "C3": 12 less one is 11.
    EXPECT_EQ(sections, (std::array<int, 9>{-1, -1, -1, 11, -1, -1, -1, -1, -1}));
    EXPECT_EQ(slots[2], 19 | (54 << 16)); // "JBKD" counts for JDP

    categories = {1, 0, 0, 0, 0, 0, 0};
    slots = {0, 0, 0, 0, 0};
    ApplyRefTapOffDefaults(rows, kRefKindCable, 0, categories, slots, nullptr);
    // The cable takes the "JBL " row, 30 less one, with 1 in the upper half where the other kinds
    // have 54.
    EXPECT_EQ(slots[1], 29 | (1 << 16));
    // All of the first five categories 0: nothing changes.
    categories = {0, 0, 0, 0, 0, 1, 1};
    ApplyRefTapOffDefaults(rows, kRefKindJNA, 0, categories, slots, nullptr);
    EXPECT_EQ(categories, (std::array<int, 7>{0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(RefConfigTest, TheSampleTapOffRulesGiveJbaItsAutomaticSlots)
{
    qlm::test::RecordingContext context;
    // Captures the context by reference, so it may only be called while this test runs. The
    // sections pointer is handed through unchanged.
    tapOffs = [&context](int kind, std::array<int, 7>& categories, std::array<int, 5>& slots, int* sections) {
        return LoadRefTapOffDefaults(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), kind, 0, categories,
                                     slots, sections);
    };
    std::filesystem::copy_file(qlm::test::ShareDir() + "/ref_conf.cfg", dir.Path() / "ref_conf.cfg");
    // The automatic slots belong to the connection choice: a kind without one keeps -1 in them, as
    // JNA shows below.
    Write(L"JBA", L"CHOIXCONN", L"1");
    Load();
    // Slot 0 is the choice from the file, the other four come from the sample rows.
    EXPECT_EQ(model.m_nConnChoice[kRefKindJBA],
              (std::array<int, 5>{1, 0 | (54 << 16), 3 | (54 << 16), 4 | (54 << 16), 5 | (54 << 16)}));
    const auto& options = model.m_config.Options(kRefKindJBA);
    // The seven tap-off categories are kept among the options, at 48 to 54; here the first four
    // remain.
    EXPECT_EQ(std::vector<int>(options.begin() + 48, options.begin() + 55), (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(model.m_nConnChoice[kRefKindJNA][1], -1); // no connection choice: no automatic slot
    EXPECT_EQ(model.m_config.Options(kRefKindJNA)[52], 0);
    EXPECT_TRUE(context.Codes().empty());
}

// --- the option block ----------------------------------------------------------------

TEST_F(RefConfigTest, TheOptionBlockFollowsRatingAndArrangement)
{
    CfgFromAll();
    Load();
    struct Case {
        int kind, rating, arrangement;
        std::vector<std::pair<int, int>> entries; // option, expected state
    };
    // For JSA option 28 is off up to 250 A and on from 630 A, where 29 to 31 go off. For JBA
    // options 0 and 3 are on at 25 A and off at 40 A, and arrangement 2 switches off 8 as well.
    // For JNA at 100 A arrangement 2 turns 5 and 23 off and 26 on.
    const Case cases[] = {
        {kRefKindJSA, 100, 0, {{28, 0}, {29, 1}, {30, 1}, {31, 1}, {8, 0}, {37, 1}, {38, 1}}},
        {kRefKindJSA, 250, 0, {{28, 0}, {29, 0}, {30, 1}, {31, 1}}},
        {kRefKindJSA, 630, 0, {{28, 1}, {29, 0}, {30, 0}, {31, 0}, {44, 0}}},
        {kRefKindJSA, 1000, 0, {{28, 1}, {29, 0}, {30, 0}, {31, 0}}},
        {kRefKindJBA, 25, 0, {{0, 1}, {3, 1}, {5, 1}, {8, 1}, {39, 1}, {40, 1}}},
        {kRefKindJBA, 40, 0, {{0, 0}, {3, 0}, {5, 1}, {8, 1}}},
        {kRefKindJBA, 40, 2, {{0, 0}, {3, 0}, {5, 1}, {8, 0}}},
        {kRefKindJNA, 160, 0, {{5, 0}, {23, 0}, {26, 0}}},
        {kRefKindJNA, 100, 2, {{5, 0}, {23, 0}, {26, 2}}},
        {kRefKindJNA, 100, 0, {{5, 1}, {23, 2}, {26, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.rating << " A arrangement " << c.arrangement);
        // Set for each case anew, so that no case depends on what an earlier call left in the
        // model.
        model.m_nFixingSel = 10;
        const int* block = Block(c.kind, c.rating, c.arrangement);
        for (const auto& [option, state] : c.entries)
            EXPECT_EQ(block[option], state) << "option " << option;
    }
}

TEST_F(RefConfigTest, TheOptionBlockMovesSelectionsAndClearsCounters)
{
    CfgFromAll();
    Load();
    // The calls in this test build on one another: each starts from the selections and counters
    // that the one before left on the same line.
    model.m_nFeedSel = 28;
    model.m_nFixingSel = 9;
    model.Line(0).m_aCounters[8] = 1;
    Block(kRefKindJSA, 1000, 0);
    EXPECT_EQ(model.m_nFeedSel, 28); // above 400 A option 28 stays
    // Option 8 is off for JSA, so the counter for it on the line goes back to 0.
    EXPECT_EQ(model.Line(0).m_aCounters[8], 0);
    Block(kRefKindJSA, 250, 0);
    EXPECT_EQ(model.m_nFeedSel, 0); // option 29 is off too
    model.m_nFeedSel = 0;
    model.m_nStraightSel = 3;
    Block(kRefKindJBA, 40, 0);
    // Options 0 and 3 are off for JBA at 40 A, so each selection moves on to the next option, 0 to
    // 1 and 3 to 4.
    EXPECT_EQ(model.m_nFeedSel, 1);
    EXPECT_EQ(model.m_nStraightSel, 4);
    model.Line(0).m_aCounters[26] = 5;
    Block(kRefKindJNA, 100, 0);
    // Option 26 is 0 for JNA at 100 A in arrangement 0, so its counter must not keep the 5.
    EXPECT_EQ(model.Line(0).m_aCounters[26], 0);
    // Types 2 to 4: ratings up to the maximum, conductors, arrangements.
    Write(L"JSA", L"CALMAX", L"630");
    Load();
    const int* ratings = Block(kRefKindJSA, 100, 0, 2);
    // The ratings stop at the lowered maximum of 630, and the rest of the ten entries are 0.
    EXPECT_EQ(std::vector<int>(ratings, ratings + 10), (std::vector<int>{100, 160, 250, 400, 500, 630, 0, 0, 0, 0}));
    // The two ends of the range come from two separate calls, which works only if the model
    // returns the same array both times.
    EXPECT_EQ(std::vector<int>(Block(kRefKindJBB, 25, 0, 3), Block(kRefKindJBB, 25, 0, 3) + 5),
              (std::vector<int>{1, 1, 1, 1, 1}));
    // Entry 8 of the arrangement block carries the maximum rating, as in the configuration.
    EXPECT_EQ(Block(kRefKindJSA, 100, 0, 4)[8], 630);
}

} // namespace

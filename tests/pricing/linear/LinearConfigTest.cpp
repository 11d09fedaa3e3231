// The configuration of the linear form from "lin_conf.cfg": the ranges and
// their order per family, the option rows, the template "lin_conf.all" of
// the first load, and the tap-off groups that the rules allow.

#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "platform/profile/CProfileFile.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Loads the configuration from a temporary folder into fresh models and checks order, options and
// tap-off groups. The folder lives as long as the test, so one Load can leave a ".all" that
// CopyAllToCfg turns into the ".cfg" of the next. The global g_bLinConfigFirstLoad decides whether
// a load writes the ".all"; a load clears it, and a test sets it again to act as a new process.
// The rules must be filled before Load, whose filter reads them. The destructor restores the
// global flag and the APOD spelling, which would otherwise reach the next test.
class LinearConfigTest : public ::testing::Test {
protected:
    LinearConfigTest() { g_bLinConfigFirstLoad = true; }
    ~LinearConfigTest() override
    {
        g_bLinConfigFirstLoad = true;
        SetLinearApodRanges(false);
    }
    // One load into a fresh model.
    CLinearFormModel Load(bool copper = false, bool apod = false)
    {
        CLinearFormModel model;
        CPricingConfigFiles files(dir.Folder(), L"lin_conf", g_bLinConfigFirstLoad);
        CLinearConfigInput input;
        input.copper = copper;
        input.apod = apod;
        input.tapOffFilter = [this](int code, int family, int* groups) {
            LoadTapOffDefaults(&rules, code, family, groups);
        };
        LoadLinearConfig(model, files, input);
        return model;
    }
    // The ".cfg" made from the ".all" of a first load.
    void CopyAllToCfg() { dir.WriteBytes(L"lin_conf.cfg", dir.ReadBytes(L"lin_conf.all")); }
    std::vector<std::wstring> AllSections() { return qlm::CProfileFile(dir.File(L"lin_conf.all")).GetSectionNames(); }
    // The range codes of a family in the order the form offers them.
    static std::vector<std::wstring> Offered(const CLinearFormModel& model, int family)
    {
        std::vector<std::wstring> codes(12);
        // Holds a place for each range, counted from 1, with 0 for a range that is not offered.
        // The loops turn this round: JVA at 1 and JTA at 2 give JVA, JTA. Ranges sharing a place
        // follow in index order.
        const auto& order = model.m_nFamilyOrder[static_cast<std::size_t>(family)];
        std::vector<std::wstring> result;
        for (int place = 1; place <= 12; ++place)
            for (int k = 0; k < 12; ++k)
                if (order[static_cast<std::size_t>(k)] == place)
                    result.push_back(LinearRangeCode(k));
        return result;
    }

    qlm::test::TempDir dir;
    std::vector<CLinearTapOffRule> rules;
};

TEST_F(LinearConfigTest, WithoutACfgNothingIsOfferedAndTheAllHoldsTheFamilySections)
{
    const CLinearFormModel model = Load();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model.m_bFamilyShown[static_cast<std::size_t>(k)], 0);
        EXPECT_EQ(model.m_bFamilyAvailable[static_cast<std::size_t>(k)], 0);
        EXPECT_TRUE(Offered(model, k).empty());
    }
    // No range is offered without a ".cfg", so the ".all" gets no range sections yet.
    EXPECT_EQ(AllSections(), (std::vector<std::wstring>{L"0", L"1", L"2", L"3"}));
    EXPECT_EQ(qlm::CProfileFile(dir.File(L"lin_conf.all")).GetSection(L"0"),
              (std::vector<std::pair<std::wstring, std::wstring>>{{L"JTA", L"3"}, {L"JTC", L"4"}, {L"JVA", L"1"}, {L"JVC", L"2"}}));
    // The load itself clears the flag, which makes the next one in this process a later load.
    EXPECT_FALSE(g_bLinConfigFirstLoad);
}

TEST_F(LinearConfigTest, ACfgCopiedFromTheFirstAllOffersTheBuiltInChoices)
{
    Load();
    CopyAllToCfg();
    // A later load of the same process reads the ".cfg" only.
    const CLinearFormModel model = Load();
    // The order follows the values seen in the first ".all": JVA has 1 and JTA 3. JVC with 2 and
    // JTC with 4 are not offered in this load without copper.
    EXPECT_EQ(Offered(model, 0), (std::vector<std::wstring>{L"JVA", L"JTA"}));
    EXPECT_EQ(Offered(model, 1), (std::vector<std::wstring>{L"JVA", L"JSA", L"JTA"}));
    EXPECT_EQ(Offered(model, 2), (std::vector<std::wstring>{L"JNA", L"JSA", L"JTA", L"JHF"}));
    EXPECT_EQ(Offered(model, 3), (std::vector<std::wstring>{L"JBA", L"JBB"}));
    EXPECT_EQ(model.m_bFamilyShown, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(AllSections(), (std::vector<std::wstring>{L"0", L"1", L"2", L"3"})) << "written by the first load only";

    // The next process writes the range sections the ".cfg" offers.
    g_bLinConfigFirstLoad = true;
    Load();
    // Only now are there offered ranges to write sections for, one for each pair of range and
    // family, after the four family sections.
    EXPECT_EQ(AllSections(), (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"JT-0", L"JT-1", L"JT-2", L"JV-0",
                                                         L"JV-1", L"JS-1", L"JS-2", L"JH-2", L"JN-2", L"JB-3"}));
    const qlm::CProfileFile all(dir.File(L"lin_conf.all"));
    EXPECT_EQ(all.Find(L"JN-2", L"CHOIXTRAP"), L"1");
    EXPECT_EQ(all.Find(L"JB-3", L"CHOIXTRAP"), L"1");
    EXPECT_EQ(all.Find(L"JT-0", L"TRF1"), L"0");
    EXPECT_EQ(all.Find(L"JH-2", L"TBLAC"), L"0");
    EXPECT_EQ(all.Find(L"JS-1", L"TRANSP"), L"0");
    // The key is missing here, not 0: within the same range it is written for family 1 and not for
    // family 2.
    EXPECT_EQ(all.Find(L"JS-2", L"TRANSP"), std::nullopt);
}

TEST_F(LinearConfigTest, EqualValuesShareAPlaceAndIgnoredRangesStayOut)
{
    // Places are ranks of the different values. In family 1 these are 1, 3 and 7: JTA and JVA
    // share place 2 and JSA gets 3, while JSC uses up place 1 although it is not offered itself.
    dir.WriteBytes(L"lin_conf.cfg", "[1]\r\nJTA=3\r\nJVA=3\r\nJSA=7\r\nJSC=1\r\n[3]\r\nJBA=2\r\nJDP=1\r\nJBX=1\r\n");
    const CLinearFormModel model = Load();
    const auto& f1 = model.m_nFamilyOrder[1];
    EXPECT_EQ(f1[kRangeJTA], 2);
    EXPECT_EQ(f1[kRangeJVA], 2);
    EXPECT_EQ(f1[kRangeJSA], 3);
    EXPECT_EQ(f1[kRangeJSC], 0) << "JSC needs Copper";
    // Family 1 counts no JV range for "3L+PE"; JTA allows it.
    EXPECT_NE(f1[12], 0);
    EXPECT_EQ(model.m_nFamilyOrder[3][kRangeJDP], 0);
    EXPECT_EQ(model.m_nFamilyOrder[3][kRangeJBX], 0);
    // Unlike JSC above, the ignored JDP and JBX take no place, so JBA moves from value 2 to place
    // 1.
    EXPECT_EQ(model.m_nFamilyOrder[3][kRangeJBA], 1);
    // Families 0 and 2 have no section in this ".cfg" and are not shown.
    EXPECT_EQ(model.m_bFamilyShown, (std::array<int, 4>{0, 1, 0, 1}));

    // The same ".cfg" with copper allowed: JSC now takes the place that was left free for it.
    const CLinearFormModel copper = Load(true);
    EXPECT_EQ(copper.m_nFamilyOrder[1][kRangeJSC], 1);
}

TEST_F(LinearConfigTest, RangeKeysSetTheFirstChoiceAndOnlySomeAbsencesSwitchAnOptionOff)
{
    dir.WriteBytes(L"lin_conf.cfg", "[0]\r\nJTA=1\r\n[2]\r\nJNA=1\r\n[3]\r\nJBA=1\r\n"
                                    "[JT-0]\r\nPACK=-4\r\nTRF=2\r\nTBL=0\r\nCAP=text\r\n"
                                    "[JN-2]\r\nCHOIXTRAP=2\r\nCBL=99999999999\r\n[JB-3]\r\nCBL=1\r\n");
    const CLinearFormModel model = Load();
    // Row 0 belongs to [JT-0], and rows 9 and 10 below to [JN-2] and [JB-3]. An option is stored
    // as the file's value plus one: TRF=2 gives 3 and TBL=0 gives 1.
    const auto& jt = model.m_nRangeOptions[0];
    EXPECT_EQ(jt[0], 1) << "negative: the first choice";
    EXPECT_EQ(jt[1], 3);
    EXPECT_EQ(jt[2], 1);
    EXPECT_EQ(jt[18], 1) << "text reads as 0";
    EXPECT_EQ(jt[19], 1) << "absent: built in";
    EXPECT_EQ(jt[13], 0) << "CPF absent: off";
    EXPECT_EQ(jt[28], 3) << "no key";
    const auto& jn = model.m_nRangeOptions[9];
    // Only the low byte of this entry is compared; CHOIXTRAP=2 gives 6 there.
    EXPECT_EQ(jn[24] & 0xFF, 6);
    // A number too large for an int ends at INT_MAX, and adding one must not carry it past that.
    EXPECT_EQ(jn[3], INT_MAX);
    const auto& jb = model.m_nRangeOptions[10];
    EXPECT_EQ(jb[24] & 0xFF, 11) << "JB without CHOIXTRAP";
    EXPECT_EQ(model.m_bJbaHeightChoice, 0);
    // Without rules the tap-off positions are all cleared.
    for (std::size_t p = 30; p < 35; ++p)
        EXPECT_EQ(jn[p], 0) << p;
}

TEST_F(LinearConfigTest, TapOffGroupsStayWhereTheRulesOfferALinearUnit)
{
    const auto rule = [](const wchar_t* prod, const wchar_t* param, int fct, const wchar_t* pos) {
        CLinearTapOffRule r;
        r.m_strProd = prod;
        r.m_strParam = param;
        r.m_nFct = fct;
        r.m_strPos = pos;
        return r;
    };
    // The first digit of a position is its group. Group 1 stays because "LR" contains an L, and
    // group 3 because its parameter is empty. Group 2 has only "R", group 4 has function 200, and
    // group 5 has a position of a single character, so these are cleared. The JBL rule belongs to
    // another range and does not help JN.
    rules = {rule(L"JN  ", L"LR", 1, L"11"), rule(L"JN  ", L"R", 2, L"21"), rule(L"JN  ", L"", 3, L"31"),
             rule(L"JN  ", L"L", 200, L"41"), rule(L"JN  ", L"L", 4, L"5"), rule(L"JBL ", L"L", 1, L"51")};
    int groups[5] = {2, 3, 4, 5, 6};
    EXPECT_TRUE(LoadTapOffDefaults(&rules, kRangeJNA, 2, groups));
    // A group that stays keeps the value passed in, here 2 and 4; the others become 0.
    EXPECT_EQ((std::array<int, 5>{groups[0], groups[1], groups[2], groups[3], groups[4]}),
              (std::array<int, 5>{2, 0, 4, 0, 0}));
    // The lighting family puts every rule of a range in the second group.
    int lighting[5] = {2, 3, 4, 5, 6};
    LoadTapOffDefaults(&rules, kRangeJNA, 3, lighting);
    EXPECT_EQ((std::array<int, 5>{lighting[0], lighting[1], lighting[2], lighting[3], lighting[4]}),
              (std::array<int, 5>{0, 3, 0, 0, 0}));
    // The height choice of JBA lines needs a JBL rule in group 5.
    dir.WriteBytes(L"lin_conf.cfg", "[3]\r\nJBA=1\r\n[JB-3]\r\nCHOIXTRAP=1\r\n");
    EXPECT_EQ(Load().m_bJbaHeightChoice, 1);
    // Removes the JBL rule, which has to stay the last in the list above for this to work.
    rules.pop_back();
    EXPECT_EQ(Load().m_bJbaHeightChoice, 0);
    int none[5] = {1, 1, 1, 1, 1};
    // Without a rule list the call returns false and still clears the five groups.
    EXPECT_FALSE(LoadTapOffDefaults(nullptr, kRangeJNA, 2, none));
    EXPECT_EQ(none[0] + none[1] + none[2] + none[3] + none[4], 0);
}

TEST_F(LinearConfigTest, ApodSpellsTheJsCodesInLowerCaseButKeepsTheKeys)
{
    // The keys stay in upper case on purpose: they must be found although the codes are shown as
    // "Jsa" and "Jsc".
    dir.WriteBytes(L"lin_conf.cfg", "[1]\r\nJSA=1\r\nJVA=2\r\nJTA=3\r\n");
    const CLinearFormModel model = Load(false, true);
    EXPECT_EQ(LinearRangeCode(kRangeJSA), L"Jsa");
    EXPECT_EQ(LinearRangeCode(kRangeJSC), L"Jsc");
    EXPECT_EQ(model.m_nFamilyOrder[1][kRangeJSA], 1);
    EXPECT_EQ(model.m_nFamilyOrder[1][kRangeJVA], 0) << "no JV under APOD";
    // JVA is left out before the places are given, so JTA with value 3 gets place 2.
    EXPECT_EQ(model.m_nFamilyOrder[1][kRangeJTA], 2);
    EXPECT_EQ(model.m_bApod, 1);
}

} // namespace

namespace {

TEST_F(LinearConfigTest, TheSampleCfgOffersTheRangesTheSampleTablesPrice)
{
    // Read in binary so that the line ends reach the test folder unchanged.
    std::ifstream in(qlm::test::TestSourceDir() + "/../data/lin_conf.cfg", std::ios::binary);
    dir.WriteBytes(L"lin_conf.cfg", std::string(std::istreambuf_iterator<char>(in), {}));
    const CLinearFormModel model = Load(true);
    EXPECT_EQ(Offered(model, 0), (std::vector<std::wstring>{L"JTA"}));
    EXPECT_EQ(Offered(model, 1), (std::vector<std::wstring>{L"JTA"}));
    EXPECT_EQ(Offered(model, 2), (std::vector<std::wstring>{L"JNA", L"JTA"}));
    EXPECT_EQ(Offered(model, 3), (std::vector<std::wstring>{L"JBA"}));
    // Its range sections keep the built-in rows (those of a first ".all").
    CLinearFormModel builtIn;
    {
        // A folder of its own keeps these files apart from the sample ".cfg" in dir.
        qlm::test::TempDir other;
        // The Load above cleared the flag, and without it no ".all" would be written here.
        g_bLinConfigFirstLoad = true;
        CPricingConfigFiles first(other.Folder(), L"lin_conf", g_bLinConfigFirstLoad);
        // There is no ".cfg" yet, so this load only yields the family sections. Copied to the
        // ".cfg", they make ranges available, and the second load can write the range sections.
        LoadLinearConfig(builtIn, first, {});
        other.WriteBytes(L"lin_conf.cfg", other.ReadBytes(L"lin_conf.all"));
        g_bLinConfigFirstLoad = true;
        CPricingConfigFiles second(other.Folder(), L"lin_conf", g_bLinConfigFirstLoad);
        LoadLinearConfig(builtIn, second, {});
        // The ".cfg" made from the second ".all" holds every range section.
        other.WriteBytes(L"lin_conf.cfg", other.ReadBytes(L"lin_conf.all"));
        CLinearFormModel full;
        CPricingConfigFiles third(other.Folder(), L"lin_conf", g_bLinConfigFirstLoad);
        LoadLinearConfig(full, third, {});
        // Taken from the third load, the first whose ".cfg" has the range sections, and kept in a
        // model that outlives the folder.
        builtIn.m_nRangeOptions = full.m_nRangeOptions;
    }
    // (The tap-off positions 30 to 34 depend on the rules: none here.)
    for (std::size_t row : {0U, 1U, 2U, 9U, 10U})
        for (std::size_t p = 0; p < 30; ++p)
            EXPECT_EQ(model.m_nRangeOptions[row][p], builtIn.m_nRangeOptions[row][p]) << row << " " << p;
}

} // namespace

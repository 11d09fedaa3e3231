// One run of every catalogue code on the sample catalogue: the class the
// document makes, its catalogue code and table set, its pages, its default
// properties and the sizes of the lists it loads, compared with the
// catalogue's text sources.

#include "document/RunFileKeys.h"
#include "platform/base/Utf16.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CRunJHF.h"
#include "ranges/CRunJN.h"
#include "ranges/CRunJR.h"
#include "ranges/CRunJS.h"
#include "ranges/CRunJT.h"
#include "ranges/CRunJX.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include "CsvSource.h"
#include "RangeTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <typeinfo>
#include <utility>

namespace {

using namespace qlm::test;
using Props = std::vector<std::pair<std::wstring, std::wstring>>;

// The catalogue sources of a range: split, ratings, option tables (with
// the OPTION value of the list, or none), housings, device housings,
// element types, formulas.
struct Sources {
    // The constants below fill these members by position, so a member moved or inserted here
    // shifts their values without a compile error. An empty table name means an expected count of
    // 0, and an empty option means no filter on OPTION.
    std::string split, ratings, neutral, neutralOption, second, secondOption, housing, devHousing, devices, linear;
};

// The neutral list and the second list come from the same table and are told apart only by their
// OPTION value, NEUTRAL or IP.
const Sources kJT{"JT_SPLIT.dbf", "JT_CALIB.dbf", "JT_L_OPT.dbf", "NEUTRAL", "JT_L_OPT.dbf", "IP",
                  "JT_HOUSI.dbf", "JT_DEVHO.dbf", "JT_DEVIC.dbf", "JT_LINEA.dbf"};
const Sources kJR{"JR_SPLIT.dbf", "JR_CALIB.dbf", "JR_L_OPT.dbf", "NEUTRAL", "JR_L_OPT.dbf", "IP",
                  "JR_HOUSI.dbf", "JR_DEVHO.dbf", "JR_DEVIC.dbf", "JR_LINEA.dbf"};
// There is no second table, so the run's list of protection options is expected to be empty.
const Sources kJS{"JS_SPLIT.dbf", "JS_CALIB.dbf", "JS_L_NEU.dbf", "",  "", "",
                  "JS_HOUSI.dbf", "JS_DEVHO.dbf", "JS_DEVIC.dbf", "JS_LINEA.dbf"};
// Both lists have a table of their own here, so no OPTION value is needed; the second one is
// compared with m_arrIpOptions like the IP lists of the other ranges.
const Sources kJHF{"JHF_SPLI.dbf", "JHF_CALI.dbf", "JHF_L_NE.dbf", "", "JHF_L_GR.dbf", "",
                   "JHF_HOUS.dbf", "JHF_DEVH.dbf", "JHF_DEVI.dbf", "JHF_LINE.dbf"};
const Sources kJX{"JX_SPLIT.dbf", "JX_CALIB.dbf", "JX_L_OPT.dbf", "NEUTRAL", "JX_L_OPT.dbf", "IP",
                  "JX_HOUSI.dbf", "JX_DEVHO.dbf", "JX_DEVIC.dbf", "JX_LINEA.dbf"};
const Sources kJN{"JN_SPLIT.dbf", "JN_CALIB.dbf", "JN_L_OPT.dbf", "NEUTRAL", "", "",
                  "JN_HOUSI.dbf", "JN_DEVHO.dbf", "JN_DEVIC.dbf", "JN_LINEA.dbf"};

struct CodeCase {
    const char* name;
    std::wstring code;
    std::function<bool(const CRun&)> isClass;
    // A function instead of a reference, so the set is looked up when a test asks for it. The
    // lambdas in Cases spell out their return type because a deduced one would be a copy, whose
    // counters would not follow the runs.
    std::function<const CRangeTableSet&()> set;
    std::vector<PageKind> runPages;    // the two of every run first
    std::vector<std::pair<PageKind, int>> elementPages; // kinds and flags of slots 7 and up
    std::array<int, 4> lengths;        // the preferred lengths
    // Compared as an ordered list, so a property that is missing, extra or added in another order
    // fails the test.
    Props defaults;
    const Sources* sources;
    // Matched as plain text: "JT?" is a value that stands in the RUN column, not a pattern, so JTA
    // reads the rows marked "JT?" and those marked "JTA", but not those marked "JTC".
    std::set<std::string> runs;        // RUN values the run reads (tables with a RUN column)
    std::size_t deratingPairs;
    // Subtracted from the count of the source rows in ExpectedTypes, because the RUN column alone
    // does not explain why these rows are left out.
    std::size_t droppedTypes;          // element-type rows the range drops
    std::wstring skippedSecond;        // a second-list ID the range leaves out
};

// The cast also accepts a class derived from T, and JTA and JTC pass the same check, so the test
// compares the catalogue code separately.
template <class T> std::function<bool(const CRun&)> Is()
{
    return [](const CRun& run) { return dynamic_cast<const T*>(&run) != nullptr; };
}

const Props kJTDefaults{{L"SupportAuto", L"0"}, {L"SupportPas", L"3000"}, {L"SupportPlus", L"1"},
                        {L"Neutral", L"4"},     {L"IP", L"A0"},           {L"DroitParDefaut", L"0"},
                        {L"COTE_NEUTRE", L"0"}, {L"RISER", L"SOL2"}};
const Props kJRDefaults{{L"SupportAuto", L"0"}, {L"SupportPas", L"3000"}, {L"SupportPlus", L"1"},
                        {L"Neutral", L"4"},     {L"IP", L"A0"},           {L"DroitParDefaut", L"0"},
                        {L"COTE_NEUTRE", L"0"}};
// The values of IP and Treatment are one blank, not an empty text; the comparison is exact, so the
// two are not interchangeable.
const Props kJSDefaults{{L"SupportAuto", L"1"}, {L"SupportPas", L"3000"},   {L"SupportPlus", L"1"},
                        {L"Neutral", L"4"},     {L"IP", L" "},              {L"Treatment", L" "},
                        {L"DroitParDefaut", L"1"}, {L"COTE_NEUTRE", L"2"}};
const Props kJHFDefaults{{L"SupportAuto", L"1"}, {L"SupportPas", L"3000"},   {L"SupportPlus", L"1"},
                         {L"Neutral", L"1"},     {L"Ground", L" "},          {L"Treatment", L" "},
                         {L"DroitParDefaut", L"1"}, {L"COTE_NEUTRE", L"0"}};
const Props kJXDefaults{{L"SupportAuto", L"1"}, {L"SupportPas", L"1500"}, {L"SupportPlus", L"1"},
                        {L"Neutral", L"5"},     {L"IP", L"42"},           {L"DroitParDefaut", L"4"},
                        {L"COTE_NEUTRE", L"1"}};
const Props kJNDefaults{{L"SupportAuto", L"1"}, {L"SupportPas", L"3000"}, {L"SupportPlus", L"1"},
                        {L"Neutral", L"4"},     {L"IP", L" "},            {L"DroitParDefaut", L"1"},
                        {L"COTE_NEUTRE", L"2"}};

using K = PageKind;
// Two Cover pages are expected, told apart only by their flag, and the one with flag 1 has to come
// first.
const std::vector<std::pair<K, int>> kJTElementPages{{K::Cover, 1}, {K::Riser, 0}, {K::Cover, 0}, {K::Flex, 0},
                                                     {K::Adapter, 0}};
const std::vector<std::pair<K, int>> kJRElementPages{{K::Cover, 1}, {K::Riser, 0}, {K::Cover, 0},
                                                     {K::Flex, 0},  {K::Bars, 0},  {K::Adapter, 0}};
const std::vector<std::pair<K, int>> kJSElementPages{{K::Riser, 0}, {K::Mounting, 0}, {K::Option, 0}};
const std::vector<std::pair<K, int>> kRiserMountingPages{{K::Riser, 0}, {K::Mounting, 0}};
const std::vector<K> kJTRunPages{K::RunName, K::RunCatalog, K::RunIp, K::RunThermal, K::RunLengths, K::RunSupports};
const std::vector<K> kJRRunPages{K::RunName, K::RunCatalog, K::RunIp, K::RunLengths};
const std::vector<K> kLengthsRunPages{K::RunName, K::RunCatalog, K::RunIp, K::RunLengths, K::RunSupports};
// For the two codes whose preferred lengths are all 0, Jsc and OZC; the other codes have at least
// one length and a RunLengths page to go with it.
const std::vector<K> kShortRunPages{K::RunName, K::RunCatalog, K::RunIp, K::RunSupports};

// Adding a catalogue code means adding a row here with values taken from its sources. JNA and JNT
// name the same table set but different RUN values, so each must load its own rows when it is
// created alone.
std::vector<CodeCase> Cases()
{
    return {
        {"JTA", L"JTA", Is<CRunJT>(), []() -> const CRangeTableSet& { return CRunJT::TableSet(L"A"); },
         kJTRunPages, kJTElementPages, {4000, 2000, 0, 0}, kJTDefaults, &kJT, {"JT?", "JTA"}, 3, 0, L""},
        {"JTC", L"JTC", Is<CRunJT>(), []() -> const CRangeTableSet& { return CRunJT::TableSet(L"C"); },
         kJTRunPages, kJTElementPages, {4000, 2000, 0, 0}, kJTDefaults, &kJT, {"JT?", "JTC"}, 3, 6, L""},
        {"JRA", L"JRA", Is<CRunJR>(), []() -> const CRangeTableSet& { return CRunJR::TableSet(L"A"); },
         kJRRunPages, kJRElementPages, {3000, 0, 0, 0}, kJRDefaults, &kJR, {"JR?", "JRA"}, 3, 0, L""},
        {"JRC", L"JRC", Is<CRunJR>(), []() -> const CRangeTableSet& { return CRunJR::TableSet(L"C"); },
         kJRRunPages, kJRElementPages, {3000, 0, 0, 0}, kJRDefaults, &kJR, {"JR?", "JRC"}, 3, 0, L""},
        {"JSA", L"JSA", Is<CRunJS>(), []() -> const CRangeTableSet& { return CRunJS::TableSet(L"A"); },
         kLengthsRunPages, kJSElementPages, {5000, 3000, 0, 0}, kJSDefaults, &kJS, {"JS?", "JSA"}, 0, 0, L""},
        {"JSC", L"JSC", Is<CRunJS>(), []() -> const CRangeTableSet& { return CRunJS::TableSet(L"C"); },
         kLengthsRunPages, kJSElementPages, {3000, 0, 0, 0}, kJSDefaults, &kJS, {"JS?", "JSC"}, 0, 0, L""},
        {"Jsa", L"Jsa", Is<CRunJS>(), []() -> const CRangeTableSet& { return CRunJS::TableSet(L"a"); },
         kLengthsRunPages, kJSElementPages, {5000, 3000, 0, 0}, kJSDefaults, &kJS, {"Js?", "Jsa"}, 0, 0, L""},
        {"Jsc", L"Jsc", Is<CRunJS>(), []() -> const CRangeTableSet& { return CRunJS::TableSet(L"c"); },
         kShortRunPages, kJSElementPages, {0, 0, 0, 0}, kJSDefaults, &kJS, {"Js?", "Jsc"}, 0, 0, L""},
        {"JHF", L"JHF", Is<CRunJHF>(), []() -> const CRangeTableSet& { return CRunJHF::TableSet(); },
         kLengthsRunPages, {{K::Variant, 0}, {K::Riser, 0}}, {5000, 3000, 0, 0}, kJHFDefaults, &kJHF, {}, 0, 0, L""},
        {"OZC", L"OZC", Is<CRunJX>(), []() -> const CRangeTableSet& { return CRunJX::TableSet(1); },
         kShortRunPages, kRiserMountingPages, {0, 0, 0, 0}, kJXDefaults, &kJX, {"JX?", "JX1"}, 0, 2, L"20"},
        {"JNA", L"JNA", Is<CRunJN>(), []() -> const CRangeTableSet& { return CRunJN::TableSet(); },
         kLengthsRunPages, kRiserMountingPages, {3000, 2000, 0, 0}, kJNDefaults, &kJN, {"JN?", "JNA"}, 0, 0, L""},
        {"JNT", L"JNT", Is<CRunJN>(), []() -> const CRangeTableSet& { return CRunJN::TableSet(); },
         kLengthsRunPages, kRiserMountingPages, {3000, 2000, 0, 0}, kJNDefaults, &kJN, {"JN?", "JNT"}, 0, 0, L""},
    };
}

// The rows of a source that a run of the case reads: its RUN values where
// the source has a RUN column, and the OPTION value where one is given.
std::size_t Expected(const CodeCase& c, const std::string& table, const std::string& option = "",
                     const std::function<bool(const CCsvSource&, const std::vector<std::string>&)>& more = {})
{
    // JS and JN have no second table; without this return an empty name would be handed to
    // CCsvSource.
    if (table.empty())
        return 0;
    const CCsvSource source(table);
    return source.Count([&](const std::vector<std::string>& row) {
        // A table without a RUN column serves every run of the range, so its rows are not filtered
        // here. JHF has an empty set of RUN values and relies on this.
        if (source.HasColumn("RUN") && c.runs.count(source.Cell(row, "RUN")) == 0)
            return false;
        if (!option.empty() && source.Cell(row, "OPTION") != option)
            return false;
        // The default argument is an empty function, and calling an empty std::function throws, so
        // it is tested before the call.
        return !more || more(source, row);
    });
}

// Counts per kind of element instead of per source row, because a kind without a row of its own
// still gets one default entry. A kind with five matching rows adds 5 and a kind with none adds 1;
// the rows the range drops are taken off at the end.
std::size_t ExpectedTypes(const CodeCase& c, const CRangeTestApp& app)
{
    std::size_t rows = 0;
    for (const CDeviceEntry& kind : app.m_devices) {
        const std::string id = qlm::ToUtf8(kind.m_strId);
        rows += std::max<std::size_t>(
            1, Expected(c, c.sources->devices, "", [&](const CCsvSource& s, const std::vector<std::string>& row) {
                // IDs are compared as whole texts, so kind "1" does not pick up the rows of kind
                // "11".
                return s.Cell(row, "ID") == id;
            }));
    }
    return rows - c.droppedTypes;
}

TEST(RangeRuns, EveryCatalogueCodeMakesItsRangeRunWithItsTablesPagesAndDefaults)
{
    CHeadlessHost host;
    CRangeTestApp app;
    // ExpectedTypes adds at least one for each of these kinds, so a different number would shift
    // the expected count of every code; the test stops here instead of failing twelve times.
    ASSERT_EQ(app.m_devices.size(), 13u);
    for (const CodeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Taken before the run is made, so the checks measure a difference and do not depend on
        // the set being unused at this point.
        const long liveBefore = c.set().LiveRuns();
        std::unique_ptr<CRun> run = CreateRunForCatalog(c.code, nullptr);
        EXPECT_TRUE(c.isClass(*run));
        EXPECT_EQ(run->GetCatalog(), c.code);
        EXPECT_EQ(c.set().LiveRuns(), liveBefore + 1);

        std::vector<PageKind> pages;
        for (const CPageEntry& page : run->GetPageKinds())
            pages.push_back(page.kind);
        EXPECT_EQ(pages, c.runPages);
        std::vector<std::pair<PageKind, int>> elementPages;
        // Empty slots are skipped, so the comparison covers the order of the pages from slot 7 on,
        // but not a gap between them. The seven slots before them are only checked for being
        // filled.
        for (int slot = 0; slot < CRun::kElementPageSlots; ++slot)
            if (const CPageEntry* page = run->GetElementPage(slot); page && slot >= 7)
                elementPages.emplace_back(page->kind, page->flag);
        EXPECT_EQ(elementPages, c.elementPages);
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_NE(run->GetElementPage(slot), nullptr) << slot;
        EXPECT_EQ(run->GetPreferredLengths(), c.lengths);

        Props props;
        for (int i = 0; i < run->GetPropCount(); ++i)
            props.emplace_back(run->GetPropAt(i).m_strName, run->GetPropAt(i).m_strValue);
        EXPECT_EQ(props, c.defaults);
        // Setting the default properties must not mark the new run as changed.
        EXPECT_EQ(run->m_nModified, 0);
        EXPECT_EQ(run->m_bCalcAllowed, 1);

        // The lists are read through this pointer below, so a null ends the whole test, including
        // the codes still to come.
        const CRangeTables* tables = run->GetRangeTables();
        ASSERT_NE(tables, nullptr);
        const Sources& s = *c.sources;
        EXPECT_EQ(tables->m_arrSplitRows.size(), Expected(c, s.split));
        EXPECT_EQ(tables->m_arrRatings.size(), Expected(c, s.ratings));
        EXPECT_EQ(tables->m_arrDerating.size(), c.deratingPairs);
        EXPECT_EQ(tables->m_arrNeutrals.size(), Expected(c, s.neutral, s.neutralOption));
        // For OZC the rows with OPTION "IP" are counted without ID "20"; for the other codes
        // skippedSecond is empty and the extra condition lets each row through.
        EXPECT_EQ(tables->m_arrIpOptions.size(),
                  Expected(c, s.second, s.secondOption, [&](const CCsvSource& src, const std::vector<std::string>& row) {
                      return c.skippedSecond.empty() || src.Cell(row, "ID") != qlm::ToUtf8(c.skippedSecond);
                  }));
        EXPECT_EQ(tables->m_arrHousings.size(), Expected(c, s.housing));
        EXPECT_EQ(tables->m_arrDevHousings.size(), Expected(c, s.devHousing));
        EXPECT_EQ(tables->m_arrDevTypes.size(), ExpectedTypes(c, app));
        for (const CDevTypeRow& row : tables->m_arrDevTypes) {
            // Id and SubId must agree with the texts they come from, for default entries as well
            // as for rows read from the table.
            EXPECT_EQ(row.Id(), qlm::TextToInt(row.m_strId)) << qlm::ToUtf8(row.m_strId);
            EXPECT_EQ(row.SubId(), qlm::TextToInt(row.m_strSubId)) << qlm::ToUtf8(row.m_strSubId);
        }
        EXPECT_EQ(tables->m_arrLinearFormulas.size(), Expected(c, s.linear));
        for (const CSplitRow& row : tables->m_arrSplitRows)
            EXPECT_EQ(row.m_strPartRef.size(), 22u);
        EXPECT_EQ(run->RunsKnownCatalog(), 0) << "no Calibre yet";
        // The run has to be destroyed before the count is read again; this shows that it gives up
        // its hold on the table set.
        run.reset();
        EXPECT_EQ(c.set().LiveRuns(), liveBefore);
    }
    EXPECT_TRUE(app.Reports().empty());
}

// Range rules that only some ranges have, seen on the sample catalogue.
TEST(RangeRuns, RangeRulesShowInTheLoadedLists)
{
    CHeadlessHost host;
    CRangeTestApp app;
    // Collects the first member of each pair in list order, so the comparisons below check the
    // sorting as well as the contents.
    auto ids = [](const auto& list) {
        std::vector<std::wstring> out;
        for (const auto& row : list)
            out.push_back(row.first);
        return out;
    };

    // JR keeps its neutral options in table order, not sorted by ID.
    auto jr = CreateRunForCatalog(L"JRA", nullptr);
    // Sorted as text, "4" would come before "4PE"; finding "4PE" first shows that the order of the
    // table was kept.
    EXPECT_EQ(ids(jr->GetRangeTables()->m_arrNeutrals), (std::vector<std::wstring>{L"3", L"4PE", L"4", L"5"}));
    EXPECT_EQ(jr->GetRangeTables()->m_arrNeutrals[2].second, L"3P + N");

    // JX never offers IP 20; OZC keeps straights of SUBID 4 only and drops
    // the feed of SUBID 2.
    auto ozc = CreateRunForCatalog(L"OZC", nullptr);
    const CRangeTables& jx = *ozc->GetRangeTables();
    EXPECT_EQ(ids(jx.m_arrIpOptions), (std::vector<std::wstring>{L"42", L"54"}));
    std::vector<std::wstring> kinds01;
    for (const CDevTypeRow& row : jx.m_arrDevTypes)
        if (row.m_strId == L"0" || row.m_strId == L"1")
            kinds01.push_back(row.m_strId + L"/" + row.m_strSubId);
    // Feeds have ID 0 and straights ID 1. The gap between 0/1 and 0/3 is the dropped feed, and 1/4
    // is the only straight left.
    EXPECT_EQ(kinds01, (std::vector<std::wstring>{L"0/0", L"0/1", L"0/3", L"0/4", L"1/4"}));
    // The tables are found under JX1, not under the catalogue code OZC.
    EXPECT_EQ(dynamic_cast<CRunJX&>(*ozc).m_strTablePrefix, L"JX1");

    // JN builds a LANG "1" label from characters and language texts.
    auto jn = CreateRunForCatalog(L"JNA", nullptr);
    const auto& neutrals = jn->GetRangeTables()->m_arrNeutrals;
    // Stops the test if the list is shorter, since the entry at index 2 is read next.
    ASSERT_EQ(neutrals.size(), 3u);
    EXPECT_EQ(neutrals[2].first, L"6");
    EXPECT_EQ(neutrals[2].second, L"Two lighting circuits + neutral");

    // A JT protection degree of LANG "1" is a language text; the joint
    // label a string of the program; a kind without a row gets its default.
    auto jt = CreateRunForCatalog(L"JTA", nullptr);
    const CRangeTables& t = *jt->GetRangeTables();
    ASSERT_EQ(t.m_arrIpOptions.size(), 2u);
    EXPECT_EQ(t.m_arrIpOptions[1].second, L"IP 65, for damp rooms");
    // Returns a copy of the first row with the ID. The iterator is dereferenced without comparing
    // it with the end, so an ID asked for here must be in the list.
    const auto row = [&](const wchar_t* id) {
        return *std::find_if(t.m_arrDevTypes.begin(), t.m_arrDevTypes.end(),
                             [&](const CDevTypeRow& r) { return r.m_strId == id; });
    };
    EXPECT_EQ(row(L"64").m_strLabel, L"System joint");
    // Kind 3 has no row in the JT table, so its entry is made up of SUBID "0", a default label and
    // a part reference of 22 blanks.
    EXPECT_EQ(row(L"3").m_strSubId, L"0");
    EXPECT_EQ(row(L"3").m_strLabel, L"Tee");
    EXPECT_EQ(row(L"3").m_strPartRef, std::wstring(22, L' '));
    // Eight characters and fourteen blanks make the fixed width of 22; the question marks are
    // still in the text after loading.
    EXPECT_EQ(row(L"1").m_strPartRef, L"JT???ET?" + std::wstring(14, L' '));
    EXPECT_EQ(row(L"11").m_strLabel, L"Elbow lying straight");

    // JHF: a blank earth ID, neutral sections sorted as text.
    auto jhf = CreateRunForCatalog(L"JHF", nullptr);
    // The earth options are kept in m_arrIpOptions, the list that holds protection degrees for
    // other ranges. The blank entry is an option of its own and sorts before "PE".
    EXPECT_EQ(ids(jhf->GetRangeTables()->m_arrIpOptions), (std::vector<std::wstring>{L" ", L"PE"}));
    EXPECT_EQ(ids(jhf->GetRangeTables()->m_arrNeutrals), (std::vector<std::wstring>{L"0.5", L"1"}));
    EXPECT_TRUE(app.Reports().empty());
}

// The four JS codes keep four sets; JNA and JNT share one.
TEST(RangeRuns, JsCodesKeepFourSetsAndJnVariantsShareOne)
{
    CHeadlessHost host;
    CRangeTestApp app;
    // Keeps all four runs alive until the end of the test, so their table sets exist side by side
    // and the addresses collected below can be compared.
    std::vector<std::unique_ptr<CRun>> js;
    std::set<const CRangeTables*> sets;
    for (const wchar_t* code : {L"JSA", L"JSC", L"Jsa", L"Jsc"}) {
        js.push_back(CreateRunForCatalog(code, nullptr));
        sets.insert(js.back()->GetRangeTables());
    }
    EXPECT_EQ(sets.size(), 4u);
    // The small family reads none of the capital family's rows (its
    // housings are 120 wide, the capital ones 130).
    for (const CHousingRow& row : js[2]->GetRangeTables()->m_arrHousings)
        EXPECT_EQ(row.m_nWidth, 120) << row.m_strCalibre;
    // The two flags are independent: JSC is capital but not of family A, and Jsa is of family A
    // but not capital.
    EXPECT_EQ(dynamic_cast<CRunJS&>(*js[1]).m_bCapital, 1);
    EXPECT_EQ(dynamic_cast<CRunJS&>(*js[1]).m_bFamilyA, 0);
    EXPECT_EQ(dynamic_cast<CRunJS&>(*js[2]).m_bCapital, 0);
    EXPECT_EQ(dynamic_cast<CRunJS&>(*js[2]).m_bFamilyA, 1);

    // Read before the runs are made, because earlier tests in the same process may already have
    // loaded this set.
    const int loads = CRunJN::TableSet().LoadCount();
    auto jna = CreateRunForCatalog(L"JNA", nullptr);
    auto jnt = CreateRunForCatalog(L"JNT", nullptr);
    EXPECT_EQ(jna->GetRangeTables(), jnt->GetRangeTables());
    // Both runs are alive at the same time, so the second one finds the set loaded and the count
    // goes up by one, not two.
    EXPECT_EQ(CRunJN::TableSet().LoadCount(), loads + 1);
    // The variant is stored in the run and not in the shared tables, so the two runs still differ.
    EXPECT_EQ(dynamic_cast<CRunJN&>(*jnt).m_bVariantT, 1);
    EXPECT_EQ(dynamic_cast<CRunJN&>(*jna).m_bVariantT, 0);
}

// The file keys of the JS runs, and codes of no range.
TEST(RangeRuns, FileKeysMakeTheirRangeRunsAndOtherCodesPlainRuns)
{
    CHeadlessHost host;
    CRangeTestApp app;
    // "JSC" means different things on the two sides: as a file key it makes a run of code "Jsc",
    // while the code "JSC" is filed under "JSCnew". Mixing them up would load the wrong family
    // from a document.
    const std::pair<const wchar_t*, const wchar_t*> keys[] = {
        {L"JSA", L"JSA"}, {L"JSCnew", L"JSC"}, {L"Jsa", L"Jsa"}, {L"JSC", L"Jsc"}};
    for (const auto& [key, code] : keys) {
        auto run = CreateRunForFileKey(key);
        EXPECT_NE(dynamic_cast<CRunJS*>(run.get()), nullptr) << qlm::ToUtf8(key);
        EXPECT_EQ(run->GetCatalog(), code);
        EXPECT_EQ(FileKeyOfCatalog(code), key);
    }
    auto plain = CreateRunForCatalog(L"XYZ", nullptr);
    // An exact comparison of types, because a dynamic_cast to CRun would also succeed for a run of
    // any range.
    EXPECT_EQ(typeid(*plain), typeid(CRun));
    EXPECT_EQ(plain->GetCatalog(), L"XYZ");
    EXPECT_EQ(plain->GetRangeTables(), nullptr);
    // A plain run has just the two pages that head the page list of each range run.
    EXPECT_EQ(plain->GetPageKinds().size(), 2u);
    // An unknown file key leaves the catalogue code empty, unlike an unknown code given to
    // CreateRunForCatalog, which the run keeps.
    EXPECT_EQ(CreateRunForFileKey(L"XYZ")->GetCatalog(), L"");
}

} // namespace

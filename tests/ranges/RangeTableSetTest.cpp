// How a range's table sets are loaded, shared and freed, and the loading
// rules of range JT, on the sample catalogue and on small catalogues made
// for the case.

#include "document/RunFileKeys.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "platform/base/Utf16.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CRunJT.h"
#include "runs/CRangeTables.h"

#include "RangeTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace qlm::test;

// The result points into the run's own table set, so use it while that run is alive. Both IDs are
// compared as text, which keeps "8" and "108" apart, and null means that no row has the pair.
const CDevTypeRow* FindType(const CRun& run, const wchar_t* id, const wchar_t* subId)
{
    const auto& rows = run.GetRangeTables()->m_arrDevTypes;
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const CDevTypeRow& r) { return r.m_strId == id && r.m_strSubId == subId; });
    return it == rows.end() ? nullptr : &*it;
}

// Works like FindType, with the calibre text as the key. The run must already have its tables,
// because the pointer to them is followed without a check.
const CHousingRow* FindHousing(const CRun& run, const wchar_t* calibre)
{
    const auto& rows = run.GetRangeTables()->m_arrHousings;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const CHousingRow& r) { return r.m_strCalibre == calibre; });
    return it == rows.end() ? nullptr : &*it;
}

// The lambdas below have different closure types; std::function lets them share one array.
struct SetCase {
    const char* name;
    std::function<void()> check;
};

TEST(RangeTableSets, LoadingSharingAndTheJtRules)
{
    // Host and application are declared before the cases, so they outlive the runs that the cases
    // create.
    CHeadlessHost host;
    CRangeTestApp app;
    const CRangeTableSet& setA = CRunJT::TableSet(L"A");
    const CRangeTableSet& setC = CRunJT::TableSet(L"C");

    const SetCase cases[] = {
        {"two JTA runs and one JTC read the tables twice; the last JTA frees set A alone",
         [&] {
             // The load counters carry on from case to case, so the expectations are differences
             // from these starting values.
             const int loadsA = setA.LoadCount(), loadsC = setC.LoadCount();
             auto a1 = CreateRunForCatalog(L"JTA", nullptr);
             auto a2 = CreateRunForCatalog(L"JTA", nullptr);
             auto c1 = CreateRunForCatalog(L"JTC", nullptr);
             EXPECT_EQ(setA.LoadCount(), loadsA + 1);
             EXPECT_EQ(setC.LoadCount(), loadsC + 1);
             // Compares table identity, not content: two JTA runs must hold the very same tables,
             // a JTC run different ones.
             EXPECT_EQ(a1->GetRangeTables(), a2->GetRangeTables());
             EXPECT_NE(a1->GetRangeTables(), c1->GetRangeTables());
             a2.reset();
             EXPECT_EQ(setA.LiveRuns(), 1);
             a1.reset();
             EXPECT_EQ(setA.LiveRuns(), 0);
             EXPECT_EQ(setC.LiveRuns(), 1);
             // Set A was given up with a1, so this run has to read it again (loadsA + 2). Set C is
             // still held by c1 and stays at one load.
             auto a3 = CreateRunForCatalog(L"JTA", nullptr);
             EXPECT_EQ(setA.LoadCount(), loadsA + 2);
             EXPECT_EQ(setC.LoadCount(), loadsC + 1);
         }},
        {"a variant other than A takes set C and names the code after it",
         [&] {
             CRunJT run(L"X", nullptr);
             EXPECT_EQ(run.GetCatalog(), L"JTX");
             EXPECT_EQ(setC.LiveRuns(), 1);
             EXPECT_EQ(setA.LiveRuns(), 0);
             // Created after the live counts are checked, so that this run cannot disturb them.
             CRunJT byDefault;
             EXPECT_EQ(byDefault.GetCatalog(), L"JTA");
         }},
        {"a run whose code changes still leaves the set it was counted into",
         [&] {
             auto run = CreateRunForCatalog(L"JTA", nullptr);
             // The run was counted into set A under its first code. If its destructor chose the
             // set by the current code, A would stay at 1 and C would lose the count of the other
             // run.
             run->SetCatalog(L"JTC");
             auto other = CreateRunForCatalog(L"JTC", nullptr);
             run.reset();
             EXPECT_EQ(setA.LiveRuns(), 0);
             EXPECT_EQ(setC.LiveRuns(), 1);
         }},
        {"JUNCTIONLE 120 stays 120 and 120/80 becomes 8000120",
         [&] {
             auto run = CreateRunForCatalog(L"JTA", nullptr);
             ASSERT_NE(FindHousing(*run, L"25"), nullptr);
             EXPECT_EQ(FindHousing(*run, L"25")->m_nJunctionLength, 120);
             ASSERT_NE(FindHousing(*run, L"50"), nullptr);
             // The second length is stored above the first: 80 * 100000 + 120 = 8000120. A plain
             // 120 has no second part and stays as it is.
             EXPECT_EQ(FindHousing(*run, L"50")->m_nJunctionLength, 8000120);
             EXPECT_EQ(FindHousing(*run, L"63"), nullptr) << "a JTC housing";
         }},
        {"JTC drops element type 0/108 (108 modulo 100 is 8); JTA keeps it",
         [&] {
             auto a = CreateRunForCatalog(L"JTA", nullptr);
             auto c = CreateRunForCatalog(L"JTC", nullptr);
             EXPECT_NE(FindType(*a, L"0", L"108"), nullptr);
             EXPECT_NE(FindType(*a, L"0", L"8"), nullptr);
             EXPECT_EQ(FindType(*c, L"0", L"108"), nullptr);
             EXPECT_EQ(FindType(*c, L"0", L"8"), nullptr);
             // Type 0/6 shows that the JTC rule removes particular rows and not the whole of ID 0.
             EXPECT_NE(FindType(*c, L"0", L"6"), nullptr);
         }},
        {"the ID filter also passes kind 14 for kind 1; only exact IDs are kept",
         [&] {
             auto run = CreateRunForCatalog(L"JTA", nullptr);
             for (const CDevTypeRow& row : run->GetRangeTables()->m_arrDevTypes) {
                 // Straight lengths, plain (ET) or plug-in (ED); not the
                 // tap-off unit's JT???BD? of kind 14.
                 if (row.m_strId == L"1") {
                     const std::wstring code = row.m_strPartRef.substr(5, 2);
                     EXPECT_TRUE(code == L"ET" || code == L"ED") << qlm::ToUtf8(row.m_strPartRef);
                 }
             }
         }},
        {"a derating row of LIB 0.9 and ID 40 gives the pair (0.9, 40), in ID order",
         [&] {
             auto run = CreateRunForCatalog(L"JTA", nullptr);
             const auto& pairs = run->GetRangeTables()->m_arrDerating;
             // An assertion, since the lines below index up to pairs[2].
             ASSERT_EQ(pairs.size(), 3u);
             EXPECT_DOUBLE_EQ(pairs[1].m_fFactor, 0.9);
             EXPECT_DOUBLE_EQ(pairs[1].m_fTemperature, 40);
             EXPECT_DOUBLE_EQ(pairs[0].m_fTemperature, 35);
             EXPECT_DOUBLE_EQ(pairs[2].m_fFactor, 0.8);
         }},
        {"a JT run stored with Calibre 30 reads back 32 without JT_ED_STEP",
         [&] {
             CMemFile file;
             {
                 auto run = CreateRunForCatalog(L"JTA", nullptr);
                 run->SetProp(L"Calibre", L"30");
                 run->SetProp(L"JT_ED_STEP", L"500");
                 CArchive ar(&file, CArchive::store);
                 run->Serialize(ar);
                 // The archive is closed and its block left before Detach takes the bytes for
                 // reading.
                 ar.Close();
             }
             CMemFile in(file.Detach());
             CArchive ar(&in, CArchive::load);
             // A fresh run, so the two properties checked below can come only from the archive or
             // from the loading rules.
             auto back = CreateRunForCatalog(L"JTA", nullptr);
             back->Serialize(ar);
             EXPECT_EQ(*back->GetProp(L"Calibre"), L"32");
             EXPECT_EQ(back->GetProp(L"JT_ED_STEP"), nullptr);
         }},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
        // Checked after the lambda has returned and its local runs are destroyed. The cases expect
        // absolute live counts such as 1, so a run left over from one would upset the next.
        EXPECT_EQ(setA.LiveRuns(), 0);
        EXPECT_EQ(setC.LiveRuns(), 0);
    }
    // The reports add up over the whole loop, so one engine report in whichever case fails here.
    EXPECT_TRUE(app.Reports().empty());
}

} // namespace

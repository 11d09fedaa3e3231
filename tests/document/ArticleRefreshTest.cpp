/*
 * Checks how article lines become named price columns and how those columns reach the elements of
 * a run. The first tests feed tab-separated lines straight into the record store and read the
 * columns back. The fixture tests build a small run in a headless document, let a refresh look up
 * its references through a recorded table context, and read the results as element properties. The
 * rest covers cost comparison, where temporary run copies leave their prices as properties on the
 * source run and a summary is drawn from such properties.
 */
#include "document/CArticleRecords.h"
#include "bom/CArticleCommands.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/PriceCoefPopup.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Turns the name and value pairs into a map so that tests can look columns up by name; if a name
// came twice, the later value would win. Lookups that are not joined pass -1 as length.
std::map<std::wstring, std::wstring> Stored(const CArticleRecords& records, const wchar_t* lookUp, bool joined,
                                            int length)
{
    std::map<std::wstring, std::wstring> stored;
    for (const auto& [name, value] : records.StoredColumns(lookUp, joined, length))
        stored[name] = value;
    return stored;
}

TEST(ArticleRecords, LinesOf17Or18FieldsBecomeRecordsAndTheirColumnsAreKept)
{
    CArticleRecords records;
    EXPECT_TRUE(records.AddLine(L"JTA25EK01\t1\tKit\t10000\t1\t1\t1000\t500\t0\t15\t5\t \t0\t0\t0\t0\t300\t"));
    EXPECT_TRUE(records.AddLine(L"P2\t1\tSecond\t3456\t1\t1\t0\t0\t0\t0\t0\t \t0\t0\t0\t0\t0\tE1\t"));
    EXPECT_FALSE(records.AddLine(L"SHORT\t1\t2"));
    EXPECT_EQ(records.Size(), 2u);

    // Two discounts leave 90 % of 95 %; the labour times add up.
    auto kit = Stored(records, L"JTA25EK01", false, -1);
    // The 1000 and 500 on the first line are hundredths of a percent: 10 % and 5 % off give 0.90 *
    // 0.95 = 0.855. Labour is 15 + 5 = 20.
    EXPECT_EQ(kit[L"VOz2_Std_Discount"], L"0.855");
    EXPECT_EQ(kit[L"VOz2_Std_Labor"], L"20");
    EXPECT_EQ(kit[L"VOz2_Std_Cost"], L"10000");
    EXPECT_EQ(kit[L"VOz2_Weight"], L"300");
    // count() is needed here, because operator[] would insert an empty entry and hide that the
    // column is absent.
    EXPECT_EQ(kit.count(L"VOz2_Spc_Discount"), 0u);

    // A joined reference: the first part per metre of 2.5 m plus the second
    // part, rounded down to hundreds.
    CArticleRecords joined;
    joined.AddLine(L"JTA25EK01XYZ\t1\tKit\t10000\t1\t1\t0\t0\t0\t0\t0\t \t0\t0\t0\t0\t0\t");
    joined.AddLine(L"P23456\t1\tSecond\t3456\t1\t1\t0\t0\t0\t0\t0\t \t0\t0\t0\t0\t0\t");
    // The length is in millimetres: 10000 * 2.5 + 3456 = 28456, which becomes 28400.
    EXPECT_EQ(Stored(joined, L"JTA25EK01XYZ-P23456", true, 2500)[L"VOz2_Std_Cost"], L"28400");
    EXPECT_TRUE(Stored(joined, L"UNKNOWN", false, -1).empty());
}

TEST(ArticleRecords, AFormulaRecordSumsItsTermsColumnByColumn)
{
    CArticleRecords records;
    records.AddLine(L"A\t1\tFirst\t100\t1\t1\t0\t0\t0\t10\t0\t \t0\t0\t0\t0\t5\t");
    records.AddLine(L"B\t1\tSecond\t250\t1\t1\t0\t0\t0\t20\t0\t \t0\t0\t0\t0\t7\t");
    const std::wstring terms = L"A+B";
    records.AddFormula(L"A * 2 + B", &terms);
    auto stored = Stored(records, L"A * 2 + B", false, -1);
    // The factor 2 applies to A in each numeric column: cost 2 * 100 + 250 = 450, labour 2 * 10 +
    // 20 = 40, weight 2 * 5 + 7 = 17. Texts ignore the factor, so "First" appears once in the
    // designation.
    EXPECT_EQ(stored[L"VOz2_Std_Cost"], L"450");
    EXPECT_EQ(stored[L"VOz2_Std_Labor"], L"40");
    EXPECT_EQ(stored[L"VOz2_Weight"], L"17");
    EXPECT_EQ(stored[L"VOz2_Designation"], L"First\r\nSecond");
    EXPECT_EQ(stored[L"VOz2_PN_Type"], L" ");
}

// Member order matters: members are destroyed in reverse, so the views go before the document, and
// the document before the engine, app and host declared ahead of it.
struct ArticleRefresh : testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    RecordingContext engine;
    CPavinDoc doc;
    DesignViews views;
    // Not owned; the document takes the run over in the constructor.
    CRun* run = nullptr;

    ArticleRefresh()
    {
        app.m_pDbfContext = &engine.Context();
        app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        app.m_settings[{L"Database", L"CurrentCat"}] = L"1";
        views.Attach(doc);
        auto owned = std::make_unique<CTestRangeRun>(&doc, L"JNA");
        run = owned.get();
        doc.AddRun(std::move(owned));
        doc.SetCurrentRun(run);
        CDev& start = AddStart(*run, L"JTA25EA01");
        CDev& straight = AddChild(start, 4, CDev::typeStraight, L"JTA25ED11");
        CDev& kit = AddChild(straight, 4, CDev::typeKit, L"JTA25EK01");
        // This reference has no article row, so the refresh also has to cope with a failed lookup.
        AddChild(kit, 4, CDev::typeKit, L"NOT-IN-THE-TABLE");
        // Copied first, so that filling the bill does not depend on the element list while it
        // runs.
        std::vector<std::wstring> references;
        for (const auto& dev : run->GetElements())
            references.push_back(dev->m_strRef);
        for (const std::wstring& reference : references)
            run->GetBill().AddReference(reference, 1);
        run->m_nState = 2;
    }
    // Runs before the members are destroyed, so the popup closes while the document still exists.
    ~ArticleRefresh() override { doc.ClosePriceCoefDlg(); }

    // Tells a missing property, a null pointer shown as "(none)", from one that is present but
    // empty.
    std::wstring Prop(const wchar_t* reference, const wchar_t* name)
    {
        const std::wstring* value = run->GetElementProp(reference, name);
        return value ? *value : L"(none)";
    }
};

TEST_F(ArticleRefresh, EveryReferenceTakesItsArticleColumnsAndThePopupShows)
{
    // An old cost is planted on the first element, so a refresh that merely filled in missing
    // values would be noticed.
    run->GetElements().front()->SetProp(L"VOz2_Std_Cost", L"stale");
    CArticleCommands::RefreshArticles(doc);
    EXPECT_EQ(Prop(L"JTA25ED11", L"VOz2_Std_Cost"), L"4125000");
    EXPECT_EQ(Prop(L"JTA25ED11", L"VOz2_Designation"), L"Straight length 3 m 250 A");
    EXPECT_EQ(Prop(L"JTA25ED11", L"VOz2_Std_Labor"), L"120");
    EXPECT_EQ(Prop(L"JTA25EK01", L"VOz2_Std_Discount"), L"0.75");
    EXPECT_EQ(Prop(L"JTA25EA01", L"VOz2_Std_Cost"), L"3550000");
    EXPECT_EQ(Prop(L"NOT-IN-THE-TABLE", L"VOz2_Std_Cost"), L"(none)");
    EXPECT_EQ(doc.GetRunCount(), 1);
    EXPECT_TRUE(PriceCoefDlgOf(doc).HasWindow());
    // Each table opened during the refresh must be closed again by its end.
    EXPECT_EQ(engine.Context().OpenTableCount(), 0u);
}

TEST_F(ArticleRefresh, TemporaryCopiesOfJtRunsAreRemovedAndLeaveTheirCosts)
{
    // A JT run without any reference still gets its copy made and removed.
    auto owned = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    // Taken before the move: ownership passes to the document, but the run object stays at the
    // same address.
    CRun& jt = *owned;
    doc.AddRun(std::move(owned));
    AddStart(jt, L"");
    jt.m_nState = 2;
    jt.SetProp(L"ELBOWS", L"ALL");
    // Mode 1 makes the copies. The JTA run gets one, at index 2, while the JNA run gets none.
    EXPECT_EQ(doc.CompareRunCosts(1), 1);
    ASSERT_EQ(doc.GetRunCount(), 3);
    EXPECT_EQ(doc.GetRun(2)->m_nCatalogStatus, -2);
    EXPECT_EQ(*doc.GetRun(2)->GetProp(L"ELBOWS"), L"STD");
    // Price and state are set by hand in place of a real calculation; mode 0 then collects them
    // and deletes the copy.
    doc.GetRun(2)->m_PriceLine.m_dSale = 812.5;
    doc.GetRun(2)->m_nState = 1;
    EXPECT_EQ(doc.CompareRunCosts(0), 1);
    EXPECT_EQ(doc.GetRunCount(), 2);
    // The minus is a mark, not a saving: state 1 means calculated with remarks, so 812.5 is stored
    // as -812.50.
    EXPECT_EQ(*jt.GetProp(L"COST_STD_A"), L"-812.50");

    CArticleCommands::RefreshArticles(doc);
    EXPECT_EQ(doc.GetRunCount(), 2);
    EXPECT_EQ(doc.GetRun(1), &jt);
}

TEST_F(ArticleRefresh, TheCostSummaryListsOnlyCheaperAlternatives)
{
    struct Case {
        std::map<std::wstring, std::wstring> costs;
        int listed;
    };
    // Each cost is compared with the run's own sale price of 100. STD and JCT keys with the same
    // last letter compete for one entry, so 80 and 70 under C list one, while C and A list two.
    const Case cases[] = {
        {{}, 0},
        {{{L"COST_STD_C", L"120.00"}}, 0},                              // dearer
        {{{L"COST_STD_C", L"80.00"}}, 1},                               // cheaper
        {{{L"COST_STD_C", L"80.00"}, {L"COST_JCT_C", L"90.00"}}, 1},   // the dearer junction skipped
        {{{L"COST_STD_C", L"80.00"}, {L"COST_JCT_C", L"70.00"}}, 1},   // the junction replaces it
        {{{L"COST_STD_C", L"80.00"}, {L"COST_STD_A", L"60.00"}}, 2},
        {{{L"COST_STD_C", L"-50.00"}}, 0},                              // calculated with remarks
    };
    // %1 is the current price, %2 the alternative, %3 the change in percent and %4 the
    // description.
    app.m_strings[30099] = L"with %4 %2 instead of %1 (%3)";
    app.m_strings[2741] = L"straight elbows";
    run->m_PriceLine.m_dSale = 100.0;
    for (const Case& c : cases) {
        // The run is shared by all cases, so costs of the previous one must be blanked; an empty
        // value counts as no cost.
        for (const wchar_t* key : {L"COST_STD_C", L"COST_JCT_C", L"COST_STD_A", L"COST_JCT_A"})
            run->SetProp(key, L"");
        for (const auto& [key, value] : c.costs)
            run->SetProp(key, value);
        doc.ComputeTotals(true);
        // The host keeps the boxes of earlier cases, so the check is on the increase: one box
        // however many alternatives are listed, none when the list is empty.
        const std::size_t boxes = host.Prompts().MessageBoxes().size();
        EXPECT_EQ(doc.CompareRunCosts(3), c.listed);
        EXPECT_EQ(host.Prompts().MessageBoxes().size(), boxes + (c.listed > 0 ? 1u : 0u));
    }
    // The last box comes from the case with 80.00 and 60.00, since the final case shows none. 80
    // against 100 gives -20 %.
    const std::wstring& last = host.Prompts().MessageBoxes().back().text;
    EXPECT_NE(last.find(L"with straight elbows 80.00 instead of 100.00 (-20 %)"), std::wstring::npos)
        << qlm::ToUtf8(last);
}

} // namespace

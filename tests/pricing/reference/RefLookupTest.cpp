// The catalogue look-ups of pricing by reference: component names to
// references through LIN_REF (ratings, conductor patterns with their
// arrangement conditions, reference templates), the article record of a
// reference with its coefficient, weights and packing quantities.

#include "RefTablesFixture.h"
#include "pricing/reference/RefComponentTemplate.h"

#include <gtest/gtest.h>

namespace {

// Checks the way from a component name to an article and its figures. Templates and conductor
// patterns are tested first as plain functions over tables of cases. The later tests write small
// tables through the fixture, open them with the parameters and look up references, prices,
// weights and packing quantities. The order is fixed: fill the fixture, write it, create the
// tables, open them, then look up. Opening can also write into the parameters it is given.
struct TemplateCase {
    int kind, rating, conductors, arrangement;
    const wchar_t* templ;
    const wchar_t* expected;
};

TEST(RefLookup, TemplatesAreFilledFromTheLine)
{
    const TemplateCase cases[] = {
        {kRefKindJBA, 40, 2, 0, L"JB???EE??", L"JBA40EE22"},
        {kRefKindJBB, 25, 1, 4, L"JB???E3tw", L"JBB25E3EW"},
        {kRefKindJBB, 25, 1, 2, L"JB???E3t", L"JBB25E3T"},
        {kRefKindJBB, 25, 1, 0, L"JB???E3t", L"JBB25E3"},
        {kRefKindJBA, 25, 1, 7, L"JB???E3x", L"JBA25E3X"},
        {kRefKindJBA, 25, 1, 1, L"JB???E3x", L"JBA25E3"},
        {kRefKindJBA, 25, 1, 0, L"JB??XE3", L"JBA40E3"},
        {kRefKindJSA, 630, 1, 0, L"JS??XE3", L"JSA630E3"},
        {kRefKindJSA, 500, 1, 0, L"JS??XE3", L"JSA630E3"},
        {kRefKindJSC, 500, 1, 0, L"JS??XE3", L"JSC800E3"},
        {kRefKindJSC, 800, 1, 0, L"JSA?XE3", L"JSA1000E3"},
        {kRefKindJSA, 315, 1, 0, L"JS??XE3", L"JSA?XE3"},
        {kRefKindJsa, 630, 1, 0, L"Js??XE3", L"JsA80E3"},
        {kRefKindJsc, 400, 1, 0, L"Js??XE3", L"JsC50E3"},
        {kRefKindJNA, 160, 1, 0, L"JN???E3", L"JNA160E3"},
        {kRefKindJNA, 40, 1, 2, L"JN??XE3", L"JNT63E3"},
        {kRefKindJNA, 100, 1, 6, L"JN??XE3", L"JNT100E3"},
        {kRefKindJNA, 100, 1, 0, L"JN?????4", L"JNA100??4"},
        {kRefKindJSA, 250, 1, 0, L"JS????????", L"JSA250??4??"},
        {kRefKindJDP, 25, 3, 7, L"JDP???????x", L"JDP25??42?X"},
        {kRefKindJDP, 25, 0, 0, L"J?", L"J?"},
        {kRefKindJBA, 25, 9, 0, L"JB???E3??", L"JBA25E34?"},
        {kRefKindJBX, 25, 1, 0, L"JB???", L"JB?25"},
    };
    for (const TemplateCase& c : cases)
        EXPECT_EQ(FillRefTemplate(c.templ, c.kind, c.rating, c.conductors, c.arrangement), c.expected)
            << c.templ << " kind " << c.kind;
}

struct PolCase {
    const wchar_t* pol;
    int kind, conductors, family, arrangement;
    bool admits;
};

TEST(RefLookup, ConductorPatternsAndTheirConditions)
{
    // An empty pattern admits every line. Otherwise one group has to name the line's conductors,
    // and its bracket, closed or cut short, may tie it to arrangements; an exclamation mark
    // reverses the condition. Unknown or empty conditions admit the line. The same 4+0(w) refuses
    // arrangement 2 for JBA but admits it for JNA.
    const PolCase cases[] = {
        {L"", kRefKindJNA, 9, 2, 0, true},
        {L"2+0 3LNPE", kRefKindJNA, 1, 2, 0, true},
        {L"2+0 3LNPE", kRefKindJNA, 1, 3, 0, false},
        {L"4+0", kRefKindJBA, 1, 3, 0, true},
        {L"4+0(w) 4+0(!w", kRefKindJBA, 1, 3, 1, true},
        {L"4+0(w) 4+0(!w", kRefKindJBA, 1, 3, 5, true},
        {L"4+0(w)", kRefKindJBA, 1, 3, 2, false},
        {L"4+0(w)", kRefKindJNA, 1, 3, 2, true},
        {L"2+2( )", kRefKindJBB, 2, 3, 0, true},
        {L"2+2( )", kRefKindJBB, 2, 3, 1, false},
        {L"2+2(! ", kRefKindJBB, 2, 3, 1, true},
        {L"2+2(W)", kRefKindJBB, 2, 3, 3, true},
        {L"2+2(!W", kRefKindJBB, 2, 3, 3, false},
        {L"2+2(T)", kRefKindJBB, 2, 3, 4, true},
        {L"2+2(!T", kRefKindJBB, 2, 3, 2, false},
        {L"2+2(t)", kRefKindJBB, 2, 3, 2, true},
        {L"2+2(!t", kRefKindJBB, 2, 3, 2, false},
        {L"2+2(E)", kRefKindJBB, 2, 3, 4, true},
        {L"2+2(!E", kRefKindJBB, 2, 3, 4, false},
        {L"2+2(X)", kRefKindJBB, 2, 3, 7, true},
        {L"2+2(!X", kRefKindJBB, 2, 3, 7, false},
        {L"2+2(zz", kRefKindJBB, 2, 3, 7, true},
        {L"2+2(", kRefKindJBB, 2, 3, 7, true},
        {L"4+4", kRefKindJBB, 4, 3, 0, true},
        {L"4+2", kRefKindJBB, 4, 3, 0, false},
    };
    for (const PolCase& c : cases)
        EXPECT_EQ(RefPolAdmits(c.pol, c.kind, c.conductors, c.family, c.arrangement), c.admits)
            << c.pol << " arrangement " << c.arrangement;
    // 25 is found inside 250, so the list admits it although it does not name that rating. An
    // empty list sets no limit.
    EXPECT_TRUE(RefCalAdmits(L"250 400", 25)) << "ratings match as text";
    EXPECT_TRUE(RefCalAdmits(L"", 25));
    EXPECT_FALSE(RefCalAdmits(L"160", 100));
}

TEST(RefLookup, ComponentsResolveThroughTheFirstAdmittingRecord)
{
    RefTablesFixture fixture;
    // The order of the records matters, since the first one that admits the line wins. For 160 A
    // the first fails on its ratings and the second on its conductors, so the third supplies the
    // template.
    fixture.Ref("JNA", "FEED", "40 63", "", "FIRST??");
    fixture.Ref("JN?", "FEED", "", "2+0", "NOTPOL");
    fixture.Ref("JN?", "FEED", "", "", "JN???A1");
    fixture.Ref("JNB", "FEEDX", "", "", "OTHER");
    ASSERT_TRUE(fixture.Write());
    auto tables = fixture.Tables();
    CRefParams params;
    ASSERT_TRUE(tables->Open(params));
    CRefLine line = RefTestLine(kRefKindJNA, 160);
    // The string is both input and result. The blanks around the name are ignored, and on success
    // the reference replaces it.
    std::wstring name = L"  FEED ";
    ASSERT_TRUE(tables->FindComponentRef(line, name));
    EXPECT_EQ(name, L"JNA160A1");
    // Now the first record admits the line, and the more general third one is not reached.
    line.m_nRating = 63;
    name = L"FEED";
    ASSERT_TRUE(tables->FindComponentRef(line, name));
    EXPECT_EQ(name, L"FIRST??");
    // This name exists only for kind JNB, so the look-up fails and leaves the string as it was.
    name = L"FEEDX";
    EXPECT_FALSE(tables->FindComponentRef(line, name));
    EXPECT_EQ(name, L"FEEDX");
    name = L"FEE";
    EXPECT_FALSE(tables->FindComponentRef(line, name)) << "names compare exactly";
}

TEST(RefLookup, ArticlesArePricedInTenThousandthsWithTheKindCoefficient)
{
    RefTablesFixture fixture;
    fixture.Article("A1", "41250", "12", "3400", "10", "A1-2", "COEF");
    fixture.Article("A2", "12.5", "3", "0", "", "", "NOCOEF");
    fixture.Article("A3", "7,0599", "1");
    fixture.Article("COEF", "95.00", "", "", "", "", "", "3");
    fixture.Article("NOCOEF", "50", "", "", "", "", "", "1");
    fixture.Article("PRICE_LIST_1", "", "");
    ASSERT_TRUE(fixture.Write());
    struct Case {
        const char* name;
        const wchar_t* language;
        int useTC;
        int refs;
        double coef;
        const wchar_t* reference;
        int price;
        const wchar_t* designation;
        const wchar_t* shownRef;
    };
    // Prices are stored in hundredths and returned in ten-thousandths, with the rest cut off:
    // 7,0599 gives 705. With the tariff switch on, 95.00 percent of 4125000 is 3918750 and the
    // kind coefficient of 0.5 is left out. A result too large for an int is held at 2147483647.
    const Case cases[] = {
        {"hundredths become ten-thousandths", L"1", 0, 0, 1.0, L"A1", 4125000, L"A1 1", L"A1"},
        {"the kind coefficient", L"UK", 0, 0, 0.8, L"A1", 3300000, L"A1 2", L"A1"},
        {"a decimal price text", L"OPTION", 0, 0, 1.0, L"A2", 1250, L"A2 3", L"A2"},
        {"a comma and further decimals", L"3", 0, 0, 1.0, L"A3", 705, L"A3 3", L"A3"},
        {"the tariff coefficient", L"1", 1, 0, 0.5, L"A1", 3918750, L"A1 1", L"A1"},
        {"a record that is no coefficient", L"1", 1, 0, 0.5, L"A2", 1250, L"A2 1", L"A2"},
        {"the second reference", L"1", 0, 11, 1.0, L"A1", 4125000, L"A1 1", L"A1\n\r / A1-2"},
        {"no second reference", L"1", 0, 1, 1.0, L"A2", 1250, L"A2 1", L"A2\n\r / ? REF2 ?"},
        {"a missing article", L"1", 0, 1, 1.0, L"A9", 0, L" ? ? ?", L"A9"},
        {"a huge coefficient is held", L"1", 0, 0, 1e300, L"A1", 2147483647, L"A1 1", L"A1"},
    };
    for (const Case& c : cases) {
        // Language and tariff switch are given when the tables are created, and the parameters
        // when they are opened, so each case needs its own tables.
        auto tables = fixture.Tables(c.language, c.useTC);
        CRefParams params;
        params.m_nRefs = c.refs;
        params.m_dKindCoef[kRefKindJNA][0] = c.coef;
        ASSERT_TRUE(tables->Open(params));
        std::wstring reference = c.reference;
        // Starts at -1 so that the 0 expected for a missing article has to be written by the
        // look-up.
        int price = -1;
        int time = -1;
        std::wstring designation;
        EXPECT_EQ(tables->LookupArticle(kRefKindJNA, reference, price, designation, time), c.price != 0) << c.name;
        EXPECT_EQ(price, c.price) << c.name;
        EXPECT_EQ(designation, c.designation) << c.name;
        EXPECT_EQ(reference, c.shownRef) << c.name;
    }
    // UseTC on a table without TC: prices stay as they are.
    fixture.articleWithTC = false;
    // Written again, because the changed fixture has to reach the files before new tables are
    // opened on them.
    ASSERT_TRUE(fixture.Write());
    auto tables = fixture.Tables(L"1", 1);
    CRefParams params;
    params.m_dKindCoef[kRefKindJNA][0] = 0.5;
    ASSERT_TRUE(tables->Open(params));
    // Opening marks in the parameters that no tariff coefficients are available.
    EXPECT_EQ(params.m_nTariffCoefs, -1);
    std::wstring reference = L"A1";
    int price = 0;
    int time = 0;
    std::wstring designation;
    tables->LookupArticle(kRefKindJNA, reference, price, designation, time);
    // The kind coefficient is not used as a substitute either; with 0.5 the price would be
    // 2062500.
    EXPECT_EQ(price, 4125000);
}

TEST(RefLookup, WeightsAndPackingQuantities)
{
    RefTablesFixture fixture;
    fixture.Article("A1", "100", "0", "3400", "10");
    fixture.Article("A2", "100", "0", "", "1");
    fixture.Article("A3", "100");
    ASSERT_TRUE(fixture.Write());
    auto tables = fixture.Tables();
    CRefParams params;
    ASSERT_TRUE(tables->Open(params));
    int weight = -1;
    EXPECT_TRUE(tables->GetArticleWeight(L"A1", weight));
    EXPECT_EQ(weight, 3400);
    // An article without a weight is still found and weighs 0. Only the return value tells it from
    // a missing article, which also gives 0.
    EXPECT_TRUE(tables->GetArticleWeight(L"A2", weight));
    EXPECT_EQ(weight, 0);
    EXPECT_FALSE(tables->GetArticleWeight(L"A", weight));
    EXPECT_EQ(weight, 0);
    // Closed first, because the rounding below opens the tables itself and closes them again when
    // done.
    tables->Close();

    struct Case {
        const wchar_t* ref;
        int qty, rounded;
    };
    // Quantities go up to the next full pack: 11 in packs of 10 becomes 20, and 20 stays. A
    // reference with a second one attached is looked up by its first part. Articles without a pack
    // size, or not found, keep their quantity. The last case would round to 2147483650 and is held
    // at the largest int.
    const Case cases[] = {{L"A1", 11, 20}, {L"A1", 20, 20}, {L"A1\n\r / X", 1, 10}, {L"A2", 7, 7}, {L"A3", 7, 7},
                          {L"A9", 7, 7},   {L"A1", 2147483645, 2147483647}};
    CRefLine line;
    for (const Case& c : cases) {
        CRefItem item;
        item.m_strRef = c.ref;
        item.m_nQty = c.qty;
        item.m_nKind = static_cast<int>(line.m_items.size());
        line.m_items.push_back(item);
    }
    ASSERT_TRUE(line.RoundToPackingQuantities(*tables));
    // Compared by position, so the rounding must keep the items in their order.
    for (std::size_t i = 0; i < line.m_items.size(); ++i)
        EXPECT_EQ(line.m_items[i].m_nQty, cases[i].rounded) << i;
    EXPECT_FALSE(tables->IsOpen());

    qlm::test::TempDir empty;
    // Both folders are empty, so no table can be opened and the rounding reports failure.
    CRefTables missing(fixture.context.Context(), empty.Folder(), empty.Folder());
    EXPECT_FALSE(line.RoundToPackingQuantities(missing));
}

TEST(RefLookup, AMissingTableOpensNothing)
{
    RefTablesFixture fixture;
    // Has to be set before writing, so that this one table is left out while the others exist.
    fixture.withCoff = false;
    ASSERT_TRUE(fixture.Write());
    auto tables = fixture.Tables();
    CRefParams params;
    EXPECT_FALSE(tables->Open(params));
    // Opening is all or nothing: one missing table leaves none of them open.
    EXPECT_FALSE(tables->IsOpen());
    EXPECT_FALSE(fixture.context.Codes().empty()) << "the engine reports the failed open";
}

} // namespace

// The linear engine over small pricing tables: opening the tables, the
// article look-up with tariff coefficients, the catalogue formulas of
// LIN_FORM with their conditions and factors, component look-ups in
// LIN_REF, tap-off rules of REF_COFF, and a whole line priced into its
// seven columns.

#include "LinearTablesFixture.h"

#include "pricing/linear/CLinearComponentRef.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/CLinearSlotResolver.h"

#include "SampleFormulas.h"

#include <gtest/gtest.h>

namespace {

CLinearLine Line(int family, int range, int rating, int conductors)
{
    CLinearLine line;
    line.m_nFamily = family;
    line.m_nRange = range;
    line.m_nRating = rating;
    line.m_nConductors = conductors;
    line.m_nIP = 55;
    return line;
}

// GoogleTest makes a new object for each test, so rows, flags and parameters start afresh. Tests
// of opening itself call Write and Tables by hand, because the Open helper asserts success.
class LinearTablesTest : public ::testing::Test {
protected:
    // The tables of the reference case: one JTA length formula, one component, one article.
    void ReferenceTables()
    {
        // Dividing by 3 turns the article's figures into figures per metre: 30000 / 3 = 10000
        // hundredths, 30 / 3 = 10 of time and 45000 / 3 = 15000 of weight.
        t.Form("JTA", "5", "", "ELEM/3", "ELEM/3", "ELEM/3");
        t.Ref("JTA", "ELEM", "1600", "3LNPE", "JTA1600E3");
        t.Article("JTA1600E3", "30000", "30", "45000");
        t.coef.push_back({"JTA", "1600", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    }

    // Gives the unit figures of each slot before quantities come in: row 0 is the price, and time
    // and weight have rows of their own.
    CLinearSlotData Resolve(const CLinearLine& line)
    {
        CLinearSlotData data;
        line.ResolveSlots(data, *tables);
        return data;
    }

    void Open()
    {
        ASSERT_TRUE(t.Write());
        tables = t.Tables();
        ASSERT_TRUE(tables->Open(params));
    }

    LinearTablesFixture t;
    CLinearParams params;
    // Declared last so that it is destroyed first, while the context and the folder in t still
    // exist.
    std::unique_ptr<CLinearTables> tables;
};

// --- A whole line -----------------------------------------------------------------

TEST_F(LinearTablesTest, AHundredMetreJtaLinePricesIntoItsColumns)
{
    ReferenceTables();
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    // 10000 cm are 100 m. Column 2 is 100 x 10000 hundredths, or 10000 whole units; column 4 is
    // 100 x 10 = 1000 and column 5 is 100 x 15000 = 1,500,000. Column 1 keeps the length in
    // centimetres.
    line.m_aSlots[5] = 10000;
    line.Compute(0, kSampleFormulas, *tables);
    EXPECT_EQ(line.Value(1, 5), 10000);
    EXPECT_EQ(line.Value(2, 5), 10000);
    EXPECT_EQ(line.Total(1), 10000);
    EXPECT_EQ(line.Total(2), 10000);
    EXPECT_EQ(line.Total(3), 11000);
    EXPECT_EQ(line.Surcharge(3), 1000);
    EXPECT_EQ(line.Total(4), 1000);
    EXPECT_EQ(line.Total(5), 1'500'000);
    EXPECT_EQ(line.Total(6), 0);
    EXPECT_EQ(line.Total(7), 0);
    EXPECT_TRUE(t.context.Codes().empty());
}

TEST_F(LinearTablesTest, OneColumnKeepsTheOthersAndFormulasReadThem)
{
    ReferenceTables();
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    line.m_aSlots[5] = 10000;
    // Argument 0 computes all columns, another number just that column. Column 2 needs the
    // quantity Q that column 1 leaves behind, so on a fresh line it comes to 0.
    line.Compute(2, kSampleFormulas, *tables);
    EXPECT_EQ(line.Total(2), 0) << "column 1 not computed yet gives Q = 0";
    line.Compute(1, kSampleFormulas, *tables);
    // Column 2 still holds the 0 of the first call, as computing column 1 does not refresh it.
    // Single columns have to be computed in the order in which the formulas read them.
    line.Compute(3, kSampleFormulas, *tables);
    EXPECT_EQ(line.Total(3), 0) << "column 3 reads the stored column 2";
    line.Compute(2, kSampleFormulas, *tables);
    EXPECT_EQ(line.Total(2), 10000);
    EXPECT_EQ(line.Total(4), 0);
}

TEST_F(LinearTablesTest, TotalsOfLargeAmountsDoNotOverflow)
{
    t.Form("JTA", "0-1-2-3", "", "ELEM", "", "");
    t.Ref("JTA", "ELEM", "", "", "BIG");
    // A quantity of 100 cancels the hundredths, so each slot comes to 2,000,000,000. That just
    // fits a signed 32-bit integer (at most 2,147,483,647); the sum of four does not.
    t.Article("BIG", "2000000000");
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    for (int s = 0; s < 4; ++s)
        line.m_aSlots[static_cast<std::size_t>(s)] = 100;
    line.Compute(0, kSampleFormulas, *tables);
    EXPECT_EQ(line.Value(2, 0), 2'000'000'000);
    EXPECT_EQ(line.Total(2), 8'000'000'000LL);
    EXPECT_EQ(line.Total(3), 8'800'000'000LL);
}

// --- Opening and the article table -----------------------------------------------------

TEST_F(LinearTablesTest, AMissingTableIsReportedAndNothingStaysOpen)
{
    ReferenceTables();
    t.withForm = false;
    ASSERT_TRUE(t.Write());
    tables = t.Tables();
    EXPECT_FALSE(tables->Open(params));
    EXPECT_FALSE(tables->IsOpen());
    // Tables opened before the failure must be closed again too, or the context would still count
    // them.
    EXPECT_EQ(t.context.Context().OpenTableCount(), 0u);
    EXPECT_FALSE(t.context.Codes().empty());
}

TEST_F(LinearTablesTest, PriceListNamesAndTariffModeComeWithTheOpen)
{
    // The names of a price list stand in an article record, in DESIGN_1 and DESIGN_2. Its number
    // is the list index plus one, so index 2 reads PRICE_LIST_3.
    t.article.push_back({"PRICE_LIST_3", "Installer", "EUR", "", "", "", "", "", "", "", ""});
    ASSERT_TRUE(t.Write());
    params.m_nPriceList = 2;
    tables = t.Tables(1);
    ASSERT_TRUE(tables->Open(params));
    EXPECT_EQ(params.m_strPriceListName, L"Installer");
    EXPECT_EQ(params.m_strPriceListName2, L"EUR");
    EXPECT_EQ(params.m_nTariffCoefs, 1);
    tables->Close();
    // No PRICE_LIST_6 record exists. As params is reused, the empty name shows that Open clears
    // the name of the first load.
    params.m_nPriceList = 5;
    t.articleWithTC = false;
    ASSERT_TRUE(t.Write());
    tables = t.Tables(1);
    ASSERT_TRUE(tables->Open(params));
    EXPECT_TRUE(params.m_strPriceListName.empty());
    // Coefficients were asked for, but the article table has no TC column: -1 tells this apart
    // from 0, not asked for.
    EXPECT_EQ(params.m_nTariffCoefs, -1);
    tables->Close();
    tables = t.Tables(0);
    ASSERT_TRUE(tables->Open(params));
    EXPECT_EQ(params.m_nTariffCoefs, 0);
}

TEST_F(LinearTablesTest, ArticlesAreFoundOnlyByTheirExactReference)
{
    t.Article("JTA1600E3", "30000", "30", "45000");
    t.Article("JTA1600E3X", "1", "1", "1");
    Open();
    CLinearExpression::Vector prices{};
    int time = -1, weight = -1;
    EXPECT_TRUE(tables->LookupArticle(L"JTA1600E3", prices, time, weight));
    EXPECT_EQ(prices[0], 30000);
    EXPECT_EQ(prices[14], 0) << "lists beyond 4 are read only when current";
    EXPECT_EQ(time, 30);
    EXPECT_EQ(weight, 45000);
    // JTA1600 is a prefix of both records and still is not found. The failed look-up sets the
    // results to 0, so figures of the previous article cannot pass on.
    EXPECT_FALSE(tables->LookupArticle(L"JTA1600", prices, time, weight));
    EXPECT_EQ(prices[0], 0);
    EXPECT_EQ(time, 0);
    EXPECT_FALSE(tables->LookupArticle(L"", prices, time, weight));
}

TEST_F(LinearTablesTest, ATariffCoefficientRecordScalesThePrices)
{
    // TC names another article record whose PRIX_1 is a percentage: 30000 x 95 / 100 = 28500.
    // LOCAL 3 lets it apply; with LOCAL 1 the 50 of COEF_NO does not, or the price would be 5000.
    t.Article("JTA1600E3", "30000", "30", "45000", "COEF_JT");
    t.Article("COEF_JT", "95", "0", "0", "", "3");
    t.Article("JTA2000E3", "10000", "0", "0", "COEF_NO");
    t.Article("COEF_NO", "50", "0", "0", "", "1");
    ASSERT_TRUE(t.Write());
    tables = t.Tables(1);
    ASSERT_TRUE(tables->Open(params));
    CLinearExpression::Vector prices{};
    int time = 0, weight = 0;
    ASSERT_TRUE(tables->LookupArticle(L"JTA1600E3", prices, time, weight));
    EXPECT_DOUBLE_EQ(prices[0], 28500);
    ASSERT_TRUE(tables->LookupArticle(L"JTA2000E3", prices, time, weight));
    EXPECT_DOUBLE_EQ(prices[0], 10000) << "LOCAL other than 3 or 8 does not apply";
}

// --- Catalogue formulas ---------------------------------------------------------------------

TEST_F(LinearTablesTest, FormulaRecordsByConditionTargetsAndFactors)
{
    // PARAM holds a condition: IP compares the protection, AP lists the family digits served, ED
    // compares the choice in slot 24 and Jx the last letter of the range. Where it fails, the
    // record adds nothing to its slots.
    t.Form("JTA", "0", "IP:54", "100");
    t.Form("JTA", "1", "IP:55", "100");
    t.Form("JT ", "2", "AP:02", "100");
    t.Form("JTA", "3", "ED:7", "100");
    t.Form("JTA", "4", "Jx:A", "100");
    t.Form("JTA", "7", "Jx:C", "100");
    // The dash lists slots and spans no range: 5-9 fills slots 5 and 9, while 7 and 8 stay 0.
    t.Form("JTA", "5-9", "", "1000");
    t.Form("JTC", "8", "", "100");
    t.Form("JTA", "6", "IP", "100", "2*3", "[Length]");
    // Rows go by rating, and the factors differ so that a result tells which field was used: 2 is
    // F0, 6 is DE2 and 9 is DE5.
    t.coef.push_back({"JTA", "1600", "2", "3", "4", "", "", "", "", "", "", "", "", "", "", "", ""});
    t.coef.push_back({"JTA", "2000", "", "", "", "5", "6", "7", "8", "9", "10", "", "", "", "", "", ""});
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    line.m_aSlots[5] = 3001;
    line.m_aSlots[6] = 50;
    line.m_aSlots[24] = 7;
    CLinearSlotData data = Resolve(line);
    EXPECT_EQ(data.At(0, 0), 0) << "an IP54 record on an IP55 line";
    EXPECT_EQ(data.At(0, 1), 100);
    EXPECT_EQ(data.At(0, 2), 100) << "family 0 in AP:02";
    EXPECT_EQ(data.At(0, 3), 100) << "choice 7 in slot 24";
    EXPECT_EQ(data.At(0, 4), 100);
    EXPECT_EQ(data.At(0, 7), 0) << "variant C on a JTA line";
    EXPECT_EQ(data.At(0, 8), 0) << "another range's record";
    EXPECT_EQ(data.At(0, 5), 2000) << "F0 above 3000 cm";
    EXPECT_EQ(data.At(0, 9), 2000) << "family 0 keeps F5 at 1";
    EXPECT_EQ(data.At(0, 6), 100) << "a short PARAM is no condition";
    EXPECT_EQ(data.At(kSlotRowTime, 6), 6);
    EXPECT_EQ(data.At(kSlotRowWeight, 6), 30);

    // The change to IP54 swaps the two IP records, and 2000 A moves to the second factor row. Slot
    // 5 gives 1000 x 6; slot 9 takes that on and, with slot 10 above 300, multiplies by 9 to
    // 54000.
    line.m_nIP = 54;
    line.m_nFamily = 1;
    line.m_nRating = 2000;
    line.m_aSlots[5] = 2000;
    line.m_aSlots[10] = 320;
    data = Resolve(line);
    EXPECT_EQ(data.At(0, 0), 100);
    EXPECT_EQ(data.At(0, 1), 0);
    EXPECT_EQ(data.At(0, 2), 0) << "family 1 not in AP:02";
    EXPECT_EQ(data.At(0, 5), 6000) << "DE2 between 1000 and 3000 cm";
    EXPECT_EQ(data.At(0, 9), 6000 * 9) << "the factor of slot 5 passes on to slot 9, times DE5 above 300 cm";
}

TEST_F(LinearTablesTest, VariablesOfTheCatalogueExpressions)
{
    Open();
    struct Case {
        const char* name;
        int range;
        int rating;
        int conductors;
        const wchar_t* token;
        double value;
    };
    // Code 12 gives 9 bars, code 15 gives 11 and code 13 gives 12, so the conductor number is a
    // code and not a quantity to compute with. Doubling depends on the range too: at 5000 A JTA is
    // doubled and JTC is not. An unknown token reads 0.
    const Case cases[] = {
        {"bars JTA 2500 code 12", kRangeJTA, 2500, 12, L"[Bar]", 9},
        {"bars JTA 2500 code 15", kRangeJTA, 2500, 15, L"[Bar]", 11},
        {"bars JTA 2500 code 13", kRangeJTA, 2500, 13, L"[Bar]", 12},
        {"bars JHF 2500 code 13", kRangeJHF, 2500, 13, L"[Bar]", 8},
        {"bars JVA", kRangeJVA, 800, 13, L"[Bar]", 0},
        {"braids JTA 1600 code 13", kRangeJTA, 1600, 13, L"[Braid]", 8},
        {"braids JTA 2500 code 12", kRangeJTA, 2500, 12, L"[Braid]", 9},
        {"braids JTA 800", kRangeJTA, 800, 13, L"[Braid]", 0},
        {"double JTA 5000", kRangeJTA, 5000, 13, L"[Dbl]", 2},
        {"double JTC 6300", kRangeJTC, 6300, 13, L"[Dbl]", 2},
        {"double JTC 5000", kRangeJTC, 5000, 13, L"[Dbl]", 1},
        {"weight per metre JTA 5000 code 13", kRangeJTA, 5000, 13, L"[PdsML]", 60000},
        {"unknown", kRangeJTA, 5000, 13, L"[Other]", 0},
    };
    for (const Case& c : cases) {
        const CLinearLine line = Line(0, c.range, c.rating, c.conductors);
        EXPECT_DOUBLE_EQ(CLinearSlotResolver(line, *tables).VariableValue(c.token), c.value) << c.name;
    }
    CLinearLine js = Line(1, kRangeJSA, 400, 13);
    js.m_aSlots[5] = 150;
    js.m_aSlots[6] = 50;
    js.m_aSlots[9] = -2;
    js.m_aSlots[10] = 701;
    // Slot 24 packs two values: the low byte is the choice, 7, and the next byte the step in
    // tenths, 25 for 2.5.
    js.m_aSlots[24] = 7 | (25 << 8);
    const CLinearSlotResolver resolver(js, *tables);
    EXPECT_DOUBLE_EQ(resolver.VariableValue(L"[Length]"), 2.0);
    EXPECT_DOUBLE_EQ(resolver.VariableValue(L"[Floor]"), 0);
    EXPECT_DOUBLE_EQ(resolver.VariableValue(L"[Height]"), 7.01);
    EXPECT_DOUBLE_EQ(resolver.VariableValue(L"[SupV]"), -6);
    EXPECT_DOUBLE_EQ(resolver.VariableValue(L"[Step]"), 2.5);
}

TEST_F(LinearTablesTest, ComponentsArePricedAndAtMostTenRemembered)
{
    std::string formula, times;
    // Component k costs k and takes 100 x k, so a sum shows which components counted: 1 to 11 add
    // up to 66.
    for (int k = 1; k <= 11; ++k) {
        t.Ref("JT?", "C" + std::to_string(k), "", "", "R" + std::to_string(k));
        t.Article("R" + std::to_string(k), std::to_string(k), std::to_string(100 * k));
        formula += (k > 1 ? "+C" : "C") + std::to_string(k);
    }
    // The time formula draws on the components that the price formula left behind. C1+C10 finds
    // both, 100 + 1000 = 1100; C11 has a time of 1100 itself but came eleventh, so it counts 0.
    t.Form("JTA", "0", "", formula, "C1+C10", "");
    t.Form("JTA", "1", "", formula, "C11", "");
    Open();
    const CLinearSlotData data = Resolve(Line(0, kRangeJTA, 1600, 13));
    EXPECT_EQ(data.At(0, 0), 66) << "all eleven priced";
    EXPECT_EQ(data.At(kSlotRowTime, 0), 1100);
    EXPECT_EQ(data.At(kSlotRowTime, 1), 0) << "the eleventh is not remembered";
}

TEST_F(LinearTablesTest, ComponentRecordsByExactNameRatingAndPattern)
{
    t.Ref("JTA", "ELEMENT", "", "", "WRONG1");
    t.Ref("JTA", "ELEM", "1000 1600", "3LNPE", "JT???E3");
    // The record for the whole JT group is reached when no JTA record fits, as with code 12, and
    // for JTC, which has none of its own.
    t.Ref("JT?", "ELEM", "", "", "GENERIC");
    t.Ref("JTA", "FEED", "", "3LNPER", "FEEDR");
    t.Ref("JB?", "LAMP", "", "4+0", "JB?40lamp");
    t.Ref("JTA", "O'N", "", "", "QUOTED");
    Open();
    struct Case {
        const char* name;
        int range;
        int rating;
        int conductors;
        const wchar_t* component;
        const wchar_t* reference; // nullptr: not found
    };
    const Case cases[] = {
        {"exact name, rating and pattern", kRangeJTA, 1600, 13, L"ELEM", L"JTA1600E3"},
        {"rating as a substring", kRangeJTA, 100, 13, L" ELEM ", L"JTA100E3"},
        {"pattern refused, the range letter's record", kRangeJTA, 1600, 12, L"ELEM", L"GENERIC"},
        {"the range letter's record for JTC", kRangeJTC, 1600, 13, L"ELEM", L"GENERIC"},
        {"patterns match as substrings", kRangeJTA, 1600, 13, L"FEED", L"FEEDR"},
        {"a pattern the field lacks", kRangeJTA, 1600, 12, L"FEED", nullptr},
        {"no such name", kRangeJTA, 1600, 13, L"ELE", nullptr},
        {"lighting pattern", kRangeJBA, 25, 13, L"LAMP", L"JBA40lamp"},
        {"quote in the name", kRangeJTA, 1600, 13, L"O'N", L"QUOTED"},
    };
    for (const Case& c : cases) {
        const CLinearLine line = Line(0, c.range, c.rating, c.conductors);
        const std::optional<std::wstring> found = CLinearComponentRef(line, *tables).Find(c.component);
        if (c.reference)
            EXPECT_EQ(found.value_or(L"(none)"), c.reference) << c.name;
        else
            EXPECT_FALSE(found.has_value()) << c.name;
    }
}

// --- Tap-off units --------------------------------------------------------------------------

TEST_F(LinearTablesTest, TapOffUnitsChooseTheirVariantByProtection)
{
    // FCT n belongs to slot 29 + n. A plus sign joins items, and S_ before a name sends it through
    // LIN_REF: S_ACC leads to ACCREF, so the IP54 variant costs 200 + 5.
    t.Coff("JT ", "LR", "1", "IP55", "IP54", "TAP55", "TAP54+S_ACC");
    t.Coff("JT ", "R", "2", "IP55", "IP54", "TAP55", "TAP54");
    t.Coff("JT ", "", "3", "", "", "TAP55", "TAP54");
    t.Coff("JB ", "", "1", "", "", "LAMP+X", "");
    t.Coff("JBKD", "", "2", "", "", "KD", "");
    t.Ref("JT?", "ACC", "", "", "ACCREF");
    t.Ref("JB?", "SUPLUM", "", "", "SUP");
    t.Article("TAP55", "100", "10", "1000");
    t.Article("TAP54", "200", "20", "2000");
    t.Article("ACCREF", "5", "7", "7");
    t.Article("LAMP", "50", "3", "300");
    t.Article("X", "1", "9", "9");
    t.Article("SUP", "4", "1", "1");
    t.Article("KD", "30", "0", "0");
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    line.m_aSlots[30] = 2;
    // The low ten bits are the quantity and the protection starts at bit 10: 2 units at IP54. This
    // code chooses the variant, although the line itself is IP55.
    line.m_aSlots[31] = 2 | (54 << 10);
    line.m_aSlots[32] = 2 | (54 << 10);
    CLinearSlotData data = Resolve(line);
    EXPECT_EQ(data.At(0, 30), 100) << "IP code 0 takes the first variant";
    EXPECT_EQ(data.At(0, 31), 0) << "a rule of the reference side only";
    EXPECT_EQ(data.At(0, 32), 100) << "no protection numbers: the first variant";
    line.m_aSlots[30] = 2 | (54 << 10);
    data = Resolve(line);
    EXPECT_EQ(data.At(0, 30), 205);
    EXPECT_EQ(data.At(kSlotRowTime, 30), 20) << "time and weight of the first item";
    EXPECT_EQ(data.At(kSlotRowWeight, 30), 2000);

    CLinearLine lighting = Line(2, kRangeJBA, 25, 13);
    lighting.m_aSlots[30] = 1;
    lighting.m_aSlots[31] = 1;
    data = Resolve(lighting);
    // LAMP 50 + X 1 + 2 x SUP 4 = 59. In slot 31 the KD unit gives 30 + 2 x 4 = 38.
    EXPECT_EQ(data.At(0, 30), 59) << "a JBA unit pays twice the SUPLUM component";
    EXPECT_EQ(data.At(kSlotRowTime, 30), 3);
    EXPECT_EQ(data.At(0, 31), 38) << "JBKD units serve the JB ranges";
}

// --- Damaged tables ---------------------------------------------------------------------------

TEST_F(LinearTablesTest, DamagedFormulaRecordsNeitherCrashNorLoop)
{
    // The rows damage separate things: slot lists, formulas made of operators alone, numbers
    // beyond the range of a double, and conditions cut short.
    t.Form("JTA", "-", "", "100");
    t.Form("JTA", "5--9", "", "7");
    t.Form("JTA", "99999999999999999999", "", "100");
    t.Form("JTA", "2-99999999999999-3", "", "**//==++--", "1e999", "nan");
    t.Form("JTA", "4", "ED", "1e999*1e300*1e300*1e300");
    t.Form("JT ", "8", "AP:", "9999999999999999999999999999999999");
    t.coef.push_back({"JTA", "1600", "1e999", "nan", "-inf", "", "", "", "", "", "", "", "", "", "", "", ""});
    Open();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    // A length of 100 picks the third factor, the -inf one. Read as 0, it brings the 7 of slot 5
    // to 0, and slot 9 with it.
    line.m_aSlots[5] = 100;
    line.m_aSlots[9] = 1;
    line.m_aSlots[24] = -1;
    const CLinearSlotData data = Resolve(line);
    EXPECT_EQ(data.At(0, 0), 0) << "an FCT of \"-\" names no slot";
    EXPECT_EQ(data.At(0, 5), 0) << "slot 5 under the factor F2 of \"-inf\", which reads 0";
    EXPECT_EQ(data.At(0, 9), 0);
    EXPECT_EQ(data.At(0, 2), 0);
    EXPECT_EQ(data.At(0, 3), 0);
    EXPECT_EQ(data.At(0, 4), 1) << "1e999 reads 1";
    // AP: with no family behind it does not refuse the record, and the price stops at the largest
    // int instead of wrapping.
    EXPECT_EQ(data.At(0, 8), std::numeric_limits<int>::max());
}

TEST_F(LinearTablesTest, MissingTapOffAndFactorTablesLeaveThemOut)
{
    ReferenceTables();
    // LIN_COEF and REF_COFF are optional, unlike LIN_FORM: Open still succeeds. Without factors
    // the length prices as with factors of 1, and the tap-off unit in slot 30 comes to 0.
    t.withCoef = false;
    t.withCoff = false;
    Open();
    t.context.ClearCodes();
    CLinearLine line = Line(0, kRangeJTA, 1600, 13);
    line.m_aSlots[5] = 10000;
    line.m_aSlots[30] = 1;
    line.Compute(0, kSampleFormulas, *tables);
    EXPECT_EQ(line.Total(2), 10000);
    EXPECT_EQ(line.Value(2, 30), 0);
}

} // namespace

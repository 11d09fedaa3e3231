// The parts of the linear engine that need no table: the restricted
// decimal reader, the formula language, the column formulas' names, the
// quantities of column 1, the weights per metre and the filling of
// component reference templates.

#include "pricing/linear/CLinearComponentRef.h"
#include "pricing/linear/CLinearExpression.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearRanges.h"
#include "ranges/LinearWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

// --- Numbers ------------------------------------------------------------------

TEST(LinearNumbers, ReadOnlyPlainCLocaleDecimals)
{
    struct Case {
        const wchar_t* text;
        double value;
    };
    // Reading stops at the first character that cannot belong to a plain decimal. So 1e999 is 1
    // because exponents are not read, 0x1A is the 0 before the x, and 3,5 is 3 because the comma
    // ends the number. Words such as nan and inf give 0, so they cannot bring a special floating
    // value into a calculation.
    const Case cases[] = {
        {L"12", 12},         {L"  -2.5abc", -2.5}, {L"+7", 7},       {L".5", 0.5},   {L"5.", 5},
        {L"1e999", 1},       {L"nan", 0},          {L"inf", 0},      {L"-infinity", 0},
        {L"0x1A", 0},        {L"", 0},             {L"abc", 0},      {L"-", 0},      {L"3,5", 3},
        {L"00000000000000000000000000001", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseLinearDecimal(c.text), c.value) << "text \"" << std::wstring(c.text).size() << "\"";
    EXPECT_DOUBLE_EQ(ParseLinearDecimalComma(L"3,5"), 3.5);
    // Four hundred nines exceed the largest double, about 1.8e308, and would become infinity, so
    // the reader caps them at 1e300.
    EXPECT_DOUBLE_EQ(ParseLinearDecimal(std::wstring(400, L'9')), 1e300);
    EXPECT_TRUE(std::isfinite(ParseLinearDecimal(L"-" + std::wstring(400, L'9'))));
}

TEST(LinearNumbers, ConversionsToWholeNumbersStayInThe32BitRange)
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(ClampToInt32(2.9), 2);
    EXPECT_EQ(ClampToInt32(-2.9), -2);
    EXPECT_EQ(ClampToInt32(1e20), max);
    EXPECT_EQ(ClampToInt32(-1e20), min);
    EXPECT_EQ(ClampToInt32(std::numeric_limits<double>::infinity()), max);
    // NaN compares false with both bounds, so clamping alone would not catch it and it needs a
    // result of its own, 0.
    EXPECT_EQ(ClampToInt32(std::nan("")), 0);
    EXPECT_EQ(ClampToInt32(std::int64_t{1} << 40), max);
}

// --- Formula language -----------------------------------------------------------

TEST(LinearExpression, ReadsLeftToRightWithProductsFirst)
{
    const std::map<std::wstring, double> names = {{L"A", 2}, {L"B", 3}, {L"C", 4}};
    const auto value = [&](std::wstring_view name) {
        const auto found = names.find(std::wstring(name));
        return found == names.end() ? 0.0 : found->second;
    };
    struct Case {
        const wchar_t* text;
        double result;
    };
    // A missing operand counts as 0: A*-B is read as A*0-B = -3, and 5--9 as 5-0-9 = -4. An equals
    // sign closes the sum so far, so A + B = * C is (2+3)*4 = 20, while A=B stays 2 because no
    // operator joins B to it. Division by zero gives 0 for its own product only: A/B/0+C is 0+4 =
    // 4. Formulas accept a decimal comma, unlike the plain reader.
    const Case cases[] = {
        {L"A + B = * C", 20},  {L"A - B * C", -10}, {L"A / 0 * C", 0},   {L"A +", 2},     {L"", 0},
        {L"3,5", 3.5},         {L"0", 0},           {L"PRICE(5)", 0},    {L"-A", -2},     {L"A*-B", -3},
        {L"A+B*C-A/B", 14.0 - 2.0 / 3.0},           {L"A++B", 5},        {L"  A  *  C ", 8},
        {L"5--9", -4},         {L"1e999*A", 2},     {L"A/B/0+C", 4},     {L"=", 0},       {L"A=B", 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CLinearExpression::Evaluate(c.text, value), c.result)
            << "formula of " << std::wstring(c.text).size() << " characters, case " << (&c - cases);
}

TEST(LinearExpression, VectorsCarryOneValuePerPriceList)
{
    // The callback returns a whole vector for a name, and the constants apply to each element.
    // Element k of ELEM is 3k, so the result is 3k/3+1 = k+1.
    const CLinearExpression::Vector result = CLinearExpression::EvaluateVector(L"ELEM/3+1", [](std::wstring_view name) {
        CLinearExpression::Vector v{};
        if (name == L"ELEM")
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k] = 3.0 * static_cast<double>(k);
        return v;
    });
    for (std::size_t k = 0; k < result.size(); ++k)
        EXPECT_DOUBLE_EQ(result[k], static_cast<double>(k) + 1);
}

// --- Column formulas and quantities -------------------------------------------------

CLinearLine JtaLine()
{
    CLinearLine line;
    line.m_nFamily = 0;
    line.m_nRange = kRangeJTA;
    line.m_nRating = 1600;
    line.m_nConductors = 13;
    return line;
}

TEST(LinearColumns, NamesOfTheColumnFormulas)
{
    CLinearLine line = JtaLine();
    // V counts columns from 1 and the array from 0. Formulas count from 0 as well, so C0 reads
    // V(1) and C3 reads V(4).
    line.m_aValues[0][7] = 4;    // V(1, 7)
    line.m_aValues[0][5] = 250;  // V(1, 5): 250 cm
    line.m_aValues[1][7] = 300;  // V(2, 7)
    line.m_aValues[2][7] = 330;  // V(3, 7)
    line.m_aValues[3][7] = 1250; // V(4, 7)
    CLinearSlotData data;
    data.m_data[0][7] = 111;
    data.m_data[2][7] = 333;
    data.m_data[kSlotRowTime][7] = 15;
    data.m_data[kSlotRowWeight][7] = 16;
    CLinearParams params;
    // The price list number picks the row of PRICE() and the entry of COEF, here 333 and 0.5.
    // PRICE(1) and COEF1 ask for the first entry whatever the list, here 111 and 0.25.
    params.m_nPriceList = 2;
    params.m_dCoef[2] = 0.5;
    params.m_dCoef[0] = 0.25;
    params.m_dConv[2] = 3;
    struct Case {
        int column;
        int slot;
        const wchar_t* formula;
        int value;
    };
    // A formula sees only columns to the left of its own: C1 is 0 in column 2 but 300 in column 3.
    // Slot 5 holds centimetres and is read in metres, so C0*100 is 2.5*100 = 250 and Q is cut to
    // 2. C3 reads 1250 as 12.5 and is cut to 12. Columns 6 and 7 keep hundredths, so Q gives 4*100
    // = 400. A product that is too large stops at the int maximum.
    const Case cases[] = {
        {2, 7, L"PRICE()", 333},   {2, 7, L"PRICE(1)", 111}, {2, 7, L"PRICE(5)", 0},  {4, 7, L"TPS()*Q", 60},
        {5, 7, L"PDS()", 16},      {3, 7, L"COEF*100", 50},  {3, 7, L"COEF1*100", 25}, {2, 7, L"CONV", 1},
        {2, 5, L"Q", 2},           {2, 5, L"C0*100", 250},   {2, 7, L"C1", 0},        {3, 7, L"C1", 300},
        {3, 7, L"C2", 0},          {4, 7, L"C2", 330},       {5, 7, L"C3", 12},       {6, 7, L"", 0},
        {6, 7, L"Q", 400},         {7, 7, L"2,5", 250},      {2, 7, L"1e999", 1},
        {2, 7, L"99999999999*99999", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line.EvalFormula(c.column, c.slot, data, c.formula, params), c.value) << "case " << (&c - cases);
    params.m_bConversion = 1;
    EXPECT_EQ(line.EvalFormula(2, 7, data, L"CONV", params), 3);
}

TEST(LinearColumns, KcessionFollowsRangeTapOffSlotsApodAndTariffMode)
{
    CLinearParams params;
    params.m_bRangeCoefs = 1;
    // Each range gets its index plus 1 as coefficient, so a result tells which row was used: 5 is
    // row 4 and 11 is row 10.
    for (int r = 0; r < kLinearRangeCount; ++r)
        params.m_dRangeCoef[static_cast<std::size_t>(r)][0] = r + 1;
    CLinearSlotData data;
    CLinearLine jta = JtaLine();
    EXPECT_EQ(jta.EvalFormula(3, 5, data, L"KCESSION", params), 1);
    EXPECT_EQ(jta.EvalFormula(3, 35, data, L"KCESSION", params), 5) << "a JT tap-off unit takes the JSA coefficient";
    EXPECT_EQ(jta.EvalFormula(3, 51, data, L"KCESSION", params), 1);
    CLinearLine jsc = jta;
    jsc.m_nRange = kRangeJSC;
    EXPECT_EQ(jsc.EvalFormula(3, 5, data, L"KCESSION", params), 5);
    // The APOD switch belongs to neither the line nor the parameters, so it would outlast this
    // test if it were not turned off again below.
    SetLinearApodRanges(true);
    EXPECT_EQ(jsc.EvalFormula(3, 5, data, L"KCESSION", params), 11);
    SetLinearApodRanges(false);
    // Slot 35 normally answers 5 on this line, so a result of 1 proves that the range coefficient
    // was bypassed.
    params.m_nTariffCoefs = -1;
    EXPECT_EQ(jta.EvalFormula(3, 35, data, L"KCESSION", params), 1) << "asked-for tariff coefficients force 1";
    params.m_nTariffCoefs = 0;
    params.m_bRangeCoefs = 0;
    EXPECT_EQ(jta.EvalFormula(3, 35, data, L"KCESSION", params), 1);
}

TEST(LinearColumns, QuantitiesOfColumnOne)
{
    CLinearLine line = JtaLine();
    CLinearSlotData data;
    data.m_data[0][10] = 7;
    // The low ten bits of a tap-off slot hold the count and the bits above carry other data, so
    // 56323 still counts as 3.
    line.m_aSlots[30] = 3 | (55 << 10);
    // Slot 28 packs two counts, 2 in the low ten bits and 5 above them. Asking for slot 29 returns
    // the upper one.
    line.m_aSlots[28] = 2 + 5 * 1024;
    line.m_aSlots[5] = 1000;
    line.m_aSlots[11] = 1;
    line.m_aSlots[9] = 4;
    line.m_aSlots[10] = 800;
    line.m_aSlots[12] = 1;
    line.m_aSlots[13] = 2;
    EXPECT_EQ(line.Quantity(30, data), 3);
    EXPECT_EQ(line.Quantity(28, data), 2);
    EXPECT_EQ(line.Quantity(29, data), 5);
    EXPECT_EQ(line.Quantity(11, data), 7);
    EXPECT_EQ(line.Quantity(12, data), 4);
    EXPECT_EQ(line.Quantity(13, data), 6);
    EXPECT_EQ(line.Quantity(5, data), 1000);
    line.m_nRange = kRangeJSA;
    // 800/350 is 2.29, rounded up to 3 for each of the 4 floors in slot 9, which makes 12. The
    // same slots gave 4 on the JTA line.
    EXPECT_EQ(line.Quantity(12, data), 12) << "800 cm of pitch is three started 350 cm";
    // -1 means nothing is chosen and must be tested before unpacking, because its low ten bits
    // would read as 1023.
    line.m_aSlots[28] = -1;
    EXPECT_EQ(line.Quantity(28, data), 0);
    EXPECT_EQ(line.Quantity(29, data), 0);
    line.m_aSlots[5] = 0;
    line.m_aSlots[6] = -1;
    EXPECT_EQ(line.Quantity(11, data), 0);
    // The range is still JSA, so the floors are multiplied by about 6.1 million started pitches.
    // The product does not fit in 32 bits and must stop at the maximum instead of wrapping.
    line.m_aSlots[9] = std::numeric_limits<int>::max();
    line.m_aSlots[10] = std::numeric_limits<int>::max();
    EXPECT_EQ(line.Quantity(12, data), std::numeric_limits<int>::max());
}

TEST(LinearColumns, AssignCopiesAllButTheWeightAndResetsWithoutSource)
{
    CLinearLine source = JtaLine();
    source.m_strLabel = L"Riser";
    source.m_aSlots[5] = 100;
    source.m_aTotals[4] = 1'500'000;
    source.m_dWeight = 12.5;
    CLinearLine copy;
    copy.m_dWeight = 3;
    copy.Assign(&source);
    EXPECT_EQ(copy.m_strLabel, L"Riser");
    EXPECT_EQ(copy.m_aSlots[5], 100);
    EXPECT_EQ(copy.Total(5), 1'500'000);
    EXPECT_EQ(copy.m_dWeight, 3);
    // A null source returns the line to its empty state, where -1 marks an unset range or slot and
    // totals are 0.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.m_nRange, -1);
    EXPECT_EQ(copy.m_aSlots[5], -1);
    EXPECT_EQ(copy.Total(5), 0);
    EXPECT_TRUE(copy.m_strLabel.empty());
}

// --- Weights per metre ------------------------------------------------------------------

TEST(LinearWeights, BuiltInTables)
{
    struct Case {
        const wchar_t* range;
        int rating;
        int code;
        int grams;
    };
    // Ranges, ratings and codes that the tables do not cover weigh 0, such as JVA, rating 0 or
    // code 2. For one range and rating the code still matters: JTA at 800 A goes from 12000 at
    // code 3 to 15000 at code 7.
    const Case cases[] = {
        {L"JTA", 5000, 4, 60000}, {L"JTC", 800, 4, 0},      {L"JTA", 800, 3, 12000},  {L"JTA", 800, 6, 13000},
        {L"JTA", 800, 7, 15000},  {L"JRA", 800, 13, 26000}, {L"JRC", 6300, 13, 0},    {L"JVA", 800, 4, 0},
        {L"JTA", 0, 4, 0},        {L"JTA", 1600, 2, 0},     {L"JRC", 1000, 5, 34000}, {L"JTC", 6300, 5, 142000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWeightPerMetre(c.range, c.rating, c.code), c.grams) << "case " << (&c - cases);
}

// --- Component reference templates --------------------------------------------------------

TEST(LinearComponentRef, TemplatesFilledFromTheLine)
{
    struct Case {
        const char* name;
        int range;
        int rating;
        int conductors;
        bool apod;
        const wchar_t* templ;
        const wchar_t* result; // nullptr: cannot be filled
    };
    const Case cases[] = {
        {"rating from the line", kRangeJTA, 1600, 13, false, L"JT???E3", L"JTA1600E3"},
        {"JTB list code", kRangeJTA, 1600, 13, false, L"JTB??XYZ", L"JTB0164XYZ"},
        {"JTB list code, JTC", kRangeJTC, 1600, 13, false, L"JTB??XYZ", L"JTB0124XYZ"},
        {"bucket of 244", kRangeJTA, 2500, 13, false, L"JT??9XYZ", L"JTA0350XYZ"},
        {"JTC at 800 A has no code", kRangeJTC, 800, 13, false, L"JT??9XYZ", nullptr},
        {"JTA at 6300 A", kRangeJTA, 6300, 13, false, L"JTB??XYZ", L"JTB0000XYZ"},
        {"JTA at 800 A generic", kRangeJTA, 800, 13, false, L"JT???E3", L"JTA0800E3"},
        {"JSA at 630 A", kRangeJSA, 630, 13, false, L"JS??9ABC", L"JSA630ABC"},
        {"JSC with C at 630 A", kRangeJSC, 630, 13, false, L"JS??9ABC", L"JSC800ABC"},
        {"JSA at 630 A in APOD", kRangeJSA, 630, 13, true, L"Js??9ABC", L"JsA80ABC"},
        {"JSC at 630 A in APOD", kRangeJSC, 630, 13, true, L"Js??9ABC", L"JsC80ABC"},
        {"conductor digit", kRangeJTA, 1600, 12, false, L"JTA1600??", L"JTA16003?"},
        {"conductor digit JTA code 14", kRangeJTA, 1600, 14, false, L"JTA1600?", L"JTA16005"},
        {"conductor digit JVA code 14", kRangeJVA, 400, 14, false, L"JVA4000?", L"JVA40007"},
        {"lighting conductors", kRangeJBA, 25, 15, false, L"JB?4000??", L"JBA400042"},
        {"lighting t w x", kRangeJBA, 25, 13, false, L"JBA40twx", L"JBA40"},
        {"lighting t x", kRangeJBA, 25, 13, false, L"JBA40tx", L"JBA40"},
        {"lighting x w t", kRangeJBA, 25, 13, false, L"JBA40xwt", L"JBA40xw"},
        {"JDP drops x", kRangeJDP, 20, 13, false, L"JDP20twx", L"JDP20tw"},
        {"JHF code", kRangeJHF, 2500, 13, false, L"JHF?X9", L"JHF269"},
        {"JHF generic", kRangeJHF, 2500, 13, false, L"JHF??0", L"JHF280"},
        {"JNA at 40 A", kRangeJNA, 40, 13, false, L"JNA?X9Z", L"JNA639Z"},
        {"JNA at 40 A generic", kRangeJNA, 40, 13, false, L"JNA??9Z", L"JNA409Z"},
        {"no mark", kRangeJTA, 1600, 13, false, L"FIXED", L"FIXED"},
        {"short template", kRangeJTA, 1600, 13, false, L"J?", L"J?"},
        {"JVA at 250 A takes the pattern", kRangeJVA, 250, 13, false, L"JVA?X9", L"JVA3L9"},
    };
    for (const Case& c : cases) {
        SetLinearApodRanges(c.apod);
        CLinearLine line;
        line.m_nRange = c.range;
        line.m_nRating = c.rating;
        line.m_nConductors = c.conductors;
        const std::optional<std::wstring> result =
            CLinearComponentRef::FillTemplate(line, c.templ, CLinearComponentRef::ConductorPattern(c.range, c.conductors));
        // A null expectation stands for a template that cannot be filled. value_or shows a missing
        // result as a plain mismatch instead of reading an empty optional.
        if (c.result)
            EXPECT_EQ(result.value_or(L"(none)"), c.result) << c.name;
        else
            EXPECT_FALSE(result.has_value()) << c.name;
    }
    SetLinearApodRanges(false);
}

} // namespace

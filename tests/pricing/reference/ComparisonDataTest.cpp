// The busway against cable comparison without a window: quantity
// expressions, the selection and pricing of rule records, the solutions'
// entries, the totals' rounding, the number format, the [Comp] item keys,
// the summary's percentages and the chart's scale.

#include "pricing/reference/CComparisonData.h"
#include "pricing/reference/ComparisonExpression.h"
#include "pricing/reference/ComparisonText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds one rule record from the fields a test varies. With the defaults it restricts no
// conductors and counts pieces, and its empty value text leaves the item's price as the data
// already holds it.
CComparisonRule Rule(std::wstring prod, std::wstring solution, std::wstring lib, std::wstring qte,
                     std::wstring val = L"", std::wstring param = L"", std::wstring typ = L"pc")
{
    CComparisonRule rule;
    rule.m_strProd = std::move(prod);
    rule.m_strSolution = std::move(solution);
    rule.m_strParam = std::move(param);
    rule.m_strLib = std::move(lib);
    rule.m_strQte = std::move(qte);
    rule.m_strTyp = std::move(typ);
    rule.m_strVal = std::move(val);
    return rule;
}

// Gives each count a different number, so that a mixed-up variable shows in the result. The step
// is in hundredths, 250 for 2.5 m. The multiplier keeps its own default, which acts as 1.
CRefComparisonInputs Line(std::wstring product = L"JBA", std::wstring conductors = L"3L+N+PE", int length = 25)
{
    CRefComparisonInputs line;
    line.product = std::move(product);
    line.conductors = std::move(conductors);
    line.length = length;
    line.tapOffs = 4;
    line.lamps = 6;
    line.tees = 2;
    line.lampFix = 1;
    line.step = 250;
    return line;
}

// Articles: reference to (price field text read as hundredths x 100, TEMPS).
struct Articles {
    std::map<std::wstring, std::pair<std::int64_t, int>> rows;
    // The returned function reads this object through its pointer, so the Articles must outlive
    // it. A reference not found returns false and leaves price and time untouched; zeroing them is
    // left to the caller.
    CComparisonData::ArticleLookup Lookup() const
    {
        return [this](const std::wstring& reference, std::int64_t& price, int& time) {
            const auto found = rows.find(reference);
            if (found == rows.end())
                return false;
            price = found->second.first;
            time = found->second.second;
            return true;
        };
    }
};

// --- Quantity expressions ---------------------------------------------------------------------

TEST(ComparisonExpression, OperatorsBindAndCloseAsTheRuleTableExpects)
{
    // Positional order: length, tap-offs, lamps, tees, lamp fixings, and the step in hundredths.
    const CComparisonVariables variables{25, 4, 6, 2, 1, 250};
    struct Case {
        const wchar_t* expression;
        double value;
        bool percent;
        int flag;
    };
    // "=" closes the sum so far: 2+3=*4 is (2+3)*4 = 20, while in 2+3=7 the number after it has no
    // operator and the result stays 5. "=%" sets the percent mark only at the very end of the
    // text. There is no unary minus, so 2*-3 gives -3. Division by zero, unclosed brackets and
    // names in the wrong case count as 0. The flag follows the first flagged variable: [TapOff]
    // gives 100, [Lamp] and [Te] give 200, so [Lamp]+[TapOff] is 200.
    const Case cases[] = {
        {L"[Length]*0,5", 12.5, false, 0},
        {L"[Length]*0,5=%", 12.5, true, 0},
        {L"[TapOff]*2+[Lamp]", 14.0, false, 100},
        {L"[Lamp]+[TapOff]", 10.0, false, 200},
        {L"[Te]*3", 6.0, false, 200},
        {L"4/0", 0.0, false, 0},
        {L"1-3", -2.0, false, 0},
        {L"2+3=*4", 20.0, false, 0},
        {L"2+3=7", 5.0, false, 0},
        {L"[Length]+2=*3", 81.0, false, 0},
        {L"2*-3", -3.0, false, 0},
        {L"2*3+4*5", 26.0, false, 0},
        {L"12/4/3", 1.0, false, 0},
        {L"  7 + 1,5 ", 8.5, false, 0},
        {L"2+", 2.0, false, 0},
        {L"=", 0.0, false, 0},
        {L"[Length", 0.0, false, 0},
        {L"[length]", 0.0, false, 0},
        {L"[LampFix]*2", 2.0, false, 0},
        {L"", 0.0, false, 0},
        {L"5=%x", 5.0, false, 0},
    };
    for (const Case& c : cases) {
        // Names the expression in a failure; copying it character by character into a narrow
        // string works because these texts are plain ASCII.
        SCOPED_TRACE(testing::Message() << "QTE \"" << std::string(c.expression, c.expression + wcslen(c.expression))
                                        << "\"");
        const CComparisonQuantity result = EvaluateComparisonQuantity(c.expression, variables);
        EXPECT_DOUBLE_EQ(result.value, c.value);
        EXPECT_EQ(result.percent, c.percent);
        EXPECT_EQ(result.flag, c.flag);
    }
}

TEST(ComparisonExpression, StepIsTheLineStepInUnitsAndMarksTheRecord)
{
    // The step of 250 hundredths enters the expression as 2.5, so 30 / 2.5 = 12.
    const CComparisonQuantity result = EvaluateComparisonQuantity(L"[Length]/[Step]", {30, 0, 0, 0, 1, 250});
    EXPECT_DOUBLE_EQ(result.value, 12.0);
    EXPECT_TRUE(result.stepUsed);
    EXPECT_DOUBLE_EQ(result.step, 2.5);
}

// --- Record selection --------------------------------------------------------------------------

TEST(ComparisonData, ProductPatternsSelectByRangeVariantAndEnding)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* product;
        bool matches;
    };
    // Digits after the range name list the accepted variants, so JDP12 takes JDP1 and JDP2, but
    // they restrict nothing for a product without a variant, as JBA2 for JBA. A closing x asks for
    // a product ending in x, a closing h for one that does not, and neither letter accepts both.
    // Patterns separated by a blank are alternatives.
    const Case cases[] = {
        {L"JDP2", L"JDP1", false}, {L"JDPx", L"JDP1", false}, {L"JDPh", L"JDP1x", false}, {L"JDP1", L"JDP1", true},
        {L"JDP12", L"JDP2", true}, {L"JDPx", L"JDP1x", true},  {L"JDPh", L"JDP1", true},   {L"JDP", L"JDP1x", true},
        {L"JBA", L"JBA", true},    {L"JBA JBB", L"JBB", true},  {L"JBB", L"JBA", false},   {L"JBA2", L"JBA", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparisonProductMatches(c.pattern, c.product), c.matches)
            << "PROD " << testing::PrintToString(std::wstring(c.pattern)) << " for "
            << testing::PrintToString(std::wstring(c.product));
}

TEST(ComparisonData, ItemsOutsideOneToFortyAreSkippedAndTheCblItemIsTheCable)
{
    CComparisonData data;
    // The four S1 records name no item from 1 to 40 and must leave no entry. Of the two cbl
    // records the earlier one decides the cable item, though both become entries of S2.
    const std::vector<CComparisonRule> rules = {
        Rule(L"JBA", L"S1", L"IT41", L"1"), Rule(L"JBA", L"S1", L"IT0", L"1"), Rule(L"JBA", L"S1", L"ITab", L"1"),
        Rule(L"JBA", L"S1", L"IT", L"1"),   Rule(L"JBA", L"S2", L"IT05cbl", L"[Length]", L"", L"", L"m"),
        Rule(L"JBA", L"S2", L"IT06cbl", L"1"),
    };
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    EXPECT_TRUE(data.GetSolution(0).entries.empty());
    EXPECT_EQ(data.CableItem(), 5) << "the first cable item stays";
    ASSERT_EQ(data.GetSolution(1).entries.size(), 2u);
    // The upper sixteen bits hold the item that gives the label, the lower sixteen the item that
    // gives the price. Without a redirection they are equal.
    EXPECT_EQ(data.GetSolution(1).entries[0].code, (5u << 16) | 5u);
    EXPECT_EQ(data.GetSolution(1).entries[0].quantity, 2500);
    EXPECT_EQ(data.GetItem(5).unit, L"m");
    // Solutions are numbered from 0 here, so S2 is 1.
    EXPECT_EQ(data.SolutionList(), std::vector<int>{1});
    EXPECT_EQ(data.ReferenceSolution(), 1);
}

TEST(ComparisonData, ConductorRestrictionComparesTheFirstCharacter)
{
    struct Case {
        const wchar_t* param;
        const wchar_t* conductors;
        bool used;
    };
    // Only "3" against "L" is compared, which is why LNP accepts L+N+PE although the rest differs.
    // An empty restriction accepts every conductor text.
    const Case cases[] = {{L"3LNPE", L"3L+N+PE", true}, {L"3LNPE", L"L+N+PE", false}, {L"LNPE", L"L+N+PE", true},
                          {L"LNPE", L"3L+N+PE", false}, {L"LNP", L"L+N+PE", true},    {L"", L"", true}};
    for (const Case& c : cases) {
        CComparisonData data;
        const bool any = data.Evaluate(Line(L"JBA", c.conductors), 1.0, {Rule(L"JBA", L"S1", L"IT02", L"1", L"", c.param)},
                                       {});
        EXPECT_EQ(any, c.used) << testing::PrintToString(std::wstring(c.param)) << " / "
                               << testing::PrintToString(std::wstring(c.conductors));
        // Presence has three levels: 2 for an item used and priced from the settings, 1 for one
        // that is only named by a record, 0 for one the settings need not keep.
        EXPECT_EQ(data.GetItem(2).presence, c.used ? 2 : 1) << "a skipped record still marks its item";
    }
}

TEST(ComparisonData, QuantitiesRoundToUnitsOrKeepHundredthsAndTakeTheMultiplier)
{
    struct Case {
        const wchar_t* qte;
        int multiplier;
        int quantity;
    };
    // Without "=%" the quantity is rounded to a whole unit before the multiplier applies: 12.5
    // becomes 13, and 13 x 3 = 39 is stored as 3900, where rounding last would give 38. With "=%"
    // the hundredths stay, so 12.5 is 1250 and 0.125 rounds up to 13. Negative results become 0,
    // and huge ones stop at the largest 32-bit number even after multiplying.
    const Case cases[] = {{L"[Length]*0,5", 1, 1300}, {L"[Length]*0,5=%", 1, 1250}, {L"1-3", 1, 0},
                          {L"4/0", 1, 0},             {L"2+3=*4", 1, 2000},         {L"2+3=7", 1, 500},
                          {L"[Length]*0,5", 3, 3900}, {L"0,125=%", 1, 13},          {L"1e30", 1, 2147483647},
                          {L"1e30", 2, 2147483647}};
    for (const Case& c : cases) {
        CComparisonData data;
        CRefComparisonInputs line = Line();
        line.multiplier = c.multiplier;
        ASSERT_TRUE(data.Evaluate(line, 1.0, {Rule(L"JBA", L"S1", L"IT02", c.qte)}, {}));
        EXPECT_EQ(data.GetSolution(0).entries.at(0).quantity, c.quantity)
            << testing::PrintToString(std::wstring(c.qte)) << " x" << c.multiplier;
    }
}

// --- Pricing -----------------------------------------------------------------------------------

TEST(ComparisonData, ArticlePricesTakeTheCoefficientAndTheDivisor)
{
    Articles articles;
    articles.rows[L"ART"] = {100000, 30};  // price field 1000.00
    articles.rows[L"ART/4"] = {1, 1};      // never sought: the divisor is cut off
    CComparisonData data;
    // Item 3 starts with values other than 0, so the zeros checked below can only come from the
    // evaluation that fails to find its article.
    data.GetItem(3).price = 777;
    data.GetItem(3).time = 7;
    const std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S1", L"IT01", L"1", L"ART/4"),
                                                Rule(L"JBA", L"S1", L"IT02", L"1", L"ART"),
                                                Rule(L"JBA", L"S1", L"IT03", L"1", L"MISSING"),
                                                Rule(L"JBA", L"S1", L"IT04", L"1", L"/0"),
                                                Rule(L"JBA", L"S1", L"IT05", L"1", L"ART/x")};
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, articles.Lookup()));
    // The divisor applies to both fields: 100000 / 4 = 25000, and 30 / 4 = 7.5 is cut to 7.
    EXPECT_EQ(data.GetItem(1).price, 25000);
    EXPECT_EQ(data.GetItem(1).time, 7);
    EXPECT_EQ(data.GetItem(2).price, 100000);
    EXPECT_EQ(data.GetItem(2).time, 30);
    EXPECT_EQ(data.GetItem(3).price, 0) << "an article not found prices its item at 0";
    EXPECT_EQ(data.GetItem(3).time, 0);
    EXPECT_EQ(data.GetItem(4).price, 0) << "\"/0\" is a reference, not a divisor";
    EXPECT_EQ(data.GetItem(5).price, 100000) << "a divisor that is no number divides nothing";
    for (int item = 1; item <= 5; ++item)
        EXPECT_EQ(data.GetItem(item).presence, 0) << "article items are not kept in the settings";

    CComparisonData discounted;
    ASSERT_TRUE(discounted.Evaluate(Line(), 0.755, {Rule(L"JBA", L"S1", L"IT01", L"1", L"ART/4")}, articles.Lookup()));
    EXPECT_EQ(discounted.GetItem(1).price, 18875) << "100000 x 0.755 / 4, truncated";
}

TEST(ComparisonData, AnItemValueRedirectsThePriceButKeepsTheLabel)
{
    CComparisonData data;
    // A value text that names an item makes the record take its price from there. The second
    // record therefore keeps item 3 as its label and item 5 as its price, while a target outside 1
    // to 40 falls back to the record's own item.
    const std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S1", L"IT05", L"1", L"IT05"),
                                                Rule(L"JBA", L"S1", L"IT03", L"2", L"IT05"),
                                                Rule(L"JBA", L"S1", L"IT04", L"3", L"IT41")};
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    const auto& entries = data.GetSolution(0).entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].code, (5u << 16) | 5u) << "IT05 on item 5: no redirection";
    EXPECT_EQ(entries[1].code, (3u << 16) | 5u);
    EXPECT_EQ(entries[1].LabelItem(), 3);
    EXPECT_EQ(entries[1].Priced(), 5);
    EXPECT_EQ(entries[2].code, (4u << 16) | 4u) << "IT41 redirects nowhere";
    EXPECT_EQ(data.GetItem(5).presence, 2) << "the target becomes used";
    EXPECT_EQ(data.GetItem(3).presence, 0);
}

TEST(ComparisonData, StepValuesComeFromTheExpressionOrTheValueAndTheLaterWins)
{
    CComparisonData data;
    // S2 sets its step twice: [Step] in the expression gives 2.5, then the value text replaces it
    // with 1.5. A value text that holds no number gives a step of 0.
    const std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S1", L"IT01", L"[Length]/[Step]"),
                                                Rule(L"JBA", L"S2", L"IT01", L"[Step]", L"Step=1,5"),
                                                Rule(L"JBA", L"S3", L"IT02", L"1", L"Step=x")};
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    EXPECT_DOUBLE_EQ(data.GetSolution(0).step, 2.5);
    EXPECT_DOUBLE_EQ(data.GetSolution(1).step, 1.5);
    EXPECT_DOUBLE_EQ(data.GetSolution(2).step, 0.0);
    EXPECT_EQ(data.GetItem(1).presence, 2) << "a Step= record is priced from the settings";
    EXPECT_EQ(data.GetItem(2).presence, 2);
}

// --- Solutions ---------------------------------------------------------------------------------

TEST(ComparisonData, SolutionTextsNameOneToTenAndTheListFollowsSolutionOrder)
{
    CComparisonData data;
    // S0, S11 and Sx name no solution and are passed over, so the second record adds nothing and
    // the last one reaches only S10, index 9. The list is sorted by index, but the reference is
    // S3, index 2, because its record comes first.
    const std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S3", L"IT01", L"1"), Rule(L"JBA", L"S0 S11", L"IT02", L"1"),
                                                Rule(L"JBA", L"S1 S3", L"IT03", L"1"),
                                                Rule(L"JBA", L"Sx S10", L"IT04", L"1")};
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    EXPECT_EQ(data.SolutionList(), (std::vector<int>{0, 2, 9}));
    EXPECT_EQ(data.ReferenceSolution(), 2) << "the first solution met";
    EXPECT_EQ(data.GetSolution(2).entries.size(), 2u);
    EXPECT_EQ(data.GetSolution(0).entries.size(), 1u);
}

TEST(ComparisonData, PlainEntriesGoBeforeTapOffEntriesAndAThirteenthIsIgnored)
{
    CComparisonData data;
    // These three and the ten below make thirteen records, one more than a solution holds. The
    // flagged ones come first so that later plain ones have to be put in front of them.
    std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S1", L"IT07", L"[TapOff]"), Rule(L"JBA", L"S1", L"IT09", L"[Lamp]"),
                                          Rule(L"JBA", L"S1", L"IT01", L"1")};
    for (int item = 10; item < 20; ++item)
        rules.push_back(Rule(L"JBA", L"S1", L"IT" + std::to_wstring(item), L"1"));
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    const auto& entries = data.GetSolution(0).entries;
    ASSERT_EQ(entries.size(), 12u);
    std::vector<int> flagged;
    for (const auto& entry : entries)
        flagged.push_back(entry.Flagged());
    // Flagged() adds the expression's flag to the item: 107 is item 7 with flag 100, 209 is item 9
    // with flag 200. Plain entries keep the order of their records.
    EXPECT_EQ(flagged, (std::vector<int>{1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 107, 209}));
    EXPECT_EQ(data.GetItem(19).presence, 2) << "the ignored record still marks its item";
}

TEST(ComparisonData, NoRecordForTheProductLeavesNoSolution)
{
    CComparisonData data;
    EXPECT_FALSE(data.Evaluate(Line(L"JNA"), 1.0, {Rule(L"JBA", L"S1", L"IT01", L"1")}, {}));
    EXPECT_TRUE(data.SolutionList().empty());
    // 0 is also the index of S1, so the reference means something only when the solution list is
    // not empty.
    EXPECT_EQ(data.ReferenceSolution(), 0);
    EXPECT_EQ(data.CableItem(), 0);
}

// --- Totals ------------------------------------------------------------------------------------

TEST(ComparisonData, EntryAmountsRoundHalvesUpInSixtyFourBits)
{
    struct Case {
        int price, time, quantity, rate;
        std::int64_t labourTime, labour, material;
    };
    // Prices are in ten-thousandths; times, quantities, rates and results are in hundredths.
    // Labour time comes first and is cut, not rounded: 33 x 150 / 100 = 49.5 gives 49. Labour is
    // then worked from that cut time: 49 x 1001 / 100 = 490.49 gives 490. In the largest case the
    // time stops at 2147483647 while labour and material need 64 bits.
    const Case cases[] = {
        {360000, 5, 10000, 4500, 500, 22500, 360000},
        {12345, 33, 150, 1001, 49, 490, 185},       // 0.49 h x 10.01 = 4.9049; 1.5 x 1.2345 = 1.85175
        {50, 0, 100, 0, 0, 0, 1},                    // exactly half a hundredth rounds up
        {49, 0, 100, 0, 0, 0, 0},
        {4999, 0, 100, 0, 0, 0, 50},
        {4900, 0, 1, 0, 0, 0, 0},
        {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 46116860141324206, 461168601413242},
        {-5000, 0, 100, 0, 0, 0, -50},              // a negative price: (p / 100) x q, rounded like the rest
        {-5050, 0, 250, 0, 0, 0, -101},             // (q / 100) x p = 2 x -5050
        {0, 10, 100, 150, 10, 15, 0},
    };
    for (const Case& c : cases) {
        const CComparisonAmounts amounts = CComparisonData::EntryAmounts(c.price, c.time, c.quantity, c.rate);
        SCOPED_TRACE(testing::Message() << c.price << " " << c.time << " " << c.quantity << " " << c.rate);
        EXPECT_EQ(amounts.labourTime, c.labourTime);
        EXPECT_EQ(amounts.labour, c.labour);
        EXPECT_EQ(amounts.material, c.material);
    }
}

TEST(ComparisonData, TotalsAddTheEntriesOfEachSolutionAndHoldThirtyTwoBits)
{
    CComparisonData data;
    const std::vector<CComparisonRule> rules = {Rule(L"JBA", L"S1 S2", L"IT01", L"[Length]"),
                                                Rule(L"JBA", L"S1", L"IT02", L"1"), Rule(L"JBA", L"S3", L"IT03", L"1")};
    // Prices may be set before Evaluate because these records have no value text, so the
    // evaluation leaves them alone. ComputeTotals must come after it, as it needs the entries.
    data.GetItem(1).price = 123456; // 12.3456 a metre
    data.GetItem(1).time = 7;
    data.GetItem(2).price = 2000000;
    data.GetItem(2).time = 125;
    data.GetItem(3).price = 2147483647;
    ASSERT_TRUE(data.Evaluate(Line(), 1.0, rules, {}));
    data.ComputeTotals(4000);
    // S1: 25 m x 12.3456 = 308.64; 1.75 h x 40 = 70.00; 200.00 and 1.25 h x 40 = 50.00.
    EXPECT_EQ(data.GetSolution(0).material, 30864 + 20000);
    EXPECT_EQ(data.GetSolution(0).labourTime, 175 + 125);
    EXPECT_EQ(data.GetSolution(0).labour, 7000 + 5000);
    EXPECT_EQ(data.GetSolution(0).Total(), 62864);
    EXPECT_EQ(data.GetSolution(1).material, 30864);
    // 2147483647 ten-thousandths for one piece is 21474836.47 hundredths, which rounds down. It
    // also makes S3 the largest total.
    EXPECT_EQ(data.GetSolution(2).material, 21474836);
    EXPECT_EQ(data.LargestTotal(), 21474836);
}

// --- Texts -------------------------------------------------------------------------------------

TEST(ComparisonText, AmountsInTwoOrFourDecimalsWithOrWithoutThousands)
{
    struct Case {
        std::int64_t value;
        bool four;
        bool thousands;
        const wchar_t* text;
    };
    // With four decimals the value counts ten-thousandths and trailing zeros are dropped, but
    // never below two places: 123456780 shows ,678 and 250000 shows ,00. With two decimals it
    // counts hundredths. The sign has to survive a whole part of 0, as in -0,05.
    const Case cases[] = {
        {123456789, true, true, L"12 345,6789"}, {123456789, true, false, L"12345,6789"},
        {123456780, true, true, L"12 345,678"},  {123456700, true, true, L"12 345,67"},
        {250000, true, false, L"25,00"},         {25005, true, false, L"2,5005"},
        {123456789, false, true, L"1 234 567,89"}, {123456789, false, false, L"1234567,89"},
        {99999, false, true, L"999,99"},         {100000, false, true, L"1 000,00"},
        {5, false, true, L"0,05"},               {0, false, true, L"0,00"},
        {-5, false, true, L"-0,05"},             {-123456789, false, true, L"-1 234 567,89"},
        {-12345, true, false, L"-1,2345"},       {2147483647, false, true, L"21 474 836,47"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatComparisonAmount(c.value, L',', c.four, c.thousands), c.text)
            << c.value << (c.four ? " four" : " two") << (c.thousands ? " grouped" : "");
    EXPECT_EQ(FormatComparisonAmount(1250, L'.', false, false), L"12.50");
}

TEST(ComparisonText, ItemKeysKeepPriceAndTimeAndReadDamagedTextsSafely)
{
    EXPECT_EQ(FormatComparisonItemKey(125000, 30), L"1250,00;30");
    EXPECT_EQ(FormatComparisonItemKey(24005, 0), L"240,05;0");
    EXPECT_EQ(FormatComparisonItemKey(-5, 0), L"-0,05;0");
    struct Case {
        const wchar_t* text;
        int price;
        int time;
    };
    const Case cases[] = {
        {L"1250,00;30", 125000, 30}, {L"1250.5;30", 125050, 30}, {L"12;5", 1200, 5},     {L"0;0", 0, 0},
        {L"240,05", 24005, 0},       {L"abc", 0, 0},             {L";", 0, 0},           {L"7;", 7, 0},
        {L"99999999999,99", 2147483647, 0},                      {L"-0,05;0", -5, 0},    {L"1,2,3;4", 12, 4},
        {L"5;99999999999", 500, 2147483647},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a result the parser leaves unset fails the check.
        int price = -1;
        int time = -1;
        ParseComparisonItemKey(c.text, price, time);
        EXPECT_EQ(price, c.price) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(time, c.time) << testing::PrintToString(std::wstring(c.text));
    }
    // A price written and read back must match to the last hundredth, even at the 32-bit limit, or
    // saving the settings again would shift it.
    for (const int price : {0, 125000, 24005, -5, 2147483647}) {
        int back = 0;
        int time = 0;
        ParseComparisonItemKey(FormatComparisonItemKey(price, 42), back, time);
        EXPECT_EQ(back, price);
        EXPECT_EQ(time, 42);
    }
}

TEST(ComparisonText, PercentAgainstTheReferenceSolution)
{
    EXPECT_EQ(ComparisonPercentText(1150, 1000), L"+15%");
    EXPECT_EQ(ComparisonPercentText(850, 1000), L"-15%");
    EXPECT_EQ(ComparisonPercentText(1000, 1000), L"+0%");
    EXPECT_EQ(ComparisonPercentText(500, 0), L"+0%");
    EXPECT_EQ(ComparisonPercentText(500, -10), L"+0%");
    // The change is -98565 / 448515 = -21.98 %, so the percentage is rounded rather than cut.
    EXPECT_EQ(ComparisonPercentText(349950, 448515), L"-22%");
}

TEST(ComparisonText, QuantitiesShowWholeNumbersOrTwoDecimals)
{
    EXPECT_EQ(ComparisonQuantityText(1300, L','), L"13");
    EXPECT_EQ(ComparisonQuantityText(1250, L','), L"12,50");
    EXPECT_EQ(ComparisonQuantityText(5, L'.'), L"0.05");
}

TEST(ComparisonText, TheStepHeadingNamesTheStepOrStopsBeforeItsBracket)
{
    // Without a step the heading ends before its bracket and keeps the blank there. A text that
    // starts with the bracket would become empty, so it stays whole, placeholder included.
    EXPECT_EQ(ComparisonStepHeading(L"Line (step %1 m)", 2.5, L','), L"Line (step 2,5 m)");
    EXPECT_EQ(ComparisonStepHeading(L"Line (step %1 m)", 0.0, L','), L"Line ");
    EXPECT_EQ(ComparisonStepHeading(L"(step %1 m)", 0.0, L','), L"(step %1 m)");
    EXPECT_EQ(ComparisonStepHeading(L"Line", 3.0, L','), L"Line");
}

TEST(ComparisonText, ChartScaleStepsUntilTheLargestTotalFitsEightSteps)
{
    struct Case {
        std::int64_t largest;
        std::int64_t step;
        std::int64_t top;
    };
    // Steps run 1000, 2500, 5000 and on by tens until eight of them exceed the largest total: 7999
    // still fits 1000, 8000 needs 2500. The top is the first multiple of the step above the total,
    // so 20000 with step 5000 gives 25000. The last case is twice 2147483647 and its top no longer
    // fits 32 bits.
    const Case cases[] = {{100000, 25000, 125000}, {0, 1000, 1000},          {1, 1000, 1000},
                          {7999, 1000, 8000},      {8000, 2500, 10000},      {19999, 2500, 20000},
                          {20000, 5000, 25000},    {448515, 100000, 500000}, {800000, 250000, 1000000},
                          {4294967294LL, 1000000000, 5000000000LL}};
    for (const Case& c : cases) {
        const CComparisonScale scale = ComparisonChartScale(c.largest);
        EXPECT_EQ(scale.step, c.step) << c.largest;
        EXPECT_EQ(scale.top, c.top) << c.largest;
    }
}

} // namespace

/*
 * Checks how a unit system turns lengths into text and text back into lengths. A system keeps
 * separate lists of display and input units, each unit with a format, a symbol and a factor, and a
 * base coefficient that scales them all to the internal length. The tests build systems from the
 * built-in metric set, from rows of a unit table or by hand, then compare formatted and parsed
 * results with worked values.
 */
#include "services/CDimUnitEntry.h"
#include "document/CDimension.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CDimension, MetricFormatsInTheMainUnit)
{
    auto units = CDimension::CreateMetric();
    EXPECT_EQ(units->Format(1234.6), L"1235mm");
    units->m_bShowSymbol = false;
    EXPECT_EQ(units->Format(1234.6), L"1235");
    units->m_bShowSymbol = true;
    EXPECT_EQ(units->Format(-2.4), L"-2mm");

    CDimension noMain;
    // The only display unit has factor 1000 and none has factor 1, so Format returns an empty text
    // rather than falling back on metres.
    noMain.SetDisplayUnits(L"%.0f|m", {1000.0});
    EXPECT_EQ(noMain.Format(1500), L"");
}

TEST(CDimension, MetricCompoundFormatCarriesRounding)
{
    const auto units = CDimension::CreateMetric();
    struct Case {
        double length;
        const wchar_t* text;
    };
    // Rounding applies to the smallest unit and then carries upward. 1234.6 splits into 1m, 23cm
    // and 4.6mm, written as 5mm; 999.7 starts as 99cm and 9.7mm, which becomes 10mm, then 100cm,
    // then 1m. Zero units are left out unless the whole length is zero, and the sign is written
    // once, in front. The space at the end belongs to the larger units' symbols.
    const Case cases[] = {
        {1234.6, L"1m 23cm 5mm"},
        {1500, L"1m 50cm "},
        {-1500, L"-1m 50cm "},
        {0, L"0mm"},
        {999.7, L"1m "},        // 99cm 10mm rounds up into a metre
        {9.6, L"1cm "},         // 10mm
        {1999.5, L"2m "},       // a carry through both larger units
        {1009.4, L"1m 9mm"},    // a zero middle unit is left out
        {-0.4, L"0mm"},         // rounds to zero: no sign
        {2500000, L"2500m "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units->FormatCompound(c.length), c.text) << c.length;
}

TEST(CDimension, WholeUnitsWriteAsTheGeneralFormatterWrites)
{
    // "%0.0f" writes what "%.0f" writes, but always through the general
    // formatter: the two systems must agree on every length.
    CDimension direct;
    direct.SetDisplayUnits(L"%.0f|m |%.0f|cm |%.0f|mm", {1000.0, 10.0, 1.0});
    CDimension general;
    general.SetDisplayUnits(L"%0.0f|m |%0.0f|cm |%0.0f|mm", {1000.0, 10.0, 1.0});
    // The list includes halves, where %.0f rounds 2.5 to 2 and not 3, a negative zero, the ends of
    // the 32-bit range and values far beyond it, where a shortcut through int would go wrong.
    const double lengths[] = {0.0,    -0.0,   0.5,     1.5,    2.5,    -2.5,   7.0,    10.0,       999.5,
                              999.7,  1000.0, 1234.6,  -1234.6, 4095.0, 1e14,   1e15 + 2, 1e17,    -1e16,
                              0.1 + 0.2, 123456789.0, 2147483647.0, -2147483648.0};
    for (const double length : lengths)
        EXPECT_EQ(direct.FormatCompound(length), general.FormatCompound(length)) << length;

    CDimension coarse(25.4); // a base unit that makes most lengths fractional
    // 1000 divided by 25.4 is 39.37 inches, so this length splits into 3ft and 3.37in before
    // rounding.
    coarse.SetDisplayUnits(L"%.0f|ft |%.0f|in", {12.0, 1.0});
    CDimension coarseGeneral(25.4);
    coarseGeneral.SetDisplayUnits(L"%0.0f|ft |%0.0f|in", {12.0, 1.0});
    for (const double length : lengths)
        EXPECT_EQ(coarse.FormatCompound(length), coarseGeneral.FormatCompound(length)) << length;
}

TEST(CDimension, TheSharedMetricSystemIsTheBuiltInOne)
{
    const auto made = CDimension::CreateMetric();
    const CDimension& shared = CDimension::Metric();
    // Repeated calls must hand out the same object, whereas CreateMetric makes a separate system
    // for its caller.
    EXPECT_EQ(&shared, &CDimension::Metric());
    ASSERT_EQ(shared.GetDisplayUnits().size(), made->GetDisplayUnits().size());
    ASSERT_EQ(shared.GetInputUnits().size(), made->GetInputUnits().size());
    for (const double length : {1234.6, -1500.0, 0.0, 2500000.0})
        EXPECT_EQ(shared.FormatCompound(length), made->FormatCompound(length)) << length;
    EXPECT_EQ(shared.Format(1234.6), L"1235mm");
    EXPECT_DOUBLE_EQ(shared.Parse(L"2m-30cm"), 1700.0);
}

TEST(CDimension, ParsesSumsAndDifferencesOfTerms)
{
    const auto units = CDimension::CreateMetric();
    struct Case {
        const wchar_t* text;
        double length;
        bool valid;
    };
    // Terms add up with their own signs, and a number without a symbol counts in the main unit: 1m
    // 2 is 1000 + 2. Malformed text still yields a value, so a caller has to look at the flag; 1e3
    // gives 3, not 1000, because exponents are not read.
    const Case cases[] = {
        {L"1m 20cm", 1200, true},
        {L"1m20cm", 1200, true},
        {L"1 m 20 cm", 1200, true},
        {L"1.5m", 1500, true},
        {L"2m-30cm", 1700, true},
        {L" 3 cm + 2 mm ", 32, true},
        {L"100", 100, true},
        {L"1km", 1000000, true},
        {L"-5", -5, true},
        {L"+5", 5, true},
        {L"1m 2", 1002, true},
        // Not well-formed: the value is what the text gives, the flag says so.
        {L"--5", -5, false},
        {L"5 MM", 0, false},   // symbols are case-sensitive
        {L"1 2", 0, false},    // the second number is taken as a unit
        {L"m20", 20, false},   // a symbol without a number
        {L"5-", 5, false},
        {L"", 0, false},
        {L"   ", 0, false},
        {L"1.2.3m", 1200, false},
        {L".", 0, false},
        {L"1e3", 3, false},
        {L"2m+", 2000, false},
    };
    for (const Case& c : cases) {
        // Both outputs start with wrong values, -99 and the opposite of the expected flag, so a
        // Parse that left either untouched would fail.
        double out = -99;
        bool valid = !c.valid;
        EXPECT_DOUBLE_EQ(units->Parse(c.text, &out, &valid), c.length) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.length) << '"' << c.text << '"';
        EXPECT_EQ(valid, c.valid) << '"' << c.text << '"';
    }
    // The two output pointers may be left out.
    EXPECT_DOUBLE_EQ(units->Parse(L"7cm"), 70);
}

CDimUnitEntry InchEntry()
{
    CDimUnitEntry entry;
    entry.m_strIdd = L"2";
    entry.m_strIdl = L"IN";
    // Symbols and coefficients pair up by position: in with 1, ft with 12, yd with 36. The base
    // coefficient then scales them, so a foot is 12 * 25.4 = 304.8 internally.
    entry.m_strInputStr = L"%f|in|%f|ft|%f|yd";
    entry.m_strInputCoef = L"1|12|36";
    entry.m_strOutputStr = L"%.0f|ft |%.0f|in";
    entry.m_strOutputCoef = L"12|1";
    entry.m_strBaseCoef = L"25.4";
    return entry;
}

TEST(CDimension, InchSystemFromAUnitTableEntry)
{
    const auto units = CDimension::CreateFromEntry(InchEntry());
    EXPECT_DOUBLE_EQ(units->GetBaseCoef(), 25.4);
    EXPECT_DOUBLE_EQ(units->Parse(L"2"), 50.8);
    EXPECT_EQ(units->Format(50.8), L"2in");
    EXPECT_NEAR(units->Parse(L"1ft 6in"), 457.2, 1e-9);
    // 3 * 36 - 12 = 96 inches.
    EXPECT_NEAR(units->Parse(L"3yd-1ft"), 96 * 25.4, 1e-9);
    EXPECT_EQ(units->FormatCompound(457.2), L"1ft 6in");
    // 11.9 inches round to 12, which carries into one foot and leaves no inches to write.
    EXPECT_EQ(units->FormatCompound(11.9 * 25.4), L"1ft ");
    EXPECT_EQ(units->FormatCompound(-25 * 25.4), L"-2ft 1in");
    bool valid = true;
    units->Parse(L"5 m", nullptr, &valid);
    EXPECT_FALSE(valid) << "metre is not an input unit here";

    // The result comes back both as the return value and through the pointer.
    double out = 0;
    EXPECT_DOUBLE_EQ(units->ToInternal(2, &out), 50.8);
    EXPECT_DOUBLE_EQ(out, 50.8);
    EXPECT_DOUBLE_EQ(units->FromInternal(254, &out), 10);
    EXPECT_DOUBLE_EQ(out, 10);
}

TEST(CDimension, ChoosesTheSystemByUnitNumber)
{
    // The three rows carry the numbers 1, 2 and 2, with base coefficients 10, 25.4 and 99, so the
    // coefficient shows which row was taken.
    std::vector<CDimUnitEntry> entries(3, InchEntry());
    entries[0].m_strIdd = L"1";
    entries[0].m_strBaseCoef = L"10";
    entries[2].m_strBaseCoef = L"99"; // a second entry with number 2 is never used

    int chosen = 0;
    auto units = CDimension::CreateForNumber(2, entries, &chosen);
    EXPECT_EQ(chosen, 2);
    EXPECT_DOUBLE_EQ(units->GetBaseCoef(), 25.4);

    units = CDimension::CreateForNumber(1, entries, &chosen);
    // The reported value is the unit number, not the row's index, which is 0 here.
    EXPECT_EQ(chosen, 1);
    EXPECT_DOUBLE_EQ(units->GetBaseCoef(), 10);

    units = CDimension::CreateForNumber(7, entries, &chosen);
    // An unknown number still yields a usable system, the metric one, and only the -1 tells the
    // caller that nothing matched.
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(units->FormatCompound(1234.6), L"1m 23cm 5mm");

    // A coefficient that is zero or not a number becomes 1, which keeps the conversion back from
    // internal lengths from dividing by zero.
    for (const wchar_t* base : {L"", L"0", L"abc"}) {
        CDimUnitEntry entry = InchEntry();
        entry.m_strBaseCoef = base;
        EXPECT_DOUBLE_EQ(CDimension::CreateFromEntry(entry)->GetBaseCoef(), 1.0) << base;
    }
}

TEST(CDimension, UnitListsFillByPosition)
{
    CDimension units;
    units.SetInputUnits(L"%f|a|%f|b|%f", {1.0, 2.0, 3.0, 4.0});
    ASSERT_EQ(units.GetInputUnits().size(), 3u) << "no field is left for a fourth unit";
    EXPECT_EQ(units.GetInputUnits()[1].m_strSymbol, L"b");
    EXPECT_EQ(units.GetInputUnits()[2].m_strSymbol, L"") << "a format without a symbol";
    EXPECT_DOUBLE_EQ(units.GetInputUnits()[2].m_dFactor, 3.0);

    // Only the first two positions are overwritten; the third unit keeps the factor 3 from the
    // call before.
    units.SetInputUnits(L"%g|x|%f|y|", {5.0, 6.0});
    ASSERT_EQ(units.GetInputUnits().size(), 3u) << "a final '|' adds no unit, later units stay";
    EXPECT_EQ(units.GetInputUnits()[0].m_strFormat, L"%g");
    EXPECT_EQ(units.GetInputUnits()[0].m_strSymbol, L"x");
    EXPECT_DOUBLE_EQ(units.GetInputUnits()[0].m_dFactor, 5.0);
    EXPECT_EQ(units.GetInputUnits()[1].m_strSymbol, L"y");
    EXPECT_DOUBLE_EQ(units.GetInputUnits()[2].m_dFactor, 3.0);

    // The display list, unlike the input list, is cut to the number of factors: two formats with
    // one factor leave one unit.
    units.SetDisplayUnits(L"%.1f|u|%.0f|v", {1.0});
    ASSERT_EQ(units.GetDisplayUnits().size(), 1u) << "one unit per factor";
    // 2.25 is exact in binary, so one decimal is a true tie, and it goes to the even digit: 2.2.
    EXPECT_EQ(units.Format(2.25), L"2.2u");
}

} // namespace

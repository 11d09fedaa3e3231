// The captions of the line page's element options and the inputs the
// busway against cable comparison gets from a line.

#include "pricing/reference/CRefLine.h"
#include "pricing/reference/RefComparisonInputs.h"
#include "pricing/reference/RefOptionText.h"
#include "pricing/reference/RefProducts.h"

#include <gtest/gtest.h>

namespace {

// Compares option captions and comparison inputs with values worked out by hand, without any
// window. The context built here stands in for the program's string resources, so each expected
// caption can be derived from the templates below. The caption test runs its table through
// GetRefOptionText and then changes the conductor count for one last caption. The second test
// builds a JDP line from two sections and reads back what RefComparisonInputs makes of it.
CRefOptionTextContext Context()
{
    CRefOptionTextContext c;
    // Option 1 reads the first entry, hence "3 outlets", and option 3 the third, hence "1 outlet"
    // with the singular template.
    c.outlets = {3, 2, 1, 0, 1, 0};
    c.separator = L',';
    c.text = [](unsigned id) {
        switch (id) {
        case 32019: return std::wstring(L"Length %d m with %d outlets (IP55)");
        case 32452: return std::wstring(L"Length %d m with %d outlet");
        case 32453: return std::wstring(L"With %d outlet");
        case 32045: return std::wstring(L"With %d outlets");
        case 32082: return std::wstring(L"Filler up to %d m (cut) + joint");
        case 32202: return std::wstring(L"Length %1 m");
        case 32207: return std::wstring(L"Cable");
        // The " (note)" tail shows whether a caption was cut: "M32429" has lost it, "M32203
        // (note)" has kept it.
        default: return L"M" + std::to_wstring(id) + L" (note)";
        }
    };
    return c;
}

TEST(RefOptionTextTest, CaptionsByKindGroupAndOption)
{
    CRefOptionTextContext c = Context();
    struct Case {
        const char* name;
        int kind, group, option, flags;
        bool shortForm;
        std::wstring text;
    };
    const Case cases[] = {
        {"JNA straight length, long form cut before (", kRefKindJNA, 1, 1, 0, false, L"Length 3 m with 3 outlets"},
        {"JNA straight length, short form", kRefKindJNA, 1, 1, 0, true, L"With 3 outlets"},
        {"one outlet", kRefKindJNA, 1, 3, 0, true, L"With 1 outlet"},
        {"JSA short form uses digit 5 for option 1", kRefKindJSA, 1, 1, 0, true,
         L"Length 5 m with 3 outlets (IP55)"},
        {"filler cut before ( or +", kRefKindJNA, 2, 1, 0, false, L"Filler up to 2 m"},
        {"JDP length in metres", kRefKindJDP, 1, 1, 0, false, L"Length 0,03 m"},
        {"JBA second fixing with its flag", kRefKindJBA, 4, 2, 1, false, L"M32429"},
        {"JBA second fixing", kRefKindJBA, 4, 2, 0, false, L"M32037"},
        {"JDP fixing never cut", kRefKindJDP, 4, 1, 0, false, L"M32203 (note)"},
        {"JDP cable range", kRefKindJDP, 5, 31, 0, false, L"Cable : 1...8 mm"},
        {"feed unit 30", kRefKindJSA, 6, 30, 0, false, L"M32173"},
        {"JBA feed unit 3", kRefKindJBA, 6, 3, 0, false, L"M32014"},
        {"split flag", kRefKindJBA, 8, 2, 0, false, L"M32240"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Context c is shared by the whole table, so a row may not depend on a change made to it.
        EXPECT_EQ(GetRefOptionText(k.kind, k.group, k.option, k.flags, k.shortForm, c), k.text);
    }
    c.conductors = 2;
    EXPECT_EQ(GetRefOptionText(kRefKindJBB, 1, 1, 0, false, c), L"Length 3 m with 2+1 outlets");
}

TEST(RefComparisonInputsTest, AJdpLineWithSectionsCountsItsLampsAndTees)
{
    CRefLine line;
    line.m_nKind = kRefKindJDP;
    line.m_nVariant = 10;
    line.m_nSpacing = 50;
    CRefSection a;
    a.m_n[0] = 3, a.m_n[1] = 2, a.m_n[2] = 2; // counts 3 and 2, twice
    CRefSection b;
    b.m_n[0] = 1, b.m_n[1] = 0, b.m_n[2] = 1;
    line.m_sections = {a, b};
    CRefComparisonInputs in = RefComparisonInputs(line, 1, 7, 12000, 40, 0, L"");
    EXPECT_EQ(in.product, L"JDP2x");
    EXPECT_EQ(in.conductors, L"3L+N+PE");
    // The 12000 passed in is capped at 9999.
    EXPECT_EQ(in.length, 9999);
    // Each section gives the sum of its two counts times its quantity: 5 x 2 for a, 1 x 1 for b,
    // 11 in all.
    EXPECT_EQ(in.lamps, (3 + 2) * 2 + 1);
    // A count n gives n - 1 tees per section. Section b adds nothing: its count of 1 gives 0, and
    // its count of 0 must not give -1.
    EXPECT_EQ(in.tees, (3 - 1) * 2 + (2 - 1) * 2);
    EXPECT_EQ(in.lampFix, 2);
    EXPECT_EQ(in.step, 50);
    line.m_nVariant = 11;
    // Variant 11 adds the quantity once for each count above 1, whatever its size: 2 for the 3 and
    // 2 for the 2 of section a, nothing for b.
    EXPECT_EQ(RefComparisonInputs(line, 0, 0, 10, 4, 0, L"").tees, 2 + 2) << "the quantity per count above 1";
    EXPECT_EQ(RefComparisonInputs(line, 0, 0, 10, 4, 2, L"3 circuits").product, L"JB");
}

} // namespace

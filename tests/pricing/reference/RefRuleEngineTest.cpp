// The rule engine of reference lines over small tables: the counters a
// formula rule uses, its conditions, the quantity language, the merge of
// items into a sorted bill, the tap-off rules and the sections of JDP lines.

#include "RefTablesFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Bill = std::vector<std::pair<std::wstring, int>>;

// Keeps reference and quantity in the order of m_items, so comparing two bills also checks the
// sort order. Kind and price are dropped; a test of those must read m_items itself.
Bill BillOf(const CRefLine& line)
{
    Bill bill;
    for (const CRefItem& item : line.m_items)
        bill.emplace_back(item.m_strRef, item.m_nQty);
    return bill;
}

// Tables whose components resolve to their own names in every range.
struct RuleFixture : RefTablesFixture {
    // Each name gets a reference row per product pattern and one article. A name left out here,
    // such as NOPE or MISSING, resolves to nothing and adds no item to a bill.
    RuleFixture()
    {
        for (const char* name : {"SUPP", "ELEM", "BIG", "SMALL", "SUPGOUL2", "SUPGOUL", "ADAPT"}) {
            for (const char* prod : {"JN?", "JS?", "JB?", "JDP", "JBX"})
                Ref(prod, name, "", "", name);
            Article(name, "100");
        }
    }

    // Add the rules with Form or Coff before calling this, since it writes the tables first and
    // then opens them. The line is taken by value, so the caller's copy gains no items and can be
    // changed and expanded again.
    Bill Expand(CRefLine line, const std::array<int, 6>& outlets = {})
    {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and does not
        // compile in a function that returns a Bill.
        EXPECT_TRUE(Write());
        auto tables = Tables();
        CRefParams params;
        params.m_aOutlets = outlets;
        EXPECT_TRUE(tables->Open(params));
        line.ExpandRules(*tables);
        return BillOf(line);
    }
};

// fct is the text of the rule's counter field, one number or two joined by '-', so that malformed
// fields can be tried too. counters maps a counter's index to its value, and an empty expected
// bill means the rule yields nothing.
struct FormulaCase {
    const char* name;
    const char* fct;
    const char* formula;
    std::map<int, int> counters;
    Bill expected;
};

TEST(RefRuleEngine, FormulaRulesTurnCountersIntoQuantities)
{
    // Some traces: 23 in [Q10;4] gives 2 BIG and carries 3, which [Q4] raises to 1 SMALL. 13 in
    // [Q6] is 2 packs and 1 over, so 3. [Straight-1] adds counters 3 and 7 and takes one off: 2 +
    // 3 - 1 = 4. SUPGOUL2 swaps one of its pieces for a SUPGOUL, so 4 becomes 3 + 1. The product
    // of five 99999 and 9 is about 9e25, beyond even 64 bits, and is held at the largest int.
    const FormulaCase cases[] = {
        {"a number times a component", "3", "2*SUPP", {{3, 4}}, {{L"SUPP", 8}}},
        {"a second counter adds", "9-10", "ELEM", {{9, 3}, {10, 2}}, {{L"ELEM", 5}}},
        {"packs with a carried remainder", "3", "[Q10;4]*BIG+[Q4]*SMALL", {{3, 23}}, {{L"BIG", 2}, {L"SMALL", 1}}},
        {"a remainder raises the count", "3", "[Q6]*ELEM", {{3, 13}}, {{L"ELEM", 3}}},
        {"an empty counter skips the rule", "5", "ELEM", {}, {}},
        {"the second counter alone", "5-6", "ELEM", {{6, 2}}, {{L"ELEM", 2}}},
        {"an unusable second counter", "5-5", "ELEM", {{6, 2}}, {}},
        {"rule 45 applies once", "45", "ELEM", {}, {{L"ELEM", 1}}},
        {"rule 45 has no counter of its own", "45", "[Q0]*ELEM", {{3, 7}}, {}},
        {"SUPGOUL2 of one", "3", "SUPGOUL2", {{3, 1}}, {{L"SUPGOUL", 1}}},
        {"SUPGOUL2 of four", "3", "SUPGOUL2", {{3, 4}}, {{L"SUPGOUL2", 3}, {L"SUPGOUL", 1}}},
        {"two items of one rule", "3", "ELEM+2*SUPP", {{3, 2}}, {{L"ELEM", 2}, {L"SUPP", 4}}},
        {"an unknown name counts 0", "3", "NOPE*ELEM", {{3, 2}}, {}},
        {"straight lengths", "45", "[Straight-1]*ELEM", {{3, 2}, {7, 3}}, {{L"ELEM", 4}}},
        {"a counter beyond the rules", "46", "ELEM", {}, {}},
        {"a negative counter number", "-", "ELEM", {{0, 2}}, {{L"ELEM", 2}}},
        {"a huge counter number", "99999999999999999999", "ELEM", {{0, 2}}, {}},
        {"an empty pack", "3", "[Q;]*ELEM", {{3, 3}}, {{L"ELEM", 3}}},
        {"an open pack term", "3", "[Qx*ELEM", {{3, 3}}, {}},
        {"a product past any range", "3", "99999*99999*99999*99999*99999*ELEM", {{3, 9}}, {{L"ELEM", 2147483647}}},
    };
    for (const FormulaCase& c : cases) {
        // Form adds rows to a fixture, so a new one per case keeps the rules of earlier cases out
        // of the bill.
        RuleFixture fixture;
        fixture.Form("JNA", c.fct, "", c.formula);
        CRefLine line = RefTestLine(kRefKindJNA, 160);
        for (const auto& [counter, value] : c.counters)
            line.m_aCounters[static_cast<std::size_t>(counter)] = value;
        EXPECT_EQ(fixture.Expand(line), c.expected) << c.name;
    }
}

// The formula has 50 terms, each worth counter 2 x line count 3 = 6, and equal references merge
// into one item: 50 x 6 = 300. Every term lost at the end would lower the quantity by 6.
TEST(RefRuleEngine, ALongFormulaIsReadToItsEnd)
{
    RuleFixture fixture;
    std::string formula = "ELEM";
    for (int i = 0; i < 49; ++i)
        formula += "+ELEM";
    fixture.Form("JNA", "3", "", formula);
    CRefLine line = RefTestLine(kRefKindJNA, 160);
    line.m_aCounters[3] = 2;
    line.m_nCount = 3;
    EXPECT_EQ(fixture.Expand(line), (Bill{{L"ELEM", 300}}));
}

TEST(RefRuleEngine, OutletTermsFollowTheOutletTable)
{
    RuleFixture fixture;
    fixture.Form("JNA", "45", "", "[Outlet]*ELEM+[FreeOutlet]*SUPP+[TapOff]*BIG");
    CRefLine line = RefTestLine(kRefKindJNA, 160);
    line.m_aCounters[3] = 2;
    line.m_aCounters[4] = 1;
    // A slot packs the number of units in its low 16 bits and the protection number above them.
    // Only the low part counts as fitted: 3 here and 1 in slot 5 make the 4 of [TapOff].
    line.m_aSlots[0] = 3 | (54 << 16);
    line.m_aSlots[5] = 1;
    // 2 x 3 + 1 x 6 outlets, less the 4 units fitted.
    EXPECT_EQ(fixture.Expand(line, {3, 6, 1, 4, 0, 0}), (Bill{{L"ELEM", 12}, {L"SUPP", 8}, {L"BIG", 4}}));
    // Now 44 units stand against 12 outlets. The difference of -32 is held at 0, and an item of
    // quantity 0 does not enter the bill, so SUPP disappears.
    line.m_aSlots[7] = 40;
    EXPECT_EQ(fixture.Expand(line, {3, 6, 1, 4, 0, 0}), (Bill{{L"ELEM", 12}, {L"BIG", 44}}))
        << "free outlets never go below 0";
    // A JDP line divides by the spacings in centimetres.
    RuleFixture jdp;
    jdp.Form("JDP", "45", "", "[Outlet]*ELEM");
    CRefLine spaced = RefTestLine(kRefKindJDP, 25, 3);
    spaced.m_aCounters[3] = 6;
    spaced.m_aCounters[8] = 3;
    EXPECT_EQ(jdp.Expand(spaced, {120, 135, 150, 240, 270, 300}), (Bill{{L"ELEM", 6}}));
}

// param is the condition text of the rule. set changes the fields that matter to the case; it is a
// plain function pointer, so its lambdas cannot capture.
struct ConditionCase {
    const char* param;
    int kind;
    void (*set)(CRefLine&);
    bool applies;
};

TEST(RefRuleEngine, ConditionsChooseTheRulesOfALine)
{
    // ZG splits at a spacing of 200, which still belongs to ZG:1. Some conditions bind only
    // certain lines: LU:2 lets family 2 pass whatever its variant, 4D:1 reads counter 8 on a JSA
    // line but not on a JNA line, and CH:5 reads counter 13 on a JDP line but passes on JNA. An
    // unknown key (XX:1) or a missing colon (ZG1) leaves the rule in force, while the FL texts
    // with a zero, negative or oversized number reject it.
    const ConditionCase cases[] = {
        {"ZG:1", kRefKindJNA, [](CRefLine& l) { l.m_nSpacing = 200; }, true},
        {"ZG:1", kRefKindJNA, [](CRefLine& l) { l.m_nSpacing = 201; }, false},
        {"ZG:0", kRefKindJNA, [](CRefLine& l) { l.m_nSpacing = 200; }, false},
        {"ZG:0", kRefKindJNA, [](CRefLine& l) { l.m_nSpacing = 201; }, true},
        {"IP:54", kRefKindJNA, [](CRefLine& l) { l.m_nArrangement = 5; }, true},
        {"IP:54", kRefKindJNA, [](CRefLine& l) { l.m_nArrangement = 6; }, true},
        {"IP:54", kRefKindJNA, [](CRefLine& l) { l.m_nArrangement = 0; }, false},
        {"IP:31", kRefKindJNA, [](CRefLine& l) { l.m_nArrangement = 0; }, true},
        {"IP:31", kRefKindJNA, [](CRefLine& l) { l.m_nArrangement = 5; }, false},
        {"LU:2", kRefKindJBA, [](CRefLine& l) { l.m_nFamily = 3, l.m_nVariant = 2; }, true},
        {"LU:2", kRefKindJBA, [](CRefLine& l) { l.m_nFamily = 3, l.m_nVariant = 1; }, false},
        {"LU:2", kRefKindJBA, [](CRefLine& l) { l.m_nFamily = 3, l.m_nVariant = 10; }, true},
        {"LU:2", kRefKindJBA, [](CRefLine& l) { l.m_nFamily = 2, l.m_nVariant = 1; }, true},
        {"FL:12:1", kRefKindJNA, [](CRefLine& l) { l.m_aCounters[42] = 4 | 1; }, true},
        {"FL:12:1", kRefKindJNA, [](CRefLine& l) { l.m_aCounters[42] = 8; }, false},
        {"FL:12", kRefKindJNA, [](CRefLine& l) { l.m_aCounters[42] = 3; }, true},
        {"FL:0", kRefKindJNA, [](CRefLine&) {}, false},
        {"FL:-5:3", kRefKindJNA, [](CRefLine&) {}, false},
        {"FL:8:99999", kRefKindJNA, [](CRefLine&) {}, false},
        {"AP:23", kRefKindJNA, [](CRefLine& l) { l.m_nFamily = 2; }, true},
        {"AP:23", kRefKindJNA, [](CRefLine& l) { l.m_nFamily = 1; }, false},
        {"4D:1", kRefKindJSA, [](CRefLine& l) { l.m_aCounters[8] = 1; }, true},
        {"4D:1", kRefKindJSA, [](CRefLine& l) { l.m_aCounters[8] = 0; }, false},
        {"4D:1", kRefKindJNA, [](CRefLine& l) { l.m_aCounters[8] = 0; }, true},
        {"Jx:A", kRefKindJNA, [](CRefLine&) {}, true},
        {"Jx:B", kRefKindJNA, [](CRefLine&) {}, false},
        {"CH:5", kRefKindJNA, [](CRefLine&) {}, true},
        {"CH:5", kRefKindJDP, [](CRefLine& l) { l.m_aCounters[13] = 5; }, true},
        {"CH:5", kRefKindJDP, [](CRefLine& l) { l.m_aCounters[13] = 4; }, false},
        {"EP:20", kRefKindJDP, [](CRefLine& l) { l.m_aCounters[13] = 3; }, true},
        {"XX:1", kRefKindJNA, [](CRefLine&) {}, true},
        {"ZG1", kRefKindJNA, [](CRefLine& l) { l.m_nSpacing = 900; }, true},
    };
    for (const ConditionCase& c : cases) {
        RuleFixture fixture;
        // Held in a variable because the narrowing below needs begin and end of the same string;
        // two calls would give iterators into two different temporaries.
        const std::wstring code = RefProductCode(c.kind);
        // Rule 45 needs no counter, so the condition alone decides whether ELEM appears.
        fixture.Form(std::string(code.begin(), code.end()), "45", c.param, "ELEM");
        CRefLine line = RefTestLine(c.kind, 100);
        // Must follow RefTestLine, whose defaults it overrides.
        c.set(line);
        EXPECT_EQ(fixture.Expand(line).size(), c.applies ? 1u : 0u) << c.param << " kind " << c.kind;
    }
}

// A "JB " row serves JBA in addition to JBA's own row, so both items appear. JBX takes its own row
// alone, although its code starts with the same letters.
TEST(RefRuleEngine, RulesOfTheRangeServeEveryProductButJbx)
{
    RuleFixture fixture;
    fixture.Form("JB ", "45", "", "ELEM");
    fixture.Form("JBX", "45", "", "SUPP");
    fixture.Form("JBA", "45", "", "BIG");
    EXPECT_EQ(fixture.Expand(RefTestLine(kRefKindJBA, 25, 3)), (Bill{{L"ELEM", 1}, {L"BIG", 1}}));
    EXPECT_EQ(fixture.Expand(RefTestLine(kRefKindJBX, 25, 3)), (Bill{{L"SUPP", 1}}));
}

// Kinds rank 0, 1, 3, 4, 5 and then 2, so accessories close the bill. Items merge only when
// reference and kind both agree: S of kind 1 and S of kind 2 stay apart. An empty reference or a
// quantity of 0 is not added.
TEST(RefRuleEngine, ItemsMergeByReferenceAndKindInRankOrder)
{
    CRefLine line;
    const auto add = [&](const wchar_t* ref, int kind, int qty, int price) {
        CRefItem item;
        item.m_strRef = ref;
        item.m_nKind = kind;
        item.m_nQty = qty;
        item.m_nPrice = price;
        line.MergeItem(item);
    };
    add(L"C", 2, 1, 10);
    add(L"A", 0, 1, 10);
    add(L"T", 3, 1, 10);
    add(L"F", 4, 1, 10);
    add(L"S", 1, 1, 10);
    add(L"L", 5, 1, 10);
    add(L"A2", 0, 1, 10);
    add(L"S", 1, 3, 30);
    add(L"S", 2, 1, 10);
    add(L"", 0, 5, 10);
    add(L"Z", 0, 0, 10);
    std::wstring order;
    for (const CRefItem& item : line.m_items)
        order += item.m_strRef + L" ";
    EXPECT_EQ(order, L"A A2 S F T L C S ");
    EXPECT_EQ(line.m_items[2].m_nQty, 4);
    EXPECT_EQ(line.m_items[2].m_nPrice, 25) << "(30 x 3 + 10 x 1) / 4";
    // A merge past 32 bits averages in 64 bits and holds the quantity.
    add(L"A", 0, 2000000000, 2000000000);
    // The average divides by the true sum, not by the held quantity. After the first merge A is
    // 2000000001 at 1999999999; this one gives (4e18 - 1 + 2e18) / 4000000001 = 1499999999.6, cut
    // to 1499999999. Dividing by the held 2147483647 would give a price far too high.
    add(L"A", 0, 2000000000, 1000000000);
    EXPECT_EQ(line.m_items[0].m_nQty, 2147483647);
    EXPECT_EQ(line.m_items[0].m_nPrice, 1499999999);
}

// fct numbers the slots from 1, so "1" reads m_aSlots[0]. ip1 and ip2 are the protection texts of
// the rule's two choices, and slotIP is the protection number packed into the slot.
struct TapOffCase {
    const char* name;
    const char* param;
    const char* fct;
    const char* ip1;
    const char* ip2;
    int slotIP;
    int variant;
    Bill expected;
};

TEST(RefRuleEngine, TapOffRulesPriceTheSlots)
{
    // The choice whose protection number is nearer the slot's wins: 54 is 0 from IP54 and 23 from
    // IP31, so BIG is taken. Texts without digits count as 0, and a tie goes to the first choice.
    // Quantities are 3 units x line count 2 = 6.
    const TapOffCase cases[] = {
        {"IP54 slot takes the second", "R", "1", "IP31", "IP54", 54, 1, {{L"BIG", 6}}},
        {"IP0 slot takes the first", "R", "1", "IP31", "IP54", 0, 1, {{L"ADAPT", 6}, {L"SMALL", 6}}},
        {"IP55 slot nearer the first", "", "1", "IP55", "IP54", 55, 1, {{L"ADAPT", 6}, {L"SMALL", 6}}},
        {"a linear-only rule", "L", "1", "IP31", "IP54", 54, 1, {}},
        {"an empty slot", "R", "2", "IP31", "IP54", 54, 1, {}},
        {"a rule number past the slots", "R", "201", "IP31", "IP54", 54, 1, {}},
        {"short protection texts", "R", "1", "IP", "I", 2, 1, {{L"ADAPT", 6}, {L"SMALL", 6}}},
    };
    for (const TapOffCase& c : cases) {
        RuleFixture fixture;
        // The first choice lists three components and the second one. ADAPT precedes SMALL in the
        // bill because its prefix gives it kind 1, which ranks before kind 3; MISSING has no
        // reference and drops out.
        fixture.Coff("JN ", c.param, c.fct, c.ip1, c.ip2, "SMALL + 1_ADAPT + 2_MISSING", "BIG");
        CRefLine line = RefTestLine(kRefKindJNA, 160);
        line.m_nCount = 2;
        line.m_aSlots[0] = 3 | (c.slotIP << 16);
        line.m_nVariant = c.variant;
        const Bill bill = fixture.Expand(line);
        EXPECT_EQ(bill, c.expected) << c.name;
    }
    RuleFixture fixture;
    fixture.Coff("JN ", "R", "1", "", "", "1_ADAPT+SMALL", "BIG");
    CRefLine line = RefTestLine(kRefKindJNA, 160);
    line.m_aSlots[0] = 1;
    // The steps of Expand are repeated here because its Bill leaves out the item kinds checked
    // below.
    ASSERT_TRUE(fixture.Write());
    auto tables = fixture.Tables();
    CRefParams params;
    ASSERT_TRUE(tables->Open(params));
    line.ExpandRules(*tables);
    ASSERT_EQ(line.m_items.size(), 2u);
    EXPECT_EQ(line.m_items[0].m_nKind, 1) << "the digit before '_' is the item's kind";
    // Without a digit prefix a component takes kind 3, that of the tap-off units.
    EXPECT_EQ(line.m_items[1].m_nKind, 3);
}

TEST(RefRuleEngine, VariantThreeTakesTheCableRules)
{
    RuleFixture fixture;
    fixture.Coff("JB ", "R", "1", "", "", "SMALL", "BIG");
    fixture.Coff("JBL", "R", "1", "", "", "SUPP", "ELEM");
    CRefLine line = RefTestLine(kRefKindJBA, 25, 3);
    line.m_aSlots[0] = 1 | (2 << 16);
    EXPECT_EQ(fixture.Expand(line), (Bill{{L"SMALL", 1}})) << "without protection texts both choices are 0";
    // Variant 3 reads the JBL rows in place of the JB rows, so SMALL goes. Its empty protection
    // texts stand for 1 and 2 instead of 0 and 0, which breaks the tie that gave the first choice
    // above.
    line.m_nVariant = 3;
    EXPECT_EQ(fixture.Expand(line), (Bill{{L"ELEM", 1}})) << "code 2 is nearer the second (2) than the first (1)";
}

// before and after hold one quantity per section, in order; total is the sum the sections must be
// brought to.
struct SectionCase {
    const char* name;
    int variant;
    std::vector<int> before;
    int total;
    std::vector<int> after;
};

TEST(RefRuleEngine, SectionTotalsAdjustTheSections)
{
    // Sections are counted from the front. For {2, 2} and a total of 3 the first uses 2 and the
    // second is cut to 1; for {2, 2, 4} and 2 the first uses it all and the rest are erased. A
    // shortfall is met by new sections of quantity 1, up to kMaxSections, so a huge total cannot
    // grow the list without end.
    const SectionCase cases[] = {
        {"one more section", 10, {2, 2}, 5, {2, 2, 1}},
        {"the last one lowered", 10, {2, 2}, 3, {2, 1}},
        {"the sections after the total go", 10, {2, 2, 4}, 2, {2}},
        {"a total of 0 removes all", 10, {2, 2}, 0, {}},
        {"below variant 10 all go", 1, {2, 2}, 5, {}},
        {"a huge total is held", 11, {}, 2000000000, std::vector<int>(CRefLine::kMaxSections, 1)},
    };
    for (const SectionCase& c : cases) {
        CRefLine line = RefTestLine(kRefKindJDP, 25, 3);
        line.m_nVariant = c.variant;
        for (int q : c.before) {
            CRefSection section;
            // With the other fields at their defaults, Quantity() gives back the value set here.
            section.m_n[2] = q;
            line.m_sections.push_back(section);
        }
        line.SetSectionTotal(c.total, nullptr, nullptr, 0);
        std::vector<int> quantities;
        for (const CRefSection& section : line.m_sections)
            quantities.push_back(section.Quantity());
        EXPECT_EQ(quantities, c.after) << c.name;
    }
}

TEST(RefRuleEngine, NewSectionsFollowTheElementOptions)
{
    CRefLine line = RefTestLine(kRefKindJDP, 25, 3);
    line.m_nVariant = 11;
    std::array<int, 56> row{};
    row[25] = 1;
    row[26] = 1;
    row[33] = 1;
    std::array<int, 5> table{};
    line.SetSectionTotal(1, row.data(), table.data(), 0);
    ASSERT_EQ(line.m_sections.size(), 1u);
    EXPECT_EQ(line.m_sections[0].m_n, (std::array<int, 10>{1, 0, 1, 1, 1, 1, 0, 5, 0, 0}));
    table[0] = -1;
    // The section already there counts 1 towards the total of 2, so one is appended. It differs
    // from the first in fields 4 and 6 alone.
    line.SetSectionTotal(2, row.data(), table.data(), 0);
    EXPECT_EQ(line.m_sections[1].m_n, (std::array<int, 10>{1, 0, 1, 1, 2, 1, 3, 5, 0, 0}));
    // Section 1 counts first: a total of 1 keeps it alone.
    line.SetSectionTotal(1, nullptr, nullptr, 1);
    ASSERT_EQ(line.m_sections.size(), 1u);
    // Field 4 was 1 in the first section and 2 in the second, so a 2 here proves that the second
    // one survived.
    EXPECT_EQ(line.m_sections[0].m_n[4], 2);
}

} // namespace

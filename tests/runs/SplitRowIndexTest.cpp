// The index of split rows answers what a test of every row in turn answers
// (the first matching row in table order), and its owner tells when the
// tables it was built from are other ones.

#include "services/TextUtilities.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRowIndex.h"

#include "support/DesignTestApp.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Builds a row from its pattern and one leg; the other five leg texts stay empty. The tests that
// compare positions never look at the leg, so its default is only filler.
CSplitRow Row(std::wstring pattern, std::wstring leg = L"1")
{
    return CSplitRow{std::move(pattern), {std::move(leg), L"", L"", L"", L"", L""}};
}

// The row a test of every row in turn finds, as a position; -1 for none.
int FirstMatch(const std::vector<CSplitRow>& rows, std::wstring_view reference)
{
    // Asks MatchWildcard directly and stops at the first hit, so this answer is reached without
    // going through the index.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (MatchWildcard(rows[i].m_strPartRef, reference))
            return static_cast<int>(i);
    return -1;
}

// Turns the pointer from Find into a place in the table by subtracting the start of Rows(). That
// is defined only when the row lies in the rows of this same index, so pass the index that gave
// the answer. Null becomes -1, as in FirstMatch.
int Position(const CSplitRowIndex& index, const CSplitRow* row)
{
    return row ? static_cast<int>(row - index.Rows().data()) : -1;
}

TEST(SplitRowIndex, RowsWithoutAPlainCharacterKeepTheirPlaceInTableOrder)
{
    // Most rows part at position 5; the open rows before and after them
    // must still win or lose by their place in the table.
    const std::vector<CSplitRow> rows = {
        Row(L"JS???ET?50"), Row(L"JS???E??30"), Row(L"JS???ET?30"), Row(L"JSA40DLC4A"), Row(L"JS???#T?30"),
        Row(L"JSA40DLE4A"), Row(L"JS*"),        Row(L"JSA40DL"),    Row(L""),           Row(L"JSA??ZP40A"),
    };
    CSplitRowIndex index;
    index.Build(nullptr, rows);
    // JS000ET030 shows the order rule: row 0 wants 5 where the text has 3, rows 1 and 2 both
    // match, and 1 wins by coming first. JS0009T030 fails rows 0 to 2, which want E at position 5,
    // and matches row 4, whose # takes the digit 9.
    const struct {
        const char* name;
        std::wstring reference;
        int expected;
    } cases[] = {
        {"the first of two matching rows", L"JS000ET030", 1},
        {"a literal row of its list", L"JSA40DLC4A", 3},
        {"a digit where the list needs a letter", L"JS0009T030", 4},
        {"a final star after the rows of the list", L"JSA40DLC4B", 6},
        {"a star needs a character to stand for", L"JS", -1},
        {"a reference shorter than the parting position", L"JSA", 6},
        {"the empty reference matches the empty pattern", L"", 8},
        {"a character no row names", L"JS000QQ030", 6},
        {"a literal star in the reference", L"JS*", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Position(index, index.Find(c.reference)), c.expected) << c.name;
        EXPECT_EQ(FirstMatch(rows, c.reference), c.expected) << c.name << " (every row in turn)";
    }
}

TEST(SplitRowIndex, AnswersAsEveryRowInTurnForRandomTables)
{
    // A fixed seed repeats the same draws with the same library, so a failing table can be met
    // again.
    std::mt19937 random(20261216);
    const std::wstring patternChars = L"AB1#?*";
    // References hold # and * only as plain characters. With so few letters, random patterns match
    // often enough to compare real hits.
    const std::wstring textChars = L"AB1#*";
    auto text = [&](const std::wstring& chars, std::size_t longest) {
        std::wstring t(std::uniform_int_distribution<std::size_t>(0, longest)(random), L' ');
        for (wchar_t& c : t)
            c = chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(random)];
        return t;
    };
    for (int table = 0; table < 200; ++table) {
        std::vector<CSplitRow> rows;
        // Zero rows and empty patterns are both possible draws.
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < count; ++i)
            rows.push_back(Row(text(patternChars, 5)));
        CSplitRowIndex index;
        index.Build(nullptr, rows);
        for (int lookUp = 0; lookUp < 100; ++lookUp) {
            // May be one character longer than the longest pattern; such a reference can match
            // only through a star.
            const std::wstring reference = text(textChars, 6);
            ASSERT_EQ(Position(index, index.Find(reference)), FirstMatch(rows, reference))
                << "table " << table << ", reference \"" << qlm::ToUtf8(reference) << "\"";
        }
    }
}

TEST(SplitRowIndex, AReferenceSoughtAgainAfterARebuildIsSoughtInTheNewRows)
{
    CSplitRowIndex index;
    // The rows are a temporary that ends with this statement, so the index has to hold rows of its
    // own for Find to point into.
    index.Build(nullptr, {Row(L"JTL*"), Row(L"JTC*")});
    // More references than the index keeps answers for, each sought twice.
    std::vector<std::wstring> references;
    // Runs to kMaxAnswers inclusive, one reference too many, and JTX adds another. JTX matches
    // neither row, so the answer "none" is sought twice as well.
    for (std::size_t i = 0; i <= CSplitRowIndex::kMaxAnswers; ++i)
        references.push_back(L"JTL" + std::to_wstring(i));
    references.push_back(L"JTX");
    for (int round = 0; round < 2; ++round)
        for (const std::wstring& reference : references)
            EXPECT_EQ(Position(index, index.Find(reference)), reference == L"JTX" ? -1 : 0);

    // JTL* moves from 0 to 2 and JTX goes from no match to row 1, so an answer kept from before
    // the rebuild would show here.
    index.Build(nullptr, {Row(L"JTC*"), Row(L"JTX"), Row(L"JTL*")});
    EXPECT_EQ(Position(index, index.Find(L"JTL0")), 2);
    EXPECT_EQ(Position(index, index.Find(L"JTX")), 1);
    // A copy answers from its own rows.
    const CSplitRowIndex copy = index;
    EXPECT_EQ(Position(copy, copy.Find(L"JTL0")), 2);
}

TEST(SplitRowIndex, KnowsTheTablesItWasBuiltFrom)
{
    auto first = std::make_shared<const CRangeTables>();
    CSplitRowIndex index;
    EXPECT_FALSE(index.IsBuiltFrom(first));
    index.Build(first, {});
    EXPECT_TRUE(index.IsBuiltFrom(first));
    // Equal contents are not enough: another object counts as other tables.
    EXPECT_FALSE(index.IsBuiltFrom(std::make_shared<const CRangeTables>()));
    EXPECT_FALSE(index.IsBuiltFrom(nullptr));
    // Tables made after the first went are other tables, wherever they lie.
    first.reset();
    // The memory of freed tables can be handed out again, so a comparison of bare addresses could
    // wrongly answer true in one of these passes.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(index.IsBuiltFrom(std::make_shared<const CRangeTables>()));
}

TEST(SplitRowIndex, TheRunReadsTheTablesItHoldsNow)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run(&doc, L"jta");
    auto tables = MakeTestRangeTables();
    EXPECT_EQ(run.FindSplitRow(L"JTL25 3000").m_strLeg[0], L"100-4000");
    // Goes in front because the first matching row wins; at the end, the row with 100-4000 would
    // still be found.
    tables->m_arrSplitRows.insert(tables->m_arrSplitRows.begin(), Row(L"JTL*", L"200-300"));
    run.SetRangeTables(tables);
    ASSERT_NE(run.LookUpSplitRow(L"JTL25 3000"), nullptr);
    EXPECT_EQ(run.LookUpSplitRow(L"JTL25 3000")->m_strLeg[0], L"200-300");
    EXPECT_EQ(run.FindSplitRow(L"JTL25 3000").m_strLeg[0], L"200-300");
    // Without tables LookUpSplitRow answers null, while FindSplitRow still gives a row, with an
    // empty pattern.
    run.SetRangeTables(nullptr);
    EXPECT_EQ(run.LookUpSplitRow(L"JTL25 3000"), nullptr);
    EXPECT_TRUE(run.FindSplitRow(L"JTL25 3000").m_strPartRef.empty());
}

} // namespace

/*
 * Exercises filtered and sorted walks over a table, and the expression language behind them. A
 * relation is put on an open table, given a query and perhaps a sort, and then stepped with Top
 * and Skip; it moves the table itself, so values are read from the table's fields at each stop.
 * The tests cover comparison rules, sort order, refusal of faulty or oversized expressions, and
 * the quoting of data that goes into a query. Refusals are checked through return values and, in
 * part, through the codes the context recorded.
 */
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfExpression.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "platform/dbf/DbfQuote.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace qlm;
using namespace qlm::dbf;
using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::WriteTable;

class DbfRelation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NOTE differs in each row and serves as the record's label in the expectations. Two
        // labels hold quote marks for the quoting test, and the last row has negative numbers.
        ASSERT_TRUE(WriteTable(dir.File(L"rules.dbf"), {"PROD:C:4", "RUN:C:4", "ID:C:3", "SUBID:N:4", "SEQ:N:3", "NOTE:C:12"},
                               {{"JT", "JT?", "B", "10", "3", "r1"},
                                {"JTA", "JTA", "A", "2", "1", "r2"},
                                {"JS", "JSA", "B", "2", "20", "r3"},
                                {"J", "Jsa", "A", "10", "2", "O'Neil"},
                                {"JBKD", "JT?", "A", "2", "10", "say \"hi\""},
                                {"XJT", "JTC", "C", "-5", "-1", "r6"}}));
        table = CDbfTable::Open(ctx.Context(), dir.File(L"rules.dbf"));
        ASSERT_NE(table, nullptr);
    }

    // The NOTE of every record the relation visits, in visiting order.
    std::vector<std::string> Walk(std::string_view query, std::string_view sort = {})
    {
        // The result of SetQuery is not looked at: a refused query makes Top fail and gives an
        // empty list, the same as a query that matches nothing. Callers that need the difference
        // must look at the recorded codes.
        CDbfRelation relation(*table);
        relation.SetQuery(query);
        relation.SetSort(sort);
        std::vector<std::string> notes;
        for (int rc = relation.Top(); rc == 0; rc = relation.Skip(1)) {
            notes.push_back(qlm::test::TrimmedBytes(table->Field("NOTE")->Bytes()));
        }
        return notes;
    }

    TempDir dir;
    RecordingContext ctx;
    CDbfTable* table = nullptr;
};

TEST_F(DbfRelation, FiltersComparesTextsAsDbaseDoesWithoutExact)
{
    // The question mark is an ordinary character: 'JT?' does not bring r6, whose RUN is JTC. Field
    // names and operators may be in either letter case, while data may not. In PROD > 'JS' the
    // record JS is left out, because it counts as equal. SUBID + SEQ = 12 holds for 10 + 2 and for
    // 2 + 10.
    const struct {
        std::string query;
        std::vector<std::string> notes;
    } cases[] = {
        {"PROD = 'J'", {"r1", "r2", "r3", "O'Neil", "say \"hi\""}}, // the field starts with the text
        {"PROD = 'JT'", {"r1", "r2"}},
        {"PROD = 'JT '", {"r1"}},                                 // the blank ends the match
        {"PROD = 'JT  '", {"r1"}},                                // a text as long as the field
        {"PROD = 'JT   '", {"r1"}},                               // longer than the field: padded
        {"PROD = ''", {"r1", "r2", "r3", "O'Neil", "say \"hi\"", "r6"}},
        {"RUN = 'JT?' .OR. RUN = 'JTA'", {"r1", "r2", "say \"hi\""}},
        {"RUN = 'Js?' .OR. RUN = 'Jsa'", {"O'Neil"}},              // letter case counts
        {"ID = 'A' .AND. (RUN = 'JT?' .OR. RUN = 'JTA')", {"r2", "say \"hi\""}},
        {"id = 'A' .and. .not. PROD = 'J '", {"r2", "say \"hi\""}},
        {"!(PROD = 'J') .AND. PROD <> 'Q'", {"r6"}},
        {"PROD # 'J' .OR. NOTE = \"say\"", {"say \"hi\"", "r6"}},
        {"SUBID = 2", {"r2", "r3", "say \"hi\""}},
        {"SUBID < 0 .OR. SEQ >= 20", {"r3", "r6"}},
        {"SUBID + SEQ = 12", {"O'Neil", "say \"hi\""}},
        {"SEQ - SUBID > 0 .AND. SEQ <= -1 + 19", {"say \"hi\"", "r6"}},
        {"PROD > 'JS' .AND. PROD < 'K'", {"r1", "r2"}},
        {"", {"r1", "r2", "r3", "O'Neil", "say \"hi\"", "r6"}},
        {".T.", {"r1", "r2", "r3", "O'Neil", "say \"hi\"", "r6"}},
        {".F.", {}},
        // Chains of negations as long as the text may be, as a file may hold them.
        {std::string(8001, '!') + "(PROD = 'J')", {"r6"}},
        {std::string(8000, '!') + "(PROD = 'J')", {"r1", "r2", "r3", "O'Neil", "say \"hi\""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.query), c.notes) << c.query;
    // Rules out that an empty or short list came from a refused expression.
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(DbfRelation, NonExactMatchesAreConfirmedExactlyByTheCaller)
{
    // A query for PROD 'J' also brings JT, JTA, JS and JBKD: a caller that
    // wants PROD exactly "J" keeps only the records whose trimmed value is "J".
    std::vector<std::string> exact;
    CDbfRelation relation(*table);
    relation.SetQuery("PROD = 'J'");
    for (int rc = relation.Top(); rc == 0; rc = relation.Skip()) {
        const std::string prod = qlm::test::TrimmedBytes(table->Field("PROD")->Bytes());
        if (prod == "J")
            exact.push_back(prod);
    }
    EXPECT_EQ(exact, std::vector<std::string>{"J"});
}

TEST_F(DbfRelation, SortsByOneOrMoreFieldsKeepingRecordOrderForTies)
{
    // Within ID A the SUBID values are 2, 2 and 10. The two equal ones, records 2 and 5, stay in
    // record order.
    EXPECT_EQ(Walk("", "ID,SUBID"), (std::vector<std::string>{"r2", "say \"hi\"", "O'Neil", "r3", "r1", "r6"}));
    EXPECT_EQ(Walk("", "ID"), (std::vector<std::string>{"r2", "O'Neil", "say \"hi\"", "r1", "r3", "r6"}));
    EXPECT_EQ(Walk("", "SEQ"), (std::vector<std::string>{"r6", "r2", "O'Neil", "r1", "say \"hi\"", "r3"}));
    // Blanks around the field names are ignored, and the sort applies to the filtered records
    // only: SUBID 2 of r2 comes before 10 of r1.
    EXPECT_EQ(Walk("PROD = 'JT'", " SUBID , ID "), (std::vector<std::string>{"r2", "r1"}));
}

TEST_F(DbfRelation, WalkLeavesTheTableOnEachRecordAndOpenAfterwards)
{
    {
        CDbfRelation relation(*table);
        relation.SetQuery("ID = 'C'");
        ASSERT_EQ(relation.Top(), 0);
        EXPECT_EQ(table->RecNo(), 6);
        // Record 6 is the only match. Running off either end returns a code but leaves the table
        // on that record, as the RecNo check after both skips shows.
        EXPECT_EQ(relation.Skip(1), kEof);
        EXPECT_EQ(relation.Skip(-3), kBof);
        EXPECT_EQ(table->RecNo(), 6);
        // The same relation with another filter starts again.
        relation.SetQuery("ID = 'B'");
        ASSERT_EQ(relation.Top(), 0);
        EXPECT_EQ(table->RecNo(), 1);
    }
    // The relation is gone by now; the table stays where it was last put and can be stepped in its
    // own order.
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_EQ(table->Skip(1), 0);
}

TEST_F(DbfRelation, BadExpressionsAreReportedAndSelectNothing)
{
    const char* bad[] = {
        "PROD = 'J",           // no closing quote
        "NOPE = 'J'",          // no such field
        "PROD = 3",            // text against number
        "SUBID = 'J'",         // number against text
        "PROD = 'J' .AND.",    // ends too early
        "(PROD = 'J'",         // missing parenthesis
        "PROD",                // not a condition
        "PROD = 'J' .OR. 5",   // .OR. of a number
        "PROD = 'J' junk",
    };
    for (const char* query : bad) {
        ctx.ClearCodes();
        CDbfRelation relation(*table);
        EXPECT_EQ(relation.SetQuery(query), kErrExpression) << query;
        // Top repeats the failure of SetQuery without reporting it a second time, hence the single
        // code below.
        EXPECT_EQ(relation.Top(), kErrExpression) << query;
        EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrExpression}) << query;
    }
    ctx.ClearCodes();
    CDbfRelation relation(*table);
    // Refused in turn: an empty name between two commas, an unknown field, and a condition where a
    // field is expected.
    EXPECT_EQ(relation.SetSort("ID,,SUBID"), kErrExpression);
    EXPECT_EQ(relation.SetSort("NOPE"), kErrExpression);
    EXPECT_EQ(relation.SetSort("PROD = 'J'"), kErrExpression);
}

TEST_F(DbfRelation, DeepNestingIsRefusedNotOverflowed)
{
    // A parser that calls itself for each parenthesis would go 100000 levels deep here, so the
    // refusal has to come before that.
    std::string query(100000, '(');
    CDbfRelation relation(*table);
    EXPECT_EQ(relation.SetQuery(query), kErrExpression);
}

// A chain of operators makes as deep a tree as nested parentheses: long
// chains are refused at once, not followed until the stack runs out; the
// text's length is bounded as well.
TEST_F(DbfRelation, LongChainsOfOperatorsAreRefusedAtOnce)
{
    // Joins count copies of term with op between them: PROD, + and 3 give PROD+PROD+PROD. With an
    // empty op, UPPER( is simply repeated, and the caller adds the closing parentheses.
    auto chain = [](const std::string& term, const std::string& op, int count) {
        std::string text = term;
        for (int i = 1; i < count; ++i)
            text += op + term;
        return text;
    };
    // The literal of 20000 characters has no depth at all and tests the length limit alone. The
    // chains of 150 show that ordinary long queries still pass.
    const struct {
        std::string text;
        bool compiles;
    } cases[] = {
        {chain("PROD", "+", 8000), false},
        {chain("PROD", "+", 34000), false}, // about 135 KB
        {chain("SUBID", "-", 8000), false},
        {chain("PROD = 'J'", " .OR. ", 8000), false},
        {chain(".T.", " .AND. ", 8000), false},
        {chain("UPPER(", "", 300) + "PROD" + std::string(300, ')'), false},
        {"'" + std::string(20000, 'x') + "' = PROD", false},
        {chain("PROD", "+", 150), true},
        {chain("PROD = 'J'", " .OR. ", 150), true},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        std::string problem;
        const auto e = CDbfExpression::Compile(*table, c.text, &problem);
        EXPECT_EQ(e != nullptr, c.compiles) << c.text.substr(0, 40) << ": " << problem;
        // The message must stay short even when the text is far longer, so it cannot quote the
        // whole expression.
        EXPECT_LT(problem.size(), 300u);
        if (e && e->ResultKind() == CDbfExpression::Kind::Text) {
            ASSERT_EQ(table->Top(), 0);
            std::string scratch;
            // PROD is 4 bytes wide and keeps its trailing blanks when joined, so 150 copies give
            // 600 bytes.
            EXPECT_EQ(e->Text(table->Record(), scratch).size(), 150u * 4);
        }
    }
    EXPECT_EQ(Walk(chain("PROD = 'JS'", " .OR. ", 150)), std::vector<std::string>{"r3"});
    // The generous limit is there to catch work that grows out of hand with the length of the
    // chain, not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(DbfRelation, QuotedDataMatchesWhateverQuotesItHolds)
{
    // Single quotes are the first choice, double quotes serve when the value holds a single one.
    // With both inside, the value is cut into pieces joined by +: a, then the single quote in
    // double quotes, then the rest in single quotes.
    const struct {
        std::string value;
        std::string literal;
    } cases[] = {
        {"r1", "'r1'"},
        {"O'Neil", "\"O'Neil\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"a'b\"c]", "'a'+\"'\"+'b\"c]'"},
        {"''", "\"''\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteDbfText(c.value), c.literal);
    EXPECT_EQ(Walk("NOTE = " + QuoteDbfText("O'Neil")), std::vector<std::string>{"O'Neil"});
    EXPECT_EQ(Walk("NOTE = " + QuoteDbfText("say \"hi\"")), std::vector<std::string>{"say \"hi\""});

    // A value holding every delimiter still makes one valid expression.
    ASSERT_TRUE(WriteTable(dir.File(L"quotes.dbf"), {"NOTE:C:12"}, {{"x"}, {"a'b\"c]d"}, {"a'b\"c]'"}}));
    CDbfTable* quotes = CDbfTable::Open(ctx.Context(), dir.File(L"quotes.dbf"));
    ASSERT_NE(quotes, nullptr);
    CDbfRelation relation(*quotes);
    ASSERT_EQ(relation.SetQuery("NOTE = " + QuoteDbfText("a'b\"c]'")), 0);
    ASSERT_EQ(relation.Top(), 0);
    EXPECT_EQ(quotes->RecNo(), 3);
    // No second match follows, so the whole value took part in the comparison.
    EXPECT_EQ(relation.Skip(), kEof);
}

} // namespace

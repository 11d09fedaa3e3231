// Reading values files: fields, the golden files, and damaged files refused
// with the line at fault.
#include "SheetFixtures.h"
#include "sheethelper/CValuesReader.h"
#include "sheethelper/CWorkbookWriter.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using qlm::sheets::CValuesError;
using qlm::sheets::CValuesReader;
using qlm::sheets::SheetField;
using qlm::sheets::SheetValues;

namespace {

// Writing quoted fields as q[..] and bare ones as b[..] lets one string comparison check the
// number, order, text and quoting of the fields together.
std::string Show(const std::vector<SheetField>& fields)
{
    std::string text;
    for (const SheetField& field : fields)
        text += (field.quoted ? "q[" : "b[") + qlm::ToUtf8(field.text) + "]";
    return text;
}

} // namespace

TEST(ValuesReader, SplitsFieldsWithQuotesAndCommas)
{
    // An empty line gives no fields, while each comma outside quotes starts another, so "a," gives
    // two, the last empty. Inside quotes a doubled quote stands for one, a quote followed by
    // neither a quote nor a comma stays in the text, and a missing closing quote lets the field
    // run to the end of the line.
    const struct {
        const wchar_t* line;
        const char* fields;
    } cases[] = {
        {L"", ""},
        {L"a", "b[a]"},
        {L"\"Title\",\"@\",\"x\"", "q[Title]q[@]q[x]"},
        {L"\"TotalPrice\",\"\",12.5", "q[TotalPrice]q[]b[12.5]"},
        {L"\"a,b\",c", "q[a,b]b[c]"},
        {L"\"say \"\"hi\"\"\",1", "q[say \"hi\"]b[1]"},
        {L"a,", "b[a]b[]"},
        {L",", "b[]b[]"},
        {L"\"12\" long\",x", "q[12\" long]b[x]"}, // an older writer's lone quote
        {L"\"open", "q[open]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(CValuesReader::SplitFields(c.line)), c.fields) << qlm::ToUtf8(c.line);
}

TEST(ValuesReader, ReadsTheGoldenBillOfMaterials)
{
    const SheetValues values = CValuesReader::Read(qlm::test::ValuesFixture("bom-values.txt"));
    // The sizes are asserted, not just expected, because the lines below index into these vectors
    // and would read past the end of a shorter one.
    ASSERT_EQ(values.document.size(), 16u);
    EXPECT_EQ(values.document[3].name, L"Title");
    EXPECT_EQ(values.document[3].value.text, L"Hall B, level 2");
    EXPECT_FALSE(values.document[8].value.quoted) << "\"TotalPrice\",\"\",12345.5 is a number";
    ASSERT_EQ(values.sheets.size(), 2u);
    const auto& run = values.sheets[0];
    EXPECT_EQ(run.name, L"Run 1");
    ASSERT_NE(run.Find(L"Line"), nullptr);
    EXPECT_EQ(run.Find(L"Line")->text, L"Run 1 - JTA 1600 A - 3L+N+PE");
    EXPECT_EQ(run.table.columns, 7u);
    ASSERT_EQ(run.table.rows.size(), 3u);
    // Row and column count from 0, so this is the fifth field of the second row, stored with each
    // inner quote doubled.
    EXPECT_EQ(run.table.rows[1][4].text, L"Elbow \"horizontal\"");
    EXPECT_EQ(run.table.formats[6], L" # ##0.00 ");
    EXPECT_EQ(run.table.totalled, (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(values.sheets[1].table.rows.size(), 1u);
}

TEST(ValuesReader, ReadsTheLayoutsOfTheOtherExports)
{
    const SheetValues facility = CValuesReader::Read(qlm::test::ValuesFixture("facility-values.txt"));
    EXPECT_TRUE(facility.document.empty());
    ASSERT_EQ(facility.sheets.size(), 1u);
    EXPECT_EQ(facility.sheets[0].table.columns, 16u);
    EXPECT_EQ(facility.sheets[0].table.rows.size(), 4u) << "\"000004,16\": the count has leading zeros";

    // The linear pricing's sheets: a kind without number, an empty quoted
    // value, an empty last field.
    const SheetValues linear = CValuesReader::Read(qlm::test::ValuesBytes(
        "\"FolderNo\",\"@\",\"L-7\"\n\"TotalPrice\",\"\",1520.40\n-,-,-\n1\n\"Line A\"\n"
        "\"Line\",\"Busway - Line A - KNA 40 A - 3L+N+PE\"\n\"LineTotal\",\"\"\n\"LineLabourTime\",2.5\n-,-\n1,4\n"
        "c14,c1,c3,c\n\" - Label    \",\"Qty    \",\"Price\",\"Other\"\nl,r,r,r\n"
        "\"@\",\"@\",\" # ##0.00 \",\" # ##0.00 \"\n\" - Straight length    \",\"4\",380.1,\n"
        "#FALSE#,#FALSE#,#TRUE#,#FALSE#\n"));
    ASSERT_EQ(linear.sheets.size(), 1u);
    EXPECT_EQ(linear.sheets[0].table.kinds[3], L"c");
    EXPECT_TRUE(linear.sheets[0].Find(L"LineTotal")->quoted);
    // The row ends in "380.1," and the comma after the price opens a fourth, empty field, which
    // makes up the 4 columns the size line "1,4" announces.
    EXPECT_EQ(linear.sheets[0].table.rows[0][3].text, L"");

    // The lighting calculation's file: document values and no sheet.
    const SheetValues lighting = CValuesReader::Read(qlm::test::ValuesBytes("\"FolderNo\",\"@\",\"7\"\n-,-,-\n0\n"));
    EXPECT_EQ(lighting.document.size(), 1u);
    EXPECT_TRUE(lighting.sheets.empty());
}

// Each damaged file is refused at its line: the fault is the fixture with
// one line replaced (or the bytes changed).
TEST(ValuesReader, RefusesDamagedFiles)
{
    // The fixture is read here as it lies on disk, so that lines can be found and edited as plain
    // text before ValuesBytes turns the result into a values file.
    std::string golden;
    {
        std::ifstream in(qlm::test::TestSourceDir() + "/fixtures/sheets/bom-values.txt");
        golden.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the first match changes, so `from` must be text whose first occurrence is on the line
    // meant. When it is absent the expectation names it, and replace then throws on the npos
    // position.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = golden;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return qlm::test::ValuesBytes(text.replace(at, from.size(), to));
    };
    const auto cut = [&](const std::string& after) {
        return qlm::test::ValuesBytes(golden.substr(0, golden.find(after) + after.size()));
    };
    std::string odd = qlm::test::ValuesBytes(golden);
    // Dropping one byte leaves half of a two-byte unit at the end.
    odd.pop_back();
    std::string surrogate = qlm::test::ValuesBytes("-,-,-\n0\n");
    // Little-endian, these bytes are D800, a high surrogate, followed by 0041, the letter A, where
    // a low surrogate is due. The explicit length is needed because the literal holds zero bytes.
    surrogate += std::string("\x00\xD8\x41\x00", 4);

    const struct {
        const char* name;
        std::string bytes;
        std::size_t line;
        const char* says;
    } cases[] = {
        {"UTF-8 text", golden, 0, "not UTF-16LE"},
        {"odd byte count", odd, 0, "middle of a UTF-16 character"},
        {"lone surrogate", surrogate, 0, "surrogate"},
        {"more rows announced", replaced("3,7\n", "4,7\n"), 44, "1 field(s)"},
        {"fewer rows announced", replaced("3,7\n", "2,7\n"), 42, "flags line"},
        {"a field too few", replaced("A.2,\"A.2\",\"JTA16C\",", "A.2,\"JTA16C\","), 41, "6 field(s)"},
        {"a field too many", replaced("c1,c23,", "c1,c1,c23,"), 36, "8 field(s)"},
        {"more sheets announced", replaced("-,-,-\n2\n", "-,-,-\n3\n"), 56, "cut short"},
        {"fewer sheets announced", replaced("-,-,-\n2\n", "-,-,-\n1\n"), 44, "more than the 1 sheet"},
        {"cut in a table", cut("A.2,\"A.2\",\"JTA16C\",\"\",\"Elbow \"\"horizontal\"\"\",2,1800.5\n"), 42, "cut short"},
        {"no end of the document values", cut("\"Title\",\"@\",\"Hall B, level 2\"\n"), 5, "cut short"},
        {"a kind that is none", replaced("c1,c23,", "x1,c23,"), 36, "column kind"},
        {"not a named value", replaced("\"Unit\",\"@\",\"mm\"", "Unit=mm"), 8, "not a named value"},
        {"a size that is no number", replaced("3,7\n", "three,7\n"), 35, "table's size"},
        {"a column count beyond a workbook", replaced("3,7\n", "3,20000\n"), 35, "table's size"},
    };
    for (const auto& c : cases) {
        try {
            CValuesReader::Read(c.bytes);
            ADD_FAILURE() << c.name << ": read";
        } catch (const CValuesError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

// Every start of the golden file and two hundred files with changed bytes: each is
// refused or read, and what is read makes a whole workbook.
TEST(ValuesReader, DamagedBytesAreRefusedOrMakeAWorkbook)
{
    const std::string golden = qlm::test::ValuesFixture("bom-values.txt");
    std::size_t read = 0;
    // Cutting at each byte, not each character, also covers odd lengths and the empty file.
    for (std::size_t size = 0; size < golden.size(); ++size) {
        try {
            CValuesReader::Read(golden.substr(0, size));
            ++read;
        } catch (const CValuesError&) {
        }
    }
    // Two bytes short, the file lacks its last LF; four bytes short, the CR as well. Other cuts
    // lose content or split a character.
    EXPECT_LE(read, 2u) << "only the file without its last line end (and its CR) is whole";

    qlm::test::TempDir dir;
    const std::string out = (dir.Path() / "out.xlsx").string();
    // A fixed seed gives the same damage on each run, so the index printed with a failure is
    // enough to reproduce it.
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int written = 0;
    for (int i = 0; i < 200; ++i) {
        std::string bytes = golden;
        // Files get one, two or three changes in turn. The first two bytes are never touched, and
        // the new value skips the generator's lowest eight bits, which repeat after short periods.
        for (int change = 0; change < 1 + i % 3; ++change)
            bytes[2 + next() % (bytes.size() - 2)] = static_cast<char>(next() >> 8);
        try {
            const SheetValues values = CValuesReader::Read(bytes);
            // An empty string is the writer's success. The same output path is used again for each
            // file that reads.
            EXPECT_EQ(qlm::sheets::CWorkbookWriter::Write(values, out, L"t.xlsx"), "") << i;
            ++written;
        } catch (const CValuesError&) {
        }
    }
    // Without this floor the test would pass even if the reader refused all the changed files and
    // the writer never ran.
    EXPECT_GT(written, 10) << "changes inside texts still read";
}

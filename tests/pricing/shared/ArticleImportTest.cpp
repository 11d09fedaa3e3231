// The article import on a scratch copy of the sample article table: prices
// and designations written by reference (and by REF2), tariff-coefficient
// records, the fixed-column layout, a whole new table, and the failures,
// after which the table and its index are byte for byte as they were.

#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "pricing/shared/CArticleImport.h"
#include "support/DbfFixture.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::TrimmedBytes;
using Result = ArticleImportResult;

// File names are appended directly, hence the closing slash. The tests only copy from this folder
// and change the copies.
const std::string kSampleFolder = qlm::test::ShareDir() + "/BD/";

// An import whose index build can be made to fail.
class CTestImport : public CArticleImport {
public:
    using CArticleImport::CArticleImport;
    // A test may switch this on between two imports with the same object, as the settings test
    // does.
    bool m_bFailIndex = false;

protected:
    // With the flag set the base method is not called at all: no index is built and the import
    // sees an ordinary failed build.
    bool BuildIndex(qlm::CDbfTable& table) override { return !m_bFailIndex && CArticleImport::BuildIndex(table); }
};

// The folder and the context are declared before the import because its constructor uses both;
// members are built in this order and destroyed in the reverse one.
struct ArticleImportTest : testing::Test {
    TempDir dir;
    RecordingContext ctx;
    CTestImport import{ctx.Context(), dir.Folder()};

    // Table and index are copied as a pair, since Field and the index check look records up
    // through the index.
    void SetUp() override
    {
        for (const char* name : {"ARTICLE.DBU", "ARTICLE.CDX"})
            std::filesystem::copy_file(kSampleFolder + name, dir.Path() / name);
    }

    std::string Bytes(const wchar_t* name) const { return dir.ReadBytes(name); }

    // The trimmed text of a field of the record whose REFERENCE is given,
    // found through the table's index; "?" when it is not found.
    std::string Field(const std::string& reference, const char* field)
    {
        // The table is opened afresh for each read and closed again, so the value comes from the
        // files and no open table is left for the next import.
        qlm::CDbfTable* table = qlm::CDbfTable::Open(ctx.Context(), dir.File(L"ARTICLE.DBU"));
        if (!table)
            return "?";
        // Seek works on the selected tag, so TAG_REF has to be selected first. A result of 0 means
        // that the exact key was found.
        table->TagSelect(table->Tag("TAG_REF"));
        std::string value = "?";
        if (table->Seek(reference) == 0)
            value = TrimmedBytes(table->FindColumn(field)->Bytes());
        ctx.Context().Close(table);
        // Numbers stand right-aligned in their field, so leading blanks are cut as well: "   95"
        // gives "95". A field of blanks only gives the empty text, because substr starts at the
        // size; starting at npos would throw.
        return value.substr(value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    }

    // Every REFERENCE of the table is found again through TAG_REF, on the
    // first record that holds it.
    void ExpectIndexFindsEveryReference()
    {
        qlm::CDbfTable* table = qlm::CDbfTable::Open(ctx.Context(), dir.File(L"ARTICLE.DBU"));
        ASSERT_NE(table, nullptr);
        qlm::CCdxTag* tag = table->Tag("TAG_REF");
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->Def().unique);
        // Maps each reference to the first record that holds it. try_emplace ignores later
        // duplicates, so with ZZ2 in records 1 and 3 the map keeps 1.
        std::map<std::string, long> first;
        // Record numbers start at 1, so the loop includes RecCount.
        for (long n = 1; n <= table->RecCount(); ++n)
            first.try_emplace(TrimmedBytes(table->FindColumn("REFERENCE")->BytesIn(table->ReadRecord(n))), n);
        table->TagSelect(tag);
        for (const auto& [reference, recNo] : first) {
            // A missing key stops the check at once, because the record number compared next would
            // mean nothing.
            ASSERT_EQ(table->Seek(reference), 0) << reference;
            EXPECT_EQ(table->RecNo(), recNo) << reference;
        }
        ctx.Context().Close(table);
    }

    // Nothing but the table and its index is left in the folder.
    void ExpectOnlyTableAndIndex()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // Directory order is not fixed; sorting makes the comparison exact, so one extra file or a
        // staging folder left behind fails it.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"ARTICLE.CDX", "ARTICLE.DBU"}));
    }
};

// List 0 writes PRIX_1 and list 1 writes PRIX_2, one more than the list number. Mode 0 looks up
// REFERENCE only, mode 1 also REF2.
CArticleImportOptions Options(int list = 0, int mode = 0)
{
    CArticleImportOptions options;
    options.priceList = list;
    options.referencesMode = mode;
    return options;
}

TEST_F(ArticleImportTest, SeparatedLinesWritePricesDesignationsAndTariffReferences)
{
    // The fields are reference, designation, price and tariff reference, and the price has a
    // decimal comma. The lines cover a full record, a tariff-coefficient record without
    // designation, a line without the last field and an unknown reference.
    const std::string file = "JTA25ED11;New straight length;123,45;TC-A\r\n"
                             "JTA25EX75;;95;TC-B\r\n"
                             "JTA25ED12;;7\r\n"
                             "UNKNOWN;Nothing;1\r\n";
    ASSERT_EQ(import.ImportPrices(file, Options(1)), Result::Done);
    // Three of the four lines find a record; the unknown reference is passed over and does not
    // make the import fail.
    EXPECT_EQ(import.WrittenCount(), 3);
    EXPECT_EQ(Field("JTA25ED11", "DESIGN_1"), "New straight length");
    EXPECT_EQ(Field("JTA25ED11", "PRIX_2"), "123.45");
    // Only the price of the chosen list changes; the first list keeps its old value.
    EXPECT_EQ(Field("JTA25ED11", "PRIX_1"), "41250");
    EXPECT_EQ(Field("JTA25ED11", "TC"), "TC-A");
    // A tariff-coefficient record takes the price in PRIX_1 and never a TC.
    EXPECT_EQ(Field("JTA25EX75", "PRIX_1"), "95");
    // The old value of the second list stays although list 1 was asked for, because this record's
    // price went to PRIX_1.
    EXPECT_EQ(Field("JTA25EX75", "PRIX_2"), "75");
    EXPECT_EQ(Field("JTA25EX75", "TC"), "");
    EXPECT_EQ(Field("JTA25ED12", "PRIX_2"), "7");
    // An empty designation in the file leaves the old text in place and does not blank it.
    EXPECT_EQ(Field("JTA25ED12", "DESIGN_1"), "Straight length 2 m 250 A");
    ExpectIndexFindsEveryReference();
    ExpectOnlyTableAndIndex();
    // The helpers close what they open, so a table still counted here would be one the import left
    // open.
    EXPECT_EQ(ctx.Context().OpenTableCount(), 0u);
}

TEST_F(ArticleImportTest, SecondReferencesAreLookedUpOnlyWhenTheModeAsks)
{
    // The same line is imported twice and only the mode differs, so the second result is due to
    // the REF2 lookup alone.
    EXPECT_EQ(import.ImportPrices("JT25-D12;;10\n", Options(0, 0)), Result::NothingWritten);
    EXPECT_EQ(Field("JTA25ED12", "PRIX_1"), "29840");
    EXPECT_EQ(import.ImportPrices("JT25-D12;;10\n", Options(0, 1)), Result::Done);
    EXPECT_EQ(Field("JTA25ED12", "PRIX_1"), "10");
}

TEST_F(ArticleImportTest, DesignationLanguageChoosesTheField)
{
    // A name is translated to its number, and a digit stands for itself. The number picks the
    // field: OPTION leads to DESIGN_3, as the import below shows.
    EXPECT_EQ(CArticleImport::DesignLanguage(L"UK"), 2);
    EXPECT_EQ(CArticleImport::DesignLanguage(L"3"), 3);
    EXPECT_EQ(CArticleImport::DesignLanguage(L"1"), 1);
    CArticleImportOptions options = Options();
    options.designLanguage = CArticleImport::DesignLanguage(L"OPTION");
    // The line ends after the designation: a file without a price field is still accepted and
    // writes the text.
    ASSERT_EQ(import.ImportPrices("JTA25ED11;Option text\n", options), Result::Done);
    EXPECT_EQ(Field("JTA25ED11", "DESIGN_3"), "Option text");
    EXPECT_EQ(Field("JTA25ED11", "DESIGN_1"), "Straight length 3 m 250 A");
}

TEST_F(ArticleImportTest, FixedColumnsWritePriceDesignationAndPack)
{
    // Each replacement below is as long as the part it replaces, so the lines keep their 105
    // characters and the later columns do not shift.
    std::wstring first(105, L' ');
    std::wstring line = first;
    // The reference starts at column 2, after the two letters TE, counting from 0.
    line.replace(0, 11, L"TEJTA25ED11");
    line.replace(23, 9, L"Fixed one");
    // The price takes nine digits from column 56 and the pack four from column 67; their leading
    // zeros go, so 000000012 is stored as 12 and 0006 as 6.
    line.replace(56, 9, L"000000012");
    line[65] = L'U';
    line.replace(67, 4, L"0006");
    // This line has a reference but no price. Blank price columns are written as 0, as the check
    // on JTA25ED12 shows.
    std::wstring blank = first;
    blank.replace(0, 11, L"TEJTA25ED12");
    const std::string file = qlm::ToUtf8(first + L"\r\n" + line + L"\r\n" + blank + L"\r\n");
    ASSERT_EQ(import.ImportPrices(file, Options()), Result::Done);
    EXPECT_EQ(Field("JTA25ED11", "PRIX_1"), "12");
    EXPECT_EQ(Field("JTA25ED11", "DESIGN_1"), "Fixed one");
    EXPECT_EQ(Field("JTA25ED11", "QTE_INDIV"), "6");
    EXPECT_EQ(Field("JTA25ED12", "PRIX_1"), "0");
    ExpectIndexFindsEveryReference();
}

TEST_F(ArticleImportTest, AUtf16FileIsRead)
{
    const std::wstring text = L"JTA25ED11;D\u00E9sign\u00E9;5\r\n";
    // The mark FF FE announces UTF-16 with the low byte first, so the loop writes the low byte
    // before the high one: the letter U+00E9 becomes E9 00. One unit per character is enough,
    // since the text has nothing above U+FFFF.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    ASSERT_EQ(import.ImportPrices(bytes, Options()), Result::Done);
    EXPECT_EQ(Field("JTA25ED11", "PRIX_1"), "5");
}

// --- Failures leave table and index as they were ---

TEST_F(ArticleImportTest, BadFilesChangeNothing)
{
    // Both files are kept as whole byte strings, so a rewrite that changed only a header date
    // would be noticed too.
    const std::string tableBefore = Bytes(L"ARTICLE.DBU");
    const std::string indexBefore = Bytes(L"ARTICLE.CDX");
    std::string binary;
    // 37 is odd, so the sequence runs through all 256 byte values before it repeats, sixteen times
    // in 4096 bytes; zero bytes and line ends are among them.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(i * 37 % 256));
    // The UTF-16 case holds zero bytes, so its string is built with an explicit length of 6; the
    // added x makes 7 bytes, half a character too many.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"utf-16 with an odd byte count", std::string("\xFF\xFEJ\0;\0", 6) + "x"},
        {"binary", binary},
        {"a line of 100,000 characters", std::string(100000, 'J')},
        {"no separators", "JTA25ED11 12,50\nJTA25ED12 7\n"},
        {"price beyond the field", "JTA25ED11;99999999999,99\n"},
        {"no line matches", "NOPE;1\nNONE;2\n"},
    };
    // The cases share one folder without copying the files anew, which works because each of them
    // must leave both files as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import.ImportPrices(c.bytes, Options()), Result::NothingWritten);
        EXPECT_EQ(Bytes(L"ARTICLE.DBU"), tableBefore);
        EXPECT_EQ(Bytes(L"ARTICLE.CDX"), indexBefore);
        ExpectOnlyTableAndIndex();
    }
    EXPECT_EQ(ctx.Context().OpenTableCount(), 0u);
}

TEST_F(ArticleImportTest, AFailedIndexBuildLeavesTableAndIndexByteIdentical)
{
    const std::string tableBefore = Bytes(L"ARTICLE.DBU");
    const std::string indexBefore = Bytes(L"ARTICLE.CDX");
    import.m_bFailIndex = true;
    // The reference exists, so the import has a price to write and gets as far as the index build;
    // an unknown one would end earlier with NothingWritten.
    EXPECT_EQ(import.ImportPrices("JTA25ED11;;1\n", Options()), Result::IndexFailed);
    EXPECT_EQ(Bytes(L"ARTICLE.DBU"), tableBefore);
    EXPECT_EQ(Bytes(L"ARTICLE.CDX"), indexBefore);
    ExpectOnlyTableAndIndex();
}

TEST_F(ArticleImportTest, EngineSettingsAreRestored)
{
    qlm::CDbfContext& context = ctx.Context();
    // Both switches are turned on so that an import which turned them off and did not put them
    // back would be seen.
    context.SetAutoOpenIndex(true);
    context.SetReportOpenErrors(true);
    EXPECT_EQ(import.ImportPrices("JTA25ED11;;1\n", Options()), Result::Done);
    import.m_bFailIndex = true;
    // The failing run follows the good one on the same context, so the checks below cover both
    // ways out of the import.
    EXPECT_EQ(import.ImportPrices("JTA25ED11;;1\n", Options()), Result::IndexFailed);
    EXPECT_TRUE(context.AutoOpenIndex());
    EXPECT_TRUE(context.ReportOpenErrors());
    EXPECT_EQ(context.ErrorCode(), 0);
}

TEST_F(ArticleImportTest, AMissingTableIsReported)
{
    // Only the table goes; the index stays behind, and it alone must not be taken for a usable
    // pair.
    std::filesystem::remove(dir.Path() / "ARTICLE.DBU");
    EXPECT_EQ(import.ImportPrices("JTA25ED11;;1\n", Options()), Result::TableUnreadable);
    EXPECT_TRUE(ctx.Codes().empty()); // said in the import's own words
}

// --- A whole new table ---

TEST_F(ArticleImportTest, ANewTableFromAnotherFolderReplacesTheTableAndGetsAnIndex)
{
    TempDir other;
    // The columns are given as name, type, width and decimals. The source name is in small letters
    // and has no index beside it, yet the result must be the usual pair. ZZ2 occurs twice to test
    // duplicates.
    ASSERT_TRUE(qlm::test::WriteTable(other.File(L"article.dbu"), {"REFERENCE:C:22", "PRIX_1:N:12:0"},
                                      {{"ZZ2", "200"}, {"AA1", "100"}, {"ZZ2", "300"}}));
    ASSERT_EQ(import.ImportFile(other.File(L"article.dbu"), Options()), Result::Done);
    EXPECT_EQ(Field("AA1", "PRIX_1"), "100");
    EXPECT_EQ(Field("ZZ2", "PRIX_1"), "200"); // the first of two records with one reference
    ExpectIndexFindsEveryReference();
    ExpectOnlyTableAndIndex();
}

// An import killed at each moment of the replacement (in a child process
// that ends on the spot): the next import or start finds the table and its
// index belonging together, the old pair before the replacement was
// written down, the new one from then on, and nothing else left over.
class CKilledImport : public CArticleImport {
public:
    // The step is handed in when the import is made, so one class serves for each moment of the
    // replacement.
    CKilledImport(qlm::CDbfContext& context, std::wstring folder, CArticleImportStaging::Step at)
        : CArticleImport(context, std::move(folder)), m_at(at)
    {
    }

protected:
    // The import calls this as it passes each step. _exit ends the process without running
    // destructors, so the staging folder stays on the disk just as after a kill.
    void Reached(CArticleImportStaging::Step step) override
    {
        if (step == m_at)
            _exit(0);
    }

private:
    CArticleImportStaging::Step m_at;
};

TEST_F(ArticleImportTest, AnImportKilledAtAnyMomentLeavesTableAndIndexTogether)
{
    using Step = CArticleImportStaging::Step;
    TempDir other;
    // JTA25ED11 is in both tables with different prices and AA1 only in the new one, so two
    // lookups tell which table is in place.
    ASSERT_TRUE(qlm::test::WriteTable(other.File(L"ARTICLE.DBU"), {"REFERENCE:C:22", "PRIX_1:N:12:0"},
                                      {{"ZZ2", "200"}, {"AA1", "100"}, {"JTA25ED11", "7"}}));
    // Read before the first round, while the sample table is still in place.
    const std::string oldPrice = Field("JTA25ED11", "PRIX_1");
    const std::string table = Bytes(L"ARTICLE.DBU");
    const std::string index = Bytes(L"ARTICLE.CDX");
    // The mark decides: killed before it, the old pair stays; killed after it, recovery finishes
    // the replacement, even if neither file had been replaced yet.
    const struct {
        Step at;
        bool replaced;
    } cases[] = {{Step::Staged, false}, {Step::Marked, true}, {Step::IndexReplaced, true}, {Step::TableReplaced, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        // An earlier round may have put the new table in place, so each one starts again from the
        // old pair.
        dir.WriteBytes(L"ARTICLE.DBU", table);
        dir.WriteBytes(L"ARTICLE.CDX", index);
        // The child works on a copy of this process but on the same folder, so what it leaves on
        // the disk is what the parent finds.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CKilledImport killed(ctx.Context(), dir.Folder(), c.at);
            killed.ImportFile(other.File(L"ARTICLE.DBU"), Options());
            // Reached only if the import did not stop at the step. The child must not return from
            // here, or it would go on running tests as a second copy of the program; the 1 tells
            // the parent that the step was missed.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only an ordinary end with code 0 counts; a crash of the child would otherwise pass for
        // the wanted kill.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import did not reach the step";

        // Recovery runs in the parent, as at a new start. With the mark present it completes the
        // replacement, whatever the age of the folder.
        CArticleImportStaging::Recover(dir.Folder());
        if (!c.replaced) { // a young folder without the mark may belong to an import under way
            // The folder is given a time twice the stale age back, so the second Recover takes it
            // for abandoned without the test having to wait.
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                if (entry.is_directory())
                    std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() -
                                                                       CArticleImportStaging::kStaleAge * 2);
            CArticleImportStaging::Recover(dir.Folder());
        }
        ExpectOnlyTableAndIndex();
        // Codes recorded up to here are dropped, so the last check of the round speaks only for
        // opening the recovered pair.
        ctx.ClearCodes();
        EXPECT_EQ(Field("JTA25ED11", "PRIX_1"), c.replaced ? "7" : oldPrice);
        // In the old table this reference does not exist, and Field answers "?" for it.
        EXPECT_EQ(Field("AA1", "PRIX_1"), c.replaced ? "100" : "?");
        ExpectIndexFindsEveryReference();
        EXPECT_TRUE(ctx.Codes().empty()) << "the index fits its table";
    }
}

// Staging folders that killed imports left (a whole copy of the table
// each) go at the next import once they are old; a young one may belong to
// an import under way, and nothing else is touched.
TEST_F(ArticleImportTest, StagingFoldersLeftByKilledImportsAreRemovedOnceOld)
{
    namespace fs = std::filesystem;
    const fs::path root = dir.Path();
    // The names test what counts as a staging folder: the prefix with six characters after it
    // does, eight characters do not, and "mine" lacks the prefix.
    for (const char* name : {".article-import-OLD123", ".article-import-NEW123", ".article-import-toolong1", "mine"}) {
        fs::create_directory(root / name);
        fs::copy_file(root / "ARTICLE.DBU", root / name / "ARTICLE.DBU");
    }
    // This name has the right form, but it is a link to a folder. It must stay, and removal must
    // not reach through it into "mine".
    fs::create_directory_symlink(root / "mine", root / ".article-import-LINK12");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // The times are set after the copies, because putting a file into a folder renews its time.
    // NEW123 is left out and stays young.
    for (const char* name : {".article-import-OLD123", ".article-import-toolong1", "mine"})
        fs::last_write_time(root / name, old);
    // An ordinary import does the cleaning, with no separate call to Recover.
    ASSERT_EQ(import.ImportPrices("JTA25ED11;;1\n", Options()), Result::Done);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only OLD123 is gone. The folder with the long name stays although it is just as old, so age
    // alone is not enough.
    EXPECT_EQ(names, (std::vector<std::string>{".article-import-LINK12", ".article-import-NEW123",
                                               ".article-import-toolong1", "ARTICLE.CDX", "ARTICLE.DBU", "mine"}));
    // The link's own entry could survive while its target was emptied, so the file inside is
    // checked as well.
    EXPECT_TRUE(fs::exists(root / "mine" / "ARTICLE.DBU"));
}

TEST_F(ArticleImportTest, UnsuitableNewTablesAreRefused)
{
    const std::string tableBefore = Bytes(L"ARTICLE.DBU");
    const std::string indexBefore = Bytes(L"ARTICLE.CDX");
    TempDir other;
    for (const char* folder : {"damaged", "noprice", "noref"})
        std::filesystem::create_directory(other.Path() / folder);
    // The first 200 bytes of the real table: it begins correctly and then breaks off.
    other.WriteBytes(L"damaged/ARTICLE.DBU", tableBefore.substr(0, 200));
    // List 2 needs PRIX_3, and this table has only PRIX_1; with list 0 that column would be there.
    // The next table has the price but calls its key column REF.
    ASSERT_TRUE(qlm::test::WriteTable(other.File(L"noprice/ARTICLE.DBU"), {"REFERENCE:C:22", "PRIX_1:N:12:0"}, {}));
    ASSERT_TRUE(qlm::test::WriteTable(other.File(L"noref/ARTICLE.DBU"), {"REF:C:22", "PRIX_1:N:12:0"}, {}));
    const struct {
        const char* name;
        std::wstring path;
        int list;
    } cases[] = {
        {"damaged", other.File(L"damaged/ARTICLE.DBU"), 0},
        {"without the list's price field", other.File(L"noprice/ARTICLE.DBU"), 2},
        {"without REFERENCE", other.File(L"noref/ARTICLE.DBU"), 0},
        {"the table itself", dir.File(L"ARTICLE.DBU"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four get the same answer, and the table itself is refused as its own source,
        // although it is a sound table.
        EXPECT_EQ(import.ImportFile(c.path, Options(c.list)), Result::NotATable);
        EXPECT_EQ(Bytes(L"ARTICLE.DBU"), tableBefore);
        EXPECT_EQ(Bytes(L"ARTICLE.CDX"), indexBefore);
        ExpectOnlyTableAndIndex();
    }
}

TEST_F(ArticleImportTest, AnUnreadableFileIsReported)
{
    // A path that cannot be read is told apart from a file that was read but has nothing to write.
    EXPECT_EQ(import.ImportFile(dir.File(L"missing.txt"), Options()), Result::FileUnreadable);
}

// --- The independent reader ---

const char* const kPerlReader = R"PERL(
use strict; use XBase; use XBase::Index;
my ($dbf, $cdx) = @ARGV;
my $t = XBase->new($dbf) or die XBase->errstr;
my $index = XBase::Index->new($cdx, dbf => $t, tag => 'TAG_REF') or die XBase::Index->errstr;
$index->prepare_select;
my $n = 0;
while (my ($key, $recno) = $index->fetch) { $n++; }
$index->prepare_select_eq('JTA25ED11');
my ($key, $recno) = $index->fetch;
my ($deleted, $price) = $t->get_record($recno - 1, 'PRIX_2');
print "keys $n\nprice $price\n";
)PERL";

TEST_F(ArticleImportTest, IndependentReaderReadsTheNewIndex)
{
    // A trial run that only loads the two modules; without them the test is skipped, since their
    // absence says nothing about the index.
    if (!qlm::test::ProgramOutput({"perl", "-MXBase", "-MXBase::Index", "-e", "1"}))
        GTEST_SKIP() << "perl with the XBase modules is not installed";
    // List 1 is used because the script reads PRIX_2. The script finds the record through the
    // index and takes one from its number, since the module counts records from 0.
    ASSERT_EQ(import.ImportPrices("JTA25ED11;;321\n", Options(1)), Result::Done);
    const std::optional<std::string> view = qlm::test::ProgramOutput(
        {"perl", "-e", kPerlReader, qlm::ToUtf8(dir.File(L"ARTICLE.DBU")), qlm::ToUtf8(dir.File(L"ARTICLE.CDX"))});
    ASSERT_TRUE(view);
    // The line end belongs to the search text, so that a price such as 3210 would not match.
    EXPECT_NE(view->find("price 321\n"), std::string::npos) << *view;
    // The count shows that a walk through the whole index also meets keys, besides the single
    // lookup.
    EXPECT_EQ(view->find("keys 0\n"), std::string::npos) << *view;
}

} // namespace

// The sample catalogue built by the build's table builder: read by this
// engine, and by an independent reader (perl's XBase) where it is installed.

#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "support/DbfFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Checks tables made by the build in two ways: directly through the engine, and by comparing the
// engine's text dump with one printed by a perl script. RunProgram starts perl with this process's
// environment and collects its standard output. The engine and perl dumps are compared as whole
// strings, so a change to the line format on one side must be made on the other. The perl
// comparisons first probe for the modules and skip when the probe fails; the remaining tests need
// no perl.
extern char** environ;

namespace {

using namespace qlm;
using qlm::test::RecordingContext;
using qlm::test::TrimmedBytes;

const std::wstring kArticle = FromUtf8(qlm::test::ShareDir() + "/BD/ARTICLE.DBU");
const std::string kIndex = qlm::test::ShareDir() + "/BD/ARTICLE.CDX";

// Runs a program with an argument vector; returns its exit status (-1 when
// it could not start) and its standard output.
int RunProgram(const std::vector<std::string>& args, std::string& output)
{
    // Index 0 is the read end kept by the parent, index 1 the write end that becomes the child's
    // standard output. Standard error is not redirected, so perl's own messages don't end up in
    // output.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay alive until the spawn call
    // returns. args must not be empty, as argv[0] names the program.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    // End of file arrives once no write end is open, which is why the parent closed its copy
    // first; otherwise this loop would hang. Reading comes before waitpid because a child with
    // more output than the pipe holds would block and not exit.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    // Checked after both pipe ends are closed, so a failed start leaks no descriptor. There is no
    // child to wait for in that case.
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What this engine reads: one line per record, then the tag walk.
std::string ReadWithEngine()
{
    RecordingContext ctx;
    CDbfTable* t = CDbfTable::Open(ctx.Context(), kArticle);
    if (!t)
        return "cannot open";
    std::ostringstream out;
    out << "records " << t->RecCount() << "\n";
    // No tag is selected yet, so this walk comes before TagSelect to list the records in table
    // order. Prices are compared as whole hundredths, 12.5 becoming 1250, to keep number
    // formatting out of the comparison.
    for (int rc = t->Top(); rc == 0; rc = t->Skip())
        out << "record " << t->RecNo() << " " << TrimmedBytes(t->Field("REFERENCE")->Bytes()) << " "
            << std::lround(t->Field("PRIX_1")->Double() * 100) << "\n";
    t->TagSelect(t->Tag("TAG_REF"));
    for (int rc = t->Top(); rc == 0; rc = t->Skip())
        out << "tag " << TrimmedBytes(t->Field("REFERENCE")->Bytes()) << " " << t->RecNo() << "\n";
    // The result is not tested here; a wrong landing place shows up as a different record number
    // in the comparison.
    t->Seek("PRICE_LIST_1");
    out << "seek " << t->RecNo() << "\n";
    return out.str();
}

// XBase numbers records from 0, hence last_record + 1 for the count and $i + 1 for the printed
// number. Adding or subtracting 0.5 before int rounds halves away from zero, as lround does on the
// engine side.
const char* const kPerlReader = R"PERL(
use strict; use XBase; use XBase::Index;
my ($dbf, $cdx) = @ARGV;
my $t = XBase->new($dbf) or die XBase->errstr;
my $n = $t->last_record + 1;
print "records $n\n";
for my $i (0 .. $n - 1) {
    my ($deleted, $ref, $price) = $t->get_record($i, 'REFERENCE', 'PRIX_1');
    printf "record %d %s %d\n", $i + 1, $ref, int($price * 100 + ($price < 0 ? -0.5 : 0.5));
}
my $index = XBase::Index->new($cdx, dbf => $t, tag => 'TAG_REF') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $recno) = $index->fetch) { print "tag $key $recno\n"; }
$index->prepare_select_eq('PRICE_LIST_1');
my ($key, $recno) = $index->fetch;
print "seek $recno\n";
)PERL";

TEST(SampleCatalogue, PriceListRecordIsFoundThroughTagRef)
{
    RecordingContext ctx;
    CDbfTable* t = CDbfTable::Open(ctx.Context(), kArticle);
    ASSERT_NE(t, nullptr) << "the build makes " << ToUtf8(kArticle);
    ASSERT_NE(t->OpenIndex(FromUtf8(kIndex)), nullptr);
    CCdxTag* tag = t->Tag("TAG_REF");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Def().expression, "REFERENCE");
    EXPECT_TRUE(tag->Def().unique);
    t->TagSelect(tag);
    for (int n = 1; n <= 4; ++n) {
        const std::string key = "PRICE_LIST_" + std::to_string(n);
        ASSERT_EQ(t->Seek(key), 0) << key;
        EXPECT_EQ(TrimmedBytes(t->Field("REFERENCE")->Bytes()), key);
        EXPECT_FALSE(TrimmedBytes(t->Field("DESIGN_1")->Bytes()).empty());
        EXPECT_FALSE(TrimmedBytes(t->Field("DESIGN_2")->Bytes()).empty());
    }
    EXPECT_GE(t->RecCount(), 16);
    // Successful lookups must not have reported any code along the way.
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST(SampleCatalogue, IndependentReaderAgreesWithTheEngine)
{
    std::string probe;
    // The probe script does nothing but load the modules, so a missing perl and a missing module
    // both give a nonzero result.
    if (RunProgram({"perl", "-MXBase", "-MXBase::Index", "-e", "1"}, probe) != 0)
        GTEST_SKIP() << "perl with the XBase modules (Debian package libdbd-xbase-perl) is not installed: "
                        "the independent check of the sample table is skipped";
    std::string perlView;
    ASSERT_EQ(RunProgram({"perl", "-e", kPerlReader, ToUtf8(kArticle), kIndex}, perlView), 0) << perlView;
    const std::string engineView = ReadWithEngine();
    EXPECT_EQ(perlView, engineView);
    // Equal views could still be equally wrong, so these two lines pin the known answer:
    // PRICE_LIST_1 is record 1 by the tag walk and by the seek.
    EXPECT_NE(perlView.find("tag PRICE_LIST_1 1\n"), std::string::npos);
    EXPECT_NE(perlView.find("seek 1\n"), std::string::npos);
}

// --- The range tables and the element kinds ---

// Every table built from data/DBF whose name starts with "J" (the range
// tables), and the element kinds.
std::vector<std::string> RangeTableNames()
{
    std::vector<std::string> names{"devices.dbf"};
    for (const auto& entry : std::filesystem::directory_iterator(qlm::test::TestSourceDir() + "/../data/DBF")) {
        const std::string file = entry.path().filename().string();
        // Dropping the last four characters removes .csv and leaves the table name, so JX.dbf.csv
        // gives JX.dbf.
        if (file.size() > 8 && file[0] == 'J' && file.ends_with(".dbf.csv"))
            names.push_back(file.substr(0, file.size() - 4));
    }
    // Directory order is unspecified, so sorting keeps runs comparable. Upper case sorts first,
    // which puts devices.dbf last.
    std::sort(names.begin(), names.end());
    return names;
}

// One line per record: every field as NAME=value, the value without the
// blanks around it.
std::string DumpWithEngine(const std::string& path)
{
    RecordingContext ctx;
    CDbfTable* t = CDbfTable::Open(ctx.Context(), FromUtf8(path));
    if (!t)
        return "cannot open";
    std::ostringstream out;
    out << "records " << t->RecCount() << "\n";
    for (int rc = t->Top(); rc == 0; rc = t->Skip()) {
        for (int i = 0; i < t->FieldCount(); ++i) {
            std::string value = TrimmedBytes(t->FieldAt(i)->Bytes());
            // Removes the padding before right-aligned values, so "  12" becomes "12". For a value
            // of blanks alone the search returns npos and erase clears the string.
            value.erase(0, value.find_first_not_of(' '));
            out << (i ? "|" : "") << t->FieldAt(i)->Name() << "=" << value;
        }
        out << "\n";
    }
    return out.str();
}

// Must print the same layout as DumpWithEngine. Undefined values become empty text, and several
// paths give their dumps one after the other without a separator.
const char* const kPerlTableDump = R"PERL(
use strict; use XBase;
for my $path (@ARGV) {
    my $t = XBase->new($path) or die XBase->errstr;
    my @names = $t->field_names;
    my $n = $t->last_record + 1;
    print "records $n\n";
    for my $i (0 .. $n - 1) {
        my ($deleted, @values) = $t->get_record($i);
        print join("|", map { my $v = defined $values[$_] ? $values[$_] : ""; $v =~ s/^\s+|\s+$//g; "$names[$_]=$v" } 0 .. $#names), "\n";
    }
}
)PERL";

TEST(SampleCatalogue, EveryRangeTableHoldsTheRowsOfItsSource)
{
    const std::vector<std::string> names = RangeTableNames();
    ASSERT_GE(names.size(), 44u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Data rows of the source: lines that are neither comments nor the
        // header (the sources hold no line breaks inside cells).
        std::ifstream source(qlm::test::TestSourceDir() + "/../data/DBF/" + name + ".csv");
        // Starts at -1 to discount the header line: a header and three rows count to 3. A source
        // that can't be read stays at -1 and fails the comparison.
        int rows = -1;
        for (std::string line; std::getline(source, line);)
            rows += !line.empty() && line[0] != '#' ? 1 : 0;
        const std::string dump = DumpWithEngine(qlm::test::ShareDir() + "/DBF/" + name);
        // Compares just the first line. "cannot open" has no line break, so find gives npos and
        // the whole message appears in the failure.
        EXPECT_EQ(dump.substr(0, dump.find('\n')), "records " + std::to_string(rows));
    }
}

TEST(SampleCatalogue, IndependentReaderAgreesOnEveryRangeTable)
{
    std::string probe;
    if (RunProgram({"perl", "-MXBase", "-e", "1"}, probe) != 0)
        GTEST_SKIP() << "perl with the XBase modules (Debian package libdbd-xbase-perl) is not installed: "
                        "the independent check of the range tables is skipped";
    // One reader run for all tables, each dump after the other.
    std::vector<std::string> args{"perl", "-e", kPerlTableDump};
    std::string engineView;
    // The paths and the engine dumps are collected in one loop, so both views hold the tables in
    // the same order.
    for (const std::string& name : RangeTableNames()) {
        args.push_back(qlm::test::ShareDir() + "/DBF/" + name);
        engineView += DumpWithEngine(args.back());
    }
    std::string perlView;
    ASSERT_EQ(RunProgram(args, perlView), 0) << perlView;
    EXPECT_EQ(perlView, engineView);
}

} // namespace

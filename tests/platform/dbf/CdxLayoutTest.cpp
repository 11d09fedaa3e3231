// The compound index as other xBase programs lay it out: a file put
// together here byte by byte from the published FoxPro CDX layout is read by
// the engine, and the files the engine writes hold the same fields at the
// same places. Perl's XBase, where installed, reads them too.

#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfTable.h"
#include "support/DbfFixture.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace qlm;
using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::TrimmedBytes;

void PutLe16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t Get16(const std::string& b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// A tag header of 1,024 bytes: root, no free list, key length, options,
// signature, order (502), FOR place and length (504, 506), key place and
// length (508, 510), then the key and FOR expressions each ending in zero.
std::string TagHeader(std::uint32_t root, int keyLength, unsigned char options, bool descending,
                      const std::string& key, const std::string& filter)
{
    std::string h(1024, '\0');
    Put32(h, 0, root);
    Put32(h, 4, 0xFFFFFFFFu);
    PutLe16(h, 12, static_cast<std::uint32_t>(keyLength));
    h[14] = static_cast<char>(options);
    h[15] = 1;
    PutLe16(h, 502, descending ? 1 : 0);
    PutLe16(h, 504, static_cast<std::uint32_t>(key.size() + 1));
    PutLe16(h, 506, static_cast<std::uint32_t>(filter.size() + 1));
    PutLe16(h, 508, 0);
    PutLe16(h, 510, static_cast<std::uint32_t>(key.size() + 1));
    h.replace(512, key.size(), key);
    h.replace(512 + key.size() + 1, filter.size(), filter);
    return h;
}

// A root leaf in the compact layout: entries of three bytes (16 bits of
// record number, 4 of shared prefix, 4 of trailing blanks), key bytes from
// the end of the node backwards; no prefix is shared here.
std::string Leaf(int keyLength, const std::vector<std::pair<std::string, std::uint32_t>>& entries)
{
    std::string n(512, '\0');
    PutLe16(n, 0, 3); // root and leaf
    PutLe16(n, 2, static_cast<std::uint32_t>(entries.size()));
    Put32(n, 4, 0xFFFFFFFFu);
    Put32(n, 8, 0xFFFFFFFFu);
    Put32(n, 14, 0xFFFF);
    n[18] = 0x0F;
    n[19] = 0x0F;
    n[20] = 16;
    n[21] = 4;
    n[22] = 4;
    n[23] = 3;
    std::size_t end = 512;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].first;
        const std::size_t trail = static_cast<std::size_t>(keyLength) - key.size();
        end -= key.size();
        n.replace(end, key.size(), key);
        const std::uint32_t info = entries[i].second | static_cast<std::uint32_t>(trail << 20);
        for (std::size_t b = 0; b < 3; ++b)
            n[24 + 3 * i + b] = static_cast<char>((info >> (8 * b)) & 0xFF);
    }
    PutLe16(n, 12, static_cast<std::uint32_t>(end - 24 - 3 * entries.size()));
    return n;
}

// The records: 1 PEAR, 2 APPLE, 3 FIG, 4 KIWI. Tag DOWN on NAME, descending;
// tag SOME on NAME for NAME > 'G'. Places: header 0, directory 1024, DOWN
// header 1536 and leaf 2560, SOME header 3072 and leaf 4096.
std::string ForeignIndex()
{
    std::string file = TagHeader(1024, 10, 0xE0, false, "", "");
    file += Leaf(10, {{"DOWN", 1536}, {"SOME", 3072}});
    file += TagHeader(2560, 6, 0x60, true, "NAME", "");
    file += Leaf(6, {{"APPLE", 2}, {"FIG", 3}, {"KIWI", 4}, {"PEAR", 1}});
    file += TagHeader(4096, 6, 0x68, false, "NAME", "NAME > 'G'");
    file += Leaf(6, {{"KIWI", 4}, {"PEAR", 1}});
    return file;
}

// The record numbers of a leaf, in the order the node holds them.
std::vector<std::uint32_t> LeafRecords(const std::string& file, std::size_t at)
{
    const unsigned recBits = static_cast<unsigned char>(file[at + 20]);
    const std::size_t infoBytes = static_cast<unsigned char>(file[at + 23]);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < Get16(file, at + 2); ++i) {
        std::uint64_t info = 0;
        for (std::size_t b = infoBytes; b-- > 0;)
            info = (info << 8) | static_cast<unsigned char>(file[at + 24 + i * infoBytes + b]);
        out.push_back(static_cast<std::uint32_t>(info & ((std::uint64_t{1} << recBits) - 1)));
    }
    return out;
}

class CdxLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"FRUIT.DBF"), {"NAME:C:6"},
                                          {{"PEAR"}, {"APPLE"}, {"FIG"}, {"KIWI"}}));
    }

    std::vector<std::string> Walk(CDbfTable& t, const char* tag)
    {
        t.TagSelect(t.Tag(tag));
        std::vector<std::string> names;
        for (int rc = t.Top(); rc == 0; rc = t.Skip())
            names.push_back(TrimmedBytes(t.Field("NAME")->Bytes()));
        return names;
    }

    TempDir dir;
    RecordingContext ctx;
};

TEST_F(CdxLayout, ReadsAnIndexLaidOutAsOtherProgramsDo)
{
    dir.WriteBytes(L"OTHER.CDX", ForeignIndex());
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"FRUIT.DBF"));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->OpenIndex(dir.File(L"OTHER.CDX")), nullptr);
    EXPECT_TRUE(t->Tag("DOWN")->Def().descending);
    EXPECT_EQ(Walk(*t, "DOWN"), (std::vector<std::string>{"PEAR", "KIWI", "FIG", "APPLE"}));
    EXPECT_EQ(t->Seek("FIG"), 0);
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->Tag("SOME")->Def().filter, "NAME > 'G'");
    EXPECT_EQ(Walk(*t, "SOME"), (std::vector<std::string>{"KIWI", "PEAR"}));
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(CdxLayout, WritesTheFieldsOtherProgramsRead)
{
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"FRUIT.DBF"));
    ASSERT_NE(t, nullptr);
    CCdxTagDef down{"DOWN", "NAME", "", false, true};
    CCdxTagDef some{"SOME", "NAME", "NAME > 'G'", false, false};
    ASSERT_NE(t->CreateIndex(dir.File(L"MINE.CDX"), {down, some}), nullptr);
    ASSERT_EQ(t->Close(), 0);
    const std::string mine = dir.ReadBytes(L"MINE.CDX");
    const std::string theirs = ForeignIndex();
    ASSERT_EQ(mine.size(), theirs.size()) << "same places as the hand-made file";
    EXPECT_EQ(static_cast<unsigned char>(mine[14]), 0xE0) << "compact, compound, structural";
    EXPECT_EQ(Get16(mine, 1536 + 502), 1u) << "DOWN is descending";
    EXPECT_EQ(LeafRecords(mine, 2560), LeafRecords(theirs, 2560)) << "stored ascending";
    EXPECT_EQ(static_cast<unsigned char>(mine[3072 + 14]), 0x68);
    for (std::size_t at : {504u, 506u, 508u, 510u})
        EXPECT_EQ(Get16(mine, 3072 + at), Get16(theirs, 3072 + at)) << "SOME header word " << at;
    EXPECT_EQ(mine.substr(3072 + 512, 512), theirs.substr(3072 + 512, 512));
    EXPECT_EQ(LeafRecords(mine, 4096), LeafRecords(theirs, 4096));
}

TEST_F(CdxLayout, LargerPagesAreRefused)
{
    std::string file = ForeignIndex();
    PutLe16(file, 18, 1024);
    dir.WriteBytes(L"OTHER.CDX", file);
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"FRUIT.DBF"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->OpenIndex(dir.File(L"OTHER.CDX")), nullptr);
    EXPECT_EQ(ctx.Codes(), std::vector<int>{-60});
}

const char* const kPerlWalk = R"PERL(
use strict; use XBase; use XBase::Index;
my ($dbf, $cdx) = @ARGV;
my $t = XBase->new($dbf) or die XBase->errstr;
for my $tag ('DOWN', 'SOME') {
    my $index = XBase::Index->new($cdx, dbf => $t, tag => $tag) or die XBase::Index->errstr;
    print "$tag [$index->{'for_string'}]";
    $index->prepare_select;
    while (my ($key, $recno) = $index->fetch) { print " $key"; }
    print "\n";
}
)PERL";

TEST_F(CdxLayout, IndependentReaderReadsTheTagsAsWritten)
{
    if (!qlm::test::ProgramOutput({"perl", "-MXBase", "-MXBase::Index", "-e", "1"}))
        GTEST_SKIP() << "perl with the XBase modules (Debian package libdbd-xbase-perl) is not installed";
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"FRUIT.DBF"));
    ASSERT_NE(t, nullptr);
    CCdxTagDef down{"DOWN", "NAME", "", false, true};
    CCdxTagDef some{"SOME", "NAME", "NAME > 'G'", false, false};
    ASSERT_NE(t->CreateIndex(L"", {down, some}), nullptr);
    ASSERT_EQ(t->Close(), 0);
    const auto seen = qlm::test::ProgramOutput(
        {"perl", "-e", kPerlWalk, (dir.Path() / "FRUIT.DBF").string(), (dir.Path() / "FRUIT.CDX").string()});
    ASSERT_TRUE(seen);
    // The reader walks the file's order: a descending tag from its far end.
    EXPECT_EQ(*seen, "DOWN [] APPLE FIG KIWI PEAR\nSOME [NAME > 'G'] KIWI PEAR\n");
}

} // namespace

/*
 * Exercises the index file that stands beside a table: how it opens with the table, how seeks and
 * skips follow the selected tag, and how it keeps up with changed records. A small article table
 * and its index are written to a temporary directory, opened through a recording context and
 * driven by tag selection, seek and walk; the codes recorded on the way are then compared.
 * Expected record numbers are row positions in the written data, counted from 1. Later tests swap
 * or damage the index bytes before the table is opened. One test encodes and decodes an index
 * without a table.
 */
#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CCdxIndex.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using namespace qlm;
using namespace qlm::dbf;
using qlm::test::RecordingContext;
using qlm::test::TrimmedBytes;
using qlm::test::TempDir;
using qlm::test::WriteTable;

CCdxTagDef TagOn(const char* name, const char* expression, bool unique = false, bool descending = false)
{
    CCdxTagDef d;
    d.name = name;
    d.expression = expression;
    d.unique = unique;
    d.descending = descending;
    return d;
}

// The context is declared after the directory and so is destroyed before it, while the files still
// exist.
class CdxIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row order matters: JTA25 stands at records 2 and 5, so the unique TAG_REF holds five
        // keys for six records while TAG_NAME holds six. The call also leaves ARTICLE.CDX beside
        // the table.
        ASSERT_TRUE(WriteTable(dir.File(L"ARTICLE.DBU"), {"REFERENCE:C:14", "NAME:C:10"},
                               {{"PRICE_LIST_2", "second"},
                                {"JTA25", "straight"},
                                {"PRICE_LIST_10", "tenth"},
                                {"PRICE_LIST_1", "first"},
                                {"JTA25", "again"},
                                {"ABC", "abc"}},
                               {TagOn("TAG_REF", "REFERENCE", true), TagOn("TAG_NAME", "NAME")}));
    }

    CDbfTable* Open() { return CDbfTable::Open(ctx.Context(), dir.File(L"ARTICLE.DBU")); }

    // Follows the selected tag, or record order when none is selected, and leaves the table past
    // its last record. An error code ends the loop just as the end of the file does, so a failed
    // walk shows up as a short list.
    std::vector<std::string> WalkIds(CDbfTable& t)
    {
        std::vector<std::string> ids;
        for (int rc = t.Top(); rc == 0; rc = t.Skip())
            ids.push_back(TrimmedBytes(t.Field("REFERENCE")->Bytes()));
        return ids;
    }

    TempDir dir;
    RecordingContext ctx;
};

TEST_F(CdxIndex, ProductionIndexOpensWithTheTableAndListsItsTags)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    CCdxTag* first = t->TagNext(nullptr);
    ASSERT_NE(first, nullptr);
    CCdxTag* second = t->TagNext(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(t->TagNext(second), nullptr);
    // The fixture passes TAG_REF first, yet TAG_NAME is listed first: the order in which the tags
    // were given does not decide the listing.
    EXPECT_EQ(first->Name() + "=" + first->Def().expression, "TAG_NAME=NAME");
    EXPECT_EQ(second->Name() + "=" + second->Def().expression, "TAG_REF=REFERENCE");
    EXPECT_TRUE(second->Def().unique);
    // Opening the same file again hands back the open index.
    EXPECT_EQ(t->OpenIndex(dir.File(L"article.cdx")), &first->Index());
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(CdxIndex, SeekFindsTheKeyOrStopsAfterIt)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    // The tag is written as TAG_REF; the look-up ignores letter case.
    t->TagSelect(t->Tag("tag_ref"));
    // Keys are 14 bytes wide. "B" falls between ABC and JTA25, so the seek stops on record 2 with
    // kAfter; PRICE_LIST_3 lies beyond the last key, PRICE_LIST_2, so nothing follows. The empty
    // key matches the start of the first key, ABC, which is record 6.
    struct Case {
        const char* key;
        int result;
        long recNo;
    } cases[] = {
        {"PRICE_LIST_1", 0, 4},   // "PRICE_LIST_1 " sorts before "PRICE_LIST_10"
        {"PRICE_LIST_10", 0, 3},
        {"PRICE_LIST_1 ", 0, 4},  // trailing blanks are part of the key
        {"JTA25", 0, 2},          // unique: the first record of the key
        {"JTA", 0, 2},            // a shorter key matches the start of a key
        {"B", kAfter, 2},         // positioned on the next greater key
        {"PRICE_LIST_3", kEof, 0},
        {"PRICE_LIST_2       XX", kEof, 0}, // longer than the key: the excess must be blank
        {"", 0, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t->Seek(c.key), c.result) << c.key;
        // At the end of the file there is no record to compare, so the 0 in those rows is only a
        // filler.
        if (c.result != kEof)
            EXPECT_EQ(t->RecNo(), c.recNo) << c.key;
        else
            EXPECT_TRUE(t->Eof()) << c.key;
    }
}

TEST_F(CdxIndex, WalksInTagOrderAndBackToRecordOrder)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    t->TagSelect(t->Tag("TAG_REF"));
    // Five entries for six records: the second JTA25 is left out of the unique tag. The blank that
    // pads PRICE_LIST_1 sorts below the 0 of PRICE_LIST_10, and that below PRICE_LIST_2, because
    // bytes are compared and not numbers.
    EXPECT_EQ(WalkIds(*t), (std::vector<std::string>{"ABC", "JTA25", "PRICE_LIST_1", "PRICE_LIST_10", "PRICE_LIST_2"}));
    ASSERT_EQ(t->Seek("PRICE_LIST_1"), 0);
    EXPECT_EQ(t->Skip(1), 0);
    EXPECT_EQ(TrimmedBytes(t->Field("REFERENCE")->Bytes()), "PRICE_LIST_10");
    // After a jump by record number, skipping continues from that record's key.
    ASSERT_EQ(t->Go(6), 0);
    EXPECT_EQ(t->Skip(1), 0);
    // Record 6 holds ABC, the first key, so the next one is JTA25 at record 2. In record order the
    // skip would have run off the end.
    EXPECT_EQ(t->RecNo(), 2);
    t->TagSelect(nullptr);
    // Without a tag the record hidden by the unique tag is back.
    EXPECT_EQ(WalkIds(*t).size(), 6u);
}

TEST_F(CdxIndex, MissingTagIsReported)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tag("NOPE"), nullptr);
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrTagName});
}

// A missing index is one problem: the index that cannot be opened is
// reported, its tag missing after it and the seeks on no tag are not
// reported again; they still fail.
TEST_F(CdxIndex, AMissingIndexIsReportedOnceNotAtEachLookUp)
{
    std::filesystem::remove(dir.Path() / "ARTICLE.CDX");
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->OpenIndex(dir.File(L"ARTICLE.CDX")), nullptr);
    EXPECT_EQ(t->Tag("TAG_REF"), nullptr);
    // Only the report is held back: the context's current error code is still set by the failed
    // look-up.
    EXPECT_EQ(ctx.Context().ErrorCode(), kErrTagName);
    t->TagSelect(nullptr);
    for (const char* key : {"ABC", "JTA25", "ABC"})
        EXPECT_EQ(t->Seek(key), kErrTagName) << key;
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrOpen});
    t->Close();

    // Without an index to blame, a seek on no tag is said once per table;
    // a tag missing by name is a problem of its own.
    ctx.ClearCodes();
    // Now no index is tried on opening, so there is no earlier failure that could account for the
    // missing tag.
    ctx.Context().SetAutoOpenIndex(false);
    t = Open();
    ASSERT_NE(t, nullptr);
    for (const char* key : {"ABC", "JTA25"})
        EXPECT_EQ(t->Seek(key), kErrTagName) << key;
    EXPECT_EQ(t->Tag("TAG_REF"), nullptr);
    // One code stands for the two seeks together, the other for the look-up by name.
    EXPECT_EQ(ctx.Codes(), (std::vector<int>{kErrTagName, kErrTagName}));
}

TEST_F(CdxIndex, ChangedKeysAreSoughtAgainAndTheFileIsRewrittenOnClose)
{
    {
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr);
        t->TagSelect(t->Tag("TAG_REF"));
        ASSERT_EQ(t->Seek("ABC"), 0);
        // Ptr gives the raw record bytes, so the new value must fill all 14 with blanks and have
        // no terminator. The table cannot see such a write; Changed has to follow it.
        std::memcpy(t->Field("REFERENCE")->Ptr(), "ZZZ           ", 14);
        t->Changed();
        EXPECT_EQ(t->Seek("ZZZ"), 0);
        EXPECT_EQ(t->RecNo(), 6);
        // The old key has left the tag, and the next greater one is JTA25.
        EXPECT_EQ(t->Seek("ABC"), kAfter);
        ASSERT_EQ(t->AppendBlank(), 0);
        // After AppendBlank the same call reaches the bytes of the new record, number 7, and no
        // longer those of record 6.
        std::memcpy(t->Field("REFERENCE")->Ptr(), "AAA           ", 14);
        t->Changed();
        ASSERT_EQ(t->Close(), 0);
    }
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    t->TagSelect(t->Tag("TAG_REF"));
    // Both changes came through the close: AAA is the appended record, and ZZZ has moved from the
    // front, where it was ABC, to the end.
    EXPECT_EQ(WalkIds(*t), (std::vector<std::string>{"AAA", "JTA25", "PRICE_LIST_1", "PRICE_LIST_10", "PRICE_LIST_2", "ZZZ"}));
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(CdxIndex, RebuildWithoutAutomaticOpeningReplacesTheFile)
{
    std::filesystem::remove(dir.Path() / "ARTICLE.CDX");
    // With automatic opening off, the table opens although its index file is gone, and starts with
    // no tags.
    ctx.Context().SetAutoOpenIndex(false);
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TagNext(nullptr), nullptr);
    ASSERT_NE(t->CreateIndex(dir.File(L"ARTICLE.CDX"), {TagOn("TAG_REF", "REFERENCE", true)}), nullptr);
    ASSERT_EQ(t->Close(), 0);

    // Switched on again so that the plain open below has to find the new file by itself.
    ctx.Context().SetAutoOpenIndex(true);
    t = Open();
    ASSERT_NE(t, nullptr);
    t->TagSelect(t->Tag("TAG_REF"));
    EXPECT_EQ(t->Seek("PRICE_LIST_2"), 0);
    EXPECT_EQ(t->RecNo(), 1);
}

TEST_F(CdxIndex, IndexNamedAfterTheTableOpensWithItFromThenOn)
{
    ASSERT_TRUE(WriteTable(dir.File(L"plain.dbf"), {"K:C:2"}, {{"b"}, {"a"}}));
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"plain.dbf"));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->Header().flags & CDbfHeader::kFlagProductionIndex);
    // The index name matches the table name apart from letter case, and that is enough for the
    // header flag to be set at once, before the close.
    ASSERT_NE(t->CreateIndex(dir.File(L"PLAIN.CDX"), {TagOn("K", "K")}), nullptr);
    EXPECT_TRUE(t->Header().flags & CDbfHeader::kFlagProductionIndex);
    ASSERT_EQ(t->Close(), 0);
    t = CDbfTable::Open(ctx.Context(), dir.File(L"plain.dbf"));
    ASSERT_NE(t, nullptr);
    // No tag was selected here: the seek uses the tag that came with the index. The value "a" is
    // in the second row.
    EXPECT_EQ(t->Seek("a"), 0);
    EXPECT_EQ(t->RecNo(), 2);
}

TEST_F(CdxIndex, DescendingAndFilteredTagsAndTagsInMemory)
{
    ctx.Context().SetAutoOpenIndex(false);
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    CCdxTagDef down = TagOn("DOWN", "REFERENCE", false, true);
    CCdxTagDef lists = TagOn("LISTS", "REFERENCE");
    // The text comparison matches the start of the field, so this filter keeps the three
    // PRICE_LIST records.
    lists.filter = "REFERENCE = 'PRICE'";
    ASSERT_NE(t->CreateIndex(dir.File(L"other.cdx"), {down, lists}), nullptr);
    t->TagSelect(t->Tag("DOWN"));
    EXPECT_EQ(WalkIds(*t), (std::vector<std::string>{"PRICE_LIST_2", "PRICE_LIST_10", "PRICE_LIST_1", "JTA25", "JTA25", "ABC"}));
    // Walked from the far end of the ascending order: equal keys come last
    // record first.
    EXPECT_EQ(t->Seek("JTA"), 0);
    EXPECT_EQ(t->RecNo(), 5);
    t->TagSelect(t->Tag("LISTS"));
    EXPECT_EQ(WalkIds(*t), (std::vector<std::string>{"PRICE_LIST_1", "PRICE_LIST_10", "PRICE_LIST_2"}));

    CCdxTag* memory = t->AddMemoryTag(TagOn("BYNAME", "NAME+REFERENCE"));
    ASSERT_NE(memory, nullptr);
    // NAME takes 10 bytes and REFERENCE 14. The key "again" below is shorter and matches by its
    // start.
    EXPECT_EQ(memory->KeyLength(), 24);
    t->TagSelect(memory);
    EXPECT_EQ(t->Seek("again"), 0);
    EXPECT_EQ(t->RecNo(), 5);
    EXPECT_EQ(t->AddMemoryTag(TagOn("BAD", "NOFIELD")), nullptr);
    // The refused memory tag is the only thing reported in the whole test; the tags created before
    // it raised nothing.
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrExpression});
}

// An index that no longer belongs to its table: the index of another
// article table, or one left from before another program changed a record.
// Every seek lands on records that do not have the key sought; the first
// seek says so once, builds the tag again from the table and finds the
// right record, and the rebuilt index is written back.
TEST_F(CdxIndex, AnIndexThatDoesNotFitItsTableIsBuiltAgainOnce)
{
    // Same fields, same tags and the same number of records as the article table, so its index
    // opens there without complaint. Only the keys differ: it has PRICE_LIST_1 at record 2, where
    // the article table holds JTA25.
    ASSERT_TRUE(WriteTable(dir.File(L"OTHER.DBU"), {"REFERENCE:C:14", "NAME:C:10"},
                           {{"JTA40", "a"}, {"PRICE_LIST_1", "b"}, {"ABC", "c"}, {"JTB", "d"}, {"AAA", "e"}, {"B", "f"}},
                           {TagOn("TAG_REF", "REFERENCE", true), TagOn("TAG_NAME", "NAME")}));
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* key;
        long recNo;
    } cases[] = {
        {"another table's index", [&] { dir.WriteBytes(L"ARTICLE.CDX", dir.ReadBytes(L"OTHER.CDX")); }, "PRICE_LIST_1", 4},
        {"a record changed behind the index",
         [&] {
             std::string table = dir.ReadBytes(L"ARTICLE.DBU");
             // The first match is record 2. The replacement has the same length, so no other byte
             // of the table moves.
             const std::size_t at = table.find("JTA25");
             table.replace(at, 5, "ZZZ99"); // record 2; record 5 keeps JTA25
             dir.WriteBytes(L"ARTICLE.DBU", table);
         },
         "JTA25", 5},
    };
    const std::string table = dir.ReadBytes(L"ARTICLE.DBU");
    const std::string index = dir.ReadBytes(L"ARTICLE.CDX");
    for (const Case& c : cases) {
        // Both files are put back first, since the case before has changed them on disk.
        dir.WriteBytes(L"ARTICLE.DBU", table);
        dir.WriteBytes(L"ARTICLE.CDX", index);
        c.damage();
        ctx.ClearCodes();
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr) << c.what;
        t->TagSelect(t->Tag("TAG_REF"));
        ASSERT_EQ(t->Seek(c.key), 0) << c.what;
        EXPECT_EQ(t->RecNo(), c.recNo) << c.what;
        // Opening the table and selecting the tag raised nothing; the mismatch comes to light in
        // the seek, which still returns the right record.
        EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrIndex}) << c.what;
        for (const char* key : {"ABC", "PRICE_LIST_10", "PRICE_LIST_2"}) {
            ASSERT_EQ(t->Seek(key), 0) << c.what << ": " << key;
            EXPECT_EQ(TrimmedBytes(t->Field("REFERENCE")->Bytes()), key) << c.what;
        }
        // The other table's index does hold JTA40. Stopping after it shows that the old keys are
        // gone, not merely added to.
        EXPECT_EQ(t->Seek("JTA40"), kAfter) << c.what;
        EXPECT_EQ(ctx.Codes().size(), 1u) << c.what << ": said once";
        ASSERT_EQ(t->Close(), 0) << c.what;

        ctx.ClearCodes();
        t = Open();
        ASSERT_NE(t, nullptr) << c.what;
        t->TagSelect(t->Tag("TAG_REF"));
        ASSERT_EQ(t->Seek(c.key), 0) << c.what;
        EXPECT_EQ(t->RecNo(), c.recNo) << c.what;
        EXPECT_TRUE(ctx.Codes().empty()) << c.what << ": the rebuilt index was written back";
        // Closed before the next case overwrites the files.
        t->Close();
    }
}

// A table that may not be written keeps its rebuilt tag in memory and
// leaves the files as they are.
TEST_F(CdxIndex, ARebuiltTagOfAReadOnlyTableStaysInMemory)
{
    // This index has no ABC. Its next greater key, ZZZ, points to record 1, which is PRICE_LIST_2
    // in the article table, so a seek that finds no equal key must notice the mismatch too.
    ASSERT_TRUE(WriteTable(dir.File(L"OTHER.DBU"), {"REFERENCE:C:14", "NAME:C:10"}, {{"ZZZ", "a"}, {"AAA", "b"}},
                           {TagOn("TAG_REF", "REFERENCE", true)}));
    dir.WriteBytes(L"ARTICLE.CDX", dir.ReadBytes(L"OTHER.CDX"));
    const std::string index = dir.ReadBytes(L"ARTICLE.CDX");
    ctx.Context().SetReadOnly(true);
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    t->TagSelect(t->Tag("TAG_REF"));
    ASSERT_EQ(t->Seek("ABC"), 0);
    EXPECT_EQ(t->RecNo(), 6);
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrIndex});
    ASSERT_EQ(t->Close(), 0);
    // Compared byte for byte after the close, the moment at which a writable table would have
    // saved the rebuilt tag.
    EXPECT_EQ(dir.ReadBytes(L"ARTICLE.CDX"), index);
}

TEST(CdxFile, ManyKeysSpanSeveralLevelsAndReadBack)
{
    CCdxTagImage tag;
    tag.def = TagOn("BIG", "K");
    tag.keyLength = 9;
    // The keys run from K00003 to K60000. Five digits hold the largest number, so text order
    // equals number order and the keys are already ascending.
    for (std::uint32_t i = 1; i <= 20000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "K%05u", i * 3);
        std::string k(key);
        // Keys are joined without separators, so each must have exactly keyLength bytes: the six
        // characters are padded to nine, and key i starts at (i - 1) * 9.
        k.resize(9, ' ');
        tag.keys += k;
        tag.recNos.push_back(i);
    }
    const std::string bytes = CCdxFile::Encode({tag});
    std::string problem;
    auto back = CCdxFile::Decode(bytes, nullptr, &problem);
    ASSERT_TRUE(back) << problem;
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].keys, tag.keys);
    EXPECT_EQ((*back)[0].recNos, tag.recNos);
}

// Byte offsets in the file written by the fixture: header 0, directory
// leaf 1024, then per tag a 1024-byte header and its nodes.
TEST_F(CdxIndex, DamagedIndexFailsTheOpen)
{
    const std::string good = dir.ReadBytes(L"ARTICLE.CDX");
    // Writes the lowest byte first: 1030, or 0x406, becomes 06 04 00 00.
    auto put32 = [](std::string& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The far root 0x7FFFFE00 is a multiple of 512, so only the check against the file size can
    // refuse it; 1030 lies inside the file but is no such multiple.
    struct Case {
        const char* what;
        std::function<void(std::string&)> apply;
    } cases[] = {
        {"cut short", [](std::string& b) { b.resize(700); }},
        {"root outside the file", [&](std::string& b) { put32(b, 0, 0x7FFFFE00); }},
        {"root not on a node boundary", [&](std::string& b) { put32(b, 0, 1030); }},
        {"directory leaf pointing to itself",
         [&](std::string& b) {
             put32(b, 0, 1536); // the root becomes the first tag's header...
             b[1536] = 0;       // ...read as an interior node
             b[1537] = 0;
             b[1538] = 1;
             b[1539] = 0;
             // Skips the node's 12-byte head, the 10-byte key and a 4-byte record number. The
             // child pointer after them is stored highest byte first, so 00 00 06 00 is 1536, the
             // node itself; a reader that followed it blindly would go round without end.
             const std::size_t child = 1536 + 12 + 10 + 4;
             b[child] = 0, b[child + 1] = 0, b[child + 2] = 0x06, b[child + 3] = 0x00; // -> 1536
         }},
        {"leaf counting more keys than fit", [](std::string& b) { b[1024 + 2] = '\xFF'; }},
        {"leaf with a bad layout", [](std::string& b) { b[1024 + 23] = 0; }},
        {"key length 0", [](std::string& b) { b[12] = 0; }},
        {"tag header outside the file", [](std::string& b) { b.resize(1536 + 100); }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.apply(bytes);
        dir.WriteBytes(L"ARTICLE.CDX", bytes);
        ctx.ClearCodes();
        // A damaged index makes the table itself fail to open, whereas with a missing one the
        // table still opens.
        EXPECT_EQ(Open(), nullptr) << c.what;
        EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrOpen}) << c.what;
    }
}

} // namespace

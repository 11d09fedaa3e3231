/*
 * Exercises the table engine against real files in a temporary directory: opening, walking,
 * changing, creating, and refusing damaged input. The fixture writes a three-record table before
 * its tests run, and the tables are opened through a recording context that collects reported
 * error codes, so a test can check both what a call returned and what was reported. Edits follow
 * one path: position on a record, overwrite field bytes in its buffer, call Changed, then let a
 * move, append or close write them. The damage cases patch copies of the good file's bytes.
 */
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace qlm;
using namespace qlm::dbf;
using qlm::test::RecordingContext;
using qlm::test::TrimmedBytes;
using qlm::test::TempDir;
using qlm::test::WriteTable;

class DbfTable : public ::testing::Test {
protected:
    // Runs before each test of the fixture; a failed ASSERT here keeps the test body from running.
    // The third record leaves its number fields empty, to show what blanks read as.
    void SetUp() override
    {
        ASSERT_TRUE(WriteTable(dir.File(L"parts.dbf"), {"ID:C:6", "QTY:N:5", "PRICE:N:8:2", "OK:L:1"},
                               {{"A1", "3", "12.50", "T"}, {"B2", "-4", "0.75", "F"}, {"C3", "", "", ""}}));
    }

    CDbfTable* Open(const std::wstring& name = L"parts.dbf") { return CDbfTable::Open(ctx.Context(), dir.File(name)); }

    TempDir dir;
    // Members are destroyed in reverse order, so the context goes before the directory that holds
    // its files.
    RecordingContext ctx;
};

TEST_F(DbfTable, ReadsFieldsAndWalksRecordsInOrder)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ctx.Context().ErrorCode(), 0);
    EXPECT_EQ(t->RecCount(), 3);
    EXPECT_EQ(t->Version(), CDbfHeader::kVersionDbase3);
    CDbfColumn* id = t->Field("id"); // letter case ignored
    CDbfColumn* qty = t->Field("QTY");
    CDbfColumn* price = t->Field("PRICE");
    ASSERT_TRUE(id && qty && price);
    EXPECT_EQ(price->Decimals(), 2);

    std::vector<std::string> seen;
    // Skip returns non-zero on leaving the last record, which ends the walk. std::to_string prints
    // a double with six decimals, so 12.50 appears as 12.500000, and the blank numbers of C3 read
    // as zero.
    for (int rc = t->Top(); rc == 0; rc = t->Skip(1))
        seen.push_back(TrimmedBytes(id->Bytes()) + "/" + std::to_string(qty->Long()) + "/" + std::to_string(price->Double()));
    EXPECT_EQ(seen, (std::vector<std::string>{"A1/3/12.500000", "B2/-4/0.750000", "C3/0/0.000000"}));
    EXPECT_TRUE(t->Eof());
    // At end of file another step forward stays there, and one step back lands on record 3. Five
    // back from 3 would pass the start, so the table stops at record 1 and returns kBof. None of
    // these counts as an error.
    EXPECT_EQ(t->Skip(1), kEof);
    EXPECT_EQ(t->Skip(-1), 0);
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->Skip(-5), kBof);
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(DbfTable, OpensWhateverTheLetterCaseOfTheName)
{
    // The file was written as parts.dbf, so on a file system that tells letter case apart the
    // engine must find it itself.
    EXPECT_NE(Open(L"PARTS.DBF"), nullptr);
}

TEST_F(DbfTable, ChangedRecordIsWrittenBackOnMoveAndClose)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Go(2), 0);
    // Ptr gives the field's raw bytes in the record buffer: exactly six are copied, blank-padded
    // and without a terminating zero. A plain memory write goes unnoticed, so Changed has to
    // follow.
    std::memcpy(t->Field("ID")->Ptr(), "ZZ    ", 6);
    t->Changed();
    ASSERT_EQ(t->Go(1), 0); // the move writes record 2
    std::memcpy(t->Field("ID")->Ptr(), "YY    ", 6);
    t->Changed();
    // Appending leaves record 1, so its pending change must be written here; the new record itself
    // is written by Close.
    ASSERT_EQ(t->AppendBlank(), 0);
    std::memcpy(t->Field("ID")->Ptr(), "NEW   ", 6);
    t->Changed();
    ASSERT_EQ(t->Close(), 0);

    CDbfTable* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->RecCount(), 4);
    std::vector<std::string> ids;
    for (int rc = again->Top(); rc == 0; rc = again->Skip())
        ids.push_back(TrimmedBytes(again->Field("ID")->Bytes()));
    EXPECT_EQ(ids, (std::vector<std::string>{"YY", "ZZ", "C3", "NEW"}));
}

TEST_F(DbfTable, EmptyTableStartsAtEndOfFile)
{
    ASSERT_TRUE(WriteTable(dir.File(L"empty.dbf"), {"ID:C:4"}, {}));
    CDbfTable* t = Open(L"empty.dbf");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Top(), kEof);
    EXPECT_EQ(t->Skip(1), kEof);
    // With no record to read, the field still gives blanks of its full width.
    EXPECT_EQ(std::string(t->Field("ID")->Bytes()), "    ");
}

TEST_F(DbfTable, GoOutsideTheTableIsAnError)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    // Record numbers run from 1 to RecCount, here 3. Each call outside that range reports its own
    // error, unlike skipping past an end.
    EXPECT_EQ(t->Go(4), kErrRecord);
    EXPECT_EQ(t->Go(0), kErrRecord);
    EXPECT_EQ(ctx.Codes(), (std::vector<int>{kErrRecord, kErrRecord}));
}

TEST_F(DbfTable, UnknownFieldIsReportedOnlyWhileReportsAreOn)
{
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Field("TC"), nullptr);
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrFieldName});
    ctx.ClearCodes();
    // The switch silences only the report; the caller gets null either way and must still check
    // for it.
    ctx.Context().SetReportFieldNameErrors(false);
    EXPECT_EQ(t->Field("TC"), nullptr);
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(DbfTable, ReadOnlyContextRefusesWrites)
{
    ctx.Context().SetReadOnly(true);
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Top(), 0);
    // A read-only table still opens and can be read. The refusal comes when the change is to be
    // written, not when it is marked.
    t->Changed();
    EXPECT_EQ(t->Flush(), kErrWrite);
    EXPECT_EQ(t->AppendBlank(), kErrWrite);
}

TEST_F(DbfTable, MissingFileFollowsTheReportOpenErrorsSwitch)
{
    EXPECT_EQ(Open(L"none.dbf"), nullptr);
    EXPECT_EQ(ctx.Context().ErrorCode(), kErrOpen);
    EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrOpen});

    ctx.ClearCodes();
    // With reports off, a missing file yields the separate code kNoOpen and records nothing, so a
    // caller can probe for a file quietly.
    ctx.Context().SetReportOpenErrors(false);
    EXPECT_EQ(Open(L"none.dbf"), nullptr);
    EXPECT_EQ(ctx.Context().ErrorCode(), kNoOpen);
    EXPECT_TRUE(ctx.Codes().empty());

    // A good open afterwards leaves no error behind.
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(ctx.Context().ErrorCode(), 0);
}

TEST_F(DbfTable, CloseAllClosesEveryTableOfTheContext)
{
    ASSERT_NE(Open(), nullptr);
    // Opening the same file twice gives two tables, each counted by the context.
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ctx.Context().OpenTableCount(), 2u);
    EXPECT_EQ(ctx.Context().CloseAll(), 0);
    EXPECT_EQ(ctx.Context().OpenTableCount(), 0u);
}

// One way to spoil a file. The member is a plain function pointer, so the lambdas assigned to it
// cannot capture anything.
struct Damage {
    const char* what;
    void (*apply)(std::string& bytes);
};

// Stores a 16-bit value low byte first: 60000 is 0xEA60 and becomes 0x60, 0xEA. The string must
// already reach past at + 1.
void Put16(std::string& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

TEST_F(DbfTable, DamagedHeadersFailAsOpenErrors)
{
    // Bytes 4 to 7 hold the record count, 8 the header length and 10 the record length; the first
    // descriptor starts at 32, with its type at 11 and its length at 16. A 0x7F in byte 7, the
    // highest of the count, claims over two thousand million records.
    const std::string good = dir.ReadBytes(L"parts.dbf");
    // Header: 32 bytes, 4 descriptors of 32, terminator; records of 21 bytes.
    const Damage cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"cut inside the header", [](std::string& b) { b.resize(40); }},
        {"cut inside the records", [](std::string& b) { b.resize(b.size() - 30); }},
        {"record count beyond the file", [](std::string& b) { b[4] = 4; }},
        {"huge record count", [](std::string& b) { b[7] = '\x7F'; }},
        {"header length beyond the file", [](std::string& b) { Put16(b, 8, 60000); }},
        {"header length too small", [](std::string& b) { Put16(b, 8, 10); }},
        {"record length 0", [](std::string& b) { Put16(b, 10, 0); }},
        {"field past the record", [](std::string& b) { b[32 + 16] = 100; }},
        {"field of length 0", [](std::string& b) { b[32 + 16] = 0; }},
        {"unknown version", [](std::string& b) { b[0] = 0x7E; }},
        {"unknown field type", [](std::string& b) { b[32 + 11] = 'Z'; }},
        {"no fields", [](std::string& b) { b[32] = 0x0D; }},
        {"blank field name", [](std::string& b) { std::memset(&b[32], 0, 11); }},
    };
    for (const Damage& d : cases) {
        // Each case starts from a fresh copy, so damage never adds up.
        std::string bytes = good;
        d.apply(bytes);
        dir.WriteBytes(L"bad.dbf", bytes);
        ctx.ClearCodes();
        EXPECT_EQ(Open(L"bad.dbf"), nullptr) << d.what;
        EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrOpen}) << d.what;
    }
}

TEST(DbfCreate, RejectsBadFieldLists)
{
    TempDir dir;
    RecordingContext ctx;
    // In order: no fields, a name starting with a digit, names equal but for case, length zero,
    // decimals that leave no room (four plus a point and a digit need six places), an integer not
    // four bytes long, a memo field, and a name of eleven characters where ten is the limit.
    const std::vector<std::vector<CDbfFieldDef>> cases = {
        {},
        qlm::test::ParseFields({"1ST:C:4"}),
        qlm::test::ParseFields({"A:C:4", "a:C:2"}),
        qlm::test::ParseFields({"A:C:0"}),
        qlm::test::ParseFields({"A:N:5:4"}),
        qlm::test::ParseFields({"A:I:2"}),
        qlm::test::ParseFields({"A:M:10"}),
        qlm::test::ParseFields({"NAMETOOLONG:C:2"}),
    };
    for (const auto& fields : cases) {
        ctx.ClearCodes();
        EXPECT_EQ(CDbfTable::Create(ctx.Context(), dir.File(L"x.dbf"), fields), nullptr);
        EXPECT_EQ(ctx.Codes(), std::vector<int>{kErrCreate});
    }
}

TEST(DbfCreate, BinaryFieldsMakeAVisualFoxProTable)
{
    TempDir dir;
    RecordingContext ctx;
    std::vector<CDbfFieldDef> fields = qlm::test::ParseFields({"N:I:4", "V:B:8:2", "WHEN:T:8", "COST:Y:8", "TXT:C:5"});
    // A nullable field makes the table carry an extra column of null flags, one bit for each such
    // field.
    fields[4].nullable = true;
    CDbfTable* t = CDbfTable::Create(ctx.Context(), dir.File(L"vfp.dbf"), fields);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Version(), CDbfHeader::kVersionVisualFoxPro);
    ASSERT_NE(t->NullFlagsColumn(), nullptr);
    ASSERT_EQ(t->AppendBlank(), 0);
    CDbfColumn* txt = t->Field("TXT");
    // TXT is the only nullable field, so the lowest bit of the first flag byte is its own;
    // AssignNotNull has to clear it.
    const_cast<char*>(t->NullFlagsColumn()->PtrConst())[0] = 1; // TXT is null
    EXPECT_TRUE(txt->IsNull());
    txt->AssignNotNull();
    EXPECT_FALSE(txt->IsNull());
    ASSERT_EQ(t->Close(), 0);

    CDbfTable* again = CDbfTable::Open(ctx.Context(), dir.File(L"vfp.dbf"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FieldCount(), 6); // the null flags are a hidden field
    // The leading 1 is the deletion flag that starts every record, so TXT begins at byte 29.
    EXPECT_EQ(again->Field("TXT")->Offset(), 1 + 4 + 8 + 8 + 8);
    EXPECT_TRUE(again->Field("TXT")->Nullable());
    EXPECT_TRUE(ctx.Codes().empty());
}

} // namespace

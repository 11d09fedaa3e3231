/*
 * The tests drive the field, tag, string and conversion classes against table files written to a
 * temporary directory. A fixture opens a three-record table through a context; the tests bind
 * field objects to it by name, move between records and compare what is read or stored. Errors
 * travel apart from return values: the context, or a default handler shared by the process, passes
 * them to a collector whose list is compared in order. The later tests build their own tables or
 * use text without a table.
 */
#include "services/CDbfField.h"
#include "services/CDbfString.h"
#include "services/CDbfTag.h"
#include "services/DbfText.h"
#include "platform/dbf/CCdxTag.h"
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
using qlm::test::TempDir;
using qlm::test::WriteTable;

// Collects error reports as pairs of code and location. The handler keeps a pointer to this
// object, so the object must stay in place and outlive whatever may still call the handler.
struct Reports {
    std::vector<std::pair<int, long>> seen;
    CDbfContext::Handler Handler()
    {
        return [this](const CDbfErrorReport& r) { seen.emplace_back(r.code, r.location); };
    }
};

class TableFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTable(dir.File(L"t.dbf"), {"TXT:C:7", "NUM:N:8:2", "CNT:I:4", "SHORT:C:5"},
                               {{"  ABC  ", "12.75", "-7", " 42ab"},
                                {"", "-0.5", "0", "abc"},
                                {"\x82t\x82", "", "123456", "x"}}));
        context.SetHandler(reports.Handler());
        table = CDbfTable::Open(context, dir.File(L"t.dbf"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->Top(), 0);
    }

    // Members are destroyed in reverse order, so the context goes before the collector its handler
    // points to and before the directory that holds the table.
    TempDir dir;
    Reports reports;
    CDbfContext context;
    CDbfTable* table = nullptr;
};

TEST_F(TableFields, FieldTextTrimsAndFitsToAWidth)
{
    CDbfField txt(table, "TXT");
    EXPECT_STREQ(FieldText(txt), L"ABC");
    // A width in range gives exactly that many characters: ABC is padded to 5 or cut to 2. Zero, a
    // negative width and 255 leave the trimmed text as it is.
    EXPECT_STREQ(FieldText(txt, 5), L"ABC  ");
    EXPECT_STREQ(FieldText(txt, 2), L"AB");
    EXPECT_STREQ(FieldText(txt, 0), L"ABC");
    EXPECT_STREQ(FieldText(txt, 255), L"ABC"); // out of range: left as it is
    EXPECT_STREQ(FieldText(txt, -3), L"ABC");
    ASSERT_EQ(table->Go(3), 0);
    EXPECT_STREQ(FieldText(txt), L"\u00e9t\u00e9"); // field bytes are read through the OEM page
    EXPECT_STREQ(FieldText(txt, 22), L"\u00e9t\u00e9                   ");
}

TEST_F(TableFields, NumericFieldsGiveTheirIntegerPart)
{
    CDbfField num(table, "NUM");
    CDbfField cnt(table, "CNT");
    CDbfField shortText(table, "SHORT");
    const struct {
        long recNo;
        const wchar_t* numText;
        int cntInt;
        int shortInt;
    } rows[] = {{1, L"12", -7, 42}, {2, L"0", 0, 0}, {3, L"0", 123456, 0}};
    // The fraction is dropped, not rounded: 12.75 gives 12, and -0.5 gives 0 without a sign. A
    // number in text is read past leading blanks and ends at the first letter, so " 42ab" gives
    // 42, while "abc", "x" and an empty field give 0.
    for (const auto& row : rows) {
        ASSERT_EQ(table->Go(row.recNo), 0);
        EXPECT_STREQ(FieldText(num), row.numText) << row.recNo;
        EXPECT_EQ(FieldInt(cnt), row.cntInt) << row.recNo;
        EXPECT_EQ(FieldInt(shortText), row.shortInt) << row.recNo;
    }
    ASSERT_EQ(table->Go(1), 0);
    EXPECT_STREQ(FieldText(cnt), L"-7");
    EXPECT_EQ(FieldInt(num), 12);
    EXPECT_EQ(num.GetLong(), 12);
    EXPECT_EQ(num.Decimals(), 2);
    EXPECT_EQ(cnt.IsBinary(), 1);
    EXPECT_EQ(num.IsBinary(), 0);
}

TEST_F(TableFields, AssignBytesPadsWithBlanksOrCuts)
{
    CDbfField shortText(table, "SHORT");
    EXPECT_EQ(shortText.AssignBytes("xy", 2), 0);
    EXPECT_EQ(std::string(shortText.PtrConst(), 5), "xy   ");
    // A source longer than the field still stores its first five bytes; -1 tells the caller about
    // the cut, and no report is made for it.
    EXPECT_EQ(shortText.AssignBytes("1234567", 7), -1);
    EXPECT_EQ(std::string(shortText.PtrConst(), 5), "12345");
    EXPECT_EQ(shortText.AssignStr("abc"), 0);
    EXPECT_TRUE(table->IsChanged());
    ASSERT_EQ(table->Skip(), 0); // written back by the move
    ASSERT_EQ(table->Go(1), 0);
    EXPECT_STREQ(FieldText(shortText), L"abc");

    EXPECT_EQ(shortText.AssignBytes(nullptr, 3), dbf::kErrNullValue);
    EXPECT_EQ(reports.seen, (std::vector<std::pair<int, long>>{{dbf::kErrNullValue, 60039}}));
}

TEST_F(TableFields, CopyToCutsToTheDestination)
{
    CDbfField shortText(table, "SHORT");
    char dest[8] = "#######";
    // The size includes the terminating zero: 3 leaves room for two characters, and 8 takes the
    // field's five, leading blank included. With size 0 not even the zero is written.
    EXPECT_EQ(shortText.CopyTo(dest, 0), 0u);
    EXPECT_STREQ(dest, "#######");
    EXPECT_EQ(shortText.CopyTo(dest, 3), 2u);
    EXPECT_EQ(std::string(dest, 3), std::string(" 4\0", 3));
    EXPECT_EQ(shortText.CopyTo(dest, 8), 5u);
    EXPECT_STREQ(dest, " 42ab");
}

TEST_F(TableFields, AssignWideReadsBackUnchanged)
{
    CDbfField txt(table, "TXT");
    txt.AssignWide(L"\u00e9l\u00e8ve");
    EXPECT_STREQ(FieldText(txt), L"\u00e9l\u00e8ve");
    // Closing and opening again makes the text come back from the file. The first field object was
    // made from the closed table, so a new one is needed.
    ASSERT_EQ(table->Close(), 0);
    table = CDbfTable::Open(context, dir.File(L"t.dbf"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Top(), 0);
    CDbfField again(table, "TXT");
    EXPECT_STREQ(FieldText(again), L"\u00e9l\u00e8ve");
}

TEST_F(TableFields, LockedRecordsAreRequiredWhileTheContextEnforcesLocks)
{
    context.SetLockEnforce(true);
    CDbfField txt(table, "TXT");
    // A refused write leaves the bytes alone and gives two reports, the first at 60021 and the
    // second at a location of the method's own: 60039 for AssignStr, 60057 for Fill.
    EXPECT_EQ(txt.AssignStr("x"), dbf::kErrLock);
    txt.Fill('z');
    EXPECT_EQ(std::string(txt.PtrConst(), 7), "  ABC  ");
    EXPECT_EQ(reports.seen, (std::vector<std::pair<int, long>>{
                                {dbf::kErrLock, 60021}, {dbf::kErrLock, 60039}, {dbf::kErrLock, 60021}, {dbf::kErrLock, 60057}}));
    ASSERT_EQ(table->Lock(1), 0);
    EXPECT_EQ(txt.AssignStr("x"), 0);
    context.SetLockEnforce(false);
}

TEST_F(TableFields, MissingFieldReadsEmptyAndReportsWrites)
{
    context.SetReportFieldNameErrors(false);
    CDbfField missing(table, "TC");
    EXPECT_FALSE(missing.Exists());
    EXPECT_STREQ(FieldText(missing), L"");
    EXPECT_EQ(FieldInt(missing), 0);
    EXPECT_TRUE(reports.seen.empty());
    // Without a field there is no table: writes report through the default routine.
    Reports fallback;
    // The default handler is shared by the whole process and points to the local collector, so it
    // must be taken off before that collector goes out of scope.
    CDbfContext::SetDefaultHandler(fallback.Handler());
    missing.Changed();
    // The caller gets kErrLock although the cause is the missing field; the kErrNoField reports
    // tell the two cases apart.
    EXPECT_EQ(missing.AssignStr("x"), dbf::kErrLock);
    CDbfContext::SetDefaultHandler(nullptr);
    EXPECT_EQ(fallback.seen, (std::vector<std::pair<int, long>>{{dbf::kErrNoField, 60107}, {dbf::kErrNoField, 60021}, {dbf::kErrLock, 60039}}));
}

TEST(DbfTag, InitPicksTheNamedTheSelectedOrTheFirstTag)
{
    TempDir dir;
    CCdxTagDef a{"A_TAG", "K", "", false, false}, b{"B_TAG", "K", "", false, true};
    ASSERT_TRUE(WriteTable(dir.File(L"k.dbf"), {"K:C:3"}, {{"x"}, {"y"}}, {a, b}));
    CDbfContext context;
    CDbfTable* table = CDbfTable::Open(context, dir.File(L"k.dbf"));
    ASSERT_NE(table, nullptr);
    CDbfTag tag;
    // One tag object goes through the three choices. With nothing selected Init takes the first
    // tag, then the selected one. A name wins even while B_TAG is still selected, and its letter
    // case does not matter.
    tag.Init(table);
    ASSERT_NE(tag.Handle(), nullptr);
    EXPECT_EQ(tag.Handle()->Name(), "A_TAG");
    table->TagSelect(table->Tag("B_TAG"));
    tag.Init(table);
    EXPECT_EQ(tag.Handle()->Name(), "B_TAG"); // the selected tag is kept
    tag.Init(table, "a_tag");
    EXPECT_EQ(tag.Handle()->Name(), "A_TAG");
}

TEST(DbfBinaryFields, StrWritesEachTypeAsText)
{
    TempDir dir;
    CDbfContext context;
    std::vector<CDbfFieldDef> fields = qlm::test::ParseFields({"D:B:8:2", "Z:B:8:1", "NEG:B:8:3", "SMALL:B:8:2", "I:I:4", "Y:Y:8", "T:T:8", "W:W:8"});
    CDbfTable* table = CDbfTable::Create(context, dir.File(L"b.dbf"), fields);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->AppendBlank(), 0);
    auto putDouble = [&](const char* name, double v) { std::memcpy(table->Field(name)->Ptr(), &v, 8); };
    putDouble("D", 1234.5);
    putDouble("Z", 0.0);
    putDouble("NEG", -12.25);
    putDouble("SMALL", 0.5);
    const std::int32_t i = -42;
    std::memcpy(table->Field("I")->Ptr(), &i, 4);
    // The stored integer is the amount times 10000. The text has two decimals and the rest is cut,
    // so 12345.6789 gives 12345.67, not 12345.68.
    const std::int64_t y = 123456789; // 12345.6789
    std::memcpy(table->Field("Y")->Ptr(), &y, 8);
    const std::int32_t dateTime[2] = {2460311, (13 * 3600 + 5 * 60 + 9) * 1000}; // 2024-01-01 13:05:09
    std::memcpy(table->Field("T")->Ptr(), dateTime, 8);

    // The column sets the number of decimals: two for D turn 1234.5 into 1234.50, and three for
    // NEG turn -12.25 into -12.250.
    const struct {
        const char* name;
        const wchar_t* str;
    } cases[] = {
        {"D", L"1234.50"}, {"Z", L"0.0"}, {"NEG", L"-12.250"}, {"SMALL", L"0.50"},
        {"I", L"-42"}, {"Y", L"12345.67"}, {"T", L"2024010113:05:09"},
    };
    for (const auto& c : cases) {
        CDbfField field(table, c.name);
        EXPECT_STREQ(field.Str(), c.str) << c.name;
    }
    CDbfField wide(table, "W");
    // The column's eight bytes hold four UTF-16 units, so two characters leave two blanks, and
    // eight letters are cut to four.
    wide.AssignWide(L"\u4e2d\u6587");
    EXPECT_STREQ(wide.Str(), L"\u4e2d\u6587  "); // padded with blanks to four characters
    EXPECT_STREQ(FieldText(wide), L"\u4e2d\u6587");
    wide.AssignWide(L"abcdefgh");
    EXPECT_STREQ(wide.Str(), L"abcd");
}

// A text value that is not a field: the base class's behaviour.
class TextValue : public CDbfString {
public:
    explicit TextValue(const char* text) : m_text(text) {}
    char* Ptr() override { return const_cast<char*>(m_text); }
    const char* PtrConst() const override { return m_text; }

private:
    const char* m_text;
};

TEST(DbfString, BaseReadsTextThroughTheAnsiPage)
{
    // Byte 0x82 reads as a low quotation mark here but as an accented e in a table field: the base
    // class uses the ANSI page, fields use the OEM page. The number ends at the blank after 35.
    TextValue value(" -35 apples\x82");
    EXPECT_EQ(value.Len(), 12u);
    EXPECT_EQ(value.GetLong(), -35);
    EXPECT_STREQ(value.Str(), L" -35 apples\u201a");
    EXPECT_EQ(value.SetLen(3), -1);
    EXPECT_EQ(value.Decimals(), 0);

    Reports reports;
    CDbfContext::SetDefaultHandler(reports.Handler());
    TextValue none(nullptr);
    EXPECT_EQ(none.Len(), 0u);
    EXPECT_EQ(none.GetLong(), 0);
    CDbfContext::SetDefaultHandler(nullptr);
    EXPECT_EQ(reports.seen, (std::vector<std::pair<int, long>>{{dbf::kErrNullValue, 60031}}));
}

TEST(DbfText, ConversionsUseNumberedBuffersAndPages)
{
    const char byte[] = "\x82";
    EXPECT_STREQ(AnsiToWide(byte, -1), L"\u00e9"); // OEM page
    EXPECT_STREQ(AnsiToWide(byte, 0), L"\u201a");  // ANSI page
    EXPECT_STREQ(AnsiToWide(byte, 7), L"\u201a");  // any other number: buffer 0, ANSI
    EXPECT_EQ(AnsiToWide(nullptr, 0), nullptr);
    EXPECT_EQ(WideToAnsi(nullptr, 1), nullptr);

    // Three results can be held at once because the numbers 0, 1 and 2 have buffers of their own.
    // A later call with 0, or with 5, which falls back to 0, overwrites the text behind the first
    // pointer.
    const char* zero = WideToAnsi(L"zero", 0);
    const char* one = WideToAnsi(L"\u00e9t\u00e9", 1);
    const char* two = WideToAnsi(L"two", 2);
    EXPECT_STREQ(zero, "zero");
    EXPECT_STREQ(one, "\xe9t\xe9");
    EXPECT_STREQ(two, "two");
    EXPECT_EQ(WideToAnsi(L"again", 5), zero); // buffer 0 reused
    EXPECT_STREQ(zero, "again");

    // A buffer holds 1000 characters with the terminating zero. At 1000 without it the result is
    // empty rather than cut short.
    const std::wstring fits(999, L'a'), tooLong(1000, L'a');
    EXPECT_EQ(std::strlen(WideToAnsi(fits.c_str(), 0)), 999u);
    EXPECT_STREQ(WideToAnsi(tooLong.c_str(), 0), "");
    const std::string bytesTooLong(1000, 'b');
    EXPECT_STREQ(AnsiToWide(bytesTooLong.c_str(), 2), L"");
}

} // namespace

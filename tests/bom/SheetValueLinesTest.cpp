// The line writers of the exported files: named-value lines, cleaned cell
// texts, the user's decimal separator, field quoting, the split of a
// reference at its parameters, comment lines and the files written through a
// safe save.

#include "bom/SheetValueLines.h"

#include "platform/archive/CException.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SheetValueLines, NamedValueLinesFollowTheirTypeLetter)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        // Chooses the form of the line. 'L' gives the name and a quoted value, 'l' the name and a
        // bare value. '@' writes itself as a type field before a quoted value. 'N' and 'B' leave
        // that field empty and the value bare; an unknown letter leaves it empty and quotes the
        // value.
        wchar_t type;
        const wchar_t* line;
    };
    // Quotes at the ends of a name are taken off before it is quoted, so none are doubled. In a
    // value CR and LF each become a blank, so "a\r\nb" gets two, and an inner quote forces quoting
    // even where the value is normally bare.
    const Case cases[] = {
        {L"Title", L"x", L'@', L"\"Title\",\"@\",\"x\"\r\n"},
        {L"\"Title\"", L"x", L'@', L"\"Title\",\"@\",\"x\"\r\n"},
        {L"\"Title", L"x", L'@', L"\"Title\",\"@\",\"x\"\r\n"},
        {L"Line", L"A - JTA 1600 A", L'L', L"\"Line\",\"A - JTA 1600 A\"\r\n"},
        {L"Length", L"12.500", L'l', L"\"Length\",12.500\r\n"},
        {L"TotalPrice", L"1234.50", L'N', L"\"TotalPrice\",\"\",1234.50\r\n"},
        {L"Compil", L"#TRUE#", L'B', L"\"Compil\",\"\",#TRUE#\r\n"},
        {L"Other", L"v", L'x', L"\"Other\",\"\",\"v\"\r\n"},
        // Values that would break the line or the field.
        {L"Title", L"say \"hi\"", L'@', L"\"Title\",\"@\",\"say \"\"hi\"\"\"\r\n"},
        {L"Title", L"a\r\nb", L'@', L"\"Title\",\"@\",\"a  b\"\r\n"},
        {L"Length", L"1\"2", L'l', L"\"Length\",\"1\"\"2\"\r\n"},
        {L"Length", L"1\n2", L'l', L"\"Length\",1 2\r\n"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        WriteNamedValue(out, c.name, c.value, c.type);
        EXPECT_EQ(out, c.line) << c.name << " " << static_cast<char>(c.type);
    }
}

TEST(SheetValueLines, AnEmptyNameWritesNothing)
{
    // Starts with text in it to show that the writer leaves earlier output alone.
    std::wstring out = L"kept";
    WriteNamedValue(out, L"", L"x", L'@');
    EXPECT_EQ(out, L"kept");
}

TEST(SheetValueLines, CleanCellTextDropsCarriageReturnsAndReplacesTheSeparator)
{
    EXPECT_EQ(CleanCellText(L"12;5", L';'), L"12.5");
    // Only the separator passed in is replaced, by a point: with a semicolon the comma stays. The
    // line feed stays too.
    EXPECT_EQ(CleanCellText(L"a\r\nb;c,d", L';'), L"a\nb.c,d");
    EXPECT_EQ(CleanCellText(L"a,b", L','), L"a.b");
}

TEST(SheetValueLines, LocaliseDecimalTouchesNumbersOnly)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* separator;
        const wchar_t* result;
    };
    // A text counts as a number if it holds digits and points only, so both points of "3.25.1"
    // change while "abc.d" is left alone. An empty separator changes nothing.
    const Case cases[] = {
        {L"12.5", L",", L"12,5"},      {L"abc.d", L",", L"abc.d"}, {L"0.0", L",", L"0,0"},
        {L"", L",", L""},              {L"3.25.1", L",", L"3,25,1"}, {L"12.5", L"", L"12.5"},
        {L"12.5", L"\u066B", L"12\u066B5"}, {L".5", L",", L",5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaliseDecimal(c.text, c.separator), c.result) << c.text;
}

TEST(SheetValueLines, TheUserDecimalSeparatorComesFromTheLocale)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv gave. The pointer still tells an
    // unset variable from an empty one when the old state is put back.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(LocaliseDecimal(L"12.5"), L"12.5");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(SheetValueLines, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    EXPECT_EQ(CsvField(L"JTA25E"), L"JTA25E");
    // A CSV field keeps its line break inside quotes, whereas PlainField below turns CR and LF
    // into a blank each and adds no quotes.
    EXPECT_EQ(CsvField(L"a\nb"), L"\"a\nb\"");
    EXPECT_EQ(CsvField(L"12\" wide"), L"\"12\"\" wide\"");
    EXPECT_EQ(QuotedValue(L"a\"b"), L"\"a\"\"b\"");
    EXPECT_EQ(BareValue(L"#TRUE#"), L"#TRUE#");
    EXPECT_EQ(BareValue(L"a\"b"), L"\"a\"\"b\"");
    EXPECT_EQ(PlainField(L"L=2500\r\nx"), L"L=2500  x");
}

TEST(SheetValueLines, AReferenceSplitsAtTheBlankBeforeItsFirstEquals)
{
    struct Case {
        const wchar_t* reference;
        const wchar_t* head;
        const wchar_t* tail;
        bool split;
    };
    // The cut is at the last blank before the first equals sign, and the tail keeps that blank, so
    // head and tail together give the reference back. A blank at the very start does not split, as
    // the head would be empty.
    const Case cases[] = {
        {L"JTA25E L=2500", L"JTA25E", L" L=2500", true},
        {L"JTA25E", L"JTA25E", L"", false},
        {L"A=B", L"A=B", L"", false},
        {L" A=B", L" A=B", L"", false},
        {L"X Y L=1,H=2", L"X Y", L" L=1,H=2", true},
        {L"=X Y", L"=X Y", L"", false},
    };
    for (const Case& c : cases) {
        const CRefSplit split = SplitAtParameters(c.reference);
        EXPECT_EQ(split.m_strHead, c.head) << c.reference;
        EXPECT_EQ(split.m_strTail, c.tail) << c.reference;
        EXPECT_EQ(split.m_bSplit, c.split) << c.reference;
    }
}

TEST(SheetValueLines, CommentLinesEndWithBlanks)
{
    // The result has exactly the number of lines asked for: missing and empty ones become a single
    // blank, and those beyond the count are dropped, as "five" is below.
    EXPECT_EQ(CommentLines(L"a\r\nb", 3), (std::vector<std::wstring>{L"a", L"b", L" "}));
    EXPECT_EQ(CommentLines(L"", 2), (std::vector<std::wstring>{L" ", L" "}));
    EXPECT_EQ(CommentLines(L"one\ntwo\r\n\r\nfour\nfive", 4),
              (std::vector<std::wstring>{L"one", L"two", L" ", L"four"}));
}

TEST(SheetValueLines, FilesAreWrittenWithTheirEncoding)
{
    qlm::test::TempDir dir;
    SaveUtf16File(dir.File(L"values.txt"), L"\u00e9\r\n");
    // UTF-16 little-endian after its byte order mark. The length 8 is given because the text holds
    // zero bytes. The UTF-8 file below has no mark.
    EXPECT_EQ(dir.ReadBytes(L"values.txt"), std::string("\xFF\xFE\xE9\x00\r\x00\n\x00", 8));
    SaveUtf8File(dir.File(L"x.CPQ.csv"), L"\u00e9,1\r\n");
    EXPECT_EQ(dir.ReadBytes(L"x.CPQ.csv"), "\xC3\xA9,1\r\n");
    EXPECT_THROW(SaveUtf8File(dir.File(L"missing/x.csv"), L"x"), CFileException);
}

} // namespace

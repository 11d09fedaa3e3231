/*
 * Pins down the exact results of the text helpers, including what they do with empty, overlong and
 * malformed input. Many tests walk a local table of cases. UnescapeText, TrimChar, PadRight and
 * TextToRect change their argument in place, so their tables give each case a fresh value; the
 * other helpers return their result. The writers and readers of colours, rectangles and fonts are
 * also run against each other. The numbered conversion buffers behind WideToAnsi are shared state,
 * and the last test shows that StrToDouble writes into one of them.
 */
#include "services/TextUtilities.h"

#include "services/DbfText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(UnescapeText, TurnsEscapeSequencesIntoCharacters)
{
    struct Case {
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {L"a\\nb\\\\c\\", L"a\nb\\c"}, // the final backslash is dropped
        {L"\\a\\b\\f\\n\\r\\t\\v", L"\a\b\f\n\r\t\v"},
        {L"Why\\? \\\"quoted\\\"", L"Why? \"quoted\""},
        {L"\\x41\\%", L"x41%"},
        {L"plain", L"plain"},
        {L"", L""},
        {L"\\", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        UnescapeText(text);
        // The lengths of the inputs all differ, so the length alone tells which case failed.
        EXPECT_EQ(text, c.out) << c.in.size();
    }
}

TEST(TrimChar, RemovesTheCharacterAtBothEnds)
{
    struct Case {
        std::wstring in;
        wchar_t c;
        std::wstring out;
    };
    // Only the ends are trimmed: in "xxaxbxx" the x between a and b stays. A text made of nothing
    // but the character ends up empty.
    const Case cases[] = {
        {L"  ab  ", L' ', L"ab"},
        {L"MSG_0300      ", L' ', L"MSG_0300"},
        {L"xxaxbxx", L'x', L"axb"},
        {L"    ", L' ', L""},
        {L"", L' ', L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        TrimChar(text, c.c);
        EXPECT_EQ(text, c.out);
    }
}

TEST(PadRight, PadsUpToTheWidthOnly)
{
    std::wstring text = L"JT25";
    PadRight(text, 8, L' ');
    EXPECT_EQ(text, L"JT25    ");
    // The text is already eight characters long, so a width of 3 neither cuts it nor adds an x.
    PadRight(text, 3, L'x');
    EXPECT_EQ(text, L"JT25    ");
}

TEST(ColorText, WritesAndReadsRedGreenBlue)
{
    EXPECT_EQ(ColorToText(RGB(0, 128, 255)), L"0,128,255");
    EXPECT_EQ(ColorFromText(L"0,128,255"), RGB(0, 128, 255));
    struct Case {
        const wchar_t* text;
        COLORREF colour;
    };
    // Red sits in the lowest byte of a COLORREF, so 300 = 256 + 44 leaves 44 in red and carries 1
    // into green. Missing values and values that are no number count as 0, and a fourth value is
    // ignored.
    const Case cases[] = {
        {L"1,2", RGB(1, 2, 0)},
        {L"300,0,0", RGB(44, 1, 0)}, // values are not masked: 300 runs into green
        {L"1,2,3,4", RGB(1, 2, 3)},
        {L"", 0},
        {L"x,7,9", RGB(0, 7, 9)},
        {L" 10, 20 ,30", RGB(10, 20, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromText(c.text), c.colour) << c.text;
}

TEST(BoolText, AcceptsTheYesWordsInAnyCase)
{
    EXPECT_EQ(BoolToText(true), L"True");
    EXPECT_EQ(BoolToText(false), L"False");
    for (const wchar_t* yes : {L"True", L"yes", L"ON", L"t", L"1", L"tRuE"})
        EXPECT_TRUE(TextToBool(yes)) << yes;
    // The whole text has to be one of the yes words: "11" and " true" fail although they contain
    // one, and "y" is not a yes word although "t" is.
    for (const wchar_t* no : {L"y", L"0", L"", L"no", L"x", L"False", L"11", L" true"})
        EXPECT_FALSE(TextToBool(no)) << no;
}

TEST(RectText, RoundTripsAndKeepsWhatTheTextLacks)
{
    const CRect rect(-8, 16, 632, 464);
    EXPECT_EQ(RectToText(rect), L"Left -8, Top 16, Right 632, Bottom 464");
    // The rectangle starts with other values, so a side that was not read back would show.
    CRect read(1, 2, 3, 4);
    TextToRect(RectToText(rect), read);
    EXPECT_EQ(read, rect);

    struct Case {
        const wchar_t* text;
        CRect expected;
    };
    // Reading stops at the first place where the text leaves the form, and the sides read so far
    // are kept. In "Left 5; Top 6" the 5 is stored, the semicolon is not the expected comma, and
    // top, right and bottom keep 2, 3 and 4. The words must match in letter case.
    const Case cases[] = {
        {L"Left 5, Top 6", CRect(5, 6, 3, 4)},
        {L"Left 5,Top 6,Right   7, Bottom8", CRect(5, 6, 7, 8)}, // blanks in the form match any or none
        {L"Left 5; Top 6, Right 7, Bottom 8", CRect(5, 2, 3, 4)},
        {L"left 5, Top 6, Right 7, Bottom 8", CRect(1, 2, 3, 4)},
        {L"Left x, Top 6, Right 7, Bottom 8", CRect(1, 2, 3, 4)},
        {L"", CRect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        CRect r(1, 2, 3, 4);
        TextToRect(c.text, r);
        EXPECT_EQ(r, c.expected) << c.text;
    }
}

TEST(LogFontText, WritesTheSetFieldsAndReadsThemBack)
{
    LOGFONT font;
    font.SetFaceName(L"Arial");
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    // Zero fields at the end are left out together with their commas, so only four of the twelve
    // fields are written.
    EXPECT_EQ(LogFontToText(font), L"Arial,-13,700,I");
    EXPECT_EQ(TextToLogFont(L"Arial,-13,700,I"), font);

    LOGFONT full;
    full.SetFaceName(L"Noto Sans");
    full.lfHeight = 9;
    full.lfItalic = full.lfUnderline = full.lfStrikeOut = 1;
    full.lfCharSet = 204;
    full.lfQuality = 2;
    full.lfPitchAndFamily = 34;
    const std::wstring text = LogFontToText(full);
    // Height and weight are written even when 0, while the later number fields are left empty when
    // 0. The commas stay up to the last set field, because a field is known only by its position.
    EXPECT_EQ(text, L"Noto Sans,9,0,IUS,,204,,2,,,,34");
    EXPECT_EQ(TextToLogFont(text), full);
}

TEST(LogFontText, ReadsFieldByField)
{
    EXPECT_EQ(TextToLogFont(L""), LOGFONT());

    const LOGFONT arial = TextToLogFont(L"Arial,9,0");
    EXPECT_EQ(arial.FaceName(), L"Arial");
    EXPECT_EQ(arial.lfHeight, 9);
    EXPECT_EQ(arial.lfWeight, 0);
    EXPECT_FALSE(arial.lfItalic);

    // The numbers 1 to 8 are all different, so two fields read in the wrong order would show.
    const LOGFONT style = TextToLogFont(L"Face,,400,ius,1,2,3,4,5,6,7,8,99,100");
    EXPECT_EQ(style.lfHeight, 0); // an empty number is 0
    EXPECT_EQ(style.lfWeight, 400);
    EXPECT_FALSE(style.lfItalic || style.lfUnderline || style.lfStrikeOut); // capital letters only
    EXPECT_EQ(style.lfOutPrecision, 1);
    EXPECT_EQ(style.lfCharSet, 2);
    EXPECT_EQ(style.lfClipPrecision, 3);
    EXPECT_EQ(style.lfQuality, 4);
    EXPECT_EQ(style.lfOrientation, 5);
    EXPECT_EQ(style.lfEscapement, 6);
    EXPECT_EQ(style.lfWidth, 7);
    EXPECT_EQ(style.lfPitchAndFamily, 8); // fields after the twelfth are ignored

    const LOGFONT longName = TextToLogFont(std::wstring(40, L'F') + L",12");
    // A LOGFONT holds 32 characters with the closing null, so 31 of the 40 letters fit. The rest
    // of the name is skipped up to the comma, and the height is still read.
    EXPECT_EQ(longName.FaceName(), std::wstring(31, L'F'));
    EXPECT_EQ(longName.lfHeight, 12);
}

TEST(MatchWildcard, MatchesDigitsSingleCharactersAndATrailingStar)
{
    struct Case {
        const wchar_t* pattern;
        const wchar_t* text;
        bool match;
    };
    // A # takes one digit, a ? any one character, and a * at the end all that is left, but at
    // least one character. "JT##A*" on "JT25AX" uses 25 for the two digits and X for the star; on
    // "JT25A" nothing is left for the star.
    const Case cases[] = {
        {L"JT##A*", L"JT25AX", true},
        {L"JT##A*", L"JT25AXYZ", true},
        {L"JT##A*", L"JT25A", false}, // the star needs a character
        {L"JT?5", L"JTX5", true},
        {L"JT#5", L"JTX5", false},
        {L"AB", L"ABC", false},
        {L"ABC", L"AB", false},
        {L"AB", L"AB", true},
        {L"", L"", true},
        {L"*", L"", false},
        {L"A*B", L"AXB", false}, // a star before the end never matches
        {L"JT#", L"JT#", true},  // wildcards in the text match themselves
        {L"J*", L"J*", true},
        {L"jt25", L"JT25", false}, // letter case counts
        {L"JT##", L"JT2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.text), c.match) << c.pattern << L" / " << c.text;
}

TEST(CountedText, StopsAtTheCountTheDataAndTheLimit)
{
    // The first element is the count and the characters follow it. A count larger than the data,
    // such as 9 before two characters, yields just the characters there are.
    const std::vector<std::uint16_t> counted = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(CountedToText(counted), L"abc");
    const std::vector<std::uint16_t> short_ = {9, 'a', 'b'};
    EXPECT_EQ(CountedToText(short_), L"ab");
    EXPECT_EQ(CountedToText({}), L"");
    std::vector<std::uint16_t> big(2001, 'x');
    big[0] = 2000;
    EXPECT_EQ(CountedToText(big).size(), 1023u);
    EXPECT_EQ(CopyTextMax(std::wstring(2000, L'y')).size(), 1023u);
    EXPECT_EQ(CopyTextMax(L"short"), L"short");
}

TEST(SplitArguments, FollowsTheRuntimeQuotingRules)
{
    struct Case {
        std::wstring line;
        std::vector<std::wstring> arguments;
    };
    // In "a""b" c the first quote opens, the double quote gives one quote character and closes,
    // and the quote after b opens again, so the blank before c belongs to the argument. A quote
    // left open runs to the end of the line.
    const Case cases[] = {
        {L"a \"b c\" d\\\"e", {L"a", L"b c", L"d\"e"}},
        {L"  a\t\tb  ", {L"a", L"b"}},
        {L"", {}},
        {L"   ", {}},
        {L"a\\\\b", {L"a\\\\b"}},                // backslashes not before a quote stay
        {L"a\\\\\"b c\"", {L"a\\b c"}},          // 2n backslashes and a quote: n and the state switches
        {L"a\\\\\\\"b", {L"a\\\"b"}},            // 2n+1: n and a literal quote
        {L"\"a\"\"b\" c", {L"a\"b c"}},          // "" inside quotes: a quote, and the state still switches
        {L"x \"\" y", {L"x", L"", L"y"}},        // an empty quoted argument counts
        {L"\"C:\\Program Files\\a.exe\" -x", {L"C:\\Program Files\\a.exe", L"-x"}},
        {L"\"open", {L"open"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitArguments(c.line), c.arguments) << c.line;
}

TEST(EvaluateSum, WorksFromLeftToRight)
{
    // QTY is given twice and the first one counts: 2.5 * 4 - 5 is 5, where the 100 would give 245.
    const std::vector<std::wstring> values = {L"PRICE=2.5", L"QTY=4", L"QTY=100", L"X=abc"};
    struct Case {
        const wchar_t* expression;
        double result;
    };
    // The sum starts at 0 with an addition pending. "QTY QTY" therefore adds 4 twice, and "- 3"
    // gives -3. "2+3" is one word, read as a number up to the plus sign. An unknown name such as
    // "price" is read as a number too and gives 0.
    const Case cases[] = {
        {L"PRICE * QTY - 5", 5},
        {L"2 + 3 * 4", 20}, // no precedence
        {L"2+3", 2},        // operators must stand apart
        {L"", 0},
        {L"7", 7},
        {L"- 3", -3},
        {L"10 / 4 / 5", 0.5},
        {L"QTY QTY", 8},    // the operation stays pending
        {L"X + 1", 1},      // a value that is no number reads 0
        {L"price + 1", 1},  // names compare with their letter case
        {L"1 * \"QTY\"", 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EvaluateSum(c.expression, values), c.result) << c.expression;
    EXPECT_TRUE(std::isinf(EvaluateSum(L"10 / 0", {})));
}

TEST(StrToDouble, ReadsTheNumberAtTheStartInTheCLocale)
{
    struct Case {
        std::wstring text;
        double value;
    };
    const Case cases[] = {
        {L"0.1", 0.1}, {L"  -2.5e2xyz", -250}, {L"12,5", 12}, {L"abc", 0}, {L"", 0}, {L".5", 0.5},
        {std::wstring(1200, L'1'), 0}, // too long for the conversion buffer
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToDouble(c.text), c.value) << c.text.size();
}

TEST(StrToDouble, UsesConversionBufferZero)
{
    // The pointer leads into buffer 0 itself, not to a copy. StrToDouble converts its text in the
    // same buffer, so a text from buffer 0 must be used or copied before StrToDouble is called.
    const char* buffer = WideToAnsi(L"before", 0);
    StrToDouble(L"3.5");
    EXPECT_STREQ(buffer, "3.5");
}

} // namespace

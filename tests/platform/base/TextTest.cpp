/*
 * Checks the text helpers: printf-like formatting, number parsing, trimming and splitting, and
 * UTF-16 conversion. Most tests are tables of inputs with the results worked out beforehand,
 * including limits such as overflow, empty text and embedded zero characters. Where two functions
 * must agree, such as TrimmedView and Trim or the wide and narrow number parsers, the same inputs
 * go through both.
 */
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <string_view>

namespace {

using qlm::FormatText;

// Rounding works on the exact binary value. 2.675 is stored slightly below itself and gives 2.67,
// while 0.125 and 2.5 are exact ties and go to the even digit, 0.12 and 2. A %s without an
// argument gives empty text.
TEST(TextFormat, MatchesPrintfForTheFormsTheProgramUses)
{
    struct Case {
        std::wstring got;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {FormatText(L"%d", -42), L"-42"},
        {FormatText(L"%05d", 18), L"00018"},
        {FormatText(L"%03d", 33), L"033"},
        {FormatText(L"%02d", 7), L"07"},
        {FormatText(L"%x", 0x1a2b), L"1a2b"},
        {FormatText(L"%X", 255u), L"FF"},
        {FormatText(L"%d.%d", 601 / 100, 601 % 100), L"6.1"},
        {FormatText(L"%.2f", 2.675), L"2.67"},
        {FormatText(L"%.2f", 0.125), L"0.12"},
        {FormatText(L"%.3f", -0.0005), L"-0.001"},
        {FormatText(L"%.0f", 2.5), L"2"},
        {FormatText(L"%.0f", 3.5), L"4"},
        {FormatText(L"%f", 1.0 / 3), L"0.333333"},
        {FormatText(L"%8.2f|", 3.14159), L"    3.14|"},
        {FormatText(L"%-6s|", L"ab"), L"ab    |"},
        {FormatText(L"%s PARTNUM %s %s", L"Cat-1", L"x.run", L"ans.txt"), L"Cat-1 PARTNUM x.run ans.txt"},
        {FormatText(L"100%%"), L"100%"},
        {FormatText(L"%c", L'Z'), L"Z"},
        {FormatText(L"%s and %s", L"one"), L"one and "},
        {FormatText(L"%g", 0.0001), L"0.0001"},
        {FormatText(L"%e", 12345.678), L"1.234568e+04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormat, HugeWidthsAndPrecisionsFromAFileStopAtAFieldSizeLimit)
{
    // A format text of the language file may hold anything.
    const std::wstring wide = FormatText(L"%999999999d", 5);
    // The field is cut to 4096 characters: 4095 blanks and the digit.
    EXPECT_EQ(wide.size(), 4096u);
    EXPECT_EQ(wide.back(), L'5');
    // Twenty nines exceed even 64 bits, so the width must be limited while its digits are read.
    // The bar adds one to the 4096.
    EXPECT_EQ(FormatText(L"%99999999999999999999d|", 5).size(), 4097u) << "no overflow of the width";
    EXPECT_EQ(FormatText(L"%.99999999999999999999d", 7).size(), 4096u);
    // The limit applies to the digits after the point; the "1." comes on top.
    EXPECT_EQ(FormatText(L"%.999999999f", 1.5).size(), 2u + 4096u);
    EXPECT_EQ(FormatText(L"%-999999999s|", L"x").size(), 4097u);
}

TEST(TextFormat, IgnoresTheUserLocale)
{
    // German writes a decimal comma, which would show in both checks. setlocale returns null if
    // the locale is not installed; the checks then run under the unchanged one and nothing needs
    // to be put back.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatText(L"%.2f", 1.5), L"1.50");
    EXPECT_EQ(qlm::ParseDoublePrefix(std::wstring_view(L"1.25")), 1.25);
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, ParsesAsStrtodAndStrtol)
{
    struct Case {
        const wchar_t* text;
        double value;
        // Characters consumed, with leading blanks and the sign counted in, or 0 when there is no
        // number at all.
        std::size_t used;
    };
    // Parsing stops at the first character that cannot continue the number: "1e" uses 1 because no
    // exponent digits follow, and "12,5" stops at the comma. An overflow gives HUGE_VAL and still
    // uses the whole text.
    const Case doubles[] = {
        {L"  0.1", 0.1, 5},  {L"-2.5e3x", -2500, 6}, {L"+.5", 0.5, 3}, {L"1e", 1, 1},
        {L"abc", 0, 0},      {L"", 0, 0},            {L"12,5", 12, 2}, {L"3.", 3, 2},
        {L"-", 0, 0},        {L"1e400", HUGE_VAL, 5},
    };
    for (const auto& c : doubles) {
        // No case expects 99, so a parser that leaves the count unset is noticed.
        std::size_t used = 99;
        EXPECT_EQ(qlm::ParseDoublePrefix(std::wstring_view(c.text), &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    struct IntCase {
        // A view with its own length, not a pointer, so that one case can hold a zero character in
        // the middle.
        std::wstring_view text;
        long value;
        std::size_t used;
    };
    // Only decimal is read, so "0x10" gives 0 and uses just the first digit. Values out of range
    // stop at LONG_MAX or LONG_MIN but use up all their digits. Blanks or a sign without digits
    // behind them count as nothing used.
    const IntCase ints[] = {{L"10", 10, 2},
                            {L" -5", -5, 3},
                            {L"+7z", 7, 2},
                            {L"letters", 0, 0},
                            {L"0x10", 0, 1},
                            {L"99999999999999999999", LONG_MAX, 20},
                            {L"-99999999999999999999", LONG_MIN, 21},
                            {L"\t\n +0042rest", 42, 8},
                            {L"+-5", 0, 0},
                            {L"- 5", 0, 0},
                            {L"", 0, 0},
                            {L"   ", 0, 0},
                            {L"7\u00e98", 7, 1},
                            {L"\u00a05", 0, 0},
                            {std::wstring_view(L"3\0" L"9", 3), 3, 1},
                            {L"-0", 0, 2}};
    for (const auto& c : ints) {
        std::size_t used = 99;
        EXPECT_EQ(qlm::ParseLongPrefix(c.text, &used), c.value) << c.text.size();
        EXPECT_EQ(used, c.used) << c.text.size();
        // Cuts each character to a byte, which is faithful for ASCII alone; the check below keeps
        // the other cases away from the narrow parser.
        const std::string narrow(c.text.begin(), c.text.end());
        if (std::all_of(c.text.begin(), c.text.end(), [](wchar_t ch) { return ch < 0x80; })) {
            EXPECT_EQ(qlm::ParseLongPrefix(std::string_view(narrow), &used), c.value) << narrow;
            EXPECT_EQ(used, c.used) << narrow;
        }
    }
    // A tie goes to the even digit here too.
    EXPECT_EQ(qlm::FormatFixed(0.5, 0), L"0");
    EXPECT_EQ(qlm::FormatInt(-5), L"-5");
}

TEST(TextUtil, TrimsCaseFoldsAndSplits)
{
    EXPECT_EQ(qlm::Trim(L" \t a b \r\n"), L"a b");
    EXPECT_EQ(qlm::ToUpper(L"jsa \u00e9\u0161"), L"JSA \u00c9\u0160");
    EXPECT_TRUE(qlm::EqualsNoCase(L"Jsa", L"JSA"));
    // A common beginning is not enough; the lengths must match.
    EXPECT_FALSE(qlm::EqualsNoCase(L"Jsa", L"JSAB"));
    EXPECT_LT(qlm::CompareNoCase(L"abc", L"ABD"), 0);
    // Two separators in a row keep the empty field between them.
    EXPECT_EQ(qlm::Split(L"a;;b", L';'), (std::vector<std::wstring>{L"a", L"", L"b"}));
    std::wstring s = L"%APP and %APP";
    // Changes the text in place and returns the number of replacements.
    EXPECT_EQ(qlm::ReplaceAll(s, L"%APP", L"Quillmar"), 2);
    EXPECT_EQ(s, L"Quillmar and Quillmar");
}

TEST(TextUtil, TheTrimmedViewCutsWhatTrimCuts)
{
    const std::wstring texts[] = {L"",
                                  L" ",
                                  L"  ",
                                  L"   ",
                                  L"a",
                                  L"a ",
                                  L"a  ",
                                  L"a   ",
                                  L" a\t  ",
                                  L"a \t  ",
                                  L"a\t ",
                                  L"JTX25" + std::wstring(17, L' '),
                                  L"JTX25" + std::wstring(16, L' '),
                                  L"  a b" + std::wstring(9, L' ') + L"\r\n",
                                  L"\t\t",
                                  L"x\u2000  ",
                                  std::wstring(L"b\0  ", 4)};
    for (const std::wstring& text : texts) {
        const std::wstring_view view = qlm::TrimmedView(text);
        EXPECT_EQ(std::wstring(view), qlm::Trim(text)) << text.size();
        // The view must point into the text itself, not into a copy. An empty view may point
        // anywhere.
        EXPECT_TRUE(view.empty() || (view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size()));
    }
}

TEST(Utf16, EncodesAndDecodesWithAndWithoutMark)
{
    const std::wstring text = L"A\u00e9\U0001F600";
    const std::string withMark = qlm::EncodeUtf16LE(text, true);
    // The literal is split after the mark because A is a hex digit and would be taken into the
    // escape. The length is given since the text holds zeros: 2 for the mark, 2 + 2 for the first
    // characters and 4 for the surrogate pair.
    EXPECT_EQ(withMark, std::string("\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE", 10));
    EXPECT_TRUE(qlm::HasUtf16Bom(withMark));
    EXPECT_EQ(qlm::DecodeUtf16LE(withMark), text);
    EXPECT_EQ(qlm::DecodeUtf16LE(withMark.substr(2)), text);
    EXPECT_EQ(qlm::Utf16Length(text), 4u);
    EXPECT_EQ(qlm::FromUtf8(qlm::ToUtf8(text)), text);
    // A lead byte with nothing after it becomes one replacement character, and the text before it
    // is kept.
    EXPECT_EQ(qlm::FromUtf8("a\xC3"), L"a\uFFFD");
}

} // namespace

// The price file layouts of the article import, read line by line: the
// separated fields, the fixed columns, the price texts and the decoding of
// the file's bytes.

#include "pricing/shared/ArticlePriceLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One line to read and what must come of it. price is in hundredths, and nullopt stands for a
// price that gives no number. When read is false the fields after it are not compared.
struct TextCase {
    const char* name;
    std::wstring line;
    // Added to the three standard separators, semicolon, tab and @, for this line only.
    std::wstring extraSeparators;
    bool read;
    std::wstring designation;
    std::optional<std::int64_t> price;
    std::wstring tariff;
};

TEST(ArticlePriceLines, SeparatedLinesGiveTheirFields)
{
    // A second field that is a price leaves the designation empty and makes the next field the
    // tariff, as in JTA25E, 12, 5. Otherwise the second field is the designation and the price
    // follows. Point and comma both mark decimals, and digits past the second are cut, not
    // rounded: 12.345 gives 1234. A price too long for 64 bits is lost, but its line is still
    // read.
    const TextCase cases[] = {
        {"price only", L"JTA25E;12,5", L"", true, L"", 1250, L""},
        {"designation and price", L"JTA25E;Busway length 3 m;12.345;", L"", true, L"Busway length 3 m", 1234, L""},
        {"empty designation", L"JTA25E;;7", L"", true, L"", 700, L""},
        {"price that is text", L"JTA25E;Busway;abc", L"", true, L"Busway", std::nullopt, L""},
        {"reference only", L"JTA25E", L"", false, L"", std::nullopt, L""},
        {"leading separator", L";JTA25E;5", L"", false, L"", std::nullopt, L""},
        {"comma as extra separator", L"JTA25E;12,5", L",", true, L"", 1200, L"5"},
        {"tab and @ separate, the rest is the tariff", L"JTA25E@Busway\t3.5\tTC 1;x", L"", true, L"Busway", 350, L"TC 1"},
        {"price beyond 32 bits", L"J;99999999999,99", L"", true, L"", 9999999999999, L""},
        {"price beyond 64 bits", L"J;D;1234567890123456789012", L"", true, L"D", std::nullopt, L""},
        {"point first", L"J;.5", L"", true, L"", 50, L""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CArticleTextLine> line = ParseArticleTextLine(c.line, L";\t@" + c.extraSeparators);
        // Must stop the test on a mismatch, because the checks below dereference the optional.
        // Lines that are rightly refused go no further than this.
        ASSERT_EQ(line.has_value(), c.read);
        if (!c.read)
            continue;
        // The expected reference is cut from the input itself, up to the first standard separator.
        // The extra comma can be left out here, since its row has a semicolon right after the
        // reference.
        EXPECT_EQ(line->reference, c.line.substr(0, c.line.find_first_of(L";\t@")));
        EXPECT_EQ(line->designation, c.designation);
        EXPECT_EQ(line->price, c.price);
        EXPECT_EQ(line->tariffReference, c.tariff);
    }
}

TEST(ArticlePriceLines, AmountsAreWrittenWithTwoDecimalsUnlessWhole)
{
    // Amounts go in as hundredths. 1250 keeps its trailing zero as 12.50, 700 has no remainder and
    // becomes 7, and 5 is padded on both sides of the point to 0.05.
    EXPECT_EQ(PriceAmountText(1250), L"12.50");
    EXPECT_EQ(PriceAmountText(1234), L"12.34");
    EXPECT_EQ(PriceAmountText(700), L"7");
    EXPECT_EQ(PriceAmountText(5), L"0.05");
    EXPECT_EQ(PriceAmountText(9999999999999), L"99999999999.99");
}

// A fixed-column line: reference from 2, designation from 23, price from
// 56, the unit mark at 65 and the pack quantity from 67.
std::wstring FixedLine(const std::wstring& reference, const std::wstring& designation, const std::wstring& price,
                       wchar_t unit, const std::wstring& quantity)
{
    // The line starts as 105 blanks, and each replace below takes out as many characters as it
    // puts in, so the length and the later columns stay put. A text longer than its column would
    // be overwritten by the next one: a reference has 21 places, a designation 33 and a price 9.
    std::wstring line(105, L' ');
    line.replace(0, 2, L"TE");
    line.replace(2, reference.size(), reference);
    line.replace(23, designation.size(), designation);
    line.replace(56, price.size(), price);
    line[65] = unit;
    line.replace(67, quantity.size(), quantity);
    return line;
}

TEST(ArticlePriceLines, FixedColumnsGiveReferenceDesignationPriceAndPack)
{
    // The mark U means whole units, so 000000012 becomes 1200, while a blank mark leaves 000001250
    // as hundredths. A blank price counts as 0, but one with letters in it is nullopt. A blank
    // pack quantity is 0.
    struct Case {
        const char* name;
        std::wstring line;
        std::optional<std::int64_t> price;
        int pack;
    } cases[] = {
        {"hundredths", FixedLine(L"JTA25ED11", L"Straight 3 m", L"000001250", L' ', L"0004"), 1250, 4},
        {"whole units", FixedLine(L"JTA25ED11", L"Straight 3 m", L"000000012", L'U', L""), 1200, 0},
        {"blank price", FixedLine(L"JTA25ED11", L"Straight 3 m", L"", L' ', L"12"), 0, 12},
        {"price that is text", FixedLine(L"JTA25ED11", L"Straight 3 m", L"00012AB00", L' ', L""), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsFixedColumnLayout(c.line));
        const std::optional<CArticleFixedLine> line = ParseArticleFixedLine(c.line);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->reference, L"JTA25ED11");
        EXPECT_EQ(line->designation, L"Straight 3 m");
        EXPECT_EQ(line->price, c.price);
        EXPECT_EQ(line->packQuantity, c.pack);
    }
    // The columns are in order here, yet a reference that begins with XTA is refused.
    std::wstring other = FixedLine(L"XTA25ED11", L"", L"1", L' ', L"");
    EXPECT_FALSE(ParseArticleFixedLine(other));
    EXPECT_FALSE(ParseArticleFixedLine(FixedLine(L"JTA", L"", L"1", L' ', L"") + L" "));
    std::wstring noBlank = FixedLine(L"JTA25ED11", L"", L"1", L' ', L"");
    // Column 77 lies behind the pack quantity, and a character there is enough for the layout not
    // to be recognised.
    noBlank[77] = L'x';
    EXPECT_FALSE(IsFixedColumnLayout(noBlank));
}

TEST(ArticlePriceLines, FilesAreUtf16AfterTheMarkElseAnsi)
{
    // The length must be given, because the bytes contain zeros at which a plain literal would
    // end. The literal is split after the mark because A is a hex digit and would be taken into
    // the escape before it.
    EXPECT_EQ(DecodePriceFile(std::string("\xFF\xFE" "A\0;\0\xE9\0", 8)), L"A;\u00E9");
    // Five bytes are the mark, one whole character and half of another, and the odd byte is
    // dropped.
    EXPECT_EQ(DecodePriceFile(std::string("\xFF\xFE" "A\0B", 5)), L"A");
    EXPECT_EQ(DecodePriceFile("caf\xE9;1"), L"caf\u00E9;1");
    EXPECT_EQ(DecodePriceFile(""), L"");
}

TEST(ArticlePriceLines, LinesLoseTheirLineEnds)
{
    // The text needs a name of its own: the lines are views into it and would dangle after a
    // temporary.
    const std::wstring text = L"a;1\r\nb;2\n\nc;3\r";
    const std::vector<std::wstring_view> lines = SplitPriceLines(text);
    // The two line feeds in a row keep an empty line between them, but the return at the very end
    // starts no fifth line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"a;1");
    EXPECT_EQ(lines[1], L"b;2");
    EXPECT_EQ(lines[2], L"");
    EXPECT_EQ(lines[3], L"c;3");
}

} // namespace

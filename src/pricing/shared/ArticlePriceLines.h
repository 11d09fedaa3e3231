#pragma once
// The two layouts of a price file that the article import reads, as pure
// functions over its text: the file's bytes decoded (UTF-16LE after a
// byte-order mark, else ANSI), split into lines, and each line read as a
// separated-text line or as a fixed-column line. Prices are held as 100
// times the number read (two decimals kept) and written back as that
// number: "12,5" is held as 1250 and written "12.50".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of the separated-text layout.
struct CArticleTextLine {
    std::wstring reference;
    std::wstring designation;           // empty: nothing to write
    std::optional<std::int64_t> price;  // 100 times the number read
    std::wstring tariffReference;       // empty: nothing to write
};

// One line of the fixed-column layout.
struct CArticleFixedLine {
    std::wstring reference;
    std::wstring designation;
    std::optional<std::int64_t> price; // none when the price columns hold no whole number
    int packQuantity = 0;
};

// The file's text: UTF-16LE after the bytes FF FE (a last odd byte is
// dropped), else ANSI text.
std::wstring DecodePriceFile(std::string_view bytes);
// The lines of a text, each without the CR and LF that end it.
std::vector<std::wstring_view> SplitPriceLines(std::wstring_view text);

// Whether a first line marks the fixed-column layout: 105 characters with
// blanks at 55, 77, 78, 97 and 98.
bool IsFixedColumnLayout(std::wstring_view firstLine);

// A price field: only digits, '.' and ',' (not empty). "00" is appended and
// the digits before the first '.' (else ',') are joined with the first two
// characters after it: "12,5" gives 1250, "7" 700, "12.345" 1234. Nothing
// for any other text or a number beyond 18 digits.
std::optional<std::int64_t> ParsePriceField(std::wstring_view field);
// The text written for a held price: "%d.%02d", or "%d" for whole numbers.
std::wstring PriceAmountText(std::int64_t hundredths);

// A separated line; separators holds every separator character. Nothing
// for a line that begins with a separator or holds none.
std::optional<CArticleTextLine> ParseArticleTextLine(std::wstring_view line, std::wstring_view separators);
// A fixed-column line: exactly 105 characters beginning with "TE" and "J".
std::optional<CArticleFixedLine> ParseArticleFixedLine(std::wstring_view line);

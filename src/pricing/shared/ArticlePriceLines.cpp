/*
 * Turns the raw bytes of a price file into decoded text, lines and parsed records, without
 * touching a table or keeping any state. The caller decodes the bytes, splits the text, tests the
 * first line for the layout and then hands each line to the parser of that layout. The split lines
 * are views into the decoded text, so that text must outlive them. A parser answers nothing for a
 * line of the wrong shape, which lets the caller pass over it. Prices travel as integers, so no
 * rounding can creep in between reading and writing.
 */
#include "pricing/shared/ArticlePriceLines.h"

#include "platform/base/CodePage.h"

#include <algorithm>

namespace {

constexpr std::size_t kFixedLength = 105;
// The largest 18-digit number fits in a signed 64-bit integer, while some 19-digit numbers do not.
constexpr std::size_t kMaxDigits = 18;

bool IsPriceChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L',';
}

bool IsPriceText(std::wstring_view field)
{
    // The empty test is needed because all_of is true for an empty range.
    return !field.empty() && std::all_of(field.begin(), field.end(), IsPriceChar);
}

std::wstring_view TrimRight(std::wstring_view text)
{
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    return text;
}

// The whole number at the start of a text; nothing when it starts with no
// digit or has more digits than the 64-bit range holds.
std::optional<std::int64_t> LeadingNumber(std::wstring_view text)
{
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        // Leading zeros count as digits too, so the limit is on the length of the number and not
        // on its value.
        if (++digits > kMaxDigits)
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

} // namespace

std::wstring DecodePriceFile(std::string_view bytes)
{
    // The casts matter where char is signed: the byte FF would otherwise compare as -1 and the
    // mark would be missed.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::wstring text;
        text.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    return qlm::AnsiToWideText(bytes);
}

std::vector<std::wstring_view> SplitPriceLines(std::wstring_view text)
{
    std::vector<std::wstring_view> lines;
    // A final LF adds no empty line, but blank lines in between are kept: "a\r\nb\n" gives "a" and
    // "b", and "a\n\nb" gives three lines.
    while (!text.empty()) {
        const std::size_t end = text.find(L'\n');
        std::wstring_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::wstring_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsFixedColumnLayout(std::wstring_view firstLine)
{
    if (firstLine.size() != kFixedLength)
        return false;
    // Zero-based positions; 55, for example, is the gap between the designation (23 to 54) and the
    // price (from 56). The length test above keeps these indexes inside the line.
    constexpr std::size_t kBlanks[] = {55, 77, 78, 97, 98};
    return std::all_of(std::begin(kBlanks), std::end(kBlanks), [&](std::size_t at) { return firstLine[at] == L' '; });
}

std::optional<std::int64_t> ParsePriceField(std::wstring_view field)
{
    if (!IsPriceText(field))
        return std::nullopt;
    // The zeros guarantee two characters after a separator: "12,5" becomes "12,500", which is cut
    // to "12" and "50".
    std::wstring digits = std::wstring(field) + L"00";
    std::size_t separator = digits.find(L'.');
    if (separator == std::wstring::npos)
        separator = digits.find(L',');
    if (separator != std::wstring::npos)
        digits = digits.substr(0, separator) + digits.substr(separator + 1, 2);
    // A separator left at the front makes the price 0 instead of none: ".,5" is cut to ",5". A
    // plain ".5" is cut to "50" and passes on.
    if (digits.empty() || digits[0] < L'0' || digits[0] > L'9')
        return std::int64_t{0};
    // The two decimals count towards the 18 digits, which leaves 16 for a number without a
    // separator.
    return LeadingNumber(digits);
}

// Expects 0 or more, as the parsers here deliver. The two decimals are written one by one to keep
// a leading zero: 1205 gives "12.05", and 1200 gives "12".
std::wstring PriceAmountText(std::int64_t hundredths)
{
    const std::int64_t units = hundredths / 100;
    const std::int64_t cents = hundredths % 100;
    std::wstring text = std::to_wstring(units);
    if (cents != 0) {
        text += L'.';
        text += static_cast<wchar_t>(L'0' + cents / 10);
        text += static_cast<wchar_t>(L'0' + cents % 10);
    }
    return text;
}

std::optional<CArticleTextLine> ParseArticleTextLine(std::wstring_view line, std::wstring_view separators)
{
    const auto isSeparator = [&](wchar_t c) { return separators.find(c) != std::wstring_view::npos; };
    if (line.empty() || isSeparator(line[0]) || std::none_of(line.begin(), line.end(), isSeparator))
        return std::nullopt;
    // The fields one after the other; the last one runs to the end of the line.
    std::wstring_view rest = line;
    bool more = true;
    // Once the last field is taken, further calls give an empty field, so a short line needs no
    // special handling.
    const auto next = [&]() -> std::wstring_view {
        if (!more)
            return {};
        const auto at = std::find_if(rest.begin(), rest.end(), isSeparator);
        const std::size_t length = static_cast<std::size_t>(at - rest.begin());
        const std::wstring_view field = rest.substr(0, length);
        if (length == rest.size())
            more = false;
        else
            rest.remove_prefix(length + 1);
        return field;
    };
    CArticleTextLine result;
    result.reference = std::wstring(next());
    std::wstring_view second = next();
    std::wstring_view price = second;
    // The designation may be left out: "A1;Lamp;12,5;T7" has one, while in "A1;12,5;T7" the second
    // field already reads as the price. A designation made up of digits is therefore taken as a
    // price.
    if (!IsPriceText(second)) {
        result.designation = std::wstring(second);
        price = next();
    }
    result.price = ParsePriceField(price);
    result.tariffReference = std::wstring(next());
    return result;
}

std::optional<CArticleFixedLine> ParseArticleFixedLine(std::wstring_view line)
{
    if (line.size() != kFixedLength || line.substr(0, 3) != L"TEJ")
        return std::nullopt;
    CArticleFixedLine result;
    // The reference starts at 2, so it keeps the "J" of the line's opening letters and drops the
    // "TE".
    result.reference = std::wstring(TrimRight(line.substr(2, 15)));
    result.designation = std::wstring(TrimRight(line.substr(23, 32)));
    std::wstring_view column = line.substr(56, 9);
    while (!column.empty() && column.front() == L' ')
        column.remove_prefix(1);
    column = TrimRight(column);
    // Blank price columns mean a price of 0, which is written, unlike columns with other text,
    // which leave the price unset.
    if (column.empty())
        result.price = 0;
    else if (std::all_of(column.begin(), column.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        result.price = LeadingNumber(std::wstring(column) + (line[65] == L'U' ? L"00" : L""));
    std::wstring_view quantity = line.substr(67, 4);
    while (!quantity.empty() && quantity.front() == L' ')
        quantity.remove_prefix(1);
    // Blank or non-numeric columns give 0, which the import treats as no quantity. Four columns
    // hold at most 9999, so the cast cannot overflow.
    result.packQuantity = static_cast<int>(LeadingNumber(quantity).value_or(0));
    return result;
}

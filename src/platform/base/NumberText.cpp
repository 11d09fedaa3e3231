/*
 * Parses and formats numbers independently of the user's locale. The public overloads for narrow
 * and wide text lead to shared templates. For a double, the white space is skipped, the ASCII run
 * copied and the sign noted before from_chars reads the digits; an integer is read directly from
 * the text. The count of characters used is measured from the start of the caller's text, with
 * white space and sign included, and is 0 when no number was found.
 */
#include "platform/base/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace qlm {

namespace {

// The range from '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage return,
// which with the blank are the white space of the C locale.
bool IsSpace(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Char>
std::string AsciiPrefix(std::basic_string_view<Char> text, std::size_t start)
{
    // Only ASCII characters can belong to a number: stop at the first other one.
    std::string out;
    for (std::size_t i = start; i < text.size(); ++i) {
        const auto c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        // A zero character ends the number just as it would end a C string.
        if (c == 0 || c >= 0x80)
            break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

template <typename Char>
std::size_t SkipSpace(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(text[i]))))
        ++i;
    return i;
}

// Only s is folded to lower case, so word must be given in lower case. A text that ends before
// word does is no match.
bool EqualsNoCaseAt(const std::string& s, std::size_t pos, const char* word)
{
    for (std::size_t k = 0; word[k]; ++k) {
        if (pos + k >= s.size())
            return false;
        char c = s[pos + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k])
            return false;
    }
    return true;
}

// The start of a number as strtod and strtol see it: white space skipped,
// the ASCII text that follows, and an optional sign.
struct NumberStart {
    std::size_t start = 0;
    std::string ascii;
    std::size_t signLength = 0;
    bool negative = false;

    // Members are initialized in the order of their declaration, so start is already known when
    // ascii is cut from there.
    template <typename Char> explicit NumberStart(std::basic_string_view<Char> text)
        : start(SkipSpace(text)), ascii(AsciiPrefix(text, start))
    {
        if (!ascii.empty() && (ascii[0] == '+' || ascii[0] == '-')) {
            negative = ascii[0] == '-';
            signLength = 1;
        }
    }
};

template <typename Char>
double ParseDoubleImpl(std::basic_string_view<Char> text, std::size_t* consumed)
{
    const NumberStart number(text);
    const std::size_t start = number.start;
    const std::string& s = number.ascii;
    // from_chars accepts no leading '+', so the sign is passed over here and applied at the end. A
    // second sign, as in "--5", then fails the digit test and nothing is parsed.
    std::size_t pos = number.signLength;
    const bool negative = number.negative;
    double value = 0.0;
    std::size_t used = 0;
    // The longer word must be tried first: otherwise "infinity" would match "inf" and report 3
    // characters used instead of 8.
    if (EqualsNoCaseAt(s, pos, "infinity")) {
        value = std::numeric_limits<double>::infinity();
        used = pos + 8;
    } else if (EqualsNoCaseAt(s, pos, "inf")) {
        value = std::numeric_limits<double>::infinity();
        used = pos + 3;
    } else if (EqualsNoCaseAt(s, pos, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        used = pos + 3;
    } else if (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) ||
                                  (s[pos] == '.' && pos + 1 < s.size() &&
                                   std::isdigit(static_cast<unsigned char>(s[pos + 1]))))) {
        // The test above made sure of a digit, or a point with a digit after it, so from_chars has
        // a number to read. An exponent without digits is left out: "12e+" gives 12 with 2
        // characters used.
        const char* first = s.data() + pos;
        auto result = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // strtod gives HUGE_VAL on overflow and 0 on underflow.
            std::size_t i = pos;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            const bool bigExponent = i < s.size() && (s[i] == 'e' || s[i] == 'E') && i + 1 < s.size() && s[i + 1] != '-';
            value = bigExponent || i - pos > 300 ? HUGE_VAL : 0.0;
        }
        // Also when the value is out of range, ptr stands behind the matched text, so the whole
        // number counts as used.
        used = static_cast<std::size_t>(result.ptr - s.data());
    } else {
        if (consumed)
            *consumed = 0;
        return 0.0;
    }
    // For " -2.5x" start is 1 and used is 4 (the sign and "2.5"), so 5 is reported. Negating after
    // parsing also makes "-0" come out as negative zero.
    if (consumed)
        *consumed = start + used;
    return negative ? -value : value;
}

template <typename Char>
long ParseLongImpl(std::basic_string_view<Char> text, std::size_t* consumed)
{
    // As strtol: white space, an optional sign, then decimal digits (all
    // ASCII, so the text is read in place).
    const std::size_t start = SkipSpace(text);
    std::size_t pos = start;
    const bool negative = pos < text.size() && text[pos] == Char('-');
    if (pos < text.size() && (text[pos] == Char('+') || text[pos] == Char('-')))
        ++pos;
    // The end of the digits is found before any value is computed, so the reported count covers
    // the whole run even if the loop below stops early.
    std::size_t digitsEnd = pos;
    while (digitsEnd < text.size() && text[digitsEnd] >= Char('0') && text[digitsEnd] <= Char('9'))
        ++digitsEnd;
    // A sign without digits is no number: "-x" reports 0 characters used, not 1.
    if (digitsEnd == pos) {
        if (consumed)
            *consumed = 0;
        return 0;
    }
    unsigned long long magnitude = 0;
    bool overflow = false;
    // One more than LONG_MAX is the magnitude of LONG_MIN, which a negative number may reach.
    const unsigned long long limit = static_cast<unsigned long long>(LONG_MAX) + 1ULL;
    for (std::size_t i = pos; i < digitsEnd && !overflow; ++i) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - Char('0'));
        if (magnitude > limit) {
            overflow = true;
            magnitude = limit;
        }
    }
    if (consumed)
        *consumed = digitsEnd;
    // The magnitude of LONG_MIN does not fit into a long, so it cannot be cast and negated like
    // the others and is returned by name.
    if (negative)
        return magnitude >= static_cast<unsigned long long>(LONG_MAX) + 1ULL ? LONG_MIN
                                                                            : -static_cast<long>(magnitude);
    if (overflow || magnitude > static_cast<unsigned long long>(LONG_MAX))
        return LONG_MAX;
    return static_cast<long>(magnitude);
}

} // namespace

std::wstring FormatInt(long long value)
{
    // A 64-bit value needs at most 19 digits and a sign, so 32 is ample. to_chars writes no
    // terminating zero; result.ptr marks the end.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::wstring(buffer, result.ptr);
}

std::wstring FormatFixed(double value, int precision)
{
    // NaN is neither less nor greater than 0, so its sign has to come from signbit; for infinity a
    // comparison is enough.
    if (std::isnan(value))
        return std::signbit(value) ? L"-nan" : L"nan";
    if (std::isinf(value))
        return value < 0 ? L"-inf" : L"inf";
    // The largest double has 309 digits before the point, so 400 leaves room for them, the sign,
    // the point and the 6 decimals used for a negative precision; a larger precision adds its own
    // room.
    std::string buffer(400 + static_cast<std::size_t>(precision < 0 ? 0 : precision), '\0');
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                precision < 0 ? 6 : precision);
    return std::wstring(buffer.data(), result.ptr);
}

double ParseDoublePrefix(std::wstring_view text, std::size_t* consumed) { return ParseDoubleImpl(text, consumed); }
long ParseLongPrefix(std::wstring_view text, std::size_t* consumed) { return ParseLongImpl(text, consumed); }
double ParseDoublePrefix(std::string_view text, std::size_t* consumed) { return ParseDoubleImpl(text, consumed); }
long ParseLongPrefix(std::string_view text, std::size_t* consumed) { return ParseLongImpl(text, consumed); }

} // namespace qlm

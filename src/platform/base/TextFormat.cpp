/*
 * Turns a printf-style wide format and typed arguments into text without calling printf.
 * FormatTextV walks the format once, copies plain characters and parses a conversion into a Spec;
 * Convert then reads the argument's variant and passes numbers to FormatInteger or FormatFloating,
 * while it builds the text for c and s itself. These paths end in Pad, which applies the width.
 * Digits come from std::to_chars, so the C locale has no influence on them.
 */
#include "platform/base/TextFormat.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

namespace qlm {

namespace {

// Widths and precisions stop at this size: format texts come from files too
// (the language file), and "%999999999d" must not ask for gigabytes. No text
// of the program comes near it.
constexpr int kMaxFieldSize = 4096;

// The decimal number at format[i] (0 when none), at most kMaxFieldSize;
// i moves past all its digits.
int ReadFieldSize(std::wstring_view format, std::size_t& i)
{
    // The cap is applied after each digit, so the product never exceeds 40969 and cannot overflow:
    // "99999" goes 9, 99, 999, 4096, 4096. The remaining digits are still consumed, or they would
    // be taken for the conversion letter.
    int size = 0;
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9')
        size = std::min(size * 10 + (format[i++] - L'0'), kMaxFieldSize);
    return size;
}

// One parsed conversion. A precision of -1 means that none was given, which differs from 0: "%f"
// shows six decimals, "%.0f" none.
struct Spec {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    int width = 0;
    int precision = -1;
    wchar_t conversion = 0;
};

// Widens the body to spec.width and never shortens it. Left alignment wins over zero filling, and
// text conversions pass numeric as false, so they are filled with spaces whatever the flags say.
std::wstring Pad(std::wstring body, const Spec& spec, bool numeric)
{
    if (static_cast<int>(body.size()) >= spec.width)
        return body;
    const std::size_t fill = static_cast<std::size_t>(spec.width) - body.size();
    if (spec.left)
        return body + std::wstring(fill, L' ');
    if (spec.zero && numeric) {
        std::size_t signLength = 0;
        if (!body.empty() && (body[0] == L'-' || body[0] == L'+' || body[0] == L' '))
            signLength = 1;
        // Zeros go between the sign or 0x prefix and the digits. "%08.2f" of -3.14159 has the body
        // "-3.14" and becomes "-0003.14"; "%#06x" of 255 has "0xff" and becomes "0x00ff".
        if (body.size() >= signLength + 2 && body[signLength] == L'0' &&
            (body[signLength + 1] == L'x' || body[signLength + 1] == L'X'))
            signLength += 2;
        return body.substr(0, signLength) + std::wstring(fill, L'0') + body.substr(signLength);
    }
    return std::wstring(fill, L' ') + body;
}

std::wstring SignPrefix(bool negative, const Spec& spec)
{
    if (negative)
        return L"-";
    if (spec.plus)
        return L"+";
    if (spec.space)
        return L" ";
    return L"";
}

// Takes magnitude and sign apart, so the full unsigned 64-bit range fits. The sign and the '+' and
// ' ' flags count in base 10; in base 16 the prefix can only be 0x or 0X, and zero gets none.
std::wstring FormatInteger(unsigned long long magnitude, bool negative, const Spec& spec)
{
    int base = 10;
    if (spec.conversion == L'x' || spec.conversion == L'X')
        base = 16;
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, base);
    std::wstring digits(buffer, result.ptr);
    if (spec.conversion == L'X')
        for (auto& c : digits)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    // Precision is the least number of digits: "%.3d" of 5 gives "005", and "%.0d" of 0 gives no
    // digits.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            digits.clear();
        if (static_cast<int>(digits.size()) < spec.precision)
            digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), L'0');
    }
    std::wstring prefix;
    if (base == 10)
        prefix = SignPrefix(negative, spec);
    else if (spec.alt && magnitude != 0)
        prefix = spec.conversion == L'X' ? L"0X" : L"0x";
    // A given precision switches zero filling off, as in printf: "%06.3d" of 5 gives three spaces
    // and "005".
    Spec padSpec = spec;
    if (spec.precision >= 0)
        padSpec.zero = false;
    return Pad(prefix + digits, padSpec, true);
}

std::wstring FormatFloating(double value, const Spec& spec)
{
    // signbit also catches negative zero, which a comparison with 0 would miss; to_chars then sees
    // only the magnitude, and the sign returns through SignPrefix.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    std::wstring body;
    if (std::isnan(value) || std::isinf(value)) {
        body = std::isnan(value) ? L"nan" : L"inf";
        // Zero filling would put digits in front of "nan" or "inf", so these are padded with
        // spaces.
        Spec padSpec = spec;
        padSpec.zero = false;
        return Pad(SignPrefix(negative, spec) + body, padSpec, true);
    }
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format format = std::chars_format::fixed;
    if (spec.conversion == L'e' || spec.conversion == L'E')
        format = std::chars_format::scientific;
    else if (spec.conversion == L'g' || spec.conversion == L'G')
        format = std::chars_format::general;
    // The largest double has 309 digits before the point in fixed notation, so 400 plus the
    // precision holds any result and to_chars cannot run out of room.
    std::string buffer(400 + static_cast<std::size_t>(precision), '\0');
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format,
                                format == std::chars_format::general && precision == 0 ? 1 : precision);
    body.assign(buffer.data(), result.ptr);
    if (spec.alt && precision == 0 && format == std::chars_format::fixed)
        body += L'.';
    if (spec.conversion == L'E' || spec.conversion == L'G')
        for (auto& c : body)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return Pad(SignPrefix(negative, spec) + body, spec, true);
}

// Converts one argument according to the letter. A null arg leaves the starting value in place:
// "%d" and "%x" show 0, "%f" shows 0.000000, and "%s" and "%c" give only their padding.
std::wstring Convert(const Spec& spec, const FormatArg* arg)
{
    switch (spec.conversion) {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X': {
        unsigned long long magnitude = 0;
        bool negative = false;
        if (arg) {
            const auto& v = arg->Get();
            if (auto p = std::get_if<long long>(&v)) {
                if (spec.conversion == L'd' || spec.conversion == L'i') {
                    negative = *p < 0;
                    // The negation is done in unsigned arithmetic, because the smallest long long
                    // has no positive counterpart; it correctly gives 2^63.
                    magnitude = negative ? 0ULL - static_cast<unsigned long long>(*p)
                                         : static_cast<unsigned long long>(*p);
                } else {
                    // Unsigned conversions of a negative value show it as a 32-bit word.
                    magnitude = static_cast<unsigned long long>(*p);
                    // -1 under "%x" gives ffffffff, while a value below INT32_MIN keeps all its 64
                    // bits.
                    if (*p < 0 && *p >= INT32_MIN)
                        magnitude &= 0xFFFFFFFFULL;
                }
            } else if (auto q = std::get_if<unsigned long long>(&v)) {
                magnitude = *q;
            } else if (auto d = std::get_if<double>(&v)) {
                // The fraction is cut off toward zero: "%d" of -2.9 shows -2.
                const double truncated = std::trunc(*d);
                negative = truncated < 0;
                magnitude = static_cast<unsigned long long>(std::fabs(truncated));
            } else if (auto c = std::get_if<wchar_t>(&v)) {
                magnitude = static_cast<unsigned long long>(*c);
            }
        }
        return FormatInteger(magnitude, negative, spec);
    }
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G': {
        double value = 0;
        if (arg) {
            const auto& v = arg->Get();
            if (auto d = std::get_if<double>(&v))
                value = *d;
            else if (auto p = std::get_if<long long>(&v))
                value = static_cast<double>(*p);
            else if (auto q = std::get_if<unsigned long long>(&v))
                value = static_cast<double>(*q);
        }
        return FormatFloating(value, spec);
    }
    case L'c': {
        std::wstring body;
        if (arg) {
            const auto& v = arg->Get();
            if (auto c = std::get_if<wchar_t>(&v))
                body.assign(1, *c);
            else if (auto p = std::get_if<long long>(&v))
                body.assign(1, static_cast<wchar_t>(*p));
            else if (auto q = std::get_if<unsigned long long>(&v))
                body.assign(1, static_cast<wchar_t>(*q));
        }
        return Pad(body, spec, false);
    }
    case L's':
    case L'S': {
        // Kinds not tested below, a double for instance, leave the body empty.
        std::wstring body;
        if (arg) {
            const auto& v = arg->Get();
            if (auto s = std::get_if<std::wstring_view>(&v))
                body.assign(*s);
            else if (auto c = std::get_if<wchar_t>(&v))
                body.assign(1, *c);
            else if (auto p = std::get_if<long long>(&v))
                body = FormatInt(*p);
        }
        // For text the precision is a maximum, counted in wchar_t elements: "%.2s" of "abc" gives
        // "ab".
        if (spec.precision >= 0 && static_cast<int>(body.size()) > spec.precision)
            body.resize(static_cast<std::size_t>(spec.precision));
        return Pad(body, spec, false);
    }
    default:
        return std::wstring();
    }
}

} // namespace

// The arguments hold views of the caller's text, so that text must live until the call returns;
// the result is a string of its own.
std::wstring FormatTextV(std::wstring_view format, std::initializer_list<FormatArg> args)
{
    std::wstring out;
    out.reserve(format.size() + 16);
    const FormatArg* next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const wchar_t c = format[i];
        if (c != L'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == L'%') {
            out.push_back(L'%');
            ++i;
            continue;
        }
        Spec spec;
        for (; i < format.size(); ++i) {
            const wchar_t f = format[i];
            if (f == L'-')
                spec.left = true;
            else if (f == L'0')
                spec.zero = true;
            else if (f == L'+')
                spec.plus = true;
            else if (f == L' ')
                spec.space = true;
            else if (f == L'#')
                spec.alt = true;
            else
                break;
        }
        spec.width = ReadFieldSize(format, i);
        if (i < format.size() && format[i] == L'.') {
            ++i;
            spec.precision = ReadFieldSize(format, i);
        }
        // Length modifiers carry no meaning here.
        while (i < format.size() && (format[i] == L'l' || format[i] == L'h' || format[i] == L'I' ||
                                     format[i] == L'L' || format[i] == L'z' || format[i] == L'6' ||
                                     format[i] == L'4' || format[i] == L'3' || format[i] == L'2'))
            ++i;
        // A format that ends inside a conversion loses that fragment: "50%" gives "50".
        if (i >= format.size())
            break;
        spec.conversion = format[i++];
        // An argument is used up by any conversion letter, even an unknown one that yields no
        // text, so later arguments keep their places. "%%" was handled above and takes none;
        // surplus arguments are ignored.
        const FormatArg* arg = next != args.end() ? next : nullptr;
        if (next != args.end())
            ++next;
        out += Convert(spec, arg);
    }
    return out;
}

} // namespace qlm

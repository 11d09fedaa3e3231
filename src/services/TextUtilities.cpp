/*
 * Converts settings values to text and back, and holds the matching, splitting and summing helpers
 * built on plain strings. The pairs for colours, rectangles and fonts share a field order, so a
 * change to a writer needs the same change in its reader. EvaluateSum runs its expression through
 * SplitArguments and each operand through StrToDouble, which goes on to WideToAnsi. That path uses
 * static conversion buffer 0, so both functions overwrite a result held there and belong on the
 * user-interface thread.
 */
#include "services/TextUtilities.h"

#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

constexpr std::size_t kMaxCopyLength = 1023;

// SplitArguments separates at these two characters alone; a line break stays inside an argument.
bool IsArgumentBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Reads integers from a text as a scanf pattern of "%d" directives and
// literal characters would: white space in the pattern matches any white
// space (also none), a literal must match exactly, "%d" skips white space
// and needs at least one digit. Stops at the first mismatch; the targets
// not reached keep their values.
void ScanIntegers(std::wstring_view text, std::wstring_view pattern, std::span<int* const> targets)
{
    // This is the position in the text, while `next` counts the targets filled so far.
    std::size_t at = 0;
    std::size_t next = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (pattern.substr(p, 2) == L"%d") {
            if (next == targets.size())
                return;
            std::size_t consumed = 0;
            const long value = qlm::ParseLongPrefix(text.substr(at), &consumed);
            // Nothing consumed means that no number stands here, which a value of 0 alone could
            // not tell.
            if (consumed == 0)
                return;
            *targets[next++] = static_cast<int>(value);
            at += consumed;
            // Steps over the 'd'; the loop itself steps over the '%'.
            ++p;
        } else if (qlm::IsBlank(pattern[p])) {
            while (at < text.size() && qlm::IsBlank(text[at]))
                ++at;
        } else {
            if (at >= text.size() || text[at] != pattern[p])
                return;
            ++at;
        }
    }
}

} // namespace

void UnescapeText(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\') {
            out.push_back(text[i]);
            continue;
        }
        // Moves to the escaped character, so it is not looked at again: two backslashes and an n
        // give a backslash and an n, not a line feed.
        if (++i == text.size())
            break;
        switch (text[i]) {
        case L'a': out.push_back(L'\a'); break;
        case L'b': out.push_back(L'\b'); break;
        case L'f': out.push_back(L'\f'); break;
        case L'n': out.push_back(L'\n'); break;
        case L'r': out.push_back(L'\r'); break;
        case L't': out.push_back(L'\t'); break;
        case L'v': out.push_back(L'\v'); break;
        default: out.push_back(text[i]); break;
        }
    }
    text = std::move(out);
}

void TrimChar(std::wstring& text, wchar_t c)
{
    std::size_t end = text.find_last_not_of(c);
    // The text is empty or made of this character alone. Past this point another character exists,
    // so the search from the front below must find one.
    if (end == std::wstring::npos) {
        text.clear();
        return;
    }
    text.erase(end + 1);
    text.erase(0, text.find_first_not_of(c));
}

void PadRight(std::wstring& text, std::size_t width, wchar_t c)
{
    // The test also keeps the unsigned subtraction from wrapping round for a longer text.
    if (text.size() < width)
        text.append(width - text.size(), c);
}

std::wstring ColorToText(COLORREF colour)
{
    return qlm::FormatText(L"%d,%d,%d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF ColorFromText(std::wstring_view text)
{
    if (text.empty())
        return 0;
    // Channels start at 0, so missing fields count as 0: "10,20" gives 10 + 20 * 256 = 5130.
    std::array<long, 3> channels{};
    std::size_t field = 0;
    for (const std::wstring& part : qlm::Split(text, L',')) {
        if (field == channels.size())
            break;
        channels[field++] = qlm::ParseLongPrefix(part);
    }
    const unsigned long value = static_cast<unsigned long>(channels[0]) + (static_cast<unsigned long>(channels[1]) << 8) +
                                (static_cast<unsigned long>(channels[2]) << 16);
    return static_cast<COLORREF>(value);
}

std::wstring BoolToText(bool flag) { return flag ? L"True" : L"False"; }

bool TextToBool(std::wstring_view text)
{
    for (std::wstring_view yes : {L"True", L"Yes", L"On", L"1", L"T"}) {
        if (qlm::EqualsNoCase(text, yes))
            return true;
    }
    return false;
}

std::wstring RectToText(const CRect& rect)
{
    return qlm::FormatText(L"Left %d, Top %d, Right %d, Bottom %d", rect.left, rect.top, rect.right, rect.bottom);
}

void TextToRect(std::wstring_view text, CRect& rect)
{
    // The order must be that of the numbers in the pattern. "Left 5, Top 7" sets these two members
    // and stops at the missing comma, leaving right and bottom alone.
    int* const targets[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    ScanIntegers(text, L"Left %d, Top %d, Right %d, Bottom %d", targets);
}

std::wstring LogFontToText(const LOGFONT& font)
{
    std::wstring style;
    if (font.lfItalic)
        style += L'I';
    if (font.lfUnderline)
        style += L'U';
    if (font.lfStrikeOut)
        style += L'S';
    std::wstring text = qlm::FormatText(L"%s,%d,%d,%s", font.FaceName(), font.lfHeight, font.lfWeight, style);
    // The order is that of cases 4 to 11 in TextToLogFont. A zero leaves an empty field, so later
    // fields keep their places: weight 400, no style and character set 204 give
    // "Arial,-13,400,,,204".
    const long optional[] = {font.lfOutPrecision, font.lfCharSet,     font.lfClipPrecision, font.lfQuality,
                             font.lfOrientation,  font.lfEscapement,  font.lfWidth,         font.lfPitchAndFamily};
    for (long value : optional) {
        text += L',';
        if (value != 0)
            text += qlm::FormatInt(value);
    }
    // Dropping these commas loses nothing, as the reader leaves fields that are not there at their
    // cleared values.
    while (!text.empty() && text.back() == L',')
        text.pop_back();
    return text;
}

LOGFONT TextToLogFont(std::wstring_view text)
{
    LOGFONT font;
    if (text.empty())
        return font;
    const std::vector<std::wstring> fields = qlm::Split(text, L',');
    for (std::size_t i = 0; i < fields.size() && i < 12; ++i) {
        const std::wstring& field = fields[i];
        const long number = qlm::ParseLongPrefix(field);
        // Keeps the low 8 bits of the number, so 261 becomes 5; the cases for byte-sized members
        // use it.
        const auto byte = static_cast<std::uint8_t>(number);
        switch (i) {
        case 0: font.SetFaceName(field); break;
        case 1: font.lfHeight = static_cast<std::int32_t>(number); break;
        case 2: font.lfWeight = static_cast<std::int32_t>(number); break;
        case 3:
            // The letters may stand in any order, but must be capitals.
            font.lfItalic = field.find(L'I') != std::wstring::npos;
            font.lfUnderline = field.find(L'U') != std::wstring::npos;
            font.lfStrikeOut = field.find(L'S') != std::wstring::npos;
            break;
        case 4: font.lfOutPrecision = byte; break;
        case 5: font.lfCharSet = byte; break;
        case 6: font.lfClipPrecision = byte; break;
        case 7: font.lfQuality = byte; break;
        case 8: font.lfOrientation = static_cast<std::int32_t>(number); break;
        case 9: font.lfEscapement = static_cast<std::int32_t>(number); break;
        case 10: font.lfWidth = static_cast<std::int32_t>(number); break;
        case 11: font.lfPitchAndFamily = byte; break;
        }
    }
    return font;
}

// One index serves both texts, because each pattern character before a final "*" takes exactly one
// text character. "AB#*" matches "AB12": "#" takes the 1 and "*" accepts the rest from the 2 on.
// "AB1" fails, since the text ends where "*" needs a character.
bool MatchWildcard(std::wstring_view pattern, std::wstring_view text)
{
    for (std::size_t i = 0;; ++i) {
        const bool patternEnd = i >= pattern.size();
        const bool textEnd = i >= text.size();
        if (patternEnd && textEnd)
            return true;
        // Equality comes before the special characters, so a "*" inside the pattern can still
        // match a "*" in the text.
        if (!patternEnd && !textEnd && pattern[i] == text[i])
            continue;
        if (textEnd || patternEnd)
            return false;
        switch (pattern[i]) {
        case L'#':
            if (text[i] < L'0' || text[i] > L'9')
                return false;
            break;
        case L'?': break;
        // A "*" that is not the last pattern character matches nothing but itself.
        case L'*': return i + 1 == pattern.size();
        default: return false;
        }
    }
}

std::wstring CountedToText(std::span<const std::uint16_t> counted)
{
    if (counted.empty())
        return {};
    std::size_t length = counted[0];
    // The empty case has returned, so the size less one cannot wrap. A count of 5 with two
    // characters behind it gives a length of 2.
    length = std::min({length, counted.size() - 1, kMaxCopyLength});
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 1; i <= length; ++i)
        text.push_back(static_cast<wchar_t>(counted[i]));
    return text;
}

std::wstring CopyTextMax(std::wstring_view text) { return std::wstring(text.substr(0, kMaxCopyLength)); }

std::vector<std::wstring> SplitArguments(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && IsArgumentBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::wstring argument;
        bool quoted = false;
        // Inside quotes blanks belong to the argument, and a quote left open runs to the end of
        // the line. A pair of quotes alone still yields an empty argument.
        while (i < line.size() && (quoted || !IsArgumentBlank(line[i]))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == L'\\') {
                ++slashes;
                ++i;
            }
            if (i == line.size() || line[i] != L'"') {
                argument.append(slashes, L'\\');
                // After backslashes the next character is left for the loop condition, so that a
                // blank behind them still ends the argument.
                if (slashes == 0)
                    argument.push_back(line[i++]);
                continue;
            }
            // Three backslashes and a quote give one backslash and a literal quote; two give one
            // backslash, and the quote switches the state.
            argument.append(slashes / 2, L'\\');
            if (slashes % 2 == 1) {
                argument.push_back(L'"');
                ++i;
                continue;
            }
            // Adds a literal quote and steps onto the second one, which then switches the state
            // below.
            if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                argument.push_back(L'"');
                ++i;
            }
            quoted = !quoted;
            ++i;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

double EvaluateSum(std::wstring_view expression, std::span<const std::wstring> values)
{
    // Starting with "+" and 0 makes the first operand the initial total. "2 + 3 * 4" runs 2, 5,
    // 20.
    wchar_t operation = L'+';
    double total = 0;
    for (const std::wstring& argument : SplitArguments(expression)) {
        // A sign counts as an operator only when it stands alone, so "-5" is an operand. The
        // operation stays in force until the next one: "2 + 3 4" gives 9.
        if (argument == L"+" || argument == L"-" || argument == L"/" || argument == L"*") {
            operation = argument[0];
            continue;
        }
        std::wstring_view operand = argument;
        for (const std::wstring& value : values) {
            const std::size_t equals = value.find(L'=');
            if (equals != std::wstring::npos && std::wstring_view(value).substr(0, equals) == argument) {
                operand = std::wstring_view(value).substr(equals + 1);
                break;
            }
        }
        const double number = StrToDouble(operand);
        switch (operation) {
        case L'+': total += number; break;
        case L'-': total -= number; break;
        case L'/': total /= number; break;
        case L'*': total *= number; break;
        }
    }
    return total;
}

double StrToDouble(std::wstring_view text)
{
    // The view need not end in a terminator, which WideToAnsi relies on.
    const std::wstring copy(text);
    const char* bytes = WideToAnsi(copy.c_str(), 0);
    return qlm::ParseDoublePrefix(std::string_view(bytes ? bytes : ""));
}

void DebugTraceText(std::wstring_view text)
{
    // The cut counts wide characters before the conversion, so the UTF-8 line may hold more bytes
    // than that.
    std::cerr << qlm::ToUtf8(text.substr(0, kMaxCopyLength)) << '\n';
}

/*
 * Converts between the lighting wizard's typed or stored text and its integer values, and holds a
 * few of its calculations. Fields of kind 'f' are decimals on screen and thousandths in memory;
 * other kinds are whole numbers in both. Parsing and formatting must therefore keep the same scale
 * and separator. The remaining functions read presets and comments, match tap-off references, and
 * work out run lengths and list ranges. All depend on their arguments alone.
 */
#include "pricing/reference/LightingText.h"

#include "services/TextUtilities.h"
#include "bom/SheetValueLines.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/DbfQuote.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

namespace {

// Beyond this a number typed into a field cannot be a length or a count of
// the wizard; it is held here so that the caller's range refuses it.
constexpr double kFieldLimit = 9.0e15;

// "AB+CD" gives "AB". A plus in first place is left alone, since cutting there would leave
// nothing.
std::wstring CutAtPlus(const std::wstring& text)
{
    const std::size_t plus = text.find(L'+');
    return plus == std::wstring::npos || plus == 0 ? text : text.substr(0, plus);
}

} // namespace

// Gives thousandths for kind 'f', so "2,75" with a comma separator is 2750. No value means the
// text is not a number at all; checking the range is left to the caller.
std::optional<std::int64_t> ParseLightingField(std::wstring_view text, wchar_t separator, char kind)
{
    std::wstring trimmed = qlm::Trim(text);
    bool digit = false;
    // A minus sign, a letter or an inner space refuses the whole field. The digit flag also
    // refuses a lone separator and empty text.
    for (wchar_t c : trimmed) {
        if (c >= L'0' && c <= L'9')
            digit = true;
        else if (c != L'.' && c != separator)
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    double value = 0;
    if (kind == 'f') {
        std::replace(trimmed.begin(), trimmed.end(), separator, L'.');
        // Rounded because the product can fall just below the whole number, and the cast at the
        // end would then cut off a thousandth.
        value = std::round(qlm::ParseDoublePrefix(std::wstring_view(trimmed)) * 1000.0);
    } else {
        value = static_cast<double>(qlm::ParseLongPrefix(std::wstring_view(trimmed)));
    }
    // The limit must come before the cast, since converting a double outside the 64-bit range is
    // undefined.
    return static_cast<std::int64_t>(std::clamp(value, -kFieldLimit, kFieldLimit));
}

// "%g" drops trailing zeros, so 2750 reads "2.75" and 3000 reads "3" before the separator is put
// in. It keeps six significant digits.
std::wstring FormatLightingBound(std::int64_t bound, char kind, wchar_t separator)
{
    if (kind != 'f')
        return qlm::FormatText(L"%d", static_cast<long long>(bound));
    std::wstring text = qlm::FormatText(L"%g", static_cast<double>(bound) / 1000.0);
    std::replace(text.begin(), text.end(), L'.', separator);
    return text;
}

// Two decimals are a minimum, not a limit. With a comma, 3000 gives "3,00" and 2500 gives "2,50",
// while 2755 stays "2,755".
std::wstring FormatLightingField(std::int64_t value, char kind, wchar_t separator, bool twoDecimals)
{
    std::wstring text = FormatLightingBound(value, kind, separator);
    if (kind != 'f' || !twoDecimals)
        return text;
    const std::size_t point = text.find(separator);
    if (point == std::wstring::npos)
        return text + separator + L"00";
    const std::size_t decimals = text.size() - point - 1;
    if (decimals < 2)
        text.append(2 - decimals, L'0');
    return text;
}

// Reads alternating names and values parted by "/". With a range of 1 to 100, "A/10/B/200" keeps A
// with 10 and drops B.
std::vector<CLightingPreset> ParseLightingPresets(std::wstring_view text, int minimum, int maximum)
{
    std::vector<CLightingPreset> presets;
    while (!text.empty()) {
        const std::size_t slash = text.find(L'/');
        // A last name with no value after it is ignored.
        if (slash == std::wstring_view::npos)
            break;
        CLightingPreset preset{std::wstring(text.substr(0, slash)), 0};
        text.remove_prefix(slash + 1);
        const long value = qlm::ParseLongPrefix(text);
        if (value >= minimum && value <= maximum) {
            preset.m_nValue = static_cast<int>(value);
            presets.push_back(std::move(preset));
        }
        // Runs for dropped presets too, so that the next turn starts at a name again.
        const std::size_t next = text.find(L'/');
        if (next == std::wstring_view::npos)
            break;
        text.remove_prefix(next + 1);
    }
    return presets;
}

std::array<std::wstring, 3> SplitLightingComment(std::wstring_view comment)
{
    const std::vector<std::wstring> lines = CommentLines(comment, 3);
    // Lines the comment does not fill stay a single space, not an empty string.
    std::array<std::wstring, 3> three{L" ", L" ", L" "};
    std::copy_n(lines.begin(), std::min<std::size_t>(lines.size(), three.size()), three.begin());
    return three;
}

// The low bits hold m_nFct - 1 and one higher bit tells which reference matched: m_nFct 3 gives
// 65538 through m_strRef1 and 131074 through m_strRef2. That bit makes every match non-zero, so 0
// can mean not found. The first matching row wins.
int LightingTapOffCode(const std::vector<CLightingTapOffRow>& rows, std::wstring_view reference)
{
    for (const CLightingTapOffRow& row : rows) {
        // With 0 the subtraction would give -1, which sets all bits and hides which reference
        // matched.
        if (row.m_nFct < 1)
            continue;
        if (CutAtPlus(row.m_strRef1) == reference)
            return (row.m_nFct - 1) | (1 << 16);
        if (CutAtPlus(row.m_strRef2) == reference)
            return (row.m_nFct - 1) | (1 << 17);
    }
    return 0;
}

// Takes the shorter of two lengths. For a dimension of 10000 and a spacing of 3000 these are 8200
// and 9000, so 8200; up to a spacing of 2200 the second one decides. The sums are done in 64 bits
// and clamped. A small dimension gives a negative length, which callers must expect.
int LightingRunLength(int dimension, int lightSpacing)
{
    const std::int64_t longer = static_cast<std::int64_t>(dimension) - lightSpacing + 1200;
    const std::int64_t shorter = static_cast<std::int64_t>(dimension) - 1000;
    return static_cast<int>(std::clamp<std::int64_t>(std::min(longer, shorter), std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// Offers half to double the count: 10 gives 5 to 20, and 1 gives 1 to 2. A count below 1 returns
// {1, 0}, whose end lies before its start, so a loop over it does nothing.
std::pair<int, int> LightingListRange(int count)
{
    if (count < 1)
        return {1, 0};
    const std::int64_t low = std::max(count / 2, 1);
    const std::int64_t high = 2 * static_cast<std::int64_t>(count);
    if (high - low + 1 <= kLightingListMax)
        return {static_cast<int>(low), static_cast<int>(high)};
    // Centred on the count, so that the counted value stays in the list.
    const std::int64_t from = std::max<std::int64_t>(count - kLightingListMax / 2, 1);
    // Computed in 64 bits and capped, so a count near the largest int shortens the list instead of
    // overflowing.
    const std::int64_t to = std::min<std::int64_t>(from + kLightingListMax - 1, std::numeric_limits<int>::max());
    return {static_cast<int>(from), static_cast<int>(to)};
}

// The reference is converted to the OEM code page before quoting, so the quotes are chosen for the
// bytes that end up in the expression. Either reference field may match.
std::string LightingTapOffQuery(std::wstring_view reference)
{
    const std::string literal = qlm::QuoteDbfText(qlm::WideToOemText(reference));
    return "REF1 = " + literal + " .OR. REF2 = " + literal;
}

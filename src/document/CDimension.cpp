/*
 * Converts lengths between millimetres and text through two unit lists, one for typing and one for
 * display, and one base coefficient. The factory functions build an object by cutting
 * '|'-separated text into formats and symbols and pairing them with factors. Output divides by the
 * base coefficient and then by a unit's factor; parsing multiplies in the reverse order. The two
 * lists are independent, so a symbol that is shown need not be one that can be typed.
 * FormatCompound needs the display list ordered from largest to smallest unit.
 */
#include "document/CDimension.h"

#include "services/CDimUnitEntry.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr std::size_t kMaxFactors = 20;

// The fields of a '|'-separated list; a final '|' ends the last field
// rather than starting an empty one.
std::vector<std::wstring> Fields(std::wstring_view text)
{
    if (text.empty())
        return {};
    std::vector<std::wstring> fields = qlm::Split(text, L'|');
    if (text.back() == L'|')
        fields.pop_back();
    return fields;
}

std::vector<double> Factors(std::wstring_view text)
{
    std::vector<double> factors;
    for (const std::wstring& field : Fields(text)) {
        if (factors.size() == kMaxFactors)
            break;
        // A field that holds no number still takes its place, so the factors after it stay paired
        // with their own units.
        factors.push_back(qlm::ParseDoublePrefix(std::wstring_view(field)));
    }
    return factors;
}

bool IsNumberChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'.'; }

// The tokens of a term: blank-separated, and a token that has met a
// character other than a digit or the point ends before the next digit or
// point ("1m20cm" gives "1m" and "20cm", "m20" gives "m" and "20").
std::vector<std::wstring_view> Tokens(std::wstring_view term)
{
    std::vector<std::wstring_view> tokens;
    std::size_t pos = 0;
    while (true) {
        while (pos < term.size() && term[pos] == L' ')
            ++pos;
        if (pos == term.size())
            return tokens;
        const std::size_t start = pos;
        // The first character of a token never ends it, so each pass consumes at least one
        // character and the loop terminates.
        bool seenOther = false;
        for (; pos < term.size() && term[pos] != L' '; ++pos) {
            const bool number = IsNumberChar(term[pos]);
            if (number && seenOther)
                break;
            seenOther = seenOther || !number;
        }
        tokens.push_back(term.substr(start, pos - start));
    }
}

// A number made of digits and the point; `valid` is cleared unless the
// whole text is one number.
double ReadNumber(std::wstring_view text, bool& valid)
{
    std::size_t used = 0;
    const double value = qlm::ParseDoublePrefix(text, &used);
    if (text.empty() || used != text.size())
        valid = false;
    return value;
}

// Whether the format writes the number as its digits alone: "%.0f" and a
// whole, non-negative number below 10^15. Such a number needs no general
// formatter, and reads back as itself.
bool WritesWhole(std::wstring_view format, double value)
{
    // The sign bit is tested because -0.0 compares equal to zero yet prints with a minus. Below
    // 10^15 a double holds whole numbers exactly, and the cast to an integer cannot overflow.
    return format == L"%.0f" && !std::signbit(value) && value < 1e15 && value == std::trunc(value);
}

// The decimal digits of a whole number, appended.
void AppendDigits(std::wstring& out, unsigned long long value)
{
    // Twenty places hold the largest 64-bit value. Digits are filled in from the end, and the
    // do-while writes one "0" for zero.
    wchar_t digits[20];
    std::size_t first = std::size(digits);
    do {
        digits[--first] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(digits + first, std::size(digits) - first);
}

} // namespace

const CDimension& CDimension::Metric()
{
    static const CDimension metric = *CreateMetric();
    return metric;
}

std::unique_ptr<CDimension> CDimension::CreateMetric()
{
    auto units = std::make_unique<CDimension>(1.0);
    // Display symbols carry a trailing blank to separate the parts of a compound length. Input
    // symbols have none, because ParseTerm compares them with trimmed text.
    units->SetInputUnits(L"%f|km|%f|m|%f|cm|%f|mm", {1000000.0, 1000.0, 10.0, 1.0});
    units->SetDisplayUnits(L"%.0f|m |%.0f|cm |%.0f|mm", {1000.0, 10.0, 1.0});
    return units;
}

std::unique_ptr<CDimension> CDimension::CreateFromEntry(const CDimUnitEntry& entry)
{
    std::size_t used = 0;
    double base = qlm::ParseDoublePrefix(std::wstring_view(entry.m_strBaseCoef), &used);
    // FromInternal divides by this coefficient, so zero must not get through.
    if (used == 0 || base == 0.0 || !std::isfinite(base))
        base = 1.0;
    auto units = std::make_unique<CDimension>(base);
    units->SetInputUnits(entry.m_strInputStr, Factors(entry.m_strInputCoef));
    units->SetDisplayUnits(entry.m_strOutputStr, Factors(entry.m_strOutputCoef));
    return units;
}

std::unique_ptr<CDimension> CDimension::CreateForNumber(int number, std::span<const CDimUnitEntry> entries, int* chosen)
{
    for (const CDimUnitEntry& entry : entries) {
        if (qlm::ParseIntOrZero(entry.m_strIdd) == number) {
            if (chosen)
                *chosen = number;
            return CreateFromEntry(entry);
        }
    }
    if (chosen)
        *chosen = -1;
    return CreateMetric();
}

void CDimension::FillUnits(std::vector<CDimUnit>& units, std::wstring_view text, std::span<const double> factors)
{
    const std::vector<std::wstring> fields = Fields(text);
    // Entries past the last pair are kept, so a second call with fewer units leaves the later ones
    // of the first call in place.
    for (std::size_t i = 0; i < factors.size() && 2 * i < fields.size(); ++i) {
        CDimUnit unit{fields[2 * i], 2 * i + 1 < fields.size() ? fields[2 * i + 1] : std::wstring(), factors[i]};
        if (i < units.size())
            units[i] = std::move(unit);
        else
            units.push_back(std::move(unit));
    }
}

void CDimension::SetInputUnits(std::wstring_view text, std::span<const double> factors)
{
    FillUnits(m_arrInputUnits, text, factors);
}

void CDimension::SetInputUnits(std::wstring_view text, std::initializer_list<double> factors)
{
    FillUnits(m_arrInputUnits, text, std::span<const double>(factors.begin(), factors.size()));
}

void CDimension::SetDisplayUnits(std::wstring_view text, std::span<const double> factors)
{
    FillUnits(m_arrDisplayUnits, text, factors);
}

void CDimension::SetDisplayUnits(std::wstring_view text, std::initializer_list<double> factors)
{
    FillUnits(m_arrDisplayUnits, text, std::span<const double>(factors.begin(), factors.size()));
}

const CDimUnit* CDimension::MainDisplayUnit() const
{
    // The comparison is exact, and the first unit with factor 1.0 wins. The pointer refers into
    // the list and holds only until the list changes.
    for (const CDimUnit& unit : m_arrDisplayUnits)
        if (unit.m_dFactor == 1.0)
            return &unit;
    return nullptr;
}

std::wstring CDimension::Format(double length) const
{
    const CDimUnit* main = MainDisplayUnit();
    if (!main)
        return {};
    std::wstring out = qlm::FormatText(main->m_strFormat, FromInternal(length));
    if (m_bShowSymbol)
        out += main->m_strSymbol;
    return out;
}

std::wstring CDimension::FormatCompound(double length) const
{
    // The sign is taken off here and put back once at the end, so rounding and truncation work on
    // the magnitude. For example, 1234.6 is first rounded to 1235, then gives 1 m with 235 left,
    // 23 cm with 5 left, and 5 mm.
    double x = FromInternal(length);
    const bool negative = x < 0;
    if (negative)
        x = -x;
    std::wstring out;
    if (!m_arrDisplayUnits.empty()) {
        // Round to what the last unit shows first, so that a last unit that
        // rounds up to a whole larger unit carries into it.
        const CDimUnit& last = m_arrDisplayUnits.back();
        if (last.m_dFactor != 0.0 && WritesWhole(last.m_strFormat, x / last.m_dFactor)) {
            // Already what the last unit shows.
            x = (x / last.m_dFactor) * last.m_dFactor;
        } else if (last.m_dFactor != 0.0) {
            std::size_t used = 0;
            const std::wstring shown = qlm::FormatText(last.m_strFormat, x / last.m_dFactor);
            const double value = qlm::ParseDoublePrefix(std::wstring_view(shown), &used);
            // If the format puts other text before the number, nothing can be read back and x
            // stays unrounded.
            if (used > 0 && std::isfinite(value))
                x = value * last.m_dFactor;
        }
    }
    for (std::size_t i = 0; i < m_arrDisplayUnits.size(); ++i) {
        const CDimUnit& unit = m_arrDisplayUnits[i];
        double q = x / unit.m_dFactor;
        // The last unit keeps its fraction for its format to write. For the others, 0.3 / 0.1
        // gives 2.9999999999999996, which plain truncation would turn into 2 instead of 3.
        if (i + 1 < m_arrDisplayUnits.size())
            q = std::trunc(q + 1e-9); // whole units; the tolerance absorbs binary noise
        // Units with a zero count are left out: 1005 mm reads "1m 5mm".
        if (q != 0) {
            // The tolerance can lift q slightly above the true quotient; without the clamp a tiny
            // negative remainder would pass to the next unit.
            x = std::max(0.0, x - q * unit.m_dFactor);
            if (WritesWhole(unit.m_strFormat, q))
                AppendDigits(out, static_cast<unsigned long long>(q));
            else
                out += qlm::FormatText(unit.m_strFormat, q);
            out += unit.m_strSymbol;
        }
    }
    if (out.empty()) {
        // Nothing to write in any unit: zero, without a sign.
        if (const CDimUnit* main = MainDisplayUnit()) {
            // A length of -0.3 mm also ends here as "0mm". The symbol depends on m_bShowSymbol
            // here, whereas the loop above writes symbols regardless.
            out = qlm::FormatText(main->m_strFormat, 0.0);
            if (m_bShowSymbol)
                out += main->m_strSymbol;
        }
        return out;
    }
    return negative ? L"-" + out : out;
}

double CDimension::Parse(std::wstring_view text, double* out, bool* valid) const
{
    double sum = 0.0;
    bool ok = true;
    int sign = 1;
    bool firstTerm = true;
    while (!text.empty()) {
        // The sign found here applies to the next term. "2m-30cm" adds 2000, then subtracts 300,
        // giving 1700. Errors don't stop the loop: "2m+5x" still returns 2000, with *valid false.
        const std::size_t cut = text.find_first_of(L"+-");
        const std::wstring_view term = cut == std::wstring_view::npos ? text : text.substr(0, cut);
        bool termValid = true;
        sum += sign * ParseTerm(term, termValid);
        // Only the first term may be empty, before a leading sign.
        if (!termValid && !(firstTerm && cut != std::wstring_view::npos && qlm::Trim(term).empty()))
            ok = false;
        // From here on an empty term is an error: "-5" is well formed, "5--3" is not.
        firstTerm = false;
        if (cut == std::wstring_view::npos)
            break;
        sign = text[cut] == L'-' ? -1 : 1;
        text.remove_prefix(cut + 1);
        // The loop ends on empty text, so ParseTerm would never see the missing term of "5+".
        if (text.empty())
            ok = false; // a sign with no term after it
    }
    if (firstTerm)
        ok = false; // no text at all
    if (valid)
        *valid = ok;
    return ToInternal(sum, out);
}

double CDimension::ParseTerm(std::wstring_view term, bool& valid) const
{
    while (!term.empty() && qlm::IsBlank(term.front()))
        term.remove_prefix(1);
    const std::vector<std::wstring_view> tokens = Tokens(term);
    if (tokens.empty())
        valid = false;
    double sum = 0.0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::wstring_view token = tokens[i];
        std::size_t split = 0;
        while (split < token.size() && IsNumberChar(token[split]))
            ++split;
        // A token that starts with a symbol has no digits, which clears `valid`; the flag is never
        // set back to true here.
        const double number = ReadNumber(token.substr(0, split), valid);
        std::wstring unitText;
        if (split == token.size()) {
            // A number standing alone takes the next token as its symbol and consumes it, so "2 m"
            // equals "2m". In "2 3" the "3" is looked up as a symbol, fails, and the pair adds
            // nothing.
            if (i + 1 < tokens.size())
                unitText = qlm::Trim(tokens[++i]);
        } else {
            unitText = qlm::Trim(token.substr(split));
        }
        // In "1m 5" the last number has no symbol and counts in main units, giving 1005 in the
        // metric system.
        if (unitText.empty()) {
            sum += number;
            continue;
        }
        const CDimUnit* unit = nullptr;
        for (const CDimUnit& u : m_arrInputUnits)
            if (u.m_strSymbol == unitText) {
                unit = &u;
                break;
            }
        if (unit)
            sum += number * unit->m_dFactor;
        else
            valid = false;
    }
    return sum;
}

double CDimension::ToInternal(double value, double* out) const
{
    // With a base coefficient of 25.4, 2 main units become 50.8 mm.
    const double result = value * m_dBaseCoef;
    if (out)
        *out = result;
    return result;
}

double CDimension::FromInternal(double value, double* out) const
{
    const double result = value / m_dBaseCoef;
    if (out)
        *out = result;
    return result;
}

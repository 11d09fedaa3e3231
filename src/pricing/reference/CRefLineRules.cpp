// The rule engine of a reference line: the formula rules of REF_FORM, which
// turn the line's counters into references through a small quantity
// language, and the tap-off rules of REF_COFF, which turn its tap-off slots
// into references. Quantities are whole numbers held within the 64-bit
// range while a formula is read and within 32 bits in the items.

#include "pricing/reference/CRefLine.h"

#include "platform/base/NumberText.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CRefParams.h"
#include "pricing/reference/CRefTables.h"

#include <bit>
#include <cstdlib>
#include <limits>

namespace {

// A rule naming this counter applies without a look at the counter's value, and its base quantity
// is 1.
constexpr int kAlwaysCounter = 45;

std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return (b > 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int64_t SaturatedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    return product;
}

long NumberAt(const std::wstring& text, std::size_t pos)
{
    // The position is checked first because substr throws when it lies beyond the end; a missing
    // number reads as 0.
    return pos < text.size() ? qlm::ParseLongPrefix(std::wstring_view(text).substr(pos)) : 0;
}

std::wstring Trim(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// The two counters of a formula rule: c, and d (equal to c when the rule
// names no usable second counter). False when the rule does not apply.
struct CRuleCounters {
    int c = 0;
    int d = 0;
    int Sum(const CRefLine& line) const
    {
        // d is added only when it differs from c, otherwise a rule with one counter would count it
        // twice.
        return ClampToInt32(static_cast<std::int64_t>(line.Counter(c)) + (d != c ? line.Counter(d) : 0));
    }
};

// Reads the "c" or "c-d" at the start of a rule. A rule whose counters are all below 1 doesn't
// apply, except for the always counter.
bool ReadCounters(const CRefLine& line, const std::wstring& fct, CRuleCounters& counters)
{
    const long c = qlm::ParseLongPrefix(std::wstring_view(fct));
    if (c < 0 || c > kAlwaysCounter)
        return false;
    counters.c = static_cast<int>(c);
    counters.d = counters.c;
    const std::size_t dash = fct.find(L'-');
    if (dash != std::wstring::npos && dash >= 1) {
        const long d = NumberAt(fct, dash + 1);
        // A second counter that is out of range, the same as the first or empty is ignored rather
        // than making the rule fail.
        if (d >= 0 && d <= 44 && d != c && line.Counter(static_cast<int>(d)) >= 1)
            counters.d = static_cast<int>(d);
    }
    if (counters.c != kAlwaysCounter && line.Counter(counters.c) < 1) {
        if (counters.d == counters.c)
            return false;
        // With the first counter empty the second takes its place: "3-5" with counter 3 at 0 and
        // counter 5 at 2 acts as a rule on counter 5 alone, which also decides the item kind.
        counters.c = counters.d;
    }
    return true;
}

// Sorts the item by the counter that produced it, with 2 for counters no test names. The line kind
// matters where counters are shared: 28 gives kind 0 on most lines but 5 on a JDP line.
int ItemKindOf(int c, int lineKind)
{
    int kind = 2;
    if (c <= 2 || ((c == 28 || c == 29) && lineKind != kRefKindJDP) ||
        ((c == 30 || c == 31) && (lineKind == kRefKindJSA || lineKind == kRefKindJSC)))
        kind = 0;
    if ((c >= 3 && c <= 8) || c == kAlwaysCounter)
        kind = 1;
    if ((c >= 9 && c <= 12) || c == 44)
        kind = 4;
    if ((c >= 13 && c <= 15) || (lineKind == kRefKindJDP && c >= 24 && c <= 36))
        kind = 5;
    return kind;
}

// Whether the condition a PARAM names lets the rule apply to the line.
bool ConditionHolds(const CRefLine& line, const std::wstring& param, int specialMode)
{
    // A condition is a two-letter code, a colon and at least one character. A PARAM of another
    // shape restricts nothing, and neither does an unknown code at the end.
    if (param.size() <= 3 || param[2] != L':')
        return true;
    const wchar_t fourth = param[3];
    const std::wstring code = param.substr(0, 2);
    const int kind = line.m_nKind;
    if (code == L"AP")
        return line.m_nFamily >= 0 && line.m_nFamily <= 9 &&
               param.find(static_cast<wchar_t>(L'0' + line.m_nFamily)) != std::wstring::npos;
    if (code == L"4D") {
        if (kind != kRefKindJSA && kind != kRefKindJsa && kind != kRefKindJSC)
            return true;
        // The presence of a 1 must agree with counter 8 being nonzero, so "4D:0" asks for an empty
        // counter.
        return (param.find(L'1') != std::wstring::npos) == (line.Counter(8) != 0);
    }
    if (code == L"CH")
        return kind != kRefKindJDP || NumberAt(param, 3) == line.Counter(13);
    // The figure is converted to the scale of counter 13 before comparing: 20 gives (20 - 8) / 4 =
    // 3.
    if (code == L"EP")
        return kind != kRefKindJDP || (NumberAt(param, 3) - 8) / 4 == line.Counter(13);
    if (code == L"FL") {
        const long m = NumberAt(param, 3);
        // A mask of 0 has no lowest bit, and the shift below would then be by 32 places, which is
        // undefined; such a rule doesn't apply.
        if (m <= 0)
            return false;
        const std::uint32_t mask = static_cast<std::uint32_t>(std::min<long>(m, 0x7FFFFFFF));
        const std::size_t colon = param.find(L':', 3);
        const std::uint32_t v = colon == std::wstring::npos ? 0 : static_cast<std::uint32_t>(NumberAt(param, colon + 1));
        // The text is "FL:mask:value", the value counted from the mask's lowest bit. "FL:12:2"
        // shifts 2 up by two places to 8, so counter 42 must have bit 3 set and bit 2 clear.
        // Without a value the masked bits must all be 0.
        const std::uint32_t shifted = v << std::countr_zero(mask);
        return (static_cast<std::uint32_t>(line.Counter(42)) & mask) == shifted;
    }
    if (code == L"IP")
        return Contains(param, L"54") == (line.m_nArrangement == 5 || line.m_nArrangement == 6);
    if (code == L"Jx")
        return fourth == RefVariantLetter(kind, specialMode);
    if (code == L"LU") {
        // The variant is only compared for family 3 with a variant below 10; other lines pass.
        if (line.m_nFamily != 3 || line.m_nVariant >= 10)
            return true;
        return line.m_nVariant >= 0 && fourth == static_cast<wchar_t>(L'0' + line.m_nVariant);
    }
    if (code == L"ZG")
        return (fourth == L'1') == (line.m_nSpacing <= 200);
    return true;
}

// The reading of one formula of a rule over one line.
class CFormulaReader {
public:
    // The running total starts as the counters' sum when the formula has quantity terms. The terms
    // use it up as they are read, so one reader serves one formula, read from left to right. The
    // counters are kept by reference and must outlive the reader.
    CFormulaReader(CRefLine& line, CRefTables& tables, const CRuleCounters& counters, bool quantityTerms)
        : m_line(line), m_tables(tables), m_counters(counters)
    {
        if (quantityTerms)
            m_remainder = counters.Sum(line);
    }

    // The value of a term that is no reference: a number, a keyword or a
    // quantity term; 0 for anything else.
    std::int64_t Value(const std::wstring& term)
    {
        const long number = qlm::ParseLongPrefix(std::wstring_view(term));
        // A term that starts with a nonzero number is that number and isn't looked up as a
        // reference by the caller.
        if (number != 0)
            return number;
        if (term == L"[Outlet]")
            return Outlets();
        if (term == L"[FreeOutlet]")
            return FreeOutlets();
        if (term == L"[Straight]" || term == L"[Straight-1]") {
            std::int64_t sum = 0;
            if (m_line.m_nKind != kRefKindJDP)
                for (int i = 3; i <= 7; ++i)
                    sum += m_line.Counter(i);
            // The variant with -1 stops at 0, so a line without straight lengths doesn't give a
            // negative quantity.
            return term == L"[Straight-1]" && sum > 0 ? sum - 1 : sum;
        }
        if (term == L"[TapOff]") {
            std::int64_t sum = 0;
            for (int slot : m_line.m_aSlots)
                sum += CRefLine::SlotCount(slot);
            return sum;
        }
        if (term.size() >= 3 && term.compare(0, 2, L"[Q") == 0 && term.back() == L']')
            return Quantity(term.substr(2));
        return 0;
    }

private:
    std::int64_t Outlets() const
    {
        const auto& t = m_tables.Params().m_aOutlets;
        std::int64_t sum = 0;
        if (m_line.m_nKind != kRefKindJDP) {
            for (int i = 0; i < 5; ++i)
                sum += static_cast<std::int64_t>(m_line.Counter(3 + i)) * t[static_cast<std::size_t>(i)];
            return sum;
        }
        // For JDP the table divides instead of multiplying: 4 lengths with an entry of 50 give 4 *
        // 100 / 50 = 8 outlets. Entries of 0 are passed over to avoid a division by zero.
        for (int i = 0; i < 6; ++i)
            if (t[static_cast<std::size_t>(i)] != 0)
                sum += static_cast<std::int64_t>(m_line.Counter(3 + i)) * 100 / t[static_cast<std::size_t>(i)];
        return sum;
    }

    std::int64_t FreeOutlets() const
    {
        std::int64_t value = Outlets();
        for (int i = 0; i < CRefLine::kSlots && value > 0; ++i)
            value -= CRefLine::SlotCount(m_line.m_aSlots[static_cast<std::size_t>(i)]);
        return value < 0 ? 0 : value;
    }

    // "[Qn]" or "[Qn;m]" (inner is what follows "[Q"): the running total
    // in packs of n; a remainder raises the count, unless m lets it carry
    // to the next quantity term of the formula.
    std::int64_t Quantity(const std::wstring& inner)
    {
        const long n = qlm::ParseLongPrefix(std::wstring_view(inner));
        // A pack size below 1 yields the plain sum of the counters and leaves the running total
        // untouched.
        if (n < 1)
            return m_counters.Sum(m_line);
        std::int64_t value = m_remainder / n;
        m_remainder %= n;
        if (m_remainder == 0)
            return value;
        const std::size_t semicolon = inner.find(L';');
        if (semicolon != std::wstring::npos) {
            const long m = NumberAt(inner, semicolon + 1);
            // For "[Q10;4]*A+[Q4]*B" and a total of 23, the first term gives 2 and leaves 3; one
            // pack of 4 covers that and is below 10, so the 3 carry and the second term rounds up
            // to 1. With 29, the 9 left would need three packs of 4, or 12, so the first term
            // gives 3.
            if (m >= 1 && (m_remainder % m == 0 || m * (m_remainder / m + 1) < n))
                return value;
        }
        // The raised count covers the rest, so later terms must find nothing left to pack.
        m_remainder = 0;
        return value + 1;
    }

    CRefLine& m_line;
    CRefTables& m_tables;
    const CRuleCounters& m_counters;
    std::int64_t m_remainder = 0;
};

} // namespace

// Turns the rules that apply into items. A "+" in a formula separates items, and a "*" multiplies
// within one: "2*REF" on counters adding up to 6 lists 12 of REF.
void CRefLine::ExpandFormulaRules(CRefTables& tables)
{
    const int specialMode = tables.Params().m_nSpecialMode;
    for (const CRefFormRecord* record : tables.FormRecords(m_nKind)) {
        CRuleCounters counters;
        if (!ReadCounters(*this, record->m_strFct, counters))
            continue;
        if (!ConditionHolds(*this, record->m_strParam, specialMode))
            continue;
        const int itemKind = ItemKindOf(counters.c, m_nKind);
        const std::wstring& formula = record->m_strFormule;
        bool supgoul = formula == L"SUPGOUL2";
        const bool quantityTerms = formula.find(L"[Q") != std::wstring::npos;
        CFormulaReader reader(*this, tables, counters, quantityTerms);

        std::wstring reference;
        std::int64_t quantity = 0;
        // Books one finished product. An empty reference or a quantity of 0 or less adds no item,
        // and the line's m_nCount multiplies the quantity here, not in the formula.
        const auto complete = [&](std::wstring ref, std::int64_t qty) {
            if (ref.empty() || qty <= 0)
                return;
            CRefItem item;
            tables.LookupArticle(m_nKind, ref, item.m_nPrice, item.m_strText, item.m_nTime);
            item.m_strRef = std::move(ref);
            item.m_nQty = ClampToInt32(SaturatedMul(qty, m_nCount));
            item.m_nKind = itemKind;
            MergeItem(item);
        };

        std::size_t start = 0;
        wchar_t op = L' ';
        // The bound includes the end of the text, so an empty formula or a trailing operator still
        // reads one empty term.
        while (start <= formula.size()) {
            const std::size_t end = formula.find_first_of(L"+*", start);
            const std::size_t stop = end == std::wstring::npos ? formula.size() : end;
            const std::wstring term = Trim(formula.substr(start, stop - start));
            std::int64_t value = reader.Value(term);
            std::wstring termRef;
            // Only a term worth 0 is tried as a component. FindComponentRef takes the name and on
            // success leaves the reference in the same string.
            if (value == 0) {
                std::wstring name = term;
                if (tables.FindComponentRef(*this, name))
                    termRef = std::move(name);
            }
            // A "+" must book the product before it before reference and quantity are overwritten.
            // The last product has no "+" after it and is booked after the loop.
            if (op == L'+' || op == L' ') {
                if (op == L'+')
                    complete(reference, quantity);
                const std::int64_t base =
                    counters.c == kAlwaysCounter || quantityTerms ? 1 : counters.Sum(*this);
                reference = termRef;
                quantity = termRef.empty() ? SaturatedMul(base, value) : base;
            } else if (!termRef.empty()) {
                reference = termRef;
            } else {
                // A term that is neither a value nor a known component is worth 0 and so cancels
                // its whole product.
                quantity = SaturatedMul(quantity, value);
            }
            if (end == std::wstring::npos)
                break;
            op = formula[end];
            start = end + 1;
        }
        // For the formula SUPGOUL2 one unit is taken off and booked as SUPGOUL instead: 6 become 5
        // and 1, while a single unit leaves only the SUPGOUL. With nothing to list the flag is
        // cleared, so no SUPGOUL appears alone.
        if (supgoul && quantity >= 1)
            quantity = SaturatedAdd(quantity, -1);
        else
            supgoul = false;
        complete(reference, quantity);
        std::wstring extra = L"SUPGOUL";
        if (supgoul && tables.FindComponentRef(*this, extra))
            complete(extra, 1);
    }
}

// Turns the filled slots into items. A rule belongs to one slot and offers two texts, chosen by
// the slot's IP figure; a text may list several parts joined by "+", each booked with the slot's
// units times m_nCount.
void CRefLine::ExpandTapOffRules(CRefTables& tables)
{
    const bool variant3 = m_nVariant == 3;
    for (const CLinearTapOffRule* rule : tables.TapOffRules(m_nKind, variant3)) {
        if (!rule->m_strParam.empty() && rule->m_strParam.find(L'R') == std::wstring::npos)
            continue;
        // Rules number the slots from 1, so the range is checked before 1 is taken off for the
        // array.
        if (rule->m_nFct < 1 || rule->m_nFct > kSlots)
            continue;
        const int slot = m_aSlots[static_cast<std::size_t>(rule->m_nFct - 1)];
        const int units = SlotCount(slot);
        if (units == 0)
            continue;
        // These are the figures for texts too short to hold one, 1 and 2 for variant 3. Longer
        // texts are read from the third character on: "IP54" gives 54.
        long b = variant3 ? 1 : 0;
        long a = variant3 ? 2 : 0;
        if (rule->m_strIP1.size() >= 3)
            b = NumberAt(rule->m_strIP1, 2);
        if (rule->m_strIP2.size() >= 3)
            a = NumberAt(rule->m_strIP2, 2);
        const long p = SlotIP(slot);
        // The text with the nearer figure wins, the first on a tie or when the slot has no figure:
        // against 31 and 54, a slot with 40 is 9 and 14 away and takes the first.
        const bool second = p != 0 && std::labs(p - a) < std::labs(p - b);
        const std::wstring& text = second ? rule->m_strRef2 : rule->m_strRef1;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = text.find(L'+', start);
            std::wstring part = Trim(text.substr(start, (end == std::wstring::npos ? text.size() : end) - start));
            int kind = 3;
            // A part such as "4_NAME" is a component to look up and gets item kind 4; one without
            // the prefix is the reference itself, with kind 3. A component that isn't found
            // empties the part, which then adds no item.
            if (part.size() > 2 && part[1] == L'_') {
                if (part[0] >= L'0' && part[0] <= L'5')
                    kind = part[0] - L'0';
                std::wstring name = part.substr(2);
                part = tables.FindComponentRef(*this, name) ? name : std::wstring();
            }
            if (!part.empty()) {
                CRefItem item;
                // The article is looked up before the part is moved into the item, as the move
                // leaves the string without a dependable content.
                tables.LookupArticle(m_nKind, part, item.m_nPrice, item.m_strText, item.m_nTime);
                item.m_strRef = std::move(part);
                item.m_nQty = ClampToInt32(SaturatedMul(units, m_nCount));
                item.m_nKind = kind;
                MergeItem(item);
            }
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
}

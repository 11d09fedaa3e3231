/*
 * Compares the cost of several solutions for one line. Evaluate runs the rules in order: a
 * matching rule updates its item and files an entry with a quantity under the solutions it names.
 * Prices and times sit on the items, not the entries, so ComputeTotals has to run after Evaluate,
 * and LargestTotal after ComputeTotals. Nothing is cleared in between: a second Evaluate adds to
 * the entries already there.
 */
#include "pricing/reference/CComparisonData.h"

#include "platform/base/NumberText.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/ComparisonExpression.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The integer at the start of the text, held in the 32-bit range (0 when
// there is none).
int LeadingInt(std::wstring_view text)
{
    return ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(text)));
}

bool StartsWith(const std::wstring& text, std::wstring_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::wstring& text, std::wstring_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A quantity in hundredths: a percentage record keeps two decimals, any
// other a whole number; halves round away from zero; negatives are 0.
std::int64_t QuantityHundredths(const CComparisonQuantity& quantity)
{
    double value = quantity.value;
    if (std::isnan(value) || value < 0.0)
        value = 0.0;
    // The cap keeps the value times 100 within 64 bits. A quantity of 2.5 becomes 250 as a
    // percentage and 300 otherwise.
    constexpr double kLimit = 1e15;
    value = std::min(value, kLimit);
    if (quantity.percent)
        return static_cast<std::int64_t>(std::round(value * 100.0));
    return static_cast<std::int64_t>(std::round(value)) * 100;
}

int Narrow(std::int64_t value)
{
    return ClampToInt32(value);
}

} // namespace

bool ComparisonProductMatches(const std::wstring& pattern, const std::wstring& product)
{
    // The pattern may hold the three-character code anywhere. Digits 1 to 3 in it restrict the
    // product's fourth character, 'x' demands a product ending in x and 'h' one that does not:
    // "JSA23" accepts "JSA2x", "JSA23h" refuses it. A product of three characters or fewer passes
    // on its code alone.
    if (pattern.find(product.substr(0, 3)) == std::wstring::npos)
        return false;
    if (product.size() <= 3)
        return true;
    const bool endsInX = product.back() == L'x';
    if (pattern.find_first_of(L"123", 1) != std::wstring::npos && pattern.find(product[3], 1) == std::wstring::npos)
        return false;
    if (pattern.find(L'x', 1) != std::wstring::npos && !endsInX)
        return false;
    if (pattern.find(L'h', 1) != std::wstring::npos && endsInX)
        return false;
    return true;
}

int CComparisonData::Solution::Total() const
{
    return Narrow(static_cast<std::int64_t>(labour) + material);
}

bool CComparisonData::Evaluate(const CRefComparisonInputs& line, double coefficient,
                               const std::vector<CComparisonRule>& rules, const ArticleLookup& article)
{
    for (const CComparisonRule& rule : rules)
        EvaluateRule(rule, line, coefficient, article);
    // No solution received an entry, so the reference falls back to the first one.
    if (m_nReference < 0)
        m_nReference = 0;
    return !m_list.empty();
}

void CComparisonData::EvaluateRule(const CComparisonRule& rule, const CRefComparisonInputs& line, double coefficient,
                                   const ArticleLookup& article)
{
    if (!ComparisonProductMatches(rule.m_strProd, line.product))
        return;
    if (rule.m_strLib.size() < 3 || !StartsWith(rule.m_strLib, L"IT"))
        return;
    const std::wstring afterIt = rule.m_strLib.substr(2);
    const int item = LeadingInt(afterIt);
    if (item < 1 || item > kItems)
        return;
    Item& own = GetItem(item);
    own.unit = rule.m_strTyp;
    // Presence is set before the conductor test below, so a rule refused there still leaves its
    // item at 1. The maximum keeps a 2 from an earlier rule.
    if (rule.m_strVal.empty() || StartsWith(rule.m_strVal, L"Step="))
        own.presence = std::max(own.presence, 1);
    // Only the first character decides: conductors starting with '3' pass "3LNPE" and fail "LNPE".
    // A line without conductors fails both.
    if ((rule.m_strParam == L"LNPE" || rule.m_strParam == L"3LNPE") &&
        (line.conductors.empty() || line.conductors[0] != rule.m_strParam[0]))
        return;
    if (EndsWith(afterIt, L"cbl") && m_nCableItem == 0)
        m_nCableItem = item;

    const CComparisonVariables variables{line.length, line.tapOffs, line.lamps, line.tees, line.lampFix, line.step};
    const CComparisonQuantity quantity = EvaluateComparisonQuantity(rule.m_strQte, variables);
    Entry entry;
    // Narrowing before the multiplication keeps the product of two 32-bit values within 64 bits. A
    // quantity of 300 hundredths with multiplier 4 gives 1200; a negative multiplier counts as 0.
    const std::int64_t hundredths = Narrow(QuantityHundredths(quantity));
    entry.quantity = Narrow(hundredths * std::max(line.multiplier, 0));
    const int flagged = item + quantity.flag;
    // The high half holds the item plus its flag, the low half the item that supplies the price.
    // ApplyValue may replace the low half, so it has to run before the entry is copied into the
    // solutions.
    entry.code = (static_cast<std::uint32_t>(flagged) << 16) | static_cast<std::uint32_t>(item);
    if (own.presence != 0)
        own.presence = 2;
    const double step = ApplyValue(rule.m_strVal, item, entry, quantity.stepUsed ? quantity.step : 0.0, coefficient,
                                   article);
    AddToSolutions(rule.m_strSolution, entry, step);
}

double CComparisonData::ApplyValue(const std::wstring& value, int item, Entry& entry, double step,
                                   double coefficient, const ArticleLookup& article)
{
    // Only "Step=" replaces the step that came from the quantity; the other forms of the value
    // pass it through.
    if (value.empty())
        return step; // priced from the settings
    if (StartsWith(value, L"Step=")) {
        std::wstring number = value.substr(5);
        if (const std::size_t comma = number.find(L','); comma != std::wstring::npos)
            number[comma] = L'.';
        return qlm::ParseDoublePrefix(number);
    }
    // With "IT12" the entry takes its price from item 12 but keeps its own number in the high
    // half. A target out of range, or the item itself, leaves the code as it was.
    if (value.size() > 2 && StartsWith(value, L"IT")) {
        const int target = LeadingInt(std::wstring_view(value).substr(2));
        if (target >= 1 && target <= kItems && target != item) {
            GetItem(target).presence = 2;
            entry.code = (entry.code & 0xFFFF0000u) | static_cast<std::uint32_t>(target);
        }
        return step;
    }
    PriceFromArticle(item, value, coefficient, article);
    return step;
}

void CComparisonData::AddToSolutions(const std::wstring& solutions, const Entry& entry, double step)
{
    // "S1S3" files the entry under indexes 0 and 2. An S without a digit right behind it, or with
    // a number beyond kSolutions, is passed over.
    for (std::size_t s = solutions.find(L'S'); s != std::wstring::npos; s = solutions.find(L'S', s + 1)) {
        const std::wstring_view digits = std::wstring_view(solutions).substr(s + 1);
        if (digits.empty() || digits[0] < L'0' || digits[0] > L'9')
            continue;
        const int k = LeadingInt(digits);
        if (k >= 1 && k <= kSolutions)
            AddEntry(k - 1, entry, step);
    }
}

void CComparisonData::PriceFromArticle(int item, const std::wstring& value, double coefficient,
                                       const ArticleLookup& article)
{
    std::wstring reference = value;
    int divisor = 0;
    // "ABC/3" looks up "ABC" and divides by 3. The search starts at 1, so a leading slash stays
    // part of the reference.
    if (const std::size_t slash = value.find(L'/', 1); slash != std::wstring::npos) {
        reference = value.substr(0, slash);
        divisor = LeadingInt(std::wstring_view(value).substr(slash + 1));
    }
    Item& own = GetItem(item);
    std::int64_t price = 0;
    int time = 0;
    // An article that is not found resets the item to 0, even if an earlier rule had priced it.
    if (!article || !article(reference, price, time)) {
        own.price = 0;
        own.time = 0;
        return;
    }
    // The coefficient applies to the price alone and comes before the division, which drops the
    // remainder: 1000 at 1.5 over 7 gives 214. The last rule to price an item decides for all
    // entries that use it.
    own.price = ClampToInt32(static_cast<double>(price) * coefficient);
    own.time = time;
    if (divisor > 0) {
        own.price /= divisor;
        own.time /= divisor;
    }
}

void CComparisonData::AddEntry(int solution, Entry entry, double step)
{
    Solution& target = m_solutions[static_cast<std::size_t>(solution)];
    // The step is taken over even when the entry itself is dropped below because the solution is
    // full.
    if (step > 0.0)
        target.step = step;
    if (m_nReference < 0)
        m_nReference = solution;
    if (target.entries.size() >= static_cast<std::size_t>(kEntries))
        return;
    auto position = target.entries.end();
    // Entries below 100 go in front of the first one above 100, behind those that came earlier;
    // the rest are appended.
    if (entry.Flagged() < 100)
        position = std::find_if(target.entries.begin(), target.entries.end(),
                                [](const Entry& other) { return other.Flagged() > 100; });
    // Emptiness is read before the insertion, so a solution joins m_list once, with its first
    // entry. upper_bound keeps that list ascending.
    const bool first = target.entries.empty();
    target.entries.insert(position, entry);
    if (first)
        m_list.insert(std::upper_bound(m_list.begin(), m_list.end(), solution), solution);
}

CComparisonAmounts CComparisonData::EntryAmounts(int price, int time, int quantity, int labourRate)
{
    CComparisonAmounts amounts;
    const std::int64_t q = quantity;
    const std::int64_t p = price;
    // An entry's labour time is held within 32 bits so that the labour
    // product below stays within 64.
    amounts.labourTime = Narrow(static_cast<std::int64_t>(time) * q / 100);
    const std::int64_t x = static_cast<std::int64_t>(labourRate) * amounts.labourTime;
    amounts.labour = x / 100 + (x % 100 >= 50 ? 1 : 0);
    // Price and quantity are both in hundredths, hence the division by 10000 with halves rounded
    // up: 1250 times 300 is 375000, which gives 38.
    const std::int64_t m = p * q;
    if (m > 0) {
        amounts.material = m / 10000 + (m % 10000 >= 5000 ? 1 : 0);
    } else {
        // A negative price counts whole units only, unless it is a multiple of 100: -150 with
        // quantity 250 gives 2 times -150, so -3.
        const std::int64_t product = p % 100 != 0 ? (q / 100) * p : (p / 100) * q;
        amounts.material = product / 100 + (product % 100 >= 50 ? 1 : 0);
    }
    return amounts;
}

CComparisonAmounts CComparisonData::EntryAmounts(const Entry& entry, int labourRate) const
{
    const int priced = entry.Priced();
    // An entry that points to no valid item costs nothing, and GetItem is not reached with a bad
    // index.
    if (priced < 1 || priced > kItems)
        return {};
    const Item& item = GetItem(priced);
    return EntryAmounts(item.price, item.time, entry.quantity, labourRate);
}

void CComparisonData::ComputeTotals(int labourRate)
{
    for (Solution& solution : m_solutions) {
        // The sums start from zero, so the totals can be computed again for another labour rate.
        // They run in 64 bits over amounts already rounded per entry and are narrowed once at the
        // end.
        CComparisonAmounts totals;
        for (const Entry& entry : solution.entries) {
            if (entry.code == 0)
                break;
            const CComparisonAmounts amounts = EntryAmounts(entry, labourRate);
            totals.labourTime += amounts.labourTime;
            totals.labour += amounts.labour;
            totals.material += amounts.material;
        }
        solution.labourTime = Narrow(totals.labourTime);
        solution.labour = Narrow(totals.labour);
        solution.material = Narrow(totals.material);
    }
}

std::int64_t CComparisonData::LargestTotal() const
{
    std::int64_t largest = 0;
    for (int index : m_list) {
        const Solution& solution = GetSolution(index);
        // The sum is made in 64 bits rather than through Total(), which would cap it. Starting
        // from 0, an empty list or negative totals give 0.
        largest = std::max(largest, static_cast<std::int64_t>(solution.labour) + solution.material);
    }
    return largest;
}

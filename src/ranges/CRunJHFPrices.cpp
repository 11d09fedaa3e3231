// JHF pricing expressions: the cover term of feed units rebuilt from the
// unit's own reference, and the expression of an optioned JHF reference
// (its option terms, a zero-priced length term and its base part).

#include "ranges/CRunJHF.h"

#include "platform/base/TextFormat.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;

namespace {

// Numbers after the sixth in a reference's parameter list are not added to the length.
constexpr std::size_t kMaxLengthTerms = 6;

bool IsFeedCode(std::wstring_view code)
{
    // The same six codes that BuildElementReference lays at 5 for feed variants 1 to 6.
    for (const wchar_t* feed : {L"AA", L"AB", L"AC", L"AD", L"AK", L"AL"})
        if (code == feed)
            return true;
    return false;
}

// A reference that carries option letters after its "A" at 9.
bool IsOptioned(const std::wstring& reference)
{
    return reference.size() > 9 && (IsAt(reference, 0, L"JH0") || IsAt(reference, 0, L"JHF")) &&
           reference[9] == L'A';
}

// The option letters: from position 10 up to the first blank; none when the
// reference has no blank.
std::wstring OptionLetters(const std::wstring& reference)
{
    // "JHF10ED41A2C " has its first blank at 12 and gives "2C". A blank at 10 or earlier, even one
    // inside the base part, means no letters.
    const std::size_t blank = reference.find(L' ');
    if (blank == std::wstring::npos || blank <= 10)
        return {};
    return reference.substr(10, blank - 10);
}

// The upper bound of a leg: the number after "-", or the whole text.
int UpperBound(const std::wstring& leg)
{
    // A range such as "500-1999" gives 1999, a plain "800" gives 800.
    const std::size_t dash = leg.find(L'-');
    return qlm::TextToInt(dash == std::wstring::npos ? std::wstring_view(leg) : std::wstring_view(leg).substr(dash + 1));
}

} // namespace

std::optional<std::wstring> CRunJHF::GetPriceFormula(const std::wstring& reference) const
{
    const CDev* d = nullptr;
    // Goes from the back, so the last element with this reference supplies the data; d stays null
    // when the run holds none.
    for (auto it = GetElements().rbegin(); it != GetElements().rend(); ++it) {
        if ((*it)->m_strRef == reference) {
            d = it->get();
            break;
        }
    }
    std::optional<std::wstring> base = CRun::GetPriceFormula(reference);
    std::wstring b = base.value_or(L"");

    // Compares positions 4 to 6 of the base expression; a text of six characters or fewer is
    // compared whole.
    const std::wstring_view kernel = b.size() > 6 ? std::wstring_view(b).substr(4, 3) : std::wstring_view(b);
    if (d && kernel == L"6AK" &&
        ((d->m_nType == CDev::typeStart && d->GetSubtype() == 3) || d->m_nType == CDev::typeQuantity)) {
        std::wstring t = qlm::ref::Blank();
        BuildElementReference(*d, t);
        // Bits 16 to 23 include the feed variant. When one of them is set, the unit's own letter
        // at 6 survives: "AD" stays "AD" instead of turning into the "AK" of the base expression.
        const bool keep6 = ((d->m_nCode >> 16) & 0xFF) != 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // The base expression overrides the unit's reference except at its "?" places, and
            // everything past its end is blanked.
            if (i >= b.size())
                t[i] = L' ';
            else if (b[i] != L'?' && !(i == 6 && keep6))
                t[i] = b[i];
        }
        const std::wstring code(qlm::ref::Mid(t, 5, 2));
        // A code outside the feed list, or "AD" or "AL" with a number above 26 at position 3, has
        // no cover to price and gets the "Z" marker.
        if (!IsFeedCode(code) ||
            ((code == L"AD" || code == L"AL") && qlm::TextToInt(std::wstring_view(t).substr(3)) > 26))
            Overlay(t, 0, L"ZZZZZZZZZ");
        else
            t[8] = L'1';
        b = L"+ " + t;
    }
    if (!b.empty()) {
        // Respells the prefix, so "JGH25X" becomes "JGJH25X". A rebuilt cover term begins with "+
        // " and passes unchanged.
        if (b.size() > 5 && IsAt(b, 0, L"JGH"))
            return qlm::FormatText(L"JGJH%s", b.substr(3));
        return b;
    }
    if (!IsOptioned(reference))
        return std::nullopt;

    std::wstring letters = OptionLetters(reference);
    const std::wstring rating(qlm::ref::Mid(reference, 3, 2));
    std::wstring result;
    // Terms for option "2" come before the length term. Each one is erased from the letters, or
    // the loop after the length term would add it again.
    for (std::size_t at = letters.find(L'2'); at != std::wstring::npos; at = letters.find(L'2')) {
        result += qlm::FormatText(L"JGJH%s_OPTION_%c + ", rating, L'2');
        letters.erase(at, 1);
    }
    long long sum = 0;
    if (const std::size_t equals = reference.find(L'='); equals != std::wstring::npos) {
        std::wstring params = reference.substr(equals + 1);
        GetRefParamsText(params);
        std::size_t start = 0;
        for (std::size_t n = 0; n < kMaxLengthTerms && start <= params.size(); ++n) {
            const std::size_t comma = params.find(L',', start);
            sum += qlm::TextToInt(std::wstring_view(params).substr(start, comma == std::wstring::npos
                                                                              ? std::wstring_view::npos
                                                                              : comma - start));
            if (comma == std::wstring::npos)
                break;
            start = comma + 1;
        }
    } else {
        // Only the first nine characters, padded to full length, select the split row, so option
        // letters do not affect the lookup.
        std::wstring key = reference.substr(0, 9);
        key.resize(qlm::ref::kLength, L' ');
        const CSplitRow row = FindSplitRow(key);
        for (const std::wstring& leg : row.m_strLeg)
            sum += UpperBound(leg);
    }
    // Turns millimetres into metres, 1500 and 500 giving "0 * 2 + "; the factor 0 keeps the length
    // visible without adding to the price.
    result += qlm::FormatText(L"0 * %g + ", static_cast<double>(sum) * 0.001);
    for (const wchar_t letter : letters)
        result += qlm::FormatText(L"JGJH%s_OPTION_%c + ", rating, letter);
    result += reference.substr(0, 9);
    return result;
}

// The returned pointer refers to a member that the next successful call overwrites, so copy the
// text to keep it. It asks the base class directly and thus skips the cover rebuilding of
// GetPriceFormula. "JHF10ED41A2C " gives "JHF10ED41+JGJH10_OPTION_2+JGJH10_OPTION_C" when the base
// has no expression.
const std::wstring* CRunJHF::GetRefFormula(const std::wstring& reference)
{
    if (std::optional<std::wstring> base = CRun::GetPriceFormula(reference)) {
        m_strRefFormula = *base;
        return &m_strRefFormula;
    }
    if (!IsOptioned(reference))
        return nullptr;
    const std::wstring rating(qlm::ref::Mid(reference, 3, 2));
    m_strRefFormula = reference.substr(0, 9);
    for (const wchar_t letter : OptionLetters(reference))
        m_strRefFormula += qlm::FormatText(L"+JGJH%s_OPTION_%c", rating, letter);
    return &m_strRefFormula;
}

/*
 * Picks the first table record that admits the line's rating and conductor code, then replaces the
 * "?" marks of that record's template. Find makes the record tests and hands over to FillTemplate,
 * which fills position 2, then positions 7 and 8, then the rating code from position 3. That order
 * is needed: the rating code of some ranges reads the letter at position 2, and a longer code
 * shifts everything behind it. An empty optional means the template has no valid reference, while
 * an empty code text means "use the text built last".
 */
#include "pricing/linear/CLinearComponentRef.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearRanges.h"

#include <array>
#include <cstdio>

namespace {

bool IsLighting(int range) { return range == kRangeJBA || range == kRangeJBB; }

// The length is tested first, so a template too short for a position simply counts as unmarked
// there.
bool HasMark(const std::wstring& text, std::size_t pos) { return pos < text.size() && text[pos] == L'?'; }

// The list of rating codes of the JT ranges and the place of a rating in it.
constexpr std::array<int, 10> kJtRatingCodes = {74, 104, 124, 164, 204, 244, 324, 404, 622, 0};

// Gives the index into kJtRatingCodes; 1250 and 1350 share one place, and -1 means the rating is
// not listed.
int JtRatingPosition(int rating)
{
    switch (rating) {
    case 800: return 0;
    case 1000: return 1;
    case 1250:
    case 1350: return 2;
    case 1600: return 3;
    case 2000: return 4;
    case 2500: return 5;
    case 3200: return 6;
    case 4000: return 7;
    case 5000: return 8;
    case 6300: return 9;
    default: return -1;
    }
}

// Pads with zeros to four digits, so 74 becomes "0074".
std::wstring Format04(int value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%04d", value);
    return text;
}

// The JT code; none for range JTC at 800 A, which has no place in the list.
std::optional<std::wstring> JtCode(int range, int rating, bool fourthMarked)
{
    // An unlisted rating takes position 8 (code 622) and is not shifted. A listed one moves one
    // place down for kRangeJTC: 1000 goes from position 1 to 0 and gives 74, while 800 would fall
    // to -1 and has no code.
    int position = JtRatingPosition(rating);
    if (position < 0)
        position = 8;
    else if (range == kRangeJTC)
        --position;
    if (position < 0)
        return std::nullopt;
    // Without a mark at position 4 the list value only selects a coarser step. For kRangeJTA at
    // 2500 the list gives 244, which becomes 350 and then "0350".
    int number = kJtRatingCodes[static_cast<std::size_t>(position)];
    if (!fourthMarked)
        number = number <= 124 ? 230 : number <= 244 ? 350 : number <= 618 ? 510 : 622;
    return Format04(number);
}

// The rating's own digits with a few exceptions. FillTemplate calls it when position 4 is marked
// too, except for templates starting with "JTB", and for kRangeJNA in either case.
std::wstring GenericCode(int range, int rating, bool fourthMarked)
{
    std::wstring code = qlm::FormatInt(rating);
    if (range == kRangeJTA && rating == 800)
        return L"0800";
    if (range == kRangeJNA && rating == 40 && !fourthMarked)
        return L"63";
    // Only the second digit changes: 1000 gives "1400" and 2200 gives "2600". FillTemplate later
    // keeps just the first two characters for this range, so "14" and "26" reach the reference.
    if (range == kRangeJHF && code.size() > 1) {
        switch (rating) {
        case 1000: code[1] = L'4'; break;
        case 1200: case 2200: case 3000: case 4000: code[1] = L'6'; break;
        case 1450: case 2500: case 3400: case 4500: code[1] = L'8'; break;
        default: break;
        }
    }
    return code;
}

// The rating code of the ranges with a rule of their own; empty when none applies.
std::optional<std::wstring> RangeCode(int range, int rating, const std::wstring& ref, bool fourthMarked)
{
    // Only JtCode can answer with no value here; the other branches return an empty text for a
    // rating they do not list, and FillTemplate then falls back to lastBuilt.
    const bool apod = IsLinearApodMode();
    switch (range) {
    case kRangeJTA:
    case kRangeJTC:
        return JtCode(range, rating, fourthMarked);
    case kRangeJVA:
    case kRangeJVC:
        if (rating == 200 || rating == 315) return L"31";
        if (rating == 400 || rating == 500) return L"63";
        if (rating == 630) return range == kRangeJVC ? L"63" : L"80";
        if (rating == 800) return L"80";
        return std::wstring();
    case kRangeJSA:
    case kRangeJSC: {
        if (apod) {
            if (rating == 100 || rating == 160 || rating == 250) return L"25";
            if (rating == 400 || rating == 500) return L"50";
            if (rating == 630 || rating == 800) return L"80";
            return std::wstring();
        }
        // A kRangeJSC template with a fixed "A" at position 2 follows the kRangeJSA codes, so 500
        // gives "630" there and "800" otherwise. FillVariant must have run before this test.
        const bool small = range == kRangeJSA || (ref.size() > 2 && ref[2] == L'A');
        if (rating == 100 || rating == 160 || rating == 250) return L"250";
        if (rating == 400) return L"400";
        if (rating == 500 || rating == 630) return small ? L"630" : L"800";
        if (rating == 800) return small ? L"1000" : L"800";
        if (rating == 1000) return L"1000";
        return std::wstring();
    }
    case kRangeJHF: {
        std::wstring code = qlm::FormatInt(rating);
        if (code.size() > 1)
            code[1] = L'6';
        return code;
    }
    case kRangeJBA:
    case kRangeJBB:
        return L"40";
    default:
        return std::wstring();
    }
}

// Ranges outside the cases keep their mark, and a letter already written in the template is not
// overwritten.
void FillVariant(int range, std::wstring& ref)
{
    if (!HasMark(ref, 2))
        return;
    switch (range) {
    case kRangeJTA: case kRangeJVA: case kRangeJSA: case kRangeJNA: case kRangeJBA: ref[2] = L'A'; break;
    case kRangeJBB: ref[2] = L'B'; break;
    case kRangeJTC: case kRangeJVC: case kRangeJSC: ref[2] = L'C'; break;
    default: break;
    }
}

void FillConductors(int range, int code, int rating, std::wstring& ref)
{
    if (!HasMark(ref, 7))
        return;
    // Code 13 writes the first digit of the rating, so 2500 gives "2". Code 15 splits by size,
    // with the higher limit tested first: 3000 and up gives "2", 2200 and up gives "1", and below
    // that the mark stays.
    if (range == kRangeJHF) {
        const std::wstring digits = qlm::FormatInt(rating);
        if (code == 12)
            ref[7] = L'0';
        else if (code == 13 && !digits.empty())
            ref[7] = digits[0];
        else if (code == 15 && rating >= 3000)
            ref[7] = L'2';
        else if (code == 15 && rating >= 2200)
            ref[7] = L'1';
        return;
    }
    if (IsLighting(range) || range == kRangeJDP) {
        // The two digits are the two numbers of the pattern in kLighting: code 15 stands for "4+2"
        // and writes "4" and "2". Position 8 is written only where it is marked as well.
        ref[7] = code == 12 || code == 14 ? L'2' : L'4';
        if (HasMark(ref, 8) && code >= 12 && code <= 16)
            ref[8] = code <= 13 ? L'0' : code <= 15 ? L'2' : L'4';
        return;
    }
    switch (code) {
    case 12: ref[7] = L'3'; break;
    case 13: ref[7] = L'4'; break;
    case 16: ref[7] = L'6'; break;
    case 14: ref[7] = range == kRangeJTA || range == kRangeJTC ? L'5' : L'7'; break;
    default: break;
    }
}

// Removes one character at most, and only if it is the given one.
void DropTrailing(std::wstring& ref, wchar_t c)
{
    if (!ref.empty() && ref.back() == c)
        ref.pop_back();
}

} // namespace

std::wstring CLinearComponentRef::ConductorPattern(int range, int conductors)
{
    static const std::array<const wchar_t*, 5> kLighting = {L"2+0", L"4+0", L"2+2", L"4+2", L"4+4"};
    static const std::array<const wchar_t*, 5> kPower = {L"3LPE", L"3LNPE", L"3LNPER", L"3LN/2PE", L"3L2NPE"};
    // The codes 12 to 16 index the five patterns directly, so anything else must be turned away
    // before the subtraction. Code 13 gives index 1: "4+0" for lighting, "3LNPE" for power.
    if (conductors < 12 || conductors > 16)
        return {};
    const std::size_t k = static_cast<std::size_t>(conductors - 12);
    if (IsLighting(range) || (range == kRangeJDP && conductors <= 13))
        return kLighting[k];
    if (range == kRangeJDP)
        return {};
    return kPower[k];
}

std::optional<std::wstring> CLinearComponentRef::Find(const std::wstring& name) const
{
    const std::wstring trimmed = qlm::Trim(name);
    const std::wstring rating = qlm::FormatInt(m_line.m_nRating);
    const std::wstring pattern = ConductorPattern(m_line.m_nRange, m_line.m_nConductors);
    for (const CLinearRefRecord* record : m_tables.ComponentRecords(trimmed, m_line.m_nRange)) {
        // An empty rating field admits every rating.
        if (!record->m_strCal.empty() && record->m_strCal.find(rating) == std::wstring::npos)
            continue;
        // The empty pattern needs its own test, because a search for an empty text succeeds
        // everywhere and would admit the record.
        if (!record->m_strPol.empty() && (pattern.empty() || record->m_strPol.find(pattern) == std::wstring::npos))
            continue;
        // The pattern wins over the rating when the record restricts both; with neither restricted
        // the fallback text is empty.
        const std::wstring lastBuilt = !record->m_strPol.empty() ? pattern
                                       : !record->m_strCal.empty() ? rating
                                                                   : std::wstring();
        // The first admitted record decides, even if its template yields nothing; later records
        // are not tried.
        return FillTemplate(m_line, record->m_strRef, lastBuilt);
    }
    return std::nullopt;
}

std::optional<std::wstring> CLinearComponentRef::FillTemplate(const CLinearLine& line, std::wstring ref,
                                                              const std::wstring& lastBuilt)
{
    const int range = line.m_nRange;
    FillVariant(range, ref);
    FillConductors(range, line.m_nConductors, line.m_nRating, ref);
    // Five characters are required because both ways of inserting the code replace positions 3 and
    // 4.
    if (HasMark(ref, 3) && ref.size() >= 5) {
        const bool fourthMarked = HasMark(ref, 4);
        std::optional<std::wstring> code;
        if ((fourthMarked && ref.substr(0, 3) != L"JTB") || range == kRangeJNA)
            code = GenericCode(range, line.m_nRating, fourthMarked);
        else
            code = RangeCode(range, line.m_nRating, ref, fourthMarked);
        if (!code)
            return std::nullopt;
        if (code->empty())
            code = lastBuilt;
        const bool lengthens = range == kRangeJTA || range == kRangeJTC || range == kRangeJNA ||
                               ((range == kRangeJSA || range == kRangeJSC) && !IsLinearApodMode());
        if (lengthens)
            ref = ref.substr(0, 3) + *code + ref.substr(5);
        else if (code->size() >= 2)
            ref.replace(3, 2, code->substr(0, 2));
    }
    if (IsLighting(range)) {
        // The order matters, as each call looks only at the last character: an ending "twx" is
        // removed entirely, but from "xw" only the "w" goes.
        DropTrailing(ref, L'x');
        DropTrailing(ref, L'w');
        DropTrailing(ref, L't');
    } else if (range == kRangeJDP) {
        DropTrailing(ref, L'x');
    }
    return ref;
}

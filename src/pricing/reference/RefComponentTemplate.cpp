/*
 * Decides whether a catalogue record suits a line and turns the record's template into a
 * reference. The two admission tests are independent substring searches. Filling works on one
 * string in a fixed order: single characters at known positions, then the option letters at the
 * end, then the rating code. The rating comes last because it reads the letter at position 2 and
 * may lengthen the text, which would shift positions 7 and 8.
 */
#include "pricing/reference/RefComponentTemplate.h"

#include "platform/base/NumberText.h"
#include "pricing/reference/RefProducts.h"

#include <array>

namespace {

// The conditions on the arrangement that may follow a conductor text.
struct CArrangementCondition {
    // The two characters right after the "(". A plain pair ends in ")", a negated one starts with
    // "!", so the closing parenthesis of a negated condition is not examined.
    wchar_t first, second;
    bool negated;
    std::array<int, 3> arrangements; // -1 pads
};

constexpr std::array<CArrangementCondition, 14> kConditions = {{
    {L' ', L')', false, {0, -1, -1}},
    {L'!', L' ', true, {0, -1, -1}},
    {L'w', L')', false, {1, -1, -1}},
    {L'!', L'w', true, {1, -1, -1}},
    {L'W', L')', false, {1, 3, -1}},
    {L'!', L'W', true, {1, 3, -1}},
    {L't', L')', false, {2, -1, -1}},
    {L'!', L't', true, {2, -1, -1}},
    {L'T', L')', false, {2, 3, 4}},
    {L'!', L'T', true, {2, 3, 4}},
    {L'E', L')', false, {4, -1, -1}},
    {L'!', L'E', true, {4, -1, -1}},
    {L'X', L')', false, {7, -1, -1}},
    {L'!', L'X', true, {7, -1, -1}},
}};

// Whether the condition after an occurrence holds: no parenthesis, an
// unknown pair, or a pair whose test passes.
bool TemplateConditionHolds(const std::wstring& pol, std::size_t after, int arrangement)
{
    // A text that ends right after the occurrence counts as unconditional.
    if (after >= pol.size() || pol[after] != L'(')
        return true;
    const wchar_t first = after + 1 < pol.size() ? pol[after + 1] : L'\0';
    const wchar_t second = after + 2 < pol.size() ? pol[after + 2] : L'\0';
    for (const CArrangementCondition& condition : kConditions) {
        if (condition.first != first || condition.second != second)
            continue;
        bool listed = false;
        // The a >= 0 test keeps the -1 padding from matching an arrangement of -1.
        for (int a : condition.arrangements)
            listed = listed || (a >= 0 && a == arrangement);
        // For arrangement 3, "(W)" is listed and not negated, so it holds; "(!W" is listed and
        // negated, so it fails.
        return listed != condition.negated;
    }
    return true;
}

// Only a '?' is overwritten: a character the template already fixes stays, and a template too
// short for the position is left alone.
void SetIfOpen(std::wstring& ref, std::size_t pos, wchar_t c)
{
    if (pos < ref.size() && ref[pos] == L'?')
        ref[pos] = c;
}

bool EndsWithChar(const std::wstring& text, wchar_t c)
{
    return !text.empty() && text.back() == c;
}

void FillOptionLetters(std::wstring& ref, int kind, int arrangement)
{
    if (kind == kRefKindJDP) {
        if (EndsWithChar(ref, L'x')) {
            ref.pop_back();
            if (arrangement == 7)
                ref += L'X';
        }
        return;
    }
    if (kind != kRefKindJBA && kind != kRefKindJBB)
        return;
    // The lower-case option letters are taken off from the right, x then w then t, and put back in
    // the opposite order. An ending "twx" becomes "TW" for arrangement 2 and "WX" for arrangement
    // 7; w turns into W whatever the arrangement.
    const bool x = EndsWithChar(ref, L'x');
    if (x)
        ref.pop_back();
    const bool w = EndsWithChar(ref, L'w');
    if (w)
        ref.pop_back();
    if (EndsWithChar(ref, L't')) {
        ref.pop_back();
        if (arrangement == 2 || arrangement == 3)
            ref += L'T';
        else if (arrangement == 4)
            ref += L'E';
    }
    if (w)
        ref += L'W';
    if (x && arrangement == 7)
        ref += L'X';
}

// The rating code of the kinds whose template keeps no '?' at position 4.
std::wstring KindRatingCode(int kind, int rating, bool ampereAtTwo)
{
    if (kind == kRefKindJSA || kind == kRefKindJSC) {
        // Splits the codes from 500 up: with h, 500 and 630 give 630 and 800 gives 1000; without
        // it, all three give 800. An unlisted rating yields an empty code, which leaves the
        // template's rating positions untouched.
        const bool h = kind == kRefKindJSA || ampereAtTwo;
        switch (rating) {
        case 100: case 160: case 250: return L"250";
        case 400: return L"400";
        case 500: case 630: return h ? L"630" : L"800";
        case 800: return h ? L"1000" : L"800";
        case 1000: return L"1000";
        default: return {};
        }
    }
    if (kind == kRefKindJsc || kind == kRefKindJsa) {
        switch (rating) {
        case 100: case 160: case 250: return L"25";
        case 400: case 500: return L"50";
        case 630: case 800: return L"80";
        default: return {};
        }
    }
    if (kind == kRefKindJBA || kind == kRefKindJBB)
        return L"40";
    return {};
}

void FillRatingCode(std::wstring& ref, int kind, int rating)
{
    if (ref.size() < 5 || ref[3] != L'?')
        return;
    std::wstring code;
    // Two open positions, or kind JNA, take the rating itself; a single '?' at position 3 takes
    // the kind's own code. JNA at rating 40 gives 63 when position 4 is already fixed.
    if (ref[4] == L'?' || kind == kRefKindJNA)
        code = kind == kRefKindJNA && rating == 40 && ref[4] != L'?' ? L"63" : qlm::FormatInt(rating);
    else
        code = KindRatingCode(kind, rating, ref[2] == L'A');
    if (code.empty())
        return;
    // These kinds swap the two positions for the whole code, so "250" makes the reference one
    // character longer. The other kinds write at most two characters in place and keep the length.
    if (kind == kRefKindJNA || kind == kRefKindJSA || kind == kRefKindJSC) {
        ref.replace(3, 2, code);
        return;
    }
    ref[3] = code[0];
    if (code.size() > 1)
        ref[4] = code[1];
}

} // namespace

std::wstring RefConductorText(int conductors, int family)
{
    switch (conductors) {
    case 0: return L"2+0";
    case 1: return family == 3 ? L"4+0" : L"3LNPE";
    case 2: return L"2+2";
    case 3: return L"4+2";
    case 4: return L"4+4";
    default: return {};
    }
}

bool RefCalAdmits(const std::wstring& cal, int rating)
{
    return cal.empty() || cal.find(qlm::FormatInt(rating)) != std::wstring::npos;
}

bool RefPolAdmits(const std::wstring& pol, int kind, int conductors, int family, int arrangement)
{
    if (pol.empty())
        return true;
    const std::wstring text = RefConductorText(conductors, family);
    // Must come before the search, since an empty text would be found at position 0 of any
    // pattern.
    if (text.empty())
        return false;
    const bool conditions = kind == kRefKindJBA || kind == kRefKindJBB;
    // With "3LNPE(w)3LNPE(t)" and arrangement 2, the first occurrence fails its condition and the
    // second admits the line. Kinds other than JBA and JBB accept the first occurrence without
    // looking at what follows.
    for (std::size_t at = pol.find(text); at != std::wstring::npos; at = pol.find(text, at + 1))
        if (!conditions || TemplateConditionHolds(pol, at + text.size(), arrangement))
            return true;
    return false;
}

std::wstring FillRefTemplate(std::wstring ref, int kind, int rating, int conductors, int arrangement)
{
    switch (kind) {
    case kRefKindJBA: case kRefKindJSA: case kRefKindJsa: SetIfOpen(ref, 2, L'A'); break;
    case kRefKindJBB: SetIfOpen(ref, 2, L'B'); break;
    case kRefKindJsc: case kRefKindJSC: SetIfOpen(ref, 2, L'C'); break;
    case kRefKindJNA: SetIfOpen(ref, 2, arrangement == 2 || arrangement == 6 ? L'T' : L'A'); break;
    default: break;
    }
    if (kind == kRefKindJDP || kind == kRefKindJBA || kind == kRefKindJBB) {
        // The digits mirror RefConductorText: configuration 3, "4+2", gives 4 at position 7 and 2
        // at position 8; configuration 1 gives 4 and 0.
        SetIfOpen(ref, 7, conductors == 0 || conductors == 2 ? L'2' : L'4');
        if (conductors == 0 || conductors == 1)
            SetIfOpen(ref, 8, L'0');
        else if (conductors == 2 || conductors == 3)
            SetIfOpen(ref, 8, L'2');
        else if (conductors == 4)
            SetIfOpen(ref, 8, L'4');
    } else if (conductors == 1) {
        // Other kinds fill position 7 for configuration 1 alone and never touch position 8.
        SetIfOpen(ref, 7, L'4');
    }
    FillOptionLetters(ref, kind, arrangement);
    FillRatingCode(ref, kind, rating);
    return ref;
}

// JS part references: the prefix, the reference of an element, the current
// in amperes of the capital variants, the accessory references by part kind
// and the clean-up and pattern forms of a reference buffer.

#include "ranges/CRunJS.h"

#include "document/CDesignApp.h"
#include "document/CProp.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"

#include <algorithm>
#include <array>
#include <span>

using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr std::wstring_view kJsNoRow = L"ZZZZZZZZZZZZZZZZ";

// The amperes are text because ExpandRatingCode puts them straight into the reference: code 40
// becomes "400", code 99 becomes "1000".
struct RatingCurrent {
    int code;
    std::wstring_view amperes;
};

constexpr RatingCurrent kCurrents[] = {{10, L"100"}, {16, L"160"}, {25, L"250"}, {40, L"400"},
                                       {50, L"500"}, {63, L"630"}, {80, L"800"}, {99, L"1000"}};

// The number of up to three digits at position 3; 0 without a digit.
int RatingCodeAt3(std::wstring_view text)
{
    int value = 0;
    std::size_t i = 3;
    // Reading a third digit keeps an expanded reference from passing as a two-digit code: "JSA250"
    // gives 250 and "JSA1000" gives 100, and neither is in kCurrents, whereas "JSA25E" gives 25.
    for (; i < 6 && i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10 + (text[i] - L'0');
    return i == 3 ? 0 : value;
}

// The current that the rating code of a capital reference names; null for
// small runs, short texts and codes that name no current.
const RatingCurrent* CurrentOf(bool capital, std::wstring_view reference)
{
    if (!capital || reference.size() < 5)
        return nullptr;
    const int code = RatingCodeAt3(reference);
    for (const RatingCurrent& r : kCurrents)
        if (r.code == code)
            return &r;
    return nullptr;
}

// The value of the first property of each name, null where there is none:
// what GetProp gives for each, found in one walk over the list.
void FindProps(const CObjWithProp& object, std::span<const std::wstring_view> names,
               std::span<const std::wstring*> values)
{
    std::fill(values.begin(), values.end(), nullptr);
    std::size_t missing = names.size();
    const int count = object.GetPropCount();
    for (int i = 0; i < count && missing > 0; ++i) {
        const CProp& prop = object.GetPropAt(i);
        for (std::size_t n = 0; n < names.size(); ++n) {
            // A filled slot is skipped, so a later property of the same name does not replace the
            // first one.
            if (!values[n] && prop.m_strName == names[n]) {
                values[n] = &prop.m_strValue;
                --missing;
                break;
            }
        }
    }
}

int SettingNumber(const wchar_t* section, const wchar_t* key)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? qlm::TextToInt(app->GetSetting(section, key, L"0")) : 0;
}

} // namespace

void CRunJS::FillRefPrefix(std::wstring& reference) const
{
    using namespace std::string_view_literals;
    CRun::FillRefPrefix(reference);
    // None of these names is one of the run's own fields.
    static constexpr std::array<std::wstring_view, 3> kNames{L"Neutral"sv, L"IP"sv, L"Treatment"sv};
    std::array<const std::wstring*, kNames.size()> props{};
    FindProps(*this, kNames, props);
    if (reference.size() > 7) {
        // JSC runs always write the 4; the others their "Neutral" digit.
        const std::wstring* neutral = IsJsc() ? nullptr : props[0];
        const std::wstring_view digit = IsJsc() ? L"4"sv : neutral ? std::wstring_view(*neutral) : std::wstring_view();
        Overlay(reference, 7, digit);
        // The test looks at the buffer after the overlay, so a "Neutral" of 5 ends up as 4.
        if (reference[7] == L'5')
            reference[7] = L'4';
    }
    if (const std::wstring* ip = props[1])
        Overlay(reference, 13, *ip);
    if (const std::wstring* treatment = props[2])
        Overlay(reference, 19, *treatment);
}

// Works in layers, where a later one may overwrite an earlier one: the prefix, the table row's
// reference, the family letter, the rating code and last the feed rules.
void CRunJS::BuildElementReference(const CDev& element, std::wstring& reference)
{
    FillRefPrefix(reference);
    const int type = element.m_nType;
    const int subtype = element.GetSubtype();
    const bool formA = m_bFamilyA || (m_bCapital && (type == CDev::typeBranch2 || type == CDev::typeBranch3));
    if (type != CDev::typeElbow && type != CDev::typeBranch4 && type != CDev::typeBranch5) {
        const int category = ElementTypeToCategory(type);
        const std::vector<CDevTypeRow>& rows = GetDevTypes();
        // Searching from the back makes the last matching row win. Only the last two digits of
        // SubId count, so a row with 203 matches subtype 3.
        auto row = std::find_if(rows.rbegin(), rows.rend(), [&](const CDevTypeRow& r) {
            return r.Id() == category && r.SubId() % 100 == subtype;
        });
        if (row == rows.rend())
            Overlay(reference, 0, kJsNoRow);
        else
            Overlay(reference, 0, row->m_strPartRef, true);
    }
    // This start keeps the reference of its row, without rating or feed rules.
    if (type == CDev::typeStart && subtype == 0)
        return;
    // Branches 2 and 3 of a capital run outside family A still take the letter A; it goes in after
    // the row, which would otherwise overwrite position 2.
    if (formA && !m_bFamilyA)
        Put(reference, 2, L'A');

    const int rating = ElementRating(element);
    ApplyRating(element, formA, rating, reference);
    ApplyFeedRules(element, rating, reference);
}

// Rounds the rating up to a coarser set of codes at position 3. Small runs use 25, 50 and 80;
// capital runs use 25, 40, 63 and 99 in form A and 25, 40, 80 and 99 otherwise. Rating 50 thus
// gives "50", "63" or "80". A rating outside the listed values leaves the position as it is.
void CRunJS::ApplyRating(const CDev& element, bool formA, int rating, std::wstring& reference) const
{
    const int type = element.m_nType;
    const int subtype = element.GetSubtype();
    if (!m_bCapital) {
        if (rating == 10 || rating == 16 || rating == 25)
            Overlay(reference, 3, L"25");
        else if (rating == 40 || rating == 50)
            Overlay(reference, 3, L"50");
        else if (rating == 63 || rating == 80)
            Overlay(reference, 3, L"80");
        return;
    }
    if (type == CDev::typeSpecial && subtype == 4)
        return;
    switch (rating) {
    case 10:
    case 16:
        if (type == CDev::typeStart && subtype == 8)
            break;
        [[fallthrough]];
    case 25:
        // Outside form A this special starts at 40, so ratings 10, 16 and 25 share that code.
        Overlay(reference, 3, !formA && type == CDev::typeSpecial && subtype == 3 ? L"40" : L"25");
        break;
    case 40: Overlay(reference, 3, L"40"); break;
    case 50:
    case 63: Overlay(reference, 3, formA ? L"63" : L"80"); break;
    case 80: Overlay(reference, 3, formA ? L"99" : L"80"); break;
    case 99: Overlay(reference, 3, L"99"); break;
    default: break;
    }
}

// Must run after ApplyRating, because several of these rules overwrite the code it left at
// position 3.
void CRunJS::ApplyFeedRules(const CDev& element, int rating, std::wstring& reference)
{
    const int type = element.m_nType;
    const int subtype = element.GetSubtype();
    if (type == CDev::typeStart && (subtype == 2 || subtype == 5)) {
        const int side = GetMountSide(&element, 0);
        if (m_bCapital) {
            if (subtype == 2 && rating > 40)
                Overlay(reference, 7, L"D4");
            // Covers both the D just written and one that came from the table row: "D4" becomes
            // "G4".
            if (qlm::ref::At(reference, 7) == L'D' && side != 0)
                reference[7] = L'G';
            if (subtype == 2 && side == 2)
                Overlay(reference, 3, L"10");
        } else {
            if (rating >= 40) {
                Overlay(reference, 8, L"62");
                if (side != 0)
                    Put(reference, 8, L'5');
            }
            // Seven characters fill positions 3 to 9, so this also replaces the "62" or "52" at 8.
            if (subtype == 2 && side == 2)
                Overlay(reference, 3, L"10AB451");
        }
    }
    if (type == CDev::typeStart && subtype == 7 && rating > 40)
        Overlay(reference, 3, rating == 50 ? L"50" : L"80");
    if (!m_bCapital && type == CDev::typeSpecial && subtype == 3 && rating > 25)
        Overlay(reference, 8, L"02");
}

// Replaces two characters by three or four, so the text grows by one or two: "JSA40ET430" becomes
// "JSA400ET430". A second call finds 400, which is no code, and returns 0 with the text unchanged.
int CRunJS::ExpandRatingCode(std::wstring& reference) const
{
    const RatingCurrent* current = CurrentOf(m_bCapital, reference);
    if (!current)
        return 0;
    reference.replace(3, 2, current->amperes);
    return 1;
}

bool CRunJS::HasRatingCode(std::wstring_view reference) const { return CurrentOf(m_bCapital, reference) != nullptr; }

// Starts from the base's table reference or, without one, from a blank buffer that FillAccessory
// completes. An empty result means that the run has no such part.
std::wstring CRunJS::GetPartReference(int kind)
{
    std::wstring reference = CRun::GetPartReference(kind);
    const bool fromTable = !reference.empty();
    if (!fromTable)
        reference = qlm::ref::Blank();
    const int a = Rating();
    if (m_bCapital)
        Overlay(reference, 3, a <= 40 ? L"40" : a <= 63 ? L"63" : L"99");
    else
        Overlay(reference, 3, a <= 25 ? L"25" : a <= 50 ? L"50" : L"80");

    if (fromTable) {
        if (kind == 0) {
            if (m_bCapital && a > 40)
                Overlay(reference, 3, L"99");
            else if (!m_bCapital)
                Put(reference, 7, a <= 25 ? L'1' : L'3');
        } else if ((kind == 1 || kind == 2) && m_bCapital) {
            const std::wstring* fixing = GetProp(L"RISERFIX");
            if (SettingNumber(L"Design", L"RiserUK") != 0) {
                if (kind == 1)
                    Overlay(reference, 3, L"99");
            } else if (fixing && *fixing == L"SPRINGS") {
                // With springs there is no reference for kind 2; kind 1 alone carries "B99ZV3".
                if (kind == 2)
                    return {};
                Overlay(reference, 2, L"B99ZV3");
            } else if (kind == 1) {
                Overlay(reference, 3, L"99");
            } else if (a <= 25) {
                Overlay(reference, 3, L"25");
            }
        } else if (kind == 1) {
            Overlay(reference, 2, L"01000ZV3");
        }
    } else {
        Overlay(reference, 0, L"JSA");
        FillAccessory(kind, a, reference);
        if (reference.empty())
            return {};
    }

    // Expansion lengthens the text by one or two characters, so the end is cut to keep it within
    // kLength.
    std::wstring expanded = reference;
    if (ExpandRatingCode(expanded))
        reference = expanded.substr(0, qlm::ref::kLength);
    return reference;
}

// Expects "JSA" at 0 and the first rating code at 3 from GetPartReference and overwrites what
// differs for the kind: kind 10 at rating 25 gives "JSA25ZJ4" in a capital run and "JSB25YA4" in a
// small one. Clearing the text reports a kind without a part.
void CRunJS::FillAccessory(int kind, int a, std::wstring& reference) const
{
    switch (kind) {
    case 10:
        if (m_bCapital) {
            if (a <= 25)
                Overlay(reference, 3, L"25");
            Overlay(reference, 5, L"ZJ4");
        } else {
            Put(reference, 2, L'B');
            Overlay(reference, 5, L"YA4");
        }
        return;
    case 11:
        if (!m_bCapital) {
            reference.clear();
            return;
        }
        if (a > 40)
            Overlay(reference, 3, L"99");
        Overlay(reference, 5, L"AF1");
        return;
    case 12:
        Overlay(reference, 0, L"JSB40ZB2");
        if (a > 40)
            Overlay(reference, 3, L"99");
        return;
    case 20: Overlay(reference, 0, L"JFBCA81200"); return;
    case 21:
        if (m_bCapital)
            Overlay(reference, 2, L"B99ZV2");
        else
            Overlay(reference, 3, L"80ZM52");
        return;
    case 30:
        if (a <= 25)
            Overlay(reference, 3, L"25");
        Overlay(reference, 5, L"ABCB4");
        return;
    case 31:
    case 32:
    case 33:
        Overlay(reference, 2, L"B99EZ0");
        // Kind 32 puts a 2 over the final 0 and gives "JSB99EZ2".
        Put(reference, 7, static_cast<wchar_t>(L'0' + (kind - 30)));
        return;
    default: reference.clear(); return;
    }
}

// Drops null characters from the first 23 positions, closing the gaps, and pads with blanks; as at
// most 23 characters survive, the result is 45 long whatever comes in.
void CRunJS::CleanReference(std::wstring& reference)
{
    std::wstring packed;
    for (std::size_t i = 0; i < reference.size() && i < 23; ++i)
        if (reference[i] != L'\0')
            packed.push_back(reference[i]);
    if (packed.size() < 45)
        packed.append(45 - packed.size(), L' ');
    reference = std::move(packed);
}

// Null characters mark unfilled positions and become "?", while blanks stay blanks. The result has
// kLength characters: a shorter buffer leaves "?" at the end, a longer one is cut.
std::wstring CRunJS::ToPattern(const std::wstring& buffer) const
{
    std::wstring pattern(qlm::ref::kLength, L'?');
    for (std::size_t i = 0; i < pattern.size() && i < buffer.size(); ++i)
        if (buffer[i] != L'\0')
            pattern[i] = buffer[i];
    return pattern;
}

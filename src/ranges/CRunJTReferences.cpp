// JT part references: the prefix, accessory references by part kind, the
// four-digit rating form and the references of elements.

#include "ranges/CRunJT.h"

#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CHousingRow.h"

#include <algorithm>
#include <optional>

using qlm::ref::Overlay;

namespace {

struct JtRatingCurrent {
    int code;
    int amperes;
};

// Most codes are the current divided by 100, but 12 stands for 1250 and 13 for 1350, so the
// current has to be looked up rather than multiplied out.
constexpr JtRatingCurrent kJtCurrents[] = {{8, 800},   {10, 1000}, {12, 1250}, {13, 1350}, {16, 1600}, {20, 2000},
                                       {25, 2500}, {32, 3200}, {40, 4000}, {50, 5000}, {63, 6300}};

int JtCurrentOf(int code)
{
    for (const JtRatingCurrent& r : kJtCurrents)
        if (r.code == code)
            return r.amperes;
    // Zero marks an unknown code, and ExpandRatingCode then leaves the reference alone.
    return 0;
}

// Fixed references of other products of the maker, by the part kinds that
// share them.
struct FixedReference {
    // Both ends of the range belong to it. Kind 104 lies in none of the ranges below.
    int first;
    int last;
    std::wstring_view text;
};

constexpr FixedReference kFixedReferences[] = {
    {100, 102, L"QLM-FX0100"}, {103, 103, L"QLM-FX0103"}, {105, 105, L"QLM-FX0105"},  {106, 109, L"QLM-FX0106"},
    {110, 110, L"QLM-FX0110"}, {111, 114, L"QLM-FX0111A"}, {115, 117, L"QLM-FX0115A"}, {130, 130, L"QLM-FX0130"},
    {131, 131, L"QLM-FX0131B"}, {132, 132, L"QLM-FX0132BB"}};

// The four-digit size of accessories from the housing height.
int SizeOf(int height)
{
    // Heights up to 124 give 230, up to 244 give 350, up to 617 give 510, and from 618 on 726.
    if (height >= 618)
        return 726;
    return height <= 124 ? 230 : height <= 244 ? 350 : 510;
}

std::wstring Digits(int value) { return qlm::ref::ZeroPadded(value, 4); }

constexpr int kTallHeight = 618;

// An accessory "JTB", four digits and a code.
struct Accessory {
    // GetPartReference writes this number with four digits at position 3 and the code at position
    // 7.
    int digits;
    std::wstring code;
};

// The accessories of the range that are "JTB", four digits and a code; none
// for the other kinds (and for kind 5 in a tall housing).
std::optional<Accessory> AccessoryOf(int kind, int height, wchar_t neutral)
{
    const bool tall = height == kTallHeight;
    const int size = SizeOf(height);
    const int digit = kind % 10;
    if (kind >= 21 && kind <= 25)
        return Accessory{0, qlm::FormatText(L"YC%d", kind - 20)};
    if (kind >= 42 && kind <= 46)
        return Accessory{0, qlm::FormatText(L"YB%d", kind - 40)};
    if (kind >= 51 && kind <= 53)
        return Accessory{0, qlm::FormatText(L"YS%d", kind - 50)};
    if (kind >= 91 && kind <= 96) {
        // These kinds have no size below 350. For kind 94 at height 124 with neutral 7, the size
        // 230 is raised to 350 and the reference becomes "JTB0350HT14"; with another neutral it
        // ends in "HT04".
        const int wide = std::max(size, 350);
        const bool mark = kind >= 93 && wide == 350 && neutral == L'7';
        return Accessory{wide, qlm::FormatText(mark ? L"HT1%d" : L"HT0%d", kind - 90)};
    }
    // Odd kinds take 100 and even ones 120, so kind 142 gives "JTB0120YC105B".
    if ((kind >= 141 && kind <= 144) || (kind >= 151 && kind <= 154))
        return Accessory{kind % 2 == 1 ? 100 : 120, kind > 150 ? L"YC305B" : L"YC105B"};
    if (kind >= 161 && kind <= 164) {
        static constexpr std::wstring_view kCodes[] = {L"YC50710A", L"YC50706A", L"YC50510B", L"YC50506B"};
        // The codes are in the order of the kinds, with kind 161 at index 0.
        return Accessory{100, std::wstring(kCodes[kind - 161])};
    }
    // The last digit of the kind ends the code: 173 gives "CR73" and 183 gives "CR83".
    if ((kind >= 171 && kind <= 175) || (kind >= 181 && kind <= 185))
        return Accessory{size, qlm::FormatText(kind > 180 ? L"CR8%d" : L"CR7%d", digit)};
    if ((kind >= 191 && kind <= 195) || (kind >= 201 && kind <= 205))
        return Accessory{0, qlm::FormatText(kind > 200 ? L"YP2%d" : L"YP1%d", digit)};
    switch (kind) {
    case 4: return Accessory{height <= 74 ? 74 : 404, L"ZA4"};
    case 5:
        if (tall)
            return std::nullopt;
        return Accessory{std::max(height, 164), L"ZA52"};
    case 7: return Accessory{0, L"ZA7"};
    case 8: return Accessory{0, L"ZA8"};
    case 12: return Accessory{size, L"BC01"};
    case 13: return Accessory{size, L"CR1"};
    case 15: return Accessory{size, L"CR2"};
    case 16: return Accessory{size, L"CR3"};
    // A tall housing uses the number 1 with code "CR5" in place of a size, which is the same
    // reference as kind 18 gives.
    case 17: return Accessory{tall ? 1 : 0, tall ? L"CR5" : L"CR4"};
    case 18: return Accessory{tall ? 1 : 0, L"CR5"};
    case 19: return Accessory{tall ? 1 : size, L"CR6"};
    case 31: return Accessory{0, L"YT1"};
    case 41: return Accessory{0, height > 124 ? L"YE2" : L"YE1"};
    case 62: return Accessory{size, L"CS0"};
    case 71: return Accessory{164, L"PE1"};
    case 72: return Accessory{244, L"PE1"};
    case 73:
    case 74: return Accessory{404, L"PE1"};
    case 81: return Accessory{0, L"SC1"};
    default: return std::nullopt;
    }
}

// The accessories written over the prefixed reference and then given the
// four-digit rating form; false for a kind that is none of them.
bool ExpandedAccessory(int kind, int height, bool jtc, std::wstring& reference)
{
    // Relies on the neutral that FillRefPrefix has already put at position 7, right behind the
    // two-letter code. A digit other than 3, 5 or 7, the "6" written for neutral 8 included,
    // becomes 4.
    auto keepNeutral = [&](std::wstring_view code) {
        Overlay(reference, 5, code);
        const wchar_t n = reference[7];
        if (n != L'3' && n != L'5' && n != L'7')
            reference[7] = L'4';
    };
    switch (kind) {
    case 10: keepNeutral(L"YA"); return true;
    case 11: keepNeutral(L"FJ"); return true;
    case 20:
        // The letter "B" makes ExpandRatingCode write the housing height instead of the current.
        reference[2] = L'B';
        Overlay(reference, 5, L"TT01");
        return true;
    case 80:
        Overlay(reference, 0, L"JTB08CF6 ");
        // For JTC from height 164 on, the last digit is 7 up to 244 and again from 618, and 9 in
        // between; lower housings keep the 6.
        if (jtc && height >= 164)
            reference[7] = height >= kTallHeight || height <= 244 ? L'7' : L'9';
        return true;
    case 85: Overlay(reference, 5, L"GS1"); return true;
    default: return false;
    }
}

} // namespace

void CRunJT::FillRefPrefix(std::wstring& reference) const
{
    // The base prefix must come first because the neutral is written over it. Without a neutral
    // property the base prefix stands as it is.
    CRun::FillRefPrefix(reference);
    const std::wstring* neutral = GetProp(L"Neutral");
    if (!neutral)
        return;
    // The neutral from position 7, an "8" written as "6".
    for (std::size_t i = 0; i < neutral->size() && 7 + i < reference.size(); ++i)
        reference[7 + i] = (*neutral)[i] == L'8' ? L'6' : (*neutral)[i];
}

// Turns the two-digit rating at position 3 into four digits, which moves the rest of the text two
// places to the right. Returns 1 if the text was rewritten and 0 if it was left alone.
int CRunJT::ExpandRatingCode(std::wstring& reference) const
{
    if (reference.size() < 5)
        return 0;
    const wchar_t letter = reference[2];
    if (letter != L'A' && letter != L'B' && letter != L'C')
        return 0;
    // Among the codes with a leading zero only "08" is a rating.
    if (reference[3] == L'0' && reference[4] != L'8')
        return 0;
    // Reading a third digit protects references that already have four: "JTA2500" is read as 250,
    // which is no rating code, so it is not expanded again.
    std::size_t digits = 0;
    while (digits < 3 && 3 + digits < reference.size() && reference[3 + digits] >= L'0' && reference[3 + digits] <= L'9')
        ++digits;
    // Up to three digits, read as they stand.
    int code = 0;
    for (std::size_t i = 0; i < digits; ++i)
        code = code * 10 + (reference[3 + i] - L'0');
    const int current = JtCurrentOf(code);
    if (current == 0)
        return 0;
    int number = current;
    // For "JTB" the rating code only decides whether to expand; the number written is the housing
    // height, with 618 written as 622. At height 164, "JTB08CF6" becomes "JTB0164CF6".
    if (letter == L'B') {
        number = GetHousing(L"").m_nHeight;
        if (number == 618)
            number = 622;
    }
    if (number < 0 || number > 9999) {
        reference.replace(3, 2, Digits(number));
        return 1;
    }
    // Four digits in place of the two at 3.
    reference.replace(3, 2, 4, L'0');
    // Fills the four places from the right, so the zeros put in before remain as leading ones: 800
    // becomes "0800".
    for (std::size_t i = 7; i > 3 && number > 0; number /= 10)
        reference[--i] = static_cast<wchar_t>(L'0' + number % 10);
    return 1;
}

// Tries the base class first, then the fixed references, then the "JTB" accessories and last those
// that need expansion. A kind found nowhere gives an empty text. The fixed references return at
// once, without rating or colour mark.
std::wstring CRunJT::GetPartReference(int kind)
{
    const int height = GetHousing(L"").m_nHeight;
    std::wstring reference = CRun::GetPartReference(kind);
    const bool fromTable = !reference.empty();
    bool expand = fromTable;
    if (!fromTable) {
        reference = qlm::ref::Blank();
        FillRefPrefix(reference);
        if (const auto* fixed = std::find_if(std::begin(kFixedReferences), std::end(kFixedReferences),
                                             [&](const FixedReference& f) { return kind >= f.first && kind <= f.last; });
            fixed != std::end(kFixedReferences)) {
            // The prefix is dropped here because these references do not depend on the run.
            reference = qlm::ref::Blank();
            Overlay(reference, 0, fixed->text);
            return reference;
        }
        const std::wstring* neutral = GetProp(L"Neutral");
        const wchar_t neutralFirst = neutral && !neutral->empty() ? neutral->front() : L' ';
        if (const std::optional<Accessory> accessory = AccessoryOf(kind, height, neutralFirst)) {
            // The three pieces cover separate positions: "JTB" at 0, the digits at 3 and the code
            // from 7. The number is complete already, so expand stays false.
            Overlay(reference, 7, accessory->code);
            Overlay(reference, 0, L"JTB");
            Overlay(reference, 3, Digits(accessory->digits));
        } else if (!ExpandedAccessory(kind, height, IsJtc(), reference)) {
            return {};
        } else {
            expand = true;
        }
    }

    // The digit at 7 before expansion: the neutral of kinds 10 and 11.
    const wchar_t neutralDigit = qlm::ref::At(reference, 7);
    // The neutral digit had to be read before this step, since expansion moves it from position 7
    // to 9.
    if (expand) {
        std::wstring expanded = reference;
        // The expansion stands first in the condition so that it also runs for kinds 10 and 85.
        // Those two keep their own rating, while the other kinds use the 2500 parts for JTA 5000
        // and the 3200 parts for JTC 6300.
        if (ExpandRatingCode(expanded) && kind != 10 && kind != 85) {
            qlm::ReplaceAll(expanded, L"JTA5000", L"JTA2500");
            qlm::ReplaceAll(expanded, L"JTC6300", L"JTC3200");
        }
        // Expansion makes the text two characters longer, so it is cut back to the usual length.
        reference = expanded.substr(0, qlm::ref::kLength);
        // Kind 1 from the table is written with height 0164 for lower housings and 0244 for the
        // tall one; heights in between keep the expanded number.
        if (kind == 1 && fromTable) {
            if (height < 164)
                Overlay(reference, 3, L"0164");
            else if (height == kTallHeight)
                Overlay(reference, 3, L"0244");
        }
    }
    const bool gray = ((kind == 10 || kind == 11) && neutralDigit != L'3') || (kind >= 93 && kind <= 96);
    // With RAL 7035 a "G" goes directly behind the last character that is not blank. Kinds 10 and
    // 11 get it unless their neutral digit was 3.
    if (gray && RunNumber(L"RAL") == 7035) {
        const std::size_t last = reference.find_last_not_of(L' ');
        if (last != std::wstring::npos)
            qlm::ref::Put(reference, last + 1, L'G');
    }
    return reference;
}

void CRunJT::BuildElementReference(const CDev& element, std::wstring& reference) const
{
    FillRefPrefix(reference);
    // Bends keep the prefix alone, as no table row is looked up for them.
    if (CElementType::IsBend(element.m_nType))
        return;
    const int category = ElementTypeToCategory(element.m_nType);
    const int subtype = element.GetSubtype();
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    // The search runs from the end, so the last matching row wins. Only the last two digits of the
    // SubId count: 302 and 2 both match subtype 2.
    auto row = std::find_if(rows.rbegin(), rows.rend(), [&](const CDevTypeRow& r) {
        return r.Id() == category && r.SubId() % 100 == subtype;
    });
    if (row == rows.rend()) {
        // If no row matches, a prefix with content is overwritten with Z characters, while a blank
        // reference stays blank.
        if (!qlm::Trim(reference).empty())
            Overlay(reference, 0, L"ZZZZZZZZZZZZZZZZ");
        return;
    }
    Overlay(reference, 0, row->m_strPartRef, true);
    if (element.m_nType != CDev::typeStart)
        return;

    // The form is held in bits 20 to 23 of the code and the mirroring in bit 12: 0x201000 means
    // form 2, mirrored.
    const int form = static_cast<int>((element.m_nCode >> 20) & 0xF);
    const int port = element.GetEntryPort();
    const bool mirrored = (element.m_nCode & 0x1000u) != 0;
    auto linked = [&](int p) { return p >= 0 && p < CDev::kPorts && element.m_pNeighbour[static_cast<std::size_t>(p)]; };
    // Zero means that no digit was chosen, and position 8 then keeps what the table row put there.
    wchar_t digit = 0;
    if (subtype == 2 || subtype == 3 || subtype == 5 || subtype == 7) {
        const std::wstring* entrax = element.GetProp(L"ENTRAX");
        // The condition groups as a filled ENTRAX property or subtype 3, and either one gives 2.
        if (form == 1)
            digit = (entrax && !entrax->empty()) || subtype == 3 ? L'2' : L'1';
        else if (form == 2)
            digit = L'7';
    } else if (subtype == 6) {
        const bool big = IsBig();
        if (form == 3) {
            digit = L'5';
        } else if (form == 2) {
            digit = mirrored ? L'3' : L'4';
        } else if (form == 1) {
            const int o = element.GetOrientation();
            int f = 1;
            // Entry ports 2 and 3 keep f at 1, so their digit depends on the mirroring alone. For
            // the others, orientation 128 always gives 2, and a run that is not big adds 64 when
            // the entry port is connected or 16 when it is free.
            if (port != 2 && port != 3) {
                const bool two = (big && o == 128) || (!big && linked(port) && (o == 64 || o == 128)) ||
                                 (!big && !linked(port) && (o == 16 || o == 128));
                f = two ? 2 : 1;
            }
            // If orientation and size agree, f is used directly and the mirroring is ignored: a
            // big run at orientation 128 gives f = 2 and digit 2. Otherwise mirroring swaps the
            // digits: a run that is not big at orientation 32 gives f = 1, hence 2 if mirrored and
            // 1 if not.
            if (port != 2 && port != 3 && (o == 32 || o == 128) == big)
                digit = f == 1 ? L'1' : L'2';
            else if (mirrored)
                digit = f == 1 ? L'2' : L'1';
            else
                digit = f == 1 ? L'1' : L'2';
        }
    } else if (subtype == 10) {
        // The digit is 2 for entry port 2 with the opposite port connected, or for another entry
        // port with the opposite one free; the other two cases give 1.
        digit = (port == 2) != !linked(OppositePort(port)) ? L'2' : L'1';
    }
    if (digit)
        qlm::ref::Put(reference, 8, digit);
}

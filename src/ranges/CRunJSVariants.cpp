// The reference of a JS straight length in another straight variant: 0 the
// plain length, 1 and 2 lengths with tap-off outlets, 3 the riser length,
// 4 the transposition length.

#include "ranges/CRunJS.h"

#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"

using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

// The chain length a length code stands for; 0 for any other code.
int LengthOfCode(std::wstring_view code)
{
    if (code == L"50")
        return 5000;
    if (code == L"30")
        return 3000;
    if (code == L"20")
        return 2000;
    if (code == L"15")
        return 1500;
    return 0;
}

} // namespace

// Builds the reference in a twelve-character form with a two-digit rating, changes the fields that
// the variant sets, then trims it and expands the rating. An empty result means that the element
// has no such variant.
std::wstring CRunJS::GetRefVariant(const CDev& element, int n) const
{
    if (n == element.GetVariant())
        return element.m_strRef;
    const int length = element.GetChainLength(-1, 0);
    const int a = Rating();
    const std::wstring& own = element.m_strRef;
    // The element code starts after a two-digit rating in small runs and after three digits, or
    // four for "1000", in capital ones.
    const std::size_t start = !m_bCapital ? 5 : qlm::ref::Mid(own, 3, 4) == L"1000" ? 7 : 6;

    // The two-digit form: code, Calibre, element code, neutral and length
    // code at their places, the variant digits blank.
    std::wstring r(12, L' ');
    Overlay(r, 0, qlm::ToUpper(GetCatalog()));
    const std::wstring* calibre = GetProp(L"Calibre");
    Overlay(r, 3, calibre ? qlm::ref::Mid(*calibre, 0, 2) : std::wstring_view());
    // Five characters carry the element code, the neutral and the length code: from "JSA400ET430"
    // they are "ET430", which puts the length code at 8.
    Overlay(r, 5, qlm::ref::Mid(own, start, 5));

    const std::wstring* neutral = GetProp(L"Neutral");
    const wchar_t c = IsJsc() ? L'4' : neutral && !neutral->empty() ? neutral->front() : L' ';
    // A length code that is unknown or differs from the chain length rules out a variant.
    const int coded = LengthOfCode(qlm::ref::Mid(r, 8, 2));
    if (coded == 0 || coded != length)
        return {};
    // A view into r, so it has to be used before the overlays below change the text.
    const std::wstring_view code = qlm::ref::Mid(r, 5, 2);
    const bool straight = code == L"ED" || code == L"ET" || code == L"EV" || code == L"TR" ||
                          (!m_bCapital && (code == L"EA" || code == L"EL"));
    if (!straight)
        return {};
    // For these JSA lengths the rating picks the outlet variant, whichever of the two was asked
    // for: rating 25 gives 2, rating 63 gives 1.
    if (IsJsa() && c == L'3' && (n == 1 || n == 2) && length > 2000 && a < 99)
        n = a <= 40 ? 2 : 1;
    if (n < 0 || n > 4)
        return {};

    const bool familyC = !m_bFamilyA;
    switch (n) {
    case 0:
        if ((familyC && length == 5000) || (m_bCapital && length < 3000) || (IsJsc() && length != 3000))
            return {};
        Overlay(r, 5, L"ET4");
        // Capital plain lengths start at 40: a lower rating takes that code.
        if (m_bCapital && a < 40)
            Overlay(r, 3, L"40");
        else if (!m_bCapital && length != 3000 && a < 25)
            Overlay(r, 3, L"25");
        break;
    case 1:
        if (familyC && length == 5000)
            return {};
        Overlay(r, 5, L"ED");
        if (length > 2000) {
            Put(r, 7, c);
            if (m_bCapital && length == 5000)
                Overlay(r, 10, L"10");
            else if (m_bCapital && length == 3000)
                Put(r, 10, L'6');
            else if (!m_bCapital && a < 40)
                Put(r, 6, L'L');
        } else if (m_bCapital) {
            // Rating 40 at length 2000 gives 8; rating 63 gives 6 at 2000 and, through the next
            // test, 4 at 1500.
            Put(r, 10, a <= 40 && length == 2000 ? L'8' : L'6');
            if (a > 40 && length == 1500)
                Put(r, 10, L'4');
            if (a < 25)
                Overlay(r, 3, L"25");
            else if (a == 50)
                Overlay(r, 3, L"63");
            else if (a == 80)
                Overlay(r, 3, L"99");
        } else {
            if (a < 25)
                Overlay(r, 3, L"25");
            else if (a == 40)
                Overlay(r, 3, L"50");
            else if (a == 63)
                Overlay(r, 3, L"80");
        }
        break;
    case 2:
        if ((!m_bCapital && familyC) || length < 3000)
            return {};
        Overlay(r, 5, L"ED");
        Put(r, 7, c);
        if (!m_bCapital) {
            // The reverse of variant 1, where the L goes to ratings below 40.
            if (a >= 40)
                Put(r, 6, L'L');
        } else if (length == 5000) {
            Overlay(r, 10, a <= 40 ? L"20" : a < 99 ? L"18" : L"11");
        } else if (length == 3000) {
            Overlay(r, 10, a <= 40 ? L"12" : a < 99 ? L"10" : L"7 ");
        }
        break;
    case 3:
        if (length == 5000 || (m_bCapital && length != 2000))
            return {};
        Overlay(r, 5, L"EV4");
        if (m_bCapital) {
            Put(r, 10, L'3');
            if (a == 16)
                Overlay(r, 3, L"25");
        }
        break;
    default: // 4
        if (!m_bCapital || length != 3000)
            return {};
        // Position 2 becomes C whatever the run's catalogue.
        Put(r, 2, L'C');
        Overlay(r, 5, L"TR4");
        if (a < 25)
            Overlay(r, 3, L"25");
        else if (a == 50)
            Overlay(r, 3, L"63");
        else if (a == 80)
            Overlay(r, 3, L"99");
        break;
    }
    // Blanks left at unset end positions go first; the expansion then turns "JSA40ET430" into
    // "JSA400ET430" in capital runs and changes nothing in small ones.
    r = qlm::TrimRight(r);
    ExpandRatingCode(r);
    return r;
}

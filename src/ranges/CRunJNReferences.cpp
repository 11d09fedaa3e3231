// JN part references: the prefix, the reference of an element, the rating
// code rewritten in amperes, the side parts by kind, the straight variants,
// the made-to-measure dimensions and the mounting side.

#include "ranges/CRunJN.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CSplitRow.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr std::wstring_view kJnNoRow = L"ZZZZZZZZZZZZZZZZ";
constexpr std::uint32_t kSideCached = 0x40;
// Has a meaning only while kSideCached is set as well.
constexpr std::uint32_t kSideZero = 0x80;

// The amperes of a rating code as text; empty for a number that is no code.
std::wstring_view Amperes(int code)
{
    switch (code) {
    case 4: return L"40";
    case 6: return L"63";
    case 10: return L"100";
    case 16: return L"160";
    default: return {};
    }
}

} // namespace

// The base class goes first, so the 4 at index 7 replaces whatever it put there.
void CRunJN::FillRefPrefix(std::wstring& reference) const
{
    CRun::FillRefPrefix(reference);
    Put(reference, 7, L'4');
}

// Starts from the prefix and lays the last device-type row of the element's category and subtype
// over it. Bends keep the bare prefix.
void CRunJN::BuildElementReference(const CDev& element, std::wstring& reference) const
{
    FillRefPrefix(reference);
    const int type = element.m_nType;
    if (CElementType::IsBend(type))
        return;
    const int subtype = element.GetSubtype();
    const int category = ElementTypeToCategory(type);
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    bool found = false;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Only the last two digits of the sub-id count, so sub-ids 3 and 203 both serve subtype 3.
        if (row->Id() == category && row->SubId() % 100 == subtype) {
            Overlay(reference, 0, row->m_strPartRef, true);
            found = true;
            break;
        }
    }
    if (!found)
        Overlay(reference, 0, kJnNoRow);
    // Must follow the overlay, or the row's text could take index 4 back. A code 04 at indexes 3
    // and 4 becomes 06, which ExpandRatingCode turns into 63 amperes.
    if ((type == CDev::typeStart || type == CDev::typeSpecial) && (subtype == 2 || subtype == 3) && Rating() == 4)
        Put(reference, 4, L'6');
}

// Turns JNA06 into JNA63 and JNA10 into JNA100, so the text can grow by one character. Returns 0
// and changes nothing when the digits are no rating code; a text already in amperes is such a
// case, since 63 or 100 is not in the list.
int CRunJN::ExpandRatingCode(std::wstring& reference) const
{
    if (reference.size() < 7)
        return 0;
    int code = 0;
    std::size_t end = 3;
    for (; end < 6 && reference[end] >= L'0' && reference[end] <= L'9'; ++end)
        code = code * 10 + (reference[end] - L'0');
    const std::wstring_view amperes = end == 3 ? std::wstring_view() : Amperes(code);
    if (amperes.empty())
        return 0;
    // The element code at 5 names the T variant's own parts; it is read
    // before the amperes take the place of the two code characters.
    bool own = false;
    if (m_bVariantT && reference[2] == L'A') {
        const std::wstring_view element = qlm::ref::Mid(reference, 5, 2);
        for (const wchar_t* part : {L"ED", L"AB", L"DL", L"DF", L"ZJ"})
            if (element == part)
                own = true;
    }
    reference.replace(3, 2, amperes);
    if (own)
        reference[2] = L'T';
    return 1;
}

// A reference from the base class takes precedence. Otherwise kind 10 is built from the rating,
// kinds 11 and 21 are the bare JNA over blanks, and other kinds give an empty text.
std::wstring CRunJN::GetPartReference(int kind)
{
    std::wstring buffer = qlm::ref::Blank();
    const std::wstring base = CRun::GetPartReference(kind);
    if (!base.empty()) {
        buffer = base;
    } else {
        Overlay(buffer, 0, L"JNA");
        if (kind == 10) {
            Overlay(buffer, 3, L"06");
            // At rating 10 the T variant gets JNA10ZJ4, which the expansion below turns into
            // JNT100ZJ4; the other variant gets JNA16ZJ4 and so JNA160ZJ4.
            if (Rating() > 6)
                Overlay(buffer, 3, m_bVariantT ? L"10" : L"16");
            Overlay(buffer, 5, L"ZJ4");
        } else if (kind != 11 && kind != 21) {
            return {};
        }
    }
    std::wstring expanded = buffer;
    // Three ampere digits in place of two lengthen the text, so it is cut back to the fixed
    // reference length.
    if (ExpandRatingCode(expanded))
        buffer = expanded.substr(0, qlm::ref::kLength);
    return buffer;
}

// The element's present variant returns its own reference. Another variant exists only for a chain
// length of 3000 and differs in the one digit after ED430.
std::wstring CRunJN::GetRefVariant(const CDev& element, int variant) const
{
    if (element.GetVariant() == variant)
        return element.m_strRef;
    if (element.GetChainLength(-1, 0) != 3000)
        return {};
    const std::wstring& reference = element.m_strRef;
    std::size_t f = 5;
    // A three-digit current moves the element code one place right: JNA63ED4300 has ED at 5,
    // JNA100ED4300 at 6.
    if (qlm::ref::Mid(reference, 5, 5) == L"0ED43")
        f = 6;
    if (qlm::ref::Mid(reference, f, 5) != L"ED430" || reference.size() <= f + 5)
        return {};
    wchar_t digit = L'\0';
    if (variant == 1)
        digit = L'3';
    else if (variant == 2)
        digit = L'6';
    else if (variant == 4 && Rating() < 16)
        digit = L'1';
    if (digit == L'\0')
        return {};
    std::wstring result = reference;
    result[f + 5] = digit;
    return result;
}

// Gives "l=" with the length when the split row has one single-valued first leg and no second one.
// A parameter already at the end of the reference is kept behind it: a leg of 500 and a trailing
// "n=2" give "l=500,n=2".
std::wstring CRunJN::GetMadeToMeasureParams(const std::wstring& reference)
{
    std::wstring r = reference;
    std::wstring own;
    if (const std::size_t equals = r.find(L'='); equals != std::wstring::npos) {
        // The parameter begins after the last blank before the equals sign. It is cut off so that
        // the length test and the key below see the bare reference.
        const std::size_t blank = r.rfind(L' ', equals);
        if (blank != std::wstring::npos) {
            own = r.substr(blank + 1);
            r.erase(blank);
        }
    }
    std::wstring text;
    if (r.size() > 9 && (IsAt(r, 0, L"JNA") || IsAt(r, 0, L"JNT"))) {
        std::wstring key = r.substr(0, 10);
        key.resize(qlm::ref::kLength, L' ');
        const CSplitRow row = FindSplitRow(key);
        int low = -1;
        int high = -1;
        ParseRange(row.m_strLeg[0], low, high);
        // Equal ends mean a single value; a true range fixes no length and leaves the text empty.
        if (low == high && low > 0) {
            int second = -1;
            int secondHigh = -1;
            ParseRange(row.m_strLeg[1], second, secondHigh);
            // Two single legs make a part of fixed size: no text at all.
            if (second > 0 && second == secondHigh)
                return {};
            if (second <= 0 && IsAt(key, 5, L"ED"))
                text = qlm::FormatText(L"l=%d", low);
        }
    }
    // The reference's own parameter is only an addition; without a length the result stays empty.
    if (!text.empty() && !own.empty())
        text += L"," + own;
    return text;
}

std::optional<std::wstring> CRunJN::GetPriceFormula(const std::wstring& reference) const
{
    return CRun::GetPriceFormula(reference);
}

// Returns 0 or 1. The run's default side is 0 when the origin's entry port is 2, else 1, also
// without an origin. A mode above 0 works it out afresh, a negative mode ignores the element's
// MOUNT property.
int CRunJN::GetMountSide(const CDev* element, int mode)
{
    int side = 1;
    if ((m_nFlags & kSideCached) != 0 && mode <= 0) {
        side = (m_nFlags & kSideZero) != 0 ? 0 : 1;
    } else {
        const CDev* origin = GetOrigin();
        side = origin && origin->m_nEntryPort == 2 ? 0 : 1;
        // Cached before the element is looked at, so the flags hold the side of the run and not of
        // one element.
        m_nFlags |= kSideCached;
        if (side == 0)
            m_nFlags |= kSideZero;
        else
            m_nFlags &= ~kSideZero;
    }
    if (!element)
        return side;
    // The port is checked before it indexes the neighbours; one out of range counts as nothing
    // ahead.
    const CDev* ahead = element->m_nEntryPort >= 0 && element->m_nEntryPort < CDev::kPorts
                            ? element->m_pNeighbour[static_cast<std::size_t>(element->m_nEntryPort)]
                            : nullptr;
    // A feed unit with nothing at its entry port sits on the opposite side from the run's default.
    side ^= element->m_nType == CDev::typeStart && !ahead ? 1 : 0;
    const std::wstring* mount = element->GetProp(L"MOUNT");
    if (mount && !mount->empty() && mode >= 0) {
        if (mount->front() == L'L')
            return 1;
        if (mount->front() == L'R')
            return 0;
        // A text that begins with neither L nor R asks for the other side, whichever that is.
        return 1 - side;
    }
    return side;
}

int CRunJN::GetMountSide(const CDev& element, int request) const
{
    // The default side is cached in the run's flags, as the mounting page
    // expects of every call.
    return const_cast<CRunJN*>(this)->GetMountSide(&element, request);
}

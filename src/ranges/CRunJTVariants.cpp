// The reference of a JT straight length in another straight variant: T
// (plain), D (with a tap-off every metre), B and H.

#include "ranges/CRunJT.h"

#include "ranges/ReferenceText.h"
#include "runs/CDev.h"

using qlm::ref::Put;

// Works on a copy of the element's reference, overwriting single positions; the element itself
// stays as it is. The element's own variant returns its reference before any check, while an empty
// result means the range has no such variant for this length, code or option.
std::wstring CRunJT::GetRefVariant(const CDev& element, int variant) const
{
    const std::wstring& reference = element.m_strRef;
    if (variant == element.GetVariant())
        return reference;
    const std::wstring* index = GetProp(L"INDEXGRP");
    if (IsBig() && index && !index->empty() && (*index)[0] == L'a')
        return {};

    const bool gray = RunNumber(L"RAL") == 7035;
    const std::wstring* step = GetProp(L"JT_ED_STEP");
    const bool stepZero = step && *step == L"0";
    const bool joined = IsJoinedReference(reference) != 0;
    const int length = element.GetChainLength(-1, 0);
    const std::wstring* neutral = GetProp(L"Neutral");
    wchar_t c = neutral && !neutral->empty() ? (*neutral)[0] : L' ';
    const bool longStep = !stepZero && variant == 1 && length == 4000;
    // A neutral of "8" is written as "6", except for H and for a 4000 D straight whose step is not
    // "0".
    if (c == L'8' && variant != 4 && !longStep)
        c = L'6';
    if (length != 4000 && length != 2000)
        return {};

    // A joined reference carries its two-letter code at 16, a single one at 7, so each later
    // position comes in two forms.
    const std::size_t p = joined ? 16 : 7;
    const std::wstring_view code = qlm::ref::Mid(reference, p, 2);
    if (code != L"ET" && code != L"ED" && code != L"EB" && code != L"EH" && code != L"FT")
        return {};
    // The five blanks give the writes room behind a short reference; the final resize drops
    // whatever landed past the original length.
    std::wstring u = reference + L"     ";
    Put(u, joined ? 8 : 9, c);
    switch (variant) {
    case 0:
        Put(u, 7, ReadOption(element, L"ETFT", true) ? L'F' : joined ? L'S' : L'E');
        Put(u, p + 1, L'T');
        break;
    case 1:
        Put(u, p, L'E');
        Put(u, p + 1, L'D');
        // This tests the rewritten neutral: an "8" at length 2000 has become "6" by now and is
        // refused for "32" as well, while at 4000 it is still "8" and passes.
        if (!stepZero && c == L'6' && qlm::ref::IsAt(reference, 3, L"32"))
            return {};
        break;
    case 2:
        Put(u, p, L'E');
        Put(u, p + 1, L'B');
        break;
    case 4:
        if (IsBig())
            return {};
        Put(u, p, L'E');
        Put(u, p + 1, L'H');
        break;
    default:
        return {};
    }

    if (!joined)
        Put(u, 12, L' ');
    else if (variant == 0)
        Put(u, 18, L'0');
    const bool eh44 = length == 4000 && HasEH44() && ReadOption(element, L"EH44", true);
    if (!stepZero && variant == 1) {
        wchar_t digit = L'3';
        if (eh44) {
            digit = L'4';
        } else if (length == 2000 && ReadED31(element)) {
            // Only this 2000 case brings back the neutral "8" that was turned into "6" above.
            digit = L'1';
            if (neutral && !neutral->empty() && (*neutral)[0] == L'8')
                Put(u, joined ? 8 : 9, L'8');
        }
        Put(u, joined ? 18 : 12, digit);
    }
    if (joined && variant == 2)
        Put(u, 18, length == 4000 ? L'2' : L'1');
    if (variant == 4)
        Put(u, joined ? 18 : 11, eh44 ? L'4' : !joined ? L'0' : length != 2000 ? L'3' : L'2');
    Put(u, joined ? 9 : variant == 4 ? 12 : 13, gray ? L'G' : joined ? L'W' : L' ');
    u.resize(reference.size());
    return u;
}

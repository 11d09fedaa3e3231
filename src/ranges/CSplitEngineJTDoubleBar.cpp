// The double-bar ratings of range JT (6300 A in "JTC", 5000 A in "JTA"): each
// part is built from two single-bar lines side by side. The engine adds the
// coupling parts and bar supports of a part, groups the lines that belong
// together and, in letter mode, lists the two single-bar references.

#include "ranges/CSplitEngineJT.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/SplitEngineHelpers.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Param;

namespace {

constexpr int kDoubleBarRemarkRating = 3;
// Begins with a blank and a line break, so a group suffix can be cut off with one search; with no
// suffix, find gives npos and substr returns the whole reference.
constexpr std::wstring_view kGroupKey = L" \nGroup=";

void ChangeValue(std::wstring& text, std::wstring_view key, int from, int to)
{
    const std::wstring old = std::wstring(key) + qlm::FormatText(L"%d", from);
    const std::size_t at = text.find(old);
    if (at != std::wstring::npos)
        text.replace(at, old.size(), std::wstring(key) + qlm::FormatText(L"%d", to));
}

// Lengthens the text by one character, pushing the rest to the right, where Overlay and Put write
// over what is there. A position beyond the end leaves the text unchanged.
void Insert(std::wstring& text, std::size_t at, wchar_t c)
{
    if (at <= text.size())
        text.insert(at, 1, c);
}

} // namespace

void CSplitEngineJT::SplitDoubleBar(CDev& element, int& group)
{
    const std::wstring indexGroup = jt::PropText(m_jt, L"INDEXGRP");
    // An unset INDEXGRP means grouping is on and letter mode off. A trailing 'a' turns on letter
    // mode independently of the number in front of it.
    const bool groupMode = indexGroup.empty() || qlm::TextToInt(indexGroup) > 0;
    const bool letterMode = !indexGroup.empty() && indexGroup.back() == L'a';

    std::wstring r = element.m_strRef;
    const std::size_t suffixAt = r.find(kGroupKey);
    const std::wstring s = r.substr(0, suffixAt);
    if (!qlm::StartsWith(s, L"JTC6300") && !qlm::StartsWith(s, L"JTA5000") && !qlm::StartsWith(s, L"JTB0622"))
        return;
    const std::wstring c(qlm::ref::Mid(s, 7, 2));
    if (c == L"HC")
        return;
    // An "EH" part gets no bars, coupling or supports: it is reported with its rating and drawn in
    // the unknown colour, as is the joint to the element behind it.
    if (c == L"EH") {
        const int rating = qlm::TextToInt(qlm::ref::Mid(s, 3, 4));
        AddRemark(&element, kDoubleBarRemarkRating, L"EH", rating, rating);
        const std::uint32_t unknown = split::UnknownColour();
        split::SetBoxStyle(element, OppositePort(element.m_nEntryPort), unknown);
        if (CDev* parent = jt::Behind(element))
            split::SetBoxStyle(*parent, element.m_nEntryPort, unknown);
        return;
    }
    const wchar_t d10 = At(s, 10);
    const bool erWide = c == L"ER" && (d10 == L'5' || d10 == L'6');
    const bool elNarrow = c == L"EL" && (d10 == L'1' || d10 == L'2');

    // The two single-bar references.
    std::wstring bar1 = s;
    // The rating is exchanged in place, so later positions keep their meaning: "JTC6300" becomes
    // "JTC3200", "JTA5000" becomes "JTA2500" and "JTB0622" becomes "JTB0244".
    switch (At(s, 2)) {
    case L'C': qlm::ref::Overlay(bar1, 3, L"32"); break;
    case L'A': qlm::ref::Overlay(bar1, 3, L"25"); break;
    case L'B': qlm::ref::Overlay(bar1, 4, L"244"); break;
    default: break;
    }
    const int a = Param(s, L"a=");
    const int b = Param(s, L"b=");
    const int cc = Param(s, L"c=");
    if (c == L"LC" || c == L"ZC" || c == L"CP" || erWide) {
        // The first bar lies 188 inside the drawn dimension and the second 188 outside it, which
        // is why bar2 later adds 376 to the already reduced value: a=600 gives a=412 and a=788.
        if (a > 300)
            ChangeValue(bar1, L"a=", a, a - 188);
        // In a "ZC" part one leg shrinks while the other grows, so both bars come out alike; the
        // 'B' goes in before bar2 is copied and letter mode then lists one reference twice.
        if (c == L"ZC") {
            if (cc > 300)
                ChangeValue(bar1, L"c=", cc, cc + 188);
            Insert(bar1, 11, L'B');
        } else {
            if (b > 300)
                ChangeValue(bar1, L"b=", b, b - 188);
            if (cc > 300)
                ChangeValue(bar1, L"c=", cc, cc - 188);
        }
    }
    if (elNarrow)
        Insert(bar1, 11, L'A');
    else if (c == L"EL" && d10 == L'5')
        Insert(bar1, 11, L'B');

    std::wstring bar2 = bar1;
    // The second bar takes a 'T' as second letter of its element code and is cut after twelve
    // characters, which also drops its parameters.
    if ((c == L"ED" || c == L"EB") && At(s, 11) == L'0' && (d10 == L'4' || d10 == L'2')) {
        qlm::ref::Put(bar2, 8, L'T');
        bar2 = bar2.substr(0, std::min<std::size_t>(12, bar2.size()));
    }
    if (c == L"LC" || c == L"CP" || erWide) {
        const int a1 = Param(bar1, L"a=");
        const int b1 = Param(bar1, L"b=");
        const int c1 = Param(bar1, L"c=");
        if (a1 > 0 || c == L"LC") {
            if (a1 > 0) {
                if (a1 > 300)
                    ChangeValue(bar2, L"a=", a1, a1 + 376);
                if (b1 > 300)
                    ChangeValue(bar2, L"b=", b1, b1 + 376);
            }
            if (c1 > 300)
                ChangeValue(bar2, L"c=", c1, c1 + 376);
            Insert(bar2, 11, L'B');
        }
    }
    // bar2 was copied with the 'A' already inserted at 11, so this overwrites it instead of
    // inserting again; the pair differs in that one letter.
    if (elNarrow)
        qlm::ref::Put(bar2, 11, L'B');

    // The coupling part.
    int e = 0;
    // Numbers from 200 up are couplings that share a group with their part; 81 is a single
    // accessory without group text. An "ER" start element of subtype 20 gets no coupling.
    if (elNarrow)
        e = 204;
    else if (c == L"EL" && d10 == L'5')
        e = 203;
    else if (c == L"ER" && d10 >= L'1' && d10 <= L'6' &&
             !(element.m_nType == CDev::typeStart && element.GetSubtype() == 20))
        e = element.m_nEntryPort == 2 || element.m_nEntryPort == 3 ? 202 : 201;
    else if (c == L"CF")
        e = 81;

    // The group.
    std::wstring groupText;
    if ((groupMode && e >= 200) || letterMode) {
        // A part that already carries a group keeps its number when it is processed again. The
        // closing '!' belongs to the part's own line and must not reach the bar or coupling lines.
        if (suffixAt != std::wstring::npos) {
            groupText = r.substr(suffixAt);
            if (!groupText.empty() && groupText.back() == L'!')
                groupText.pop_back();
        } else {
            int n = 0;
            // Looks from the newest group down for one holding the same part with the same bars,
            // so equal parts share a number. Without letter mode, only "EL" and "ER" parts get
            // this far, so each of those takes a new number.
            if (letterMode || (c != L"ER" && c != L"EL")) {
                const CBillOfMaterials& bill = m_jt.GetBill();
                for (int k = group; k >= 1 && n == 0; --k) {
                    const std::wstring t = qlm::FormatText(L" \nGroup=%d", k);
                    if (bill.FindRow(r + t + L"!") >= 0 && bill.FindRow(bar1 + t + L"a") >= 0 &&
                        (bar1 == bar2 || bill.FindRow(bar2 + t + L"b") >= 0))
                        n = k;
                }
            }
            if (n == 0)
                n = ++group;
            groupText = qlm::FormatText(L" \nGroup=%d", n);
            r += groupText;
        }
    }
    if (letterMode) {
        CBillOfMaterials& bill = m_jt.GetBill();
        const std::wstring first = bar1 + groupText + L"a";
        // Two identical bars become one line with a count of two. When they differ, the suffixes
        // 'a' and 'b' keep the lines apart, and the group search above relies on exactly these
        // suffixes.
        AddAccessories(-1, bar1 == bar2 ? 2 : 1, first);
        if (const int row = bill.FindRow(first); row > 1)
            bill.MoveRow(row, 1);
        if (bar1 != bar2) {
            const std::wstring second = bar2 + groupText + L"b";
            AddAccessories(-1, 1, second);
            if (const int row = bill.FindRow(second); row > 2)
                bill.MoveRow(row, 2);
        }
        if (r.empty() || r.back() != L'!')
            r += L"!";
    }
    if (e != 0) {
        std::wstring coupling = m_jt.GetPartReference(e);
        if (!qlm::Trim(coupling).empty()) {
            if (groupMode && e >= 200)
                coupling += groupText;
            // Couplings 201 to 204 are counted per conductor: three when Neutral is "3", otherwise
            // four.
            const bool neutral3 = jt::PropText(m_jt, L"Neutral") == L"3";
            AddAccessories(-1, e >= 200 && e <= 204 ? (neutral3 ? 3 : 4) : 1, coupling);
        }
    }

    // Bar supports.
    int supports = 0;
    if (c == L"ET" || c == L"ED" || c == L"EB") {
        bool hasLength = false;
        const int l = Param(s, L"l=", &hasLength);
        // Length decides first: exactly 4000 takes three supports, 2000 takes two, 1500 takes one
        // and 800 none. Without an l= parameter the digit at position 10 decides.
        if (hasLength)
            supports = l == 4000 ? 3 : l >= 2000 ? 2 : l >= 1000 ? 1 : 0;
        else
            supports = d10 == L'4' ? 3 : 2;
    } else if (c == L"LC" || c == L"ZC" || c == L"CP") {
        supports = 2;
    } else if (c == L"ZP") {
        supports = 1;
    } else if (c == L"LP") {
        // Uses the drawn legs from s, not the shortened ones of bar1: a=500 with b=400 needs one
        // support.
        supports = (a >= 450 ? 1 : 0) + (b >= 450 ? 1 : 0);
    } else if (erWide || (c == L"ER" && d10 == L'2' && a >= 450)) {
        supports = 1;
    }
    AddAccessories(85, supports, L"");

    // The line is exchanged only if a group or '!' was added. This comes last because the bar
    // names and supports are worked out from the reference without them.
    if (r != element.m_strRef) {
        MoveLine(element, r);
        if (element.m_nType == CDev::typeQuantity) {
            CBillOfMaterials& bill = m_jt.GetBill();
            if (const int row = bill.FindRow(r); row > 1)
                bill.MoveRow(row, 1);
        }
    }
}

// The accessories of JT start elements in the element pass: group numbers,
// covers, flexible bar sets, links and bar accessories of feed units and
// adapters.

#include "ranges/CSplitEngineJT.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/RemarkTexts.h"

using qlm::ref::IsAt;

namespace {

// Replaces the number after `key` in the text; false when the key is absent.
bool ReplaceValue(std::wstring& text, std::wstring_view key, int value, bool dropRest)
{
    // Digits and minus signs after the key count as the old value. With dropRest, whatever follows
    // the new value is cut off too.
    const std::size_t at = text.find(key);
    if (at == std::wstring::npos)
        return false;
    std::size_t end = at + key.size();
    while (end < text.size() && ((text[end] >= L'0' && text[end] <= L'9') || text[end] == L'-'))
        ++end;
    text.replace(at + key.size(), end - at - key.size(), qlm::FormatText(L"%d", value));
    if (dropRest)
        text.erase(at + key.size() + qlm::FormatText(L"%d", value).size());
    return true;
}

} // namespace

CDev* CSplitEngineJT::ProcessStart(CDev& element)
{
    const std::wstring indexGroup = jt::PropText(m_jt, L"INDEXGRP");
    std::wstring group;
    // The number is taken before it is known whether it will be needed, because the accessories
    // must carry it. It is given back below if nothing was added.
    if (indexGroup.empty() || qlm::TextToInt(indexGroup) > 0)
        group = qlm::FormatText(L" \nGroup=%d", ++m_nGroup);

    bool added = false;
    const int subtype = element.GetSubtype();
    switch (subtype) {
    case 0:
    case 1: ++m_nFeedCount; break;
    case 2:
    case 3:
    case 6: {
        // The call stands left of the || so that it runs even when added is already true; the
        // other way round, an earlier success would skip it.
        added = AddCover(element, group) || added;
        int v = -1;
        int b = 0;
        // v and b are set before AddFlexibleBars can return false, so the bar accessories follow
        // the CLINQ property even when no flexible bars were added.
        added = AddFlexibleBars(element, group, v, b) || added;
        const int s = subtype == 6 ? LinkFlag(element) : 0;
        added = AddBarAccessories(element, group, v, b, s) || added;
        if (subtype == 6) {
            const int side = jt::FeedSide(element);
            const int dir = element.m_nEntryPort;
            const int o = element.m_nOrientation;
            // The position test depends on the feed side: orientation for side 1, entry port for
            // side 2, and the link flag for the rest. A double bar needs four supports instead of
            // two.
            const bool supports = side == 1 ? (o == 16 || o == 64) : side == 2 ? (dir == 2 || dir == 3) : s != 0;
            if (supports)
                added = AddAccessories(4, m_bDoubleBar ? 4 : 2, group) != 0 || added;
        }
        break;
    }
    case 5:
        if (AddAccessories(12, 1, group) != 0) {
            added = true;
            element.SetProp(L"POS1", L"07" + m_jt.GetPartReference(12) + group);
        }
        break;
    case 7:
    case 9: {
        int r = 1;
        m_jt.GetAdapterRef(element, r);
        // A result of zero or less means that no adapter applies; otherwise the part kind is r +
        // 90.
        if (r <= 0)
            break;
        const std::wstring reference = m_jt.GetPartReference(r + 90);
        if (subtype == 7) {
            // Subtype 7 gets the adapter as an extra line, while subtype 9 becomes the adapter
            // itself. The latter does not set added, so its group number goes back.
            if (AddAccessories(r + 90, 1, group) != 0) {
                added = true;
                element.SetProp(L"POS1", L"07" + reference + group);
            }
        } else if (!qlm::Trim(reference).empty()) {
            MoveLine(element, reference);
        }
        break;
    }
    case 20: {
        const int dir = element.m_nEntryPort;
        if (jt::UpstreamKind(element) == 2 && (dir != 2 || !jt::Behind(element)))
            added = AddTransformerPackage(element, group) || added;
        break;
    }
    default: break;
    }

    // Returning an unused number keeps the next start element from skipping one. This works
    // because nothing that carries the number has been written in that case.
    if (!group.empty()) {
        if (added)
            PlaceGroupText(element, group);
        else
            --m_nGroup;
    }
    // Runs after the group text has been placed, so it works on the reference as it then stands;
    // only the first pair of blanks is replaced.
    if (subtype == 3 && element.m_bInBom != 0) {
        std::wstring covered = element.m_strRef;
        if (const std::size_t blanks = covered.find(L"  "); blanks != std::wstring::npos) {
            covered.replace(blanks, 2, L"SP");
            MoveLine(element, covered);
        }
    }
    return &element;
}

void CSplitEngineJT::PlaceGroupText(CDev& element, const std::wstring& group)
{
    // A feed unit whose line went to the elbow it is ordered with keeps its
    // generic label (which may begin with "JT" too): the elbow's line takes
    // the group.
    if (qlm::StartsWith(element.m_strRef, L"JT") && element.m_bInBom != 0 &&
        element.m_strRef != m_jt.GetDeviceLabel(element.m_nType, element.GetSubtype())) {
        MoveLine(element, element.m_strRef + group);
        return;
    }
    // One kit between the feed unit and its elbow is skipped. If no "ER" elbow follows, the group
    // text is not written to any element line.
    CDev* ahead = jt::Ahead(element);
    if (ahead && ahead->m_nType == CDev::typeKit)
        ahead = jt::Ahead(*ahead);
    if (ahead && ahead->m_nType == CDev::typeElbow && IsAt(ahead->m_strRef, 5, L"ER"))
        MoveLine(*ahead, ahead->m_strRef + group);
}

bool CSplitEngineJT::AddCover(CDev& element, const std::wstring& group)
{
    // CAPOT 10 gives kind 13, 11 to 15 give 15 to 19 and 20 gives 62. Values 16 and 17 are cleared
    // from the element and add no cover.
    const int capot = jt::PropInt(element, L"CAPOT");
    int kind = 0;
    if (capot == 10)
        kind = 13;
    else if (capot >= 11 && capot <= 15)
        kind = capot + 4;
    else if (capot == 16 || capot == 17)
        element.SetProp(L"CAPOT", L"");
    else if (capot == 20)
        kind = 62;
    if (kind == 0)
        return false;
    const std::wstring text = MakeBarText(element, L'C');
    if (AddAccessories(kind, 1, text + group) == 0)
        return false;
    element.SetProp(L"POS1", L"03" + m_jt.GetPartReference(kind) + text + group);
    return true;
}

bool CSplitEngineJT::AddFlexibleBars(CDev& element, const std::wstring& group, int& v, int& b)
{
    const std::wstring clinq = jt::PropText(element, L"CLINQ");
    const std::size_t colon = clinq.find(L':');
    std::wstring p = colon == std::wstring::npos ? std::wstring() : clinq.substr(colon + 1);
    // CLINQ holds up to four numbers, optionally followed by a colon and ready parameter text.
    // Without a colon the substr takes the whole property.
    const std::vector<int> numbers = jt::Numbers(std::wstring_view(clinq).substr(0, colon), 4);
    const int n = numbers[0];
    const int a = numbers[1];
    b = numbers[2];
    int c = numbers[3];
    v = n - 1;
    if (n < 2)
        return false;
    const int rating = m_jt.Rating();
    // JTC runs use the kinds two higher, so c moves from 0 or 1 to 2 or 3 before the kind is
    // calculated.
    if (v < 6 && c < 2 && m_jt.IsJtc())
        c += 2;
    // u is the number of bar sets per conductor. A rating of 25 gives 2 and is then raised to 3;
    // 63 gives 6, is set to 7 and ends at 8.
    int u = rating / 10;
    if (u == 6)
        u = 7;
    if (v > 5) {
        if ((u == 1 && rating != 10) || rating == 25 || u == 7)
            ++u;
        if (m_bDoubleBar && u == 5)
            u = 6;
    } else {
        ++u;
    }
    // On a double bar, subtype 6 accepts only v == 5, with 12 or 10 sets. Other choices are
    // cleared from the element, and u = 0 ends the method below.
    if (m_bDoubleBar && element.GetSubtype() == 6) {
        if (v == 5) {
            u = u == 8 ? 12 : 10;
        } else {
            element.SetProp(L"CLINQ", L"");
            u = 0;
        }
    }
    const std::wstring fourWay = L"a=50,b=25,c=25,d=50,e=2,f=2,y=25";
    int kind = 31;
    if (v <= 2) {
        // v of 2 or 4 replaces both the parameter text and c with fixed values, leading to kinds
        // 143 and 153.
        if (v == 2) {
            p = fourWay;
            c = 2;
        }
        kind = 141 + c;
    } else if (v <= 4) {
        if (v == 4) {
            p = fourWay;
            c = 2;
        }
        kind = 151 + c;
    } else if (v == 5) {
        kind = 161 + c + (a == 600 ? 1 : 0);
    }
    if (u == 0)
        return false;
    const int m = jt::PropText(m_jt, L"Neutral") == L"3" ? 3 : 4;
    std::wstring t = v <= 4 ? qlm::FormatText(L"l=%d", a) : std::wstring();
    if (!p.empty())
        t += (t.empty() ? L"" : L",") + p;
    else if (kind >= 141 && kind <= 159)
        t += std::wstring(t.empty() ? L"" : L",") + L"e=0,f=0,y=" + (kind % 2 == 0 ? L"35" : L"25");

    int firstSets = u;
    std::wstring t2;
    // Off-centre bars of this shape need a mirrored partner, so the sets are divided between t and
    // a second text t2. One set alone cannot be divided.
    if (!p.empty() && v == 3) {
        const int w = c == 1 || c == 3 ? 120 : 100;
        bool found = false;
        int x = qlm::ref::Param(t, L"c=", &found);
        if (!found)
            x = c;
        bool stepFound = false;
        int step = qlm::ref::Param(t, L"d=", &stepFound);
        if (!stepFound || step <= 0)
            step = w; // without a step only the first bar is counted
        const int count = std::max(0, qlm::ref::Param(t, L"f="));
        int y = qlm::ref::Param(t, L"y=", &found);
        if (!found)
            y = (w - 50) / 2;
        int bars = 0;
        // Counts the positions x, x + step and so on that lie below the width w, at most count + 1
        // of them. The step was made positive above, so the loop ends.
        for (long long at = x, i = 0; at < w && i <= count; at += step, ++i)
            ++bars;
        if (bars >= 1 && u > 1) {
            // gap is what remains beyond the last position. With w=100, c=20, d=40 and f=1 the
            // positions are 20 and 60, so gap is 40; as this differs from 20, t2 gets c=40.
            const int gap = w - (bars - 1) * step - x;
            if (!(gap == x && w == 2 * y + 50)) {
                t2 = t;
                ReplaceValue(t2, L"c=", gap, false);
                ReplaceValue(t2, L"y=", w - y - 50, true);
                // The first shape takes the larger half: three sets become two and one, each then
                // multiplied by the conductor count m.
                firstSets = u - u / 2;
            }
        }
    }
    if (AddAccessories(kind, firstSets * m, t + group) == 0)
        return false;
    // POS2 records the first shape only; the mirrored sets appear just as an accessory line.
    element.SetProp(L"POS2", L"02" + m_jt.GetPartReference(kind) + t + group);
    if (!t2.empty())
        AddAccessories(kind, (u - firstSets) * m, t2 + group);
    return true;
}

int CSplitEngineJT::LinkFlag(const CDev& element) const
{
    const int side = jt::FeedSide(element);
    const int dir = element.m_nEntryPort;
    const int o = element.m_nOrientation;
    const bool vertical = dir == 2 || dir == 3;
    // A double bar on side 1 has its own orientation test and returns here; on the other sides it
    // follows the common rules.
    if (m_bDoubleBar && side == 1)
        return !vertical && o != 32 && o != 128 ? 1 : 0;
    if ((side == 1 || side == 2) && !vertical && o != 16 && o != 64)
        return 1;
    return side == 3 && vertical ? 1 : 0;
}

bool CSplitEngineJT::AddBarAccessories(CDev& /*element*/, const std::wstring& group, int v, int b, int s)
{
    bool added = false;
    const int barKind = v >= 3 ? 44 : v >= 1 ? 43 : 42;
    // v picks the bar kind and b the quantity: b of 4 or more gives two, and so does 3 while v is
    // below 3.
    int q = b > 3 || (b == 3 && v < 3) ? 2 : 1;
    // Kind 41 takes the place of one bar part. With v=3 and b=5 one 44 remains beside it; with b=2
    // none does, and b = 0 then also suppresses the extra part below.
    if (s != 0 && (barKind == 44 || v < 0)) {
        added = AddAccessories(41, 1, group) != 0 || added;
        if (--q == 0)
            b = 0;
    }
    if (b != 0)
        added = AddAccessories(barKind, q, group) != 0 || added;
    int kind = 0;
    // The extra part depends on the same pair: v=3 with b=5 adds kind 52, v=3 with b=6 adds 53,
    // and v=1 with b=4 adds 51.
    if ((v == 1 || v == 2) && (b == 2 || b == 4))
        kind = 51;
    else if (v >= 3 && (b == 2 || b == 5))
        kind = 52;
    else if (v >= 3 && (b == 3 || b == 6))
        kind = 53;
    if (kind != 0)
        added = AddAccessories(kind, 1, group) != 0 || added;
    return added;
}

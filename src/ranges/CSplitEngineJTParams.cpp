// The dimension parameters of made-to-measure JT parts and the bar text of
// feed units (their own parameters and those of their covers).

#include "ranges/CSplitEngineJT.h"

#include "platform/base/TextFormat.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CSplitCut.h"
#include "runs/RemarkTexts.h"

using qlm::ref::At;
using qlm::ref::IsAt;

// Builds the dimension text that follows a part's reference, from the lengths around the element
// and the position of the cut. The result starts with a blank, or is empty when the part needs no
// dimensions.
std::wstring CSplitEngineJT::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference)
{
    // Position 8 is read below, so a shorter reference carries no dimensions.
    if (reference.size() <= 8)
        return {};
    CDev& element = *link.m_pDev;
    const wchar_t p8 = At(reference, 8);
    const bool bendCode = jt::IsCode(reference, 5, {L"LC", L"LP"});
    const bool combined = jt::IsCode(reference, 5, {L"ZC", L"ZP", L"CP", L"ZL"});
    // Bends take lengths with the letters B, D or E at position 8, the combined codes in every
    // case, and ER parts unless that position holds 1.
    const bool wanted = (bendCode && (p8 == L'B' || p8 == L'D' || p8 == L'E')) || combined ||
                        (IsAt(reference, 5, L"ER") && p8 != L'1');

    std::wstring text;
    if (wanted) {
        // On the port where the run is cut the length is the cut's distance; on another port it is
        // the chain length. fromCut tells the caller which one it got.
        auto value = [&](int port, bool& fromCut) -> long {
            fromCut = port == cut.m_nPort;
            return fromCut ? cut.m_nDistance : element.GetChainLength(port, 0);
        };
        auto exists = [](int port) { return port >= 0 && port < CDev::kPorts; };
        long first = 0;
        long exit = 0;
        bool firstCut = false;
        bool exitCut = false;
        std::wstring values;
        if (exists(link.m_nInPort)) {
            first = value(link.m_nInPort, firstCut);
            // A chain length of 0 is left out, but a cut at distance 0 is a real value and is
            // written.
            if (firstCut || first != 0)
                values += qlm::FormatText(L"%ld", first);
        }
        if (exists(link.m_nBranchPort)) {
            bool fromCut = false;
            // Unlike the lengths of the other two ports, the branch length is written even at 0.
            values += qlm::FormatText(L",%ld", value(link.m_nBranchPort, fromCut));
        }
        if (exists(link.m_nOutPort)) {
            exit = value(link.m_nOutPort, exitCut);
            if (exitCut || exit != 0)
                values += qlm::FormatText(values.empty() ? L"%ld" : L",%ld", exit);
        }
        // A special element has one overall length instead of a list: 300 in and 450 out give
        // "750".
        if (element.m_nType == CDev::typeSpecial)
            values = qlm::FormatText(L"%ld", first + exit);
        // Combined parts include the element at the entry, and ZL also the one behind it. Each
        // length is put in front, so the nearer neighbour must come first: "600,500" becomes
        // "400,600,500" and then, for ZL, "250,400,600,500".
        if (combined) {
            CDev* other = jt::At(&element, link.m_nInPort);
            if (other) {
                values = qlm::FormatText(L"%ld,%s", static_cast<long>(other->GetChainLength(-1, 0)), values);
                if (IsAt(reference, 5, L"ZL"))
                    if (CDev* before = jt::Behind(*other))
                        values = qlm::FormatText(L"%ld,%s", static_cast<long>(before->GetChainLength(-1, 0)), values);
            }
        }
        text = L"x=" + values;
    }

    // Parts ordered with their feed unit carry its bar text.
    CDev* feed = nullptr;
    // An ER part may sit on the feed unit itself or on the elbow after it; in the second case the
    // feed unit is looked up behind the elbow.
    if (IsAt(reference, 5, L"ER"))
        feed = element.m_nType == CDev::typeStart ? &element
               : element.m_nType == CDev::typeElbow ? jt::Behind(element)
                                                    : nullptr;
    if (feed && feed->m_nType == CDev::typeStart && !text.empty()) {
        // The text starts with "x=" here, so changing its first character renames the length:
        // "x=500" becomes "a=500".
        if (p8 == L'1' || p8 == L'2' || p8 == L'7')
            text[0] = L'a';
        text += L"," + MakeBarText(*feed, L'?');
    } else if (element.m_nType == CDev::typeStart && IsAt(reference, 5, L"EL") && !text.empty()) {
        if (p8 == L'5')
            text[0] = L'a';
        text += L"," + MakeBarText(element, L'?');
    }
    // The angle may be the sole dimension of an elbow, hence the comma only when lengths stand
    // before it.
    if (element.m_nType == CDev::typeElbow && !IsRightAngle(element)) {
        if (!text.empty())
            text += L",";
        text += L"w=" + jt::PropText(element, L"ELBOW_ANGL");
    }
    if (text.empty())
        return text;
    text.insert(0, L" ");
    FormatDims(text, link.m_nPending, L" ");
    return text;
}

// Writes the bar distances of a feed unit as key=value pairs. The keys depend on subtype, feed
// side and neutral, and mode 'C' asks for those of the cover. Other elements and subtypes give an
// empty text.
std::wstring CSplitEngineJT::MakeBarText(const CDev& element, wchar_t mode) const
{
    const int subtype = element.GetSubtype();
    if (element.m_nType != CDev::typeStart ||
        !(subtype == 2 || subtype == 3 || subtype == 5 || subtype == 6 || subtype == 7 || subtype == 20))
        return {};
    const std::array<int, 4> bars = m_jt.GetBarSpacing(element, mode);
    const std::wstring* neutral = m_jt.GetProp(L"Neutral");
    // A run without a Neutral property counts as having the fourth bar; only the value "3" drops
    // it.
    const bool four = !(neutral && *neutral == L"3");
    const int side = jt::FeedSide(element);
    const bool cover = mode == L'C';

    if (subtype == 6) {
        if (cover)
            return qlm::FormatText(L"z=%d", bars[3]);
        std::wstring t = L"?";
        // The range check protects the table index; a value outside 1 to 4 leaves "?" in the text.
        // Feed side 3 maps 1, 2, 3, 4 to 3, 2, 3, 2 and takes precedence over a changed phase
        // order, which swaps 1 with 3 and 2 with 4.
        if (bars[0] >= 1 && bars[0] <= 4) {
            static constexpr int kSide3[] = {3, 2, 3, 2};
            static constexpr int kTurned[] = {3, 4, 1, 2};
            int value = bars[0];
            if (side == 3)
                value = kSide3[bars[0] - 1];
            else if (element.GetPhaseOrder(0) != 0)
                value = kTurned[bars[0] - 1];
            t = qlm::FormatText(L"%d", value);
        }
        // Bars {1, 80, 90, 40} on side 2 with the fourth bar and normal phase order give
        // "t=1,e=80,n=90,f=40".
        std::wstring text = qlm::FormatText(L"t=%s,e=%d", t, bars[1]);
        if (four)
            text += qlm::FormatText(L",n=%d", bars[2]);
        if (side == 2)
            text += qlm::FormatText(L",f=%d", bars[3]);
        return text;
    }
    // The CAPOT number decides which distances the cover needs; a number outside the three cases
    // gives no text.
    if (cover) {
        const int capot = jt::PropInt(element, L"CAPOT");
        if (capot >= 10 && capot <= 12)
            return qlm::FormatText(L"d=%d,g=%d,z=%d", bars[0], bars[1], bars[3]);
        if (capot >= 13 && capot <= 15)
            return qlm::FormatText(L"z=%d", bars[3]);
        if (capot == 20)
            return qlm::FormatText(L"c=%d", bars[3]);
        return {};
    }
    // Without usable distances the text names the keys to be filled in, followed by a remark text
    // in place of the numbers.
    if (subtype == 3 || bars[0] == 0) {
        std::wstring keys = L"d/g/y/z=";
        if (side == 1)
            keys = four ? L"j/k/m=" : L"j/k=";
        else if (side == 2)
            keys = four ? L"p/q/r/s=" : L"p/q/r=";
        return keys + RemarkText(30034);
    }
    std::wstring text;
    // Puts the comma before an item rather than after it, so the text needs no trimming whichever
    // items are left out.
    auto item = [&](const wchar_t* key, int value) {
        text += qlm::FormatText(text.empty() ? L"%s=%d" : L",%s=%d", key, value);
    };
    // Bars {60, 70, 80} give "j=60,k=70,m=80", or "j=60,k=70" without the fourth bar.
    if (side == 1 || subtype == 5 || subtype == 7 || subtype == 20) {
        item(L"j", bars[0]);
        item(L"k", bars[1]);
        if (four)
            item(L"m", bars[2]);
    }
    if (side == 2) {
        item(L"p", bars[0]);
        item(L"q", bars[1]);
        item(L"r", bars[2]);
        if (four)
            item(L"s", bars[3]);
    }
    // Still empty for subtype 2 when the feed side is neither 1 nor 2.
    return text;
}

// The length windows of JR parts (fire-barrier kits, elbows beside them,
// the longest made-to-measure leg, connection units), the dimension
// parameters of made-to-measure parts and the parameter texts of the covers
// and flexible bars of connection units.

#include "ranges/CSplitEngineJR.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJR.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <vector>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::IsCode;
using split::Neighbour;
using namespace std::string_view_literals;

namespace {

// Works out how long a part may be and how its final lengths are written. AddOptions narrows the
// caller's minimum and maximum in place, using the row's leg windows, the kit of a fire barrier
// and the bar layout of connection units. MakeParams later turns the lengths at the link's ports
// into a parameter text, and for ER and EL parts on start elements appends what
// GetConnectionParams returns. That method builds the texts for covers and flexible bars from the
// bar spacing, and the element pass calls it for covers as well.
struct Kit {
    int w = 0;
    int u = 0;
    int v = 0;
};

// The kit values of a fire barrier: its width and two offsets; none when
// the barrier has no kit data.
std::optional<Kit> KitOf(CDev* element)
{
    if (!element)
        return std::nullopt;
    int width = 0;
    int margin = 0;
    int extra = 0;
    int offset = 0;
    if (!element->ClampKitOffset(width, margin, extra, offset))
        return std::nullopt;
    // The margin becomes u and the offset v; the fourth value, extra, is read because the call
    // needs it and is then dropped.
    return Kit{width, margin, offset};
}

std::vector<int> ParamNumbers(const std::wstring* text)
{
    // Each slash separates one entry, so positions are kept: 22/150/200 gives 22, 150 and 200. A
    // null text gives an empty list, whereas an empty text still gives one entry.
    std::vector<int> numbers;
    if (!text)
        return numbers;
    std::size_t at = 0;
    for (;;) {
        const std::size_t slash = text->find(L'/', at);
        const std::size_t count = slash == std::wstring::npos ? std::wstring::npos : slash - at;
        numbers.push_back(qlm::TextToInt(std::wstring_view(*text).substr(at, count)));
        if (slash == std::wstring::npos)
            break;
        at = slash + 1;
    }
    return numbers;
}

// The form is the four-bit field at bits 20 to 23, so code 0x00300002 gives 3.
int ParamForm(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xF); }

bool ParamEmptyProp(const CDev& element, const wchar_t* name)
{
    const std::wstring* value = element.GetProp(name);
    return !value || value->empty();
}

} // namespace

void CSplitEngineJR::AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index)
{
    CDev& element = *link.m_pDev;
    // The minimum as passed in is kept, because the steps below raise it and the combined limit
    // may need to fall back to it.
    const int startMinimum = minimum;
    const std::wstring& pattern = row.m_strPartRef;

    if (IsAt(pattern, 8, L"CF")) {
        int f3 = -1;
        int l3 = -1;
        ParseWindow(row.m_strLeg[2], f3, l3);
        if (const std::optional<Kit> kit = KitOf(&element)) {
            if (index == 0) {
                // Example with w 200, u 50 and v 10: the minimum becomes 50 + 100 + 10 = 160. If
                // the chain already measures 300 and the window is 600 to 1500, the total must
                // reach 600, so the minimum rises to 300 and the maximum is at most 1200.
                minimum = std::max(minimum, kit->u + kit->w / 2 + kit->v);
                const int length = element.GetChainLength(-1, 0);
                if (length + minimum < f3)
                    minimum = std::max(minimum, f3 - length);
                // A maximum of 0 counts as not yet set here and is replaced by the window's limit.
                if (maximum == 0 || l3 < length + maximum)
                    maximum = l3 - length;
            } else {
                // At the other end the offset points the opposite way, so it is subtracted in the
                // minimum: 100 + 50 - 10 = 140 with the same kit.
                minimum = std::max(minimum, kit->w / 2 + kit->u - kit->v);
                maximum = std::min(maximum, l3 - kit->w / 2 - kit->u - kit->v);
            }
        }
    }

    // An elbow beside a fire barrier keeps the barrier's kit clear.
    std::optional<Kit> barrierKit;
    CDev* barrier = nullptr;
    if (element.m_nType == CDev::typeElbow && (At(pattern, 5) == L'L' || At(pattern, 5) == L'F')) {
        // Index 0 looks for the barrier beyond the out port, any other index on the parent side;
        // the length between the two is read from whichever lies downstream.
        barrier = index != 0 ? Neighbour(&element, element.GetParentPort()) : Neighbour(&element, link.m_nOutPort);
        if (barrier && barrier->m_nType == CDev::typeKit && barrier->GetSubtype() == 0)
            barrierKit = KitOf(barrier);
        if (barrierKit) {
            const int g = index != 0 ? element.m_nLength + barrierKit->w / 2 - barrierKit->v + barrierKit->u
                                     : barrier->m_nLength + barrierKit->w / 2 + barrierKit->u + barrierKit->v;
            // The clearance is applied only if it fits under the maximum. Otherwise the kit is
            // dropped, which also keeps it out of the shared length below.
            if (g <= maximum)
                minimum = std::max(minimum, g);
            else
                barrierKit.reset();
        }
    }

    int six = -1;
    int sixLast = -1;
    ParseWindow(row.m_strLeg[5], six, sixLast);
    // The first number of the sixth window limits several lengths together, so what the other legs
    // already use is gathered in shared and taken off this leg's maximum.
    if (six > 0) {
        long long shared = 0;
        if (index != 0) {
            if (barrierKit)
                shared = barrier->m_nLength + barrierKit->w / 2 + barrierKit->u - barrierKit->v;
        } else {
            shared = element.GetChainLength(-1, 0);
        }
        if (IsCode(pattern, 5, {L"CP"sv, L"ZP"sv, L"ZC"sv})) {
            const CDev* neighbour = index != 0 ? Neighbour(&element, link.m_nOutPort)
                                               : Neighbour(&element, element.GetParentPort());
            const int length = neighbour ? neighbour->GetChainLength(-1, 0) : 0;
            // For a combined part the far neighbour's chain counts as well. At a nonzero index the
            // sum is replaced by that chain plus the minimum, at index 0 it is added to.
            shared = index != 0 ? length + minimum : shared + length;
        } else if (index == 0 && IsCode(pattern, 5, {L"TD"sv, L"RT"sv})) {
            const CDev* joint = nullptr;
            for (int port = 0; port < CDev::kPorts && !joint; ++port) {
                const CDev* next = Neighbour(&element, port);
                if (next && next->m_nType == CDev::typeJoint && next->IsPlaced())
                    joint = next;
            }
            // A placed joint at the lowest port number supplies the third leg's length; without
            // one the leg is reckoned at the minimum.
            shared += joint ? joint->GetChainLength(-1, 0) : minimum;
        }
        if (six < shared + maximum) {
            // With a limit of 1200, 500 shared and a maximum of 900, the maximum drops to 700. It
            // does not fall below the minimum passed in, and the current minimum is pulled down
            // with it so that the window stays ordered.
            maximum = static_cast<int>(std::max<long long>(six - shared, startMinimum));
            minimum = std::min(minimum, maximum);
        }
    }

    if (element.m_nType == CDev::typeStart && minimum == 0 && maximum > 0) {
        const int subtype = element.GetSubtype();
        const int form = ParamForm(element);
        const int n = JR().Conductors();
        int length = 0;
        int width = 0;
        int thickness = 0;
        JR().GetBarLayout(length, width, thickness, &element, true);
        const int height = RunHousing(false).m_nHeight;
        // Subtype 3 maps forms 1 to 3 onto cases 4 to 6, which shorten the maximum; cases 2, 3, 7
        // and 8 raise the minimum instead. Subtype 2 with form 1 and a width of 100 is case 2 and
        // gives 100 + 85 + 160 = 345.
        const int kind = subtype == 3 ? form + 3 : (subtype == 2 && form == 3 ? 7 : form + 1);
        switch (kind) {
        case 2: minimum = width + 85 + 160; break;
        case 3: minimum = thickness + (n == 5 ? 125 : 85) + 160; break;
        case 7:
        case 8: minimum = std::min(height + 100, 370) + 160; break;
        case 4: minimum = 160, maximum -= width + 95; break;
        case 5: minimum = 160, maximum -= thickness + (n == 5 ? 140 : 100); break;
        case 6: minimum = 160, maximum -= std::min(height + thickness + 140, 480); break;
        default: minimum = 160; break;
        }
        // Cases 4 to 6 may have brought the maximum below 160, so the minimum is limited once
        // more.
        minimum = std::min(minimum, maximum);
    }
}

std::wstring CSplitEngineJR::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference)
{
    if (reference.size() <= 8)
        return {};
    const wchar_t eight = At(reference, 8);
    const bool dims = (IsCode(reference, 5, {L"LC"sv, L"LP"sv, L"FC"sv, L"FP"sv, L"TD"sv, L"RT"sv}) && eight != L'A') ||
                      IsCode(reference, 5, {L"CP"sv, L"ZP"sv, L"ZC"sv}) ||
                      (IsCode(reference, 5, {L"ER"sv, L"EL"sv}) && eight != L'1' && eight != L'9');
    if (!dims)
        return {};
    CDev& element = *link.m_pDev;
    // The lengths through the link's ports: at most three.
    long long values[3] = {};
    std::size_t count = 0;
    const int ports[] = {link.m_nInPort, link.m_nOutPort, link.m_nBranchPort};
    for (std::size_t i = 0; i < 3; ++i) {
        const int port = ports[i];
        if (port < 0 || port >= CDev::kPorts)
            continue;
        // At the port being cut the cut's own length is used; the other ports report the length of
        // their chain.
        const long long length = port == cut.m_nPort ? cut.m_nLength : element.GetChainLength(port, 0);
        // A zero length is left out at the in and branch ports but kept at the out port, so in 0,
        // out 0 and branch 500 yield the two values 0 and 500.
        if (length == 0 && (i == 0 || i == 2))
            continue;
        values[count++] = length;
    }
    std::wstring text = L"x=";
    if (element.m_nType == CDev::typeSpecial) {
        // A special gets a single dimension, the sum of the first and last value: 300 and 450 give
        // x=750.
        qlm::ref::AppendInt(text, count == 0 ? 0 : values[0] + (count > 1 ? values[count - 1] : 0));
    } else {
        if (IsCode(reference, 5, {L"CP"sv, L"ZP"sv, L"ZC"sv})) {
            // A combined part has one leg more than its own ports show, so the chain length of the
            // in-port neighbour is written first. A neighbour at 400 with values 600 and 350 gives
            // x=400,600,350.
            const CDev* first = Neighbour(&element, ports[0]);
            qlm::ref::AppendInt(text, first ? first->GetChainLength(-1, 0) : 0);
            if (count != 0)
                text += L',';
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (i != 0)
                text += L',';
            qlm::ref::AppendInt(text, values[i]);
        }
    }

    if (IsCode(reference, 5, {L"ER"sv, L"EL"sv}) && eight < L'9' && element.m_nType == CDev::typeStart) {
        // Only the first letter changes, turning x= into z=; the numbers already written stay.
        text[0] = L'z';
        if (element.GetSubtype() == 3 && count != 0) {
            int length = 0;
            int width = 0;
            int thickness = 0;
            JR().GetBarLayout(length, width, thickness, &element, true);
            long long more = 0;
            // Cases 4 and 6 add back the same terms that AddOptions takes off the maximum in its
            // cases of those numbers. With a width of 100 and a first value of 500, the text
            // starts z=695.
            if (eight == L'4')
                more = width + 95;
            else if (eight == L'5')
                more = thickness + (JR().Conductors() == 5 ? 70 : 50);
            else if (eight == L'6')
                more = std::min(RunHousing(false).m_nHeight + thickness + 140, 480);
            const std::size_t comma = text.find(L',');
            // The first number is rewritten and everything from the first comma on is kept.
            text = qlm::FormatText(L"z=%lld", values[0] + more) +
                   (comma == std::wstring::npos ? std::wstring() : text.substr(comma));
        }
        // Any letter other than C selects the bar text, so the question mark asks for the spacings
        // here.
        const std::wstring connection = GetConnectionParams(element, L'?');
        if (!connection.empty())
            text += L"," + connection;
    }
    if (element.m_nType == CDev::typeElbow) {
        const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
        if (angle && !angle->empty() && qlm::TextToInt(*angle) != 90)
            text += (text.empty() ? L"" : L",") + std::wstring(L"w=") + *angle;
    }
    // This runs last, on the finished text, because parts are still being appended up to this
    // point.
    FormatDims(text, 0, L"R");
    return text;
}

std::wstring CSplitEngineJR::GetConnectionParams(CDev& element, wchar_t letter) const
{
    const int subtype = element.GetSubtype();
    if (element.m_nType != CDev::typeStart || (subtype != 2 && subtype != 3 && subtype != 6))
        return {};
    const std::array<int, 4> s = JR().GetBarSpacing(element, letter);
    const int n = JR().Conductors();
    // A first spacing of zero gives a stand-by text that names the open letters: p/q= for three
    // conductors, p/q/r= for four and p/q/r/s= for five, or a/b= for a cover.
    if (s[0] == 0) {
        std::wstring text = letter == L'C' ? L"a/b=" : L"p/q";
        if (letter != L'C') {
            if (n > 3)
                text += L"/r";
            if (n == 5)
                text += L"/s";
            text += L"=";
        }
        return text + RemarkText(30034);
    }
    int length = 0;
    int width = 0;
    int thickness = 0;
    JR().GetBarLayout(length, width, thickness, &element, true);
    const int form = ParamForm(element);
    const bool noEntrax = ParamEmptyProp(element, L"ENTRAX");
    const CHousingRow housing = RunHousing(false);
    if (letter == L'C') {
        const std::vector<int> cover = ParamNumbers(element.GetProp(L"CAPOT"));
        const int code = cover.empty() ? 0 : cover[0];
        // The entries are read by position: the code, then m, the four sides a to d, and e. All
        // seven are needed, so a shorter list gives no cover text.
        if (code < 21 || code > 26 || cover.size() < 7)
            return {};
        const long long m = cover[1];
        long long a = cover[2], b = cover[3], c = cover[4], d = cover[5];
        const long long e = cover[6];
        // The sum starts as long long so that the additions cannot overflow int. Spacings 100,
        // 100, 100 and 0 with a width of 100 give x = 500 when the form adds the width.
        long long x = 0LL + s[0] + s[1] + s[2] + s[3] + 100;
        if ((form == 2 && subtype != 6) || form == 3)
            x += width;
        else if (!((subtype == 2 || subtype == 6) && noEntrax))
            x += thickness;
        long long y = 0;
        if (subtype == 2)
            y = form == 3 ? (n - 2LL) * thickness + 42LL * n + 38 : housing.m_nHeight;
        else if (subtype == 3)
            y = form == 1 ? width + 95
                          : form == 2 ? thickness + (n == 5 ? 140 : 100)
                                      : std::min(thickness + 140LL + housing.m_nHeight, 480LL);
        else
            y = form == 1 ? housing.m_nHeight
                          : form == 2 ? width + housing.m_nWidth + 40LL : (n - 2LL) * thickness + 36LL * n + 44;
        // Each pair must cover half the opening plus 50 on either side, so y = 218 lifts a and b
        // to at least 159, and x = 500 lifts c and d to at least 300.
        a = std::max(a, y / 2 + 50);
        b = std::max(b, y / 2 + 50);
        c = std::max(c, x / 2 + 50);
        d = std::max(d, x / 2 + 50);
        // AddCover recognises this exact text and switches to another part kind, so the two places
        // must change together.
        if (x > 1200)
            return L"SP";
        std::wstring text = qlm::FormatText(L"a=%lld,b=%lld,c=%lld,d=%lld,x=%lld,y=%lld", a, b, c, d, x, y);
        if (code > 22)
            text += qlm::FormatText(L",m=%lld", m);
        if (code > 24)
            text += qlm::FormatText(L",n=%lld", e);
        const long long tallest = housing.m_nHeight >= 380 ? 700 : 600;
        const bool odd = a + b < 200 || a + b > tallest || c + d < 300 || c + d > 1300 ||
                         (code > 24 ? (m < 100 || m > 400) : code > 22 && (m < 100 || m > 350));
        // The mark has to stay at the very end, because AddCover looks at the last character to
        // decide whether to add its remark. The cover text itself is still returned.
        if (odd)
            text += L" !!!";
        return text;
    }
    std::wstring text;
    if (subtype == 6 && form == 2)
        text = qlm::FormatText(L"m=%d,", (element.m_nCode & 0x2000u) != 0 ? 1 : 2);
    static constexpr wchar_t kLetters[] = {L'p', L'q', L'r', L's'};
    // There is one spacing fewer than conductors, and the clamp keeps the index inside the four
    // letters and values. Four conductors give p, q and r.
    for (int i = 0; i < std::clamp(n - 1, 0, 4); ++i)
        text += (i ? L"," : L"") + qlm::FormatText(L"%c=%d", kLetters[i], s[static_cast<std::size_t>(i)]);
    text += qlm::FormatText(L",u=%d,v=%d", length, width);
    return text;
}

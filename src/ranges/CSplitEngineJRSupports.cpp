// The supports of a JR run: for each part the joint or start element that
// owns its supports, the stretch up to the next bend and the support text by
// the part's element code, written into the owner's "SUPP".

#include "ranges/CSplitEngineJR.h"

#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJR.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/SplitEngineHelpers.h"

#include <algorithm>
#include <unordered_set>

using qlm::ref::At;
using split::Neighbour;

namespace {

// Where a walk along a stretch stops: a start, a straight, a bend or a
// joint.
bool EndsStretch(const CDev& element)
{
    return CElementType::IsPathOrBend(element.m_nType) || element.m_nType == CDev::typeJoint;
}

// The lengths from the neighbour at the port on, through in-line elements,
// up to and including the first bend; false when the run ends before one,
// or when the walk comes back to an element it passed (a damaged path).
bool StretchToNoted(const CDev& from, int port, long long& length, CDev*& bend)
{
    length = 0;
    bend = nullptr;
    // Starting with the origin in the set makes a return to it count as coming round too.
    std::unordered_set<const CDev*> seen{&from};
    for (CDev* next = Neighbour(&from, port); next; next = Neighbour(next, next->m_nEntryPort)) {
        if (!seen.insert(next).second)
            return false;
        // Added before the stop test, so the length of the closing element is included. When the
        // walk fails, the length still holds the sum so far.
        length += next->m_nLength;
        if (EndsStretch(*next)) {
            bend = next;
            return true;
        }
    }
    return false;
}

// The same without noting every element passed: a walk longer than the
// run's element count has come round, and is walked again noting them.
bool StretchTo(const CDev& from, int port, long long& length, CDev*& bend, std::size_t elements)
{
    length = 0;
    bend = nullptr;
    std::size_t steps = 0;
    for (CDev* next = Neighbour(&from, port); next; next = Neighbour(next, next->m_nEntryPort)) {
        // Counting steps spares the set on an ordinary path. The second walk resets length and
        // bend itself, so nothing summed on the way round is counted twice.
        if (++steps > elements)
            return StretchToNoted(from, port, length, bend);
        length += next->m_nLength;
        if (EndsStretch(*next)) {
            bend = next;
            return true;
        }
    }
    return false;
}

// The first joint or start element upstream of the element, none when the
// path comes back to an element it passed.
CDev* UpstreamOwner(CDev& element, CDev& upstream, std::size_t elements)
{
    std::size_t steps = 0;
    // The walk begins at the upstream neighbour itself, so that neighbour can be the owner.
    // Reaching the element again means there is none.
    for (CDev* e = &upstream; e; e = Neighbour(e, e->GetParentPort())) {
        if (++steps > elements)
            break;
        if (e == &element)
            return nullptr;
        if (e->m_nType == CDev::typeJoint || e->m_nType == CDev::typeStart)
            return e;
    }
    // A count within the limit means the path simply ran out without a joint or start, so no
    // second walk is needed.
    if (steps <= elements)
        return nullptr;
    // Come round: walk again noting the elements passed.
    std::unordered_set<const CDev*> seen{&element};
    for (CDev* e = &upstream; e && seen.insert(e).second; e = Neighbour(e, e->GetParentPort()))
        if (e->m_nType == CDev::typeJoint || e->m_nType == CDev::typeStart)
            return e;
    return nullptr;
}

// Returns the lowest port with a neighbour apart from the excluded ones, or 6 when there is none.
// The default of -1 for the second exclusion matches no port.
int FirstOtherPort(const CDev& element, int except, int also = -1)
{
    for (int port = 0; port < CDev::kPorts; ++port)
        if (port != except && port != also && Neighbour(&element, port))
            return port;
    return 6;
}

// Support texts are short runs of port digits, marks and millimetres: their
// parts are appended as they come, with no format to read.
void AddPart(std::wstring& text, long long number) { qlm::ref::AppendInt(text, number); }

// Without this overload a plain int would convert equally well to long long and to wchar_t, and
// the call would not compile.
void AddPart(std::wstring& text, int number) { AddPart(text, static_cast<long long>(number)); }

void AddPart(std::wstring& text, wchar_t c) { text += c; }

void AddPart(std::wstring& text, std::wstring_view part) { text += part; }

// Appends the parts from left to right, each through the overload for its type: 2, a colon and 700
// become 2:700.
template <typename... Parts>
void Add(std::wstring& text, const Parts&... parts)
{
    (AddPart(text, parts), ...);
}

template <typename... Parts>
std::wstring Text(const Parts&... parts)
{
    std::wstring text;
    text.reserve(24);
    Add(text, parts...);
    return text;
}

// Whether the two-character element code is the one given.
bool Is(std::wstring_view code, const wchar_t (&two)[3]) { return code[0] == two[0] && code[1] == two[1]; }

int Count(const std::wstring& text, wchar_t c, std::size_t from)
{
    // The size test keeps the start iterator within the text when it is shorter than the offset.
    return from >= text.size() ? 0 : static_cast<int>(std::count(text.begin() + static_cast<long>(from), text.end(), c));
}

} // namespace

// Finds the owner, measures the stretch c from it to the bend and the legs beyond, e and third,
// then lets the element code choose the text. In the texts, d is the owner's entry port, j and p
// are ports leaving the bend, and a slash separates supports. It adds to the support total, so a
// second call for the same part counts its supports again.
void CSplitEngineJR::PlanSupports(CDev& element)
{
    const std::wstring& reference = element.m_strRef;
    // A view into the reference, which nothing below changes.
    const std::wstring_view code = qlm::ref::Mid(reference, 7, 2);
    // The code's two characters are read below without further checks, so a shorter one must leave
    // here.
    if (code.size() < 2)
        return;

    // The owner: the first joint or start element upstream.
    // Walks longer than the run has elements have come round.
    const std::size_t elements = m_pRun->GetElements().size() + 1;
    CDev* owner = nullptr;
    bool alone = false;
    CDev* upstream = Neighbour(&element, element.GetParentPort());
    // With nothing upstream the element owns its supports itself. The flag matters only for ER and
    // EL, whose texts then leave out the leading entry port.
    if (!upstream) {
        owner = &element;
        alone = true;
    } else {
        owner = UpstreamOwner(element, *upstream, elements);
    }
    if (!owner)
        return;

    const int d = owner->m_nEntryPort;
    long long c = 0;
    CDev* bend = nullptr;
    // Without a bend there is no stretch to divide, and the owner keeps the property it had.
    if (!StretchTo(*owner, d, c, bend, elements))
        return;
    // 6 stands for no port, as in FirstOtherPort, and remains for bends that are neither an elbow
    // nor a two-port branch.
    int j = 6;
    int p = 6;
    long long e = 0;
    long long third = 0;
    if (bend->m_nType == CDev::typeElbow || bend->m_nType == CDev::typeBranch2) {
        j = FirstOtherPort(*bend, bend->GetParentPort());
        CDev* next = nullptr;
        // The result is ignored on purpose: if the run ends before another bend, e still holds the
        // length up to its end.
        StretchTo(*bend, j, e, next, elements);
        if (bend->m_nType == CDev::typeBranch2) {
            p = FirstOtherPort(*bend, bend->GetParentPort(), j);
            if (p != 6)
                StretchTo(*bend, p, third, next, elements);
        }
    }
    const bool wide = code.front() == L'F';
    // The housing only for the codes whose supports depend on its size.
    long long H = 0;
    long long W = 0;
    if (Is(code, L"LP") || Is(code, L"LC") || Is(code, L"FP") || Is(code, L"FC") || Is(code, L"TD") ||
        Is(code, L"RT") || Is(code, L"ZP") || Is(code, L"ZC") || Is(code, L"CP") || Is(code, L"ER")) {
        const CHousingRow housing = RunHousing(wide);
        H = housing.m_nHeight;
        W = housing.m_nWidth;
    }

    std::wstring text;
    if (Is(code, L"ET") || Is(code, L"FT")) {
        // Entry ports 2 and 3 get one support, from 2000 on: a stretch of 2400 gives 2:1700 or
        // 3:700.
        if (d == 2 || d == 3) {
            if (c >= 2000)
                text = Text(d, L':', d == 2 ? c - 700 : 700LL);
        } else if (c > 500 && c <= 1000) {
            text = Text(d, L':', c / 2);
        } else if (c > 1000) {
            // Above 2000 the two supports stand 1500 apart about the middle: 3000 gives 750 and
            // 2250. From 1001 to 2000 they stand 250 from each end, so 1800 gives 250 and 1550.
            const long long x = c > 2000 ? (c - 1500) / 2 : 250;
            text = Text(d, L':', x, L'/', d, L':', c - x);
        }
    } else if (Is(code, L"DB") || Is(code, L"TN") || Is(code, L"TP") || Is(code, L"TO") || Is(code, L"RU")) {
        if (d != 2 && d != 3)
            text = Text(d, L':', c / 2);
    } else if (Is(code, L"LP") || Is(code, L"LC") || Is(code, L"FP") || Is(code, L"FC")) {
        const bool plate = code[1] == L'P';
        // Half the housing, by width for the P codes and by height for the C codes, is taken off
        // both legs before the limits are compared. The texts add a back to e where they measure
        // from the full leg.
        const long long a = plate ? W / 2 : H / 2;
        c -= a;
        e -= a;
        if (d == 2 || d == 3 || j == 2 || j == 3) {
            if (plate) {
                // These tests are not exclusive, and a later match replaces the whole text: with d
                // at 2 and j at 3 the second one wins. For d at 0, j at 3, a width of 200 and a
                // stretch of 1000, c is 900 and the text is 0:830/0:250.
                if (j == 3) {
                    text = Text(d, L':', c - 70);
                    if (c > 799)
                        Add(text, L'/', d, L":250");
                }
                if (d == 2) {
                    text = Text(d, j, L':', W / 2 + 70);
                    if (e > 799)
                        Add(text, L'/', d, j, L':', e + a - 250);
                }
                if (j == 2) {
                    text = Text(d, j, L":0");
                    if (c > 799)
                        Add(text, L'/', d, L":250");
                }
                if (d == 3) {
                    text = Text(d, j, L":0");
                    if (e > 799)
                        Add(text, L'/', d, j, L':', e + a - 250);
                }
            } else {
                if (j == 3)
                    text = c > 799 ? Text(d, L":250/", d, L':', c - 70) : Text(d, L':', c - 30);
                if (d == 2)
                    text = e > 799 ? Text(2, j, L':', W / 2 + 70, L"/2", j, L':', W / 2 + e - 250)
                                   : Text(d, j, L':', W / 2 + 30);
                if (j == 2) {
                    text = Text(d, j, L":0");
                    if (c > 699)
                        Add(text, L'/', d, L":250");
                }
                if (d == 3) {
                    text = Text(d, j, L":0");
                    if (e > 699)
                        Add(text, L'/', d, j, L':', W / 2 + e - 250);
                }
            }
        } else {
            const long long limit = plate ? 300 : 350;
            const long long far = plate ? 799 : 699;
            // Short legs in a housing up to 190 high get no support. As far is above limit, a leg
            // that adds a further support has already caused the first one, so the text cannot
            // begin with a slash here.
            if (c > limit || e > limit || H > 190)
                text = Text(d, j, L":0");
            if (c > far)
                Add(text, L'/', d, L":250");
            if (e > far)
                Add(text, L'/', d, j, L':', e + a - 250);
        }
    } else if (Is(code, L"TD") || Is(code, L"RT")) {
        if (j != 3)
            text = Text(d, j, L":0");
        else if (Is(code, L"TD"))
            text = Text(d, L':', c - H / 2 - 30);
        else
            text = Text(d, d, L':', W / 2 + 70);
    } else if (Is(code, L"ZP") || Is(code, L"ZC")) {
        // The order of the tests below decides, as several can hold at once. In the last two, with
        // N at 150, a leg e of 200 leaves 50 and gets supports at both bends, while 300 leaves 150
        // and gets one at its middle, 150.
        const long long N = Is(code, L"ZP") ? W : H;
        if (j == 2 || d == 3) {
            if (d != 3 || e >= N)
                text = Text(d, j, L":0");
        } else if (j == 3 && p != 2) {
            text = Text(d, j, p, L":0");
        } else if (p == 2) {
            if (e >= N)
                text = Text(d, j, p, L":0");
        } else if (e - N < 100) {
            text = Text(d, j, L":0/", d, j, p, L":0");
        } else {
            text = Text(d, j, L':', e / 2);
        }
    } else if (Is(code, L"CP")) {
        const int side = m_pRun->GetConnectionSide(*bend, bend->GetParentPort(), j, 0);
        // The side of the bend tells which housing dimension counts at which end, and gap is what
        // remains of the leg between the two elbows. With side 1, H 120, W 200 and e 600, o is 60,
        // m is 100 and gap is 440.
        const long long o = side == 1 || side == 2 ? H / 2 : W / 2;
        const long long m = side == 1 || side == 2 ? W / 2 : H / 2;
        const long long gap = e - o - m;
        if (j == 2) {
            text = Text(d, j, L":0");
            // At most one further support is added. This case looks at the third leg first, the
            // next one at the stretch before the bend.
            if (third - o > 600)
                Add(text, L'/', d, j, p, L':', third - 250);
            else if (c - m > 600)
                Add(text, L'/', d, L":250");
        } else if (j == 3) {
            text = Text(d, j, p, L":0");
            if (c - m > 600)
                Add(text, L'/', d, L":250");
            else if (third - o > 600)
                Add(text, L'/', d, 3, p, L':', third - 250);
        } else if (p == 2) {
            text = Text(d, j, p, L":0");
            if (gap > 400)
                Add(text, L'/', d, j, L":0");
        } else if (d == 3) {
            text = Text(d, j, L":0");
            if (gap > 400)
                Add(text, L'/', d, j, p, L":0");
        } else if (p == 3) {
            // A gap from 51 to 400 drops the support at the bend and keeps only the one on the
            // leg, so the text then begins with a slash. The count at the end allows for that.
            const bool middle = gap >= 51 && gap <= 400;
            if (!middle)
                Add(text, d, j, L":0");
            if (gap > 50)
                Add(text, L'/', d, j, L':', e - o - 25);
        } else if (d == 2) {
            const bool middle = gap >= 51 && gap <= 400;
            if (!middle)
                Add(text, 2, j, p, L":0");
            if (gap >= 51)
                Add(text, L"/2", j, L':', m + 25);
        }
    } else if (Is(code, L"ER")) {
        const wchar_t k = At(reference, 10);
        // The character at 10 picks the side to look for, 3 for 6 to 8 and 1 otherwise. The loop
        // stops at the first port on that side, because q is then no longer 6.
        const int target = k >= L'6' && k <= L'8' ? 3 : 1;
        int q = 6;
        for (int port = 0; port < CDev::kPorts && q == 6; ++port)
            if (port != element.GetParentPort() &&
                m_pRun->GetConnectionSide(element, element.GetParentPort(), port, 0) == target)
                q = port;
        const int r = OppositePort(q);
        // The letter e in these texts is written as it stands; it is not the length e.
        if ((k >= L'1' && k <= L'3') || (k >= L'7' && k <= L'9')) {
            const wchar_t first = k == L'7' || k == L'8' ? L'G' : L'E';
            const wchar_t second = k == L'7' || k == L'8' ? L'H' : L'F';
            text = alone ? Text(first, q, L":e/", second, r, L":e")
                         : Text(d, first, q, L":e/", d, second, r, L":e");
        } else {
            text = alone ? Text(L'7', q, L":e/", r, L":e") : Text(d, L'7', q, L":e/", d, L'7', r, L":e");
        }
        if ((k == L'6' || k == L'8') && d != 2 && d != 3) {
            // The extra support needs 300 left after this deduction. For 8 with H at 200 the
            // deduction is 300, so c must reach 600; from H 270 up it stays at 370.
            const long long less = k == L'6' ? e : std::min<long long>(H + 100, 370);
            if (c - less >= 300) {
                if (alone)
                    Add(text, L'/', d, L':', c - 250);
                else
                    Add(text, L'/', d, L":250");
            }
        }
    } else if (Is(code, L"EL")) {
        text = alone ? Text(L'7', OppositePort(d), L":e") : Text(d, L'7', d, L":e");
        if (c > 299) {
            // An element that owns its supports measures from the other end: a stretch of 1000
            // gives 750 here and 250 under a separate owner.
            if (alone)
                Add(text, L'/', d, L':', c - 250);
            else
                Add(text, L'/', d, L":250");
        }
    }
    if (text.empty())
        return;
    // One more than the slashes, counted from index 2 so that a leading slash adds nothing:
    // 0:250/0:1550 is two supports. A Z part with two entries counts as one.
    int supports = 1 + Count(text, L'/', 2);
    if (supports == 2 && code.front() == L'Z')
        supports = 1;
    // The name is made once: every owner's text is set under it.
    static const std::wstring kSupportName = L"SUPP";
    owner->SetProp(kSupportName, text);
    m_nSupports += supports;
}

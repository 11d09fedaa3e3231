// The JX split engine's chain ends and element pass: the split-row key of
// each kind of element (one elbow, or two elbows of consecutive chains as
// one part), the dimension parameters of elbows and tees, and the final
// "OZS" references.

#include "ranges/CSplitEngineJX.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRunJX.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"

#include <algorithm>
#include <iterator>
#include <functional>

using qlm::ref::AppendInt;
using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;
using split::Neighbour;

namespace {

constexpr std::wstring_view kJxNoSuchPart = L"YENAPAS";
constexpr int kJxKeyRemarkPosition = 1;
constexpr int kRemarkTooShort = 11;

// An elbow without an angle, or with an empty one, counts as 90 degrees.
bool IsRightAngled(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

bool JxIsValidPort(int port) { return port >= 0 && port < CDev::kPorts; }

// Exactly one of: no element at the direction port, the unit mounted at 64.
bool FacesInward(const CDev& element)
{
    const bool open = !JxIsValidPort(element.m_nEntryPort) || !Neighbour(&element, element.m_nEntryPort);
    return open != (element.m_nOrientation == 64);
}

} // namespace

// The key is built here only when UseElementReference returns 0. Calibre and element data go in
// first and the type's own code last, because the switch overwrites parts of what they wrote.
std::wstring CSplitEngineJX::MakeReference(CSplitLink& link, int madeToMeasure)
{
    std::wstring key = qlm::ref::Blank();
    if (UseElementReference(link, key) == 0) {
        CDev& element = *link.m_pDev;
        element.ApplyCalibre(key);
        m_run.BuildElementReference(element, key);
        switch (element.m_nType) {
        case CDev::typeStart: {
            const int direction = element.m_nEntryPort;
            const int orientation = element.m_nOrientation;
            if (direction == 2 || direction == 3 || orientation == 32 || orientation == 128) {
                Overlay(key, 0, kJxNoSuchPart);
                AddRemark(&element, kJxKeyRemarkPosition, L"CHANT", 0, 0);
            }
            const int subtype = element.GetSubtype();
            if (m_bStock && (subtype == 2 || subtype == 4)) {
                Overlay(key, 0, kJxNoSuchPart);
                AddRemark(&element, kJxKeyRemarkPosition, L"STOCK", 0, 0);
            }
            break;
        }
        case CDev::typeStraight: Overlay(key, 5, L"##"); break;
        case CDev::typeElbow: ElbowKey(link, key); break;
        case CDev::typeBranch2:
        case CDev::typeBranch3:
        case CDev::typeBranch4:
        case CDev::typeBranch5: AddRemark(&element, kJxKeyRemarkPosition, L"", 0, 0); break;
        case CDev::typeJoint: Overlay(key, 5, L"__"); break;
        default: break;
        }
    }
    // Stands outside the branch above, so it also applies to a key that UseElementReference
    // supplied. ApplyElbowCode gives a right-angled single elbow "LP" and "A", so its "A2" becomes
    // "D2", while the "C" of another angle stays.
    if (madeToMeasure != 0 && At(key, 5) == L'L' && At(key, 8) == L'A')
        Put(key, 8, L'D');
    return key;
}

bool CSplitEngineJX::IsChainEnd(const CSplitLink& link) const
{
    const int last = std::min<int>(m_nChain, static_cast<int>(m_Chains.size()) - 1);
    if (last < 0)
        return false;
    // As a rule the link is one of the chain being split: a link held there
    // is no other chain's, so that chain alone answers.
    const Chain& current = m_Chains[static_cast<std::size_t>(last)];
    // std::less orders any two pointers, while a plain < gives no dependable answer for a link
    // outside this chain's storage.
    const std::less<const CSplitLink*> before;
    if (!current.empty() && !before(&link, current.data()) && before(&link, current.data() + current.size()))
        return &current.front() == &link || &current.back() == &link;
    for (int k = last - 1; k >= 0; --k) {
        const Chain& chain = m_Chains[static_cast<std::size_t>(k)];
        if (!chain.empty() && (&chain.front() == &link || &chain.back() == &link))
            return true;
    }
    return false;
}

int CSplitEngineJX::ChainEndingWith(const CSplitLink& link) const
{
    for (int k = std::min<int>(m_nChain, static_cast<int>(m_Chains.size()) - 1); k >= 0; --k) {
        const Chain& chain = m_Chains[static_cast<std::size_t>(k)];
        if (chain.empty())
            continue;
        // The front is tested before the back, so a chain of a single link gives -1 and its elbow
        // cannot open a two-elbow part.
        if (&chain.front() == &link)
            return -1;
        if (&chain.back() == &link)
            return k;
    }
    return -1;
}

// Folds the connection sides of two elbows into one number where they can be paired: side 1
// followed by side 2 gives 12. Both must be right-angled, the first ending its chain and the
// second ending the next chain, which must hold exactly two links. An elbow with side 0, or one
// inside a chain, leaves the key as it was.
void CSplitEngineJX::ElbowKey(CSplitLink& link, std::wstring& key)
{
    CDev& elbow = *link.m_pDev;
    if (m_bStock) {
        Overlay(key, 0, kJxNoSuchPart);
        AddRemark(&elbow, kJxKeyRemarkPosition, L"STOCK", 0, 0);
        return;
    }
    const int side = m_run.GetConnectionSide(elbow, link.m_nInPort, link.m_nOutPort, 0);
    if (side == 0 || !IsChainEnd(link))
        return;
    int q = side;
    int k = -1;
    if (IsRightAngled(elbow)) {
        k = ChainEndingWith(link);
        if (k >= 0 && static_cast<std::size_t>(k) + 1 < m_Chains.size()) {
            const Chain& next = m_Chains[static_cast<std::size_t>(k) + 1];
            const CSplitLink* second = next.empty() ? nullptr : &next.back();
            if (second && next.size() == 2 && second->m_pDev->m_nType == CDev::typeElbow &&
                IsRightAngled(*second->m_pDev)) {
                const int s2 = m_run.GetConnectionSide(*second->m_pDev, second->m_nInPort, second->m_nOutPort, 0);
                if (s2 != 0)
                    q = 10 * side + s2;
            }
        }
    }
    // A refused pair falls back to its first digit, 12 to 1, and drops the pending mark the pair
    // may have set. The loop ends there because ApplyElbowCode accepts every one-digit code.
    while (!ApplyElbowCode(link, q, k, key)) {
        link.m_nPending = 0;
        q /= 10;
    }
}

// When q has two digits, k must be the index of a chain with another after it, since the pair test
// reads the second elbow from chain k + 1. ElbowKey forms such a q only after checking that.
bool CSplitEngineJX::ApplyElbowCode(CSplitLink& link, int q, int k, std::wstring& key)
{
    CDev& elbow = *link.m_pDev;
    struct Pair {
        int q;
        const wchar_t* code;
        const wchar_t* position8;
        bool pending;
    };
    // Holds the twelve ordered pairs of different sides from 1 to 4. Two equal sides, such as 22,
    // are not listed and fall back to the single elbow's code. The blanks overwrite whatever stood
    // in the rest of positions 8 to 10.
    static constexpr Pair kPairs[] = {{12, L"ZP", L"   ", true},  {21, L"ZP", L"   ", false},
                                      {13, L"CP", L"4  ", false}, {41, L"CP", L"4  ", true},
                                      {14, L"CP", L"2  ", false}, {31, L"CP", L"2  ", true},
                                      {23, L"CP", L"1  ", false}, {42, L"CP", L"1  ", true},
                                      {24, L"CP", L"3  ", false}, {32, L"CP", L"3  ", true},
                                      {34, L"ZC", L"1  ", false}, {43, L"ZC", L"2  ", false}};
    if (q == 1 || q == 2) {
        Overlay(key, 5, L"LP");
        Overlay(key, 8, IsRightAngled(elbow) ? L"A  " : L"C  ");
        // Must follow the overlay, which blanks position 9. WriteFinalReference reads this digit:
        // 2 gives "EIE" and 1 gives "EOE".
        Put(key, 9, q == 1 ? L'2' : L'1');
        return true;
    }
    if (q == 3 || q == 4) {
        Overlay(key, 0, kJxNoSuchPart);
        AddRemark(&elbow, kJxKeyRemarkPosition, L"CHANT", 0, 0);
        return true;
    }
    const Pair* pair = nullptr;
    for (const Pair& candidate : kPairs)
        if (candidate.q == q)
            pair = &candidate;
    if (!pair) {
        if (q >= 10)
            return false;
        Overlay(key, 5, L"  ");
        return true;
    }
    Overlay(key, 5, pair->code);
    Overlay(key, 8, pair->position8);
    if (pair->pending)
        link.m_nPending = 1;

    // Both elbows must fit the combined part's legs; an empty leg fits none.
    const PairLegs& legs = LegsOf(key);
    CDev* second = m_Chains[static_cast<std::size_t>(k) + 1].back().m_pDev;
    const std::pair<const PairLegs::Leg*, const CDev*> tests[] = {{&legs.legs[0], &elbow}, {&legs.legs[1], second}};
    for (const auto& [leg, element] : tests) {
        const int length = element->m_nLength;
        if (!leg->empty && length >= leg->minimum && length <= leg->maximum)
            continue;
        // Only a length that is too short is remarked, and only when the elbow ends the chain now
        // being split, not an earlier one. With a leg of 300 to 600, a length of 250 is remarked
        // and refused, while 700 is refused without a remark.
        if (!leg->empty && length < leg->minimum && k == m_nChain)
            AddRemark(second, kRemarkTooShort, key, leg->minimum, leg->maximum);
        return false;
    }
    return true;
}

// A key without a row is remembered too, as two empty legs. The returned reference survives later
// insertions, because an unordered_map does not move its elements when it grows.
const CSplitEngineJX::PairLegs& CSplitEngineJX::LegsOf(const std::wstring& key)
{
    if (const auto known = m_pairLegs.find(key); known != m_pairLegs.end())
        return known->second;
    PairLegs legs;
    const CSplitRow* row = m_run.LookUpSplitRow(key);
    for (std::size_t i = 0; i < 2; ++i) {
        PairLegs::Leg& leg = legs.legs[i];
        const std::wstring_view text = row ? std::wstring_view(row->m_strLeg[i]) : std::wstring_view();
        leg.empty = text.empty();
        CRun::ParseRange(text, leg.minimum, leg.maximum);
    }
    return m_pairLegs.emplace(key, legs).first->second;
}

// Gives dimensions only for references with "LP" or "TP" at position 5, and an empty text for
// others. Entry, branch and exit follow in that order: 300, 200 and 450 make " x=300,200,450"
// before FormatDims. At the port being cut, the cut's distance replaces the element's chain
// length.
std::wstring CSplitEngineJX::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference)
{
    if (reference.size() <= 8 || !(IsAt(reference, 5, L"LP") || IsAt(reference, 5, L"TP")))
        return {};
    const CDev& element = *link.m_pDev;
    auto value = [&](int port) {
        if (!JxIsValidPort(port))
            return 0;
        return cut.m_nPort == port ? cut.m_nDistance : element.GetChainLength(port, 0);
    };
    const int first = value(link.m_nInPort);
    const int exit = value(link.m_nOutPort);
    // " x=" and the lengths, separated by commas.
    std::wstring p;
    p.reserve(qlm::ref::kLength);
    p = L" x=";
    if (element.m_nType == CDev::typeSpecial) {
        AppendInt(p, split::Clamp32(static_cast<long long>(exit) + first));
    } else {
        if (first != 0)
            AppendInt(p, first);
        if (JxIsValidPort(link.m_nBranchPort)) {
            p += L',';
            AppendInt(p, value(link.m_nBranchPort));
        }
        if (exit != 0) {
            // A size of 3 means only " x=" has been written, so an exit length on its own gets no
            // comma: " x=450".
            if (p.size() > 3)
                p += L',';
            AppendInt(p, exit);
        }
    }
    FormatDims(p, link.m_nPending, L" ");
    return p;
}

void CSplitEngineJX::ProcessElement(CDev& element, int /*index*/)
{
    // One text for every element's final reference: the element's own text
    // takes a copy, without a new text made for each.
    std::wstring& final = m_strFinal;
    // A reference already rewritten begins with "OZS" and stops here, so a further pass does not
    // count it again.
    if (!WriteFinalReference(element, element.m_strRef, final))
        return;
    // The old reference must leave the bill before the element's text is replaced, because the
    // removal reads it from there.
    m_run.GetBill().RemoveReference(element.m_strRef, 1);
    element.m_strRef = final;
    m_run.AddGridLine(final, 1);
}

std::wstring CSplitEngineJX::FinalReference(const CDev& element, const std::wstring& reference) const
{
    std::wstring n;
    if (!WriteFinalReference(element, reference, n))
        return {};
    return n;
}

// Keeps reading r while it builds n, so the two must be different texts: ProcessElement passes
// m_strFinal and FinalReference a local one.
bool CSplitEngineJX::WriteFinalReference(const CDev& element, const std::wstring& r, std::wstring& n) const
{
    if (r.size() < 8 || !IsAt(r, 0, L"JX1"))
        return false;
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    int rating = isDigit(r[3]) && isDigit(r[4]) ? 10 * (r[3] - L'0') + (r[4] - L'0')
                                                : qlm::TextToInt(qlm::ref::Mid(r, 3, 2));
    // 25 becomes 250, or 400 in a stock run, 40 becomes 400 and 63 becomes 630; another number
    // goes into the reference as it is.
    if (rating == 25)
        rating = m_bStock ? 400 : 250;
    else if (rating == 40)
        rating = 400;
    else if (rating == 63)
        rating = 630;
    // The head "OZSC<rating><G|E>S<IP>", then the code's own part; written
    // into one text.
    n.reserve(qlm::ref::kLength + 16);
    n.assign(L"OZSC");
    AppendInt(n, rating);
    n += m_bStock || At(r, 7) == L'5' ? L"GS" : L"ES";
    AppendInt(n, m_bStock ? 42 : m_nIp, 2);
    // With a three-digit rating and a two-digit IP the head is 11 characters, as in "OZSC400GS42".
    // The branches below overwrite the letter at 7 and the IP at 9 by position, so a rating of
    // another width would make them hit the wrong characters.
    const std::size_t head = n.size();

    // The two-letter code at 5 (the reference holds at least 8 characters).
    const std::wstring_view code = qlm::ref::Mid(r, 5, 2);
    auto is = [&](wchar_t first, wchar_t second) { return r[5] == first && r[6] == second; };
    bool inward = false;
    if (is(L'F', L'A')) {
        Put(n, 7, L'G');
        n += FacesInward(element) ? L"CIE" : L"COE";
    } else if (is(L'T', L'R')) {
        const int chainLength = element.GetChainLength(-1, 0);
        // These pieces take IP 42 whatever the run has, and carry the letter at 9 in the code with
        // the length after it: "1A" and 850 give "STAE        l=850". Other straight pieces hold
        // the length inside the code, as in "ST3000E".
        if (IsAt(r, 8, L"1A") || IsAt(r, 8, L"1B")) {
            Overlay(n, 9, L"42");
            n += L"ST";
            n += r[9];
            n += L"E        l=";
            AppendInt(n, chainLength);
        } else {
            n += L"ST";
            AppendInt(n, chainLength, 4);
            n += L'E';
        }
    } else if (is(L'L', L'P')) {
        n += At(r, 9) == L'2' ? L"EIE" : L"EOE";
    } else if (is(L'T', L'P')) {
        n += At(r, 8) == L'2' ? L"TAE" : L"TBE";
    } else if (is(L'E', L'R') && At(r, 8) == L'1') {
        n += L"FO0530E";
        inward = true;
    } else if (is(L'B', L'C') && At(r, 8) == L'1') {
        n += L"BO0500E";
        inward = true;
    } else if (is(L'B', L'C') && At(r, 8) == L'2') {
        // Whatever the unit's "INT", the catalogue names one part.
        n += L"BONNM1E";
        inward = true;
    } else if (is(L'Y', L'A')) {
        n += L"JKE";
    } else {
        // An unlisted code is carried over unchanged and still counts as success, so the element
        // is rewritten.
        n += code;
    }
    // Changes the second letter of the part's code, so "FO0530E" becomes "FI0530E". The "FA"
    // branch has already made its own choice and leaves the flag unset.
    if (inward && FacesInward(element))
        n[head + 1] = L'I';
    return true;
}

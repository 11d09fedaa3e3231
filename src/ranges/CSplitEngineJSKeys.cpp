// The JS split engine's chain ends: the split-row key of each kind of
// element, the leg that serves a link, the dimension parameters of
// made-to-measure parts and the legs of elbows that absorbed a riser piece.

#include "ranges/CSplitEngineJS.h"

#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRunJS.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <vector>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;
using split::Neighbour;

namespace {

// Laid over columns 0 to 10, this replaces the element code, so the tests in FinalForm cannot
// match and the key stays as marked. The next text has the same effect through columns 0 to 6.
constexpr std::wstring_view kJsNoRating = L"ZZZZZZZZZZZ";
constexpr std::wstring_view kJsNoSuchPart = L"YENAPAS";

// Remark codes of the JS engine.
constexpr int kJsRemarkPosition = 1;
constexpr int kJsRemarkRating = 3;

bool JsKeyIsRightAngle(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

bool HasAngle(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return angle && !angle->empty();
}

// The first linked port in port order other than the parent port; -1 when
// none.
int FirstChildPort(const CDev& element)
{
    const int parent = element.GetParentPort();
    for (int port = 0; port < CDev::kPorts; ++port)
        if (port != parent && element.m_pNeighbour[static_cast<std::size_t>(port)])
            return port;
    return -1;
}

bool HoldsFittingCode(const std::wstring& reference)
{
    for (const wchar_t* code : {L"DM", L"DZ", L"CP", L"ZC", L"ZP"})
        if (IsAt(reference, 5, code))
            return true;
    return false;
}

bool JsIsValidPort(int port) { return port >= 0 && port < CDev::kPorts; }

int JsNumberProp(const CDev& element, std::wstring_view name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

} // namespace

// Starts from the element's own reference if UseElementReference supplies it; otherwise builds a
// general key and lets the element's type overwrite some columns. The call may also set
// link.m_nPending, which MakeParams reads, so the key has to be made first.
std::wstring CSplitEngineJS::MakeReference(CSplitLink& link, int madeToMeasure)
{
    std::wstring key = qlm::ref::Blank();
    int k = madeToMeasure;
    const bool own = UseElementReference(link, key) != 0;
    if (!own) {
        CDev& element = *link.m_pDev;
        // The general key must be complete before the switch: the cases replace only parts of it,
        // and the 25FA2 test reads what was built.
        element.ApplyCalibre(key);
        m_run.BuildElementReference(element, key);
        const int subtype = element.GetSubtype();
        switch (element.m_nType) {
        case CDev::typeStart:
            if (m_bCapital) {
                const int pol = JsNumberProp(element, L"POL");
                if (subtype == 5 && (pol == 3 || pol == 5))
                    Put(key, 9, L'5');
                if ((subtype == 8 || subtype == 9) && m_nRating > 40) {
                    Overlay(key, 0, kJsNoRating);
                    AddRemark(&element, kJsRemarkRating, L"", 400, 0);
                }
            } else if (IsAt(key, 3, L"25FA2")) {
                Put(key, 7, L'3');
            }
            break;
        case CDev::typeStraight: Overlay(key, 5, L"##"); break;
        case CDev::typeElbow: ElbowKey(link, key, k); break;
        case CDev::typeBranch2:
        case CDev::typeBranch3: FittingKey(link, key); break;
        case CDev::typeBranch4:
        case CDev::typeBranch5: AddRemark(&element, kJsRemarkPosition, L"", 0, 0); break;
        case CDev::typeSpecial: SpecialKey(element, key); break;
        case CDev::typeJoint: Overlay(key, 5, L"__"); break;
        default: break;
        }
    }
    if (k != 0)
        FinalForm(key, k, own);
    return key;
}

// Writes the elbow's code by its connection side and reports the form through k: 1 when m_nPlaced
// is above 1, 2 for an angle other than 90. The angle is tested last, so it wins when both hold.
void CSplitEngineJS::ElbowKey(CSplitLink& link, std::wstring& key, int& k) const
{
    CDev& elbow = *link.m_pDev;
    if (elbow.m_nPlaced > 1)
        k = 1;
    if (!JsKeyIsRightAngle(elbow))
        k = 2;
    const int side = m_run.GetConnectionSide(elbow, link.m_nOutPort, -1, 0);
    switch (side) {
    case 1:
    case 2: {
        if (side == 1 && !m_run.IsJsa())
            link.m_nPending = 1;
        Overlay(key, 5, m_bCapital ? L"DLC40" : L"LC40");
        const int a = m_nRating;
        // From here the elbow is judged together with the elbow that follows it. Since k must be
        // 0, a key that gets Z or M below does not go through FinalForm.
        if (!m_bFamilyA || k != 0 || !(a <= 25 || (m_bCapital && a == 40)))
            break;
        const int port = FirstChildPort(elbow);
        CDev* q = JsIsValidPort(port) ? Neighbour(&elbow, port) : nullptr;
        if (!q || q->m_nType != CDev::typeElbow || !JsKeyIsRightAngle(*q))
            break;
        const int l = m_run.GetConnectionSide(*q, FirstChildPort(*q), -1, 0);
        const int m = q->m_nLength;
        // Z needs sides 1 and 2 in either order. A capital elbow on side 1, followed by one on
        // side 2 with length 500, turns DLC40 into DLC4Z. For small references the length may
        // reach 395 here, but 445 for M.
        if (((side == 1 && l == 2) || (side == 2 && l == 1)) && m >= 200 && m <= (m_bCapital ? 750 : 395)) {
            Put(key, 9, L'Z');
            link.m_nPending = 0;
        } else if ((l == 3 || l == 4) && m >= 200 && m <= (m_bCapital ? 750 : 445)) {
            Put(key, 9, L'M');
            link.m_nPending = 0;
        }
        break;
    }
    case 3:
        Overlay(key, 5, m_bCapital ? L"DLE40" : L"LP41");
        // On sides 3 and 4 the flag depends on the feed units, so OnPassStart must have run before
        // such a key is made.
        link.m_nPending = HasUnitOffPath(elbow);
        break;
    case 4:
        Overlay(key, 5, m_bCapital ? L"DLF40" : L"LP42");
        link.m_nPending = HasUnitOffPath(elbow);
        break;
    default: break;
    }
}

void CSplitEngineJS::FittingKey(CSplitLink& link, std::wstring& key)
{
    CDev& element = *link.m_pDev;
    const bool tee = element.m_nType == CDev::typeBranch2;
    if ((tee && m_run.IsJsc()) || (!tee && !m_bFamilyA)) {
        Overlay(key, 0, kJsNoSuchPart);
        AddRemark(&element, kJsRemarkPosition, L"", 0, 0);
        return;
    }
    const int side = m_run.GetConnectionSide(element, link.m_nInPort, link.m_nBranchPort, 0);
    if (side == 1 || side == 2) {
        Overlay(key, 5, tee ? (m_bCapital ? L"DTC40" : L"TC40") : (m_bCapital ? L"DXC40" : L"XC40"));
    } else if (side == 3 || side == 4) {
        // On sides 3 and 4 a tee loses its key, while a cross keeps the general one and only gets
        // the remark.
        if (tee)
            Overlay(key, 0, kJsNoSuchPart);
        AddRemark(&element, kJsRemarkPosition, L"PLAT", 0, 0);
    } else {
        AddRemark(&element, kJsRemarkPosition, L"ZARBI", 0, 0);
    }
}

void CSplitEngineJS::SpecialKey(CDev& element, std::wstring& key)
{
    if (!m_bCapital)
        return;
    const int subtype = element.GetSubtype();
    if (subtype == 4) {
        if (m_nRating < 50) {
            Overlay(key, 0, kJsNoRating);
            AddRemark(&element, kJsRemarkRating, L"", -500, 0);
        } else {
            const int pol = JsNumberProp(element, L"POL");
            // A POL of 0, which an absent property also yields, gives '4'. Otherwise the last
            // digit is used, and the second remainder keeps it from 0 to 9 for negative numbers:
            // 13 gives '3', -3 gives '7'.
            Put(key, 7, pol == 0 ? L'4' : static_cast<wchar_t>(L'0' + (pol % 10 + 10) % 10));
        }
    }
    if (m_run.IsJsc() && subtype == 3 && m_nRating < 40) {
        Overlay(key, 0, kJsNoRating);
        AddRemark(&element, kJsRemarkRating, L"", -400, 0);
    }
}

void CSplitEngineJS::FinalForm(std::wstring& key, int k, bool own) const
{
    if (m_bCapital) {
        // With k 1, DLE40 becomes DLE4A; with k 2, DLE4B. A DLC40 from the element's own reference
        // stays unchanged up to rating 40 unless k is 2. MakeParams later looks for these letters.
        if (IsAt(key, 5, L"DL") && At(key, 9) == L'0' && !(At(key, 7) == L'C' && m_nRating <= 40 && own && k != 2))
            Put(key, 9, k == 1 ? L'A' : L'B');
    } else if (m_bFamilyA) {
        // Small codes are one column shorter, so the letter follows the zero instead of replacing
        // it: LC40 becomes LC40A. LP41 and LP42 have no zero in column 8 and stay as they are.
        if (At(key, 5) == L'L' && At(key, 8) == L'0' && !(At(key, 6) == L'C' && m_nRating < 40 && own))
            Put(key, 9, L'A');
    }
}

int CSplitEngineJS::GetLegIndex(const Chain& chain, int index, const std::wstring& reference)
{
    const int leg = CSplitEngine::GetLegIndex(chain, index, reference);
    // Fitting references use leg 3 where the base engine answers 2; its other answers pass through
    // unchanged.
    return leg == 2 && HoldsFittingCode(reference) ? 3 : leg;
}

int CSplitEngineJS::LengthAt(const CSplitLink& link, const CSplitCut& cut, int port) const
{
    return cut.m_nPort == port ? cut.m_nDistance : link.m_pDev->GetChainLength(port, 0);
}

std::wstring CSplitEngineJS::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference)
{
    CDev& element = *link.m_pDev;
    const int v = link.m_nPending;
    std::wstring text;
    if (IsAt(reference, 5, L"ET4AF") || IsAt(reference, 5, L"EF4")) {
        const int length = element.GetChainLength(-1, 0);
        // With a chain length of 1000 and a cut distance of 250 the text is x=1250,x=1000. The sum
        // is made in 64 bits and clamped, so it cannot overflow.
        text = qlm::FormatText(L"x=%d,x=%d", split::Clamp32(static_cast<long long>(length) + cut.m_nDistance), length);
    } else if (reference.size() > 20 &&
               (At(reference, 9) == L'A' || At(reference, 9) == L'B' || At(reference, 10) == L'A')) {
        std::wstring numbers;
        for (const int port : {link.m_nInPort, link.m_nBranchPort, link.m_nOutPort}) {
            if (!JsIsValidPort(port))
                continue;
            numbers += qlm::FormatText(numbers.empty() ? L"%d" : L",%d", LengthAt(link, cut, port));
        }
        int kind = 0;
        if (HoldsFittingCode(reference)) {
            // Fitting references put the length of the element before them first, looking past a
            // kit piece; 0 is written when there is no such element.
            CDev* q = JsIsValidPort(link.m_nInPort) ? Neighbour(&element, link.m_nInPort) : nullptr;
            if (q && q->m_nType == CDev::typeKit) {
                if (q->m_nPlaced > 1)
                    kind = 32;
                q = Neighbour(q, link.m_nInPort);
            }
            const int before = q ? q->GetChainLength(-1, 0) : 0;
            numbers = qlm::FormatText(numbers.empty() ? L"%d" : L"%d,%s", before, numbers);
            // An elbow in front with m_nPlaced 11 overrides the 32 set for a kit, whereas 33 is
            // chosen only when no kind was set.
            if (q && q->m_nType == CDev::typeElbow && q->m_nPlaced == 11)
                kind = 31;
            else if (kind == 0 && element.m_nType == CDev::typeElbow && element.m_nPlaced == 10)
                kind = 33;
        }
        text = L"x=" + numbers + OffsetTerm(link, cut, kind);
    }
    if (element.m_nType == CDev::typeElbow && !JsKeyIsRightAngle(element) && HasAngle(element)) {
        if (!text.empty())
            text += L",";
        text += L"w=" + *element.GetProp(L"ELBOW_ANGL");
    }
    if (text.empty())
        return text;
    text.insert(0, L" ");
    FormatDims(text, v, L" ");
    return text;
}

// Gives the position of an absorbed piece as a lettered distance, or nothing when no piece is
// found or the distance is not positive. Kinds 22 and 33 look at the exit port, the others at the
// entry port; 31 also looks beyond the element in front.
std::wstring CSplitEngineJS::OffsetTerm(const CSplitLink& link, const CSplitCut& cut, int kind) const
{
    const CDev& element = *link.m_pDev;
    const int v = link.m_nPending;
    if (kind == 0) {
        if (element.m_nType != CDev::typeElbow || element.m_nPlaced < 2)
            return {};
        kind = element.m_nPlaced == 10 ? 22 : 21;
    }
    auto absorbed = [](const CDev* piece) { return piece && piece->m_nType == CDev::typeKit && piece->m_nPlaced > 1; };
    long long offset = 0;
    if (kind == 22 || kind == 33) {
        const CDev* exit = JsIsValidPort(link.m_nOutPort) ? Neighbour(&element, link.m_nOutPort) : nullptr;
        // The flag decides which end the distance is measured from: with an exit piece of 120 and
        // a length of 500 at the exit port, it is 120 when v is 0 and 380 otherwise.
        if (absorbed(exit))
            offset = v == 0 ? exit->m_nLength : static_cast<long long>(LengthAt(link, cut, link.m_nOutPort)) - exit->m_nLength;
    } else if (kind == 21 || kind == 31 || kind == 32) {
        const CDev* first = JsIsValidPort(link.m_nInPort) ? Neighbour(&element, link.m_nInPort) : nullptr;
        if (absorbed(first)) {
            offset = v != 0 ? element.m_nLength
                            : static_cast<long long>(LengthAt(link, cut, link.m_nInPort)) - element.m_nLength;
        } else if (kind == 31 && first && absorbed(Neighbour(first, first->GetParentPort()))) {
            offset = v != 0 ? first->m_nLength : static_cast<long long>(first->GetChainLength(-1, 0)) - first->m_nLength;
        }
    }
    if (offset <= 0)
        return {};
    const int digit = kind % 10;
    // A nonzero v reverses the letters within each group of kinds: 21 and 22 give a and b, or b
    // and a; 31 to 33 give a, b, c, or c, b, a. The lengths above thus yield ,x=b120 or ,x=a380
    // for kind 22.
    const int letter = v == 0 ? digit - 1 : kind <= 30 ? 2 - digit : 3 - digit;
    return qlm::FormatText(L",x=%c%d", static_cast<wchar_t>(L'a' + letter), split::Clamp32(offset));
}

void CSplitEngineJS::AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index)
{
    CDev& element = *link.m_pDev;
    if (index == 0 && (IsAt(row.m_strPartRef, 5, L"ET4AF") || IsAt(row.m_strPartRef, 5, L"EF4"))) {
        int low = -1;
        int high = -1;
        CRun::ParseRange(row.m_strLeg[0], low, high);
        // The limit changes by the room the row's first leg leaves: a maximum of 500, a leg
        // reaching 1900 and a chain length of 1700 give 700.
        maximum = split::Clamp32(static_cast<long long>(maximum) + high - element.GetChainLength(-1, 0));
    }
    if (element.m_nType != CDev::typeElbow)
        return;
    // Index 0 concerns elbows whose m_nPlaced is exactly 10, other indexes those above 10; the
    // remaining elbows keep the limits they came with.
    if (index == 0 ? element.m_nPlaced != 10 : element.m_nPlaced <= 10)
        return;
    int length = element.m_nLength;
    if (index == 0) {
        const int port = FirstChildPort(element);
        if (const CDev* next = JsIsValidPort(port) ? Neighbour(&element, port) : nullptr)
            length = next->m_nLength;
    }
    // Both limits are replaced, not narrowed. For a length of 350 a capital part gets a minimum of
    // 750, while a small one gets 900, because 350 plus 450 stays under that floor.
    minimum = std::max(length + (m_bCapital ? 400 : 450), m_bCapital ? 700 : 900);
    maximum = 1200;
}

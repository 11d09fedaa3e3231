// The JHF split engine's set-up and its chain-wide rules: the straight rows
// filed into the leg lists, the leg of double elbows, the end part that
// grows, the made-to-measure window of the first link, the cuts of tees and
// the mirror bits and double-elbow codes.

#include "ranges/CSplitEngineJHF.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/Ports.h"
#include "ranges/CRunJHF.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using split::Neighbour;

namespace {

constexpr std::uint32_t kJhfMirrorBit = 0x1000u;

int Mirror(const CDev& element) { return (element.m_nCode & kJhfMirrorBit) != 0 ? 1 : 0; }

// The list holds each code MergedElbowCode can return except "ZZ", so a change to its table
// belongs here too.
bool IsDoubleElbowCode(std::wstring_view code)
{
    for (const wchar_t* merged :
         {L"MB", L"MC", L"ME", L"MF", L"NB", L"NC", L"NE", L"NF", L"NG", L"NH", L"NK", L"NL"})
        if (code == merged)
            return true;
    return false;
}

} // namespace

CSplitEngineJHF::CSplitEngineJHF(CRunJHF& run) : CSplitEngine(run), m_run(run)
{
    m_nRating = run.Rating();
    FileSplitRows();
}

// Compares every split row with the pattern of each type row of Id 1. There is no stop at the
// first match, so a row that fits several types is filed under the subtype of each.
void CSplitEngineJHF::FileSplitRows()
{
    const CRangeTables* tables = m_run.GetRangeTables();
    if (!tables)
        return;
    const std::vector<CDevTypeRow>& types = m_run.GetDevTypes();
    for (const CSplitRow& record : tables->m_arrSplitRows) {
        const std::wstring& g = record.m_strPartRef;
        // Made-to-measure lengths are end parts, never pieces of a stretch.
        if (At(g, 10) == L'7')
            continue;
        for (auto type = types.rbegin(); type != types.rend(); ++type) {
            if (type->Id() != 1)
                continue;
            std::wstring key = qlm::ref::Blank();
            qlm::ref::Overlay(key, 0, type->m_strPartRef);
            // The key takes position 8 from the row itself, so that this position cannot decide
            // the match.
            qlm::ref::Put(key, 8, At(g, 8) == L'\0' ? L' ' : At(g, 8));
            if (!MatchWildcard(g, key))
                continue;
            CSplitRow row;
            row.m_strPartRef = g;
            row.m_strLeg[0] = record.m_strLeg[0];
            row.m_strLeg[1] = record.m_strLeg[1];
            AddPartLegs(row, type->m_strSubId);
        }
    }
}

// With the index back at 0, the first unflagged ChooseEndLink of a pass picks the last link.
void CSplitEngineJHF::OnPassStart() { m_nLastEndLink = 0; }

// The choice is kept from chain to chain within a pass. Unflagged calls on a three-link chain give
// 2, 0, 2 and so on; a one-link chain always gives 0. An empty chain returns -1 and leaves the
// stored choice alone.
int CSplitEngineJHF::ChooseEndLink(Chain& chain, int flag)
{
    if (chain.empty())
        return -1;
    const int last = static_cast<int>(chain.size()) - 1;
    if (flag != 0) {
        // The length test comes before the character is read, so a short reference counts as not
        // positioned.
        const bool positioned = !m_Cuts.empty() && m_Cuts.front().m_strRef.size() > 20 &&
                                m_Cuts.front().m_strRef[8] == L'X';
        m_nLastEndLink = positioned ? 0 : last;
    } else {
        m_nLastEndLink = m_nLastEndLink != 0 ? 0 : last;
    }
    return m_nLastEndLink;
}

void CSplitEngineJHF::AddOptions(CSplitLink& link, CSplitRow& row, int& /*minimum*/, int& maximum, int index)
{
    if (index != 0 || At(row.m_strPartRef, 10) != L'7')
        return;
    int low = -1;
    int high = -1;
    CRun::ParseRange(row.m_strLeg[0], low, high);
    // The link's present length is exchanged for the top of its range: a maximum of 3000, a range
    // up to 2500 and a link of 1000 give 4500. The sum is made in 64 bits and clamped, so it
    // cannot wrap.
    maximum = split::Clamp32(static_cast<long long>(maximum) + high - link.m_pDev->GetChainLength(-1, 0));
}

int CSplitEngineJHF::GetLegIndex(const Chain& chain, int index, const std::wstring& reference)
{
    const int leg = CSplitEngine::GetLegIndex(chain, index, reference);
    // Only leg 2 is redirected, to leg 3, when positions 5 and 6 hold a double-elbow code; every
    // other leg passes through.
    return leg == 2 && IsDoubleElbowCode(qlm::ref::Mid(reference, 5, 2)) ? 3 : leg;
}

void CSplitEngineJHF::ApplyCuts()
{
    const std::size_t n = m_Cuts.size();
    if (n > 2 && m_Cuts[1].m_pDev && m_Cuts[1].m_pDev->m_nType == CDev::typeBranch2 && m_Cuts[1].m_nDistance == 0) {
        // The shift must be taken before the loop, which also moves the last cut it is read from.
        // First distance 500, last distance 700 and a tee of 1000 give 200, so a cut at 1500 moves
        // to 1300 and its length shrinks by 200 too.
        const long long shift = static_cast<long long>(m_Cuts[0].m_nDistance) + m_Cuts[n - 1].m_nDistance -
                                m_Cuts[1].m_pDev->GetChainLength(-1, 0);
        for (std::size_t i = 2; i < n; ++i) {
            m_Cuts[i].m_nDistance = split::Clamp32(m_Cuts[i].m_nDistance - shift);
            m_Cuts[i].m_nLength = split::Clamp32(m_Cuts[i].m_nLength - shift);
        }
    }
    CBillOfMaterials& bill = m_run.GetBill();
    const std::size_t limit = m_run.GetElements().size() + 1;
    // Cuts are carried out from the last to the first; the test before the decrement ends the
    // unsigned count at 0.
    for (std::size_t i = n; i-- > 0;) {
        CSplitCut& cut = m_Cuts[i];
        CDev* element = cut.m_pDev;
        if (!element)
            continue;
        // A tee at distance 0 is not cut but renamed. The old reference has to leave the bill
        // before the element's text is replaced, and an empty one in the cut leaves the tee
        // unchanged.
        if (element->m_nType == CDev::typeBranch2 && cut.m_nDistance == 0) {
            if (!cut.m_strRef.empty()) {
                bill.RemoveReference(element->m_strRef, 1);
                element->m_strRef = cut.m_strRef;
                element->m_bInBom = 1;
                m_run.AddGridLine(cut.m_strRef, 1);
            }
            continue;
        }
        // Every other cut is made here; the rest of the loop body only settles the hand of a joint
        // beside a tee. The port range is checked before the port is used.
        CDev* joint = CutAt(cut);
        if (!joint || element->m_nType != CDev::typeBranch2 || cut.m_nPort < 0 || cut.m_nPort >= CDev::kPorts ||
            !Neighbour(element, OppositePort(cut.m_nPort)))
            continue;
        // The joint takes the hand of what lies beyond the fittings.
        CDev* reached = joint;
        // The walk goes on through tees and stops at the first other element or the end of the
        // line. The limit, one more than the element count, ends it even if the links form a ring.
        for (std::size_t step = 0; step < limit; ++step) {
            CDev* next = Neighbour(reached, cut.m_nPort);
            if (!next)
                break;
            reached = next;
            if (reached->m_nType != CDev::typeBranch2)
                break;
        }
        // Only the mirror bit is replaced. With no neighbour in that direction, reached is still
        // the joint and the code does not change.
        joint->m_nCode = (joint->m_nCode & ~kJhfMirrorBit) | (reached->m_nCode & kJhfMirrorBit);
    }
}

int CSplitEngineJHF::GetMirrorFlag(const CDev* element, int flag)
{
    if (!element)
        return 0;
    if (element->m_nType != CDev::typeBranch2 || flag != 0)
        return Mirror(*element);
    int through = -1;
    // The through port is the first of 0 to 2 with a neighbour on both sides; a tee without such a
    // pair returns 0.
    for (int port = 0; port <= 2; ++port) {
        if (Neighbour(element, port) && Neighbour(element, OppositePort(port))) {
            through = port;
            break;
        }
    }
    if (through < 0)
        return 0;
    const CDev* current = Neighbour(element, through);
    // A tree has no cycles; the bound only guards a damaged one.
    for (int step = 0; current && step < CDev::kMaxTreeDepth; ++step) {
        if (current->m_nType != CDev::typeBranch2 && current->m_nType != CDev::typeJoint)
            break;
        const CDev* next = Neighbour(current, through);
        if (!next)
            break;
        current = next;
    }
    return current ? Mirror(*current) : 0;
}

// The order counts: last "LC" with "LB" before it gives "MB", the reverse gives "MC". Two equal
// codes, or a code outside the four, give "ZZ".
std::wstring CSplitEngineJHF::MergedElbowCode(std::wstring_view last, std::wstring_view before)
{
    static constexpr std::wstring_view kCodes[] = {L"LB", L"LC", L"LE", L"LF"};
    // Rows: the last elbow's code; columns: the code of the one before.
    static constexpr std::wstring_view kMerged[4][4] = {{L"ZZ", L"MC", L"NG", L"NK"},
                                                        {L"MB", L"ZZ", L"NH", L"NL"},
                                                        {L"NB", L"NE", L"ZZ", L"MF"},
                                                        {L"NC", L"NF", L"ME", L"ZZ"}};
    int row = -1;
    int column = -1;
    for (int i = 0; i < 4; ++i) {
        if (last == kCodes[i])
            row = i;
        if (before == kCodes[i])
            column = i;
    }
    return row < 0 || column < 0 ? L"ZZ" : std::wstring(kMerged[row][column]);
}

std::wstring CSplitEngineJHF::PartnerCode(std::wstring_view code)
{
    // Each pair holds the two codes MergedElbowCode gives for the same elbows in either order,
    // such as "NB" for "LE" after "LB" and "NG" for "LB" after "LE". Applying the function twice
    // returns the first code.
    static constexpr std::wstring_view kPairs[][2] = {{L"MB", L"MC"}, {L"ME", L"MF"}, {L"NB", L"NG"},
                                                      {L"NC", L"NK"}, {L"NE", L"NH"}, {L"NF", L"NL"}};
    for (const auto& pair : kPairs) {
        if (code == pair[0])
            return std::wstring(pair[1]);
        if (code == pair[1])
            return std::wstring(pair[0]);
    }
    return std::wstring(code);
}

// The split engine's chain ends: the part at each end, the leg that serves
// it, the value handed on to later chains, the merging of two end parts and
// an end part that grows to absorb straight length.

#include "runs/CSplitEngine.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <string_view>
#include <utility>

using split::CharAt;
using split::Clamp32;

namespace {

// The mark is an underscore at both index 5 and index 6, so a reference needs at least seven
// characters: "ABCDE__" matches, "ABCDE_" does not.
bool MeansNoPart(const std::wstring& reference)
{
    return reference.size() > 6 && reference[5] == L'_' && reference[6] == L'_';
}

// The row's text of a leg, read in place; empty for a leg the row has not.
std::wstring_view LegText(const CSplitRow& row, int leg)
{
    // Legs count from 1, so leg 3 reads m_strLeg[2]. The view points into the row, so the row must
    // outlive it and keep that text unchanged while it is read.
    return leg >= 1 && leg <= 6 ? std::wstring_view(row.m_strLeg[static_cast<std::size_t>(leg - 1)])
                                : std::wstring_view();
}

// Whether the chain holds straight length between its two ends: a special
// element needs some on each side of it.
bool HasStraightLength(const CSplitEngine::Chain& chain)
{
    // The first link is skipped because an element carries the straight on its parent's side, so
    // the first element's length lies before the chain. A chain of one link therefore gives false.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (chain[i].m_pDev && chain[i].m_pDev->m_nLength > 0)
            return true;
    return false;
}

} // namespace

// Finds the part for one end of the chain by building a reference, looking up its row and reading
// the range of the leg that faces the chain. On success the part's minimum is taken off m_nRest
// and a cut is added to m_Cuts. Returns 0, with the element marked and no cut added, when no row
// fits. A non-zero `failed` changes only which remarks are left.
int CSplitEngine::SplitLink(Chain& chain, int index, int failed)
{
    CSplitLink& link = chain[static_cast<std::size_t>(index)];
    CDev& element = *link.m_pDev;
    element.RemoveCatalogProps();
    if (element.m_nType == CDev::typeStraight)
        AddRemark(&element, CCalcRemark::kLoneElement, L"", 0, 0);
    else if (element.m_nType == CDev::typeSpecial && element.GetSubtype() == 0 && !HasStraightLength(chain))
        AddRemark(&element, CCalcRemark::kSpecialEnd, L"", 0, 0);

    // A property that is not there counts as 0. FinishStraight sets it to 1 on some elbows before
    // it asks for a redo, and that value then reaches MakeReference here.
    const std::wstring* measure = element.GetProp(L"SURMESURE");
    const int madeToMeasure = measure ? qlm::TextToInt(*measure) : 0;
    std::wstring reference = MakeReference(link, madeToMeasure);

    if (MeansNoPart(reference)) {
        // No part at this end: the last link's element only hands its
        // reference on to the joint next to it.
        if (index != 0) {
            // This cut leaves m_strRef empty, so CutAt keeps the element's own reference. The size
            // code 0 still matters: it makes CutAt set variant 0 on the element even without a
            // reference.
            CSplitCut cut;
            cut.m_pDev = &element;
            cut.m_nPort = link.m_nInPort;
            cut.m_strNextRef = element.m_strRef;
            cut.m_nSizeCode = 0;
            cut.m_nVariant = element.GetVariant();
            m_Cuts.push_back(std::move(cut));
        }
        return 1;
    }

    CSplitRow& row = m_endRow;
    int minimum = -1;
    int maximum = -1;
    // The first attempt uses the element's own made-to-measure value, the second asks for the
    // made-to-measure form. An empty part reference in `row` is the sign of failure that is read
    // after the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CSplitRow* match = m_pRun->LookUpSplitRow(reference);
        if (!match || match->m_strPartRef.empty()) {
            row.m_strPartRef.clear();
            break;
        }
        // The row is copied because its leg texts may be replaced below, while the row that was
        // looked up is const.
        row = *match;
        if (element.m_nType == CDev::typeSpecial) {
            const std::wstring* lengthText = element.GetProp(L"LENGTH");
            const int length = lengthText ? qlm::TextToInt(*lengthText) : 0;
            // A special element's own length replaces the first two legs. The second leg takes the
            // odd unit, so the halves add up again: 301 gives 150 and 151.
            if (length != 0) {
                row.m_strLeg[0] = qlm::FormatText(L"%d", length / 2);
                row.m_strLeg[1] = qlm::FormatText(L"%d", length - length / 2);
            }
        }
        const int leg = GetLegIndex(chain, index, reference);
        ReadLegRange(LegText(row, leg), minimum, maximum);
        AddOptions(link, row, minimum, maximum, index);
        if (leg == 4 && maximum == 2 && madeToMeasure < 2 && element.m_nType == CDev::typeElbow &&
            CharAt(reference, 5, L'L'))
            ReadLegRange(row.m_strLeg[4], minimum, maximum);
        // Limits of opposite sign are not a range here: the maximum is a correction to the rest,
        // and the part itself then takes nothing. With -30 and 50, a rest of 400 becomes 450 and
        // the cut lies at distance 0. The product is taken in 64 bits so that it cannot overflow.
        if (element.m_nType == CDev::typeBranch2 && static_cast<long long>(minimum) * maximum < -1) {
            m_nRest = Clamp32(static_cast<long long>(m_nRest) + maximum);
            minimum = 0;
            maximum = 0;
        }
        if (m_nRest >= minimum) {
            if (failed == 0)
                ResetRemarks(0);
            else
                AddRemark(&element, CCalcRemark::kFitsAfterFailure, L"", minimum, 0);
            break;
        }
        // Clearing the part reference keeps a row that was found but is too long from being
        // accepted after the loop. With a minimum of 120 and a rest of 100, 20 is reported as
        // missing.
        row.m_strPartRef.clear();
        const long long missing = static_cast<long long>(minimum) - m_nRest;
        if (failed == 0)
            AddRemark(&element, CCalcRemark::kTooShort, reference, minimum, Clamp32(missing));
        else
            AddRemark(&element, CCalcRemark::kTooShortAfterFailure, reference,
                      Clamp32(element.GetChainLength(-1, 0) + missing), Clamp32(missing));
        if (attempt == 0)
            reference = MakeReference(link, 1);
    }

    if (row.m_strPartRef.empty()) {
        const std::uint32_t unknown = split::UnknownColour();
        split::SetBoxStyle(element, CDev::kBodySlot, unknown);
        split::SetBoxStyle(element, CDev::kBodySlot + 1, unknown);
        AddRemark(&element, CCalcRemark::kNoPart, L"", 0, 0);
        return 0;
    }

    // PassOnValue must run before the next chains are worked out, since GetLegIndex reads the
    // value it hands on.
    split::OverlayPattern(reference, row.m_strPartRef);
    PassOnValue(link, reference);
    CSplitCut cut;
    cut.m_pDev = &element;
    // The part starts at its shortest length. StretchEndPart may later raise both distance and
    // length up to the leg's maximum.
    cut.m_nDistance = minimum;
    cut.m_nLength = minimum;
    cut.m_nSizeCode = element.m_nType == CDev::typeKit && element.GetSubtype() == 2 ? 3 : 0;
    cut.m_nVariant = index != 0 ? element.GetVariant() : cut.m_nSizeCode;
    switch (element.m_nType) {
    case CDev::typeElbow:
        cut.m_nPort = index != 0 ? link.m_nInPort : link.m_nOutPort;
        cut.m_nFlag = 1;
        break;
    case CDev::typeBranch2:
    case CDev::typeBranch3:
        // The port is chosen as in GetLegIndex, so the cut falls on the same side of the branch
        // whose leg range was read. Keep the two in step.
        if (index != 0)
            cut.m_nPort = link.m_nBackPort;
        else
            cut.m_nPort = chain.size() == 1 ? CSplitCut::kNoPort : chain[1].m_pDev->m_nEntryPort;
        cut.m_nFlag = 1;
        break;
    default:
        cut.m_nPort = index != 0 ? link.m_nInPort : link.m_nOutPort;
        cut.m_nFlag = 0;
        break;
    }
    if (index == 0 || element.m_nType == CDev::typeStart) {
        // The range reads the cut, its reference included, for the parameters.
        cut.m_strRef = reference;
        reference += MakeParams(link, cut, reference);
    }
    cut.m_strRef = std::move(reference);
    // What stays in m_nRest is the length still to be filled: with a rest of 2500 and a minimum of
    // 120, 2380 is left.
    m_nRest = Clamp32(static_cast<long long>(m_nRest) - minimum);
    m_Cuts.push_back(std::move(cut));
    return 1;
}

// Returns the leg number, counted from 1, that LegText reads. For a branch it depends on which of
// its ports faces the chain. For other elements the last link uses leg 1 and the first leg 2, and
// a non-zero m_nPending swaps them. In a chain of one link the only link counts as the last.
int CSplitEngine::GetLegIndex(const Chain& chain, int index, const std::wstring& /*reference*/)
{
    const CSplitLink& link = chain[static_cast<std::size_t>(index)];
    const int type = link.m_pDev->m_nType;
    if (type == CDev::typeStart)
        return 1;
    if (type == CDev::typeBranch2 || type == CDev::typeBranch3) {
        const int port = index != 0 ? link.m_nBackPort
                                    : (chain.size() > 1 ? chain[1].m_pDev->m_nEntryPort : CSplitCut::kNoPort);
        if (port == link.m_nInPort)
            return 1;
        if (port == link.m_nOutPort)
            return 3;
        if (port == link.m_nBranchPort)
            return 2;
        return type == CDev::typeBranch2 ? 6 : 4;
    }
    const bool last = index == static_cast<int>(chain.size()) - 1;
    if (link.m_nPending == 0)
        return last ? 1 : 2;
    return last ? 2 : 1;
}

// Hands a non-zero m_nPending to the front links of later chains, where GetLegIndex uses it to
// swap the legs. An elbow passes it to the very next chain only, a two-way branch type to every
// later chain that starts at the same element.
void CSplitEngine::PassOnValue(CSplitLink& link, const std::wstring& /*reference*/)
{
    if (link.m_nPending == 0)
        return;
    const std::size_t next = static_cast<std::size_t>(m_nChain) + 1;
    if (link.m_pDev->m_nType == CDev::typeElbow) {
        if (m_nChain >= 0 && next < m_Chains.size() && !m_Chains[next].empty())
            m_Chains[next].front().m_nPending = link.m_nPending;
    } else if (link.m_pDev->m_nType == CDev::typeBranch2) {
        for (std::size_t i = next; i < m_Chains.size(); ++i)
            if (!m_Chains[i].empty() && m_Chains[i].front().m_pDev == link.m_pDev)
                m_Chains[i].front().m_nPending = link.m_nPending;
    }
}

// Copies the element's own reference over the start of the buffer and returns 1. Returns 0, with
// the buffer untouched, for joints, straights and elements that still bear their type's label. The
// buffer keeps its size: a longer reference is cut off, and a shorter one leaves the characters
// behind it as they were.
int CSplitEngine::UseElementReference(const CSplitLink& link, std::wstring& buffer) const
{
    const CDev& element = *link.m_pDev;
    if (element.m_nType == CDev::typeJoint || element.m_nType == CDev::typeStraight)
        return 0;
    // The type table's label is compared in place; only a made-up one is built.
    const std::wstring* label = m_pRun->FindDeviceLabel(element.m_nType, element.GetSubtype());
    if (label ? element.m_strRef == *label
              : element.m_strRef == m_pRun->GetDeviceLabel(element.m_nType, element.GetSubtype()))
        return 0;
    std::wstring_view own = element.m_strRef;
    // Only the text before the equals sign counts, without trailing blanks: "AB12 = 40" gives
    // "AB12".
    if (const std::size_t equals = own.find(L'='); equals != std::wstring_view::npos) {
        own = own.substr(0, equals);
        while (!own.empty() && own.back() == L' ')
            own.remove_suffix(1);
    }
    std::copy_n(own.begin(), std::min(own.size(), buffer.size()), buffer.begin());
    return 1;
}

// Replaces both end parts by one part with the given reference, booked on `second`, while `first`
// goes back to its type's label. An empty reference means there is no such part: that is fine when
// `flag` is 0, otherwise the ends are marked and 0 is returned.
int CSplitEngine::MergeLinks(CDev* first, CDev* second, const std::wstring& reference, int flag)
{
    auto hasCut = [this](const CDev* element) {
        return std::any_of(m_Cuts.begin(), m_Cuts.end(), [element](const CSplitCut& cut) { return cut.m_pDev == element; });
    };
    if (reference.empty()) {
        if (flag == 0)
            return 1;
        for (CDev* element : {first, second}) {
            // An element with a cut has found its own part, so only the end without one is marked.
            if (element && !hasCut(element)) {
                element->SetBoxStyles(split::UnknownColour());
                AddRemark(element, CCalcRemark::kNoPart, L"", 0, 0);
            }
        }
        return 0;
    }
    if (!first || !second)
        return 0;

    // The two end parts become one: their cuts go and give their length back.
    std::erase_if(m_Cuts, [&](const CSplitCut& cut) {
        if (cut.m_pDev != first && cut.m_pDev != second)
            return false;
        m_nRest = Clamp32(static_cast<long long>(m_nRest) + cut.m_nDistance);
        return true;
    });
    CBillOfMaterials& bill = m_pRun->GetBill();
    // Each old reference leaves the bill before its text is overwritten. The other way round, the
    // bill would be asked to remove the new text and the old entry would stay.
    bill.RemoveReference(first->m_strRef, 1);
    first->m_strRef = m_pRun->GetDeviceLabel(first->m_nType, first->GetSubtype());
    first->m_bInBom = 0;
    bill.RemoveReference(second->m_strRef, 1);
    second->m_strRef = reference;
    m_pRun->AddGridLine(reference, 1);
    if (m_nStep != 0) {
        const int old = second->m_nLength;
        second->m_nLength = RoundToStep(second->m_nLength);
        // The drawn length follows only if it matched the real one; a drawn length that was set
        // apart is kept.
        if (second->m_nDrawnLength == old)
            second->m_nDrawnLength = second->m_nLength;
    }
    m_nRest = 0;
    split::SetVariant(*second, 0);
    second->UpdateState(1);
    const CDev* parent = first->GetParent();
    // The first part's state is left as it is when its parent already shows the unknown colour on
    // the side facing it.
    if (!parent || !split::BoxHasStyle(*parent, first->m_nEntryPort, split::UnknownColour()))
        first->UpdateState(1);
    ResetRemarks(0);
    return 1;
}

// Lets an end part grow by `extra`, and with `other` non-zero passes what is left to a second try.
// It is all or nothing: 1 means that less than a step remains, 0 means that the rest and the cuts
// stand as they did before the call.
int CSplitEngine::StretchEndPart(Chain& chain, int extra, int other)
{
    if (m_Cuts.empty())
        return 0;
    const int k = ChooseEndLink(chain, other);
    if (k < 0 || k >= static_cast<int>(chain.size()))
        return 0;
    CSplitLink& link = chain[static_cast<std::size_t>(k)];
    // The first link's cut is expected at the front of m_Cuts, the last link's at the back. The
    // check on m_pDev below keeps a cut of some other element from being changed.
    const std::size_t cutIndex = k != 0 ? m_Cuts.size() - 1 : 0;
    std::wstring reference = MakeReference(link, 1);
    // A stretch that fails puts back the rest and the three fields of the
    // cut it may change; nothing else writes to the cut meanwhile.
    const int savedRest = m_nRest;
    const int savedLength = m_Cuts[cutIndex].m_nLength;
    const int savedDistance = m_Cuts[cutIndex].m_nDistance;
    std::wstring savedRef;
    bool refChanged = false;

    if (m_Cuts[cutIndex].m_pDev == link.m_pDev) {
        CSplitCut& cut = m_Cuts[cutIndex];
        const CSplitRow* match = m_pRun->LookUpSplitRow(reference);
        if (match && !match->m_strPartRef.empty()) {
            CSplitRow& row = m_endRow;
            row = *match;
            const int leg = GetLegIndex(chain, k, reference);
            int minimum = -1;
            int maximum = -1;
            ReadLegRange(LegText(row, leg), minimum, maximum);
            AddOptions(link, row, minimum, maximum, k);
            const long long current = cut.m_nLength;
            // The part can grow if it is below its maximum and the new length reaches the minimum.
            // With a range of 100 to 400 and a current length of 100, an extra of 250 is taken
            // whole; of an extra of 500 only 300 is taken, and 200 goes on to the other end.
            if (minimum <= current + extra && maximum > current && static_cast<long long>(minimum) * maximum > 0) {
                const int grow = RoundToStep(Clamp32(std::min<long long>(current + extra, maximum) - current));
                m_nRest = Clamp32(static_cast<long long>(m_nRest) - grow);
                cut.m_nLength = Clamp32(static_cast<long long>(cut.m_nLength) + grow);
                cut.m_nDistance = Clamp32(static_cast<long long>(cut.m_nDistance) + grow);
                extra = Clamp32(static_cast<long long>(extra) - grow);
                if (!cut.m_strRef.empty()) {
                    // The cut's length and distance are already the new ones here, as MakeParams
                    // is given the cut.
                    if (k == 0 || link.m_pDev->m_nType == CDev::typeStart)
                        reference += MakeParams(link, cut, reference);
                    savedRef = std::exchange(cut.m_strRef, std::move(reference));
                    refChanged = true;
                }
            }
        }
        // A remainder smaller than the step counts as absorbed. It stays in m_nRest, where
        // FinishStraight takes it off the drawn straight.
        if (extra == 0 || extra < m_nStep)
            return 1;
    }
    // The inner call gets 0 for `other`, so the recursion is one level deep. It adds and removes
    // no cuts, so cutIndex still holds, and it undoes its own changes before it reports failure.
    if (other == 0 || StretchEndPart(chain, extra, 0) == 0) {
        CSplitCut& cut = m_Cuts[cutIndex];
        cut.m_nLength = savedLength;
        cut.m_nDistance = savedDistance;
        if (refChanged)
            cut.m_strRef = std::move(savedRef);
        m_nRest = savedRest;
        return 0;
    }
    return 1;
}

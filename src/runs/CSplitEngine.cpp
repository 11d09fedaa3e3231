/*
 * Turns the run's element path into chains of links, then splits the chains one by one into parts.
 * BuildChains walks the path and fills m_Chains; Compute must follow it, stepping m_nChain through
 * that list and handing each chain to SplitChain. SplitChain books the chain's length out of the
 * run, works on both ends, then the remaining straight length, and finally either applies the
 * collected cuts or rolls back. A negative m_nRedo is the signal to roll back: RollBack undoes
 * earlier chains and moves m_nChain so that Compute's loop repeats them. The leg lists and the
 * small cache of parsed leg ranges are support data and outlive a pass.
 */
#include "runs/CSplitEngine.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/CLengthSplitter.h"
#include "runs/CLinearLengthBooking.h"
#include "runs/CRun.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <algorithm>

using split::Neighbour;

CSplitEngine::CSplitEngine(CRun& run) : m_pRun(&run) { ResetRemarks(1); }

CSplitEngine::~CSplitEngine() = default;

CDev* CSplitEngine::VisitElement(CDev& /*element*/) { return nullptr; }

void CSplitEngine::ProcessElement(CDev& /*element*/, int /*index*/) {}

void CSplitEngine::AddOptions(CSplitLink& /*link*/, CSplitRow& /*row*/, int& /*minimum*/, int& /*maximum*/,
                              int /*index*/)
{
}

int CSplitEngine::SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                              std::wstring& text)
{
    // The length is rounded before the search, so the leftover returned is measured from the
    // rounded length, not from the one passed in.
    return m_lengthSplitter.Split(RoundToStep(length), lengths, minimumLeftover, 1, text);
}

// With a step of 10, 1234 and 1235 give 1230 (twice the remainder, 8 or 10, is not above 10) and
// 1236 gives 1240. The remainder of a negative length is negative too, so such a length moves
// towards zero: -1236 gives -1230. The sums are done in long long so that doubling or adding the
// step cannot overflow, and the result is clamped back to int.
int CSplitEngine::RoundToStep(int length) const
{
    if (m_nStep <= 0)
        return length;
    const long long remainder = length % m_nStep;
    const long long down = static_cast<long long>(length) - remainder;
    return split::Clamp32(remainder * 2 > m_nStep ? down + m_nStep : down);
}

// --- Leg lists ---

void CSplitEngine::AddPartLegs(const CSplitRow& row, const std::wstring& kind)
{
    CSplitLegRow legs;
    legs.m_strRef = row.m_strPartRef;
    CRun::ParseRange(row.m_strLeg[0], legs.m_nLeg1Min, legs.m_nLeg1Max);
    CRun::ParseRange(row.m_strLeg[1], legs.m_nLeg2Min, legs.m_nLeg2Max);
    // The exclusion applies to fixed rows alone; a row with a range of lengths is filed even if an
    // excluded length lies inside it. A property that is missing or empty excludes nothing.
    if (legs.IsFixed()) {
        // A standard length the run excludes ("L1" to "L4") is not used.
        for (const wchar_t* name : {L"L1", L"L2", L"L3", L"L4"}) {
            const std::wstring* value = m_pRun->GetProp(name);
            if (value && !value->empty() && qlm::TextToInt(*value) == legs.MinLength())
                return;
        }
    }
    const int list = qlm::TextToInt(kind);
    if (list >= 0 && list < kLegLists) {
        m_LegList[static_cast<std::size_t>(list)].push_back(std::move(legs));
        // The limits already read from this list are now out of date. Clearing the flag makes
        // LegLimits read them again at its next call, so any new code that changes a list must do
        // the same.
        m_bLegLimitsRead[static_cast<std::size_t>(list)] = false;
    }
}

const CLegLimits& CSplitEngine::LegLimits(int kind)
{
    // A kind outside the lists gets the shared empty limits, so callers can pass an unchecked
    // number and still receive a valid reference.
    if (kind < 0 || kind >= kLegLists)
        return m_noLegLimits;
    const std::size_t index = static_cast<std::size_t>(kind);
    if (!m_bLegLimitsRead[index]) {
        m_legLimits[index] = CLegLimits::Read(&m_LegList[index]);
        m_bLegLimitsRead[index] = true;
    }
    return m_legLimits[index];
}

void CSplitEngine::ReadLegRange(std::wstring_view text, int& minimum, int& maximum)
{
    // Only the filled entries are compared. An unused entry has length 0 and would otherwise
    // answer an empty text with its default range of -1 to -1.
    for (std::size_t i = 0; i < m_nLegRangesKept; ++i) {
        const LegRange& kept = m_legRanges[i];
        if (std::wstring_view(kept.text.data(), kept.length) == text) {
            minimum = kept.minimum;
            maximum = kept.maximum;
            return;
        }
    }
    CRun::ParseRange(text, minimum, maximum);
    if (text.size() > kLegTextKept)
        return;
    // The entries are replaced in turn: after four different texts the fifth overwrites entry 0. A
    // hit does not change that order, so a text used often can still be replaced.
    LegRange& kept = m_legRanges[m_nNextLegRange];
    std::copy(text.begin(), text.end(), kept.text.begin());
    kept.length = text.size();
    kept.minimum = minimum;
    kept.maximum = maximum;
    m_nNextLegRange = (m_nNextLegRange + 1) % kLegRangesKept;
    if (m_nLegRangesKept < kLegRangesKept)
        ++m_nLegRangesKept;
}

// --- Chains ---

CSplitLink CSplitEngine::MakeLink(CDev& element) const
{
    CSplitLink link;
    link.m_pDev = &element;
    link.m_nEntryPort = element.m_nEntryPort;
    link.m_nBackPort = OppositePort(element.m_nEntryPort);
    const int back = link.m_nBackPort;
    const int entry = element.m_nEntryPort;
    // By default the link's incoming side is the element itself, seen at its back port; the cases
    // below settle the outgoing side and, where there is one, the branch.
    link.m_pIn = &element;
    link.m_nInPort = back;
    switch (element.m_nType) {
    case CDev::typeElbow:
        link.m_pOut = nullptr;
        link.m_nOutPort = CSplitCut::kNoPort;
        // An elbow's outgoing port need not be opposite the back port, so the first connected port
        // other than the back one is taken. If there is none, the link keeps a null element and
        // kNoPort.
        for (int port = 0; port < CDev::kPorts; ++port) {
            if (port != back && Neighbour(&element, port)) {
                link.m_pOut = Neighbour(&element, port);
                link.m_nOutPort = port;
                break;
            }
        }
        break;
    case 3: {
        constexpr int kNone = 15;
        int in = kNone;
        int out = kNone;
        // Looks for the straight-through pair, two opposite ports that are both connected. Without
        // such a pair, in and out stay at 15, and the link then records 15 as its port, not
        // kNoPort.
        for (int j = 0; j <= 2; ++j) {
            if (Neighbour(&element, j) && Neighbour(&element, OppositePort(j))) {
                in = j;
                out = OppositePort(j);
                break;
            }
        }
        int branch = kNone;
        for (int port = 0; port < CDev::kPorts; ++port) {
            if (port != in && port != out && Neighbour(&element, port)) {
                branch = port;
                break;
            }
        }
        // Puts the entry port on the outgoing side when it belongs to the straight-through pair.
        // The other end is then the back port, for which side() returns the element itself instead
        // of its neighbour.
        if (entry == in) {
            in = out;
            out = entry;
        }
        auto side = [&](int port) { return port == back ? &element : Neighbour(&element, port); };
        link.m_nInPort = in;
        link.m_pIn = side(in);
        link.m_nOutPort = out;
        link.m_pOut = side(out);
        link.m_nBranchPort = branch;
        link.m_pBranch = side(branch);
        break;
    }
    case 4:
        link.m_pOut = Neighbour(&element, entry);
        link.m_nOutPort = entry;
        // The straight line here runs through the entry and back ports, so the branch must come
        // from another pair, and it counts only when both of its opposite ports are connected.
        for (int port = 0; port < CDev::kPorts; ++port) {
            if (port != back && port != entry && Neighbour(&element, port) &&
                Neighbour(&element, OppositePort(port))) {
                link.m_pBranch = Neighbour(&element, port);
                link.m_nBranchPort = port;
                break;
            }
        }
        break;
    default:
        link.m_pOut = Neighbour(&element, entry);
        link.m_nOutPort = entry;
        break;
    }
    return link;
}

namespace {

// The links a chain is given room for when it starts.
constexpr std::size_t kUsualChainLinks = 4;

} // namespace

// A node closes its chain and also opens the next, so it is the last link of one and the first of
// the other: start S, nodes N1 and N2 and closing start X give [S, N1], [N1, N2] and [N2, X]. A
// start or straight element closes the chain without being repeated, unless it is the first
// element of the path.
int CSplitEngine::BuildChains()
{
    m_Chains.clear();
    m_Cuts.clear();
    m_nChain = 0;
    m_nRedo = 0;
    m_nRest = 0;
    m_nSupports = 0;
    m_pFirstDev = nullptr;
    m_pLastDev = nullptr;
    OnPassStart();

    Chain current;
    bool hasCurrent = false;
    bool first = true;
    for (CDev* element = m_pRun->NextPathElement(true, false); element;) {
        if (element->m_nType != CDev::typeJoint && element->m_nPlaced == 0)
            element->m_nPlaced = 1;
        element->m_nChainState = 0;
        CDev* next = VisitElement(*element);
        if (!hasCurrent) {
            current.clear();
            // Most chains run from one node to the next: one allocation
            // serves them.
            current.reserve(kUsualChainLinks);
            hasCurrent = true;
        }
        current.push_back(MakeLink(*element));

        const int type = element->m_nType;
        const bool node = CElementType::IsBend(type) || type == CDev::typeSpecial || type == CDev::typeJoint ||
                          (type == CDev::typeKit && element->GetSubtype() != 0);
        if (type == CDev::typeStart || type == CDev::typeStraight) {
            if (!first) {
                m_Chains.push_back(std::move(current));
                current.clear();
                hasCurrent = false;
            }
        } else if (node && current.size() > 1) {
            // The shared node is copied before the chain is moved away, because current's contents
            // cannot be relied on after the move.
            CSplitLink last = current.back();
            m_Chains.push_back(std::move(current));
            current.reserve(kUsualChainLinks);
            current.assign(1, last);
        }
        first = false;
        element = next ? next : m_pRun->NextPathElement(false, false);
    }
    // An open chain is kept only if no chain was closed, which lets a run of a single element
    // still reach Compute. Otherwise it is dropped; when the path ends on a node, it holds nothing
    // but that node's repeated link.
    if (hasCurrent && m_Chains.empty())
        m_Chains.push_back(std::move(current));
    return 1;
}

int CSplitEngine::Compute(int /*mode*/)
{
    m_nRedo = 0;
    m_nSupports = 0;
    m_nChain = 0;
    // m_nChain is a member and not a loop counter because SplitChain may move it backwards to have
    // chains repeated. The end test is therefore made again on each turn.
    while (m_nChain < static_cast<int>(m_Chains.size())) {
        SplitChain(m_Chains[static_cast<std::size_t>(m_nChain)]);
        if (m_nChain == 0 && m_Chains.size() == 1 && m_Chains[0].size() == 1)
            AddRemark(m_Chains[0][0].m_pDev, CCalcRemark::kLoneElement, L"", 0, 0);
        CommitRemark();
        ++m_nChain;
    }

    CBillOfMaterials& bill = m_pRun->GetBill();
    const auto& elements = m_pRun->GetElements();
    // Goes from the last index down, over the run's live list, because ProcessElement may shorten
    // it. An index that is now past the end is skipped by the test below.
    for (std::size_t i = elements.size(); i-- > 0;) {
        if (i >= elements.size())
            continue; // the range's processing took elements away
        CDev& element = *elements[i];
        if (element.m_nPlaced == 0)
            continue;
        bool changed = false;
        if (element.m_nType == CDev::typeKit) {
            const std::wstring* offset = element.GetProp(L"KITCF");
            changed = (offset && !offset->empty()) || element.m_nPlaced == 2;
            if (element.GetSubtype() == 0) {
                // A plain kit goes under the joint's part next to it.
                bill.RemoveReference(element.m_strRef, 1);
                element.m_bInBom = 0;
                CDev* joint = Neighbour(&element, element.m_nEntryPort);
                // The joint's reference moves to the kit when it is more than the generic label.
                // It merely changes owner, so the bill is left alone here, while the m_bInBom
                // flags swap to keep it from being counted for both.
                if (joint && joint->m_nType == CDev::typeJoint &&
                    joint->m_strRef != m_pRun->GetDeviceLabel(CDev::typeJoint, joint->GetSubtype())) {
                    element.m_strRef = joint->m_strRef;
                    element.m_bInBom = 1;
                    joint->m_strRef = m_pRun->GetDeviceLabel(CDev::typeJoint, joint->GetSubtype());
                    joint->m_bInBom = 0;
                }
            }
        } else if (element.m_nType == CDev::typeStart) {
            changed = true;
            if (element.GetSubtype() == 0 && qlm::StartsWith(element.m_strRef, L"REPRISE")) {
                bill.RemoveReference(element.m_strRef, 1);
                element.m_strRef = RemarkText(30037);
                element.m_bInBom = 0;
            }
        }
        // Starts are passed on in every case, kits when they have an offset or m_nPlaced is 2, and
        // other elements when they are in the bill. Tap-offs are held back, since nothing above
        // sets changed for them.
        if (changed || (element.m_bInBom != 0 && element.m_nType != CDev::typeTapOff))
            ProcessElement(element, static_cast<int>(i) + 1);
    }
    m_pRun->SetProp(L"SUPP", qlm::FormatText(L"%d", m_nSupports));
    OnPassEnd();
    return 1;
}

int CSplitEngine::SplitChain(Chain& chain)
{
    const int start = m_nChain;
    // The repetition ends once the chain that asked for it is reached again, so that chain starts
    // with m_nRedo at 0.
    if (m_nRedo != 0 && m_nChain >= m_nRedo)
        m_nRedo = 0;
    if (chain.empty())
        return 1;
    // Takes the whole straight length out of the run's lines first; m_nRest is what is still to be
    // given to parts, and SplitStraight is skipped when nothing of it remains.
    m_nRest = BookChainLengths(chain, 0);

    int failed = 0;
    const int last = static_cast<int>(chain.size()) - 1;
    m_pFirstDev = chain.front().m_pDev;
    m_pLastDev = nullptr;
    // A failure at the first end does not stop the work: the flag goes on to the second end and
    // then to MergeLastParts, whose result decides whether the straight length is split.
    if (SplitLink(chain, 0, failed) == 0)
        failed = 1;
    m_pLastDev = chain.back().m_pDev;
    if (SplitLink(chain, last, failed) == 0)
        failed = 1;

    int result = MergeLastParts(chain, failed);
    if (m_nRest != 0 && result != 0)
        result = SplitStraight(chain, last);

    // When a rollback is asked for, the cuts collected so far are not applied; they are dropped
    // below, as the chain will be split afresh.
    if (m_nRedo < 0) {
        RollBack(chain, start);
    } else {
        ApplyCuts();
        if (result == 0) {
            const std::uint32_t unknown = split::UnknownColour();
            // One port serves both marks: the first element is marked at this port and the last at
            // the opposite one. The first element's port stands in when there is no last element.
            const int port = m_pLastDev ? m_pLastDev->m_nEntryPort
                                        : (m_pFirstDev ? m_pFirstDev->m_nEntryPort : -1);
            if (m_pFirstDev) {
                AddRemark(m_pFirstDev, CCalcRemark::kNoPart, L"", 0, 0);
                split::SetBoxStyle(*m_pFirstDev, port, unknown);
            }
            if (m_pLastDev) {
                AddRemark(m_pLastDev, CCalcRemark::kNoPart, L"", 0, 0);
                split::SetBoxStyle(*m_pLastDev, OppositePort(port), unknown);
            }
            // The failure has been reported through the remarks and the colour, so the chain
            // counts as dealt with.
            result = 1;
        }
    }
    m_Cuts.clear();
    return result;
}

int CSplitEngine::BookChainLengths(const Chain& chain, int n)
{
    if (n <= 1 && chain.size() <= 2) {
        // One length at most: booked at once.
        if (chain.size() < 2)
            return 0;
        const CDev& element = *chain[1].m_pDev;
        m_pRun->AddLinearLength(element.m_strCalibre, (n != 0 ? 1 : -1) * element.m_nLength, element.GetVariant());
        return element.m_nLength;
    }
    // The lengths go to the lines together: several of one line in a row
    // rename the line once where that ends the same.
    CLinearLengthBooking booking(*m_pRun);
    auto book = [&booking](const Chain& booked, int sign) {
        long long sum = 0;
        // Link 0 is left out because it is the node shared with the chain before, where its length
        // is booked already.
        for (std::size_t i = booked.size(); i-- > 1;) {
            const CDev& element = *booked[i].m_pDev;
            booking.Add(element.m_strCalibre, sign * element.m_nLength, element.GetVariant());
            sum += element.m_nLength;
        }
        return split::Clamp32(sum);
    };
    const int length = book(chain, n != 0 ? 1 : -1);
    // With n 3 and m_nChain 7, this books chains 6 and 5 as well and leaves m_nChain at 5. The
    // returned length still covers the given chain alone.
    for (int k = 1; k < n && m_nChain > 0; ++k) {
        --m_nChain;
        book(m_Chains[static_cast<std::size_t>(m_nChain)], 1);
    }
    booking.Flush();
    return length;
}

// --- Going back over earlier chains ---

void CSplitEngine::ForgetRolledBackElement(CDev& element)
{
    // Remarks that name a joint about to go name the element it merged into.
    m_remarks.RetargetElement(&element, element.GetParent());
    // Runs before the element is removed, so that the end pointers are not left on an element that
    // is gone.
    if (m_pFirstDev == &element)
        m_pFirstDev = nullptr;
    if (m_pLastDev == &element)
        m_pLastDev = nullptr;
}

void CSplitEngine::RollBack(const Chain& chain, int start)
{
    ResetRemarks(0);
    // SplitChain has already booked this chain's length out, so it must go back before the chain
    // is split again.
    BookChainLengths(chain, m_nChain - start + 1);
    CBillOfMaterials& bill = m_pRun->GetBill();

    // The bound is exclusive: m_nRedo -3 undoes the chains at start - 1 and start - 2. The second
    // test stops at the first chain of the run.
    for (int k = -1; m_nRedo < k && start + k >= 0; --k) {
        const Chain& earlier = m_Chains[static_cast<std::size_t>(start + k)];
        if (earlier.empty())
            continue;
        CDev* first = earlier.front().m_pDev;
        CDev* last = earlier.back().m_pDev;

        bill.RemoveReference(first->m_strRef, 1);
        const std::wstring& ref = first->m_strRef;
        if (first->m_nType == CDev::typeElbow && (split::CharAt(ref, 5, L'L') || split::CharAt(ref, 5, L'F')) &&
            !split::CharAt(ref, 8, L'A') && ref.size() > 8) {
            // The elbow goes back to its standard leg when that fits.
            std::wstring standard = ref;
            // The standard reference differs by an A at index 8 and is cut to 22 characters to
            // serve as the table key. It is taken only if the row's first leg has the elbow's
            // present length as its minimum.
            standard[8] = L'A';
            standard.resize(std::min<std::size_t>(standard.size(), 22));
            const CSplitRow row = m_pRun->FindSplitRow(standard);
            int minimum = -1;
            int maximum = -1;
            CRun::ParseRange(row.m_strLeg[0], minimum, maximum);
            if (first->m_nLength == minimum)
                first->m_strRef = standard;
        }

        bill.RemoveReference(last->m_strRef, 1);
        last->m_strRef = m_pRun->GetDeviceLabel(last->m_nType, last->GetSubtype());

        for (CDev* element = last; element && element != first;) {
            // The parent is read first because the element may be removed before the walk moves
            // on.
            CDev* parent = element->GetParent();
            if (element->m_nPlaced < 0)
                element->m_nPlaced = 0;
            if (element->m_nPlaced > 1) {
                element->m_nPlaced = 1;
                // Only the low byte of the code is reset to 1; the higher bits stay, so 0x1203
                // becomes 0x1201.
                if (element->m_nType == CDev::typeKit)
                    element->m_nCode = (element->m_nCode & ~0xFFu) | 1u;
            }
            // Must come before the removal test, so that such a straight is removed as a joint.
            // Elements whose m_nPlaced has just gone from negative to 0 are spared by that test.
            if (element->m_nType == CDev::typeStraight && element->GetSubtype() == 123)
                element->m_nType = CDev::typeJoint;
            // The joints the earlier split made go (the chain's own node stays).
            if (element != last && element->m_nPlaced != 0 && element->m_nType == CDev::typeJoint) {
                if (CDev* ahead = Neighbour(element, element->m_nEntryPort))
                    split::SetVariant(*element, ahead->GetVariant());
                ForgetRolledBackElement(*element);
                element->Remove(CDev::kBodySlot);
            }
            element = parent;
        }
        last->m_nCode = last->m_nBaseCode;
        // Booked after the joints are gone, so the lengths are those the elements have once the
        // split is undone. With n 1 the call leaves m_nChain as it is.
        BookChainLengths(earlier, 1);
    }
    // Compute adds one after SplitChain returns. With start 5 and m_nRedo -2, chain 4 was undone,
    // m_nChain becomes 3 and the loop resumes at 4; m_nRedo becomes 6, so chains 4 and 5 run as
    // repeats. The floor of -1 makes chain 0 the earliest to resume at.
    m_nChain = std::max(start + m_nRedo, -1);
    m_nRedo = start + 1;
}

// --- Showing the remarks ---

int CSplitEngine::ShowErrors()
{
    // Entry 0 is read without a size check, so the list must hold an entry even when nothing was
    // recorded; an empty one means there is nothing to show.
    const CCalcRemark& first = m_remarks.GetRemarks()[0];
    CDesignApp* app = CDesignApp::Get();
    if (first.IsEmpty() || !app || !app->ShowsCalcErrors())
        return 0;
    CPavinDoc* document = m_pRun->GetDocument();
    CDesignViewLink* view = document ? document->GetDesignView() : nullptr;
    const int result = app->ShowCalcErrorsDialog(m_remarks, 0, view);
    if (result == 2) {
        // With the chains emptied, Compute has nothing to split until BuildChains has run again.
        m_Chains.clear();
        ResetRemarks(1);
    }
    return result;
}

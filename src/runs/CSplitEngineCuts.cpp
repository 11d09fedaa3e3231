// The split engine's cuts: each becomes a joint in the tree, and the
// element and the joint take their references and variants.

#include "runs/CSplitEngine.h"

#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CDev.h"
#include "runs/CPendingConnection.h"
#include "runs/CRun.h"
#include "runs/CRunCalculation.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <cstdlib>
#include <utility>

using split::Neighbour;

namespace {

// The clearance a joint keeps from a kit, by the run's range and rating.
int KitClearance(const CRun& run)
{
    const std::wstring* calibreText = run.GetProp(L"Calibre");
    const int calibre = calibreText ? qlm::TextToInt(*calibreText) : 0;
    return CalcTraitsOf(run.GetCatalog()).KitClearance(calibre);
}

} // namespace

void CSplitEngine::FollowPlan(const CCalculationPlan& plan)
{
    // The calculation holds the scene through the pass and then rebuilds
    // it, realigning every run the rebuild shows from its start element:
    // each element's link connection to its parent is computed again there
    // from the final bodies, before anything reads a link box. The chains,
    // and so the cuts, lie on that walk from the start element. A run the
    // single-run display hides is not realigned and keeps what its cuts
    // place.
    m_bInCalculation = plan.sceneRebuiltAtEnd;
    m_bRealignFollows = plan.sceneRebuiltAtEnd && plan.rebuildLaysOutRun;
}

void CSplitEngine::ApplyCuts()
{
    struct LinksLeft {
        bool& flag;
        LinksLeft(bool& f, bool value) : flag(f) { flag = value; }
        ~LinksLeft() { flag = false; }
        LinksLeft(const LinksLeft&) = delete;
        LinksLeft& operator=(const LinksLeft&) = delete;
    } left(m_bLinksToRealign, m_bRealignFollows);
    // Putting off a connection changes nothing but the moment its link
    // boxes are placed, as long as they stay out of a live scene: the
    // calculation keeps the scene empty through the pass, and a run outside
    // a document has none.
    CPendingConnection pending;
    CPendingConnection* putOff = m_bInCalculation || !m_pRun->GetDocument() ? &pending : nullptr;
    for (std::size_t i = m_Cuts.size(); i-- > 0;)
        CutAt(m_Cuts[i], putOff, true);
    pending.Flush();
}

void CSplitEngine::MarkKitNearCut(CSplitCut& cut, CDev* from, int distance, bool& marked)
{
    // Read from the run at the first kit met; most cuts meet none.
    int clearance = -1;
    const int port = cut.m_nPort;
    const bool forward = from->m_nEntryPort >= 0 && OppositePort(from->m_nEntryPort) == port;
    const std::size_t limit = m_pRun->GetElements().size() + 1;
    long long d = 0;
    CDev* element = from;
    for (std::size_t step = 0; element && step < limit; ++step) {
        if (element->m_nType == CDev::typeKit) {
            const long long u = std::llabs(d - distance);
            if (u > 1000)
                return;
            if (clearance < 0)
                clearance = KitClearance(*m_pRun);
            long long room = element->m_nSize / 2 + clearance / 2 + 15;
            int kitLength = 0;
            int margin = 0;
            int extra = 0;
            int offset = 0;
            if (element->ClampKitOffset(kitLength, margin, extra, offset)) {
                if (!forward)
                    offset = -offset;
                if (distance > d)
                    offset = -offset;
                const long long reach = kitLength / 2 + static_cast<long long>(extra) + offset;
                if (reach > room) {
                    room = reach;
                    clearance = 0;
                }
            }
            if (u < room) {
                if (clearance != 0)
                    AddRemark(element, CCalcRemark::kNearKit, L"", 0, 0);
                else
                    AddRemark(element, CCalcRemark::kNearKit, L"CF", split::Clamp32(room - u), 0);
                const std::uint32_t unknown = split::UnknownColour();
                split::SetBoxStyle(*element, CDev::kBodySlot, unknown);
                split::SetBoxStyle(*element, CDev::kBodySlot + 1, unknown);
                marked = true;
                return;
            }
        }
        // Lengths only grow along the walk: a kit met later than 1000 mm past
        // the cut is too far to matter.
        if (d - distance > 1000)
            return;
        CDev* next = Neighbour(element, port);
        if (!next)
            return;
        // The straight between two elements is carried by the child.
        const CDev* carrier = forward ? Neighbour(next, from->m_nEntryPort) : next;
        d += carrier ? carrier->m_nLength : 0;
        element = next;
    }
}

CDev* CSplitEngine::CutAt(CSplitCut& cut, CPendingConnection* pending, bool consume)
{
    CDev* element = cut.m_pDev;
    if (!element)
        return nullptr;
    const int port = cut.m_nPort;
    const int backPort = OppositePort(element->m_nEntryPort);

    // A distance beyond the straight next to the element passes over the
    // kits in between.
    CDev* from = element;
    CDev* straight = port == backPort ? from : Neighbour(from, port);
    const std::size_t limit = m_pRun->GetElements().size() + 1;
    for (std::size_t step = 0; straight && step < limit; ++step) {
        CDev* ahead = Neighbour(from, port);
        if (straight->m_nLength >= cut.m_nDistance || !ahead || ahead->m_nType != CDev::typeKit)
            break;
        cut.m_nDistance -= straight->m_nLength;
        straight = Neighbour(straight, port);
        from = ahead;
    }

    bool marked = false;
    MarkKitNearCut(cut, from, cut.m_nDistance, marked);

    CDev* joint = from->SplitAt(port, cut.m_nDistance, pending);
    if (joint) {
        if (m_pRun->OptionINV(*joint, -1)) {
            joint->m_nCode |= 0x1000u;
            joint->m_nBaseCode = (joint->m_nBaseCode & ~0xF000u) + (joint->m_nCode & 0xE000u) + 0x1000u;
        }
        if (joint->m_nPlaced == 0)
            joint->m_nPlaced = -1;
        if (marked)
            split::SetBoxStyle(*joint, CDev::kBodySlot, split::UnknownColour());
    }

    const bool hasRef = !cut.m_strRef.empty();
    if (hasRef) {
        m_pRun->RemoveGridLine(element->m_strRef, 1);
        if (consume)
            element->m_strRef = std::move(cut.m_strRef);
        else
            element->m_strRef = cut.m_strRef;
        element->m_bInBom = 1;
        m_pRun->AddGridLine(element->m_strRef, 1);
    }
    if ((hasRef || cut.m_nSizeCode == 0) && cut.m_nSizeCode >= 0)
        split::SetVariantWithKits(*element, cut.m_nSizeCode);

    if (!joint)
        return nullptr;
    const std::size_t marks = cut.m_strNextRef.find(L"!!", 1);
    if (!cut.m_strNextRef.empty() && marks == std::wstring::npos) {
        const std::wstring* label = m_pRun->FindDeviceLabel(CDev::typeJoint, 0);
        if (label ? cut.m_strNextRef != *label : cut.m_strNextRef != m_pRun->GetDeviceLabel(CDev::typeJoint, 0)) {
            m_pRun->RemoveGridLine(joint->m_strRef, 1);
            if (consume)
                joint->m_strRef = std::move(cut.m_strNextRef);
            else
                joint->m_strRef = cut.m_strNextRef;
            joint->m_bInBom = 1;
            m_pRun->AddGridLine(joint->m_strRef, 1);
        }
        split::SetVariantWithKits(*joint, cut.m_nVariant);
    } else if (marks != std::wstring::npos) {
        // A part the range cannot make here: both sides of the piece show it.
        const std::uint32_t unknown = split::UnknownColour();
        const int jointBack = OppositePort(joint->m_nEntryPort);
        split::SetBoxStyle(*joint, jointBack, unknown);
        CDev* other = Neighbour(joint, jointBack);
        for (std::size_t step = 0; other && other->m_nType != CDev::typeJoint && step < limit; ++step)
            other = Neighbour(other, jointBack);
        if (other)
            split::SetBoxStyle(*other, other->m_nEntryPort, unknown);
    }
    if (port == joint->m_nEntryPort && cut.m_nVariant == 0)
        split::SetVariantWithKits(*joint, 0);
    if (port == backPort)
        m_pLastDev = joint;
    else
        m_pFirstDev = joint;
    return joint;
}

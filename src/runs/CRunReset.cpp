// The reset that opens every calculation and follows every change of a
// calculated run's shape: the run goes back to its drawn state, so that the
// next calculation depends only on the drawing, the run's properties and the
// range tables.

#include "runs/CRun.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "document/CSceneBatch.h"
#include "document/CSceneHold.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CDev.h"
#include "runs/CDevStateContext.h"
#include "runs/ElementPrefetch.h"
#include "runs/CLinearLengthTally.h"
#include "runs/CDevSelection.h"
#include "runs/CRunCalculation.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr unsigned kStatusResetting = 31511;
constexpr unsigned kStatusReset = 31514;

// Code bits 16 to 23: what the calculation wrote into an elbow's code.
constexpr std::uint32_t kElbowCalcBits = 0x00FF0000u;

// Straight variant 4 of some ranges is a calculated variant of 1.
constexpr std::uint32_t kVariant4 = 4u << 8;
constexpr std::uint32_t kVariant1 = 1u << 8;

void SetSubtype(CDev& dev, int subtype)
{
    dev.m_nCode = (dev.m_nCode & ~0xFFu) | static_cast<std::uint32_t>(subtype);
}

bool HoldsBox(const CDev& dev, int slot)
{
    return slot >= 0 && slot < CDev::kBoxSlots && dev.m_pBox[static_cast<std::size_t>(slot)] != nullptr;
}

// Whether the merge of this calculated joint, one at a time with the
// others, would find the four boxes of the connection it makes: the
// parent's body and link toward the joint, the body and link of the element
// ahead, all on the joint's line (the element ahead enters as the joint
// does). The joints in a row between two elements are each other's parent
// and element ahead. The slots are read directly: no box is made here.
bool ConnectionComplete(const CDev& joint)
{
    const int entry = joint.m_nEntryPort;
    const int back = OppositePort(entry);
    const CDev* parent = joint.GetParent();
    const CDev* ahead = back >= 0 ? joint.m_pNeighbour[static_cast<std::size_t>(entry)] : nullptr;
    if (!parent || !ahead)
        return true;
    return ahead->m_nEntryPort == entry && HoldsBox(joint, CDev::kBodySlot) && HoldsBox(joint, entry) &&
           HoldsBox(joint, back) && HoldsBox(*parent, CDev::kBodySlot) && HoldsBox(*parent, entry) &&
           HoldsBox(*ahead, CDev::kBodySlot) && HoldsBox(*ahead, back);
}

// The walks below read elements that are far apart in memory and cold: each
// asks for what it will read a few steps ahead, so that the misses overlap.
// A merge is a long step, the first sweep's a short one.
constexpr std::size_t kPrefetchAhead = 8;
constexpr std::size_t kSweepAhead = 16;

// An element's entry port and links (two lines).
[[gnu::always_inline]] inline void PrefetchLinks(const CDev& dev)
{
    __builtin_prefetch(&dev.m_nEntryPort);
    __builtin_prefetch(&dev.m_pNeighbour.front());
    __builtin_prefetch(&dev.m_pNeighbour.back());
}

// What the first sweep reads of an element (its kind and marks) and, for a
// joint, what its connection check reads (its links and its port and body
// slots).
[[gnu::always_inline]] inline void PrefetchForSweep(const CDev& dev)
{
    __builtin_prefetch(&dev.m_nType);
    PrefetchLinks(dev);
    qlm::PrefetchBoxSlots(dev);
}

// What the connection check reads of an element's neighbours, whose
// addresses the element's own lines (asked for a few steps earlier) give.
[[gnu::always_inline]] inline void PrefetchNeighbours(const CDev& dev)
{
    for (const CDev* neighbour : dev.m_pNeighbour)
        if (neighbour) {
            __builtin_prefetch(&neighbour->m_nEntryPort);
            qlm::PrefetchBoxSlots(*neighbour);
        }
}

// Most elements carry none of the names: a look-up makes no strings.
void RemoveProps(CDev& dev, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        if (dev.CObjWithProp::GetProp(name))
            dev.CObjWithProp::SetProp(name, L"");
}

// The special parts, all at the end of the list, go from the last, so that
// none is looked for or moved up past the others; each takes one piece off
// its grid line. The pieces of parts in a row on one line come off that
// line together where the line keeps at least as many: until its last piece
// goes, a line's cells show only its last quantity, and the piece that may
// empty it still comes off alone, after the others' parts have left the
// list. Before the first piece that finds its line, the grid has the
// project total brought up to date once: that piece comes off alone too, so
// the total sees the list as before.
void RemoveSpecialParts(CRun& run, CBillOfMaterials& bill, const std::vector<CDev*>& specials)
{
    const CBillOfMaterials& rows = bill;
    bool totalsRefreshed = false;
    std::size_t end = specials.size();
    while (end > 0) {
        const std::wstring reference = specials[end - 1]->m_strRef;
        std::size_t begin = end - 1;
        if (totalsRefreshed)
            while (begin > 0 && specials[begin - 1]->m_strRef == reference)
                --begin;
        const int row = bill.FindRow(reference);
        const std::size_t count = end - begin;
        if (count > 1 && row >= 0 && !qlm::TrimmedView(reference).empty() &&
            static_cast<std::size_t>(rows.GetRow(row)->m_nQuantity) >= count) {
            int taken = 0;
            for (std::size_t i = end - 1; i > begin; --i)
                if (run.RemoveElement(specials[i]))
                    ++taken;
            if (taken > 0)
                bill.RemoveReference(reference, taken);
            if (run.RemoveElement(specials[begin]))
                bill.RemoveReference(reference, 1);
        } else {
            for (std::size_t i = end; i-- > begin;) {
                std::unique_ptr<CDev> taken = run.RemoveElement(specials[i]);
                if (!taken)
                    continue;
                if (!totalsRefreshed && bill.FindRow(taken->m_strRef) >= 0)
                    totalsRefreshed = true;
                bill.RemoveReference(taken->m_strRef, 1);
            }
        }
        end = begin;
    }
}

// The elements whose boxes the document's rebuild at the end of the reset
// lays out again, walked from the run's origin as CDev::RealignSubtree walks
// them; none where the plan says the rebuild passes the run by (no
// document, or another run shown alone).
CElementSet ElementsLaidOutAgain(const CRun& run, const CCalculationPlan& plan)
{
    CElementSet reached;
    if (!plan.rebuildLaysOutRun)
        return reached;
    CDev* origin = run.GetOrigin();
    if (!origin)
        return reached;
    reached.reserve(run.GetElements().size());
    // Each step of the walk reads an element that only the step before
    // named: a chain of misses, one at a time. The list mostly holds the
    // elements in the order they were drawn from the origin, which is the
    // walk's: each step asks for the links of the element that many places
    // further on in the list, so that the walk finds them on its way.
    const auto& elements = run.GetElements();
    std::size_t next = 0;
    for (; next < elements.size() && next < kSweepAhead; ++next)
        PrefetchLinks(*elements[next]);
    std::vector<CDev*> pending{origin};
    while (!pending.empty()) {
        if (next < elements.size())
            PrefetchLinks(*elements[next++]);
        CDev& dev = *pending.back();
        pending.pop_back();
        if (!reached.insert(&dev))
            continue;
        const int parentPort = dev.GetParentPort();
        for (int port = CDev::kPorts; port-- > 0;)
            if (port != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(port)])
                pending.push_back(dev.m_pNeighbour[static_cast<std::size_t>(port)]);
    }
    return reached;
}

// What a merge reads and frees of a joint: its table of properties, its
// kind and links, its port and body slots and its texts.
[[gnu::always_inline]] inline void PrefetchForMerge(const CDev& joint)
{
    __builtin_prefetch(&joint);
    __builtin_prefetch(&joint.m_nType);
    qlm::PrefetchLines(&joint.m_pNeighbour, sizeof(joint.m_pNeighbour));
    __builtin_prefetch(&joint.m_strCalibre);
    qlm::PrefetchBoxSlots(joint);
    __builtin_prefetch(&joint.m_strRef);
    __builtin_prefetch(&joint.m_strComment);
}

// What a merge reads beyond the joint, whose addresses the joint's lines
// (asked for a few steps earlier) give: its boxes, which its destruction
// frees, its texts, the parent's link to it, and what the element ahead
// takes over.
[[gnu::always_inline]] inline void PrefetchMergeTargets(const CDev& joint)
{
    for (int slot = 0; slot <= CDev::kBodySlot; ++slot)
        if (const CBox* box = joint.m_pBox[static_cast<std::size_t>(slot)].get())
            __builtin_prefetch(box);
    __builtin_prefetch(joint.m_strRef.data());
    __builtin_prefetch(joint.m_strCalibre.data());
    const int entry = joint.m_nEntryPort;
    const int back = OppositePort(entry);
    if (back < 0)
        return;
    if (const CDev* parent = joint.m_pNeighbour[static_cast<std::size_t>(back)])
        __builtin_prefetch(&parent->m_pNeighbour[static_cast<std::size_t>(entry)]);
    if (const CDev* ahead = joint.m_pNeighbour[static_cast<std::size_t>(entry)]) {
        __builtin_prefetch(&ahead->m_nLength);
        __builtin_prefetch(&ahead->m_pNeighbour[static_cast<std::size_t>(back)]);
        __builtin_prefetch(&ahead->m_strCalibre);
        __builtin_prefetch(&ahead->m_bModified);
    }
}

} // namespace

int CRun::ResetRun(int refreshTotals)
{
    // A reset alone, after an edit: no calculation planned it, so it asks
    // the document itself whether its rebuild lays the run out again.
    return ResetToDrawing(refreshTotals, CCalculationPlan::ForReset(*this));
}

int CRun::ResetToDrawing(int refreshTotals, const CCalculationPlan& plan)
{
    m_PriceLine.m_dTotal = 0.0;
    m_PriceLine.m_dSale = 0.0;
    m_PriceLine.m_dWeight = 0.0;
    m_PriceLine.m_dTime = 0.0;
    if (m_arrDevs.size() < 2)
        return 1;

    CDevSelection::Clear();
    // The scene is rebuilt from the runs once the run is back in its drawn
    // state, and sorted once; before a calculation, which rebuilds it at its
    // end, it stays empty and no box enters it.
    std::optional<CSceneBatch> batch;
    std::optional<CSceneHold> hold;
    if (plan.sceneRebuiltAtEnd)
        hold.emplace(m_pDoc);
    else
        batch.emplace(m_pDoc);
    BeginWait();
    m_pBill->NumberItems(-1);
    ShowStatus(kStatusResetting);
    TrackJointMarks(0);

    ResetElementMarks(plan);
    ResetElementProps();
    SetProp(L"SUPP", L"");
    SumLinearLengthsAgain();
    if (const CRangeCalcTraits traits = CalcTraitsOf(m_strCatalog); traits.resetRestoresHousing)
        ApplyHousingSize(nullptr, 0);
    else if (traits.resetKeptStraights)
        ApplyDefaultStraight(*traits.resetKeptStraights);

    ShowStatus(kStatusReset);
    m_nState = 0;
    // The colours depend on no box's place or size, and the rebuild
    // overwrites the colours of the parts it lays out: one layout after the
    // colouring gives what a layout before it and another after gave.
    UpdateAll(1);
    if (m_pDoc)
        m_pDoc->RebuildRuns();
    if (hold) {
        hold->Release();
        if (m_pDoc)
            m_bSceneAside = true;
    } else {
        batch->End();
    }
    if (refreshTotals && m_pDoc)
        if (CBomViewLink* bom = m_pDoc->GetBomView())
            bom->UpdateTotals(false, false);
    EndWait();
    if (m_pDoc)
        if (CDev* start = GetOrigin())
            m_pDoc->SetAllowedDirections(static_cast<std::uint32_t>(start->GetPortMask()));
    m_pBill->NumberItems(-1);
    m_pBill->NumberItems(1);
    if (m_pDoc) {
        m_pDoc->UpdateAllViews(nullptr);
        m_pDoc->SetModifiedFlag(true);
    }
    return 1;
}

void CRun::ResetElementMarks(const CCalculationPlan& plan)
{
    // The joints the calculation made merge back into the element ahead;
    // its special parts leave the list and the grid. Both are picked out
    // in the same sweep that clears the marks, each element once its own
    // marks are cleared.
    // Whether each merge would find the boxes of the connection it makes
    // is checked in the same sweep: it reads only links and box slots,
    // which the sweep and the removal of the special parts leave alone.
    std::vector<CDev*> joints;
    std::vector<CDev*> specials;
    bool connectionsComplete = true;
    const std::size_t count = m_arrDevs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kSweepAhead < count)
            PrefetchForSweep(*m_arrDevs[i + 2 * kSweepAhead]);
        if (i + kSweepAhead < count)
            PrefetchNeighbours(*m_arrDevs[i + kSweepAhead]);
        CDev& dev = *m_arrDevs[i];
        if (dev.m_nPlaced < 0)
            dev.m_nPlaced = 0;
        if (dev.m_nPlaced > 1) {
            dev.m_nPlaced = 1;
            if (dev.m_nType == CDev::typeKit)
                SetSubtype(dev, 1);
        }
        if (dev.m_nType == CDev::typeStraight && dev.GetSubtype() == 123)
            dev.m_nType = CDev::typeJoint;
        if (dev.m_nPlaced == 0)
            continue;
        if (dev.m_nType == CDev::typeJoint) {
            joints.push_back(&dev);
            connectionsComplete = connectionsComplete && ConnectionComplete(dev);
        } else if (dev.m_nType == CDev::typeQuantity)
            specials.push_back(&dev);
    }
    RemoveSpecialParts(*this, *m_pBill, specials);
    // The joints go from the last too: the calculation added them at the
    // end of the list, in its order. Each hands its lengths to the element
    // ahead, so the order changes no length.
    if (!connectionsComplete) {
        for (auto it = joints.rbegin(); it != joints.rend(); ++it)
            if (IndexOfElement(*it) >= 0)
                (*it)->Remove(CDev::kBodySlot);
        return;
    }
    // Every connection a merge makes then sets both link boxes whole, so
    // only the last one of each parent port counts, and the parent's
    // colours are those of its last state: each parent port is brought up to
    // date once, after the last merge. A merged joint goes at once, while
    // the merge has its lines in the cache: its boxes leave the scene in the
    // order of the merges, and no element is made meanwhile that could take
    // its address (a line's new linear-length record is no element of the
    // list). Only tap-off units, which a joint's destruction detaches, could
    // meet it in the colouring below: with units the joints live until then.
    struct Link {
        CDev* parent;
        int port;
        CDev* ahead;
    };
    std::vector<Link> links;
    links.reserve(joints.size());
    std::vector<std::unique_ptr<CDev>> merged;
    if (m_nTapOffCount > 0)
        merged.reserve(joints.size());
    for (std::size_t i = joints.size(); i-- > 0;) {
        if (i >= 2 * kPrefetchAhead)
            PrefetchForMerge(*joints[i - 2 * kPrefetchAhead]);
        if (i >= kPrefetchAhead)
            PrefetchMergeTargets(*joints[i - kPrefetchAhead]);
        CDev* joint = joints[i];
        if (!m_elementSet.contains(joint))
            continue;
        CDev* parent = joint->GetParent();
        const int port = joint->m_nEntryPort;
        std::unique_ptr<CDev> taken = joint->MergeIntoAhead();
        if (!taken)
            continue;
        // The parent now links to the joint's element ahead, which the
        // joint's own (cached) line still names.
        links.push_back({parent, port, taken->m_pNeighbour[static_cast<std::size_t>(port)]});
        if (m_nTapOffCount > 0)
            merged.push_back(std::move(taken));
    }
    // The rebuild at the end of the reset connects every parent it reaches
    // to its children again, after the colouring (UpdateAll) has painted
    // the parents it picks: such a parent needs neither here.
    const CElementSet laidOut = ElementsLaidOutAgain(*this, plan);
    CElementSet painted;
    painted.reserve(links.size());
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        if (!m_elementSet.contains(it->parent) ||
            it->parent->m_pNeighbour[static_cast<std::size_t>(it->port)] != it->ahead)
            continue;
        const int back = OppositePort(it->port);
        if (back >= 0 && laidOut.contains(it->parent) && laidOut.contains(it->ahead) &&
            it->ahead->GetParentPort() == back && it->ahead->m_pNeighbour[static_cast<std::size_t>(back)] == it->parent &&
            it->ahead->GetBox(back) && CDevStateContext::IsSwept(*it->parent))
            continue;
        if (painted.insert(it->parent))
            it->parent->UpdateState(1);
        CDev::ComputeConnection(*it->parent, *it->ahead);
    }
}

void CRun::ResetElementProps()
{
    const bool variant4IsCalculated = CalcTraitsOf(m_strCatalog).variant4IsCalculated;
    for (const auto& owned : m_arrDevs) {
        CDev& dev = *owned;
        if (dev.m_nPlaced != 0) {
            dev.RemoveCatalogProps();
            if (dev.m_nType != CDev::typeTapOff) {
                dev.m_nCode = dev.m_nBaseCode;
                if (dev.m_nType == CDev::typeElbow) {
                    RemoveProps(dev, {L"EF20nbc"});
                    dev.m_nCode &= ~kElbowCalcBits;
                    dev.m_nBaseCode &= ~kElbowCalcBits;
                }
                if (dev.m_nType == CDev::typeStart)
                    RemoveProps(dev, {L"NEEDREF"});
                dev.m_bModified = 1;
                if (dev.m_bInBom == 0) {
                    dev.m_bInBom = 1;
                    AddGridLine(dev.m_strRef, 1);
                }
                RemoveProps(dev, {L"POS1", L"POS2", L"SURMESURE"});
            }
        } else if (dev.m_nType == CDev::typeJoint) {
            dev.m_nCode = dev.m_nBaseCode;
        }
        if (dev.m_nType == CDev::typeStart || dev.m_nType == CDev::typeJoint)
            RemoveProps(dev, {L"SUPP"});
        if (variant4IsCalculated) {
            for (std::uint32_t* code : {&dev.m_nCode, &dev.m_nBaseCode})
                if ((*code & CDev::kVariantBits) == kVariant4)
                    *code = (*code & ~CDev::kVariantBits) | kVariant1;
        }
    }
}

void CRun::SumLinearLengthsAgain()
{
    for (const auto& line : m_arrLinear)
        m_pBill->RemoveReference(line->m_strRef, 1);
    m_arrLinear.clear();
    // A junction comes again before each branch resumed from it; it counts
    // once.
    CElementSet counted;
    counted.reserve(m_arrDevs.size());
    CLinearLengthTally tally(*this, *m_pBill);
    for (CDev* dev = NextPathElement(true, false); dev; dev = NextPathElement(false, false)) {
        if (!counted.insert(dev))
            continue;
        tally.Add(dev->m_strCalibre, dev->m_nLength, dev->GetVariant());
        tally.BeforeLookUp(dev->m_strRef);
        m_pBill->RemoveReference(dev->m_strRef, 1);
        if (dev->m_nType == CDev::typeStraight || dev->m_nType == CDev::typeElbowStraight)
            continue;
        // The label is copied into the reference's own storage.
        if (const std::wstring* label = FindDeviceLabel(dev->m_nType, dev->GetSubtype()))
            dev->m_strRef = *label;
        else
            dev->m_strRef = GetDeviceLabel(dev->m_nType, dev->GetSubtype());
        // A joint's new reference enters no grid row, but a line's row reads
        // the properties of an element carrying the line's name.
        tally.BeforeLookUp(dev->m_strRef);
        if (dev->m_nType != CDev::typeJoint)
            AddGridLine(dev->m_strRef, 1);
    }
    tally.Flush();
}

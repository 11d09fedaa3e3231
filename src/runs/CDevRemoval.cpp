// Removal of an element from its run's tree: an in-line element alone hands
// its lengths to the element ahead, a start element with a parent becomes a
// straight again, any other element goes with its subtree and its parent
// loses a child.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"

#include <vector>

using namespace DevEditing;

namespace {

// The element's upstream equipment boxes leave the scene and the document
// (last first); its codes lose their top bytes.
void DropEquipment(CDev& dev)
{
    if ((dev.m_nCode & CDev::kTopByte) == 0)
        return;
    if (CPavinDoc* doc = dev.GetDocument()) {
        auto& list = doc->GetEquipmentBoxes();
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i]->m_pOwner == &dev) {
                doc->RemoveFromScene(list[i].get());
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }
    dev.m_nCode &= ~CDev::kTopByte;
    dev.m_nBaseCode &= ~CDev::kTopByte;
}

// The parent loses the child that hangs at `port`: its link box there goes,
// the port opens, and its type steps back (a junction loses a branch, an
// elbow or in-line element becomes a straight, an elbow left with its child
// straight ahead a joint).
void LoseChild(CDev& parent, int port)
{
    CPavinDoc* doc = parent.GetDocument();
    if (CBox* link = parent.GetBox(port); link && doc)
        doc->RemoveFromScene(link);
    const int type = parent.m_nType;
    if (type >= CDev::typeBranch2 && type <= CDev::typeBranch5)
        Retype(parent, TypeWithChildFewer(type));
    else if (type == CDev::typeElbow || CElementType::IsInLineType(type))
        parent.ChangeType(CDev::typeStraight);
    parent.m_pNeighbour[static_cast<std::size_t>(port)] = nullptr;
    parent.DeleteBox(port);
    parent.m_bPortOpen[static_cast<std::size_t>(port)] = 1;
    if (parent.m_nType == CDev::typeElbow) {
        int childPort = -1;
        FirstChild(parent, &childPort);
        if (childPort >= 0 && childPort == parent.m_nEntryPort)
            parent.ChangeType(CDev::typeJoint);
    }
    parent.m_bModified = 1;
}

// The element's boxes go (or stay until it is destroyed, which takes them
// out of the scene too) and it leaves its run, which hands it back; a
// current element passes the run on to its parent.
std::unique_ptr<CDev> LeaveRun(CDev& dev, CDev* parent, bool keepBoxes = false)
{
    if (!keepBoxes)
        for (int slot = 0; slot < CDev::kBoxSlots; ++slot)
            dev.DeleteBox(slot);
    CRun* run = dev.m_pRun;
    if (!run)
        return nullptr;
    if (run->GetCurrentElement() == &dev) {
        run->SetCurrentElement(parent);
        if (CPavinDoc* doc = dev.GetDocument(); doc && parent) {
            doc->MoveHeadTo(parent->m_ptPos, static_cast<std::uint32_t>(parent->GetPortMask()));
        }
    }
    return run->RemoveElement(&dev);
}

// Removes an element whose children are gone, as part of a subtree.
std::unique_ptr<CDev> RemoveLeaf(CDev& dev)
{
    DropEquipment(dev);
    CDev* parent = dev.GetParent();
    if (dev.m_pRun)
        dev.m_pRun->AddLinearLength(dev.m_strCalibre, -dev.m_nLength, dev.GetVariant());
    if (parent)
        LoseChild(*parent, dev.m_nEntryPort);
    return LeaveRun(dev, parent);
}

// The in-line element's place and lengths go to the element ahead, which
// its parent links to instead.
void HandOver(CDev& dev, CDev& parent, CDev& ahead)
{
    DropEquipment(dev);
    const int entry = dev.m_nEntryPort;
    parent.m_pNeighbour[static_cast<std::size_t>(entry)] = &ahead;
    ahead.m_pNeighbour[static_cast<std::size_t>(OppositePort(entry))] = &parent;
    ahead.m_nDrawnLength += dev.m_nDrawnLength;
    ahead.m_nLength += dev.m_nLength;
    ahead.m_bModified = 1;
    // The length moves from this element's linear line to the line of the
    // element ahead; on one line (the usual case of a calculated joint)
    // nothing changes.
    if (dev.m_pRun && (dev.m_strCalibre != ahead.m_strCalibre || dev.GetVariant() != ahead.GetVariant())) {
        dev.m_pRun->AddLinearLength(dev.m_strCalibre, -dev.m_nLength, dev.GetVariant());
        dev.m_pRun->AddLinearLength(ahead.m_strCalibre, dev.m_nLength, ahead.GetVariant());
    }
}

} // namespace

std::unique_ptr<CDev> CDev::MergeIntoAhead()
{
    if (!CElementType::IsInLineType(m_nType))
        return nullptr;
    CDev* parent = GetParent();
    CDev* ahead = NeighbourAt(*this, m_nEntryPort);
    if (!parent || !ahead)
        return nullptr;
    HandOver(*this, *parent, *ahead);
    // The boxes stay for the caller, which merges many elements: they leave
    // the scene when it destroys the element, in the order of its merges,
    // with nothing laid out meanwhile that could meet them.
    return LeaveRun(*this, parent, true);
}

int CDev::Remove(int part, std::unique_ptr<CDev>* taken)
{
    CDev* parent = GetParent();
    if (m_nType == typeStart && !parent)
        return 0;
    const bool alone = part >= 6;
    const bool merge = alone && CElementType::IsInLineType(m_nType);
    CDev* ahead = merge ? NeighbourAt(*this, m_nEntryPort) : nullptr;
    // An in-line element read from a file without its neighbours cannot be
    // merged away.
    if (merge && (!parent || !ahead))
        return 0;

    if (merge) {
        HandOver(*this, *parent, *ahead);
        parent->UpdateState(1);
        ComputeConnection(*parent, *ahead);
        std::unique_ptr<CDev> self = LeaveRun(*this, parent);
        if (taken)
            *taken = std::move(self);
        return 1;
    }

    if (alone && m_nType == typeStart) {
        DropEquipment(*this);
        ChangeType(typeStraight);
        if (m_pRun && m_pRun->GetCurrentElement() == this)
            if (CPavinDoc* doc = GetDocument())
                doc->SetAllowedDirections(static_cast<std::uint32_t>(GetPortMask()));
        return 1;
    }

    // The subtree goes, children before their parent, each child's subtree
    // in port order; an explicit stack, for a file may hold a line of many
    // thousand elements. The order is found first: a subtree whose links go
    // round (a damaged file) would enter more elements than the run holds,
    // and nothing of it is removed.
    struct Frame {
        CDev* dev;
        int port;
    };
    std::vector<Frame> stack{{this, 0}};
    std::vector<CDev*> order;
    std::size_t left = GetWalkBound();
    while (!stack.empty()) {
        CDev* dev = stack.back().dev;
        const int parentPort = dev->GetParentPort();
        int port = stack.back().port;
        while (port < kPorts && (port == parentPort || !dev->m_pNeighbour[static_cast<std::size_t>(port)]))
            ++port;
        if (port < kPorts) {
            if (left-- == 0)
                return 0;
            stack.back().port = port + 1;
            stack.push_back({dev->m_pNeighbour[static_cast<std::size_t>(port)], 0});
            continue;
        }
        stack.pop_back();
        if (dev != this)
            order.push_back(dev);
    }
    for (CDev* dev : order)
        RemoveLeaf(*dev);
    std::unique_ptr<CDev> self = RemoveLeaf(*this);
    if (taken)
        *taken = std::move(self);
    return 1;
}

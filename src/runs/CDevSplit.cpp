// Splitting a link at a distance: the joint that ends the first millimetres
// of a straight, for the split engines.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/Ports.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CPendingConnection.h"
#include "runs/CRun.h"
#include "runs/CSplitEngine.h"
#include "runs/DevEditing.h"

#include <limits>
#include <string_view>

using namespace DevEditing;

int CDev::RoundUp4(int distance)
{
    const int remainder = distance % 4;
    if (remainder == 0)
        return distance;
    const long long rounded = static_cast<long long>(distance) + 4 - remainder;
    return rounded > std::numeric_limits<int>::max() ? distance - remainder : static_cast<int>(rounded);
}

CDev* CDev::SplitAt(int port, int distance, CPendingConnection* pending)
{
    CDev* neighbour = NeighbourAt(*this, port);
    if (!neighbour || !m_pRun)
        return nullptr;
    const int parentPort = GetParentPort();
    if (port == parentPort && distance == m_nLength && neighbour->m_nType != typeStart)
        return neighbour;
    if (distance == neighbour->m_nLength && neighbour->m_nEntryPort == port && neighbour->m_nType != typeStart)
        return neighbour;
    if (distance == 0 && m_nType == typeJoint)
        return this;

    CDev* up = this;
    CDev* down = neighbour;
    if (port == parentPort) {
        up = neighbour;
        down = this;
        distance = down->m_nLength - distance;
    }
    if (distance < 0 || distance > down->m_nLength)
        return nullptr;
    const int r = down->m_nEntryPort;
    const int s = OppositePort(r);
    // The joint's link boxes take their styles from the two ends of the link;
    // a link read from a file without them is not split.
    CBox* upLink = up->GetBox(r);
    CBox* downLink = s >= 0 ? down->GetBox(s) : nullptr;
    if (s < 0 || NeighbourAt(*up, r) != down || NeighbourAt(*down, s) != up || !upLink || !downLink)
        return nullptr;
    // A connection is put off only where its link boxes stay out of a live
    // scene (the caller, CSplitEngine::ApplyCuts, knows).
    if (pending)
        pending->BeforeSplit(*up, *down);

    auto owned = std::make_unique<CDev>(*down);
    CDev& joint = *owned;
    joint.m_nType = typeJoint;
    joint.m_nCode &= ~0xFFu;
    joint.m_nBaseCode &= ~0xFFu;
    if (!ModelTraitsOf(m_pRun->GetCatalog()).splitJointKeepsMarks) {
        joint.m_nCode &= ~kJointMarkBits;
        joint.m_nBaseCode &= ~kJointMarkBits;
    }
    joint.m_nPlaced = 1;
    if (const std::wstring* label = m_pRun->FindDeviceLabel(typeJoint, 0))
        joint.m_strRef = *label;
    else
        joint.m_strRef = m_pRun->GetDeviceLabel(typeJoint, 0);
    joint.m_nLength = distance;
    const int drawn = distance == 0 || down->m_nLength == 0
                          ? 0
                          : static_cast<int>(static_cast<long long>(distance) * down->m_nDrawnLength / down->m_nLength);
    joint.m_nDrawnLength = RoundUp4(drawn);
    down->m_nLength -= joint.m_nLength;
    down->m_nDrawnLength -= joint.m_nDrawnLength;
    down->m_bModified = 1;
    joint.m_nSize = m_pRun->GetElementSize(joint).m_nLength;

    up->m_pNeighbour[static_cast<std::size_t>(r)] = &joint;
    down->m_pNeighbour[static_cast<std::size_t>(s)] = &joint;
    joint.m_pNeighbour[static_cast<std::size_t>(s)] = up;
    joint.m_pNeighbour[static_cast<std::size_t>(r)] = down;
    joint.m_bPortOpen.fill(0);
    joint.m_ptPos = MoveAlong(up->m_ptPos, r, joint.m_nDrawnLength);
    joint.DeriveSection();

    joint.CreateBox(kBodySlot).m_nStyle = ElementColour(12);
    joint.CreateBox(s).m_nStyle = upLink->m_nStyle;
    joint.CreateBox(r).m_nStyle = downLink->m_nStyle;
    // Within a calculation whose realign lays out every element of the run
    // again, the joint's parts and its parent's growth are left to it too:
    // until then nothing reads their places or sizes. Only the body is
    // placed now, as the joint's layout places it, while it is at hand: the
    // realign then mostly finds it where it goes. A joint that carries
    // equipment bits is laid out at once, as the layout clears them.
    const CSplitEngine* engine = pending ? m_pRun->GetEngine() : nullptr;
    const bool realigned = engine && engine->LeavesLinksToRealign();
    if (!realigned || (joint.m_nCode & kTopByte) != 0) {
        joint.UpdateBoxes(0);
    } else {
        joint.PlaceFramedBody(m_pRun->GetElementSize(joint));
    }
    // The next cut of a chain splits the link on the side it came from
    // again: that connection is the one put off. Within a calculation
    // whose realign places every link box, both are left to it.
    if (!realigned) {
        const bool backward = port == parentPort;
        if (pending && !backward)
            pending->Defer(*up, joint);
        else
            ComputeConnection(*up, joint);
        if (pending && backward)
            pending->Defer(joint, *down);
        else
            ComputeConnection(joint, *down);
    }
    joint.m_nBaseCode = (joint.m_nBaseCode & ~kVariantBits) | (down->m_nBaseCode & kVariantBits);
    m_pRun->AddElement(std::move(owned));
    return &joint;
}

// Turning in the design view: an elbow's child turned straight ahead makes
// the elbow an elbow lying straight and back, and the element's subtree
// turns with it.

#include "runs/CDev.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/LabelArchive.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"

#include <vector>

using namespace DevEditing;

namespace {

// The rotation that takes port `from` (row) to port `to` (column); 0 none.
constexpr int kRotation[6][6] = {{0, 1, 4, 5, 2, 3}, {3, 0, 7, 9, 1, 8}, {5, 9, 0, 6, 4, 7},
                                 {4, 7, 6, 0, 5, 9}, {2, 3, 5, 4, 0, 1}, {1, 8, 9, 7, 3, 0}};
// Where each rotation takes each port; -1 where the rotation names no port
// (the half turns), where a port stays as it is.
constexpr int kTurnedPort[10][6] = {{0, 1, 2, 3, 4, 5},      {1, 4, 2, 3, 5, 0},   {4, -1, -1, -1, 0, -1},
                                    {5, 0, 2, 3, 1, 4},      {2, 1, 4, 0, 3, 5},   {3, 1, 0, 4, 2, 5},
                                    {-1, -1, 3, 2, -1, -1},  {0, 2, 5, 1, 4, 3},   {-1, 5, -1, -1, -1, 1},
                                    {0, 3, 1, 5, 4, 2}};

int TurnedPort(int rotation, int port)
{
    if (port < 0 || port >= CDev::kPorts)
        return port;
    const int turned = kTurnedPort[rotation][port];
    return turned < 0 ? port : turned;
}

// The first child port of an element in port order; -1 without child.
int FirstChildPort(const CDev& dev)
{
    int port = -1;
    FirstChild(dev, &port);
    return port;
}

// Moves the element's neighbours and their link boxes to their turned
// ports; the top element keeps its parent where it is. A link box without a
// neighbour is not in the scene and goes.
void TurnLinks(CDev& dev, int rotation, bool top)
{
    const int parentPort = dev.GetParentPort();
    std::array<CDev*, CDev::kPorts> neighbours{};
    std::array<std::unique_ptr<CBox>, CDev::kPorts> boxes;
    for (int port = 0; port < CDev::kPorts; ++port) {
        const auto p = static_cast<std::size_t>(port);
        if (!dev.m_pNeighbour[p]) {
            dev.DeleteBox(port);
            continue;
        }
        const int to = top && port == parentPort ? port : TurnedPort(rotation, port);
        const auto t = static_cast<std::size_t>(to);
        neighbours[t] = dev.m_pNeighbour[p];
        boxes[t] = std::move(dev.m_pBox[p]);
    }
    for (int port = 0; port < CDev::kPorts; ++port) {
        const auto p = static_cast<std::size_t>(port);
        dev.m_pNeighbour[p] = neighbours[p];
        dev.m_pBox[p] = std::move(boxes[p]);
        dev.m_bPortOpen[p] = neighbours[p] ? 0 : 1;
    }
}

// What an element below the top goes through when its entry port turns.
void FollowTurn(CDev& dev, int newEntry)
{
    const int oldEntry = dev.m_nEntryPort;
    if (newEntry != oldEntry && (oldEntry == 2 || oldEntry == 3 || newEntry == 2 || newEntry == 3)) {
        dev.m_nCode &= ~CDev::kTopByte;
        dev.m_nBaseCode &= ~CDev::kTopByte;
        for (const wchar_t* option : {L"DISJ", L"KVA", L"JTBPACK", L"CAPOT", L"CLINQ"})
            dev.SetProp(option, L"");
    }
    dev.m_nEntryPort = newEntry;
    CRun* run = dev.m_pRun;
    // Only a start element that turned asks its range.
    if (newEntry != oldEntry && run && dev.m_nType == CDev::typeStart &&
        ModelTraitsOf(run->GetCatalog()).TurnsToPlainFeed(dev.GetSubtype())) {
        dev.m_nCode = (dev.m_nCode & ~0xFFu) | 1u;
        dev.m_nBaseCode = (dev.m_nBaseCode & ~0xFFu) | 1u;
        dev.UpdateState(1);
        const std::wstring old = dev.m_strRef;
        dev.m_strRef = run->GetDeviceLabel(dev.m_nType, 1);
        run->GetBill().RemoveReference(old, 1);
        run->GetBill().AddReference(dev.m_strRef, 1);
    }
    dev.m_bModified = 1;
    RemoveDeviceLabels(dev, false);
}

} // namespace

int CDev::ToggleBranch(int port)
{
    if (port < 0 || port >= kPorts || m_pNeighbour[static_cast<std::size_t>(port)])
        return 0;
    CPavinDoc* doc = GetDocument();
    if (m_nType == typeElbow) {
        const int childPort = FirstChildPort(*this);
        // An elbow read from a file without its child has nothing to turn.
        if (childPort < 0)
            return 0;
        if (port == m_nEntryPort) {
            CBillOfMaterials* bill = m_pRun ? &m_pRun->GetBill() : nullptr;
            if (bill)
                bill->RemoveReference(m_strRef, 1);
            m_nType = typeElbowStraight;
            if (m_pRun)
                m_strRef = m_pRun->GetDeviceLabel(typeElbowStraight, GetSubtype());
            if (doc)
                doc->SetPendingElement(true);
            CDev& child = *m_pNeighbour[static_cast<std::size_t>(childPort)];
            if (child.GetVariant() != GetVariant()) {
                if (m_pRun) {
                    m_pRun->AddLinearLength(m_strCalibre, -child.m_nLength, child.GetVariant());
                    m_pRun->AddLinearLength(m_strCalibre, child.m_nLength, GetVariant());
                }
                child.m_nCode = (child.m_nCode & ~kVariantBits) | (m_nCode & kVariantBits);
                child.m_nBaseCode = (child.m_nBaseCode & ~kVariantBits) | (m_nCode & kVariantBits);
                UpdateState(1);
                child.UpdateState(1);
            }
        }
        TurnSubtree(childPort, port, 1);
        return 1;
    }
    if (m_nType == typeElbowStraight) {
        m_nType = typeElbow;
        if (m_pRun) {
            m_strRef = m_pRun->GetDeviceLabel(typeElbow, GetSubtype());
            m_pRun->GetBill().AddReference(m_strRef, 1);
        }
        if (doc)
            doc->SetPendingElement(false);
        TurnSubtree(m_nEntryPort, port, 1);
        return 1;
    }
    return 0;
}

void CDev::TurnSubtree(int from, int to, int top)
{
    if (from < 0 || from >= kPorts || to < 0 || to >= kPorts)
        return;
    const int rotation = kRotation[from][to];
    if (rotation == 0)
        return;
    // Each element turns before its children, so that they are placed from
    // their parent's new position; an explicit stack for long lines.
    std::vector<std::pair<CDev*, bool>> pending{{this, top != 0}};
    while (!pending.empty()) {
        auto [dev, isTop] = pending.back();
        pending.pop_back();
        if (!isTop) {
            const int entry = TurnedPort(rotation, dev->m_nEntryPort);
            if (CDev* parent = dev->GetParent())
                dev->m_ptPos = MoveAlong(parent->m_ptPos, entry, dev->m_nDrawnLength);
            FollowTurn(*dev, entry);
        }
        TurnLinks(*dev, rotation, isTop);
        if (dev->m_nType == typeElbow) {
            dev->SetProp(L"ELBOW_ANGL", L"");
            dev->SetProp(L"ELBOW_LENG", L"");
            dev->UpdateState(1);
        }
        const int parentPort = dev->GetParentPort();
        for (int port = kPorts; port-- > 0;)
            if (port != parentPort && dev->m_pNeighbour[static_cast<std::size_t>(port)])
                pending.emplace_back(dev->m_pNeighbour[static_cast<std::size_t>(port)], false);
    }
    if (top) {
        if (m_pRun)
            m_pRun->ApplyHousingSize(this, 0);
        if (CDev* parent = GetParent())
            ComputeConnection(*parent, *this);
    }
}

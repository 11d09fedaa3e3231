/*
 * Stateless helpers that share one numbering of ports, 0 to 5, for directions, neighbours and link
 * boxes. AlongAxis gives FitsBetween its positions, and NeighbourAt guards the neighbour array for
 * FindPickedLink, which goes from a box to the two elements it joins. Retype alone writes to an
 * element and has to keep scene, run and element in step, while MakeRunCurrent and RebuildTotals
 * hand their work to the document and its bill-of-materials view.
 */
#include "runs/DevEditing.h"

#include "document/CBomViewLink.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace DevEditing {

C3DPoint MoveAlong(const C3DPoint& point, int port, double distance)
{
    C3DPoint moved = point;
    switch (port) {
    case 0: moved.m_x -= distance; break;
    case 1: moved.m_z -= distance; break;
    case 2: moved.m_y += distance; break;
    case 3: moved.m_y -= distance; break;
    case 4: moved.m_x += distance; break;
    case 5: moved.m_z += distance; break;
    default: break;
    }
    return moved;
}

// Any port that is not on x or y reads z, even one out of range, so callers check the port first,
// as FitsBetween does.
double AlongAxis(const C3DPoint& point, int port)
{
    switch (port) {
    case 0:
    case 4: return point.m_x;
    case 2:
    case 3: return point.m_y;
    default: return point.m_z;
    }
}

std::uint32_t ElementColour(int kind)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(kind) : 0u;
}

int ScaleLength(int length, int numerator, int denominator)
{
    if (denominator == 0)
        return length;
    // The product is formed in double because two large ints would overflow. 100 * 2 / 3 gives 66,
    // and a negative length is cut toward zero as well.
    const double scaled = std::trunc(static_cast<double>(length) * numerator / denominator);
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamped before the cast, since converting a double outside the int range is undefined.
    return static_cast<int>(scaled < low ? low : scaled > high ? high : scaled);
}

CDev* NeighbourAt(const CDev& element, int port)
{
    return port >= 0 && port < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

CDev* FirstChild(const CDev& element, int* port)
{
    // If the parent port matches none of the six ports, every neighbour counts as a child.
    const int parentPort = element.GetParentPort();
    for (int p = 0; p < CDev::kPorts; ++p)
        if (p != parentPort && element.m_pNeighbour[static_cast<std::size_t>(p)]) {
            if (port)
                *port = p;
            return element.m_pNeighbour[static_cast<std::size_t>(p)];
        }
    if (port)
        *port = -1;
    return nullptr;
}

// An elbow, type 2, does not step down to a straight; the steps down end there.
int TypeWithChildFewer(int type) { return type >= CDev::typeBranch2 && type <= CDev::typeBranch5 ? type - 1 : type; }

int TypeWithChildMore(int type)
{
    if (type == CDev::typeStraight)
        return CDev::typeElbow;
    if (type == CDev::typeElbowStraight)
        return 3;
    return type >= CDev::typeElbow && type <= CDev::typeBranch4 ? type + 1 : type;
}

void Retype(CDev& element, int type)
{
    CRun* run = element.m_pRun;
    CPavinDoc* doc = element.GetDocument();
    CBox* body = element.GetBox(CDev::kBodySlot);
    // The body leaves the scene before anything changes and returns as the last step, so the scene
    // does not hold it while the element is between two types.
    if (doc && body)
        doc->RemoveFromScene(body);
    // From here until AddElement this pointer owns the element and keeps it alive. If the run
    // hands nothing back, the fields still change but nothing is added.
    std::unique_ptr<CDev> self = run ? run->RemoveElement(&element) : nullptr;
    element.m_nType = type;
    // The low byte holds the subtype, so 0x1203 becomes 0x1200; the other bits stay.
    element.m_nCode &= ~0xFFu;
    element.m_nBaseCode &= ~0xFFu;
    if (run)
        element.m_strRef = run->GetDeviceLabel(type, 0);
    element.m_bModified = 1;
    if (self)
        run->AddElement(std::move(self));
    if (doc && body)
        doc->AddToScene(body);
}

int DirectionIndex(int port)
{
    // Indexed by port: port 0 (-x) gives 1, port 1 (-z) gives 5 and port 4 (+x) gives 0.
    constexpr int kIndex[6] = {1, 5, 2, 3, 0, 4};
    return port >= 0 && port < 6 ? kIndex[port] : -1;
}

int NarrowSection(const std::array<std::int32_t, 3>& section, int port)
{
    // Components may be negative, so magnitudes are compared. A section of (200, -80, 120) gives
    // 80 for port 0 and 120 for port 2.
    const int x = std::abs(section[0]);
    const int y = std::abs(section[1]);
    const int z = std::abs(section[2]);
    switch (port) {
    case 0:
    case 4: return std::min(y, z);
    case 2:
    case 3: return std::min(x, z);
    default: return std::min(x, y);
    }
}

bool FindPickedLink(CDev& element, const CBox* box, CDevLink& link)
{
    int slot = -1;
    for (int port = 0; port < CDev::kPorts; ++port)
        if (box && element.GetBox(port) == box)
            slot = port;
    // A null box matches no slot and ends here too.
    if (slot < 0)
        return false;
    if (slot == element.GetParentPort()) {
        link.m_pUp = element.GetParent();
        link.m_pDown = &element;
    } else {
        link.m_pUp = &element;
        link.m_pDown = NeighbourAt(element, slot);
    }
    // The link may already be half filled when false is returned, so callers use it only after
    // true.
    if (!link.m_pUp || !link.m_pDown)
        return false;
    // The port is named from the upstream side, so it is the lower element's entry port and not
    // the slot of the box; the check below then needs both ends to point at each other.
    link.m_nPort = link.m_pDown->m_nEntryPort;
    return NeighbourAt(*link.m_pUp, link.m_nPort) == link.m_pDown &&
           NeighbourAt(*link.m_pDown, OppositePort(link.m_nPort)) == link.m_pUp;
}

bool FitsBetween(const CDev& up, const CDev& down, int r, double centre, int half, bool strict)
{
    const CBox* upBody = up.GetBox(CDev::kBodySlot);
    const CBox* downBody = down.GetBox(CDev::kBodySlot);
    if (!upBody || !downBody || r < 0 || r >= CDev::kPorts)
        return false;
    // Gives the outermost of the eight corners on the axis, its fraction dropped toward zero, so
    // that touching is judged against a whole number.
    auto bound = [r](const CBox& box, bool upper) {
        double value = AlongAxis(box.GetCorner(0), r);
        for (int corner = 1; corner < 8; ++corner) {
            const double c = AlongAxis(box.GetCorner(corner), r);
            value = upper ? std::max(value, c) : std::min(value, c);
        }
        return std::trunc(value);
    };
    // For the ports that run toward negative coordinates all values are negated, so that "further
    // along" is greater in both cases. For port 3, centre -500 and half 50 give 450 to 550; an
    // upstream body ending at -300 and a downstream one starting at -600 give the edges 300 and
    // 600, and the piece fits.
    const bool forward = r == 2 || r == 4 || r == 5;
    // Along the travel from the upstream body to the downstream one.
    const double low = forward ? centre - half : -(centre + half);
    const double high = forward ? centre + half : -(centre - half);
    const double upEdge = forward ? bound(*upBody, true) : -bound(*upBody, false);
    const double downEdge = forward ? bound(*downBody, false) : -bound(*downBody, true);
    return strict ? low > upEdge && high < downEdge : low >= upEdge && high <= downEdge;
}

void MakeRunCurrent(CRun& run)
{
    CPavinDoc* doc = run.GetDocument();
    if (!doc)
        return;
    if (doc->GetCurrentRun() != &run) {
        doc->SetCurrentRun(&run);
        return;
    }
    // A run without a current element leaves the document's head where it is.
    if (const CDev* current = run.GetCurrentElement()) {
        doc->MoveHeadTo(current->m_ptPos, static_cast<std::uint32_t>(current->GetPortMask()));
    }
}

void RebuildTotals(CPavinDoc* doc)
{
    // Does nothing without a document or without its view.
    if (CBomViewLink* bom = doc ? doc->GetBomView() : nullptr)
        bom->UpdateTotals(false, false);
}

} // namespace DevEditing

/*
 * Works out where branch and element dimensions start and how long a branch is, by following the
 * parent and neighbour links between elements. PlaceBranch and PlaceDimension write the same
 * distance twice into the label: as a 3D position relative to the element, and as a projected
 * offset in drawing units. The side of an element dimension comes from DimensionSide, which looks
 * for a nearby elbow or branch and turns away from its free leg. Each walk is counted against
 * WalkLimit, and nothing here changes an element.
 */
#include "view/ElementLabelGeometry.h"

#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>

namespace label_geometry {
namespace {

constexpr double kBranchGap = 650.0;
constexpr int kDimensionGap = 200;

// How many steps a walk along the links may take.
std::size_t WalkLimit(const CDev& element)
{
    // One step more than the run has elements, enough to visit each once. An element without a run
    // gets a single step.
    return element.m_pRun ? element.m_pRun->GetElements().size() + 1 : 1;
}

bool IsElbowOrTee(const CDev& element)
{
    return element.m_nType == CDev::typeElbow || element.m_nType == CDev::typeBranch2;
}

C3DPoint Midpoint(const C3DPoint& a, const C3DPoint& b) { return (a + b) * 0.5; }

// The projection of a vector at the element's position, in drawing units.
CPoint ProjectVector(const CDev& element, const C3DPoint& v)
{
    CPavinDoc* doc = element.GetDocument();
    if (!doc)
        return {};
    const CScene3D& scene = doc->GetScene();
    // Both ends are projected and subtracted because Project maps positions, not directions; the
    // difference is the vector's length and direction on the drawing.
    const CPoint from = scene.Project(element.m_ptPos);
    const CPoint to = scene.Project(element.m_ptPos + v);
    return CPoint(to.x - from.x, to.y - from.y);
}

C3DPoint FaceNormalOf(const CBox& box, int face) { return box.GetFaceNormal(face); }

// The element of type 2 or 3 that decides the side: the element itself, else
// the first one up through the same port number as its parent link, else the
// first one down through each element's direction port.
const CDev* SideBend(const CDev& element)
{
    if (IsElbowOrTee(element))
        return &element;
    const int up = element.GetParentPort();
    const std::size_t limit = WalkLimit(element);
    // The way up keeps the port number of the first link, so it follows a straight chain and stops
    // where an element has no neighbour at that port.
    if (up >= 0) {
        const CDev* at = element.m_pNeighbour[static_cast<std::size_t>(up)];
        for (std::size_t n = 0; at && n < limit; ++n) {
            if (IsElbowOrTee(*at))
                return at;
            at = at->m_pNeighbour[static_cast<std::size_t>(up)];
        }
    }
    const CDev* at = element.m_pNeighbour[static_cast<std::size_t>(DirectionPort(element))];
    for (std::size_t n = 0; at && n < limit; ++n) {
        if (IsElbowOrTee(*at))
            return at;
        // On the way down the port is read afresh from each element, so this walk can follow a
        // change of direction.
        const int down = DirectionPort(*at);
        at = down >= 0 ? at->m_pNeighbour[static_cast<std::size_t>(down)] : nullptr;
    }
    return nullptr;
}

} // namespace

bool IsNode(const CDev& element) { return element.m_nType >= CDev::typeStart && element.m_nType <= CDev::typeSpecial; }

int DirectionPort(const CDev& element)
{
    // Any entry port outside the valid range becomes 1, so callers can index m_pNeighbour with the
    // result unchecked.
    return element.m_nEntryPort >= 0 && element.m_nEntryPort < CDev::kPorts ? element.m_nEntryPort : 1;
}

CBox* MainBox(const CDev& element) { return element.GetBox(CBoxOwner::kBodySlot); }

CDev* PreviousNode(const CDev& element)
{
    CDev* at = element.GetParent();
    for (std::size_t n = 0, limit = WalkLimit(element); at && n < limit; ++n) {
        if (IsNode(*at))
            return at;
        at = at->GetParent();
    }
    return nullptr;
}

int BranchLength(const CDev& element)
{
    // Summed in 64 bits and clamped at the end, so a long chain cannot wrap. An element of 1000
    // below one of 500, with a node above that, gives 1500.
    long long sum = element.m_nLength;
    const CDev* at = element.GetParent();
    for (std::size_t n = 0, limit = WalkLimit(element); at && n < limit && !IsNode(*at); ++n) {
        sum += at->m_nLength;
        at = at->GetParent();
    }
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

bool PlaceBranch(CLabel& label, const CDev& element)
{
    const CBox* box = MainBox(element);
    if (!box)
        return false;
    const int face = box->ConnectionSide((label.m_nFlags & 0x8) ? 2 : 0, 0);
    const C3DPoint n = FaceNormalOf(*box, face) * kBranchGap;
    const CPoint offset = ProjectVector(element, n);
    label.m_nOffsetX = offset.x;
    label.m_nOffsetY = offset.y;
    const CDev* node = PreviousNode(element);
    const C3DPoint from = node ? node->m_ptPos : element.m_ptPos;
    // Stored relative to the element. With the element at x 2000, the node at x 0 and n of 650
    // along z, the result is (-1000, 0, 650). Without a node the midpoint is the element itself
    // and only n remains.
    label.m_ptPosition = Midpoint(element.m_ptPos, from) + n - element.m_ptPos;
    return true;
}

int DimensionSide(const CDev& element)
{
    const int direction = DirectionPort(element);
    const CDev* bend = SideBend(element);
    if (!bend)
        return direction == 1 || direction == 5 ? 0 : 5;
    const int parent = element.GetParentPort();
    // Takes the lowest linked port of the bend that is neither the element's direction nor its
    // parent port, and answers the opposite one, so the label avoids that leg. If port 0
    // qualifies, the result is the port opposite 0.
    for (int port = 0; port < CDev::kPorts; ++port)
        if (port != direction && port != parent && bend->m_pNeighbour[static_cast<std::size_t>(port)])
            return OppositePort(port);
    return -1;
}

void PlaceDimension(CLabel& label, const CDev& element, bool onAxis)
{
    label.m_nOffsetX = 0;
    label.m_nOffsetY = 0;
    const CDev* parent = element.GetParent();
    label.m_ptPosition = parent ? Midpoint(element.m_ptPos, parent->m_ptPos) - element.m_ptPos : C3DPoint();
    const CBox* body = MainBox(element);
    if (onAxis || !parent || !body)
        return;
    const int side = DimensionSide(element);
    if (side < 0)
        return;
    const int parentPort = element.GetParentPort();
    // The box in the parent port's slot, when present, gives the sizes; the normals still come
    // from the body.
    const CBox* slotBox = element.GetBox(parentPort);
    const CBox& sized = slotBox ? *slotBox : *body;
    int a = sized.GetLength(), b = sized.GetWidth();
    if (parentPort == 0 || parentPort == 4)
        a = sized.GetHeight(), b = sized.GetLength();
    else if (parentPort == 1 || parentPort == 5)
        a = sized.GetHeight(), b = sized.GetWidth();
    // Half the larger size, in whole units, plus the gap: 120 and 90 give 60 + 200 = 260.
    const double distance = std::max(a, b) / 2 + kDimensionGap;
    const int connection2 = body->ConnectionSide(2, 0);
    // Flag 0x8 records that the label lies along connection 2, on either side of it. The early
    // returns above leave the flag as it was.
    if (side == connection2 || side == OppositePort(connection2))
        label.m_nFlags |= 0x8;
    else
        label.m_nFlags &= ~0x8u;
    const C3DPoint push = FaceNormalOf(*body, side) * distance;
    label.m_ptPosition = label.m_ptPosition + push;
    const CPoint offset = ProjectVector(element, push);
    label.m_nOffsetX = offset.x;
    label.m_nOffsetY = offset.y;
}

} // namespace label_geometry

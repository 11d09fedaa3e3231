// The element tools that grow a run from its head or choose the head:
// extending the run with a straight toward the mouse, inserting an elbow
// lying straight to be turned next, making the head and making an end.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDevPick.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"

#include <algorithm>
#include <cstdlib>

using namespace DevEditing;

// Grows the run by one straight from this element's free port toward the mouse. Each check that
// returns 0 comes before the first change, so a refused pick leaves the run as it was.
int CDev::ExtendAt(CDevPick& pick)
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return 0;
    const CScene3D& scene = doc->GetScene();
    const int direction = scene.AxisToward(doc->GetFocus(), pick.m_ptMouse);
    // Directions are bits of a mask. The -1 for "no axis" has to be caught first, since as an
    // unsigned mask it would match any allowed direction.
    if (direction == -1 || (static_cast<std::uint32_t>(direction) & doc->GetAllowedDirections()) == 0)
        return 0;
    const int p = PortFromDirection(direction);
    const int q = OppositePort(p);
    // A port that already has a neighbour cannot take another element.
    if (p < 0 || NeighbourAt(*this, p))
        return 0;
    // A pick on the focus itself, or behind it, makes no straight.
    const int distance = scene.DistanceToward(doc->GetFocus(), pick.m_ptMouse, -1);
    if (distance <= 0)
        return 0;
    const int length = RoundUp4(distance);

    // The element's type has to match its new child. A straight left at a port other than its
    // entry port becomes an elbow, one continued straight ahead becomes a joint that no longer
    // counts as placed, and an elbow or branch moves on to the type with one child more. Other
    // types stay.
    if (m_nType == typeStraight && p != m_nEntryPort) {
        Retype(*this, typeElbow);
    } else if (m_nType == typeStraight) {
        ChangeType(typeJoint);
        m_nPlaced = 0;
    } else if (m_nType == typeElbow || m_nType == typeElbowStraight || (m_nType >= CDev::typeBranch2 &&
                                                                        m_nType <= CDev::typeBranch4)) {
        Retype(*this, TypeWithChildMore(m_nType));
    }

    auto owned = std::make_unique<CDev>();
    CDev& straight = *owned;
    straight.m_bModified = 1;
    straight.m_pRun = m_pRun;
    straight.m_nType = typeStraight;
    straight.m_strRef = m_pRun ? m_pRun->GetDeviceLabel(typeStraight, 0) : straight.m_strRef;
    // Only the variant and joint mark bits pass on to the new straight; the rest of this element's
    // code does not apply to it.
    straight.m_nCode = m_nCode & (kVariantBits | kJointMarkBits);
    straight.m_nBaseCode = m_nBaseCode & (kVariantBits | kJointMarkBits);
    // Drawn and catalogue length start out equal; a later SetLength scales one by the other.
    straight.m_nLength = straight.m_nDrawnLength = length;
    straight.m_nPlaced = 1;
    straight.m_strCalibre = m_strCalibre;
    // The entry port points in the direction of travel, so the parent lies at the opposite port q.
    // Both elements must name each other and both ports must be closed, or later walks and
    // free-port checks would disagree.
    straight.m_nEntryPort = p;
    straight.m_pNeighbour[static_cast<std::size_t>(q)] = this;
    straight.m_bPortOpen[static_cast<std::size_t>(q)] = 0;
    m_pNeighbour[static_cast<std::size_t>(p)] = &straight;
    m_bPortOpen[static_cast<std::size_t>(p)] = 0;
    m_bModified = 1;
    straight.DeriveSection();

    const std::uint32_t colour = ElementColour(straight.GetVariant());
    // UpdateBoxes returns at once without a body box, so the boxes are created before it is
    // called.
    straight.CreateBox(kBodySlot).m_nStyle = colour;
    straight.CreateBox(q).m_nStyle = colour;
    // A link box already at this port leaves the scene before the new connection is computed;
    // otherwise one is created in the straight's colour.
    if (CBox* link = GetBox(p))
        doc->RemoveFromScene(link);
    else
        CreateBox(p).m_nStyle = colour;

    straight.PlaceAfterParent(length);
    // Mode 0 leaves the connections alone, so the one to the new straight is computed explicitly.
    // The update may also widen this element's body to the straight's section.
    straight.UpdateBoxes(0);
    ComputeConnection(*this, straight);

    pick.m_ptFocus = straight.m_ptPos;
    if (m_pRun) {
        // The run takes ownership here; the reference to the straight is used further on, as the
        // object itself does not move.
        m_pRun->AddElement(std::move(owned));
        m_pRun->AddLinearLength(straight.m_strCalibre, length, straight.GetVariant());
        m_pRun->SetCurrentElement(&straight);
        MakeRunCurrent(*m_pRun);
    }
    // This element may have changed type and body size, so its link to its own parent is renewed
    // too.
    if (CDev* parent = GetParent())
        ComputeConnection(*parent, *this);
    RebuildTotals(doc);
    return 1;
}

// Splits the link under the pick with an elbow that still lies straight. If the picked box is no
// link, the pick chooses a head instead.
int CDev::InsertBranchAt(CDevPick& pick)
{
    CDevLink link;
    if (!FindPickedLink(*this, pick.m_pBox, link))
        return MakeHeadAt(pick);
    CDev& up = *link.m_pUp;
    CDev& down = *link.m_pDown;
    // Port r leads from up to down, s back again. Each of the two elements holds its own link box
    // for the stretch between them.
    const int r = link.m_nPort;
    const int s = OppositePort(r);
    CPavinDoc* doc = GetDocument();
    CBox* upLink = up.GetBox(r);
    CBox* downLink = down.GetBox(s);
    if (!doc || !m_pRun || !upLink || !downLink)
        return 0;
    // The distance runs from up's position along the link, so the elbow sits on the line even if
    // the mouse is beside it.
    const int c = RoundUp4(doc->GetScene().DistanceToward(up.m_ptPos, pick.m_ptMouse, DirectionIndex(r)));
    const C3DPoint position = MoveAlong(up.m_ptPos, r, c);
    const int half = NarrowSection(down.m_nSection, r) / 2;
    // The last check before anything changes: the elbow, with half the narrower section to either
    // side, has to fit between its neighbours.
    if (!FitsBetween(up, down, r, AlongAxis(position, r), half, true))
        return 0;

    auto owned = std::make_unique<CDev>();
    CDev& elbow = *owned;
    elbow.m_nType = typeElbowStraight;
    elbow.m_pRun = m_pRun;
    elbow.m_strRef = m_pRun->GetDeviceLabel(typeElbowStraight, 0);
    elbow.m_nPlaced = 1;
    elbow.m_nDrawnLength = c;
    // The elbow's share is scaled while down still has its old lengths; both shares then come off
    // down, so the totals stay the same. With down drawn at 1000 and c at 400, the elbow gets 400
    // and down keeps 600, without moving.
    elbow.m_nLength = ScaleLength(c, down.m_nLength, down.m_nDrawnLength);
    down.m_nDrawnLength -= elbow.m_nDrawnLength;
    down.m_nLength -= elbow.m_nLength;
    elbow.m_strCalibre = up.m_strCalibre;
    elbow.m_ptPos = position;
    elbow.m_nEntryPort = r;
    elbow.m_pNeighbour[static_cast<std::size_t>(s)] = &up;
    elbow.m_pNeighbour[static_cast<std::size_t>(r)] = &down;
    // All ports open except the two in line, which leaves the sides free for the later turn.
    elbow.m_bPortOpen.fill(1);
    elbow.m_bPortOpen[static_cast<std::size_t>(s)] = 0;
    elbow.m_bPortOpen[static_cast<std::size_t>(r)] = 0;
    elbow.m_bModified = 1;
    elbow.m_nCode = down.m_nCode & (kVariantBits | kJointMarkBits);
    elbow.m_nBaseCode = down.m_nBaseCode & (kVariantBits | kJointMarkBits);
    // Up and down pointed at each other until now; both must be turned to the elbow, or a walk
    // along the run would skip it.
    up.m_pNeighbour[static_cast<std::size_t>(r)] = &elbow;
    down.m_pNeighbour[static_cast<std::size_t>(s)] = &elbow;
    up.m_bModified = down.m_bModified = 1;
    elbow.DeriveSection();

    elbow.CreateBox(kBodySlot).m_nStyle = downLink->m_nStyle;
    elbow.CreateBox(s).m_nStyle = upLink->m_nStyle;
    elbow.CreateBox(r).m_nStyle = downLink->m_nStyle;
    // The links have to be in place by now, because the body of this type is sized from its
    // child's section.
    elbow.UpdateBoxes(0);
    ComputeConnection(up, elbow);
    ComputeConnection(elbow, down);

    pick.m_ptFocus = elbow.m_ptPos;
    m_pRun->AddElement(std::move(owned));
    m_pRun->SetCurrentElement(&elbow);
    MakeRunCurrent(*m_pRun);
    // Marks the document as having an element still to be finished, here the elbow awaiting its
    // turn.
    doc->SetPendingElement(true);
    return 1;
}

// Makes an element the current one of its run, the point from which the run grows. A pick that
// hits none of the link boxes means this element itself.
int CDev::MakeHeadAt(CDevPick& pick)
{
    CDev* target = this;
    int port = -1;
    for (int p = 0; p < kPorts; ++p)
        if (pick.m_pBox && GetBox(p) == pick.m_pBox)
            port = p;
    const CPavinDoc* doc = GetDocument();
    if (port >= 0) {
        // Steps over kits and specials until another type is reached or the line ends. If this
        // element is neither, both walks stop on it at once.
        auto walk = [](CDev* dev, int through) {
            while ((dev->m_nType == typeKit || dev->m_nType == typeSpecial) && NeighbourAt(*dev, through))
                dev = NeighbourAt(*dev, through);
            return dev;
        };
        CDev* first = walk(this, port);
        CDev* second = walk(this, OppositePort(port));
        // The walk through the picked port ran out on a kit or special, so the other side is
        // taken, whatever its type.
        if (first->m_nType == typeKit || first->m_nType == typeSpecial) {
            target = second;
        } else if (doc) {
            // A point the scene finds on no axis counts as farthest.
            auto distance = [&](const CDev* dev) {
                const int d = doc->GetScene().DistanceToward(dev->m_ptPos, pick.m_ptMouse, -1);
                return d < 0 ? static_cast<long long>(INT_MAX) + 1 : static_cast<long long>(d);
            };
            // Of the two ends the nearer to the mouse wins; on a tie it is the one behind the
            // picked port.
            target = distance(second) < distance(first) ? second : first;
        } else {
            target = first;
        }
    }
    // A start element is accepted even with no open port, and its ports are closed. Any other type
    // needs at least one open port to grow from; failing that, the current element stays
    // unchanged.
    if (target->m_nType == typeStart) {
        target->m_bPortOpen.fill(0);
    } else if (std::none_of(target->m_bPortOpen.begin(), target->m_bPortOpen.end(), [](int open) { return open; })) {
        return 0;
    }
    pick.m_ptFocus = target->m_ptPos;
    if (CRun* run = target->m_pRun) {
        run->SetCurrentElement(target);
        MakeRunCurrent(*run);
    }
    return 1;
}

// Turns the last straight of a line into a start element. It returns 1 on success and 0, with
// nothing changed, when the element does not qualify.
int CDev::MakeRunStart()
{
    if (m_nType != typeStraight)
        return 0;
    const int parentPort = GetParentPort();
    // A closed port other than the parent's means something is attached there, so the straight is
    // not an end.
    for (int port = 0; port < kPorts; ++port)
        if (port != parentPort && !m_bPortOpen[static_cast<std::size_t>(port)])
            return 0;
    CRun* run = m_pRun;
    // The element leaves the run before its type and reference change and is handed back
    // afterwards. Meanwhile this pointer owns it and keeps it alive.
    std::unique_ptr<CDev> self = run ? run->RemoveElement(this) : nullptr;
    const std::uint32_t subtype = run && !run->GetCatalog().empty() ? 1u : 0u;
    m_nType = typeStart;
    // The low byte of the code holds the subtype: 1 if the run has a catalogue, 0 if not. The
    // higher bits are kept.
    m_nCode = (m_nCode & ~0xFFu) | subtype;
    m_nBaseCode = (m_nBaseCode & ~0xFFu) | subtype;
    if (run)
        m_strRef = run->GetDeviceLabel(typeStart, static_cast<int>(subtype));
    m_bModified = 1;
    // With every port closed, the new end offers none for further growth.
    m_bPortOpen.fill(0);
    if (CBox* body = GetBox(kBodySlot))
        body->m_nStyle = ElementColour(5);
    UpdateBoxes(0);
    // The body was resized with mode 0, which does not touch the link to the parent.
    if (CDev* parent = GetParent())
        ComputeConnection(*parent, *this);
    if (self)
        run->AddElement(std::move(self));
    RebuildTotals(GetDocument());
    return 1;
}

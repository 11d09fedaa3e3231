// The boxes of a placed element: its body from the run's sizes, the part
// boxes the range describes, the growth of its parent's body to its section;
// and the moves and length changes that carry an element's subtree along.
// Every box leaves the scene before it changes and goes back afterwards, so
// that the scene's depth order follows each change.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/DevFrame.h"
#include "runs/CRun.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Part boxes use slots 7 to 24; the lower slots hold the link boxes of the ports and the body.
constexpr int kFirstPartSlot = 7;
constexpr int kLastPartSlot = 24;

// The last part-box slot an element type may have.
int PartSlotLimit(int type)
{
    // The limit is inclusive: a start element may have slots 7 to 24, a plain element just 7 to
    // 12.
    switch (type) {
    case CDev::typeStart: return 24;
    case CDev::typeKit: return 17;
    case CDev::typeSpecial: return 14;
    default: return 12;
    }
}

int Magnitude(std::int32_t value)
{
    // The smallest 32-bit value has no positive counterpart, so it becomes the largest one instead
    // of overflowing.
    return value == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<int>::max() : std::abs(value);
}

// The world extents of a body sized from a cross-section; false for an entry
// port outside 0..5. `along` is the extent along the travel axis.
bool SectionExtents(int entryPort, const std::array<std::int32_t, 3>& section, int along, C3DPoint& extents)
{
    const int sx = Magnitude(section[0]);
    const int sy = Magnitude(section[1]);
    const int sz = Magnitude(section[2]);
    // The section is stored by world axis. The component along the travel axis is replaced by the
    // given extent, the other two are used without their sign.
    switch (DevFrame::TravelAxis(entryPort)) {
    case 0: extents = C3DPoint(along, sy, sz); return true;
    case 2: extents = C3DPoint(sx, sy, along); return true;
    case 1: extents = C3DPoint(sx, along, sz); return true;
    default: return false;
    }
}

// The smaller of the two cross-section magnitudes across the travel axis.
int NarrowSide(int entryPort, const std::array<std::int32_t, 3>& section)
{
    const int sx = Magnitude(section[0]);
    const int sy = Magnitude(section[1]);
    const int sz = Magnitude(section[2]);
    // For travel along x with section y 130 and z 180 the result is 130. An invalid port gives 0.
    switch (DevFrame::TravelAxis(entryPort)) {
    case 0: return std::min(sy, sz);
    case 2: return std::min(sx, sy);
    case 1: return std::min(sx, sz);
    default: return 0;
    }
}

void SetExtents(CBox& box, const C3DPoint& centre, const C3DPoint& extents)
{
    // CBox takes length, width and height, which lie along z, x and y, hence the changed order.
    // Fractions are cut off.
    box.Set(centre, static_cast<int>(extents.m_z), static_cast<int>(extents.m_x), static_cast<int>(extents.m_y));
}

void Enter(CPavinDoc* doc, CBox* box, int times = 1)
{
    // A box can be in the scene more than once, so the number of entries is a parameter.
    if (doc)
        for (int i = 0; i < times; ++i)
            doc->AddToScene(box);
}

void Leave(CPavinDoc* doc, CBox* box)
{
    if (doc)
        doc->RemoveFromScene(box);
}

// Moves a box by -v, putting it back into the scene as often as it was in.
void ShiftBox(CPavinDoc* doc, CBox* box, const C3DPoint& v)
{
    if (!box)
        return;
    // Counted before the box leaves. A box that was not in the scene, such as an equipment
    // outline, is moved but stays out.
    const int nodes = doc ? doc->GetScene().CountNodes(box) : 0;
    Leave(doc, box);
    box->SetCentre(box->m_Centre - v);
    Enter(doc, box, nodes);
}

} // namespace

// Sizes the body from the run's element size, turned by entry port and orientation. The body box
// must exist. If the frame cannot be worked out, the box keeps its old extents and the result is
// false.
bool CDev::PlaceFramedBody(const CElementSize& size)
{
    C3DPoint extents;
    if (!DevFrame::WorldExtents(m_nEntryPort, m_nOrientation, size.m_nLength, size.m_nWidth, size.m_nHeight, extents))
        return false;
    SetExtents(*m_pBox[kBodySlot], m_ptPos, extents);
    return true;
}

// Rebuilds the body and everything that depends on it. A positive mode also resets the bodies of
// elbows and branches to their section, zero keeps them as grown, and a negative mode renews the
// links to parent and child in line as well.
void CDev::UpdateBoxes(int mode)
{
    CBox* body = m_pBox[kBodySlot].get();
    if (!body || !m_pRun)
        return;
    CPavinDoc* doc = GetDocument();
    const CElementSize size = m_pRun->GetElementSize(*this);
    Leave(doc, body);

    C3DPoint extents;
    bool sized = false;
    switch (m_nType) {
    case typeStart:
    case typeSpecial:
    case typeJoint:
    case typeJoint2:
        PlaceFramedBody(size);
        break;
    case typeKit:
        // A kit's length comes from its own m_nSize, which SetShownLength changes, and not from
        // the run's size.
        sized = DevFrame::WorldExtents(m_nEntryPort, m_nOrientation, m_nSize, size.m_nWidth, size.m_nHeight, extents);
        break;
    case typeStraight:
        // A straight's body is a short block at its position, as long as its section is narrow:
        // 130 long for a section of 130 by 180.
        sized = SectionExtents(m_nEntryPort, m_nSection, NarrowSide(m_nEntryPort, m_nSection), extents);
        break;
    case typeElbowStraight: {
        const int childPort = m_nEntryPort;
        const CDev* child =
            childPort >= 0 && childPort < kPorts ? m_pNeighbour[static_cast<std::size_t>(childPort)] : nullptr;
        // The block's extent along the line follows the child's section if there is a child, its
        // own if not.
        const auto& across = child ? child->m_nSection : m_nSection;
        sized = SectionExtents(m_nEntryPort, m_nSection, NarrowSide(m_nEntryPort, across), extents);
        break;
    }
    default:
        // Children may have widened this body through GrowParent. Resizing it in every mode would
        // lose that growth, so other modes just refresh the projection.
        if (m_nType >= typeElbow && m_nType < typeKit) {
            if (mode > 0)
                sized = SectionExtents(m_nEntryPort, m_nSection, NarrowSide(m_nEntryPort, m_nSection), extents);
            else
                body->UpdateProjection();
        }
        break;
    }
    if (sized)
        SetExtents(*body, m_ptPos, extents);
    // A body with this tag sits off the element's position by the run's offset. This follows the
    // sizing, which centres the body on the position.
    if (body->GetPartTag() == 10) {
        C3DPoint offset;
        if (DevFrame::WorldOffset(m_nEntryPort, m_nOrientation, size.m_ptOffset, offset))
            body->SetCentre(m_ptPos + offset);
    }
    Enter(doc, body);

    // The parts come after the body because they copy its style and highlight.
    GrowParent();
    UpdatePartBoxes();
    UpdateEquipment();

    if (mode < 0) {
        if (CDev* parent = GetParent())
            ComputeConnection(*parent, *this);
        if (CDev* child = GetChildInLine())
            ComputeConnection(*this, *child);
    }
}

CDev* CDev::GetChildInLine() const
{
    // The entry port names the direction of travel, so the neighbour there is the child straight
    // ahead. Children at side ports are not returned, and an invalid port gives null.
    return m_nEntryPort >= 0 && m_nEntryPort < kPorts ? m_pNeighbour[static_cast<std::size_t>(m_nEntryPort)] : nullptr;
}

void CDev::GrowParent()
{
    CDev* parent = GetParent();
    if (!parent || !parent->HasBody())
        return;
    // These types take their bodies from the run's sizes, so a child's section must not widen
    // them.
    switch (parent->m_nType) {
    case typeStart:
    case typeKit:
    case typeSpecial:
    case typeJoint:
    case typeJoint2:
        return;
    default:
        break;
    }
    CPavinDoc* doc = GetDocument();
    CBox* box = parent->m_pBox[kBodySlot].get();
    Leave(doc, box);
    const int sx = Magnitude(m_nSection[0]);
    const int sy = Magnitude(m_nSection[1]);
    const int sz = Magnitude(m_nSection[2]);
    int length = box->GetLength();
    int width = box->GetWidth();
    int height = box->GetHeight();
    // Only the two extents across the child's travel axis can grow, and they do not shrink here. A
    // parent 130 wide in x with a child running along z and 180 wide becomes 180 wide. Several
    // children can therefore be applied in any order.
    switch (DevFrame::TravelAxis(m_nEntryPort)) {
    case 2:
        width = std::max(width, sx);
        height = std::max(height, sy);
        break;
    case 1:
        length = std::max(length, sz);
        width = std::max(width, sx);
        break;
    case 0:
        length = std::max(length, sz);
        height = std::max(height, sy);
        break;
    default:
        break;
    }
    box->Set(box->m_Centre, length, width, height);
    Enter(doc, box);
}

// Asks the run for each part slot of this type and creates, updates or deletes its box. The body
// box must exist, which UpdateBoxes checks before calling.
void CDev::UpdatePartBoxes()
{
    CPavinDoc* doc = GetDocument();
    const CBox& body = *m_pBox[kBodySlot];
    const int limit = PartSlotLimit(m_nType);
    // A start element without parent lays its parts out looking back along
    // its port.
    int port = m_nEntryPort;
    // Reversing the port also means exchanging orientations 32 and 128; other orientations stay as
    // they are.
    int orientation = m_nOrientation;
    if (m_nType == typeStart && !GetParent()) {
        port = OppositePort(m_nEntryPort);
        if (orientation == 32)
            orientation = 128;
        else if (orientation == 128)
            orientation = 32;
    }
    // The range is asked about the slots the type may have; beyond them a
    // box is only deleted, where there is one (below).
    for (int n = kFirstPartSlot; n <= limit; ++n) {
        // A fresh description for each slot, so nothing carries over from the one before. The
        // body's style is the default if the run sets no other.
        CComponentBox part;
        part.m_nStyle = body.m_nStyle;
        const int tag = m_pRun->GetComponentBox(*this, n, part);
        auto& d = part.m_nExtent;
        CBox* box = (m_nPartSlots >> n & 1u) != 0 ? m_pBox[static_cast<std::size_t>(n)].get() : nullptr;
        // Three zero extents mean that the element has no such part, so a box left from an earlier
        // state goes.
        if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
            if (box)
                DeleteBox(n);
            continue;
        }
        if (box)
            Leave(doc, box);
        else
            box = &CreateBox(n);
        // A negative first extent is a signal as well as a size: -200 means 200 in the
        // application's element colour 0. The sign has to go before the extents are used.
        if (d[0] < 0) {
            const CDesignApp* app = CDesignApp::Get();
            part.m_nStyle = app ? app->GetElementColor(0) : part.m_nStyle;
            d[0] = d[0] == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -d[0];
        }
        box->m_nStyle = part.m_nStyle;
        box->m_bHighlight = body.m_bHighlight;
        box->m_nFaceFlags = (box->m_nFaceFlags & ~CBox::kTagBits) | (static_cast<std::uint32_t>(tag & 0xF) << 28);
        C3DPoint offset;
        C3DPoint extents;
        // If offset or extents cannot be worked out, the box keeps its previous place and size but
        // still enters the scene.
        if (DevFrame::WorldOffset(port, orientation, part.m_ptOffset, offset) &&
            DevFrame::WorldExtents(port, orientation, d[0], d[1], d[2], extents))
            SetExtents(*box, m_ptPos + offset, extents);
        // Parts with tag 3 enter twice, which is one reason why ShiftBox counts entries before
        // moving a box.
        Enter(doc, box, tag == 3 ? 2 : 1);
    }
    // Keeps the shift below within 32 bits for the highest slot.
    static_assert(kLastPartSlot < 31);
    // Clears slots the current type may not have, such as those left after a type change. For
    // limit 12 the mask covers bits 0 to 12, so slots from 13 on are deleted. The loop runs on a
    // copy of the bits and drops the lowest one each round.
    for (std::uint32_t beyond = m_nPartSlots & ~((2u << limit) - 1u); beyond != 0; beyond &= beyond - 1)
        DeleteBox(std::countr_zero(beyond));
}

// Moves this element and all that hangs on it by -v; callers choose the sign of v accordingly. The
// parent stays where it is, so the link to it changes length.
void CDev::MoveBy(const C3DPoint& v, bool validate)
{
    CPavinDoc* doc = GetDocument();
    // An explicit stack: a file may hold a line of many thousand elements.
    std::vector<CDev*> pending{this};
    // Limits how many elements can be pushed, so the walk ends even if the neighbour links form a
    // ring.
    std::size_t left = GetWalkBound();
    while (!pending.empty()) {
        CDev& dev = *pending.back();
        pending.pop_back();
        dev.m_ptPos = dev.m_ptPos - v;
        dev.m_bModified = 1;
        for (int slot = kBodySlot; slot < kBoxSlots; ++slot)
            ShiftBox(doc, dev.m_pBox[static_cast<std::size_t>(slot)].get(), v);
        // An element with a nonzero top byte in its code may own equipment boxes. These live in
        // the document's list and not in its slots, so they are found by owner.
        if ((dev.m_nCode & kTopByte) != 0 && doc) {
            auto& list = doc->GetEquipmentBoxes();
            for (std::size_t i = list.size(); i-- > 0;)
                if (list[i]->m_pOwner == &dev)
                    ShiftBox(doc, list[i].get(), v);
        }
        // Of the link boxes only the one toward the parent is shifted here. ComputeConnection then
        // joins it to the parent, which, if it belongs to the moved part, has already been moved.
        const int parentPort = dev.GetParentPort();
        if (parentPort >= 0)
            ShiftBox(doc, dev.m_pBox[static_cast<std::size_t>(parentPort)].get(), v);
        if (CDev* parent = dev.GetParent())
            ComputeConnection(*parent, dev);
        if (doc && dev.m_pRun && dev.m_pRun->GetCurrentElement() == &dev)
            doc->SetFocus(dev.m_ptPos);
        // The parent's port is left out, or the walk would go back up the run. Children are pushed
        // after their parent has moved, which the connection step relies on.
        for (int port = kPorts; port-- > 0;)
            if (port != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(port)] && left > 0) {
                --left;
                pending.push_back(dev.m_pNeighbour[static_cast<std::size_t>(port)]);
            }
    }
    // Checked once, when the whole subtree has its final position.
    if (validate && m_pRun)
        m_pRun->ValidateTapOffUnits();
}

// Sets the drawn length and scales the catalogue length with it. The difference is either taken
// from the child in line, so that what follows stays put, or the whole subtree moves.
void CDev::SetLength(int length, bool inLine)
{
    const int oldDrawn = m_nDrawnLength;
    const int oldLength = m_nLength;
    m_nDrawnLength = length;
    // Without a drawn length there is nothing to scale the catalogue length
    // by: it stays.
    if (oldDrawn != 0) {
        // With 1000 drawn for a catalogue length of 2000, a new 1500 gives 3000. The clamp comes
        // before the cast, since a value outside the int range must not be converted.
        const double scaled = std::trunc(static_cast<double>(length) / oldDrawn * oldLength);
        m_nLength = static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                                static_cast<double>(std::numeric_limits<int>::max())));
    }
    m_bModified = 1;

    const bool takesUp = m_nType == typeKit || m_nType == typeSpecial || m_nType == typeJoint || m_nType == typeJoint2;
    if (takesUp && inLine) {
        CDev* child = GetChildInLine();
        if (child) {
            // The child gives up what this element gains: growing from 1000 to 1200 drawn takes a
            // child from 800 to 600. The far end of the child therefore stays in place.
            child->m_nLength += oldLength - m_nLength;
            child->m_nDrawnLength += oldDrawn - length;
        }
        PlaceAfterParent(length);
        UpdateBoxes(0);
        if (CDev* parent = GetParent())
            ComputeConnection(*parent, *this);
        if (child)
            ComputeConnection(*this, *child);
        CPavinDoc* doc = GetDocument();
        if (doc && m_pRun && m_pRun->GetCurrentElement() == this)
            doc->SetFocus(m_ptPos);
        return;
    }
    // Subtracted as doubles, so two extreme lengths cannot overflow.
    const double change = static_cast<double>(length) - oldDrawn;
    C3DPoint v;
    // MoveBy subtracts v, so the signs are reversed: at entry port 0 a gain of 200 sets x to 200
    // and the subtree moves to x - 200. An invalid port leaves v at its initial value.
    switch (m_nEntryPort) {
    case 0: v.m_x = change; break;
    case 4: v.m_x = -change; break;
    case 1: v.m_z = change; break;
    case 5: v.m_z = -change; break;
    case 2: v.m_y = -change; break;
    case 3: v.m_y = change; break;
    default: break;
    }
    MoveBy(v, true);
}

// Changes only the size a kit's body is drawn with. Position and both lengths stay, so no other
// element moves and just the links on either side are renewed.
void CDev::SetShownLength(int size)
{
    m_nSize = size;
    UpdateBoxes(0);
    if (CDev* parent = GetParent())
        ComputeConnection(*parent, *this);
    if (CDev* child = GetChildInLine())
        ComputeConnection(*this, *child);
}

// Pieces inserted into a link between two elements: a special element, a
// kit or a user joint where the mouse points, and a kit of a given length at
// a port for the riser page. The piece takes its length out of the element
// downstream of it.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDevPick.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"

using namespace DevEditing;

namespace {

// What differs between the three mouse insertions.
struct CPieceKind {
    int type;
    int placed;
    int colourKind;
};

// Links the new piece between the two ends of the link, gives it its boxes
// and hands it to the run.
void LinkPiece(std::unique_ptr<CDev> owned, CDev& up, CDev& down, std::uint32_t bodyStyle)
{
    CDev& piece = *owned;
    const int r = piece.m_nEntryPort;
    const int s = OppositePort(r);
    down.m_nDrawnLength -= piece.m_nDrawnLength;
    down.m_nLength -= piece.m_nLength;
    piece.m_pNeighbour[static_cast<std::size_t>(s)] = &up;
    piece.m_pNeighbour[static_cast<std::size_t>(r)] = &down;
    up.m_pNeighbour[static_cast<std::size_t>(r)] = &piece;
    down.m_pNeighbour[static_cast<std::size_t>(s)] = &piece;
    up.m_bModified = down.m_bModified = 1;
    piece.DeriveSection();
    piece.CreateBox(CDev::kBodySlot).m_nStyle = bodyStyle;
    piece.CreateBox(s).m_nStyle = up.GetBox(r)->m_nStyle;
    piece.CreateBox(r).m_nStyle = down.GetBox(s)->m_nStyle;
    piece.UpdateBoxes(0);
    CDev::ComputeConnection(up, piece);
    CDev::ComputeConnection(piece, down);
    CRun* run = piece.m_pRun;
    run->AddElement(std::move(owned));
    RebuildTotals(run->GetDocument());
}

// A new piece of the link's upstream element's run, rating and the
// downstream element's variant and joint mark, hanging at port r.
std::unique_ptr<CDev> NewPiece(const CDev& up, const CDev& down, int r)
{
    auto piece = std::make_unique<CDev>();
    piece->m_pRun = up.m_pRun;
    piece->m_strCalibre = up.m_strCalibre;
    piece->m_nEntryPort = r;
    piece->m_bPortOpen.fill(0);
    piece->m_bModified = 1;
    piece->m_nCode = down.m_nCode & (CDev::kVariantBits | CDev::kJointMarkBits);
    piece->m_nBaseCode = down.m_nBaseCode & (CDev::kVariantBits | CDev::kJointMarkBits);
    return piece;
}

// Whether both ends of the link have their link boxes toward each other.
bool HasLinkBoxes(const CDev& up, const CDev& down, int r)
{
    return up.GetBox(r) && down.GetBox(OppositePort(r));
}

int InsertAtPick(CDev& element, CDevPick& pick, const CPieceKind& kind)
{
    CDevLink link;
    CPavinDoc* doc = element.GetDocument();
    if (!doc || !element.m_pRun || !FindPickedLink(element, pick.m_pBox, link))
        return 0;
    CDev& up = *link.m_pUp;
    CDev& down = *link.m_pDown;
    const int r = link.m_nPort;
    if (!HasLinkBoxes(up, down, r))
        return 0;
    const int c = CDev::RoundUp4(doc->GetScene().DistanceToward(up.m_ptPos, pick.m_ptMouse, DirectionIndex(r)));
    std::unique_ptr<CDev> piece = NewPiece(up, down, r);
    piece->m_nType = kind.type;
    piece->m_strRef = element.m_pRun->GetDeviceLabel(kind.type, 0);
    piece->m_nPlaced = kind.placed;
    piece->m_nDrawnLength = c;
    piece->m_nLength = ScaleLength(c, down.m_nLength, down.m_nDrawnLength);
    piece->m_nSize = element.m_pRun->GetElementSize(*piece).m_nLength;
    piece->m_ptPos = MoveAlong(up.m_ptPos, r, c);
    if (!FitsBetween(up, down, r, AlongAxis(piece->m_ptPos, r), piece->m_nSize / 2, true))
        return 0;
    LinkPiece(std::move(piece), up, down, ElementColour(kind.colourKind));
    return 1;
}

} // namespace

int CDev::InsertSpecialAt(CDevPick& pick) { return InsertAtPick(*this, pick, {typeSpecial, 1, 6}); }

int CDev::InsertKitAt(CDevPick& pick) { return InsertAtPick(*this, pick, {typeKit, 1, 7}); }

int CDev::InsertJointAt(CDevPick& pick) { return InsertAtPick(*this, pick, {typeJoint, 0, 9}); }

int CDev::InsertPieceAtPort(int port, int length, int size)
{
    CDev* down = NeighbourAt(*this, port);
    // The piece goes between this element and the element hanging below it.
    if (!down || !m_pRun || down->m_nEntryPort != port || !HasLinkBoxes(*this, *down, port))
        return 0;
    std::unique_ptr<CDev> piece = NewPiece(*this, *down, port);
    piece->m_nType = typeKit;
    piece->m_strRef = m_strRef;
    piece->m_nCode = (piece->m_nCode & ~0xFFu) | (m_nCode & 0xFFu);
    piece->m_nBaseCode = (piece->m_nBaseCode & ~0xFFu) | (m_nCode & 0xFFu);
    piece->m_nPlaced = 1;
    piece->m_nLength = length;
    piece->m_nDrawnLength = down->m_nLength == 0
                                ? length
                                : static_cast<int>(static_cast<long long>(length) * down->m_nDrawnLength /
                                                   down->m_nLength);
    piece->m_nSize = size != 0 ? size : m_pRun->GetElementSize(*piece).m_nLength;
    piece->m_ptPos = MoveAlong(m_ptPos, port, piece->m_nDrawnLength);
    if (!FitsBetween(*this, *down, port, AlongAxis(piece->m_ptPos, port), piece->m_nSize / 2, false))
        return 0;
    LinkPiece(std::move(piece), *this, *down, ElementColour(7));
    return 1;
}

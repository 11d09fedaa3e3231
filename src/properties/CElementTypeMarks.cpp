// The element type page: the joint marks (code bits 12 to 15) set along a
// line or toggled on one element.
#include "properties/CElementTypePage.h"

#include "document/Ports.h"
#include "properties/CElementTypeRules.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

namespace {

constexpr std::uint32_t kMarkShift = 12;

// The lowest port with a neighbour that is neither the walking port nor
// its opposite; -1 when none.
int SidePort(const CDev& element, int port)
{
    const int back = OppositePort(port);
    for (int p = 0; p < CDev::kPorts; ++p)
        if (p != port && p != back && element.m_pNeighbour[static_cast<std::size_t>(p)])
            return p;
    return -1;
}

} // namespace

void CElementTypePage::OnMarkLine()
{
    CDev* element = Element();
    const int port = CDevSelection::Part();
    if (!element || port < 0 || port >= CDev::kPorts)
        return;
    // The mark goes off when the first piece past tees and joints has it.
    const CDev* reached = element->m_pNeighbour[static_cast<std::size_t>(port)];
    int steps = 0;
    while (reached && (reached->m_nType == CDev::typeBranch2 || reached->m_nType == CDev::typeJoint) &&
           reached->m_pNeighbour[static_cast<std::size_t>(port)] && ++steps < CDev::kMaxTreeDepth)
        reached = reached->m_pNeighbour[static_cast<std::size_t>(port)];
    const int mark = reached && (reached->m_nCode & 0x1000u) != 0 ? 0 : 1;
    TakeUndoStep(kUndoElement);
    MarkLine(*element, port, mark);
    RefreshViews();
}

void CElementTypePage::MarkLine(CDev& element, int port, int mark)
{
    MarkFrom(element.m_pNeighbour[static_cast<std::size_t>(port)], port, mark, false);
    const int back = OppositePort(port);
    if (back >= 0)
        MarkFrom(&element, back, mark, false);
}

void CElementTypePage::MarkFrom(CDev* start, int port, int mark, bool nested)
{
    CDev* element = start;
    // Each element is met once along a walk; the bound keeps a damaged
    // tree from looping.
    for (int steps = 0; element && steps < CDev::kMaxTreeDepth; ++steps) {
        if (!(element->m_nType == CDev::typeBranch2 && element->m_pNeighbour[static_cast<std::size_t>(port)]))
            element->SetJointMarks(mark);
        const int side = SidePort(*element, port);
        if (element->m_nType == CDev::typeBranch2 && side >= 0 && !(nested && element == start)) {
            const int connection = m_pRun->GetConnectionSide(*element, side, port, 0);
            if (connection == 1 || connection == 2)
                MarkFrom(element->m_pNeighbour[static_cast<std::size_t>(side)], side, mark, true);
        }
        if (element->m_nType == CDev::typeElbow && !element->m_pNeighbour[static_cast<std::size_t>(port)] && side >= 0)
            port = side;
        element = element->m_pNeighbour[static_cast<std::size_t>(port)];
    }
}

void CElementTypePage::OnToggleMark()
{
    CDev* target = Element();
    if (!target)
        return;
    if (!BodySelected()) {
        const int back = OppositePort(CDevSelection::Part());
        int steps = 0;
        while (target && target->m_nType != CDev::typeJoint && back >= 0 && ++steps < CDev::kMaxTreeDepth)
            target = target->m_pNeighbour[static_cast<std::size_t>(back)];
        if (!target || target->m_nType != CDev::typeJoint)
            return;
    }
    TakeUndoStep(kUndoElement);
    const int mark = static_cast<int>((target->m_nCode & CDev::kJointMarkBits) >> kMarkShift);
    target->SetJointMarks(CElementTypeRules::ToggledMark(mark, target->m_nType, target->GetSubtype(), Calculated()));
    if (target->m_nType == CDev::typeJoint)
        m_pRun->ValidateTapOffUnits();
    else
        target->UpdateBoxes(-1);
    RefreshViews();
}

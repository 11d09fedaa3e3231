// The phase order at an element: the run's stored order carried through the
// elements that change it, from the start of the run to the element.

#include "runs/CDev.h"

#include "document/Ports.h"
#include "runs/CPhaseOrder.h"
#include "runs/CRun.h"

#include <vector>

namespace {

// A turn of 13 read backwards undoes it: it adds 4 instead of 2.
constexpr int kTurnBack = 14;

} // namespace

int CDev::GetPhaseOrder(int direction) const
{
    const std::uint32_t flags = m_pRun ? m_pRun->m_nFlags : 0;
    int order = CPhaseOrder::Stored(flags);
    bool inverted = (flags & CPhaseOrder::kInversionFlag) != 0;

    // The walk goes from the element towards the start of the run, through
    // the port opposite each element's entry port. A tree holds no cycle,
    // but a damaged one might: the walk ends after as many steps as the run
    // has elements.
    std::vector<int> changes;
    const std::size_t limit = m_pRun ? m_pRun->GetElements().size() + 1 : 1;
    const CDev* current = this;
    for (std::size_t steps = 0; current && steps <= limit; ++steps) {
        const int subtype = current->GetSubtype();
        if (CPhaseOrder::ChangesOrder(current->m_nType, subtype))
            changes.push_back(subtype == 13 && direction < 0 ? kTurnBack : subtype);
        const int port = OppositePort(current->m_nEntryPort);
        current = port < 0 ? nullptr : current->m_pNeighbour[static_cast<std::size_t>(port)];
    }

    auto apply = [&](int change) {
        switch (change) {
        case 7:
            inverted = !inverted;
            order = CPhaseOrder::Reflect(order);
            break;
        case 8:
            order = CPhaseOrder::Reflect(order);
            break;
        case 13:
            order = (order + 2) % CPhaseOrder::kOrders;
            break;
        case kTurnBack:
            order = (order + 4) % CPhaseOrder::kOrders;
            break;
        default:
            break;
        }
    };
    if (direction >= 0)
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            apply(*it);
    else
        for (int change : changes)
            apply(change);
    return direction != 0 && inverted ? order + CPhaseOrder::kInverted : order;
}

/*
 * Moves the highlight of the tap-off selection from the units marked before to a new element, or
 * just clears it when none is given. The run remembered in CTapOffState links one call to the
 * next: it says where to look for old marks, so a run must be forgotten before it goes. The
 * out-of-limits flags are handled apart from this, run by run.
 */
#include "runs/TapOffMarks.h"

#include "document/CBox.h"
#include "runs/CTapOffState.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <vector>

namespace {

CBox* Body(const CDev& dev) { return dev.GetBox(CDev::kBodySlot); }

} // namespace

int ClearTapOffMarks(CDev* element, int flag)
{
    int handled = 0;
    if (CRun* run = CTapOffState::Get().MarkedTapOffRun) {
        const bool sameRun = element && element->m_pRun == run;
        // Collected before anything is deleted, since DeleteElement changes the list this loop
        // walks.
        std::vector<CDev*> marked;
        for (const auto& dev : run->GetElements())
            if (dev->m_nType == CDev::typeTapOff && dev.get() != element && Body(*dev) &&
                Body(*dev)->m_bHighlight != 0)
                marked.push_back(dev.get());
        for (CDev* dev : marked) {
            if (flag == 1)
                run->DeleteElement(dev);
            else
                Body(*dev)->m_bHighlight = sameRun ? 2 : 0;
        }
        handled = static_cast<int>(marked.size());
        CTapOffState::Get().MarkedTapOffRun = nullptr;
    }
    if (element) {
        if (CBox* body = Body(*element))
            body->m_bHighlight = 1;
        CTapOffState::Get().MarkedTapOffRun = element->m_pRun;
        ++handled;
    }
    return handled;
}

void ForgetTapOffMarks(const CRun* run)
{
    if (CTapOffState::Get().MarkedTapOffRun == run)
        CTapOffState::Get().MarkedTapOffRun = nullptr;
}

int ClearOutOfLimitsFlags(CRun& run)
{
    int cleared = 0;
    for (const auto& dev : run.GetElements())
        if (dev->m_nType == CDev::typeTapOff && (dev->m_nLength & kTapOffOutOfLimits) != 0) {
            // Clears this bit alone; the kind bits share the same word.
            dev->m_nLength &= ~kTapOffOutOfLimits;
            ++cleared;
        }
    return cleared;
}

// The run's tap-off operations are the tap-off placement's.

#include "runs/RunSeams.h"

#include "runs/TapOffRemoval.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

// The "::" is needed: inside the class, the member hides the free function of the same name.
int CRun::ValidateTapOffUnits() { return ::ValidateTapOffUnits(*this); }

void CRun::RemoveTapOffsByText(const std::wstring& text) { ::RemoveTapOffsByText(*this, text); }

void CRun::DetachTapOffUnits(const CDev* element)
{
    // Skips the call when the run counts no tap-offs and the element is none.
    if (m_nTapOffCount > 0 || (element && element->m_nType == CDev::typeTapOff))
        ::DetachTapOffUnits(const_cast<CDev*>(element));
}

// Stand-ins for operations that other parts of the program provide to the
// run core (the calculation's reset, the tap-off units,
// and the phase order). Each does
// the least that keeps its callers right until the real one replaces it.

#include "runs/RunSeams.h"

#include "runs/CDev.h"
#include "runs/CRun.h"

int CRun::ResetRun(int /*refreshTotals*/)
{
    m_nState = 0;
    return 1;
}

int CRun::ValidateTapOffUnits() { return 0; }

void CRun::RemoveTapOffsByText(const std::wstring& /*text*/) {}

int CDev::GetPhaseOrder(int /*direction*/) const { return 0; }

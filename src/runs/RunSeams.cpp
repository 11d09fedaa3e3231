// Stand-ins for operations that other parts of the program provide to the
// run core (the tap-off units). Each does the least that keeps its callers
// right until the real one replaces it.

#include "runs/RunSeams.h"

#include "runs/CDev.h"
#include "runs/CRun.h"

int CRun::ValidateTapOffUnits() { return 0; }

void CRun::RemoveTapOffsByText(const std::wstring& /*text*/) {}


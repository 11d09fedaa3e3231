// When the design document's exchange file of the current run can be made
// for the CAD tool and for the BIM service: only for the ranges each service
// takes.

#include "document/CPavinDoc.h"

#include "document/CBomViewLink.h"
#include "ranges/RangeFamily.h"
#include "runs/CRun.h"

bool CPavinDoc::CanExportExchange(bool bim) const
{
    const CRun* run = m_pCurrentRun;
    if (!run || run->m_nState != 2)
        return false;
    const CFamilyExports exports = ExportsOfCode(run->GetCatalog());
    if (!(bim ? exports.bim : exports.exchange))
        return false;
    const CBomViewLink* view = run->GetBomView();
    if (view && view->FindGrid(nullptr) == 0)
        return GetRunCount() == 1;
    return true;
}

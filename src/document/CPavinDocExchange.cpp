// When the design document's exchange file of the current run can be made
// for the CAD tool and for the BIM service: only for the ranges each service
// takes.

#include "document/CPavinDoc.h"

#include "document/CBomViewLink.h"
#include "runs/CRun.h"

bool CPavinDoc::CanExportExchange(bool bim) const
{
    const CRun* run = m_pCurrentRun;
    if (!run || run->m_nState != 2)
        return false;
    const std::wstring range = run->GetCatalog().substr(0, 2);
    const bool served = bim ? range == L"JT" || range == L"OZ"
                            : range == L"JT" || range == L"JR" || range == L"JS" || range == L"OZ";
    if (!served)
        return false;
    const CBomViewLink* view = run->GetBomView();
    if (view && view->FindGrid(nullptr) == 0)
        return GetRunCount() == 1;
    return true;
}

// When the design document's exports can run: the current run's bill of
// materials alone, the CPQ file and the facility-management export.

#include "document/CPavinDoc.h"

#include "document/CBomViewLink.h"
#include "ranges/RangeFamily.h"
#include "runs/CRun.h"

namespace {

CFamilyExports ExportsOfRun(const CRun& run)
{
    const std::wstring* catalog = run.GetProp(L"Catalog");
    return catalog ? ExportsOfCode(*catalog) : CFamilyExports{};
}

} // namespace

bool CPavinDoc::IsCurrentGridShown() const
{
    if (!m_pCurrentRun)
        return false;
    if (const CBomViewLink* view = m_pCurrentRun->GetBomView(); view && view->FindGrid(nullptr) == 0)
        return view->IsProjectGridShown();
    return m_pCurrentRun->IsGridShown();
}

bool CPavinDoc::CanExportFacility() const
{
    for (const auto& run : m_runs) {
        if (run->m_nState == 2 && ExportsOfRun(*run).facility)
            return true;
    }
    return false;
}

bool CPavinDoc::CanExportCpq(bool allRuns) const
{
    bool strict = false;
    if (m_pCurrentRun && !allRuns) {
        const CBomViewLink* view = m_pCurrentRun->GetBomView();
        if (view && view->FindGrid(nullptr) == 0) {
            if (!view->IsProjectGridShown())
                return false;
            allRuns = true;
            strict = true;
        }
    }
    int count = 0;
    for (const auto& run : m_runs) {
        if (run->m_nState != 2 || (!allRuns && run.get() != m_pCurrentRun))
            continue;
        if (ExportsOfRun(*run).cpq)
            ++count;
        else if (strict)
            return false;
    }
    return count > 0;
}

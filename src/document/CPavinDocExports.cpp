// When the design document's exports can run: the current run's bill of
// materials alone, the CPQ file and the facility-management export.

#include "document/CPavinDoc.h"

#include "document/CBomViewLink.h"
#include "runs/CRun.h"

namespace {

std::wstring RangeOf(const CRun& run)
{
    const std::wstring* catalog = run.GetProp(L"Catalog");
    return catalog ? catalog->substr(0, 2) : std::wstring();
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
        const std::wstring range = RangeOf(*run);
        if (run->m_nState == 2 && (range == L"JT" || range == L"JR" || range == L"JS"))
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
        const std::wstring range = RangeOf(*run);
        if (range == L"JT" || range == L"JR" || range == L"JS" || range == L"JN" || range == L"OZ")
            ++count;
        else if (strict)
            return false;
    }
    return count > 0;
}

/*
 * Remembers housing rows per element kind for one run state at a time. Find compares the run state
 * and clears everything when it differs; after a false the caller works out the row and hands it
 * to Remember. A Calculation object brackets a stretch in which entries confirmed once may be
 * answered by FindChecked without that comparison.
 */
#include "ranges/CHousingKindMemo.h"

#include "runs/CDevHousingRow.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"

namespace {

// Whether two texts are the same; the texts compared here are a few
// characters long, shorter than a call of the library's comparison.
bool Same(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

bool CHousingKindMemo::Holds(const RunState& run) const
{
    // Tables and rows are compared by address and count, not by content, so the check stays cheap.
    return m_bKnown && run.tables == m_pTables && run.devTypes == m_pDevTypes &&
           (run.neutral != nullptr) == m_bNeutral && (!run.neutral || Same(*run.neutral, m_strNeutral)) &&
           Same(run.catalog, m_strCatalog) && Same(run.calibre, m_strCalibre) && Same(run.prefix, m_strPrefix) &&
           (!run.tables || (run.tables->m_arrDevHousings.data() == m_pHousingRows &&
                            run.tables->m_arrDevHousings.size() == m_nHousingRows)) &&
           (!run.devTypes || (run.devTypes->data() == m_pDevTypeRows && run.devTypes->size() == m_nDevTypeRows));
}

bool CHousingKindMemo::Find(const RunState& run, const ElementKind& kind, const CDevHousingRow*& row)
{
    if (!Holds(run)) {
        // The new state is stored as owned strings, because the views in `run` may not outlive the
        // call. With no entries left, the answer is false.
        m_entries.clear();
        m_bKnown = true;
        m_strCatalog = run.catalog;
        m_strCalibre = run.calibre;
        m_strPrefix = run.prefix;
        m_bNeutral = run.neutral != nullptr;
        m_strNeutral = run.neutral ? *run.neutral : std::wstring();
        m_pTables = run.tables;
        m_pHousingRows = run.tables ? run.tables->m_arrDevHousings.data() : nullptr;
        m_nHousingRows = run.tables ? run.tables->m_arrDevHousings.size() : 0;
        m_pDevTypes = run.devTypes;
        m_pDevTypeRows = run.devTypes ? run.devTypes->data() : nullptr;
        m_nDevTypeRows = run.devTypes ? run.devTypes->size() : 0;
        return false;
    }
    for (Entry& entry : m_entries)
        if (entry.type == kind.type && entry.subtype == kind.subtype && Same(entry.calibre, kind.calibre)) {
            row = entry.row;
            // Holds has just confirmed the run state, so the entry may be marked, but only while a
            // calculation runs.
            entry.checked = m_bCalculating;
            return true;
        }
    return false;
}

void CHousingKindMemo::Remember(const ElementKind& kind, const CDevHousingRow* row)
{
    // Nothing looks for an existing entry here, so call this only after Find returned false for
    // the same kind.
    m_entries.push_back({kind.type, kind.subtype, std::wstring(kind.calibre), row, m_bCalculating});
}

void CHousingKindMemo::DropChecks()
{
    for (Entry& entry : m_entries)
        entry.checked = false;
}

// Only the outermost object sets and clears the flag; a nested one ending early would otherwise
// drop the marks its outer calculation still uses.
CHousingKindMemo::Calculation::Calculation(CHousingKindMemo& memo) : m_memo(memo), m_bOuter(!memo.m_bCalculating)
{
    if (!m_bOuter)
        return;
    m_memo.DropChecks();
    m_memo.m_bCalculating = true;
}

CHousingKindMemo::Calculation::~Calculation()
{
    if (!m_bOuter)
        return;
    m_memo.m_bCalculating = false;
    m_memo.DropChecks();
}

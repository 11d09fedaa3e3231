/*
 * Answers housing-row look-ups from a map per key and searches the rows only for a key not yet
 * seen.
 */
#include "ranges/CDevHousingMemo.h"

#include "services/TextUtilities.h"
#include "runs/CDevHousingRow.h"
#include "runs/CRangeTables.h"

#include <algorithm>

const CDevHousingRow* CDevHousingMemo::Find(const CRangeTables& tables, const std::wstring& key)
{
    const auto& rows = tables.m_arrDevHousings;
    if (m_pTables != &tables || m_pRows != rows.data() || m_nRows != rows.size()) {
        m_found.clear();
        m_pTables = &tables;
        m_pRows = rows.data();
        m_nRows = rows.size();
    }
    if (const auto known = m_found.find(key); known != m_found.end())
        return known->second;
    // Searching from the back makes the last matching row win. A miss is stored as null, so it is
    // not searched again either.
    const auto row = std::find_if(rows.rbegin(), rows.rend(),
                                  [&](const CDevHousingRow& r) { return MatchWildcard(r.m_strPartRef, key); });
    const CDevHousingRow* found = row != rows.rend() ? &*row : nullptr;
    m_found.emplace(key, found);
    return found;
}
